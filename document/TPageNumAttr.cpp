/*
 * Stores the settings as a bool and two 32-bit integers, read back in that order.
 */
#include "document/TPageNumAttr.h"

#include <QDataStream>

void TPageNumAttr::SaveToStream(QDataStream *stream)
{
    *stream << bInsert << qint32(position) << qint32(startCount);
}

bool TPageNumAttr::LoadFormStream(QDataStream *stream, float)
{
    bool insert = false;
    qint32 pos = 1, start = 0;
    *stream >> insert >> pos >> start;
    // Checked before assigning, so a failed read leaves the members unchanged.
    if (stream->status() != QDataStream::Ok)
        return false;
    bInsert = insert;
    position = pos;
    startCount = start;
    return true;
}
