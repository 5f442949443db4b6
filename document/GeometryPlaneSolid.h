/*
 * Describes a plane shape by its pen, style, sides, angle, readout and fill settings, and
 * overrides the drawing, moving, erasing and stream operations for it. The inline setters at most
 * store a value, so calling one neither recomputes the geometry nor repaints. FLocal and the two
 * scales are likewise plain stored state: their getters return what was last written there. The
 * outline and arc functions are const and take no painter, so geometry can be asked for without
 * drawing.
 */
#pragma once

#include "document/TrackLine.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRect>
#include <QRectF>
#include <QString>

// A forward declaration is enough while only pointers to fills are handled here; code that looks
// inside one needs the full class.
class CFillAttributeClass;

// One of the fifteen outlined and filled plane shapes (styles 31 to 45), kept
// as the four corners of its frame and drawn in a local frame anchored at the
// corner where the drag began.
class GeometryPlaneSolid : public TrackLine
{
public:
    GeometryPlaneSolid();
    GeometryPlaneSolid(QColor colour, int width, int style, bool regular, int sides, QString unit, int decimals,
                       bool showReadout);
    ~GeometryPlaneSolid() override;

    QColor getPenColor() const { return FPenColor; }
    // A QColor carries its own alpha, so this replaces the opacity held in FPenColor along with
    // the hue.
    void setPenColor(QColor c) { FPenColor = c; }
    int getPenAlpha() const;
    void setPenAlpha(int percent);
    int getPenWidth() const { return FPenWidth; }
    void setPenWidth(int w) { FPenWidth = w; }
    int getShapeStyle() const { return FShapeStyle; }
    int getSideCount() const { return FSideCount; }
    bool IsRightShow() const { return FIsRightShow; }
    bool getIsRightShow() const { return FIsRightShow; }
    // Ignores its argument, so FIsRightShow and both of its getters are unaffected by a call.
    void setIsRightShow(bool) {}
    QString getUnit() const { return FUnit; }
    void setUnit(QString unit) { FUnit = unit; }
    int getDigit() const { return FDigit; }
    void setDigit(int digits) { FDigit = digits; }
    bool getShowUnitAndDigit() const { return FShowUnitAndDigit; }
    void setShowUnitAndDigit(bool show) { FShowUnitAndDigit = show; }
    float getAngle() const { return FAngle; }
    void setAngle(float angle) { FAngle = angle; }
    QPointF getIndexPoint(int i) const;
    void set2DFillAttri(CFillAttributeClass *fill);
    // Null while no fill is held, so callers have to test the result; with several fills this is
    // the first of the list.
    CFillAttributeClass *getFillAttri() const { return FFillList.isEmpty() ? nullptr : FFillList.first(); }
    int getFillCount() const { return FFillList.size(); }
    void getDrawPointsAndScanf();
    // The index is clamped to the four entries of FLocal: -1 gives corner 0 and 7 gives corner 3,
    // so a bad index yields the nearest corner rather than a read past the array.
    QPointF getLocalCorner(int i) const { return FLocal[qBound(0, i, 3)]; }
    float getXScale() const { return FXScale; }
    float getYScale() const { return FYScale; }
    void P_FillPath(QPainter *painter, QPainterPath path, CFillAttributeClass *fill);

    // Outline geometry of the styles, in the local frame, from the local corners.
    QPainterPath outlinePath(int style) const;
    // The arc of style 43: false when nothing is drawn.
    bool arcGeometry(QRect *rect, int *startAngle, int *spanAngle) const;

    BaseFigure *Clone() override;
    // Every style shares this one figure type; getShapeStyle tells the shapes apart.
    int getFigureType() const override { return FigureType::GeometryPlaneSolid; }
    void toDraw(QPainter *painter, QBrush *brush) override;
    void toSlowDraw(QPainter *painter, int n) override;
    void toMove(float dx, float dy) override;
    void toExtend(float sx, float sy, QPointF centre) override;
    void toRotate(float angle, QPointF centre) override;
    QRectF getRectF(int flag) override;
    RDefineRectStruct getMoreMsgRect() override;
    bool getEmpty() override;
    bool DeleteArea(QRectF rect, QPointF point) override;
    bool toEraserPath(QPainterPath *eraser, QList<BaseFigure *> *pieces, bool flag) override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    void toDraw_MouseDown(QPainter *painter, QPointF p) override;
    void toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush) override;
    void toDraw_MouseUp(QPainter *painter, QPointF p) override;
    QRectF getDrawRegion() override { return FDrawRegion; }

    void P_DrawEllipse(QPainter *painter);
    void P_DrawRadiusCircle(QPainter *painter);
    void P_DrawRegularTriangle(QPainter *painter);
    void P_RightAngledTriangle(QPainter *painter);
    void P_DrawParallelogram(QPainter *painter);
    void P_DrawDiamond(QPainter *painter);
    void P_DrawRectangle(QPainter *painter);
    void P_DrawTrapezoid(QPainter *painter);
    void P_DrawRightAngledTrapezoid(QPainter *painter);
    void P_DrawPentagon(QPainter *painter);
    void P_DrawHexagon(QPainter *painter);
    void P_DrawFivePointedStar01(QPainter *painter);
    void P_DrawArc(QPainter *painter);
    void P_DrawFan(QPainter *painter);
    void P_DrawDrawCustomPolygon(QPainter *painter);

private:
    void fillAndStroke(QPainter *painter, const QPainterPath &path);
    bool drawCut(QPainter *painter);
    QRectF ellipseRect() const;
    QPainterPath polygonPath(const QList<QPointF> &vertices) const;

    QColor FPenColor;
    int FPenWidth = 0;
    // The initial 0 lies outside 31 to 45 and so names none of the shapes.
    int FShapeStyle = 0;
    bool FIsRightShow = false;
    int FSideCount = 0;
    QString FUnit;
    int FDigit = 0;
    bool FShowUnitAndDigit = false;
    float FAngle = 0.0f;
    // The list holds plain pointers: clearing or copying it neither deletes nor duplicates the
    // fill objects.
    QList<CFillAttributeClass *> FFillList;
    QPointF FLocal[4];
    float FXScale = 1.0f;
    float FYScale = 1.0f;
    QRectF FPrevRect;
    QRectF FCurRect;
    QRectF FDrawRegion;
};
