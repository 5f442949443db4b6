#include "document/CFileOpen.h"
#include "document/FigureContainer.h"
#include "document/FrameBudget.h"
#include "document/OrnamentationFigure.h"
#include "document/RenderQueue.h"
#include "document/StringText.h"
#include "document/StoredPicture.h"
#include "document/Symbol.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/Tables.h"
#include "tests/common/HostileTexts.h"
#include "tests/common/TestTiming.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPolygonF>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// What the board's thread may spend painting one hostile page, cheap forms
// and all: the frame's budget is 30 ms of the build machine, and the room
// above it is for a loaded two-core machine.
constexpr qint64 kMostFrameCpuMs = 600 * kSanitizedSlowdown;
constexpr qreal kLargestZoom = 8;
constexpr int kWaitMs = 600000;

const QSize kBoard(1920, 1080);

// A page as the program holds it; deleted with its figures.
using Page = std::unique_ptr<TPageAttr>;

// A text object of this HTML in a frame of this size at (x, y).
FigureContainer *text(const QString &html, QSize frame = QSize(1700, 900), float x = 100, float y = 80)
{
    auto *picture = new QPicture;
    picture->setBoundingRect(QRect(QPoint(0, 0), frame));
    auto *figure = new StringText(html, picture, x, y, frame);
    return HostileTexts::contained(figure);
}

QString coloured(const QString &plain, const char *colour, double points)
{
    return QStringLiteral("<p style=\"font-size:%1pt; color:%2\">%3</p>")
        .arg(points)
        .arg(QLatin1String(colour))
        .arg(plain.toHtmlEscaped());
}

FigureContainer *symbol(const QString &characters, int pixels, float x = 300, float y = 100)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return HostileTexts::contained(new Symbol(characters, Qt::darkBlue, Qt::cyan, font, x, y));
}

FigureContainer *decorativeLine(const QString &characters, int pixels, float y)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    auto *line = new OrnamentationLine(characters, Qt::darkRed, font);
    line->toDraw_MouseDown(nullptr, QPointF(20, y));
    line->toDraw_MouseMove(nullptr, QPointF(1900, y + 20), nullptr);
    line->toDraw_MouseUp(nullptr, QPointF(1900, y + 20));
    return HostileTexts::contained(line);
}

QString marksRepeated(int letters)
{
    return (QStringLiteral("a") + HostileTexts::repeatedPoint(0x0301, 30)).repeated(letters);
}

// Mongolian words between tabs, in lines.
QString mongolianWithTabs(int words)
{
    QString out;
    for (int i = 0; i < words; ++i) {
        out += QStringLiteral("\u182e\u1823\u1829\u182d\u1823\u182f");
        out += i % 12 == 11 ? QStringLiteral("\n") : QStringLiteral("\t");
    }
    return out;
}

Page pageOf(const QList<FigureContainer *> &figures)
{
    Page page(new TPageAttr(Qt::white));
    for (FigureContainer *fc : figures)
        page->getFCList()->append(fc);
    return page;
}

struct Painted
{
    QImage image;
    qint64 cpuMs = 0;
    int waiting = 0;
};

// The page painted on the calling thread at 1920 x 1080 and this zoom, as
// the board paints it (inside a frame) or as an export does (without).
Painted paint(TPageAttr *page, qreal zoom, bool asBoard = true)
{
    Painted out;
    out.image = QImage(kBoard, QImage::Format_ARGB32_Premultiplied);
    out.image.fill(Qt::white);
    const ThreadCpuTimer cpu;
    {
        std::unique_ptr<FrameBudget::Frame> frame;
        std::unique_ptr<StoredPicture::ShownScope> shown;
        if (asBoard) {
            frame = std::make_unique<FrameBudget::Frame>(quintptr(page));
            shown = std::make_unique<StoredPicture::ShownScope>(quintptr(page));
        }
        QPainter painter(&out.image);
        painter.scale(zoom, zoom);
        for (FigureContainer *fc : *page->getFCList())
            fc->toDraw(&painter, false, nullptr);
        painter.end();
        out.waiting = frame ? frame->waiting() : 0;
    }
    out.cpuMs = cpu.elapsed();
    return out;
}

int pixelsOf(const QImage &image, const std::function<bool(QRgb)> &is)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += is(line[x]) ? 1 : 0;
    }
    return n;
}

// The first row holding such a pixel, or -1.
int topOf(const QImage &image, const std::function<bool(QRgb)> &is)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (is(line[x]))
                return y;
        }
    }
    return -1;
}

