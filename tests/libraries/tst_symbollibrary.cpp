/*
 * Runs the symbol palette through its category tree, its grid of cells and the tool state that a
 * mouse press writes, using real widgets on a shown page. A test normally calls build(), selects a
 * category with click(), then inspects the manager's cells and the configuration held by a
 * recording board. That board and the global language object are shared state: init() creates them
 * and cleanup() removes them around each test run. Glyph tests call the mapping functions
 * directly, without building widgets. Several expectations depend on which fonts are installed,
 * because a cell may draw with a different family from the one its category names.
 */
#include "libraries/LibraryBoard.h"
#include "libraries/SymbolConst.h"
#include "libraries/SymbolGrid.h"
#include "libraries/SymbolUI.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/TestAppDir.h"
#include "tests/common/TestTiming.h"

#include <QLabel>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

// Global language object that the tests own while they run: init() allocates it and cleanup()
// deletes it. It may be null, and missingTextsShowFirstCategory() relies on that case.
extern CMultiLanguage *gLanguage;

// Stands in for the board: the tool state the cells write and the placing
// requests they make.
class RecordingBoard : public CLibraryBoard
{
public:
    // Held by value and handed out by address through config(), so a test reads the very object
    // the cells wrote to. It lives exactly as long as the board.
    TkbNowSystemConfig cfg;
    // Set by a test to decide what isInPaintbox() answers, so a release can count as over the
    // canvas without a real canvas or cursor position.
    bool inCanvas = false;
    int cursorCalls = 0;
    QList<QPoint> placed;
    // What the configuration held when the item was placed.
    QStringList placedTexts;

    TkbNowSystemConfig *config() override { return &cfg; }
    bool isInPaintbox() override { return inCanvas; }
    void toSetMouseCurosr() override { ++cursorCalls; }
    void paintResource(int x, int y) override
    {
        // Both lists grow together, so an index in placed matches the same index in placedTexts.
        // The text is captured during the call because the configuration can change afterwards,
        // and a later look at cfg would not show what was current when the item was placed.
        placed.append(QPoint(x, y));
        placedTexts.append(cfg.symbolText);
    }
};

// QtTest runs the private slots as tests, with init() and cleanup() around each data row as well
// as each plain test. A slot ending in _data fills the table for the slot of the same name, and
// QFETCH reads the columns by name, so the names and types must agree.
class TestSymbolLibrary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void treeTextsInEveryLanguage_data();
    void treeTextsInEveryLanguage();
    void treeShape();
    void categories_data();
    void categories();
    void drawnGlyphs_data();
    void drawnGlyphs();
    void glyphsWithoutInstalledFontAreRefused();
    void sameCategoryKeepsSelection();
    void parentItemEmptiesGrid();
    void missingTextsShowFirstCategory();
    void pressPicksKindAndMovesFrame_data();
    void pressPicksKindAndMovesFrame();
    void releasePlacesOnlyOverCanvas();
    void layoutFollowsPageWidth_data();
    void layoutFollowsPageWidth();
    void languageChangeRebuildsOnNextClick();

private:
    void build(int width = 300);
    QModelIndex indexOf(const QString &key) const;
    void click(const QString &key);

    TestAppDir *m_app = nullptr;
    RecordingBoard *m_board = nullptr;
    QWidget *m_page = nullptr;
    // Child of m_page and deleted with it, which is why cleanup() has no delete for it. The tree
    // view has no parent and needs its own.
    SymbolArea *m_area = nullptr;
    QTreeView *m_tree = nullptr;
    SymbolUIManage *m_manage = nullptr;
};

void TestSymbolLibrary::init()
{
    // Created first and deleted last, so the application directory outlasts the language object
    // and the board.
    m_app = new TestAppDir;
    QVERIFY(m_app->isValid());
    gLanguage = new CMultiLanguage;
    gLanguage->setLangID(1033);
    m_board = new RecordingBoard;
    CLibraryBoard::setCurrent(m_board);
}

