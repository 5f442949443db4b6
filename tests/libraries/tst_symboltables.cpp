#include "libraries/SymbolConst.h"
#include "libraries/SymbolGrid.h"

#include <QtTest>

class TestSymbolTables : public QObject
{
    Q_OBJECT

private slots:
    void singletons();
    void shownCounts();
    void entriesAreSingleCodeUnits();
    void listedOrderAndFamilies();
    void macBlocksLeaveNullSlots();
    void columns_data();
    void columns();
    void layout_data();
    void layout();
    void drawFamily_data();
    void drawFamily();
};

void TestSymbolTables::singletons()
{
    SymbolConstLinux *table = SymbolConstLinux::GetInstance();
    QVERIFY(table != nullptr);
    QCOMPARE(SymbolConstLinux::instance, table);
    QCOMPARE(SymbolConstLinux::GetInstance(), table);
    SymbolConstMac *mac = SymbolConstMac::GetInstance();
    QCOMPARE(SymbolConstMac::instance, mac);
    QCOMPARE(SymbolConstMac::GetInstance(), mac);
    QVERIFY(static_cast<SymbolTableData *>(SymbolConstMac::GetInstance())
            != static_cast<SymbolTableData *>(SymbolConstLinux::GetInstance()));
}

void TestSymbolTables::shownCounts()
{
    const SymbolConstLinux *l = SymbolConstLinux::GetInstance();
    const SymbolConstMac *m = SymbolConstMac::GetInstance();
    QCOMPARE(l->chemistryCount, 38);
    QCOMPARE(l->algebraCount, 79);
    QCOMPARE(l->pinyinCount, 19);
    QCOMPARE(l->decorativeCount, 24);
    QCOMPARE(l->baseShapeCount, 77);
    QCOMPARE(l->arrowCount, 101);
    QCOMPARE(l->starCount, 98);
    QCOMPARE(l->engLetterCount, 52);
    QCOMPARE(l->commonNumCount, 19);
    QCOMPARE(l->officeSuppliesCount, 27);
    QCOMPARE(l->commodityCount, 34);
    QCOMPARE(l->weatherCount, 22);
    QCOMPARE(l->electronicCount, 73);
    QCOMPARE(m->baseShapeCount, 19);
    QCOMPARE(m->arrowCount, 32);
    QCOMPARE(m->decorativeCount, 24);
    QCOMPARE(m->electronicCount, 73);
}

static void checkBlock(const QString *fonts, const QString *chars, int count, const char *what)
{
    for (int i = 0; i < count; ++i) {
        QVERIFY2(!fonts[i].isEmpty(), what);
        QVERIFY2(chars[i].size() == 1, what);
    }
}

void TestSymbolTables::entriesAreSingleCodeUnits()
{
    for (const SymbolTableData *t : {static_cast<const SymbolTableData *>(SymbolConstLinux::GetInstance()),
                                     static_cast<const SymbolTableData *>(SymbolConstMac::GetInstance())}) {
        checkBlock(t->chemistryFont, t->chemistryChar, t->chemistryCount, "chemistry");
        checkBlock(t->algebraFont, t->algebraChar, t->algebraCount, "algebra");
        checkBlock(t->pinyinFont, t->pinyinChar, t->pinyinCount, "pinyin");
        checkBlock(t->decorativeFont, t->decorativeChar, t->decorativeCount, "decorative");
        checkBlock(t->baseShapeFont, t->baseShapeChar, t->baseShapeCount, "baseShape");
        checkBlock(t->arrowFont, t->arrowChar, t->arrowCount, "arrow");
        checkBlock(t->starFont, t->starChar, t->starCount, "star");
        checkBlock(t->commonNumFont, t->commonNumChar, t->commonNumCount, "commonNum");
        checkBlock(t->electronicFont, t->electronicChar, t->electronicCount, "electronic");
    }
}