int inkOf(const QImage &image)
{
    return pixelsOf(image, [](QRgb c) { return qGray(c) < 200; });
}

// Pixels that differ by more than antialiasing on another background does.
int differing(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                    std::abs(qBlue(p[x]) - qBlue(q[x]))});
            n += d > 24 ? 1 : 0;
        }
    }
    return n;
}

// The page's small picture as the page list paints it on the board's
// thread: its pictures asked for at the small size, in no frame of the
// board's.
Painted thumbnail(TPageAttr *page, qreal zoom)
{
    constexpr qreal kSmall = 0.1;
    Painted out;
    out.image = QImage((QSizeF(kBoard) * kSmall).toSize(), QImage::Format_ARGB32_Premultiplied);
    out.image.fill(Qt::white);
    const ThreadCpuTimer cpu;
    {
        const quint64 before = StoredPicture::placeholdersDrawn();
        const StoredPicture::ShownScope shown{quintptr(page) + 1};
        QPainter painter(&out.image);
        painter.scale(zoom * kSmall, zoom * kSmall);
        for (FigureContainer *fc : *page->getFCList())
            fc->toDraw(&painter, true, nullptr);
        painter.end();
        out.waiting = int(StoredPicture::placeholdersDrawn() - before);
    }
    out.cpuMs = cpu.elapsed();
    return out;
}

// Pixels not of the white page within `area`.
int markedIn(const QImage &image, const QRect &area)
{
    return pixelsOf(image.copy(area & image.rect()), [](QRgb c) { return qGray(c) < 250; });
}

// Lesson text as lesson 07 of the trial holds it: 60 texts of 31,000
// characters, a letter with 30 marks a thousand times, stacked.
Page pageOfMarkedTexts()
{
    QList<FigureContainer *> figures;
    for (int i = 0; i < 60; ++i)
        figures << text(HostileTexts::paragraph(marksRepeated(1000), 12));
    return pageOf(figures);
}

using PageMaker = std::function<Page()>;

} // namespace

// The board's thread paints any page within one frame's budget: what costs
// more is drawn from a picture made off the thread, and until then in a
// cheap form. Exports draw everything in full.
class TestPaintBudget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void hostilePagesPaintCheaplyFirst_data();
    void hostilePagesPaintCheaplyFirst();
    void costlyObjectsAreShownWhenMade_data();
    void costlyObjectsAreShownWhenMade();
    void ordinaryPagesPaintDirectly();
    void changedTextIsNeverDrawnStale();
    void symbolMarksAreBounded();
    void textsShowAtAnyZoom_data();
    void textsShowAtAnyZoom();
    void markedTextsOpenWithoutFreezing();
    void cheapFrameIsADottedOutline_data();
    void cheapFrameIsADottedOutline();
};

void TestPaintBudget::initTestCase()
{
    registerInstrumentKinds();
}

void TestPaintBudget::init()
{
    RenderQueue::instance().waitForIdle();
    RenderQueue::instance().clear();
}

void TestPaintBudget::hostilePagesPaintCheaplyFirst_data()
{
    QTest::addColumn<PageMaker>("make");
    QTest::addColumn<qreal>("zoom");
    const QList<std::pair<const char *, PageMaker>> pages = {
        {"60 texts of one letter with 30 marks, repeated",
         [] {
             QList<FigureContainer *> figures;
             for (int i = 0; i < 60; ++i)
                 figures << text(HostileTexts::paragraph(marksRepeated(1000), 12));
             return pageOf(figures);
         }},
        {"100 stacked symbols of O and 31 marks at 500 px",
         [] {
             QList<FigureContainer *> figures;
             for (int i = 0; i < 100; ++i)
                 figures << symbol(QStringLiteral("O") + HostileTexts::repeatedPoint(0x0301, 31), 500);
             return pageOf(figures);
         }},
        {"30 decorative lines",
         [] {
             QList<FigureContainer *> figures;
             for (int i = 0; i < 30; ++i)
                 figures << decorativeLine(QStringLiteral("\u2605\u273f"), 400, 40 + 33 * i);
             return pageOf(figures);
         }},
        {"Mongolian text with tabs",
         [] {
             QList<FigureContainer *> figures;
             for (int i = 0; i < 20; ++i)
                 figures << text(HostileTexts::paragraph(mongolianWithTabs(4000), 12));
             return pageOf(figures);
         }},
        {"table cells of marks",
         [] {
             QList<FigureContainer *> figures;
             for (int i = 0; i < 10; ++i)
                 figures << HostileTexts::tableCell(marksRepeated(120), 200);
             return pageOf(figures);
         }},
    };
    for (const auto &[name, make] : pages) {
        for (qreal zoom : {qreal(1), kLargestZoom})
            QTest::addRow("%s at zoom %g", name, zoom) << make << zoom;
    }
    // The texts that once froze the board, each in four text objects at 99 pt.
    for (const HostileTexts::Case &c : HostileTexts::cases(12000)) {
        const QString html = HostileTexts::paragraph(c.text, 99);
        const PageMaker make = [html] {
            return pageOf({text(html), text(html, QSize(600, 900), 900), text(html, QSize(300, 300), 50, 600),
                           text(html, QSize(1800, 200), 20, 880)});
        };
        for (qreal zoom : {qreal(1), kLargestZoom})
            QTest::addRow("%s at zoom %g", c.name, zoom) << make << zoom;
    }
}

