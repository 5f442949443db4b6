#pragma once

#include <QColor>
#include <QList>
#include <QPointF>

class FigureContainer;

// Decides whether a finished pencil stroke was meant as a line, ellipse,
// rectangle, triangle, polygon or polyline, or arc, and builds that figure.
class PencilAutoAmend
{
public:
    explicit PencilAutoAmend(FigureContainer *container);
    ~PencilAutoAmend();

    FigureContainer *getAutoAmendObject(bool &recognised);

    void setCornerPoints();
    void setFiStyle();
    bool isRoundArc();

    FigureContainer *Create_Line();
    FigureContainer *Create_Elliptic();
    FigureContainer *Create_Rectangular();
    FigureContainer *Create_Triangle();
    FigureContainer *Create_PolygonOrLines();
    FigureContainer *Create_Arc();

    int getShapeKind() const { return FShapeKind; }
    // Entry counts of the 45, 22.5, 18, 11.25 and 120 degree corner lists.
    QList<int> getCornerCounts() const;
    float getArcHeight() const { return FArcHeight; }
    QPointF getArcApex() const { return FArcApex; }

private:
    FigureContainer *wrapPlaneShape(int style);
    float closingDistance() const;

    FigureContainer *FContainer = nullptr;
    int FWidth = 0;
    QColor FColor;
    int FStartArrow = 0;
    int FEndArrow = 0;
    bool FAntiColor = false;
    QColor FPageColor;
    int FShapeKind = 0;
    QList<QPointF> FPoints;
    QList<QPointF> FCorner45;
    QList<QPointF> FCorner22;
    QList<QPointF> FCorner18;
    QList<QPointF> FCorner11;
    QList<QPointF> FCorner120;
    QList<float> FStepDistances;
    float FArcHeight = 0.0f;
    QPointF FArcApex;
};
