#pragma once

#include <QList>
#include <QString>

class QDataStream;

// One reveal-animation setting of a container. Lives in memory only: document
// records do not carry it, and copying a container does not copy it.
class CAnmtAttri
{
public:
    CAnmtAttri();
    ~CAnmtAttri();

    void toInitVars();

    int getAllPlayTime() const { return FiAllPlayTime; }
    void setAllPlayTime(int ms) { FiAllPlayTime = ms; }
    // 1 blinds, 2 wipe, 5 growing rectangle; other values play no effect.
    int getPlayEffect() const { return FiPlayEffect; }
    void setPlayEffect(int effect) { FiPlayEffect = effect; }
    int getPlayEffectAttri() const { return FiPlayEffectAttri; }
    void setPlayEffectAttri(int variant) { FiPlayEffectAttri = variant; }

    CAnmtAttri *Clone() const;

    void SaveToStream(QDataStream *stream);
    bool LoadFromStream(QDataStream *stream, float version);

    // Minimum stored size of one setting, for bounding counts.
    static constexpr qint64 MinRecordBytes = 12 * 4 + 3 * 4 + 2;

private:
    int FiReserved1 = 0;
    int FiReserved2 = 0;
    int FiReserved3 = 0;
    int FiReserved4 = 0;
    int FiReserved5 = 0;
    int FiAllPlayTime = 0;
    int FiReserved7 = 0;
    int FiReserved8 = 0;
    int FiPlayEffect = 0;
    int FiPlayEffectAttri = 0;
    int FiReserved11 = 0;
    int FiReserved12 = 0;
    QString FsReserved13;
    bool FbReserved14 = false;
    bool FbReserved15 = false;
    QString FsReserved16;
    QString FsReserved17;
};

// The reveal-animation settings of one container; holds at most one through
// toAddAnmtAttri.
class CAnmtAttriManage
{
public:
    CAnmtAttriManage() = default;
    ~CAnmtAttriManage();

    // Replaces the held setting by a clone of a; the caller keeps a.
    void toAddAnmtAttri(CAnmtAttri *a);
    QList<CAnmtAttri *> getAnmtList() const { return FAnmtList; }

    void SaveToStream(QDataStream *stream);
    // Appends the read settings after those already held.
    bool LoadFromStream(QDataStream *stream, float version);

private:
    CAnmtAttriManage(const CAnmtAttriManage &) = delete;
    CAnmtAttriManage &operator=(const CAnmtAttriManage &) = delete;

    QList<CAnmtAttri *> FAnmtList;
};
