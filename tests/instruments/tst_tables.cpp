/*
 * Tests the table instrument from the mouse drag that lays out its cells, through the record it is
 * saved as, to the pixels it draws. Tables are mostly made by playing press, move and release
 * without a painter; figureBytes turns one into bytes and readBack makes a new table from them
 * with a success flag. Damaged or oversized records come from overwriting counts at fixed byte
 * offsets of a well-formed one, so those tests depend on the field order that tableRecordOrder
 * pins down. The drawing tests paint into images and check single pixels or compare two ways of
 * drawing the same table.
 */
#include "document/CFillAttributeClass.h"
#include "document/DocStream.h"
#include "document/FigureFactory.h"
#include "document/PaintSwitches.h"
#include "tests/common/RecordedPaint.h"
#include "instruments/InstrumentKinds.h"
#include "InstrumentTestUtil.h"
#include "instruments/Tables.h"
#include "services/TkbNowSystemConfig.h"

#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// The cast is unchecked, so bytes must hold a table's record and not another figure's. The caller
// owns the result and has to look at ok before using it, since a refused record leaves no table to
// rely on.
std::unique_ptr<Tables> readBack(const QByteArray &bytes, bool *ok)
{
    return std::unique_ptr<Tables>(static_cast<Tables *>(readFigure(bytes, ok)));
}

// Plays a whole gesture in the order press, move, release. The painter arguments are null, so only
// the geometry is worked out and nothing is drawn. The pen is blue and 2 wide, which later tests
// rely on when they check record fields and pixels.
std::unique_ptr<Tables> dragged(int rows, int columns, QPointF from, QPointF to)
{
    auto t = std::make_unique<Tables>(QColor(0, 0, 255), 2, rows, columns);
    t->toDraw_MouseDown(nullptr, from);
    t->toDraw_MouseMove(nullptr, to, nullptr);
    t->toDraw_MouseUp(nullptr, to);
    return t;
}

// The record of a rows x columns grid, consistent in every count, whatever
// the bound of the table tools: a 1 x 1 table's record with its counts
// patched and its one cell repeated.
QByteArray gridRecord(qint32 rows, qint32 columns)
{
    // The two records differ by exactly one cell, so their size difference is the byte length of a
    // cell. This holds because the cells carry no text and their geometry is stored as doubles,
    // which take 8 bytes whatever their value.
    const QByteArray one = figureBytes(dragged(1, 1, QPointF(0, 0), QPointF(100, 100)).get());
    const QByteArray two = figureBytes(dragged(1, 2, QPointF(0, 0), QPointF(100, 100)).get());
    const qsizetype cell = two.size() - one.size();
    // Cuts off the single cell and the 4-byte cell count before it, leaving the part of the record
    // that does not depend on the grid's size.
    QByteArray bytes = one.left(one.size() - cell - 4);
    {
        // The inner scope ends the stream, and with it the buffer it keeps open on bytes, before
        // the loop below appends to the same array.
        QDataStream patch(&bytes, QIODevice::ReadWrite);
        DocStream::prepare(patch);
        // id 4, colour 11, width 4, five doubles 40: rows at 59, columns at 63.
        patch.device()->seek(59);
        // Both counts are qint32, so one write at 59 fills rows and runs on into columns at 63.
        patch << rows << columns;
        patch.device()->seek(bytes.size());
        // The count goes back on at the end, where it was cut off. The product is taken in 32
        // bits, which is ample for the sizes used here: 300 x 300 gives 90000.
        patch << qint32(rows * columns);
    }
    // The repeated cell keeps the geometry of the 1 x 1 table, so the cells lie on top of one
    // another. That is enough for a test of counts, but not for one that draws the result.
    for (qint64 i = 0; i < qint64(rows) * columns; ++i)
        bytes += one.right(cell);
    return bytes;
}

} // namespace

