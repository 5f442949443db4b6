#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

class QDataStream;

// Reading helpers shared by the instrument and label records. A record is
// only trusted once every value in it is one a tool could have produced: a
// damaged or hostile lesson must fail cleanly instead of drawing nonsense,
// formatting a number with a billion decimals or looping on a huge angle.
namespace InstrumentRecord {

// Reads a QString whose byte length is checked against what is left in the
// stream before anything is allocated. False (and the stream marked as
// damaged) when the length cannot fit or is not whole UTF-16 units.
bool readString(QDataStream *stream, QString *out);

// Page coordinates a lesson can hold; anything further out is damage.
bool plausible(double v);
bool plausible(QPointF p);
bool plausible(const QRectF &r);
// Decimal places of a readout and line widths that the tools offer, with room.
bool plausibleDigits(int digits);
bool plausibleWidth(int width);

// Marks the stream as damaged and answers false, for a failed value check.
bool damaged(QDataStream *stream);

} // namespace InstrumentRecord
