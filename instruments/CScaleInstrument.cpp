/*
 * Holds what instruments with a printed scale share: preparing the painter, the stored record, the
 * hit test and selection. A drawing runs between beginBody, which saves the painter and turns it
 * into body coordinates, and endBody, which needs the transform beginBody answered and restores
 * the painter. Points are tested by carrying them back into the frame, areas by comparing them
 * with the outline on the page.
 */
#include "instruments/CScaleInstrument.h"

#include "document/DocStream.h"
#include "document/ResolvedFont.h"
#include "document/TCustomMath.h"
#include "instruments/InstrumentRecord.h"

#include <QDataStream>
#include <QPainter>
#include <QTransform>

namespace {
// Distance within which a press takes a handle or the pop-up spot.
constexpr float HandleReach = 15.0f;
} // namespace

CScaleInstrument::CScaleInstrument(QColor colour, QString unit, int digits, float x, float y,
                                   float w, float h)
    : CFrameInstrument(colour, x, y, w, h)
    , FsUnit(unit)
    , FiDigit(digits)
{
}

void CScaleInstrument::copyInto(CScaleInstrument *clone)
{
    clone->FColor = FColor;
    clone->FsUnit = FsUnit;
    clone->FiDigit = FiDigit;
    clone->Copy(this);
}

void CScaleInstrument::setDrawingPen(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
}

QTransform CScaleInstrument::beginBody(QPainter *painter, const QFont &font)
{
    painter->save();
    ResolvedFont::setOn(painter, font);
    setDrawingPen(painter);
    const QTransform turn = bodyTransform();
    painter->setTransform(turn, true);
    return turn;
}

void CScaleInstrument::endBody(QPainter *painter, const QTransform &turn, bool withSelection,
                               bool readout, QPointF readoutAt, const QFont &font)
{
    // Undoes the turn with its inverse and not yet with restore, so the font from beginBody still
    // holds for the readout in page coordinates.
    painter->setTransform(turn.inverted(), true);
    if (FbSelected && withSelection) {
        drawHandleCircles(painter);
        setDrawingPen(painter);
    }
    if (readout)
        drawAngleReadout(painter, readoutAt, font);
    painter->restore();
}

void CScaleInstrument::SaveToStream(QDataStream *stream)
{
    *stream << recordId() << qint16(0);
    *stream << FColor << FsUnit << qint32(FiDigit);
    saveGeometry(stream);
}

bool CScaleInstrument::LoadFromStream(QDataStream *stream, float)
{
    QColor colour;
    QString unit;
    qint32 digits = 0;
    // Reading starts at the colour, so the caller must already have consumed the type id and the
    // 16-bit zero that SaveToStream writes first.
    DocIn(stream) >> colour;
    if (!InstrumentRecord::readString(stream, &unit))
        return false;
    *stream >> digits;
    if (!DocStream::ok(stream))
        return false;
    if (!InstrumentRecord::plausibleDigits(digits))
        return InstrumentRecord::damaged(stream);
    if (!loadGeometry(stream))
        return false;
    // Assigned only after every read has succeeded, so a failed load keeps the old colour, unit
    // and digits.
    FColor = colour;
    FsUnit = unit;
    FiDigit = digits;
    return true;
}

QRectF CScaleInstrument::getOnDrawSizeRect()
{
    const float w = float(FMySizeRect1.width());
    const float h = float(FMySizeRect1.height());
    return boundsWithHandles(-8, -8, w + 41, h + 16, 40);
}

int CScaleInstrument::getDragType(float x, float y)
{
    const QPointF p(x, y);
    const float w = float(FMySizeRect1.width());
    // The order sets the priority: the pop-up spot and both handles win over the body, so a press
    // near a handle never counts as a move. With a width of 400 the spot is body point (410, 10),
    // compared on the page.
    if (TCustomMath::getDistance(p, bodyToPage(QPointF(w + 10, 10))) < HandleReach)
        return DragPopIcon;
    if (TCustomMath::getDistance(p, FExtendPoint) < HandleReach)
        return DragScale;
    if (TCustomMath::getDistance(p, FRoatePoint) < HandleReach)
        return DragRotate;
    if (bodyFramePath().contains(pageToFrame(p)))
        return DragMove;
    return DragNone;
}

void CScaleInstrument::toSelect(float x, float y)
{
    FbSelected = bodyFramePath().contains(pageToFrame(QPointF(x, y)));
}

void CScaleInstrument::toContain(QRectF r, QPointF)
{
    QPainterPath area;
    area.addRect(r);
    // Any overlap with the rectangle selects; the body need not lie wholly inside.
    FbSelected = !area.intersected(outlinePath()).isEmpty();
}

bool CScaleInstrument::EraserPath(QPainterPath *eraser, bool flag)
{
    if (flag || FbBackground || !eraser)
        return false;
    return eraser->contains(outlinePath());
}
