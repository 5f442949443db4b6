#include "document/FontSearch.h"
#include "document/KeptLayout.h"
#include "tests/common/FaceSearches.h"

#include <QCryptographicHash>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Letters by how the installed fonts cover them.
const QString kLatin = QStringLiteral("AbcXyzéñ");
const QString kCjk = QStringLiteral("中文繁體字");
const QString kArabic = QStringLiteral("\u0639\u0631\u0628\u064a");
// In no installed font, of scripts laid out without layout tables.
const QString kMandaic = QStringLiteral("\u0840\u0841\u0842\u0843");
const QString kSamaritan = QStringLiteral("\u0800\u0801\u0802");
// In no installed font, of scripts that need layout tables: letters, signs,
// a virama and a chillu.
const QString kMalayalam = QStringLiteral("\u0d2e\u0d3e\u0d7c\u0d15\u0d4d\u0d02");
const QString kKannada = QStringLiteral("\u0c95\u0cbe\u0ccd\u0c97");
const QString kSyriac = QStringLiteral("\u0710\u0712\u0713\u0730");
// Of no script in particular: digits, spaces, punctuation, a no-break
// space, a combining accent, a tab; and line breaks (a table's cell holds
// them).
const QString kCommon = QStringLiteral("0123 ,.-!?\u00a0\u0301\t");
const QString kBreaks = QStringLiteral("\n\r\u2028");

QString pick(QRandomGenerator &random, const QString &pool, int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += pool.at(int(random.bounded(pool.size())));
    return out;
}

// A text of one script needing layout tables that no face has, with
// characters of no script in particular anywhere in it; or, with `mixed`,
// one that also holds letters of other scripts, covered or not.
QString generatedText(QRandomGenerator &random, bool mixed)
{
    const QStringList unshaped = {kMalayalam, kKannada, kSyriac};
    const QString own = unshaped.at(int(random.bounded(unshaped.size())));
    QStringList pools = {own, kCommon};
    if (random.bounded(5) == 0)
        pools << kBreaks;
    if (mixed)
        pools << kLatin << kCjk << kArabic << kMandaic << kSamaritan << unshaped;
    QString text;
    const int pieces = 1 + int(random.bounded(12));
    for (int i = 0; i < pieces; ++i)
        text += pick(random, pools.at(int(random.bounded(pools.size()))), 1 + int(random.bounded(40)));
    if (mixed && FontSearch::layoutFont(QFont(), text).styleStrategy() & QFont::NoFontMerging)
        text += kLatin.at(0); // two scripts at least
    return text;
}

QFont generatedFont(QRandomGenerator &random)
{
    static const QStringList families = {QStringLiteral("Serif"), QStringLiteral("DejaVu Sans"),
                                         QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans CJK SC"),
                                         QStringLiteral("Arial"), QStringLiteral("A family no one has")};
    // A few sizes and styles: the font as given searches every face once
    // per size, style and script, a quarter of a second each.
    QFont font(families.at(int(random.bounded(families.size()))));
    if (random.bounded(2))
        font.setPointSize(random.bounded(2) ? 7 : 19);
    else
        font.setPixelSize(random.bounded(2) ? 13 : 41);
    const int style = int(random.bounded(3));
    font.setBold(style == 1);
    font.setItalic(style == 2);
    font.setUnderline(random.bounded(4) == 0);
    font.setStrikeOut(random.bounded(4) == 0);
    font.setLetterSpacing(QFont::AbsoluteSpacing, random.bounded(3) == 0 ? 1.5 : 0);
    return font;
}

