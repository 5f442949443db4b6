#include "instruments/CMeasureLabel.h"

#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/TCustomMath.h"
#include "instruments/InstrumentRecord.h"

#include <QDataStream>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

CMeasureLabel::CMeasureLabel()
{
    // Until a hit test says otherwise, a drag moves the first point.
    FfAngle = 2.0f;
}

CMeasureLabel::CMeasureLabel(QColor colour, int width, int digits)
    : FColor(colour)
    , FiWidth(width)
    , FiDigit(digits)
{
    FfAngle = 2.0f;
}

int CMeasureLabel::getPenAlpha() const
{
    return FigureAlpha::percentFromAlpha(FColor.alpha());
}

void CMeasureLabel::setPenAlpha(int percent)
{
    FColor.setAlpha(FigureAlpha::alphaFromPercent(percent));
}

void CMeasureLabel::toSurround(QRectF)
{
    FbSelected = false;
}

void CMeasureLabel::toMove(float dx, float dy)
{
    const QPointF d(dx, dy);
    FExtendPoint += d;
    FRoatePoint += d;
    FCenterPoint += d;
}

bool CMeasureLabel::EraserPath(QPainterPath *eraser, bool flag)
{
    if (flag || FbBackground || !eraser)
        return false;
    return eraser->contains(eraseArea());
}

void CMeasureLabel::drawWhilePlacing(QPainter *painter)
{
    if (!painter)
        return;
    if (FiClickCount >= 2) {
        toDraw(painter, false, nullptr);
        return;
    }
    painter->save();
    drawPlacementLine(painter, FExtendPoint, FCenterPoint);
    placementExtras(painter);
    painter->restore();
}

QFont CMeasureLabel::readoutFont(const QPaintDevice *device)
{
    // A reading may hold a character of a script that no installed font
    // covers (a unit is any text). Laying it out makes the font library open
    // every installed face in search of one, a few hundred milliseconds, and
    // it keeps the fruitless answer only with the font's resolved engines,
    // which its cache throws away whenever it trims itself and no font
    // object holds them. A font made afresh for each measurement and each
    // draw held them only while in use, so after any trim (a timer in the
    // running board, every new font once the cache is large) the next draw
    // searched again. Holding one resolved font per resolution keeps the
    // answer; font objects are not shared across threads, hence one set of
    // fonts per thread.
    thread_local QHash<int, QFont> resolved;
    const int dpi = device ? device->logicalDpiY() : 0;
    auto it = resolved.constFind(dpi);
    if (it == resolved.constEnd()) {
        QFont font(QStringLiteral("Arial"), 20);
        if (device)
            font = QFont(font, device);
        // Resolves the font now, so that this object holds its engines.
        QFontMetricsF(font).height();
        it = resolved.insert(dpi, font);
    }
    return *it;
}

void CMeasureLabel::useReadoutFont(QPainter *painter)
{
    painter->setFont(readoutFont(painter->device()));
}

QSizeF CMeasureLabel::textSize(const QString &text)
{
    QPainterPath path;
    path.addText(0, 0, readoutFont(), text);
    return path.boundingRect().size();
}

QRectF CMeasureLabel::readoutBox(QPointF p, const QString &text, int width)
{
    const QSizeF t = textSize(text);
    const double l = width + std::sqrt((t.height() + 10) * (t.height() + 10)
                                       + (t.width() + 10) * (t.width() + 10));
    const double side = 2 * l + 44;
    return QRectF(p.x() - side / 2, p.y() - side / 2, side, side);
}

QString CMeasureLabel::lengthText(const QString &unit, int digits, float pixels)
{
    return TCustomMath::getUnitDigitStr(unit, digits, pixels);
}

QString CMeasureLabel::degreeText(double degrees, int digits)
{
    return QString::asprintf(QByteArray("%." + QByteArray::number(digits) + "f").constData(),
                             degrees);
}

float CMeasureLabel::openingAngle(QPointF centre, QPointF from, QPointF to)
{
    const float a0 = float(std::atan2(from.y() - centre.y(), from.x() - centre.x()));
    const QPointF s = TCustomMath::getPointRotate(to, centre, -a0);
    float opening = float(std::atan2(s.y() - centre.y(), s.x() - centre.x()));
    if (opening < 0)
        opening += float(2 * M_PI);
    return opening;
}

void CMeasureLabel::drawUpright(QPainter *painter, float turn, const QString &text, QPointF right,
                                QPointF left)
{
    if (turn >= -M_PI / 2 && turn <= M_PI / 2) {
        painter->drawText(right, text);
        return;
    }
    painter->rotate(180);
    painter->drawText(left, text);
    painter->rotate(-180);
}

void CMeasureLabel::drawPlacementLine(QPainter *painter, QPointF from, QPointF to) const
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(linePen(Qt::RoundJoin));
    painter->drawLine(from, to);
}

void CMeasureLabel::beginLocal(QPainter *painter, QPointF origin, double radians,
                               Qt::PenJoinStyle join) const
{
    painter->save();
    QTransform turn;
    turn.translate(origin.x(), origin.y());
    turn.rotate(radians * 180.0 / M_PI);
    painter->setTransform(turn, true);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(linePen(join));
    painter->setBrush(Qt::NoBrush);
}

QPen CMeasureLabel::linePen(Qt::PenJoinStyle join) const
{
    return QPen(QBrush(FColor), FiWidth, Qt::SolidLine, Qt::RoundCap, join);
}

bool CMeasureLabel::loadColourWidth(QDataStream *stream, QColor *colour, qint32 *width)
{
    DocIn(stream) >> *colour >> *width;
    if (!DocStream::ok(stream))
        return false;
    if (!InstrumentRecord::plausibleWidth(*width))
        return InstrumentRecord::damaged(stream);
    return true;
}

void CMeasureLabel::copyInto(CMeasureLabel *clone)
{
    clone->FColor = FColor;
    clone->FiWidth = FiWidth;
    clone->FiDigit = FiDigit;
    clone->Copy(this);
}