// Deletes the manager before the page and the tree it was given in build(). The board is
// unregistered before it is deleted, so CLibraryBoard is not left holding a dead pointer.
void TestSymbolLibrary::cleanup()
{
    delete m_manage;
    // These three pointers are reset because not every test calls build(). Without the reset, a
    // test that skips it would reach the next cleanup() with the old address and delete it twice.
    // The board and application pointers need no reset, since init() assigns them anew each time.
    m_manage = nullptr;
    delete m_page;
    m_page = nullptr;
    delete m_tree;
    m_tree = nullptr;
    CLibraryBoard::setCurrent(nullptr);
    delete m_board;
    delete gLanguage;
    gLanguage = nullptr;
    delete m_app;
}

// Sets up the page, scroll area, tree and manager, in that order, because Init() needs both the
// area and the tree. Tests that want another language, or none, must arrange it before this call
// so that the tree is built with it. A failed check here returns from this helper, not from the
// calling test, but still marks the test as failed.
void TestSymbolLibrary::build(int width)
{
    m_page = new QWidget;
    m_page->resize(width, 400);
    m_area = new SymbolArea(m_page);
    // The scroll area takes ownership of this empty widget. The tests later read its size as the
    // content size and search it for the label about missing fonts.
    m_area->setWidget(new QWidget);
    m_area->setGeometry(0, 0, width, 400);
    m_tree = new QTreeView;
    m_manage = new SymbolUIManage;
    m_manage->Init(m_area, m_tree);
    // Shown, so the scroll bar has its real width.
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page, kWindowWaitMs));
}

QModelIndex TestSymbolLibrary::indexOf(const QString &key) const
{
    const QString text = gLanguage ? gLanguage->getLangStr("SymbolTree", key, "???") : QString("???");
    const QModelIndexList hits = m_manage->model()->match(m_manage->model()->index(0, 0), Qt::DisplayRole, text,
                                                          1, Qt::MatchExactly | Qt::MatchRecursive);
    return hits.isEmpty() ? QModelIndex() : hits.first();
}

void TestSymbolLibrary::click(const QString &key)
{
    const QModelIndex index = indexOf(key);
    QVERIFY2(index.isValid(), qPrintable(key));
    m_tree->setCurrentIndex(index);
    // Setting the current index does not emit clicked(), so the signal is sent by hand, after the
    // selection, as in a real click.
    emit m_tree->clicked(index);
}

void TestSymbolLibrary::treeTextsInEveryLanguage_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("chemistry");
    QTest::newRow("English") << 1033 << "Chemistry";
    QTest::newRow("Simplified") << 2052 << QString::fromUtf8("化学");
    QTest::newRow("Traditional") << 1028 << QString::fromUtf8("化學");
}

void TestSymbolLibrary::treeTextsInEveryLanguage()
{
    QFETCH(int, lang);
    QFETCH(QString, chemistry);
    gLanguage->setLangID(lang);
    build();
    QStringList texts;
    for (const QString &key : SymbolUIManage::treeKeys()) {
        const QModelIndex index = indexOf(key);
        QVERIFY2(index.isValid(), qPrintable(key));
        texts << index.data().toString();
    }
    QVERIFY(!texts.contains("???"));
    // The total agrees with treeShape(): 1 root, 6 items below it, 5 below scienceNo and 2 below
    // commonShape make 14.
    QCOMPARE(texts.size(), 14);
    QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), 14);
    QCOMPARE(indexOf("chemistry").data().toString(), chemistry);
    // The categories without a tree item still need texts of their own.
    for (const char *key : {"star", "weather", "electronic"})
        QVERIFY(gLanguage->getLangStr("SymbolTree", key, "???") != "???");
    // So do the lines that name a missing font.
    QVERIFY(gLanguage->getLangStr("SymbolTree", "missingFont", "???").contains("%1"));
    // This text takes two arguments, so a translation that drops either placeholder fails here.
    const QString some = gLanguage->getLangStr("SymbolTree", "missingSomeFont", "???");
    QVERIFY(some.contains("%1") && some.contains("%2"));
}

