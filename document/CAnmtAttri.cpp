/*
 * Stores a setting as twelve 32-bit integers, a string, two flags and two more strings, and reads
 * it back in the same order. The fields carry no tags, so the writer and the reader must change
 * together. The manager owns the settings in its list: it writes them behind a 32-bit count and
 * makes a new one for each record it reads.
 */
#include "document/CAnmtAttri.h"

#include "document/DocStream.h"

#include <QDataStream>

CAnmtAttri::CAnmtAttri()
{
    toInitVars();
}

CAnmtAttri::~CAnmtAttri() = default;

void CAnmtAttri::toInitVars()
{
    FiReserved1 = FiReserved2 = FiReserved3 = FiReserved4 = FiReserved5 = 0;
    FiAllPlayTime = 0;
    FiReserved7 = FiReserved8 = 0;
    FiPlayEffect = 0;
    FiPlayEffectAttri = 0;
    FiReserved11 = FiReserved12 = 0;
    FsReserved13.clear();
    FbReserved14 = FbReserved15 = false;
    FsReserved16.clear();
    FsReserved17.clear();
}

CAnmtAttri *CAnmtAttri::Clone() const
{
    return new CAnmtAttri(*this);
}

void CAnmtAttri::SaveToStream(QDataStream *stream)
{
    const qint32 ints[12] = {FiReserved1, FiReserved2, FiReserved3, FiReserved4,
                             FiReserved5, FiAllPlayTime, FiReserved7, FiReserved8,
                             FiPlayEffect, FiPlayEffectAttri, FiReserved11, FiReserved12};
    for (qint32 v : ints)
        *stream << v;
    *stream << FsReserved13 << FbReserved14 << FbReserved15 << FsReserved16 << FsReserved17;
}

bool CAnmtAttri::LoadFromStream(QDataStream *stream, float)
{
    // Everything is read into locals first, so a failed read leaves the setting's fields as they
    // were.
    qint32 ints[12] = {};
    for (qint32 &v : ints)
        *stream >> v;
    QString s13, s16, s17;
    bool b14 = false, b15 = false;
    *stream >> s13 >> b14 >> b15 >> s16 >> s17;
    if (!DocStream::ok(stream))
        return false;
    FiReserved1 = ints[0];
    FiReserved2 = ints[1];
    FiReserved3 = ints[2];
    FiReserved4 = ints[3];
    FiReserved5 = ints[4];
    FiAllPlayTime = ints[5];
    FiReserved7 = ints[6];
    FiReserved8 = ints[7];
    FiPlayEffect = ints[8];
    FiPlayEffectAttri = ints[9];
    FiReserved11 = ints[10];
    FiReserved12 = ints[11];
    FsReserved13 = s13;
    FbReserved14 = b14;
    FbReserved15 = b15;
    FsReserved16 = s16;
    FsReserved17 = s17;
    return true;
}

CAnmtAttriManage::~CAnmtAttriManage()
{
    qDeleteAll(FAnmtList);
}

void CAnmtAttriManage::toAddAnmtAttri(CAnmtAttri *a)
{
    // Only the first entry makes way. With three loaded settings, the second and third stay and
    // the clone goes behind them. A null a just removes the first.
    if (!FAnmtList.isEmpty())
        delete FAnmtList.takeFirst();
    if (a)
        FAnmtList.append(a->Clone());
}

void CAnmtAttriManage::SaveToStream(QDataStream *stream)
{
    *stream << static_cast<qint32>(FAnmtList.size());
    for (CAnmtAttri *a : FAnmtList)
        a->SaveToStream(stream);
}

bool CAnmtAttriManage::LoadFromStream(QDataStream *stream, float version)
{
    qint32 n = 0;
    *stream >> n;
    // The count is checked against the smallest record size before the loop allocates anything.
    if (!DocStream::countFits(stream, n, CAnmtAttri::MinRecordBytes))
        return false;
    for (qint32 i = 0; i < n; ++i) {
        auto *a = new CAnmtAttri();
        if (!a->LoadFromStream(stream, version)) {
            // This one is not in the list yet, so the destructor would miss it; the settings
            // already appended stay held.
            delete a;
            return false;
        }
        FAnmtList.append(a);
    }
    return true;
}
