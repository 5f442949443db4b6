#include "document/BrushPen.h"
#include "document/CFillAttributeClass.h"
#include "document/ElasticLine.h"
#include "document/FigureFactory.h"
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
#include "tests/document/FigureTestUtil.h"

#include <QPainterPath>
#include <QPicture>
#include <QtTest>

using namespace FigureTestUtil;

namespace {
// One sample figure of every kind, built the way its tool builds it, with
// attributes that differ from the defaults so that a lost field shows.
BaseFigure *sample(int kind)
{
    switch (kind) {
    case 2: {
        Pen *p = new Pen(QColor(10, 20, 30, 200), 9);
        p->toDraw_MouseDown(nullptr, QPointF(10, 10));
        for (int i = 1; i < 8; ++i)
            p->toDraw_MouseMove(nullptr, QPointF(10 + i * i * 3, 10 + i * 2), nullptr);
        p->toDraw_MouseUp(nullptr, QPointF(0, 0));
        p->setAntiColor(true);
        p->setPageBackColor(Qt::white);
        return p;
    }
    case 3: {
        BrushPen *b = new BrushPen(Qt::darkRed, 8);
        b->toDraw_MouseDown(nullptr, QPointF(5, 5));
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
        RowBrush *r = new RowBrush({Qt::red, QColor(0, 255, 0, 100), Qt::blue}, 7);
        r->toDraw_MouseDown(nullptr, QPointF(0, 0));
        r->toDraw_MouseMove(nullptr, QPointF(30, 10), nullptr);
        r->toDraw_MouseMove(nullptr, QPointF(60, 40), nullptr);
        r->toDraw_MouseUp(nullptr, QPointF(60, 40));
        return r;
    }
    case 7: {
        StraightLine *l = new StraightLine(Qt::magenta, 5, 2, 6, "inch", 2, true, 4);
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
        OrnamentationFigure *o = kind == 8
            ? static_cast<OrnamentationFigure *>(new OrnamentationLine("*+", QColor(5, 6, 7, 200), font))
            : static_cast<OrnamentationFigure *>(new OrnamentationRectangle("@", QColor(5, 6, 7, 200), font));
        o->toDraw_MouseDown(nullptr, QPointF(20, 30));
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
        e->setIsClose(true);
        return e;
    }
    case 16: {
        QPicture *pic = new QPicture();
        {
            QPainter p(pic);
            p.fillRect(QRect(0, 0, 80, 30), Qt::cyan);
            p.drawLine(0, 0, 80, 30);
        }
        StringText *t = new StringText("<p>text</p>", pic, 12, 13, QSize(200, 60));
        t->toExtend(1.5f, 2, QPointF(0, 0));
        return t;
    }
    case 17: {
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
        img.setPixelColor(3, 3, Qt::red);
        Photograph *p = new Photograph(QPixmap::fromImage(img), 7, 8);
        p->toExtend(-1, 0.5f, QPointF(0, 0));
        return p;
    }
    case 25: {
        QFont font("DejaVu Sans");
        font.setPointSize(28);
        font.setBold(true);
        Symbol *s = new Symbol(QString(QChar(0x263A)), Qt::darkBlue, Qt::yellow, font, 40, 50);
        s->toRotate(-0.25f, QPointF(0, 0));
        return s;
    }
    default:
        return nullptr;
    }
}

QByteArray write(BaseFigure *figure)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_6);
    figure->SaveToStream(&out);
    return bytes;
}

// Reads a framed figure record as the container reader does; null on failure.
BaseFigure *read(const QByteArray &bytes, bool *ok)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_6);
    qint16 id = 0, zero = 0;
    in >> id >> zero;
    BaseFigure *figure = FigureFactory::createFigure(id);
    *ok = figure && figure->LoadFromStream(&in, 4.62f);
    return figure;
}

const int kKinds[] = {2, 3, 4, 5, 7, 8, 9, 10, 12, 16, 17, 24, 25};
} // namespace

class TestFigureRecords : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void truncatedRecords_data();
    void truncatedRecords();
    void hugeCounts_data();
    void hugeCounts();
    void fontWeightsKeepTheirPlace_data();
    void fontWeightsKeepTheirPlace();
};

void TestFigureRecords::roundTrip_data()
{
    QTest::addColumn<int>("kind");
    for (int k : kKinds)
        QTest::addRow("type %d", k) << k;
}

void TestFigureRecords::roundTrip()
{
    QFETCH(int, kind);
    QScopedPointer<BaseFigure> original(sample(kind));
    QVERIFY(original);
    QCOMPARE(original->getFigureType(), kind);
    const QByteArray first = write(original.data());
    QCOMPARE(qFromBigEndian<qint16>(first.constData()), qint16(kind));
    QCOMPARE(qFromBigEndian<qint16>(first.constData() + 2), qint16(0));

    bool ok = false;
    QScopedPointer<BaseFigure> loaded(read(first, &ok));
    QVERIFY(ok);
    QCOMPARE(loaded->getFigureType(), kind);
    QCOMPARE(write(loaded.data()), first);

    // A clone writes the same record and draws the same picture.
    QScopedPointer<BaseFigure> clone(original->Clone());
    QCOMPARE(write(clone.data()), first);
    QImage a = whiteCanvas(300, 300);
    QImage b = whiteCanvas(300, 300);
    QImage c = whiteCanvas(300, 300);
    {
        QPainter pa(&a), pb(&b), pc(&c);
        pa.translate(100, 100);
        pb.translate(100, 100);
        pc.translate(100, 100);
        original->toDraw(&pa, nullptr);
        loaded->toDraw(&pb, nullptr);
        clone->toDraw(&pc, nullptr);
    }
    QVERIFY(inkCount(a) > 0);
    QCOMPARE(c, a);
    if (kind == FigureType::Symbol) {
        // The fill colour is not stored: a symbol comes back filled in its outline colour.
        Symbol *symbol = static_cast<Symbol *>(original.data());
        symbol->setFillColor(symbol->getPenColor());
        a = whiteCanvas(300, 300);
        QPainter pa(&a);
        pa.translate(100, 100);
        original->toDraw(&pa, nullptr);
    }
    QCOMPARE(b, a);
    QCOMPARE(loaded->getRectF(1), original->getRectF(1));
}

