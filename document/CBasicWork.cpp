/*
 * Turns stored type ids into new, empty log records and containers, and writes the head that
 * precedes a record's body. A record's reader takes only the body, so the id and the zero must be
 * read off the stream before it.
 */
#include "document/CBasicWork.h"

#include "document/CWorkEraser.h"
#include "document/CWorkObject.h"
#include "document/CWorkPage.h"
#include "document/FigureContainer.h"
#include "document/FigureFactory.h"

#include <QDataStream>

// Both values must stay 16-bit: QDataStream picks the size from the type, and a plain 0 would
// write four bytes.
void CBasicWork::writeHead(QDataStream *stream, qint16 id)
{
    *stream << id << qint16(0);
}

CBasicWork *CBasicWork::createWork(short workId)
{
    // An id without a case yields null, so a new record class needs one here as well as its enum
    // value.
    switch (workId) {
    case WorkCreate: return new CWorkCreate();
    case WorkEraser: return new CWorkEraser();
    case WorkMove: return new CWorkMove();
    case WorkExtend: return new CWorkExtend();
    case WorkRotate: return new CWorkRotate();
    case WorkDelete: return new CWorkDelete();
    case WorkMoveLevel: return new CWorkMoveLevel();
    case WorkReplace: return new CWorkReplace();
    case WorkCombination: return new CWorkCombination();
    case WorkUnCombination: return new CWorkUnCombination();
    case WorkSetFigureLock: return new CWorkSetFigureLock();
    case WorkSetFigureUnLock: return new CWorkSetFigureUnLock();
    case WorkTurnHV: return new CWorkTurnHV();
    case WorkSetFigureBackGround: return new CWorkSetFigureBackGround();
    case WorkAlign: return new CWorkAlign();
    case WorkPageFill: return new CWorkPageFill();
    case WorkPageRestore: return new CWorkPageRestore();
    case WorkPageZoomInOut: return new CWorkPageZoomInOut();
    case WorkPageDrag: return new CWorkPageDrag();
    default: return nullptr;
    }
}

FigureContainer *CBasicWork::getCreateFigure(short containerId)
{
    // Ids such as 0 or 12 never reach the factory.
    if (containerId < 1 || containerId > 11)
        return nullptr;
    return FigureFactory::createContainer(containerId);
}