// Everything a layout places: each line's geometry, and each glyph run's
// face, size, glyphs, positions and decorations.
QStringList placed(const QTextLayout &layout)
{
    QStringList out;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        out << QStringLiteral("line %1+%2 at %3,%4 %5x%6 ascent %7 descent %8 natural %9")
                   .arg(line.textStart())
                   .arg(line.textLength())
                   .arg(line.x())
                   .arg(line.y())
                   .arg(line.width())
                   .arg(line.height())
                   .arg(line.ascent())
                   .arg(line.descent())
                   .arg(line.naturalTextWidth());
        for (const QGlyphRun &run : line.glyphRuns()) {
            const QRawFont face = run.rawFont();
            QString glyphs;
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (int g = 0; g < indexes.size(); ++g)
                glyphs += QStringLiteral(" %1@%2,%3").arg(indexes.at(g)).arg(positions.at(g).x()).arg(positions.at(g).y());
            out << QStringLiteral("run face %1 size %2 ascent %3 flags %4 rtl %5 bounds %6,%7 %8x%9:%10")
                       .arg(QString::fromLatin1(
                           QCryptographicHash::hash(face.fontTable("name") + face.fontTable("head"),
                                                    QCryptographicHash::Sha1)
                               .toHex()))
                       .arg(face.pixelSize())
                       .arg(face.ascent())
                       .arg(int(run.flags()))
                       .arg(run.isRightToLeft())
                       .arg(run.boundingRect().x())
                       .arg(run.boundingRect().y())
                       .arg(run.boundingRect().width())
                       .arg(run.boundingRect().height())
                       .arg(glyphs);
        }
    }
    return out;
}

QImage drawn(const std::function<void(QPainter *)> &draw)
{
    QImage image(700, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QColor(20, 30, 200));
    draw(&painter);
    return image;
}

} // namespace

class TestFontSearch : public QObject
{
    Q_OBJECT

private slots:
    // The scripts whose texts the layouts may hand a font that does not
    // merge: those that need layout tables no installed face has.
    void scriptsNoFaceShapes_data()
    {
        QTest::addColumn<int>("script");
        QTest::addColumn<bool>("unshaped");
        QTest::newRow("Malayalam (no installed font has it)") << int(QChar::Script_Malayalam) << true;
        QTest::newRow("Kannada (no installed font has it)") << int(QChar::Script_Kannada) << true;
        QTest::newRow("Syriac (no installed font has it)") << int(QChar::Script_Syriac) << true;
        QTest::newRow("Latin (laid out without layout tables)") << int(QChar::Script_Latin) << false;
        QTest::newRow("Arabic (likewise)") << int(QChar::Script_Arabic) << false;
        QTest::newRow("Mandaic (likewise, though no font has it)") << int(QChar::Script_Mandaic) << false;
        QTest::newRow("Han") << int(QChar::Script_Han) << false;
        QTest::newRow("no script in particular") << int(QChar::Script_Common) << false;
    }
    void scriptsNoFaceShapes()
    {
        QFETCH(int, script);
        QFETCH(bool, unshaped);
        QCOMPARE(FontSearch::noFaceShapes(QChar::Script(script)), unshaped);
    }

