#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QWidget>

class TAcionCategory;
class TPageAttr;
class TGolbalManager;
class TkbNowSystemConfig;
class FigureContainer;
class QBrush;
class QImage;
class QMediaPlayer;
class QAudioOutput;

// The widget on which a page is shown and drawn. The page is rendered into a
// screen-sized back buffer only when it changed as a whole; ordinary repaints
// copy the buffer and let the current tool paint its live overlay on top.
// Style: 0 main board, 1 label layer, 2 window mode, 3 playback,
// 4 animation playback, 5 student half of the dual-pen board.
class QPaintbox : public QWidget
{
    Q_OBJECT
public:
    QPaintbox(QWidget *parent, int style);
    ~QPaintbox() override;

    void setPageAttri(TPageAttr *page);
    TPageAttr *getPageAttri() const { return m_pageAttri; }
    void setServicManager(TGolbalManager *manager) { m_manager = manager; }
    TGolbalManager *getServicManager() const { return m_manager; }

    TAcionCategory *getAcionCategory() const { return m_actions; }
    int getStyle() const { return m_style; }
    QPixmap *getPaintImage() const { return m_image; }
    QBrush *getDrawBrush() const { return m_drawBrush; }
    int getPaintBoxWidth() const { return width(); }
    int getPaintBoxHeight() const { return height(); }
    int getPaintMode() const { return m_paintMode; }

    void PaintRegion0(int x, int y, int w, int h);
    void PaintRegion1(int x, int y, int w, int h);
    void PaintRegion2(int x, int y, int w, int h);
    void PaintRegion3(int x, int y, int w, int h);
    void PaintRegion4(int x, int y, int w, int h);
    void PaintRegion5(const QRegion &region);
    void PaintRegion6(const QRegion &region, QImage *image);
    void PaintRegion7(const QRegion &region, QImage *image);
    // The page painted again within `area` only, as PaintRegion1 paints it
    // whole: for a change whose extent is known exactly.
    void PaintPageArea(const QRect &area);

    void toDrawInDrawImage();
    void toSetDrawBrush();
    void SetMyCursor(int type, int mode);
    void setMouseCursor();
    void toSetMouseTracking(bool on);
    void toSetCanShowPopupMenu(bool on);
    void toShowRightMenu();
    void toSetDragString(const QString &text) { m_dragString = text; }
    void toSetDragPixmap(const QPixmap &pixmap) { m_dragPixmap = pixmap; }
    void toOpenLink(FigureContainer *container);
    void toCloseLink();
    void toPlaySound(const QString &path);
    void toEditTextString(FigureContainer *container);
    void toEndTextEdit();

    // The address a web hyperlink opens, or an empty text when the link may
    // not be opened from a document (only http and https are).
    static QString webLinkAddress(const QString &path);

signals:
    // Every repaint request, as it is made; lets tools' order of side effects
    // be observed without a screen.
    void repaintRequested(int mode, const QRect &area);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *) override {}
    void keyReleaseEvent(QKeyEvent *) override {}
    void focusInEvent(QFocusEvent *) override {}
    void focusOutEvent(QFocusEvent *) override {}
    void moveEvent(QMoveEvent *) override {}
    void dragMoveEvent(QDragMoveEvent *) override {}
    void dragLeaveEvent(QDragLeaveEvent *) override {}

private:
    void request(int mode, const QRect &area);
    void request(int mode, const QRegion &region);
    void drawBackground(QPainter *painter);
    TkbNowSystemConfig *liveConfig() const;
    void picturesReady();
    // While an export draws the lesson on another thread, the canvas shows
    // what it showed when the export began and paints the page again after.
    void holdPicture();
    void letGoPicture();

    int m_paintMode = 0;
    // A paint drew pictures in their cheap form: when the render queue has
    // made one, the page is painted again.
    bool m_picturesDue = false;
    bool m_readyQueued = false;
    // What the canvas showed when an export began, shown until it ends;
    // null otherwise. Whether the page is to be painted again after it.
    QPixmap m_held;
    bool m_holding = false;
    bool m_pageAfterHold = false;
    bool m_imageAfterHold = false;
    TAcionCategory *m_actions = nullptr;
    QPixmap *m_image = nullptr;
    QBrush *m_drawBrush = nullptr;
    // The picture m_drawBrush paints with, and the page's cacheKey() when it
    // was copied.
    QPixmap m_brushPicture;
    qint64 m_brushPictureKey = 0;
    TPageAttr *m_pageAttri = nullptr;
    int m_style = 0;
    TGolbalManager *m_manager = nullptr;
    QWidget *m_linkWidget = nullptr;
    QPoint m_dropPoint;
    QPixmap m_dragPixmap;
    QString m_dragString;
    QImage *m_callerImage = nullptr;
    bool m_keepSound = false;
    QMediaPlayer *m_soundPlayer = nullptr;
    QAudioOutput *m_soundOutput = nullptr;
};
