#pragma once

#include "document/BaseFigure.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>

class CAnmtAttriManage;
class QBrush;
class QDataStream;
class QPainter;
class QPainterPath;

// What a page holds: one figure, or several after grouping, with the frame the
// user sees around a selected object, its handles, centre point, lock and
// background state, hyperlink and reveal-animation settings. The instruments,
// labels and media objects derive from it.
class FigureContainer
{
public:
    // Hit-test codes answered by getDragType.
    enum DragType {
        DragNone = 0,
        DragMove = 1,
        DragScale = 2,
        DragRotate = 3,
        DragLinkIcon = 4,
        DragPopIcon = 5,
        DragCenterPoint = 6,
        DragElasticPoint = 16,
    };

    // Container type id of this class in stored records.
    static constexpr qint16 ContainerTypeId = 1;

    FigureContainer();
    explicit FigureContainer(BaseFigure *figure);

    virtual void toDrawLinkIcon(QPainter *painter);
    virtual ~FigureContainer();
    virtual FigureContainer *Clone();
    virtual void toDraw(QPainter *painter, bool withSelection, QBrush *brush);
    virtual void SaveToStream(QDataStream *stream);
    virtual bool LoadFromStream(QDataStream *stream, float version);
    virtual void setRect();
    virtual QPointF getCenterPoint();
    virtual QRectF getOnDrawSizeRect();
    virtual int getDragType(float x, float y);
    virtual void toMove(float dx, float dy);
    virtual void toExtend(float dx, float dy);
    virtual void toRotate(float angle);
    virtual void toSelect(float x, float y);
    virtual void toContain(QRectF r, QPointF p);
    virtual void toSurround(QRectF r);
    virtual bool isAngleLabel() { return false; }
    virtual bool isDimensionLabel() { return false; }
    virtual bool isDividor() { return false; }
    virtual bool isProtractor() { return false; }
    virtual bool isRightTriangle30() { return false; }
    virtual bool isRightTriangle45() { return false; }
    virtual bool isRuler() { return false; }
    virtual bool isLabelTool() { return false; }
    virtual bool isAnimation() { return false; }
    virtual bool isAudioVideo() { return false; }
    virtual bool isFlash() { return false; }
    virtual bool EraserPath(QPainterPath *eraser, bool flag);
    virtual void toDraw_MouseDown(QPainter *painter, QPointF p);
    virtual void toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush);
    virtual void toDraw_MouseUp(QPainter *painter, QPointF p);
    virtual QRectF getDrawRegion();
    virtual bool isFinish() { return false; }

    // Frame and handles.
    QPointF getCirclePoint(int i) const;
    QRectF getMySizeRect1() const { return FMySizeRect1; }
    QRectF getMySizeRect2() const { return FMySizeRect2; }
    void setMySizeRect2();
    QPointF getRoatePoint() const { return FRoatePoint; }
    QPointF getExtendPoint() const { return FExtendPoint; }
    float getAngle() const { return FfAngle; }
    void setAngle(float angle) { FfAngle = angle; }
    float getScale() const { return FfScale; }
    void toMoveCenterPoint(float dx, float dy);

    // Flags.
    bool getSelected() const { return FbSelected; }
    void setSelected(bool on);
    bool getLocked() const { return FbLocked; }
    void setLocked(bool on) { FbLocked = on; }
    bool getBackground() const { return FbBackground; }
    void setBackground(bool on) { FbBackground = on; }
    bool getShowCenterPoint() const { return FbShowCenterPoint; }
    void setShowCenterPoint(bool on) { FbShowCenterPoint = on; }

    // Hyperlink. Kind 0 none, 1 file or web address, 2 page, 3 message.
    int getLinkStyle() const { return FiLinkStyle; }
    QString getLinkFileWebPath() const { return FLinkTexts->fileWebPath; }
    int getLinkPageNum() const { return FiLinkPageNum; }
    QString getLinkMsgInfo() const { return FLinkTexts->message; }
    QString getLinkSoundPath() const { return FLinkTexts->soundPath; }
    void setLinkAttri(int kind, QString path, int page, QString message);
    void setLinkSoundPath(QString path) { FLinkTexts->soundPath = path; }
    QString getLinkIconStr(QString path);

    CAnmtAttriManage *getAnmtAttriManage() const { return FAnmtAttriManage; }

    // Elastic lines.
    void toSetElasticLineSel(bool on);
    void toMoveElasticLinePoint(float dx, float dy);

    // Scaling steps, public so that callers replaying records can reuse them.
    void toExtend_Step(float dx, float dy);
    void toExtend_RightShowOrCombiantion();

    // Content.
    void Copy(FigureContainer *other);
    void toCombination(FigureContainer *other);
    QList<FigureContainer *> toUnCombination();
    bool isCanCombination();
    bool IsEmpty();
    QList<BaseFigure *> getABFList() const { return FABFList; }
    BaseFigure *getBaseFigure(bool respectLock);
    bool isBasicFigure();
    // Appends a figure the container then owns; the caller frames with setRect.
    void addFigure(BaseFigure *figure);
    int getFigureCount() const { return static_cast<int>(FABFList.size()); }

    bool isLine();
    bool isElastic();
    bool isGeometry();
    bool isRightGemetry();
    bool isPieBar();
    bool isTables();
    bool isPhotoGraph();
    bool isTextString();
    bool isFillFigure();
    bool isFreehandPen();
    bool isInFillArea(float x, float y);
    bool isFunction();
    bool DeleteRect(QRectF r);
    bool DeleteAreaRect(QRectF r);
    bool DeletePath(QList<QPointF> points);

    void setAntiColor(bool on);
    void setPageBackColor(QColor colour);
    void toSetWindowMode(bool on);

    // The four groups of the stored record.
    void SaveBasicVar(QDataStream *stream);
    bool LoadBasicVar(QDataStream *stream);
    void SaveBaseFigure(QDataStream *stream);
    bool LoadBasFigure(QDataStream *stream, float version);
    void SaveRectVar(QDataStream *stream);
    bool LoadRectVar(QDataStream *stream);
    void SaveLinkVar(QDataStream *stream);
    bool LoadLinkVar(QDataStream *stream, float version);