void TestPaintBudget::hostilePagesPaintCheaplyFirst()
{
    QFETCH(PageMaker, make);
    QFETCH(qreal, zoom);
    const Page page = make();
    const Painted first = paint(page.get(), zoom);
    // The pictures are not waited for: the page is left.
    RenderQueue::instance().dropGroup(quintptr(page.get()));
    QVERIFY2(first.cpuMs < kMostFrameCpuMs, qPrintable(QStringLiteral("%1 ms").arg(first.cpuMs)));
    QVERIFY(first.waiting > 0);
    QVERIFY(RenderQueue::instance().waitForIdle(kWaitMs));
}

void TestPaintBudget::costlyObjectsAreShownWhenMade_data()
{
    QTest::addColumn<PageMaker>("make");
    QTest::addColumn<qreal>("zoom");
    const QList<std::pair<const char *, PageMaker>> pages = {
        {"texts of marks",
         [] {
             return pageOf({text(HostileTexts::paragraph(marksRepeated(300), 20), QSize(900, 500)),
                            text(HostileTexts::paragraph(marksRepeated(300), 20), QSize(700, 400), 1000, 500)});
         }},
        {"symbols of O and 31 marks at 500 px",
         [] {
             // Their letters low on the board, where any zoom shows them.
             return pageOf({symbol(QStringLiteral("O") + HostileTexts::repeatedPoint(0x0301, 31), 500, 0, 0),
                            symbol(QStringLiteral("Q") + HostileTexts::repeatedPoint(0x0308, 31), 500, 300, 0)});
         }},
        {"decorative lines",
         [] {
             return pageOf({decorativeLine(QStringLiteral("\u2605\u273f"), 400, 300),
                            decorativeLine(QStringLiteral("#"), 300, 700)});
         }},
        {"Mongolian text with tabs",
         [] { return pageOf({text(HostileTexts::paragraph(mongolianWithTabs(3000), 12), QSize(1200, 900))}); }},
        {"table cell of marks", [] { return pageOf({HostileTexts::tableCell(marksRepeated(200), 100)}); }},
    };
    for (const auto &[name, make] : pages) {
        for (qreal zoom : {qreal(1), qreal(2.5)})
            QTest::addRow("%s at zoom %g", name, zoom) << make << zoom;
    }
}

void TestPaintBudget::costlyObjectsAreShownWhenMade()
{
    QFETCH(PageMaker, make);
    QFETCH(qreal, zoom);
    const Page page = make();
    for (FigureContainer *fc : *page->getFCList()) {
        const QRectF at = fc->getABFList().first()->getRectF(0);
        if (at.bottom() * zoom > kBoard.height() && at.height() * zoom < kBoard.height())
            fc->toMove(0, float(kBoard.height() / zoom - 40 - at.bottom()));
    }
    const Painted cheap = paint(page.get(), zoom);
    QVERIFY2(cheap.cpuMs < kMostFrameCpuMs, qPrintable(QStringLiteral("%1 ms").arg(cheap.cpuMs)));
    QVERIFY(cheap.waiting > 0);
    QVERIFY(RenderQueue::instance().waitForIdle(kWaitMs));
    // Painted again once the pictures are made: nothing waits, the frame
    // stays cheap, and the page shows what an export draws in full.
    const Painted shown = paint(page.get(), zoom);
    QVERIFY2(shown.cpuMs < kMostFrameCpuMs, qPrintable(QStringLiteral("%1 ms").arg(shown.cpuMs)));
    QCOMPARE(shown.waiting, 0);
    const Painted whole = paint(page.get(), zoom, false);
    const int ink = inkOf(whole.image);
    QVERIFY(ink > 1000);
    // The cheap form is not the object: it shows where the object will be.
    QVERIFY(differing(cheap.image, whole.image) > 1000);
    const int off = differing(shown.image, whole.image);

    QVERIFY2(off <= ink / 100, qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(off).arg(ink)));
}