void TestSymbolTables::listedOrderAndFamilies()
{
    const SymbolConstLinux *l = SymbolConstLinux::GetInstance();
    // The decorative block the library shows: entries 2 and 3 of the Linux table.
    QCOMPARE(l->decorativeChar[2], QString(QChar(0xF028)));
    QCOMPARE(l->decorativeChar[3], QString(QChar(0xF08B)));
    QCOMPARE(l->decorativeFont[12], QStringLiteral("Wingdings 2"));
    QCOMPARE(l->decorativeFont[13], QStringLiteral("Wingdings"));
    QCOMPARE(l->decorativeChar[23], QString(QChar(0xF0AB)));
    // Repeats in pinyin are kept.
    QCOMPARE(l->pinyinChar[10], QStringLiteral("z"));
    QCOMPARE(l->pinyinChar[16], QStringLiteral("z"));
    QCOMPARE(l->pinyinChar[12], QStringLiteral("s"));
    QCOMPARE(l->pinyinChar[18], QStringLiteral("s"));
    // Unsorted runs keep their listed order.
    const ushort office[] = {0xF02D, 0xF026, 0xF027, 0xF030, 0xF040, 0xF032};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(l->officeSuppliesChar[5 + i], QString(QChar(office[i])));
    QCOMPARE(l->officeSuppliesChar[26], QString(QChar(0xF022)));
    // Mixed families inside one block.
    QCOMPARE(l->commonNumFont[11], QStringLiteral("Latha"));
    QCOMPARE(l->commonNumFont[12], QStringLiteral("CommercialPi BT"));
    QCOMPARE(l->commonNumFont[13], QStringLiteral("CommercialPi BT"));
    QCOMPARE(l->commonNumChar[18], QStringLiteral("."));
    QCOMPARE(l->algebraFont[73], QStringLiteral("Euclid Symbol"));
    QCOMPARE(l->algebraFont[74], QStringLiteral("Fences"));
    QCOMPARE(l->algebraChar[78], QStringLiteral("9"));
    QCOMPARE(l->chemistryFont[0], QStringLiteral("1Lanz Chemistry"));
    QCOMPARE(l->chemistryChar[37], QStringLiteral("~"));
    QCOMPARE(l->engLetterChar[0], QStringLiteral("a"));
    QCOMPARE(l->engLetterChar[51], QStringLiteral("Z"));
    QCOMPARE(l->commodityChar[33], QString(QChar(0xF0D1)));
    QCOMPARE(l->arrowFont[68], QStringLiteral("Arrows1"));
    QCOMPARE(l->arrowFont[69], QStringLiteral("Pointers"));
    QCOMPARE(l->baseShapeChar[76], QString(QChar(0xF032)));
}

void TestSymbolTables::macBlocksLeaveNullSlots()
{
    const SymbolConstMac *m = SymbolConstMac::GetInstance();
    const SymbolConstLinux *l = SymbolConstLinux::GetInstance();
    QCOMPARE(m->baseShapeChar[0], QString(QChar(0xF044)));
    QCOMPARE(m->baseShapeChar[18], QString(QChar(0xF056)));
    QVERIFY(m->baseShapeChar[19].isNull());
    QVERIFY(m->baseShapeFont[76].isNull());
    QVERIFY(m->arrowChar[32].isNull());
    for (int i = 0; i < 32; ++i) {
        QCOMPARE(m->arrowChar[i], l->arrowChar[69 + i]);
        QCOMPARE(m->arrowFont[i], QStringLiteral("Pointers"));
    }
    QCOMPARE(m->decorativeChar[2], QString(QChar(0xF027)));
    QCOMPARE(m->decorativeChar[3], QString(QChar(0xF028)));
    for (int i = 0; i < 38; ++i)
        QCOMPARE(m->chemistryChar[i], l->chemistryChar[i]);
}

void TestSymbolTables::columns_data()
{
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<int>("columns");
    QTest::newRow("300 with a 15 bar") << 300 << 15 << 4;
    QTest::newRow("exactly two cells") << 155 << 15 << 2;
    QTest::newRow("one pixel short of two") << 154 << 15 << 1;
    QTest::newRow("narrower than a cell") << 60 << 15 << 1;
    QTest::newRow("narrower than the bar") << 10 << 15 << 1;
}

void TestSymbolTables::columns()
{
    QFETCH(int, pageWidth);
    QFETCH(int, barWidth);
    QFETCH(int, columns);
    QCOMPARE(SymbolGrid::columns(pageWidth, barWidth), columns);
}

void TestSymbolTables::layout_data()
{
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("chemistry, 4 columns, last cell") << 38 << 4 << 700 << 37 << QRect(70, 630, 70, 70);
    QTest::newRow("decLine fills its rows: one empty row") << 24 << 4 << 490 << 23 << QRect(210, 350, 70, 70);
    QTest::newRow("first cell") << 24 << 4 << 490 << 0 << QRect(0, 0, 70, 70);
    QTest::newRow("row break") << 24 << 4 << 490 << 4 << QRect(0, 70, 70, 70);
    QTest::newRow("one column") << 19 << 1 << 1400 << 5 << QRect(0, 350, 70, 70);
}

void TestSymbolTables::layout()
{
    QFETCH(int, cells);
    QFETCH(int, columns);
    QFETCH(int, height);
    QFETCH(int, index);
    QFETCH(QRect, rect);
    QCOMPARE(SymbolGrid::contentHeight(cells, columns), height);
    QCOMPARE(SymbolGrid::cellRect(index, columns), rect);
}

void TestSymbolTables::drawFamily_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("Arial") << "Arial" << "Liberation Sans";
    QTest::newRow("Latha") << "Latha" << "DejaVu Sans";
    // No public table for the chemistry and pinyin fonts: their names stay.
    QTest::newRow("chemistry") << "1Lanz Chemistry" << "1Lanz Chemistry";
    QTest::newRow("pinyin") << "SYM Syllabary" << "SYM Syllabary";
    QTest::newRow("Fences") << "Fences" << "Fences";
    QTest::newRow("private use kept") << "Wingdings" << "Wingdings";
    QTest::newRow("Webdings kept") << "Webdings" << "Webdings";
}

void TestSymbolTables::drawFamily()
{
    QFETCH(QString, table);
    QFETCH(QString, drawn);
    QCOMPARE(symbolDrawFamily(table), drawn);
}

QTEST_GUILESS_MAIN(TestSymbolTables)
#include "tst_symboltables.moc"
