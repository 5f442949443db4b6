#include "dualpen/DouPenRecord.h"

#include <QtEndian>

DouPenMessage DouPenMessage::fromBytes(const char *bytes)
{
    DouPenMessage m;
    m.word0 = qFromLittleEndian<qint32>(bytes);
    m.word1 = qFromLittleEndian<qint32>(bytes + 4);
    m.type = qFromLittleEndian<qint32>(bytes + 8);
    m.x = qFromLittleEndian<qint32>(bytes + 12);
    m.y = qFromLittleEndian<qint32>(bytes + 16);
    return m;
}

QByteArray DouPenMessage::toBytes() const
{
    QByteArray out(Size, '\0');
    const qint32 words[5] = {word0, word1, type, x, y};
    for (int i = 0; i < 5; ++i)
        qToLittleEndian<qint32>(words[i], out.data() + 4 * i);
    return out;
}

QList<DouPenMessage> DouPenRecordBuffer::feed(const QByteArray &bytes)
{
    m_pending.append(bytes);
    QList<DouPenMessage> records;
    qsizetype used = 0;
    while (m_pending.size() - used >= DouPenMessage::Size) {
        records << DouPenMessage::fromBytes(m_pending.constData() + used);
        used += DouPenMessage::Size;
    }
    m_pending.remove(0, used);
    return records;
}