void TestPaintBudget::ordinaryPagesPaintDirectly()
{
    // What a lesson usually holds: short texts, a symbol, a border, a table.
    const auto make = [] {
        auto *table = new Tables(Qt::black, 2, 3, 3);
        table->toDraw_MouseDown(nullptr, QPointF(1000, 500));
        table->toDraw_MouseMove(nullptr, QPointF(1600, 900), nullptr);
        table->toDraw_MouseUp(nullptr, QPointF(1600, 900));
        table->setItemString(0, 0, QStringLiteral("Monday"));
        table->setItemString(1, 2, QStringLiteral("Reading \u0645\u0631\u062d\u0628\u0627 \u6559\u5b66"));
        return pageOf({text(coloured(QStringLiteral("The water cycle: evaporation, condensation, rain."), "#202080", 24),
                            QSize(800, 200)),
                       text(coloured(QStringLiteral("\u05e9\u05dc\u05d5\u05dd e\u0301te\u0301 \u0915\u094d\u0937"), "#000000", 36),
                            QSize(600, 120), 100, 400),
                       symbol(QStringLiteral("\u263a"), 64, 800, 600), decorativeLine(QStringLiteral("\u2605"), 24, 1000),
                       HostileTexts::contained(table)});
    };
    for (qreal zoom : {qreal(1), qreal(2)}) {
        const Page page = make();
        // Once the fonts the page needs are found: the first text of a
        // script searches the installed faces, whatever draws it.
        paint(page.get(), zoom, false);
        const Painted board = paint(page.get(), zoom);
        QCOMPARE(board.waiting, 0);
        QCOMPARE(RenderQueue::instance().pendingJobs(), 0);
        const Painted whole = paint(page.get(), zoom, false);
        QVERIFY(inkOf(whole.image) > 1000);
        QCOMPARE(board.image, whole.image);
    }
}

void TestPaintBudget::changedTextIsNeverDrawnStale()
{
    const auto red = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; };
    const auto blue = [](QRgb c) { return qBlue(c) > 180 && qRed(c) < 80 && qGreen(c) < 80; };
    const QString words = QStringLiteral("costly words ").repeated(2500);
    const Page page = pageOf({text(coloured(words, "#ff0000", 30))});
    auto *figure = static_cast<StringText *>(page->getFCList()->first()->getABFList().first());
    // Asked for in red, changed to blue while its picture is being made.
    const Painted asked = paint(page.get(), 1);
    QVERIFY(asked.waiting > 0);
    figure->setHtmlStr(coloured(words, "#0000ff", 30));
    QVERIFY(RenderQueue::instance().waitForIdle(kWaitMs));
    const Painted after = paint(page.get(), 1);
    QCOMPARE(pixelsOf(after.image, red), 0);
    QVERIFY(after.waiting > 0);
    QVERIFY(RenderQueue::instance().waitForIdle(kWaitMs));
    const Painted shown = paint(page.get(), 1);
    QCOMPARE(shown.waiting, 0);
    QCOMPARE(pixelsOf(shown.image, red), 0);
    QVERIFY(pixelsOf(shown.image, blue) > 1000);
    // Moved, it is drawn from the same picture where it now stands.
    page->getFCList()->first()->toMove(0, 300);
    const Painted moved = paint(page.get(), 1);
    QCOMPARE(moved.waiting, 0);
    QCOMPARE(topOf(moved.image, blue), topOf(shown.image, blue) + 300);
    // Turned, it is made again: a picture made upright is never drawn turned.
    page->getFCList()->first()->toRotate(0.5f);
    const Painted turned = paint(page.get(), 1);
    QVERIFY(turned.waiting > 0);
    QCOMPARE(pixelsOf(turned.image, blue), 0);
}

