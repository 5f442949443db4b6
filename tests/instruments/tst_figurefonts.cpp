#include "InstrumentTestUtil.h"

#include "document/OrnamentationFigure.h"
#include "document/ResolvedFont.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/PieBar.h"
#include "instruments/Tables.h"
#include "tests/common/FaceSearches.h"

#include <QImage>
#include <QPainter>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Maker = std::function<BaseFigure *(const QString &text)>;

// A chart whose title, axis titles, item titles (the bar chart's axis labels)
// and legend all carry the text.
BaseFigure *chartOf(int type, const QString &text)
{
    auto *c = new PieBar(text, type, 20, 20, 560, 440, Qt::white, false, 1);
    c->setXTitleString(text);
    c->setYTitleString(text);
    const float values[] = {3, 5, 2};
    int i = 0;
    for (float v : values) {
        c->AddPieItemOrBarItem(type, v, QColor(60 * i, 120, 200), text + QString::number(i));
        ++i;
    }
    c->setTitleLegondValue(0);
    return c;
}

// A 2 x 3 table dragged out as the table tool does, the text in every cell.
BaseFigure *tableOf(const QString &text)
{
    auto *t = new Tables(QColor(0, 0, 255), 2, 2, 3);
    t->toDraw_MouseDown(nullptr, QPointF(30, 40));
    t->toDraw_MouseMove(nullptr, QPointF(570, 300), nullptr);
    t->toDraw_MouseUp(nullptr, QPointF(570, 300));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            t->setItemString(r, c, text);
    return t;
}

// A decorative line or rectangle dragged out as its tool does, repeating the
// text along its sides.
template <class Figure>
BaseFigure *decorativeOf(const QString &text)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    auto *figure = new Figure(text, QColor(200, 40, 40), font);
    figure->toDraw_MouseDown(nullptr, QPointF(30, 60));
    figure->toDraw_MouseMove(nullptr, QPointF(560, 400), nullptr);
    figure->toDraw_MouseUp(nullptr, QPointF(560, 400));
    return figure;
}

// The figure drawn at the board's resolution and at a printer's page's
// (72 dots an inch), where a font is resolved anew for the device.
QList<QImage> pictures(BaseFigure *f)
{
    QList<QImage> drawn;
    for (int dotsPerMeter : {0, 2835}) {
        QImage image(600, 480, QImage::Format_ARGB32_Premultiplied);
        if (dotsPerMeter) {
            image.setDotsPerMeterX(dotsPerMeter);
            image.setDotsPerMeterY(dotsPerMeter);
        }
        image.fill(Qt::white);
        QPainter painter(&image);
        f->toDraw(&painter, nullptr);
        painter.end();
        drawn.append(image);
    }
    return drawn;
}

bool inked(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

// Draws the figure, lets the font cache trim itself, draws it again, and
// answers the searches the second draw made; both pictures of each draw must
// match.
int searchesOfSecondDraw(BaseFigure *f)
{
    QList<QImage> first;
    {
        FaceSearches cold;
        first = pictures(f);
    }
    trimFontCache();
    FaceSearches searches;
    const QList<QImage> again = pictures(f);
    const int count = searches.count();
    if (again != first)
        return -1;
    return count;
}

} // namespace