// Fixes the order as well as the counts, because missingTextsShowFirstCategory() reaches items by
// row number rather than by text.
void TestSymbolLibrary::treeShape()
{
    build();
    QStandardItemModel *model = m_manage->model();
    QCOMPARE(model->rowCount(), 1);
    const QModelIndex shape = model->index(0, 0);
    QCOMPARE(shape, indexOf("shape"));
    QCOMPARE(model->rowCount(shape), 6);
    QCOMPARE(model->index(4, 0, shape), indexOf("scienceNo"));
    QCOMPARE(model->rowCount(indexOf("scienceNo")), 5);
    QCOMPARE(model->index(2, 0, indexOf("scienceNo")), indexOf("chemistry"));
    QCOMPARE(model->rowCount(indexOf("commonShape")), 2);
    QCOMPARE(model->index(1, 0, indexOf("commonShape")), indexOf("commodity"));
    QVERIFY(m_tree->isExpanded(indexOf("scienceNo")));
    QCOMPARE(m_tree->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestSymbolLibrary::categories_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("missing"); // the family named for cells left out
    QTest::addColumn<QString>("first");   // what the first cell draws
    // The chemistry and pinyin fonts put their own pictures on Latin codes;
    // no public table tells which, so their letters are never shown instead.
    QTest::newRow("chemistry") << "chemistry" << 0 << 0 << "1Lanz Chemistry" << "";
    // Rows with 0 cells also carry kind 0 and an empty first glyph. These are fillers:
    // categories() returns before comparing them.
    QTest::newRow("pinyin") << "pinyin" << 0 << 0 << "SYM Syllabary" << "";
    // Euclid Symbol is Symbol-encoded: Greek and mathematical signs.
    QTest::newRow("algebra") << "algebra" << 74 << 25 << "Fences" << QString(QChar(0x2200));
    // Wingdings and Wingdings 2 cells draw through their Unicode equivalents.
    QTest::newRow("decLine") << "decLine" << 24 << 8 << "" << QString(QChar(0x2704));
    // Same count and first glyph as decLine, but another kind: 9 instead of 8. The kind therefore
    // has to come from the category, not from the character.
    QTest::newRow("decRect") << "decRect" << 24 << 9 << "" << QString(QChar(0x2704));
    QTest::newRow("baseShape") << "baseShape" << 0 << 0 << "Starburst" << "";
    QTest::newRow("arrow") << "arrow" << 0 << 0 << "Pointers" << "";
    QTest::newRow("engLetter") << "engLetter" << 52 << 25 << "" << "a";
    QTest::newRow("commonNum") << "commonNum" << 17 << 25 << "CommercialPi BT" << "0";
    // The code lies above U+FFFF and does not fit in one QChar, hence fromUcs4(), which stores it
    // as a surrogate pair.
    QTest::newRow("officeSupplies") << "officeSupplies" << 27 << 25 << "" << QString::fromUcs4(U"\U0001F57F", 1);
    QTest::newRow("commodity") << "commodity" << 34 << 25 << "" << QString::fromUcs4(U"\U0001F398", 1);
}

// Opens one category and checks the cell count, the line about missing fonts, the glyph behind
// each cell, and finally what a press writes to the configuration.
void TestSymbolLibrary::categories()
{
    QFETCH(QString, key);
    QFETCH(int, cells);
    QFETCH(int, kind);
    QFETCH(QString, missing);
    QFETCH(QString, first);
    build();
    click(key);
    QCOMPARE(m_manage->categoryKey(), key);
    QCOMPARE(m_manage->cells().size(), cells);
    auto *label = m_area->widget()->findChild<QLabel *>();
    if (!missing.isEmpty()) {
        // Cells left out are never left out without a word: one line names
        // the font, instead of the grid or below its last row.
        const QString line = m_manage->missingFontText();
        QVERIFY2(line.contains(missing), qPrintable(line));
        QVERIFY(!line.contains(QLatin1String("???")) && !line.contains(QLatin1Char('%')));
        QVERIFY(label && label->isVisibleTo(m_area) && label->text() == line);
        // The content must be tall enough to include the label, otherwise the line could not be
        // scrolled into view. The loop below makes sure no cell covers it.
        QVERIFY(label->height() > 0 && m_area->widget()->height() >= label->geometry().bottom());
        for (SymbolUI *cell : m_manage->cells())
            QVERIFY(!cell->geometry().intersects(label->geometry()));
    } else {
        QVERIFY(m_manage->missingFontText().isEmpty());
        // The label may not exist yet or may be hidden; both count as no message.
        QVERIFY(!label || !label->isVisibleTo(m_area));
    }
    // With no cells, first() and last() below would have nothing to return.
    if (cells == 0)
        return;
    QCOMPARE(m_manage->cells().first()->drawnGlyph().text, first);
    for (SymbolUI *cell : m_manage->cells()) {
        QVERIFY(!cell->character().isEmpty());
        QVERIFY(!cell->fontFamily().isEmpty());
        QCOMPARE(cell->size(), QSize(70, 70));
        // No cell shows an empty box: the font it draws with is installed
        // under that very name and holds the glyph itself.
        const SymbolGlyph glyph = cell->drawnGlyph();
        const QFont font(glyph.family);
        // QFont accepts any name and silently substitutes another face. QFontInfo reports the face
        // really used, so equal names prove that no substitution took place.
        QCOMPARE(QFontInfo(font).family(), glyph.family);
        const QFontMetrics metrics(font);
        // toUcs4() joins surrogate pairs, so U+1F57F is looked up as one character instead of two
        // halves that no font would hold.
        for (const char32_t c : glyph.text.toUcs4())
            QVERIFY2(metrics.inFontUcs4(uint(c)),
                     qPrintable(QStringLiteral("%1 lacks U+%2").arg(glyph.family).arg(uint(c), 4, 16)));
    }
    // The last cell is pressed, not the first, so that the stored text and family must come from
    // the pressed cell and not from a default.
    QTest::mousePress(m_manage->cells().last(), Qt::LeftButton);
    QCOMPARE(m_board->cfg.nowKind, kind);
    QCOMPARE(m_board->cfg.lastDrawKind, kind);
    QCOMPARE(m_board->cfg.nowMode, 1);
    QCOMPARE(m_board->cfg.symbolText, m_manage->cells().last()->drawnGlyph().text);
    QCOMPARE(m_board->cfg.symbolFont.family(), m_manage->cells().last()->drawnGlyph().family);
    QCOMPARE(m_board->cfg.symbolFont.pointSize(), 40);
}

void TestSymbolLibrary::drawnGlyphs_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<uint>("code");
    QTest::addColumn<uint>("drawn");
    QTest::addColumn<QString>("drawnFamily");
    QTest::newRow("scissors") << "Wingdings" << 0xF022u << 0x2702u << "Symbola";
    QTest::newRow("upper blade scissors") << "Wingdings" << 0xF023u << 0x2701u << "Symbola";
    QTest::newRow("telephone") << "Wingdings" << 0xF028u << 0x1F57Fu << "Symbola";
    // Same result as the row above: symbol fonts may give a code as a plain byte or shifted into
    // the private-use area, and 0xF000 + 0x28 is 0xF028. The Euclid alpha rows check the same with
    // 0x61 and 0xF061.
    QTest::newRow("telephone, byte form") << "Wingdings" << 0x28u << 0x1F57Fu << "Symbola";
    QTest::newRow("hourglass") << "Wingdings" << 0xF036u << 0x231Bu << "Symbola";
    QTest::newRow("tape drive") << "Wingdings" << 0xF03Eu << 0x2707u << "Symbola";
    QTest::newRow("writing hand") << "Wingdings" << 0xF03Fu << 0x270Du << "Symbola";
    QTest::newRow("circled three") << "Wingdings" << 0xF083u << 0x2782u << "Symbola";
    QTest::newRow("negative circled nine") << "Wingdings" << 0xF094u << 0x2792u << "Symbola";
    QTest::newRow("heavy star") << "Wingdings" << 0xF0AFu << 0x1F7D1u << "Symbola";
    QTest::newRow("2: black scissors") << "Wingdings 2" << 0xF025u << 0x2704u << "Symbola";
    QTest::newRow("2: hand pointing right") << "Wingdings 2" << 0xF043u << 0x1F449u << "Symbola";
    QTest::newRow("2: clock face") << "Wingdings 2" << 0xF08Bu << 0x1F560u << "Symbola";
    QTest::newRow("Webdings ribbon") << "Webdings" << 0xF0B0u << 0x1F398u << "Symbola";
    QTest::newRow("Webdings camera") << "Webdings" << 0xF0B5u << 0x1F4F7u << "Symbola";
    QTest::newRow("Webdings lock") << "Webdings" << 0xF0CFu << 0x1F512u << "Symbola";
    QTest::newRow("Webdings last") << "Webdings" << 0xF0D1u << 0x1F5DDu << "Symbola";
    QTest::newRow("black star") << "Wingdings" << 0xF0ABu << 0x2605u << "Symbola";
    QTest::newRow("eleven o'clock") << "Wingdings" << 0xF0C1u << 0x1F55Au << "Symbola";
    QTest::newRow("erase to the right") << "Wingdings" << 0xF0D6u << 0x2326u << "Symbola";
    QTest::newRow("Euclid: for all") << "Euclid Symbol" << 0x22u << 0x2200u << "DejaVu Sans";
    QTest::newRow("Euclid: there exists") << "Euclid Symbol" << 0x24u << 0x2203u << "DejaVu Sans";
    QTest::newRow("Euclid: minus") << "Euclid Symbol" << 0x2Du << 0x2212u << "DejaVu Sans";
    QTest::newRow("Euclid: congruent") << "Euclid Symbol" << 0x40u << 0x2245u << "DejaVu Sans";
    QTest::newRow("Euclid: Chi") << "Euclid Symbol" << 0x43u << 0x03A7u << "DejaVu Sans";
    QTest::newRow("Euclid: theta symbol") << "Euclid Symbol" << 0x4Au << 0x03D1u << "DejaVu Sans";
    QTest::newRow("Euclid: Omega") << "Euclid Symbol" << 0x57u << 0x03A9u << "DejaVu Sans";
    QTest::newRow("Euclid: therefore") << "Euclid Symbol" << 0x5Cu << 0x2234u << "DejaVu Sans";
    QTest::newRow("Euclid: perpendicular") << "Euclid Symbol" << 0x5Eu << 0x22A5u << "DejaVu Sans";
    QTest::newRow("Euclid: alpha") << "Euclid Symbol" << 0x61u << 0x03B1u << "DejaVu Sans";
    QTest::newRow("Euclid: alpha, private-use form") << "Euclid Symbol" << 0xF061u << 0x03B1u << "DejaVu Sans";
    QTest::newRow("Euclid: phi symbol") << "Euclid Symbol" << 0x6Au << 0x03D5u << "DejaVu Sans";
    QTest::newRow("Euclid: pi") << "Euclid Symbol" << 0x70u << 0x03C0u << "DejaVu Sans";
    QTest::newRow("Euclid: omega") << "Euclid Symbol" << 0x77u << 0x03C9u << "DejaVu Sans";
    QTest::newRow("Euclid: tilde operator") << "Euclid Symbol" << 0x7Eu << 0x223Cu << "DejaVu Sans";
    // The character is unchanged, yet the family still becomes DejaVu Sans. Mapping the code and
    // replacing the font are separate results, as the Arial and Latha rows show too.
    QTest::newRow("Euclid: equals stays") << "Euclid Symbol" << 0x3Du << 0x3Du << "DejaVu Sans";
    QTest::newRow("Euclid: infinity") << "Euclid Symbol" << 0xA5u << 0x221Eu << "DejaVu Sans";
    QTest::newRow("Euclid: not an element") << "Euclid Symbol" << 0xCFu << 0x2209u << "DejaVu Sans";
    QTest::newRow("Euclid: summation") << "Euclid Symbol" << 0xE5u << 0x2211u << "DejaVu Sans";
    QTest::newRow("Euclid: integral") << "Euclid Symbol" << 0xF2u << 0x222Bu << "DejaVu Sans";
    QTest::newRow("letter in Arial") << "Arial" << uint('g') << uint('g') << "Liberation Sans";
    QTest::newRow("digit in Latha") << "Latha" << uint('7') << uint('7') << "DejaVu Sans";
}

