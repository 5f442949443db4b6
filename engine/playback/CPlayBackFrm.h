#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QWidget>

class CPlayBackCtrl;
class FigureContainer;
class CPlayBackThread;
class QBrush;
class QFrame;
class QPaintbox;
class QPixmap;
class QSlider;
class QToolButton;
class TGolbalManager;
class TPageAttr;

// The frameless full-screen window of lesson playback: it shows the page the
// playback thread rebuilds, carries a transparent canvas for labels drawn
// over the replay, and holds the control bar.
class CPlayBackFrm : public QWidget
{
    Q_OBJECT
public:
    explicit CPlayBackFrm(QWidget *parent = nullptr);
    ~CPlayBackFrm() override;

    // Guarded by CPlayBackThread::ThreadMutex: the thread hands its page in.
    void setPageAttri(TPageAttr *page);
    // Told by the thread, under the same mutex, after each record it applied:
    // whether the record only added objects at the end of the page.
    void notePageChanged(bool appendedOnly);
    TPageAttr *getPageAttri() const { return m_page; }
    void setPlayBackCtl(CPlayBackCtrl *ctrl) { m_ctrl = ctrl; }
    CPlayBackCtrl *getPlayBackCtl() const { return m_ctrl; }
    void setPlayBackThread(CPlayBackThread *thread) { m_thread = thread; }
    CPlayBackThread *getPlayBackThread() const { return m_thread; }

    int getPaintBoxWidth() const { return width(); }
    int getPaintBoxHeight() const { return height(); }
    QPaintbox *getLabelPaintBox() const { return m_label; }
    QFrame *getControlBar() const { return m_bar; }

    void PaintRegion0(int x, int y, int w, int h);
    void PaintRegion1(int x, int y, int w, int h);
    void PaintRegion2(int x, int y, int w, int h, int point);
    int getPaintMode() const { return m_paintMode; }

    // What the last paint of the page did on the board's thread: objects
    // drawn there in full, objects drawn from a picture made beforehand,
    // objects shown in a cheap form until their picture is made, and the
    // objects whose picture was kept from the paint before.
    struct PaintWork
    {
        int drawn = 0;
        int fromPicture = 0;
        int cheap = 0;
        int kept = 0;
    };
    PaintWork lastPaintWork() const { return m_work; }
    // Time the board's thread may spend drawing objects in full in one
    // paint; what is left is drawn in the paints after it.
    static constexpr int DrawBudgetMs = 30;

    void toSetGolbalManager(TGolbalManager *manager);
    void setLabelPaintboxPageAttri(TPageAttr *page);
    void toSetPageCtlPos();
    void toInitSetVars() { toSetPageCtlPos(); }
    void toSetBtnEnabled();
    void toSaveLabelFigure();

public slots:
    void toPaintRequest(int mode, int point);
    void PlayFinishedToNext_CallBack();
    void PlayLoopPlayFinished_CallBack();

private slots:
    void on_BTN_Pause_clicked();
    void on_BTN_Play_clicked();
    void on_BTN_Stop_clicked();
    void on_BTN_Set_clicked();
    void on_BTN_Pre_clicked();
    void on_BTN_Next_clicked();
    void on_BTN_ExitFull_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *addButton(const char *name, int x, const QString &icon);
    void drawPage();
    // How an object came out: drawn in full, in a cheap form of its own
    // while its picture is made, or not at all (the budget is spent, or its
    // text's picture is on its way).
    enum class Drawn { Whole, Cheap, Not };
    Drawn drawWhole(QPainter *painter, FigureContainer *fc, const QElapsedTimer &clock);
    static bool mayDrawCheap(FigureContainer *fc);
    QRect areaOf(FigureContainer *fc) const;
    void drawCheap(QPainter *painter, FigureContainer *fc);
    QByteArray textKey(FigureContainer *fc, QRect *bounds);
    void pictureReady(const QByteArray &key);
    void afterPage(void (CPlayBackCtrl::*goOn)());

    QFrame *m_bar = nullptr;
    QSlider *m_position = nullptr;
    QPixmap *m_background = nullptr;
    QBrush *m_brush = nullptr;
    QPaintbox *m_label = nullptr;
    TPageAttr *m_page = nullptr;
    CPlayBackCtrl *m_ctrl = nullptr;
    CPlayBackThread *m_thread = nullptr;
    TGolbalManager *m_manager = nullptr;
    int m_paintMode = 0;
    // The last drawing showed pictures in their cheap form.
    bool m_picturesDue = false;
    // The background kept showed its picture in a cheap form.
    bool m_backgroundCheap = false;
    int m_point = 0;

    // The page as drawn whole up to some object, kept for the steps after:
    // most steps add one object, and only that one is drawn then. The
    // fields below are guarded by CPlayBackThread::ThreadMutex.
    QImage m_canvas;
    QImage m_backgroundOnly;
    QImage m_kept;
    int m_keptCount = -1;
    int m_changes = 0;
    int m_keptChanges = -1;
    // Render-queue keys of the texts' pictures, by object, while no record
    // changed objects in place.
    QHash<FigureContainer *, QByteArray> m_textKeys;
    QHash<FigureContainer *, QRect> m_textBounds;
    QSet<QByteArray> m_waiting;
    int m_lastMode = 1;
    int m_lastPoint = 0;
    bool m_again = false;
    PaintWork m_work;
};
