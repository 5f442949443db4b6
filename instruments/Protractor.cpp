#include "instruments/Protractor.h"

#include "document/DocStream.h"
#include "document/ResolvedFont.h"
#include "document/TCustomMath.h"
#include "instruments/InstrumentRecord.h"

#include <QDataStream>
#include <QPainter>

#include <cmath>

Protractor::Protractor(QColor colour, float x, float y, float w, float h, int style)
    : CFrameInstrument(colour, x, y, w, h)
    , FiStyle(style)
{
}

FigureContainer *Protractor::Clone()
{
    auto *clone = new Protractor();
    clone->FColor = FColor;
    clone->FiStyle = FiStyle;
    clone->Copy(this);
    return clone;
}

int Protractor::scaleStep(double radius)
{
    const double r = std::fabs(radius);
    if (r > 150)
        return 1;
    if (r >= 100)
        return 10;
    if (r >= 50)
        return 20;
    return 40;
}

void Protractor::setRect()
{
    const QRectF r = FMySizeRect1;
    FCenterPoint = QPointF(r.x() + r.width() / 2, r.y() + r.height());
    FRoatePoint = QPointF(r.x() + r.width() / 2, r.y() - 15);
    FExtendPoint = QPointF(r.x() + r.width() + 15, r.y() + r.height());
}

void Protractor::toMove(float dx, float dy)
{
    FMySizeRect1.translate(dx, dy);
    const QPointF d(dx, dy);
    FCenterPoint += d;
    FExtendPoint += d;
    FRoatePoint += d;
}

void Protractor::toExtend(float dx, float dy)
{
    if (FbLocked)
        return;
    const float angle = FfAngle;
    float a = dx;
    if (std::fabs(angle) >= 1e-6f)
        a = dx * std::cos(angle) + dy * std::sin(angle);
    toRotate(-angle);
    const QRectF r = FMySizeRect1;
    const float h = float(r.height() + a);
    FMySizeRect1 = QRectF(float(r.x() - a), float(r.y() - a), float(2.0f * h), h);
    toRotate(angle);
    settleStretch();
}

QPainterPath Protractor::localShape() const
{
    const double w = FMySizeRect1.width();
    const double h = FMySizeRect1.height();
    QPainterPath shape;
    if (FiStyle == 0) {
        shape.moveTo(2 * h, h);
        shape.arcTo(QRectF(0, 0, 2 * h, 2 * h), 0, 180);
        shape.lineTo(0, h + 20);
        shape.lineTo(w, h + 20);
        shape.lineTo(w, h);
        shape.closeSubpath();
    } else {
        shape.addEllipse(QRectF(w / 2 - h, 0, 2 * h, 2 * h));
    }
    shape.setFillRule(Qt::WindingFill);
    return shape;
}

QPainterPath Protractor::toLocal(const QPolygonF &page) const
{
    const QPointF origin = FMySizeRect1.topLeft();
    QPolygonF local;
    for (const QPointF &p : page)
        local << TCustomMath::getPointRotate(p, origin, -FfAngle) - origin;
    QPainterPath path;
    path.addPolygon(local);
    path.closeSubpath();
    return path;
}

int Protractor::getDragType(float x, float y)
{
    const QPointF p(x, y);
    const QRectF r = FMySizeRect1;
    const QPointF pop = TCustomMath::getPointRotate(QPointF(r.x() - 10, r.y() + r.height()),
                                                    r.topLeft(), FfAngle);
    if (TCustomMath::getDistance(p, pop) < 10)
        return DragPopIcon;
    if (TCustomMath::getDistance(p, FExtendPoint) < 10)
        return DragScale;
    if (TCustomMath::getDistance(p, FRoatePoint) < 10)
        return DragRotate;
    return localShape().contains(pageToFrame(p) - r.topLeft()) ? DragMove : DragNone;
}

void Protractor::toSelect(float x, float y)
{
    FbSelected = localShape().contains(pageToFrame(QPointF(x, y)) - FMySizeRect1.topLeft());
}

