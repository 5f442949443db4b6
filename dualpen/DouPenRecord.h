#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// One event of the second pen as the board service writes it: five
// little-endian 32-bit integers, the first two of which we never read.
struct DouPenMessage
{
    qint32 word0 = 0;
    qint32 word1 = 0;
    qint32 type = 0; // 0 press, 1 move, 2 release, 3 double click
    qint32 x = 0;    // global screen pixels
    qint32 y = 0;

    static constexpr int Size = 20;
    static DouPenMessage fromBytes(const char *bytes);
    QByteArray toBytes() const;
};

// Collects the stream and hands out whole records only: a read that ends in
// the middle of a record keeps the partial bytes for the next read, so the
// records after it stay aligned.
class DouPenRecordBuffer
{
public:
    QList<DouPenMessage> feed(const QByteArray &bytes);
    int pendingBytes() const { return int(m_pending.size()); }

private:
    QByteArray m_pending;
};