void TestSymbolLibrary::drawnGlyphs()
{
    QFETCH(QString, family);
    QFETCH(uint, code);
    QFETCH(uint, drawn);
    QFETCH(QString, drawnFamily);
    const char32_t c = code;
    const SymbolGlyph glyph = symbolDrawGlyph(family, QString::fromUcs4(&c, 1));
    QCOMPARE(glyph.family, drawnFamily);
    // Comparing code points rather than QChars gives a single entry even for codes above U+FFFF,
    // so an extra or split character fails.
    QCOMPARE(glyph.text.toUcs4(), QList<uint>{drawn});
    QVERIFY(symbolGlyphInstalled(glyph.family, glyph.text));
    QVERIFY(QFontMetrics(QFont(drawnFamily)).inFontUcs4(drawn));
    QCOMPARE(QFontInfo(QFont(drawnFamily)).family(), drawnFamily);
}

// Covers the refusals: a family not installed, an installed family lacking the character, and
// codes that symbolDrawGlyph() must hand back unchanged. An unchanged glyph in a font that is
// absent then fails symbolGlyphInstalled(), which is consistent with such cells being missing from
// the grid.
void TestSymbolLibrary::glyphsWithoutInstalledFontAreRefused()
{
    // A family that is not installed never counts, even though the font
    // matcher hands back some other face for it.
    QVERIFY(!symbolGlyphInstalled(QStringLiteral("Webdings"), QString(QChar(0xF0B0))));
    QVERIFY(!symbolGlyphInstalled(QStringLiteral("Stars1"), QStringLiteral("A")));
    // An installed face without the character does not count either.
    QVERIFY(!symbolGlyphInstalled(QStringLiteral("DejaVu Sans"), QString(QChar(0xF022))));
    QVERIFY(symbolGlyphInstalled(QStringLiteral("DejaVu Sans"), QStringLiteral("A")));
    // Codes with no established equivalent stay as they are.
    const SymbolGlyph kept = symbolDrawGlyph(QStringLiteral("Starburst"), QString(QChar(0xF033)));
    QCOMPARE(kept.family, QStringLiteral("Starburst"));
    QCOMPARE(kept.text, QString(QChar(0xF033)));
    // A code of a mapped family but outside its table is not guessed at.
    const SymbolGlyph unknown = symbolDrawGlyph(QStringLiteral("Webdings"), QString(QChar(0xF07F)));
    QCOMPARE(unknown.family, QStringLiteral("Webdings"));
    // These codes lie in a mapped family but have no replacement, so the original family must come
    // back. Other Euclid Symbol codes, such as 0x61, move to DejaVu Sans.
    for (ushort extender : {0x60, 0xBD, 0xBE, 0x7F, 0x90, 0xF0}) {
        const SymbolGlyph piece = symbolDrawGlyph(QStringLiteral("Euclid Symbol"), QString(QChar(extender)));
        QCOMPARE(piece.family, QStringLiteral("Euclid Symbol"));
    }
    // Fonts that draw pictures on Latin codes without a public table keep
    // their codes: the letter in a text face would be another symbol.
    for (const char *family : {"1Lanz Chemistry", "SYM Syllabary", "Fences", "CommercialPi BT"}) {
        const SymbolGlyph kept = symbolDrawGlyph(QLatin1String(family), QStringLiteral("!"));
        QCOMPARE(kept.family, QLatin1String(family));
        QVERIFY(!symbolGlyphInstalled(kept.family, kept.text));
    }
}

