#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>

class QFrame;
class QToolButton;
class QPaintbox;
class TPageAttr;
class CPreviewManage;
class CFillAttributeClass;

// The picture of one page thumbnail. It keeps a scaled rendering of its page
// and only copies it on ordinary repaints. A request to re-render marks the
// picture stale; the rendering itself waits for the box to be painted, so
// cells scrolled out of sight cost nothing until they are scrolled to, and
// several requests before one paint render once.
class CPreviewPaintBox : public QWidget
{
    Q_OBJECT
public:
    CPreviewPaintBox(QWidget *parent, QPaintbox *canvas, int order, CPreviewManage *panel);
    ~CPreviewPaintBox() override;

    void setMyGeometry(int x, int y, int w, int h);
    void CreateViewImage(int w, int h);
    // Re-render the whole page at the next paint.
    void toViewAll();
    // Draw the page's last object onto the picture at the next paint.
    void toViewLastObj();
    // Draw again, at the next paint, only what lies in `area` of the page
    // (in the page's coordinates).
    void toViewArea(const QRectF &area);

    void SetSelected(bool on);
    bool isSelected() const { return selected; }
    void SetOrd(int ord) { order = ord; update(); }
    int getOrd() const { return order; }
    // A new page is drawn at the next paint.
    void SetNowPageAttri(TPageAttr *page);
    TPageAttr *getPageAttri() const { return pageAttri; }
    void SetPreviewManage(CPreviewManage *p) { panel = p; }
    void toSetScanfWH();
    void SetHatchFillBack(QPainter *painter, CFillAttributeClass *fill, float sx, float sy);

    QPixmap *getPicture() const { return picture; }
    int getPaintMode() const { return paintMode; }
    QFrame *getFrame() const { return frame; }
    QToolButton *getMenuButton() const { return menuButton; }
    // How often this box has rendered its page (whole or last object).
    int getRenderCount() const { return renderCount; }
    // Renders now what a paint would render (tests and exports); waits for
    // a rendering under way on a worker thread first.
    void toRenderPending();
    // Whether a rendering is under way on a worker thread.
    bool isRenderingAside() const;

public slots:
    void contextAction();
    void contextAction(QPoint);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void renderAll();
    void renderLastObj();
    void renderArea();
    // Applies the reference-size rule; whether the picture's drawings were
    // scaled from the size it gives.
    bool scaleKept();
    void paintBackground(QPainter *painter);
    bool renderAside();
    void asideFinished();
    void waitAside();
    void runPageMenu();

    TPageAttr *pageAttri = nullptr;
    QFrame *frame = nullptr;
    bool selected = true;
    QPaintbox *mainCanvas = nullptr;
    int order = 0;
    CPreviewManage *panel = nullptr;
    // Due at the next paint: 0 nothing, 1 the whole page, 2 the last object,
    // 3 what lies in areaDue.
    int paintMode = 0;
    QRectF areaDue;
    QPixmap *picture = nullptr;
    QToolButton *menuButton = nullptr;
    bool pressed = false;
    float refWidth = 0;
    float refHeight = 0;
    // The reference size the picture was last drawn whole at; empty while it
    // holds no drawing of its page.
    QSizeF drawnAt;
    int renderCount = 0;
    QFutureWatcher<QImage> *aside = nullptr;
    // Counts the changes of page and picture size; a rendering made aside
    // for an older one is dropped.
    int pictureStamp = 0;
    int asideStamp = 0;
    // A rendering was started aside and its picture not yet taken.
    bool asideOn = false;
    // The last rendering drew pictures in their cheap form; it is done again
    // when the render queue has them.
    bool picturesDue = false;
    bool readyQueued = false;
    // While an export draws the lesson on another thread, the picture
    // shown stays and what is due is rendered after.
    bool holding = false;
};
