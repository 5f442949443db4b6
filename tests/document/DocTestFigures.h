#pragma once

#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/TrackLine.h"

#include <QList>
#include <QPointF>

// Small builders shared by the document tests.
namespace DocTest {

inline Pencil *pencil(const QList<QPointF> &pts, int width = 4, QColor colour = Qt::blue,
                      int startArrow = 0, int endArrow = 0)
{
    auto *p = new Pencil(width, colour, startArrow, endArrow);
    p->toDraw_MouseDown(nullptr, pts.first());
    for (int i = 1; i < pts.size(); ++i)
        p->toDraw_MouseMove(nullptr, pts.at(i), nullptr);
    p->toDraw_MouseUp(nullptr, pts.last());
    return p;
}

inline FigureContainer *container(BaseFigure *f)
{
    auto *c = new FigureContainer(f);
    c->setRect();
    return c;
}

// A point-list figure that answers a chosen type id, standing in for kinds
// built elsewhere (charts, lines) where only the id matters.
class FakeFigure : public TrackLine
{
public:
    explicit FakeFigure(int type, QRectF frame = QRectF(0, 0, 10, 10))
        : m_type(type), m_frame(frame)
    {
        MustAddPoint(frame.topLeft());
        MustAddPoint(frame.bottomRight());
    }
    BaseFigure *Clone() override
    {
        auto *f = new FakeFigure(m_type, m_frame);
        f->Copy(this);
        return f;
    }
    int getFigureType() const override { return m_type; }
    QRectF getRectF(int) override { return m_frame; }
    RDefineRectStruct getMoreMsgRect() override { return RDefineRectStruct(m_frame); }
    void toMove(float dx, float dy) override { m_frame.translate(dx, dy); }

private:
    int m_type;
    QRectF m_frame;
};

} // namespace DocTest