protected:
    void SetCirclePoint(QPointF pivot);
    void modifyLinesRect();
    bool onlyFigureIs(int figureType) const;
    // The closed outline through the four frame corners.
    QPainterPath framePath() const;
    bool polygonContains(QPointF p) const;

    // Ordered so the small members fill one another's gaps: a page holds a
    // container per stroke, and the eight bytes this saves put each in a
    // smaller allocator block.
    QList<BaseFigure *> FABFList;
    QPointF FCirclePoint[4];
    QRectF FMySizeRect2;  // figure bounds (painted), axis-parallel
    QRectF FMySizeRect1;  // unrotated frame
    float FfScale = 0.0f; // aspect ratio at the last setRect
    float FfAngle = 0.0f;
    bool FbBackground = false;
    bool FbLocked = false;
    bool FbSelected = false;
    bool FbShowCenterPoint = false;
    int FiLinkStyle = 0;
    int FiLinkPageNum = 0;
    QPointF FRoatePoint;
    QPointF FExtendPoint;
    QPointF FCenterPoint;
    // A hyperlink's texts. Few objects carry a link, so the texts live apart
    // and are shared until one is set: a page holds a container per stroke,
    // and three strings each would put every one in a larger allocator block.
    struct LinkTexts : QSharedData
    {
        QString fileWebPath;
        QString message;
        QString soundPath;
    };
    QSharedDataPointer<LinkTexts> FLinkTexts;
    CAnmtAttriManage *FAnmtAttriManage = nullptr;

private:
    // The texts of an object without a link, as made (" ", " ", none) or as
    // read from a record of a format before links (all empty); shared.
    static const QSharedDataPointer<LinkTexts> &unsetLinkTexts(bool beforeLinks);
    // Takes texts read from a record, sharing the unset ones when they are
    // those exactly (an empty text is not a missing one: both are written back).
    void takeLinkTexts(const QString &path, const QString &message, const QString &sound);
    FigureContainer(const FigureContainer &) = delete;
    FigureContainer &operator=(const FigureContainer &) = delete;
    void initVars();
};
