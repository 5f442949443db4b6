#pragma once

#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/TPageAttr.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>

// Shared by the engine benchmarks: one timed pencil stroke and a page of
// scribbles (the board-sized screen is tests/common/BoardScreen).

inline void sendPointer(QWidget *w, QEvent::Type type, QPointF at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Draws one stroke of `moves` moves on `canvas`, delivering the repaint each
// move asks for as the event loop would, and returns the microseconds per
// move. `beforeRelease` runs between the last move and the release.
template <class BeforeRelease>
double timedStroke(QWidget *canvas, int moves, int run, BeforeRelease beforeRelease)
{
    QPointF at(200 + (run % 10) * 100, 200);
    sendPointer(canvas, QEvent::MouseButtonPress, at);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < moves; ++i) {
        at += QPointF((i % 40) < 20 ? 3 : -3, 1);
        sendPointer(canvas, QEvent::MouseMove, at);
        QCoreApplication::processEvents();
    }
    const double us = double(timer.nsecsElapsed()) / 1000.0 / moves;
    beforeRelease();
    sendPointer(canvas, QEvent::MouseButtonRelease, at);
    QCoreApplication::processEvents();
    return us;
}

// Puts `strokes` random pencil scribbles of 20 moves each on the page.
inline void fillPage(TPageAttr *page, int strokes, quint32 seed = 42)
{
    QRandomGenerator rng(seed);
    QPixmap scratch(1, 1);
    for (int i = 0; i < strokes; ++i) {
        auto *c = new FigureContainer(new Pencil(4, QColor(Qt::darkBlue), 0, 0));
        QPainter p(&scratch);
        QPointF at(rng.bounded(1800), rng.bounded(1000));
        c->toDraw_MouseDown(&p, at);
        for (int k = 0; k < 20; ++k) {
            at += QPointF(rng.bounded(9) - 4, rng.bounded(9) - 4);
            c->toDraw_MouseMove(&p, at, nullptr);
        }
        c->toDraw_MouseUp(&p, at);
        c->setRect();
        page->getFCList()->append(c);
    }
}