void TestSymbolLibrary::sameCategoryKeepsSelection()
{
    build();
    click("algebra");
    SymbolUI *third = m_manage->cells().at(2);
    QTest::mousePress(third, Qt::LeftButton);
    click("algebra");
    // The pointer is compared before it is used: a rebuilt grid would hold new cells, and this
    // check would end the test before the old pointer is read.
    QCOMPARE(m_manage->cells().at(2), third);
    QVERIFY(third->isSelected());
}

// An item that only groups others has no cells of its own, so clicking it must clear the grid, the
// content size and the message. Opening algebra first matters: it creates the label, so the test
// sees it being hidden.
void TestSymbolLibrary::parentItemEmptiesGrid()
{
    build();
    click("algebra");
    click("scienceNo");
    QVERIFY(m_manage->cells().isEmpty());
    QCOMPARE(m_area->widget()->size(), QSize(0, 0));
    QVERIFY(m_manage->missingFontText().isEmpty());
    auto *label = m_area->widget()->findChild<QLabel *>();
    QVERIFY(label && !label->isVisibleTo(m_area));
    // Returning to the same category must fill the grid again, so emptying it must not leave
    // algebra regarded as already shown.
    click("algebra");
    QCOMPARE(m_manage->cells().size(), 74);
    // decLine and decRect show the same characters.
    click("decLine");
    QStringList line;
    for (SymbolUI *c : m_manage->cells())
        line << c->character();
    click("decRect");
    QStringList rect;
    for (SymbolUI *c : m_manage->cells())
        rect << c->character();
    QCOMPARE(rect, line);
}

