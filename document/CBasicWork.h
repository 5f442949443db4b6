#pragma once

#include <QtGlobal>

class QDataStream;
class FigureContainer;

// One record of a page's operation log. A record writes its own type id and
// a 16-bit zero; its reader reads only the body that follows them.
class CBasicWork
{
public:
    // WORK type ids as stored in front of every record.
    enum WorkId : qint16 {
        WorkCreate = 1,
        WorkEraser = 2,
        WorkMove = 3,
        WorkExtend = 4,
        WorkRotate = 5,
        WorkDelete = 6,
        WorkMoveLevel = 7,
        WorkReplace = 8,
        WorkCombination = 9,
        WorkUnCombination = 10,
        WorkSetFigureLock = 11,
        WorkSetFigureUnLock = 12,
        WorkTurnHV = 13,
        WorkSetFigureBackGround = 14,
        WorkAlign = 15,
        WorkPageFill = 16,
        WorkPageRestore = 17,
        WorkPageZoomInOut = 18,
        WorkPageDrag = 19
    };

    CBasicWork() = default;
    virtual ~CBasicWork() = default;
    CBasicWork(const CBasicWork &) = delete;
    CBasicWork &operator=(const CBasicWork &) = delete;

    virtual CBasicWork *Clone() = 0;
    virtual void SaveToStream(QDataStream *) {}
    virtual bool LoadFromStream(QDataStream *, float) { return true; }
    // The record's WORK type id.
    virtual qint16 getWorkId() const = 0;

    // A new, empty container of the class the container type id names (1-11),
    // or null. The caller owns it.
    static FigureContainer *getCreateFigure(short containerId);
    // A new, empty record of the class the WORK type id names (1-19), or null.
    static CBasicWork *createWork(short workId);

protected:
    static void writeHead(QDataStream *stream, qint16 id);
};

class CWorkClassFun
{
public:
    CWorkClassFun() = default;
    ~CWorkClassFun() = default;
    CBasicWork *Clone(CBasicWork *record) { return record ? record->Clone() : nullptr; }
};
