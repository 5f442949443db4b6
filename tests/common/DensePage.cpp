/*
 * Builds pages of pseudo-random pencil strokes and turns a page into bytes that can be compared.
 * New strokes go after the figures the page already holds.
 */
#include "tests/common/DensePage.h"

#include "document/CBasicWork.h"
#include "document/DocStream.h"
#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/TPageAttr.h"

#include <QColor>
#include <QDataStream>
#include <cmath>

namespace DensePage {

void fill(TPageAttr *page, int strokes, int points, Kind kind, int penWidth, quint32 seed)
{
    auto next = [&seed] {
        // The product wraps modulo 2^32; its upper 24 bits over 2^24 give a value from 0 to just
        // below 1.
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1 << 24);
    };
    const QColor colours[] = {QColor(0, 0, 255), QColor(200, 20, 20), QColor(20, 140, 40),
                              QColor(0, 0, 0)};
    page->getFCList()->reserve(page->getFCList()->size() + strokes);
    for (int s = 0; s < strokes; ++s) {
        auto *pencil = new Pencil(penWidth, colours[s % 4], 0, 0);
        double x = 60 + 1500 * next(), y = 60 + 860 * next();
        double heading = 6.2832 * next(), turn = 0;
        for (int i = 0; i < points; ++i) {
            if (kind == Kind::Handwriting) {
                // Each step adds at most 0.04 and the 0.97 damps the sum, so a turn stays below
                // 0.04 * 0.97 / 0.03, about 1.3 radians.
                turn = (turn + (next() - 0.5) * 0.08) * 0.97;
                heading += turn;
                x += 3 * std::cos(heading);
                y += 3 * std::sin(heading);
            } else {
                x += 4 * next() - 1.5;
                y += 4 * next() - 2.0;
            }
            pencil->MustAddPoint(QPointF(x, y));
        }
        // Finished as a drawn stroke is.
        pencil->toDraw_MouseUp(nullptr, QPointF(x, y));
        auto *fc = new FigureContainer(pencil);
        fc->setRect();
        page->getFCList()->append(fc);
    }
}

QByteArray record(TPageAttr *page)
{
    // An empty log stands in while the page is saved; the second swap gives the page its own back.
    QList<CBasicWork *> log;
    log.swap(*page->getPlayWorkList());
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    DocStream::prepare(out);
    page->SaveToStream(&out);
    log.swap(*page->getPlayWorkList());
    return bytes;
}

} // namespace DensePage