class TestFigureFonts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerInstrumentKinds(); }

    // Chart texts and table cells are any text, of a script no installed
    // font covers too (Malayalam, Devanagari: the board's fonts have
    // neither). Drawing such a figure once looks for a font through every
    // installed face; the figures keep that answer, so that a later draw,
    // after the font cache has trimmed itself, draws the very same pixels
    // without searching.
    void textsKeepTheirFontOnceFound_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("uncovered");
        const struct
        {
            const char *name;
            Maker make;
        } figures[] = {
            {"pie chart", [](const QString &t) { return chartOf(0, t); }},
            {"bar chart", [](const QString &t) { return chartOf(1, t); }},
            {"table", tableOf},
            {"decorative line", decorativeOf<OrnamentationLine>},
            {"decorative rectangle", decorativeOf<OrnamentationRectangle>},
        };
        const struct
        {
            const char *name;
            QString text;
            bool uncovered;
        } texts[] = {
            {"Malayalam", QStringLiteral("\u0d2e\u0d3e\u0d7c\u0d15\u0d4d\u0d15\u0d4d \u0d6d"), true},
            {"Devanagari", QStringLiteral("\u0905\u0902\u0915"), true},
            {"Chinese", QStringLiteral("\u5206\u6570"), false},
            {"Latin", QStringLiteral("Marks"), false},
        };
        for (const auto &f : figures)
            for (const auto &t : texts)
                QTest::addRow("%s, %s", f.name, t.name) << f.make << t.text << t.uncovered;
    }

    void textsKeepTheirFontOnceFound()
    {
        QFETCH(Maker, make);
        QFETCH(QString, text);
        QFETCH(bool, uncovered);
        if (uncovered) {
            // The fixture shows the fault: a Serif font (a size none of the
            // figures use, so that their own fonts do not answer) made afresh
            // looks through the faces again after the trim.
            QVERIFY2(searchesAfterTrim(QStringLiteral("Serif"), 23, text) > 0,
                     "an installed font now covers the text: pick a script none covers");
        }
        std::unique_ptr<BaseFigure> figure(make(text));
        {
            FaceSearches cold;
            QVERIFY(inked(pictures(figure.get()).first()));
        }
        QCOMPARE(searchesOfSecondDraw(figure.get()), 0);
    }

    // The thumbnail workers draw too, each thread with its own fonts: a
    // thread draws what the board's thread draws, and keeps its answer too.
    void otherThreadsKeepTheirOwnFonts()
    {
        const QString text = QStringLiteral("\u0d2e\u0d3e\u0d7c\u0d15\u0d4d\u0d15\u0d4d");
        std::unique_ptr<BaseFigure> table(tableOf(text));
        const QList<QImage> here = pictures(table.get());
        QList<QImage> there;
        int searches = -2;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            {
                FaceSearches cold;
                there = pictures(table.get());
            }
            searches = searchesOfSecondDraw(table.get());
        }));
        worker->start();
        QVERIFY(worker->wait(120000));
        QCOMPARE(searches, 0);
        QVERIFY(there == here);
    }

    // A font handed out keeps every property it was asked for, and is
    // resolved for the device it is asked for.
    void fontsKeepWhatTheyWereAskedFor_data()
    {
        QTest::addColumn<QFont>("font");
        QFont plain(QStringLiteral("Serif"), 12);
        QFont italic(QStringLiteral("Arial"), 8);
        italic.setItalic(true);
        QFont bold(QStringLiteral("Serif"), 16);
        bold.setBold(true);
        QFont pixels(QStringLiteral("Serif"));
        pixels.setPixelSize(11);
        QFont spaced(QStringLiteral("DejaVu Sans"), 14);
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        spaced.setUnderline(true);
        QTest::newRow("plain") << plain;
        QTest::newRow("italic") << italic;
        QTest::newRow("bold") << bold;
        QTest::newRow("pixel size") << pixels;
        QTest::newRow("spaced and underlined") << spaced;
    }

    void fontsKeepWhatTheyWereAskedFor()
    {
        QFETCH(QFont, font);
        const QFont held = ResolvedFont::of(font);
        QCOMPARE(held, font);
        QCOMPARE(held.key(), font.key());
        QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        const QFont forImage = ResolvedFont::of(font, &image);
        QCOMPARE(forImage, font);
        QCOMPARE(QFontMetricsF(forImage, &image).height(), QFontMetricsF(font, &image).height());
        QCOMPARE(QFontMetricsF(forImage).height(), QFontMetricsF(QFont(font, &image)).height());
        // Asked again, the very same resolved font answers.
        QCOMPARE(ResolvedFont::of(font, &image).key(), forImage.key());
        QPainter painter(&image);
        ResolvedFont::setOn(&painter, font);
        QCOMPARE(painter.font(), font);
        QCOMPARE(painter.fontMetrics().height(), QFontMetrics(font, &image).height());
    }
};

QTEST_MAIN(TestFigureFonts)
#include "tst_figurefonts.moc"