void TestPaintBudget::symbolMarksAreBounded()
{
    // A symbol draws the marks one letter may carry and no more, however
    // many it holds; what it holds is kept.
    const QString thirty = QStringLiteral("O") + HostileTexts::repeatedPoint(0x0301, 30);
    const QString more = QStringLiteral("O") + HostileTexts::repeatedPoint(0x0301, 400);
    const Page bounded = pageOf({symbol(thirty, 120)});
    const Page held = pageOf({symbol(more, 120)});
    auto *kept = static_cast<Symbol *>(held->getFCList()->first()->getABFList().first());
    QCOMPARE(kept->getText(), more);
    const Painted a = paint(bounded.get(), 1, false);
    const Painted b = paint(held.get(), 1, false);
    QVERIFY(inkOf(a.image) > 100);
    QCOMPARE(a.image, b.image);
    QCOMPARE(kept->getRectF(0),
             static_cast<Symbol *>(bounded->getFCList()->first()->getABFList().first())->getRectF(0));
}

void TestPaintBudget::textsShowAtAnyZoom_data()
{
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<qint64>("budget");
    for (qreal zoom : {qreal(1), qreal(3), kLargestZoom})
        QTest::addRow("zoom %g", zoom) << zoom << RenderQueue::DefaultBudgetBytes;
    // A picture of the part shown is larger than the whole budget.
    for (qreal zoom : {qreal(1), kLargestZoom})
        QTest::addRow("zoom %g, 2 MiB of pictures", zoom) << zoom << qint64(2 << 20);
}

// Zoomed in, each text's picture is larger than the render queue keeps:
// the board still shows each text, from the part of it shown, and so does
// the page's small picture.
void TestPaintBudget::textsShowAtAnyZoom()
{
    QFETCH(qreal, zoom);
    QFETCH(qint64, budget);
    RenderQueue &queue = RenderQueue::instance();
    queue.setBudgetBytes(budget);
    const auto restored = qScopeGuard([&] { queue.setBudgetBytes(RenderQueue::DefaultBudgetBytes); });
    const Page page = pageOfMarkedTexts();
    // Zoomed in about a point among its letters, as Zoom In does: at 3 and
    // more the texts cover the board and their edges lie outside it.
    QRectF at = page->getFCList()->first()->getABFList().first()->getRectF(0);
    const QPointF to = QPointF(kBoard.width(), kBoard.height()) / (2 * zoom) - (at.topLeft() + QPointF(150, 150));
    for (FigureContainer *fc : *page->getFCList())
        fc->toMove(float(to.x()), float(to.y()));
    at.translate(to);
    const QRect onBoard = QTransform::fromScale(zoom, zoom).mapRect(at).toAlignedRect() & QRect(QPoint(0, 0), kBoard);
    QVERIFY(!onBoard.isEmpty());

    const Painted first = paint(page.get(), zoom);
    QVERIFY2(first.cpuMs < kMostFrameCpuMs, qPrintable(QStringLiteral("%1 ms").arg(first.cpuMs)));
    // Its cheap form shows at once, wherever the text is cut by the board.
    QVERIFY(markedIn(first.image, onBoard) > 0);
    QVERIFY(RenderQueue::instance().waitForIdle(kWaitMs));
    const Painted shown = paint(page.get(), zoom);
    QVERIFY2(shown.cpuMs < kMostFrameCpuMs, qPrintable(QStringLiteral("%1 ms").arg(shown.cpuMs)));
    QCOMPARE(shown.waiting, 0);
    const int ink = inkOf(shown.image.copy(onBoard));
    QVERIFY2(ink > 1000, qPrintable(QStringLiteral("%1 pixels of ink").arg(ink)));

    const Painted small = thumbnail(page.get(), zoom);
    QVERIFY2(small.cpuMs < kMostFrameCpuMs, qPrintable(QStringLiteral("%1 ms").arg(small.cpuMs)));
    // Told so, the page list paints it again when the pictures are made.
    QVERIFY(small.waiting > 0);
    QVERIFY(RenderQueue::instance().waitForIdle(kWaitMs));
    const Painted smallShown = thumbnail(page.get(), zoom);
    QCOMPARE(smallShown.waiting, 0);
    const QRect smallAt = QTransform::fromScale(zoom / 10, zoom / 10).mapRect(at).toAlignedRect() & smallShown.image.rect();
    QVERIFY(markedIn(smallShown.image, smallAt) > 20);
}

