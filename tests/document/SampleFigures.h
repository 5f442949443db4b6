/*
 * Makes ready test figures from a numeric kind. sampleFigure() creates the object, feeds it points
 * through its mouse handlers or passes the content to its constructor, then applies extras such as
 * a rotation, a scale or a fill. The handlers get a null painter because the stored state matters
 * here and not the pixels. The caller owns the result, and an id without a case gives null.
 * kSampleFigureKinds lists the same ids as the switch, so a loop over it meets no null.
 */
#pragma once

// One sample figure of every stored kind, shared by the record tests, the
// hostile-file tests and the fuzz seed writer.

#include "document/BrushPen.h"
#include "document/CFillAttributeClass.h"
#include "document/ElasticLine.h"
#include "document/FillFigure.h"
#include "document/GeometryPlaneSolid.h"
#include "document/OrnamentationFigure.h"
#include "document/Pen.h"
#include "document/Photograph.h"
#include "document/RowBrush.h"
#include "document/RowPen.h"
#include "document/StraightLine.h"
#include "document/StringText.h"
#include "document/Symbol.h"

#include <QPainter>
#include <QPainterPath>
#include <QPicture>

namespace DocTest {

// One sample figure of every kind, built the way its tool builds it, with
// attributes that differ from the defaults so that a lost field shows.
inline BaseFigure *sampleFigure(int kind)
{
    switch (kind) {
    case 2: {
        Pen *p = new Pen(QColor(10, 20, 30, 200), 9);
        p->toDraw_MouseDown(nullptr, QPointF(10, 10));
        // The x steps grow while the y steps stay at 2. The first move reaches (13, 12) and the
        // last (157, 24), so the gaps widen from 3 to 39 px.
        for (int i = 1; i < 8; ++i)
            p->toDraw_MouseMove(nullptr, QPointF(10 + i * i * 3, 10 + i * 2), nullptr);
        // The release lies far from the last move point, unlike the row figures below, which
        // release where they stopped.
        p->toDraw_MouseUp(nullptr, QPointF(0, 0));
        p->setAntiColor(true);
        p->setPageBackColor(Qt::white);
        return p;
    }
    case 3: {
        BrushPen *b = new BrushPen(Qt::darkRed, 8);
        b->toDraw_MouseDown(nullptr, QPointF(5, 5));
        // These steps are even, 9 px right and 4 px down, ending at (68, 33). The release adds a
        // further step to (80, 40).
        for (int i = 1; i < 8; ++i)
            b->toDraw_MouseMove(nullptr, QPointF(5 + i * 9, 5 + i * 4), nullptr);
        b->toDraw_MouseUp(nullptr, QPointF(80, 40));
        return b;
    }
    case 4: {
        RowPen *r = new RowPen(QColor(1, 2, 3, 200), 12);
        r->toDraw_MouseDown(nullptr, QPointF(0, 0));
        r->toDraw_MouseMove(nullptr, QPointF(30, 10), nullptr);
        r->toDraw_MouseMove(nullptr, QPointF(60, 0), nullptr);
        r->toDraw_MouseUp(nullptr, QPointF(60, 0));
        return r;
    }
    case 5: {
        // The middle colour has an alpha of 100 between two opaque ones, so a lost alpha or a
        // changed order is visible.
        RowBrush *r = new RowBrush({Qt::red, QColor(0, 255, 0, 100), Qt::blue}, 7);
        r->toDraw_MouseDown(nullptr, QPointF(0, 0));
        r->toDraw_MouseMove(nullptr, QPointF(30, 10), nullptr);
        r->toDraw_MouseMove(nullptr, QPointF(60, 40), nullptr);
        r->toDraw_MouseUp(nullptr, QPointF(60, 40));
        return r;
    }
    case 7: {
        StraightLine *l = new StraightLine(Qt::magenta, 5, 2, 6, "inch", 2, true, 4);
        // The drag ends with a move and no release, as it does for the other dragged shapes below.
        l->toDraw_MouseDown(nullptr, QPointF(3, 4));
        l->toDraw_MouseMove(nullptr, QPointF(90, 70), nullptr);
        return l;
    }
    case 8:
    case 9: {
        QFont font("DejaVu Sans");
        font.setPointSize(14);
        font.setWeight(QFont::Medium);
        font.setItalic(true);
        // The two classes are siblings, so the conditional needs both arms cast to their shared
        // base to have one type.
        OrnamentationFigure *o = kind == 8
            ? static_cast<OrnamentationFigure *>(new OrnamentationLine("*+", QColor(5, 6, 7, 200), font))
            : static_cast<OrnamentationFigure *>(new OrnamentationRectangle("@", QColor(5, 6, 7, 200), font));
        o->toDraw_MouseDown(nullptr, QPointF(20, 30));
        // The drag runs left and down, from x = 20 to x = -40, so the end point has the smaller x.
        // The rotation follows once both corners are set.
        o->toDraw_MouseMove(nullptr, QPointF(-40, 90), nullptr);
        o->toRotate(0.4f, QPointF(0, 0));
        return o;
    }
    case 10: {
        GeometryPlaneSolid *g = new GeometryPlaneSolid(Qt::darkCyan, 3, 45, true, 6, "mm", 1, true);
        g->toDraw_MouseDown(nullptr, QPointF(100, 100));
        g->toDraw_MouseMove(nullptr, QPointF(40, 170), nullptr);
        g->toRotate(0.7f, QPointF(50, 50));
        CFillAttributeClass fill(false);
        fill.setFillStyle(4);
        // The two lists run in parallel, one position for each colour, and must have equal length.
        QList<QColor> colours{Qt::red, Qt::yellow};
        QList<float> positions{0.0f, 1.0f};
        fill.setGradientFillAttri(2, &colours, &positions, 2);
        g->set2DFillAttri(&fill);
        return g;
    }
    case 12: {
        ElasticLine *e = new ElasticLine(QColor(200, 100, 0, 128), 4, 1);
        e->AddPoint(QPointF(0, 0));
        e->AddPoint(QPointF(40, 5));
        e->AddPoint(QPointF(20, 60));
        // Closing joins the three points into a triangle.
        e->setIsClose(true);
        return e;
    }
    case 16: {
        // The inner scope ends the painter before the picture is used. Recording is complete only
        // once the painter has finished.
        QPicture *pic = new QPicture();
        {
            QPainter p(pic);
            p.fillRect(QRect(0, 0, 80, 30), Qt::cyan);
            p.drawLine(0, 0, 80, 30);
        }
        StringText *t = new StringText("<p>text</p>", pic, 12, 13, QSize(200, 60));
        // The factors differ, 1.5 and 2, so a reader that swaps the axes is noticed.
        t->toExtend(1.5f, 2, QPointF(0, 0));
        return t;
    }
    case 17: {
        // The parts are disjoint, a square up to (30, 30) and an ellipse from (50, 50), so the
        // region holds two separate outlines.
        QPainterPath region;
        region.addRect(QRectF(0, 0, 30, 30));
        region.addEllipse(QRectF(50, 50, 20, 10));
        CFillAttributeClass fill(false);
        fill.setFillStyle(2);
        fill.setHatchFillAttri(3, Qt::black, Qt::white, 1.5f, 6, 8, 2);
        return new FillFigure(region, &fill);
    }
    case 24: {
        QImage img(12, 7, QImage::Format_ARGB32);
        img.fill(QColor(0, 128, 255, 100));
        // One opaque red pixel off the centre of a translucent image shows a flip, a shift or a
        // lost alpha.
        img.setPixelColor(3, 3, Qt::red);
        Photograph *p = new Photograph(QPixmap::fromImage(img), 7, 8);
        // A negative factor on one axis and a fraction on the other test both the sign and the
        // size of the stored scale.
        p->toExtend(-1, 0.5f, QPointF(0, 0));
        return p;
    }
    case 25: {
        QFont font("DejaVu Sans");
        font.setPointSize(28);
        font.setBold(true);
        // The character lies outside Latin-1, so text stored in 8 bits would lose it.
        Symbol *s = new Symbol(QString(QChar(0x263A)), Qt::darkBlue, Qt::yellow, font, 40, 50);
        s->toRotate(-0.25f, QPointF(0, 0));
        return s;
    }
    // Ids without a case, such as 6 or 11, end here. A new case also needs its id in
    // kSampleFigureKinds.
    default:
        return nullptr;
    }
}

// Every figure type id that sampleFigure() builds.
inline const int kSampleFigureKinds[] = {2, 3, 4, 5, 7, 8, 9, 10, 12, 16, 17, 24, 25};

} // namespace DocTest