void TestSymbolLibrary::missingTextsShowFirstCategory()
{
    // Replaces the state made by init() before the tree is built. cleanup() copes, since deleting
    // a null pointer does nothing.
    delete gLanguage;
    gLanguage = nullptr;
    build();
    for (int i = 0; i < m_manage->model()->rowCount(); ++i)
        QCOMPARE(m_manage->model()->index(i, 0).data().toString(), QString("???"));
    const QModelIndex shape = m_manage->model()->index(0, 0);
    const QModelIndex arrow = m_manage->model()->index(1, 0, shape);
    m_tree->setCurrentIndex(arrow);
    emit m_tree->clicked(arrow);
    QCOMPARE(m_manage->categoryKey(), QString("chemistry")); // the first tried
    QVERIFY(m_manage->cells().isEmpty());
    const QModelIndex decRect = m_manage->model()->index(3, 0, shape);
    m_tree->setCurrentIndex(decRect);
    emit m_tree->clicked(decRect);
    // A different item gives the same category, because the choice rests on the item's text and
    // all texts are equal.
    QCOMPARE(m_manage->categoryKey(), QString("chemistry"));
}

void TestSymbolLibrary::pressPicksKindAndMovesFrame_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("plain") << "algebra";
    QTest::newRow("line") << "decLine";
}