void Protractor::toContain(QRectF r, QPointF)
{
    const QPolygonF corners{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    FbSelected = !toLocal(corners).intersected(localShape()).isEmpty();
}

bool Protractor::EraserPath(QPainterPath *eraser, bool flag)
{
    if (flag || FbBackground || !eraser)
        return false;
    const QRectF b = eraser->boundingRect();
    const QPolygonF corners{b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft()};
    // The rectangle covers the whole shape exactly when its overlap with the
    // shape is the shape; asking directly avoids comparing flattened curves.
    return toLocal(corners).contains(localShape());
}

QRectF Protractor::getOnDrawSizeRect()
{
    const QRectF r = FMySizeRect1;
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const double b = FiStyle == 0 ? y + h + 25 : y + 2 * h;
    const QPointF origin(x, y);
    QPolygonF corners;
    for (const QPointF &c : {QPointF(x, y), QPointF(x, b), QPointF(x + w, b), QPointF(x + w, y)})
        corners << TCustomMath::getPointRotate(c, origin, FfAngle);
    QRectF box = corners.boundingRect();
    box = TCustomMath::getCombinationRectF(box, QRectF(FRoatePoint.x() - 15, FRoatePoint.y() - 15, 30, 30));
    box = TCustomMath::getCombinationRectF(box, QRectF(FExtendPoint.x() - 15, FExtendPoint.y() - 15, 30, 30));
    const QPointF pop = TCustomMath::getPointRotate(QPointF(x - 20, b), origin, FfAngle);
    box = TCustomMath::getCombinationRectF(box, QRectF(pop.x() - 20, pop.y() - 20, 40, 40));
    if (box.height() < 80)
        return QRectF(FCenterPoint.x() - 80, FCenterPoint.y() - 80, 160, 160);
    return box;
}

void Protractor::toDraw(QPainter *painter, bool withSelection, QBrush *)
{
    if (!painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (FbSelected && withSelection)
        drawHandleCircles(painter);
    ResolvedFont::setOn(painter, InstrumentText::arial(10));
    painter->setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    if (FiStyle == 0)
        drawHalf(painter);
    else
        drawAll(painter);
    painter->restore();
}

void Protractor::drawHalf(QPainter *painter)
{
    const double w = FMySizeRect1.width();
    const double h = FMySizeRect1.height();
    const QTransform turn = bodyTransform();
    painter->setTransform(turn, true);

    QPainterPath body;
    body.setFillRule(Qt::WindingFill);
    body.moveTo(2 * h, h);
    body.arcTo(QRectF(0, 0, 2 * h, 2 * h), 0, 180);
    body.lineTo(0, h + 20);
    body.lineTo(w, h + 20);
    body.lineTo(w, h);
    painter->fillPath(body, QBrush(FColor, Qt::SolidPattern));

    const int side = int(2 * h);
    painter->drawArc(QRectF(0, 0, side, side), 0, 180 * 16);
    painter->drawLine(QPointF(0, h), QPointF(0, h + 20));
    painter->drawLine(QPointF(0, h + 20), QPointF(w, h + 20));
    painter->drawLine(QPointF(w, h + 20), QPointF(w, h));
    if (h >= 50) {
        const int s = int(2 * h - 72);
        painter->drawArc(QRectF(36, 36, s, s), 0, 85 * 16);
        painter->drawArc(QRectF(36, 36, s, s), 95 * 16, 85 * 16);
        const int t = int(2 * h - 120);
        painter->drawArc(QRectF(60, 60, t, t), 0, 180 * 16);
        painter->drawArc(QRectF(int(w / 2 - 20), int(h - 20), 40, 40), 0, 180 * 16);
        painter->drawLine(QPointF(w / 2 - 20, h), QPointF(w / 2, h));
        painter->drawLine(QPointF(w / 2 + 20, h), QPointF(w / 2, h));
    }
    painter->setTransform(turn.inverted(), true);
    drawScale(painter, 180);
}

void Protractor::drawAll(QPainter *painter)
{
    const double w = FMySizeRect1.width();
    const double h = FMySizeRect1.height();
    const QTransform turn = bodyTransform();
    painter->setTransform(turn, true);

    const float hf = float(h);
    QPainterPath body;
    body.addEllipse(QRectF(w / 2 - hf, 0, 2 * hf, 2 * hf));
    painter->fillPath(body, QBrush(FColor, Qt::SolidPattern));
    const int side = int(2 * h);
    painter->drawEllipse(QRectF(0, 0, side, side));
    if (h >= 50) {
        const int s = int(2 * h - 72);
        painter->drawArc(QRectF(36, 36, s, s), -82 * 16, 167 * 16);
        painter->drawArc(QRectF(36, 36, s, s), 95 * 16, 168 * 16);
        const int t = int(2 * h - 120);
        painter->drawEllipse(QRectF(60, 60, t, t));
        painter->drawEllipse(QRectF(int(w / 2 - 20), int(h - 20), 40, 40));
    }
    painter->setTransform(turn.inverted(), true);
    drawScale(painter, 360);
}

void Protractor::drawScale(QPainter *painter, int last)
{
    const double h = FMySizeRect1.height();
    const int step = scaleStep(h);
    const QFont small = ResolvedFont::of(InstrumentText::arial(10), painter->device());
    const QFont large = ResolvedFont::of(InstrumentText::arial(15), painter->device());
    const bool full = last == 360;
    auto text = [&](int value, double y, bool big) {
        const QString s = QString::asprintf("%d", value);
        const int n = int(s.size());
        painter->setFont(big ? large : small);
        painter->drawText(QPointF(big ? 3 - 7 * n : 3 - 5 * n, y), s);
        painter->setFont(small);
    };
    for (int i = 0; i < last + 1; i += step) {
        const int c = 180 - i;
        const double turnDeg = double(FfAngle) * 180.0 / M_PI - 90 + i;
        painter->translate(FCenterPoint);
        painter->rotate(turnDeg);

        const double tick = i % 10 == 0 ? 15 : (i % 5 == 0 ? 10 : 5);
        painter->drawLine(QPointF(0, -h), QPointF(0, -h + tick));

        if (i % 10 == 0) {
            const bool upright = full ? (i == 90 || i == 270) : c == 90;
            if (full && i == 360) {
                // The last position coincides with the first and keeps its labels.
            } else if (upright) {
                text(i, 40 - h, true);
            } else {
                const int inner = !full || i <= 180 ? 180 - i : 540 - i;
                text(i, 30 - h, false);
                text(inner, 50 - h, false);
            }
            if (h >= 50) {
                if (full && i == 0) {
                    painter->drawLine(QPointF(0, h - 55), QPointF(0, 55 - h));
                } else if (upright) {
                    painter->drawLine(QPointF(0, 0), QPointF(0, 50 - h));
                } else if (full && (i == 180 || i == 360)) {
                    // A diameter already runs through these positions.
                } else {
                    painter->drawLine(QPointF(0, -20), QPointF(0, 55 - h));
                    painter->drawLine(QPointF(0, 33 - h), QPointF(0, 38 - h));
                }
            }
        }
        painter->rotate(-turnDeg);
        painter->translate(-FCenterPoint);
    }
}

void Protractor::SaveToStream(QDataStream *stream)
{
    *stream << RecordId << qint16(0);
    *stream << FColor << qint32(FiStyle);
    saveGeometry(stream);
}

bool Protractor::LoadFromStream(QDataStream *stream, float)
{
    QColor colour;
    qint32 style = 0;
    DocIn(stream) >> colour >> style;
    if (!DocStream::ok(stream) || !loadGeometry(stream))
        return false;
    FColor = colour;
    FiStyle = style;
    return true;
}
