#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

class QBrush;
class QPainter;

// The heads at the two ends of a line, sized from the line width. Styles:
// 0 none, 1 filled arrow, 2 open arrow, 3 barbed arrow, 4 square, 5 diamond,
// 6 dot; any other value draws nothing.
class CArrowCap
{
public:
    CArrowCap();
    CArrowCap(int startStyle, int endStyle, QPointF startFrom, QPointF startTip,
              QPointF endFrom, QPointF endTip, QColor colour, int width);
    ~CArrowCap() = default;

    CArrowCap *Clone() const;

    void toSetArrow(int style, QPainterPath &filled, QPainterPath &outlined, QPointF from,
                    QPointF tip);
    void toSetStartEndArrow();
    void setPenColor(QColor colour);
    void setPenWidth(int width);
    QRectF getRectF() const;
    void toDraw(QPainter *painter, QBrush *brush);

    // The colour may be replaced without a rebuild; the next paint uses it.
    QColor FColor;

    int getStartStyle() const { return FiStartStyle; }
    int getEndStyle() const { return FiEndStyle; }
    int getPenWidth() const { return FiWidth; }
    const QPainterPath &getFilledPath() const { return FFilledPath; }
    const QPainterPath &getOutlinedPath() const { return FOutlinedPath; }
    bool hasFilled() const { return FbFilled; }
    bool hasOutlined() const { return FbOutlined; }

private:
    int FiStartStyle = 0;
    int FiEndStyle = 0;
    QPointF FStartFrom;
    QPointF FStartTip;
    QPointF FEndFrom;
    QPointF FEndTip;
    int FiWidth = 0;
    QPainterPath FFilledPath;
    QPainterPath FOutlinedPath;
    bool FbFilled = false;
    bool FbOutlined = false;
};