void TestSymbolLibrary::pressPicksKindAndMovesFrame()
{
    QFETCH(QString, key);
    build();
    click(key);
    const QList<SymbolUI *> cells = m_manage->cells();
    QTest::mousePress(cells.at(1), Qt::LeftButton);
    QVERIFY(cells.at(1)->isSelected());
    // Read after the first press, so the difference counts just the second one. That press uses
    // the right button, which must select and set the tool just as the left one does.
    const int before = m_board->cursorCalls;
    QTest::mousePress(cells.at(5), Qt::RightButton);
    QVERIFY(cells.at(5)->isSelected());
    QVERIFY(!cells.at(1)->isSelected());
    QCOMPARE(m_board->cursorCalls, before + 1);
    QCOMPARE(m_board->cfg.symbolText, cells.at(5)->drawnGlyph().text);
    QCOMPARE(m_board->cfg.symbolFont.family(), cells.at(5)->drawnGlyph().family);

    // The selected cell paints the red frame, the others do not.
    QImage image(70, 70, QImage::Format_ARGB32);
    // White is laid down first so that a pixel the cell leaves unpainted cannot pass for red from
    // old image data.
    image.fill(Qt::white);
    // Red must exceed both other channels by more than 80, so blended shades still count. Pure red
    // passes with 255 > 80, while white fails because 255 > 335 is false.
    auto reddish = [](QRgb c) { return qRed(c) > qGreen(c) + 80 && qRed(c) > qBlue(c) + 80; };
    cells.at(5)->render(&image);
    // Samples the left edge at half the cell's height of 70, where the frame runs and the glyph is
    // unlikely to interfere.
    QVERIFY(reddish(image.pixel(0, 35)));
    image.fill(Qt::white);
    cells.at(1)->render(&image);
    QVERIFY(!reddish(image.pixel(0, 35)));
}