// Qt Test runs the private slots one by one; a slot whose name ends in _data fills the table of
// rows for the slot of the same name, which then runs once per row.
class TestTables : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test, so the figure kinds are registered by the time a record is
    // read back.
    void initTestCase() { registerInstrumentKinds(); }

    // With three columns, a 45 wide drag would leave 15 per cell. The expected cells are 20 wide
    // instead, and the scale makes up for it: 3 x 20 x 0.75 = 45. At 90 wide the cells are 30 and
    // need no scale.
    void dragScaleAndCellWidth_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<float>("scaleX");
        QTest::addColumn<float>("cellWidth");
        QTest::addColumn<QPointF>("position");
        QTest::newRow("45 wide: scaled to 0.75") << QPointF(100, 100) << QPointF(145, 200) << 0.75f << 20.0f << QPointF(100, 100);
        QTest::newRow("90 wide: cells 30") << QPointF(100, 100) << QPointF(190, 200) << 1.0f << 30.0f << QPointF(100, 100);
        QTest::newRow("right to left, bottom to top") << QPointF(190, 200) << QPointF(100, 100) << 1.0f << 30.0f << QPointF(100, 100);
    }

    void dragScaleAndCellWidth()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(float, scaleX);
        QFETCH(float, cellWidth);
        QFETCH(QPointF, position);
        auto t = dragged(2, 3, from, to);
        QCOMPARE(t->cells().size(), 6);
        QCOMPARE(t->scaleX(), scaleX);
        QCOMPARE(t->scaleY(), 1.0f);
        QCOMPARE(t->position(), position);
        // Cells are stored row by row: in a 2 x 3 grid, index 2 is the last cell of the first row
        // and index 5 the last of the second. Their geometry is relative to the table and
        // unscaled, so in the 45 wide case the cell starts at 40, not at 30.
        QCOMPARE(t->cells().at(2).x, 2 * cellWidth);
        QCOMPARE(t->cells().at(2).width, cellWidth);
        QCOMPARE(t->cells().at(5).y, 50.0f);
        const RDefineRectStruct r = t->getMoreMsgRect();
        // The outer rectangle does include the scale and starts at the upper left corner,
        // whichever way the drag went.
        QCOMPARE(r.rect, QRectF(position, QSizeF(std::abs(to.x() - from.x()), 100)));
    }

    // Each end point leaves at least one side of the rectangle from (100, 100) at zero length.
    void dragWithoutExtentLeavesNoTable_data()
    {
        QTest::addColumn<QPointF>("to");
        QTest::newRow("no move") << QPointF(100, 100);
        QTest::newRow("flat") << QPointF(200, 100);
        QTest::newRow("thin") << QPointF(100, 200);
    }

    void dragWithoutExtentLeavesNoTable()
    {
        QFETCH(QPointF, to);
        auto t = std::make_unique<Tables>(Qt::black, 1, 2, 2);
        t->toDraw_MouseDown(nullptr, QPointF(100, 100));
        // A real drag first, then back onto one line: the stale grid must go.
        t->toDraw_MouseMove(nullptr, QPointF(180, 160), nullptr);
        t->toDraw_MouseMove(nullptr, to, nullptr);
        t->toDraw_MouseUp(nullptr, to);
        QVERIFY(t->getEmpty());
    }

    // Indexes go row first, then column, and run from 0 to 1 here. Writing outside the grid must
    // do no harm, and reading outside it gives an empty string, as does reading from a
    // default-made table that has no cells yet.
    void cellTextsAndBounds()
    {
        auto t = dragged(2, 2, QPointF(0, 0), QPointF(100, 100));
        t->setItemString(1, 1, QStringLiteral("x"));
        QCOMPARE(t->getItemString(1, 1), QStringLiteral("x"));
        t->setItemString(2, 0, QStringLiteral("outside"));
        t->setItemString(0, -1, QStringLiteral("outside"));
        QCOMPARE(t->getItemString(2, 0), QString());
        QCOMPARE(t->getItemString(0, 5), QString());
        Tables empty;
        QCOMPARE(empty.getItemString(0, 0), QString());
        QCOMPARE(empty.getFont().family(), QStringLiteral("Serif"));
    }

    // The setter takes a percentage of transparency, not of opacity: 0 is opaque and 100
    // invisible. Fractions end on the opaque side: 1 percent leaves 252.45 and expects 253, 50
    // percent leaves 127.5 and expects 128.
    void penAlpha()
    {
        Tables t(QColor(10, 20, 30), 1, 1, 1);
        t.setPenAlpha(0);
        QCOMPARE(t.getPenColor().alpha(), 255);
        t.setPenAlpha(1);
        QCOMPARE(t.getPenColor().alpha(), 253);
        t.setPenAlpha(50);
        QCOMPARE(t.getPenColor().alpha(), 128);
        QCOMPARE(t.getPenAlpha(), 50);
        t.setPenAlpha(100);
        QCOMPARE(t.getPenColor().alpha(), 0);
    }

    void settingItsOwnFillIsSafe()
    {
        Tables t(Qt::black, 1, 1, 1);
        t.getFillAttribute()->setFillStyle(1);
        t.getFillAttribute()->setColorFillColor(Qt::red);
        // The argument is the table's own attribute object. A setter that cleared or deleted the
        // old fill before copying from the argument would lose the style and colour checked below.
        t.setFillAttribute(t.getFillAttribute());
        QCOMPARE(t.getFillAttribute()->getFillStyle(), 1);
        QCOMPARE(t.getFillAttribute()->getColorFillColor(), QColor(Qt::red));
    }

    // Field order of the record, without font-dependent bytes: the cells'
    // fonts come last in each cell, after the geometry checked here.
    void tableRecordOrder()
    {
        // The drag is 100 x 50 over one row of two columns, which gives the cells of 50 x 50
        // expected further down.
        auto t = dragged(1, 2, QPointF(10, 20), QPointF(110, 70));
        const QByteArray bytes = figureBytes(t.get());
        QDataStream in(bytes);
        DocStream::prepare(in);
        // Variables start at values other than the expected ones, such as zero = 1, so a field
        // that was not read cannot pass by chance.
        qint16 id = 0, zero = 1;
        QColor line;
        qint32 width = 0, rows = 0, columns = 0;
        double x = 0, y = 0, sx = 0, sy = 0, a = 1;
        in >> id >> zero >> line >> width >> x >> y >> sx >> sy >> a >> rows >> columns;
        QCOMPARE(id, qint16(15));
        QCOMPARE(zero, qint16(0));
        QCOMPARE(line, QColor(0, 0, 255));
        QCOMPARE(width, 2);
        QCOMPARE(QList<double>({x, y, sx, sy, a}), QList<double>({10, 20, 1, 1, 0}));
        QCOMPARE(rows, 1);
        QCOMPARE(columns, 2);
        CFillAttributeClass fill(false);
        // The fill reads its own part of the stream and must take exactly its own bytes; otherwise
        // the cell count and the first cell after it would be read from the wrong place.
        QVERIFY(fill.LoadFromStream(&in, DocStream::FormatVersion));
        QCOMPARE(fill.getFillStyle(), 0);
        qint32 n = 0;
        double cx = -1, cy = -1, cw = 0, ch = 0;
        bool selected = true;
        in >> n >> cx >> cy >> cw >> ch >> selected;
        QCOMPARE(n, 2);
        QCOMPARE(QList<double>({cx, cy, cw, ch}), QList<double>({0, 0, 50, 50}));
        QVERIFY(!selected);
        QCOMPARE(in.status(), QDataStream::Ok);
    }

    void tableSurvivesSaveAndLoad()
    {
        auto t = dragged(2, 3, QPointF(50, 40), QPointF(350, 140));
        t->setItemString(0, 2, QStringLiteral("Mon"));
        t->setItemString(1, 0, QStringLiteral("周一"));
        const QByteArray bytes = figureBytes(t.get());
        bool ok = false;
        auto back = readBack(bytes, &ok);
        QVERIFY(ok);
        QCOMPARE(back->getItemString(0, 2), QStringLiteral("Mon"));
        QCOMPARE(back->getItemString(1, 0), QStringLiteral("周一"));
        // Saving the loaded table again and comparing bytes covers the fields that no getter is
        // asked for here. The clone is checked in the same way.
        QCOMPARE(figureBytes(back.get()), bytes);
        std::unique_ptr<BaseFigure> copy(t->Clone());
        QCOMPARE(figureBytes(copy.get()), bytes);
        // The columns are 100 wide, so the vertical lines lie at x = 50, 150, 250 and 350. The
        // pixel at x = 200 is in the middle of a column and can be coloured only by the horizontal
        // line.
        QImage image(400, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        back->toDraw(&p, nullptr);
        p.end();
        // The top grid line runs through y = 40.
        QCOMPARE(image.pixelColor(200, 40), QColor(0, 0, 255));
    }

    // Patches one qint32 of a saved 2 x 2 table and expects the load to fail.
    void damagedGridsAreRefused_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<qint32>("value");
        // id 4, colour 11, width 4, five doubles 40: rows at 59, columns at 63.
        QTest::newRow("no rows") << 59 << 0;
        QTest::newRow("negative columns") << 63 << -3;
        QTest::newRow("rows and cells disagree") << 59 << 3;
        QTest::newRow("huge grid") << 63 << 0x40000000;
    }

    void damagedGridsAreRefused()
    {
        QFETCH(int, offset);
        QFETCH(qint32, value);
        auto t = dragged(2, 2, QPointF(0, 0), QPointF(100, 100));
        QByteArray bytes = figureBytes(t.get());
        QDataStream patch(&bytes, QIODevice::ReadWrite);
        DocStream::prepare(patch);
        patch.device()->seek(offset);
        patch << value;
        // Starts as true, so the test passes only if the reader itself reports the failure.
        bool ok = true;
        readBack(bytes, &ok);
        QVERIFY(!ok);
    }

    // No table tool offers more rows or columns than the bar, and a grid of
    // 300 x 300 cells took seconds a draw: a record claiming more is damaged,
    // one on the bound opens.
    void gridSizeBoundedByTheTools_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("opens");
        const int most = TkbNowSystemConfig::MaxTableSide;
        QTest::newRow("as large as the bar offers") << most << most << true;
        QTest::newRow("one row more") << most + 1 << 1 << false;
        QTest::newRow("one column more") << 1 << most + 1 << false;
        QTest::newRow("300 x 300") << 300 << 300 << false;
        QTest::newRow("1000 x 1") << 1000 << 1 << false;
    }

    void gridSizeBoundedByTheTools()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(bool, opens);
        // Starts as the opposite of the expected answer, so a reader that leaves the flag alone
        // fails in both directions.
        bool ok = !opens;
        const auto back = readBack(gridRecord(rows, columns), &ok);
        QCOMPARE(ok, opens);
        if (opens)
            QCOMPARE(back->cells().size(), rows * columns);
    }

    // Whatever size the tool is asked for, even by a settings file written by
    // hand, the table it makes opens again.
    void everyTableTheToolMakesOpens_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("madeRows");
        QTest::addColumn<int>("madeColumns");
        const int most = TkbNowSystemConfig::MaxTableSide;
        QTest::newRow("1 x 1") << 1 << 1 << 1 << 1;
        QTest::newRow("on the bound") << most << most << most << most;
        QTest::newRow("300 x 300 asked") << 300 << 300 << most << most;
        QTest::newRow("one column more asked") << 2 << most + 1 << 2 << most;
        QTest::newRow("negative asked") << -4 << 3 << 0 << 3;
    }

    void everyTableTheToolMakesOpens()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, madeRows);
        QFETCH(int, madeColumns);
        const auto t = dragged(rows, columns, QPointF(10, 10), QPointF(900, 700));
        QCOMPARE(t->getTableRowNum(), madeRows);
        QCOMPARE(t->getTableColNum(), madeColumns);
        QCOMPARE(t->cells().size(), madeRows * madeColumns);
        // A grid without cells is empty: the tool takes it off the page.
        if (madeRows * madeColumns == 0) {
            // Returns before saving, because a record with 0 rows is one the reader refuses, as
            // damagedGridsAreRefused shows.
            QVERIFY(t->getEmpty());
            return;
        }
        bool ok = false;
        const auto back = readBack(figureBytes(t.get()), &ok);
        QVERIFY(ok);
        QCOMPARE(back->cells().size(), madeRows * madeColumns);
    }

    void cutRecordIsRefused()
    {
        auto t = dragged(2, 2, QPointF(0, 0), QPointF(100, 100));
        QByteArray bytes = figureBytes(t.get());
        // Takes away the end of the last cell only, so the header and the counts still agree and
        // the missing bytes show up at the very end of the read.
        bytes.chop(3);
        bool ok = true;
        readBack(bytes, &ok);
        QVERIFY(!ok);
    }

    void mirroredCellTextStartsTwoInsetsIn()
    {
        TableItem cell(0, 0, 40, 20);
        // With insets of 2, the plain text area of this 40 x 20 cell is 38 x 18. Mirroring the
        // span 2 to 40 about zero would give -40 to -2; the expected span is -36 to 2, which is
        // two insets further right.
        const QRectF r = cell.textRect(-1, 1, 2, 2);
        QCOMPARE(r, QRectF(2 * 2 - 2 - 38, 2, 38, 18));
    }

    void antiColourInvertsOnlyTheBackgroundColour()
    {
        auto t = dragged(1, 1, QPointF(10, 10), QPointF(90, 90));
        // Pen, page colour and canvas are all white, so the line through (50, 10) can be seen only
        // if the table draws it in another colour.
        t->setPenColor(Qt::white);
        t->setPageBackColor(Qt::white);
        t->setAntiColor(true);
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        t->toDraw(&p, nullptr);
        p.end();
        QVERIFY(image.pixelColor(50, 10) != QColor(Qt::white));
    }

    void cellsOutOfSightAreLeftOut_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("turn");
        // Wide lines reach into view from cells that lie just outside it. Translucent ones would
        // turn darker wherever a line was painted twice.
        QTest::newRow("opaque") << QColor(20, 20, 20) << 9 << 0.0;
        QTest::newRow("translucent lines, laid once") << QColor(200, 0, 0, 110) << 6 << 0.0;
        QTest::newRow("turned") << QColor(0, 120, 0) << 4 << 0.5;
    }

    // A table larger than the view strokes and fills only the cells that
    // show: it must look as the whole table looks (here painted into a
    // picture, which leaves nothing out, and played back).
    void cellsOutOfSightAreLeftOut()
    {
        QFETCH(QColor, colour);
        QFETCH(int, width);
        QFETCH(double, turn);
        // The grid is 1500 x 1100, so a cell is 75 x 55. Unturned, the 640 x 400 view shows
        // columns 4 to 12 and rows 3 to 10, about 72 of the 400 cells.
        auto t = std::make_unique<Tables>(colour, width, 20, 20);
        t->toDraw_MouseDown(nullptr, QPointF(-300, -200));
        t->toDraw_MouseMove(nullptr, QPointF(1200, 900), nullptr);
        t->toDraw_MouseUp(nullptr, QPointF(1200, 900));
        if (turn != 0)
            t->toRotate(float(turn), QPointF(400, 300));
        CFillAttributeClass fill(false);
        fill.setFillStyle(1);
        fill.setColorFillColor(QColor(250, 220, 0, 120));
        t->setFillAttribute(&fill);
        const QSize size(640, 400);
        const RecordedPaint painted = paintDirectAndRecorded(t.get(), size);
        const QImage &reference = painted.recorded;
        const QImage &picture = painted.direct;
        QImage white(size, QImage::Format_ARGB32_Premultiplied);
        white.fill(Qt::white);
        // Two blank images would match perfectly, so the table must have left some mark first.
        QVERIFY(picture != white);
        int worst = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = reference.pixel(x, y), b = picture.pixel(x, y);
                worst = qMax(worst, qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                                         qMax(qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b)))));
            }
        // One level per colour channel is allowed for rounding between direct painting and
        // playback.
        QVERIFY2(worst <= 1, qPrintable(QStringLiteral("worst difference %1 levels").arg(worst)));
    }

    void longCellTextsDrawAsThePainterDraws_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("underlined");
        QTest::addColumn<double>("turn");
        QTest::addColumn<QPointF>("to");
        // Five code units without a space; repeated 400 times they make one word of 2000 units
        // that offers no space to wrap at.
        const QString malayalam = QStringLiteral("\u0d2e\u0d3e\u0d7c\u0d15\u0d4d");
        QTest::newRow("one word of letters no font has") << malayalam.repeated(400) << false << 0.0
                                                         << QPointF(1200, 900);
        QTest::newRow("words wrapped past the cell's foot")
            << QStringLiteral("Lorem ipsum dolor sit amet, ").repeated(40) << false << 0.0 << QPointF(900, 700);
        QTest::newRow("tabs, returns and line feeds")
            << QStringLiteral("a\tb\rc\nd e f\n\ng ").repeated(30) << true << 0.0 << QPointF(1200, 900);
        // The drag ends to the left of and above its start at (300, 200), which gives the mirrored
        // case.
        QTest::newRow("Chinese, turned and mirrored")
            << QStringLiteral("\u5468\u4e00\u661f\u671f ").repeated(80) << false << 0.4 << QPointF(-500, -300);
        QTest::newRow("mixed directions") << QStringLiteral("abc \u05d0\u05d1\u05d2 123 ").repeated(30) << false
                                          << 0.0 << QPointF(1200, 900);
    }

    // Long cell texts are laid out once and kept; drawn from the kept
    // layout (and cells out of sight left out) they look as the painter
    // draws them afresh, to the pixel, on the first draw and after it.
    void longCellTextsDrawAsThePainterDraws()
    {
        QFETCH(QString, text);
        QFETCH(bool, underlined);
        QFETCH(double, turn);
        QFETCH(QPointF, to);
        auto t = dragged(6, 5, QPointF(300, 200), to);
        if (turn != 0)
            t->toRotate(float(turn), QPointF(400, 300));
        QFont font(QStringLiteral("DejaVu Serif"), 13);
        font.setUnderline(underlined);
        t->setFont(font);
        // A third of the cells, those where row plus column divides by 3, get a shortened text
        // with the row number at its end. Cells therefore differ, and a layout kept for one cell
        // and used for another would show.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c)
                t->setItemString(r, c, (r + c) % 3 ? text : text.left(300) + QString::number(r));
        const QSize size(900, 600);
        auto paint = [&](bool keep) {
            PaintSwitches switches;
            switches.keepCellLayouts = keep;
            // The named object stays alive until the lambda returns, so the switches cover the
            // whole drawing.
            const PaintSwitches::Use use(switches);
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            t->toDraw(&p, nullptr);
            p.end();
            return image;
        };
        // The order matters: the reference is painted with keeping off, the next draw is the first
        // that may keep layouts, and the last can draw from what that one kept.
        const QImage afresh = paint(false);
        const QImage first = paint(true);
        const QImage again = paint(true);
        QImage white(size, QImage::Format_ARGB32_Premultiplied);
        white.fill(Qt::white);
        QVERIFY(afresh != white);
        QVERIFY(first == afresh);
        QVERIFY(again == afresh);
    }
};

QTEST_MAIN(TestTables)
#include "tst_tables.moc"
