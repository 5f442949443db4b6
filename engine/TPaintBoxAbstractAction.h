#pragma once

#include <QColor>
#include <QList>
#include <QRegion>

class QPaintbox;
class BaseFigure;
class TPageAttr;
class FigureContainer;
class CBasicWork;
class CUnDoReDo;
class TkbNowSystemConfig;
class CUIManageBase;
class QPainter;
class QPixmap;
class QBrush;
class QMouseEvent;
class QEvent;

// Base of every drawing tool. Side effects (undo, operation log, thumbnail
// and window messages) depend on the style of the canvas the tool is bound
// to, and are decided here only, so no tool has to repeat the rule.
class TPaintBoxAbstractAction
{
public:
    TPaintBoxAbstractAction() = default;
    TPaintBoxAbstractAction(const TPaintBoxAbstractAction &) = delete;
    TPaintBoxAbstractAction &operator=(const TPaintBoxAbstractAction &) = delete;
    // The registry deletes each tool through its own class, but a virtual
    // destructor costs nothing and makes deleting through the base safe.
    virtual ~TPaintBoxAbstractAction() = default;

    virtual void toDraw(QPainter *painter) = 0;
    virtual void mousePressEvent(QMouseEvent *event) = 0;
    virtual void mouseMoveEvent(QMouseEvent *event) = 0;
    virtual void mouseReleaseEvent(QMouseEvent *event) = 0;
    virtual void mouseDoubleClickEvent(QMouseEvent *event) = 0;
    virtual void enterEvent(QEvent *event) = 0;
    virtual void leaveEvent(QEvent *event) = 0;
    virtual void setMouseCursor() = 0;

    // Wiring.
    void setPaintbox(QPaintbox *paintbox) { m_paintbox = paintbox; }
    void setUIManage(CUIManageBase *ui) { m_uiManage = ui; }
    void setShowImage(QPixmap *image) { m_showImage = image; }
    void setNowSystemConfig(TkbNowSystemConfig *config) { m_config = config; }
    void setSelFiguresList(QList<FigureContainer *> *list) { m_selFigures = list; }
    void setAllFiguresList(QList<FigureContainer *> *list) { m_allFigures = list; }
    void setUnDoReDo(CUnDoReDo *undo) { m_unDoReDo = undo; }
    void setPageAttri(TPageAttr *page);

    QList<FigureContainer *> *getSelFiguresList() const { return m_selFigures; }
    QList<FigureContainer *> *getAllFiguresList() const { return m_allFigures; }
    QList<CBasicWork *> *getPlayWorkList() const { return m_playWorkList; }
    TPageAttr *getPageAttri() const { return m_pageAttri; }
    FigureContainer *getCurrentContainer() const { return m_nowContainer; }
    bool getbMouseDown() const { return m_bMouseDown; }
    int getPaintBoxStyle() const;
    bool isMainPaintbox() const { return getPaintBoxStyle() == 0; }
    bool getCanAddPlayWorkList() const;

    // Forwarders to the canvas.
    void RePaintRegion0(int x, int y, int w, int h);
    void RePaintRegion1(int x, int y, int w, int h);
    void RePaintRegion2(int x, int y, int w, int h);
    void RePaintRegion3(int x, int y, int w, int h);
    void RePaintRegion4(int x, int y, int w, int h);
    void RePaintRegion5(const QRegion &region);
    int getPaintBoxWidth() const;
    int getPaintBoxHeight() const;
    QBrush *getDrawBrush() const;
    void toSetBrush();
    void SetMyCursor(int type, int mode);
    void SetMouseTracking(bool on);
    void toSetCanShowPopupMenu(bool on);
    void toEditTextStringParent(FigureContainer *container);
    void toEndTextStringEdit();

    // Shared operations.
    void addOneUnDo();
    void toPageView(int flag);
    void toSetCtlsEnabled();
    void toHideSecFrm(int force);
    void ChangeToSelMode();
    void CleanSelect();
    void toDrawNotSelFigure(QPainter *painter);
    void toSetReverseColor(FigureContainer *container);
    // Shows or hides the players of the audio/video and Flash objects of
    // this canvas's figure list.
    void toSetWidgetObjVisibled(bool visible);
    static QColor getPenColor(QColor colour, bool windowMode, bool onLinux);

protected:
    void toInit();
    // Puts a new object holding the figure on the page and starts it at the
    // press point: window mode and page colour first, then the figure's own
    // press, painted into the back buffer.
    void toStartNewObject(BaseFigure *figure, QPointF press);
    void sendUI(int target, int code, int a = 0, int b = 0);

    QPaintbox *m_paintbox = nullptr;
    TPageAttr *m_pageAttri = nullptr;
    QList<FigureContainer *> *m_allFigures = nullptr;
    QList<FigureContainer *> *m_selFigures = nullptr;
    QList<CBasicWork *> *m_playWorkList = nullptr;
    CUnDoReDo *m_unDoReDo = nullptr;
    FigureContainer *m_nowContainer = nullptr;
    QPixmap *m_showImage = nullptr;
    TkbNowSystemConfig *m_config = nullptr;
    CUIManageBase *m_uiManage = nullptr;
    bool m_bMouseDown = false;
};