void TestSymbolLibrary::releasePlacesOnlyOverCanvas()
{
    build();
    click("decRect");
    SymbolUI *cell = m_manage->cells().at(3);
    m_board->inCanvas = false;
    QTest::mousePress(cell, Qt::LeftButton);
    QTest::mouseRelease(cell, Qt::LeftButton, {}, QPoint(10, 12));
    QVERIFY(m_board->placed.isEmpty());
    // The tool stays current for a later press on the canvas.
    QCOMPARE(m_board->cfg.nowKind, 9);

    // Loads another tool index between the press and the next release. The final check wants kind
    // 9 whatever this call left behind, so the release has to select the cell's own tool again.
    m_board->cfg.LoadKindActionIndex(71);
    m_board->inCanvas = true;
    QTest::mouseRelease(cell, Qt::LeftButton, {}, QPoint(10, 12));
    // The board receives screen coordinates, so the point inside the cell is converted before
    // comparing. The single entry also shows that one release places one item.
    QCOMPARE(m_board->placed, QList<QPoint>{cell->mapToGlobal(QPoint(10, 12))});
    QCOMPARE(m_board->placedTexts, QStringList{cell->drawnGlyph().text});
    QCOMPARE(m_board->cfg.nowKind, 9);
}

void TestSymbolLibrary::layoutFollowsPageWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide") << 300;
    QTest::newRow("narrow") << 60;
}

// Checks the grid arithmetic against the real scroll bar width, then widens the area and expects
// the existing cells to move.
void TestSymbolLibrary::layoutFollowsPageWidth()
{
    QFETCH(int, width);
    build(width);
    click("commodity");
    const int bar = m_area->verticalScrollBar()->width();
    const int k = SymbolGrid::columns(width, bar);
    QCOMPARE(m_area->widget()->size(), QSize(width, SymbolGrid::contentHeight(34, k)));
    // Cells fill row by row in squares of 70. With k = 4, cell 5 sits at column 1, row 1, thus at
    // (70, 70), and cell 33 at column 1, row 8, thus at (70, 560). k must be at least 1, or the
    // division fails.
    for (int i : {0, 1, 5, 33})
        QCOMPARE(m_manage->cells().at(i)->geometry(), QRect((i % k) * 70, (i / k) * 70, 70, 70));
    // A page narrower than one cell still gets one column, so cell 3 is in row 3 and its top is 3
    // * 70 = 210.
    if (width < 70)
        QCOMPARE(m_manage->cells().at(3)->geometry().topLeft(), QPoint(0, 210));

    // A wider page lays the same cells out again.
    m_page->resize(width + 140, 400);
    // The page has no layout that would pass its new size on, so the area is resized too. The
    // extra 140 is two cell widths, enough for the larger column count checked below.
    static_cast<QWidget *>(m_area)->resize(width + 140, 400);
    const int k2 = SymbolGrid::columns(width + 140, m_area->verticalScrollBar()->width());
    QVERIFY(k2 > k);
    // Cell k2 - 1 is the last one in the first row. Before the resize it was on a later row, so
    // its new place proves the cells were laid out again.
    QCOMPARE(m_manage->cells().at(k2 - 1)->geometry().topLeft(), QPoint((k2 - 1) * 70, 0));
}

// LoadLanguage() renews the tree texts at once but leaves the grid and its selection alone. The
// next click rebuilds the cells even for the same category, unlike in
// sameCategoryKeepsSelection(), where the language did not change.
void TestSymbolLibrary::languageChangeRebuildsOnNextClick()
{
    build();
    click("officeSupplies");
    QTest::mousePress(m_manage->cells().at(0), Qt::LeftButton);
    gLanguage->setLangID(2052);
    m_manage->LoadLanguage();
    // indexOf() searches for the new language's text, so a valid hit already shows that the model
    // was updated.
    QCOMPARE(indexOf("officeSupplies").data().toString(), QString::fromUtf8("办公用品"));
    QCOMPARE(m_manage->cells().size(), 27); // the grid stays until the next click
    QVERIFY(m_manage->cells().at(0)->isSelected());
    click("officeSupplies");
    QCOMPARE(m_manage->cells().size(), 27);
    // The count is the same before and after, so the lost selection is the sign that the cells
    // were really made anew.
    QVERIFY(!m_manage->cells().at(0)->isSelected());
}

// Supplies main() with the application object that the widgets and font queries need. The moc
// include below is required because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestSymbolLibrary)
#include "tst_symbollibrary.moc"