    // Which texts get a font that does not merge: those whose one script is
    // such a script, whatever else of no script they hold.
    void fontForText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unmerged");
        QTest::newRow("Malayalam") << kMalayalam << true;
        QTest::newRow("digits, then Malayalam") << QStringLiteral("123") + kMalayalam << true;
        QTest::newRow("Kannada and spaces") << kKannada + QStringLiteral(" \u00a0 ") + kKannada << true;
        // A line of a break alone is as high as the font's own face.
        QTest::newRow("Kannada and a line feed") << kKannada + QStringLiteral("\n") + kKannada << false;
        QTest::newRow("Kannada and a line separator") << kKannada + QChar(QChar::LineSeparator) << false;
        QTest::newRow("Kannada and a carriage return") << kKannada + QStringLiteral("\r") << false;
        QTest::newRow("Syriac with a combining accent") << kSyriac + QChar(0x301) << true;
        QTest::newRow("Malayalam and Kannada") << kMalayalam + kKannada << false;
        QTest::newRow("Malayalam and a Latin letter") << kMalayalam + QStringLiteral("a") << false;
        QTest::newRow("Malayalam and a CJK letter") << kMalayalam + kCjk.left(1) << false;
        QTest::newRow("Mandaic (no layout tables needed)") << kMandaic << false;
        QTest::newRow("Latin") << kLatin << false;
        QTest::newRow("digits only") << QStringLiteral("123") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("a lone surrogate, then Malayalam") << QString(QChar(0xd800)) + kMalayalam << true;
        QTest::newRow("Malayalam, then a letter beyond the first plane")
            << kMalayalam + QString::fromUcs4(U"\U00010300") << false;
    }
    void fontForText()
    {
        QFETCH(QString, text);
        QFETCH(bool, unmerged);
        const QFont font(QStringLiteral("Serif"), 12);
        const QFont chosen = FontSearch::layoutFont(font, text);
        QCOMPARE(bool(chosen.styleStrategy() & QFont::NoFontMerging), unmerged);
        QCOMPARE(chosen.family(), font.family());
        QCOMPARE(chosen.pointSizeF(), font.pointSizeF());
        // A font that already does not merge is left as it is.
        QFont own = font;
        own.setStyleStrategy(QFont::NoFontMerging);
        QCOMPARE(FontSearch::layoutFont(own, text), own);
    }

    // The property the layouts rely on: over generated texts, fonts, widths
    // and directions, a kept layout places the very same lines and glyphs,
    // and draws the very same pixels, as the same layout in the font as
    // given. Texts of one unshaped script are laid out in the font that does
    // not merge; mixed texts must be given their font as it is.
    void keptLayoutsAreTheFontsOwn()
    {
        QRandomGenerator random(20261214);
        FaceSearches quiet;
        // Held, so that each font's search stays answered.
        QList<QFont> held;
        int unmerged = 0;
        for (int i = 0; i < 400; ++i) {
            const bool mixed = i % 3 == 2;
            QString text = generatedText(random, mixed);
            const QFont font = generatedFont(random);
            held << font;
            const Qt::LayoutDirection direction = random.bounded(4) == 0 ? Qt::RightToLeft : Qt::LeftToRight;
            const qreal lineWidth = random.bounded(4) == 0 ? 0 : random.bounded(600.0);
            const qreal height = 10 + random.bounded(380.0);
            const bool noMerging = FontSearch::layoutFont(font, text).styleStrategy() & QFont::NoFontMerging;
            QVERIFY2(!(mixed && noMerging), qPrintable(text));
            unmerged += noMerging;

            const auto kept = KeptLayout::layOut(text, font, direction, lineWidth, height);
            const auto reference = KeptLayout::layOut(text, font, direction, lineWidth, height, true);
            const QString what = QStringLiteral("text %1 (%2 characters) in %3, width %4")
                                     .arg(i)
                                     .arg(text.size())
                                     .arg(font.toString())
                                     .arg(lineWidth);
            QVERIFY2(kept->layout, qPrintable(what));
            QVERIFY2(reference->layout, qPrintable(what));
            QCOMPARE(placed(*kept->layout), placed(*reference->layout));
            QCOMPARE(kept->width, reference->width);
            QCOMPARE(kept->height, reference->height);
            const QPointF at(20 + random.bounded(30.0), 15 + random.bounded(30.0));
            const QImage keptPicture = drawn([&](QPainter *p) { kept->draw(p, at); });
            const QImage referencePicture = drawn([&](QPainter *p) { reference->draw(p, at); });
            QVERIFY2(keptPicture == referencePicture, qPrintable(what));
        }
        // Both kinds of text were laid out, many times each.
        QVERIFY(unmerged > 150);
    }

    // The point of it: a long text of such a script is laid out without
    // the font library opening every installed face.
    void noFaceSearchForUnshapedText()
    {
        QString text;
        while (text.size() < 2000)
            text += kMalayalam;
        QFont font(QStringLiteral("DejaVu Serif"), 17);
        font.setWeight(QFont::DemiBold); // a font no other case used
        int kept = 0;
        {
            FaceSearches searches;
            const auto layout = KeptLayout::layOut(QStringLiteral("42") + text, font, Qt::LeftToRight, 80, 50);
            QVERIFY(layout->layout);
            kept = searches.count();
        }
        // The font as given opens every installed family's face, and finds
        // none; the kept layout opens the font's own face and the first
        // family's at most, and is told so.
        FaceSearches searches;
        const auto reference = KeptLayout::layOut(QStringLiteral("42") + text, font, Qt::LeftToRight, 80, 50, true);
        QVERIFY2(kept <= 2, qPrintable(QString::number(kept)));
        QVERIFY2(searches.count() >= QFontDatabase::families().size() / 2, qPrintable(QString::number(searches.count())));
    }
};

QTEST_MAIN(TestFontSearch)
#include "tst_fontsearch.moc"