// Opening the page of marked texts and painting it first, board and page
// list, costs the board's thread a fraction of a second: building and
// laying out the texts is paid off the thread.
void TestPaintBudget::markedTextsOpenWithoutFreezing()
{
    const QByteArray lesson = HostileTexts::lessonOf({pageOfMarkedTexts().release()});
    QVERIFY(!lesson.isEmpty());
    // Fonts found once, as a board running for a while has them.
    paint(pageOf({text(HostileTexts::paragraph(marksRepeated(10), 12))}).get(), 1, false);
    const ThreadCpuTimer cpu;
    QByteArray bytes = lesson;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TPageAttrList doc;
    QVERIFY(CFileOpen::readDocument(&buffer, &doc, nullptr));
    TPageAttr *page = doc.getPageAttr(0);
    QCOMPARE(int(page->getFCList()->size()), 60);
    const qint64 read = cpu.elapsed();
    const Painted board = paint(page, 1);
    const Painted small = thumbnail(page, 1);
    const qint64 all = cpu.elapsed();
    RenderQueue::instance().dropGroup(quintptr(page));
    RenderQueue::instance().dropGroup(quintptr(page) + 1);
    QVERIFY(RenderQueue::instance().waitForIdle(kWaitMs));
    // Room for a loaded two-core machine.
    QVERIFY2(all < 1500 * kSanitizedSlowdown, qPrintable(QStringLiteral("read in %1 ms, board painted in %2 ms, page list in %3 ms")
                                         .arg(read)
                                         .arg(board.cpuMs)
                                         .arg(small.cpuMs)));
}

void TestPaintBudget::cheapFrameIsADottedOutline_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QRectF>("rect");
    const QRectF r(0, 0, 180, 120);
    QTest::newRow("as it stands") << QTransform::fromTranslate(40, 30) << r;
    QTest::newRow("at a fraction of a pixel") << QTransform::fromTranslate(40.4, 30.6) << r;
    QTest::newRow("zoomed") << QTransform(2.5, 0, 0, 2.5, 20, 10) << QRectF(0, 0, 60, 40);
    QTest::newRow("mirrored") << QTransform(-1, 0, 0, 1, 260, 30) << r;
    QTest::newRow("turned") << (QTransform().rotate(30) * QTransform::fromTranslate(150, 30)) << r;
    QTest::newRow("one pixel high") << QTransform::fromTranslate(40, 30) << QRectF(0, 0, 180, 0.5);
    // Past the device's edges: the part it shows, a pixel in from them.
    QTest::newRow("beyond the edges") << QTransform::fromTranslate(-100, -100) << QRectF(0, 0, 600, 500);
}

void TestPaintBudget::cheapFrameIsADottedOutline()
{
    QFETCH(QTransform, transform);
    QFETCH(QRectF, rect);
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setTransform(transform);
    FrameBudget::drawFrame(&painter, rect);
    painter.end();
    const QRectF device(1, 1, image.width() - 2, image.height() - 2);
    const QPolygonF outline = transform.map(QPolygonF(rect)).intersected(QPolygonF(device));
    const QRectF bounds = outline.boundingRect();
    // About one pixel in three of the outline is marked, in grey...
    double perimeter = 0;
    for (int i = 0; i + 1 < outline.size(); ++i)
        perimeter += QLineF(outline.at(i), outline.at(i + 1)).length();
    const int marked = markedIn(image, image.rect());
    QVERIFY2(marked >= perimeter / 5 && marked <= perimeter / 2 + 4,
             qPrintable(QStringLiteral("%1 pixels marked of an outline of %2").arg(marked).arg(perimeter)));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qGray(c) >= 250)
                continue;
            QVERIFY(qAbs(qRed(c) - qGreen(c)) < 4 && qAbs(qGreen(c) - qBlue(c)) < 4);
            // ...and nothing away from it.
            const QPointF at(x + 0.5, y + 0.5);
            QVERIFY2(bounds.adjusted(-2, -2, 2, 2).contains(at), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
            double nearest = 1e9;
            for (int i = 0; i + 1 < outline.size(); ++i) {
                const QPointF a = outline.at(i), b = outline.at(i + 1);
                const QPointF ab = b - a;
                const double t = std::clamp(QPointF::dotProduct(at - a, ab) / std::max(1e-9, QPointF::dotProduct(ab, ab)), 0.0, 1.0);
                const QPointF d = at - (a + ab * t);
                nearest = std::min(nearest, std::hypot(d.x(), d.y()));
            }
            QVERIFY2(nearest < 2, qPrintable(QStringLiteral("%1, %2 is %3 from the outline").arg(x).arg(y).arg(nearest)));
        }
    }
}

QTEST_MAIN(TestPaintBudget)
#include "tst_paintbudget.moc"
