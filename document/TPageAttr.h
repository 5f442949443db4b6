#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include "document/PageEdit.h"

class QDataStream;
class QPainter;
class QBrush;
class FigureContainer;
class CBasicWork;
class CFillAttributeClass;

// One page of a lesson: its objects, the label layer, the two scratch lists
// of playback and reveal animations, the operation log, the background and
// the zoom and drag state. The page owns everything in its lists.
class TPageAttr
{
public:
    explicit TPageAttr(QColor colour);
    TPageAttr(QColor colour, QString picturePath);
    ~TPageAttr();
    TPageAttr(const TPageAttr &) = delete;
    TPageAttr &operator=(const TPageAttr &) = delete;

    TPageAttr *Clone();
    void CopyFrom(TPageAttr *source);

    QList<FigureContainer *> *getFCList() { return fcList; }
    QList<FigureContainer *> *getLabelFCList() { return labelFCList; }
    QList<FigureContainer *> *getPlayBackLabelFCList() { return playBackLabelFCList; }
    QList<FigureContainer *> *getPlayAnmtLabelFCList() { return playAnmtLabelFCList; }
    QList<CBasicWork *> *getPlayWorkList() { return playWorkList; }
    CFillAttributeClass *getFillAttri() { return fillAttri; }
    // The page's background picture, decoded whole (for edits); painting
    // draws it from the fill without this.
    QImage *getImageBKBmp();
    QString getPageName() const { return pageName; }
    void SetPageName(QString name) { pageName = name; }

    // Zoom
    bool getCanZoomIn() const;
    bool getCanZoomOut() const;
    bool ZoomInForPoint(QPointF p);
    bool ZoomOutForPoint(QPointF p);
    void ZoomScaleMultiple(float target);
    QString getZoomScale() const;
    float getZoomScaleValue() const { return zoomScale; }
    QPointF getOriginOffset() const { return QPointF(originOffsetX, originOffsetY); }
    QPointF getPageOffset() const { return QPointF(pageOffsetX, pageOffsetY); }
    QPointF getLabelToolOffset() const { return QPointF(labelOffsetX, labelOffsetY); }
    QPoint getBKPosition() const { return QPoint(bkPosX, bkPosY); }
    // The zoom and drag state alone. Setting it moves no object: it is for
    // the undo store, which brings back the objects as they were at that
    // zoom together with it.
    struct ViewState
    {
        float zoomScale = 1.0f;
        QPointF origin, page, label;
        bool operator==(const ViewState &o) const
        {
            return zoomScale == o.zoomScale && origin == o.origin && page == o.page && label == o.label;
        }
        bool operator!=(const ViewState &o) const { return !(*this == o); }
    };
    ViewState getViewState() const;
    void setViewState(const ViewState &view);

    // One step of a move or zoom of the whole page, taken by one object as
    // the page's own moves and zooms take it on each of theirs.
    static void takeStep(FigureContainer *fc, const PageEdit::PageStep &step);

    // Moving the page content (the figure list only)
    void PageMove(float dx, float dy, bool keepLabelTools);
    void PageMoveCenter(bool keepLabelTools);
    void PageMoveLabelToolCenter();
    void ObjectMoveRestore();
    void ObjectMoveOrigin(QPointF p);
    void ObjectUnMoveOrigin(QPointF p);

    // Background
    void toSetFillAttri(CFillAttributeClass *fill);
    void setImageBKBmp(QPixmap picture, QPoint position);
    void setImageBKBmp(QImage picture, QPoint position);
    void toCancelBK();
    void toSetkMainPaintboxScreen(QPointF factor);

    // Drawing
    void toDrawBK(QPainter *painter, QRectF rect);
    void toDrawBK(QPainter *painter, float width, float height);
    void toDrawBK(QPainter *painter);
    // As toDrawBK(painter), with the fill over `screen`, the default
    // screen's area as it was asked on the board's thread.
    void toDrawBKOnScreen(QPainter *painter, const QRect &screen);
    void toDrawBKImage(QPainter *painter, QRectF rect, QImage image);
    void toDrawElement(QPainter *painter, int selector, QBrush *brush, bool withSelection);
    void toDrawCanvas(QPainter *painter);
    void toDrawBKZoomHintPnl(QPainter *, int, int) {}

    // Selection and clearing
    void CleanSelect(int selector);
    void CleanFigures();
    void CleanPage(bool all);

    // Playback lists
    void toSavePlayLabelFCList();
    void toSaveAnmtLabelFCList();
    void toClearPlayLabelFCList();
    void toClearAnmtLabelFCList();
    void FreeAllFCList();
    void FreeLabelFCList();
    void FreePlayBackLabelFCList();
    void FreePlayAnmtLabelFCList();
    void FreePlayBackWorkList();

    // Persistence. The readers answer false on a damaged or cut record; what
    // was read up to then stays in the page.
    void SaveToStream(QDataStream *stream);
    bool LoadFormStream(QDataStream *stream, float version);
    bool LoadBasicsVar(QDataStream *stream, float version);
    bool LoadBackBmp(QDataStream *stream, float version);
    bool LoadFigureContainer(QDataStream *stream, float version, bool intoLabelList);
    bool LoadWorkList(QDataStream *stream, float version);

private:
    void init(QColor colour, bool pageFill);
    void takeBackgroundFromFill();
    static void ObjectZoomIn(FigureContainer *fc);
    static void ObjectZoomOut(FigureContainer *fc);
    void moveNonLabelTools(float dx, float dy);
    // Every object of the page that `step` applies to takes it.
    void stepObjects(const PageEdit::PageStep &step);
    QPoint backgroundPicturePos(const QRectF *rect) const;
    QList<FigureContainer *> *listBySelector(int selector);
    static void freeContainers(QList<FigureContainer *> *list);
    void copyContent(TPageAttr *source);

    QList<FigureContainer *> *fcList = nullptr;
    QList<FigureContainer *> *labelFCList = nullptr;
    QList<FigureContainer *> *playBackLabelFCList = nullptr;
    QList<FigureContainer *> *playAnmtLabelFCList = nullptr;
    QList<CBasicWork *> *playWorkList = nullptr;
    CFillAttributeClass *fillAttri = nullptr;
    // The fill's picture is shown as the page's background picture.
    bool imageBKBmp = false;
    qint32 bkPosX = 0;
    qint32 bkPosY = 0;
    float zoomScale = 1.0f;
    float reservedFloat = 0.0f;
    float originOffsetX = 0.0f;
    float originOffsetY = 0.0f;
    float pageOffsetX = 0.0f;
    float pageOffsetY = 0.0f;
    float labelOffsetX = 0.0f;
    float labelOffsetY = 0.0f;
    QString pageName;
};
