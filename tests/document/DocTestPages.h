/*
 * Builds test documents in memory and moves them through byte arrays. Point lists become pencil
 * strokes by way of the mouse handlers, strokes go into containers, and containers go onto a page
 * beside a log of work records. bytesOf() and readPage() form the two halves of a round trip and
 * must prepare their streams alike, while replay() runs a log against the figure list of another
 * page. The builders return raw pointers from new, so the caller must hand each object on or
 * delete it.
 */
#pragma once

// Builders shared by the page, log and document-file tests: strokes in
// containers, a lesson page whose log holds a record of every kind, and the
// playback loop that replays a log onto a new page.

#include "document/CBasicWork.h"
#include "document/CFillAttributeClass.h"
#include "document/CWorkEraser.h"
#include "document/CWorkObject.h"
#include "document/CWorkPage.h"
#include "document/DocStream.h"
#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/TPageAttr.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QImage>
#include <QPainter>

namespace DocTest {

// The list must hold at least one point, since first() and last() are called on it. With a single
// point the move loop is skipped and the press and release fall on the same spot.
inline Pencil *makePencil(const QList<QPointF> &points, QColor colour = Qt::black, int width = 4)
{
    Pencil *pencil = new Pencil(width, colour, 0, 0);
    // The painter serves the drawing handlers, and its pixels are thrown away. The image is
    // declared before the painter so that it outlives it.
    QImage scratch(8, 8, QImage::Format_ARGB32);
    QPainter painter(&scratch);
    pencil->toDraw_MouseDown(&painter, points.first());
    for (int i = 1; i < points.size(); ++i)
        pencil->toDraw_MouseMove(&painter, points.at(i), nullptr);
    pencil->toDraw_MouseUp(&painter, points.last());
    return pencil;
}

inline FigureContainer *makeStroke(const QList<QPointF> &points, QColor colour = Qt::black)
{
    FigureContainer *fc = new FigureContainer(makePencil(points, colour));
    // The container gets its rectangle after the pencil is complete, from points that no longer
    // change.
    fc->setRect();
    return fc;
}

// A horizontal stroke of n points from (x, y), 10 px apart.
inline FigureContainer *makeLine(double x, double y, int n = 5, QColor colour = Qt::black)
{
    // Odd points lie 1 px lower than even ones. For y = 30 the heights run 30, 31, 30, 31, so the
    // stroke is nearly flat but not a perfect line.
    QList<QPointF> points;
    for (int i = 0; i < n; ++i)
        points << QPointF(x + 10.0 * i, y + (i % 2));
    return makeStroke(points, colour);
}

template <class T>
QByteArray bytesOf(T *object)
{
    // The buffer writes straight into this array, so it can be returned without closing the buffer
    // first.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    // The same call prepares the stream in readPage(). Settings changed on one side alone would
    // break the round trip.
    DocStream::prepare(out);
    object->SaveToStream(&out);
    return bytes;
}

// Records are joined in list order with no count or separator, so a change of order changes the
// bytes. An empty list gives an empty array.
inline QByteArray listBytes(const QList<FigureContainer *> &list)
{
    QByteArray bytes;
    for (FigureContainer *fc : list)
        bytes += bytesOf(fc);
    return bytes;
}

// The page is returned even when loading fails, so ok is the sign to check. The caller owns the
// page in both cases.
inline TPageAttr *readPage(const QByteArray &bytes, bool *ok = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    DocStream::prepare(in);
    TPageAttr *page = new TPageAttr(Qt::white);
    const bool loaded = page->LoadFormStream(&in, DocStream::FormatVersion);
    // Bytes left over count as failure too, which catches a reader that stops short of what the
    // writer wrote.
    if (ok)
        *ok = loaded && buffer.atEnd();
    return page;
}

// What the lesson playback does with a page's log.
inline void replay(const QList<CBasicWork *> &log, TPageAttr *page)
{
    // The list is fetched once and used for the whole run. The static casts below are unchecked,
    // so the id of a record must match its real type; records with other ids are skipped.
    QList<FigureContainer *> *list = page->getFCList();
    for (CBasicWork *work : log) {
        switch (work->getWorkId()) {
        case CBasicWork::WorkCreate:
            if (FigureContainer *fc = static_cast<CWorkCreate *>(work)->getFigure())
                list->append(fc->Clone());
            break;
        case CBasicWork::WorkEraser: static_cast<CWorkEraser *>(work)->toEraser(list); break;
        case CBasicWork::WorkMove: static_cast<CWorkMove *>(work)->toMove(list); break;
        case CBasicWork::WorkExtend: static_cast<CWorkExtend *>(work)->toExtend(list); break;
        case CBasicWork::WorkRotate: static_cast<CWorkRotate *>(work)->toRotate(list); break;
        case CBasicWork::WorkDelete: static_cast<CWorkDelete *>(work)->toDelete(list); break;
        case CBasicWork::WorkMoveLevel: static_cast<CWorkMoveLevel *>(work)->toMoveLevel(list); break;
        case CBasicWork::WorkReplace: static_cast<CWorkReplace *>(work)->toReplace(list); break;
        case CBasicWork::WorkCombination: static_cast<CWorkCombination *>(work)->toCombination(list); break;
        case CBasicWork::WorkUnCombination:
            static_cast<CWorkUnCombination *>(work)->toUnCombination(list);
            break;
        case CBasicWork::WorkSetFigureLock:
            static_cast<CWorkSetFigureLock *>(work)->toSetFigureLock(list);
            break;
        case CBasicWork::WorkSetFigureUnLock:
            static_cast<CWorkSetFigureUnLock *>(work)->toSetFigureUnLock(list);
            break;
        case CBasicWork::WorkTurnHV: static_cast<CWorkTurnHV *>(work)->toTurnHV(list); break;
        case CBasicWork::WorkSetFigureBackGround:
            static_cast<CWorkSetFigureBackGround *>(work)->toCWorkSetFigureBackGround(list);
            break;
        case CBasicWork::WorkAlign: static_cast<CWorkAlign *>(work)->toAlignFigure(list); break;
        case CBasicWork::WorkPageFill: static_cast<CWorkPageFill *>(work)->toPageFill(page); break;
        case CBasicWork::WorkPageRestore: static_cast<CWorkPageRestore *>(work)->toRestorePage(page); break;
        case CBasicWork::WorkPageZoomInOut: static_cast<CWorkPageZoomInOut *>(work)->toZoomPage(page); break;
        case CBasicWork::WorkPageDrag: static_cast<CWorkPageDrag *>(work)->toDragPage(page); break;
        default: break;
        }
    }
}

// A lesson page: strokes, a label-layer stroke, a hatch fill, and a log that
// holds each of the 19 record kinds once. Replayed from the start, the log
// rebuilds a page of its own (it begins with one creation record).
inline TPageAttr *makeLessonPage(int strokes = 6)
{
    // The log below takes the figure at index 3, so fewer than four strokes would read past the
    // list. A request for 2 yields 4.
    strokes = qMax(strokes, 4);
    TPageAttr *page = new TPageAttr(Qt::white);
    page->SetPageName(QStringLiteral("2026-01-02 03:04:05"));
    QList<CBasicWork *> *log = page->getPlayWorkList();
    for (int i = 0; i < strokes; ++i) {
        // Strokes step 15 px right and 40 px down, from (20, 30) to (35, 70) and on. Red grows by
        // 10 each time and stays within 255 up to index 25.
        FigureContainer *fc = makeLine(20 + 15 * i, 30 + 40 * i, 6, QColor(10 * i, 0, 200));
        page->getFCList()->append(fc);
    }
    // The records are appended without being run, so the figures on this page stay as drawn. A
    // page built by replay() therefore differs from this one.
    log->append(new CWorkCreate(page->getFCList()->at(0)));
    // The eraser points lie at y = 30, along the first stroke, which spans x from 20 to 70.
    log->append(new CWorkEraser(3, QPointF(0, 30), QPointF(80, 30), QPointF(80, 30)));
    int two[2] = {0, 2};
    log->append(new CWorkMove(2, 10.0f, -5.0f, two));
    log->append(new CWorkExtend(2, 4.0f, 3.0f, two));
    log->append(new CWorkRotate(2, 0.25f, two));
    log->append(new CWorkDelete(1));
    log->append(new CWorkMoveLevel(0, 2));
    log->append(new CWorkReplace(1, page->getFCList()->at(3)));
    int group[2] = {3, 1};
    log->append(new CWorkCombination(2, group));
    int one[1] = {1};
    log->append(new CWorkUnCombination(1, one));
    log->append(new CWorkSetFigureLock(1, one));
    log->append(new CWorkSetFigureUnLock(1, one));
    log->append(new CWorkTurnHV(2, two, false));
    int last[1] = {2};
    log->append(new CWorkSetFigureBackGround(1, last));
    log->append(new CWorkAlign(2, two, 3));
    CFillAttributeClass hatch(false);
    hatch.setFillStyle(2);
    hatch.setHatchFillAttri(3, Qt::darkGreen, Qt::white, 1.0f, 12, 14, 0);
    log->append(new CWorkPageFill(&hatch));
    log->append(new CWorkPageZoomInOut(0, QPointF(100, 50)));
    log->append(new CWorkPageRestore());
    log->append(new CWorkPageDrag(15.0f, -4.0f));
    // This stroke goes into a list of its own, apart from the one whose figures replay() edits.
    page->getLabelFCList()->append(makeLine(300, 300, 3, Qt::red));
    page->toSetFillAttri(&hatch);
    return page;
}

} // namespace DocTest