void TestFigureRecords::truncatedRecords_data()
{
    roundTrip_data();
}

void TestFigureRecords::truncatedRecords()
{
    QFETCH(int, kind);
    QScopedPointer<BaseFigure> original(sample(kind));
    const QByteArray full = write(original.data());
    // Cut the body at many places: the reader must notice, never crash.
    const int step = qMax(1, int(full.size()) / 40);
    for (int cut = 5; cut < full.size(); cut += step) {
        bool ok = true;
        QScopedPointer<BaseFigure> loaded(read(full.left(cut), &ok));
        QVERIFY2(!ok, qPrintable(QString("cut at %1 of %2").arg(cut).arg(full.size())));
    }
}

void TestFigureRecords::hugeCounts_data()
{
    QTest::addColumn<QByteArray>("record");
    auto head = [](QDataStream &out, qint16 id, qint32 points) {
        out.setVersion(QDataStream::Qt_4_6);
        out << id << qint16(0) << points;
        for (int i = 0; i < points; ++i)
            out << QPointF(i, i);
        out << false << QColor();
    };
    QByteArray pen;
    {
        QDataStream out(&pen, QIODevice::WriteOnly);
        head(out, 2, 2);
        out << QColor(Qt::black) << qint32(4) << qint32(0x7fffffff) << 1.0f;
    }
    QTest::newRow("pen widths") << pen;
    QByteArray brush;
    {
        QDataStream out(&brush, QIODevice::WriteOnly);
        head(out, 5, 2);
        out << qint32(4) << qint32(0x40000000);
    }
    QTest::newRow("row brush colours") << brush;
    QByteArray shape;
    {
        QDataStream out(&shape, QIODevice::WriteOnly);
        head(out, 10, 4);
        out << QColor(Qt::black) << qint32(1) << qint32(31) << false << qint32(5) << QString("cm") << qint32(1)
            << false << 0.0f << qint32(100000000);
    }
    QTest::newRow("shape fills") << shape;
    QByteArray fill;
    {
        QDataStream out(&fill, QIODevice::WriteOnly);
        head(out, 17, 3);
        out << qint32(0x7ffffff0);
    }
    QTest::newRow("fill starts") << fill;
    QByteArray text;
    {
        QDataStream out(&text, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        out << qint16(16) << qint16(0) << QString("x") << quint32(0xfffffff0);
    }
    QTest::newRow("text picture length") << text;
}

void TestFigureRecords::hugeCounts()
{
    QFETCH(QByteArray, record);
    bool ok = true;
    QScopedPointer<BaseFigure> loaded(read(record, &ok));
    QVERIFY(loaded);
    QVERIFY(!ok);
}

void TestFigureRecords::fontWeightsKeepTheirPlace_data()
{
    QTest::addColumn<int>("weight");
    QTest::newRow("light") << int(QFont::Light);
    QTest::newRow("normal") << int(QFont::Normal);
    QTest::newRow("medium") << int(QFont::Medium);
    QTest::newRow("bold") << int(QFont::Bold);
    QTest::newRow("black") << int(QFont::Black);
}

void TestFigureRecords::fontWeightsKeepTheirPlace()
{
    QFETCH(int, weight);
    QFont font("DejaVu Sans");
    font.setPointSize(12);
    font.setWeight(QFont::Weight(weight));
    OrnamentationLine line("~", Qt::black, font);
    const QByteArray first = write(&line);
    bool ok = false;
    QScopedPointer<BaseFigure> loaded(read(first, &ok));
    QVERIFY(ok);
    QCOMPARE(static_cast<OrnamentationLine *>(loaded.data())->getFont().weight(), QFont::Weight(weight));
    QCOMPARE(write(loaded.data()), first);

    // In the stored font the weight byte is on the old 0-99 scale.
    QByteArray fontBytes;
    {
        QDataStream out(&fontBytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        out << font;
    }
    QVERIFY(first.contains(fontBytes));
    QDataStream probe(fontBytes);
    probe.setVersion(QDataStream::Qt_4_6);
    QString family;
    double pointSize = 0;
    qint32 pixelSize = 0;
    quint8 styleHint = 0, strategy = 0, charSet = 0, oldWeight = 0;
    probe >> family >> pointSize >> pixelSize >> styleHint >> strategy >> charSet >> oldWeight;
    QCOMPARE(family, QString("DejaVu Sans"));
    QVERIFY(oldWeight <= 99);
    const int expected = weight == QFont::Light ? 25 : weight == QFont::Normal ? 50 : weight == QFont::Bold ? 75
                       : weight == QFont::Black ? 87 : 57;
    QCOMPARE(int(oldWeight), expected);
}

QTEST_MAIN(TestFigureRecords)
#include "tst_figurerecords.moc"
