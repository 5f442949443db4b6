/*
 * Exercises TkbNowSystemConfig, which holds the current tool kind and mode, the attributes shared
 * by the tools, and one settings string per tool. LoadKindActionIndex makes a kind current and
 * brings its string into the shared fields, toFormatString reads a string by the layout of the
 * current kind, AttributeToString builds the string again, and the setters change a field and
 * store the new string in systemConfig. The order therefore matters: instrumentKind is set before
 * kind 19 is loaded, and a kind is loaded before a string is read or a setter called. A fresh
 * application folder is made for each run, so a settings file written by one test does not reach
 * the next.
 */
#include "services/TkbNowSystemConfig.h"
#include "tests/common/TestAppDir.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

#include <memory>

using ColorList = QList<QColor>;

// The live tool state: kinds and modes, attribute strings in both directions,
// the derived drawing colour and width, and the row-brush list editing.
class TestNowSystemConfig : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void constructionMakesThePencilCurrent();
    void kindSetsModeAndLastDrawKind_data();
    void kindSetsModeAndLastDrawKind();
    void unknownKindKeepsTheMode();

    void attributeStringRoundTrip_data();
    void attributeStringRoundTrip();
    void readingSetsTheFields();
    void shortStringKeepsMissingFields();
    void tableSizeHeldToTheBar_data();
    void tableSizeHeldToTheBar();
    void penWidthHeldToTheTools_data();
    void penWidthHeldToTheTools();
    void kindsWithoutLayoutWriteNothing();
    void settersWriteBackInMemoryOnly();

    void drawingWidth_data();
    void drawingWidth();
    void transparencyFormulasStaySeparate_data();
    void transparencyFormulasStaySeparate();
    void rowBrushAlphaLeavesDrawingColour();
    void rowBrushColorEditing_data();
    void rowBrushColorEditing();
    void rowBrushColorOnEmptyList();

    void oneDraw_data();
    void oneDraw();
    void reloadKeepsKindModeAndLastDrawKind();
    void backgroundGettersAndFills();

private:
    // Holds the application folder of the running test. It has to exist before a
    // TkbNowSystemConfig is built, as the constructor takes its paths and settings from there.
    std::unique_ptr<TestAppDir> app;
};

// Runs before each test and each data row. If the check fails, Qt Test skips the test body, so no
// test works without a valid folder.
void TestNowSystemConfig::init()
{
    app = std::make_unique<TestAppDir>();
    QVERIFY(app->isValid());
}

// Also runs after a failed test, so the old folder object is gone before init builds the next one.
void TestNowSystemConfig::cleanup()
{
    app.reset();
}

// Construction reads the strings of all tools checked here, then leaves kind 1 current. That is
// why the table, text and function fields are filled although the shared pen fields belong to the
// pencil.
void TestNowSystemConfig::constructionMakesThePencilCurrent()
{
    TkbNowSystemConfig c;
    QCOMPARE(c.nowMode, 1);
    QCOMPARE(c.nowKind, 1);
    QCOMPARE(c.lastDrawKind, 1);
    QCOMPARE(c.instrumentKind, 60);
    QCOMPARE(c.eraserKind, 2);
    QCOMPARE(c.shapeStyle, 37);
    QCOMPARE(c.captureTarget, 1);
    QCOMPARE(c.penCilAmend, false);
    // Pencil "#000000,01,00, 0, 0, 0" is what the shared attributes hold.
    QCOMPARE(c.penColor, QColor(Qt::black));
    QCOMPARE(c.penWidth, 1);
    QCOMPARE(c.drawWidth, 1);
    QCOMPARE(c.penAlpha, 0);
    QCOMPARE(c.drawColor, QColor(0, 0, 0, 255));
    // The other strings read at construction reached their fields.
    QCOMPARE(c.rowBrushColors, (ColorList{QColor(0xFF, 0x00, 0x80), QColor(0xFF, 0xFF, 0x00)}));
    QCOMPARE(c.rowBrushColorCount, 2);
    QCOMPARE(c.tableRows, 4);
    QCOMPARE(c.textFontFamily, QString("MS Sans Serif"));
    QCOMPARE(c.textPointSize, 18);
    QCOMPARE(c.textBold, true);
    QCOMPARE(c.functionExpression, QString("sin(x)"));
    QCOMPARE(c.symbolColor1, QColor(Qt::black));
    QCOMPARE(c.appDirPath, app->path());
    // These three paths end with a slash, so a file name can be appended directly. The recent path
    // below has none.
    QCOMPARE(c.picturesPath, app->path() + "/Pictures/");
    QCOMPARE(c.multimediaPath, app->path() + "/Multimedia/");
    QCOMPARE(c.templatePath, app->path() + "/Template Resourse/");
    QCOMPARE(c.recentFilePath, app->path() + "/recent");
    QVERIFY(c.resourceFilePath.isEmpty());
    QCOMPARE(c.playBackPosition, 1);
    QCOMPARE(c.windowMode, false);
}

void TestNowSystemConfig::kindSetsModeAndLastDrawKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("lastDraw"); // -1: unchanged
    // All these kinds share mode 1 and become the last drawing kind. Text is remembered in the
    // same way but has mode 4, so it gets a row of its own.
    for (int k : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 25, 72})
        QTest::addRow("kind %d", k) << k << 1 << k;
    QTest::newRow("text") << 16 << 4 << 16;
    QTest::newRow("select 71") << 71 << 2 << -1;
    QTest::newRow("select 75") << 75 << 2 << -1;
    QTest::newRow("eraser") << 73 << 3 << -1;
    QTest::newRow("fill") << 74 << 5 << -1;
    QTest::newRow("move page") << 76 << 6 << -1;
    QTest::newRow("enlarge page") << 77 << 7 << -1;
    QTest::newRow("shrink page") << 78 << 8 << -1;
}

void TestNowSystemConfig::kindSetsModeAndLastDrawKind()
{
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(int, lastDraw);
    TkbNowSystemConfig c;
    // Loading kind 2 first makes lastDrawKind differ from the 1 set at construction. A row with -1
    // then expects 2, which shows that selecting, erasing, filling or paging leaves the remembered
    // drawing tool alone.
    c.LoadKindActionIndex(2);
    c.LoadKindActionIndex(73); // a mode other than 1 before the switch
    c.LoadKindActionIndex(kind);
    QCOMPARE(c.nowKind, kind);
    QCOMPARE(c.nowMode, mode);
    QCOMPARE(c.lastDrawKind, lastDraw < 0 ? 2 : lastDraw);
}

// A number that stands for no tool is still stored as nowKind, but the mode stays at the 3 set by
// the eraser. lastDrawKind stays at the 1 from construction, so neither the eraser nor the unknown
// numbers replace it.
void TestNowSystemConfig::unknownKindKeepsTheMode()
{
    TkbNowSystemConfig c;
    c.LoadKindActionIndex(73);
    for (int k : {79, 6, 17, 20, 50, 100}) {
        c.LoadKindActionIndex(k);
        QCOMPARE(c.nowMode, 3);
        QCOMPARE(c.nowKind, k);
    }
    QCOMPARE(c.lastDrawKind, 1);
}

// The written form is normalised: colours in lower case, numbers without padding, flags as 1 or 0.
// Reading "#000000,01,00, 0, 0, 0" thus writes "#000000,1,0,0,0,0".
void TestNowSystemConfig::attributeStringRoundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("instrument");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("written");
    QTest::newRow("pencil") << 1 << 60 << "#000000,01,00, 0, 0, 0" << "#000000,1,0,0,0,0";
    QTest::newRow("pencil arrows") << 1 << 60 << "#12AB34,3,25,1,2,4" << "#12ab34,3,25,1,2,4";
    QTest::newRow("pen") << 2 << 60 << "#0000FF,02,00" << "#0000ff,2,0";
    // The brush layout has just colour and width, so the two further fields are ignored on reading
    // and not written back.
    QTest::newRow("brush pen") << 3 << 60 << "#FF0000,04,00,77" << "#ff0000,4";
    QTest::newRow("row pen") << 4 << 60 << "#000000,02,00" << "#000000,2,0";
    // The third field announces five colours but two follow. The writer counts the colours it
    // really has, so 5 becomes 2.
    QTest::newRow("row brush count passes") << 5 << 60 << "3,20,5,#FF0000,#00FF00"
                                            << "3,20,2,#ff0000,#00ff00";
    QTest::newRow("row brush default") << 5 << 60 << "2,0,2,#FF0080,#FFFF00"
                                       << "2,0,2,#ff0080,#ffff00";
    QTest::newRow("straight line") << 7 << 60 << "#000000,02,00,0,0,0,3,mm,0"
                                   << "#000000,2,0,0,0,0,3,mm,0";
    // Blanks around the unit are trimmed and the word true is written as 1.
    QTest::newRow("straight line shown") << 7 << 60 << "#ff0000,4,10,1,2,3,1, cm ,true"
                                         << "#ff0000,4,10,1,2,3,1,cm,1";
    QTest::newRow("symbols 8") << 8 << 60 << "#FF0000,#00ff00" << "#ff0000,#00ff00";
    QTest::newRow("symbols 25") << 25 << 60 << "#000000,#000000" << "#000000,#000000";
    QTest::newRow("shape") << 10 << 60 << "#008000,03,00,7" << "#008000,3,0,7";
    QTest::newRow("function") << 11 << 60 << "#FF0000,02,00,sin(x),-6.28,6.28"
                              << "#ff0000,2,0,sin(x),-6.28,6.28";
    QTest::newRow("elastic line") << 12 << 60 << "#008000,02,00,0,cm,0" << "#008000,2,0,0,cm,0";
    QTest::newRow("table") << 15 << 60 << "#008000,02,00,4,4" << "#008000,2,0,4,4";
    QTest::newRow("text") << 16 << 60 << "MS Sans Serif,18,#000000,1,0,0,0,0,0"
                          << "MS Sans Serif,18,#000000,1,0,0,0,0,0";
    // FALSE reads as 0 whatever its case, and x reads as 1 like any other word. The 2 comes back
    // as 2, so that field is kept as a number and not as a flag.
    QTest::newRow("text flags") << 16 << 60 << "DejaVu Sans,12,#0000FF,FALSE,x,0,1,2,true"
                                << "DejaVu Sans,12,#0000ff,0,1,0,1,2,1";
    QTest::newRow("dimension label") << 19 << 60 << "#0000FF,2,60,mm,1" << "#0000ff,2,60,mm,1";
    QTest::newRow("angle label") << 19 << 61 << "#0000FF,3,50,deg,2" << "#0000ff,3,50,deg,2";
    QTest::newRow("dividers") << 19 << 62 << "#0000FF,2,60,mm,1,0" << "#0000ff,2,60,mm,1,0";
    // The ruler string starts with colour and transparency and has no width, unlike the labels and
    // dividers above. Within kind 19 the instrument number, 60 to 66, selects the layout.
    QTest::newRow("ruler") << 19 << 63 << "#00FF00,60,mm,0" << "#00ff00,60,mm,0";
    QTest::newRow("protractor") << 19 << 64 << "#00FF00,60,1" << "#00ff00,60,1";
    QTest::newRow("set square 45") << 19 << 65 << "#00FF00,40,cm,2" << "#00ff00,40,cm,2";
    QTest::newRow("set square 30") << 19 << 66 << "#00FF00,60,mm,0" << "#00ff00,60,mm,0";
}

void TestNowSystemConfig::attributeStringRoundTrip()
{
    QFETCH(int, kind);
    QFETCH(int, instrument);
    QFETCH(QString, input);
    QFETCH(QString, written);
    TkbNowSystemConfig c;
    // Has to come before the kind is loaded, since kind 19 finds its string and layout through the
    // instrument number.
    c.instrumentKind = instrument;
    c.LoadKindActionIndex(kind);
    c.toFormatString(input);
    const QString out = c.AttributeToString(kind, false);
    QCOMPARE(out, written);
    // What the writer writes reads back into the same string.
    TkbNowSystemConfig d;
    // A second, fresh object makes sure the written string carries everything by itself, with
    // nothing left over from the fields of c.
    d.instrumentKind = instrument;
    d.LoadKindActionIndex(kind);
    d.toFormatString(out);
    QCOMPARE(d.AttributeToString(kind, false), written);
}

void TestNowSystemConfig::readingSetsTheFields()
{
    TkbNowSystemConfig c;
    c.toFormatString("#000000,01,00, 0, 0, 0");
    QCOMPARE(c.penWidth, 1);
    QCOMPARE(c.drawWidth, 1);
    QCOMPARE(c.drawColor.alpha(), 255);

    // 33 is a marker value. It is still there after the brush string has been read, although the
    // pencil and pen layouts do set this field.
    c.penAlpha = 33;
    c.LoadKindActionIndex(3);
    c.toFormatString("#FF0000,04,00");
    QCOMPARE(c.penColor, QColor(Qt::red));
    QCOMPARE(c.penWidth, 4);
    QCOMPARE(c.drawWidth, 8);
    QCOMPARE(c.penAlpha, 33); // not part of the brush layout

    c.LoadKindActionIndex(5);
    c.toFormatString("3,20,5,#FF0000,#00FF00");
    QCOMPARE(c.penWidth, 3);
    QCOMPARE(c.penAlpha, 20);
    // A transparency of 20 percent leaves 80 percent of 255, which is 204, and the row brush puts
    // it into each colour of its list.
    QCOMPARE(c.rowBrushColors, (ColorList{QColor(255, 0, 0, 204), QColor(0, 255, 0, 204)}));
    QCOMPARE(c.rowBrushColorCount, 2);

    c.LoadKindActionIndex(7);
    c.toFormatString("#000000,02,00,0,0,0,3,mm,0");
    QCOMPARE(c.lineDecimals, 3);
    QCOMPARE(c.lineUnit, QString("mm"));
    QCOMPARE(c.lineShowLength, false);
    QCOMPARE(c.drawWidth, 2);

    // 9 is a marker again. The ruler has no width field, so it must survive the reading below,
    // while alpha, unit and decimals are replaced.
    c.penWidth = 9;
    c.instrumentKind = 63;
    c.LoadKindActionIndex(19);
    c.toFormatString("#00FF00,60,cm,2");
    QCOMPARE(c.penAlpha, 60);
    QCOMPARE(c.rulerUnit, QString("cm"));
    QCOMPARE(c.rulerDecimals, 2);
    QCOMPARE(c.penWidth, 9);
    QCOMPARE(c.lastDrawKind, 19);

    c.LoadKindActionIndex(11);
    c.toFormatString("#FF0000,02,00,x*x,-1.5,0.25");
    QCOMPARE(c.functionStart, -1.5f);
    QCOMPARE(c.functionEnd, 0.25f);

    // Integers that do not convert read as 0; leading zeros are fine.
    c.LoadKindActionIndex(15);
    // Five fields go in: the colour becomes invalid, 007 is read as decimal 7, x gives 0, 12 is
    // taken as it is and abc gives 0. A bad field does not stop the ones behind it from being
    // read.
    c.toFormatString("bogus,007,x,12,abc");
    QVERIFY(!c.penColor.isValid());
    QCOMPARE(c.penWidth, 7);
    QCOMPARE(c.penAlpha, 0);
    QCOMPARE(c.tableRows, 12);
    QCOMPARE(c.tableColumns, 0);
}

void TestNowSystemConfig::shortStringKeepsMissingFields()
{
    TkbNowSystemConfig c;
    c.LoadKindActionIndex(15);
    c.toFormatString("#008000,02,00,6,7");
    // This string ends after the width. The fields it does not reach keep what the previous string
    // set, so the table stays at 6 by 7.
    c.toFormatString("#ff0000,3");
    QCOMPARE(c.penColor, QColor(Qt::red));
    QCOMPARE(c.penWidth, 3);
    QCOMPARE(c.penAlpha, 0);
    QCOMPARE(c.tableRows, 6);
    QCOMPARE(c.tableColumns, 7);
}

// A settings file written by hand cannot make the table tool draw a grid the
// document reader refuses: the sizes are held to what the table bar offers,
// on reading the string and through the setter alike.
void TestNowSystemConfig::tableSizeHeldToTheBar_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<int>("heldRows");
    QTest::addColumn<int>("heldColumns");
    // Taken from the class so the rows follow when the limit changes.
    const int most = TkbNowSystemConfig::MaxTableSide;
    QTest::newRow("on the bound") << QString::number(most) << QString::number(most) << most << most;
    QTest::newRow("300 x 300") << "300" << "300" << most << most;
    // The two sides are held separately: only the column count is too large and cut back, while
    // the 5 rows stay.
    QTest::newRow("one column more") << "5" << QString::number(most + 1) << 5 << most;
    // A negative size becomes 0 and not 1, so code using the fields must be ready for a table
    // without rows.
    QTest::newRow("negative") << "-7" << "2" << 0 << 2;
}

void TestNowSystemConfig::tableSizeHeldToTheBar()
{
    QFETCH(QString, rows);
    QFETCH(QString, columns);
    QFETCH(int, heldRows);
    QFETCH(int, heldColumns);
    TkbNowSystemConfig c;
    c.LoadKindActionIndex(15);
    c.toFormatString(QStringLiteral("#008000,02,00,%1,%2").arg(rows, columns));
    QCOMPARE(c.tableRows, heldRows);
    QCOMPARE(c.tableColumns, heldColumns);
    TkbNowSystemConfig set;
    set.LoadKindActionIndex(15);
    // The same numbers go through the setter, which has to hold them just as the reader does.
    set.toSetTableRowColumn(rows.toInt(), columns.toInt());
    QCOMPARE(set.tableRows, heldRows);
    QCOMPARE(set.tableColumns, heldColumns);
    // The stored string must carry the held sizes too, otherwise the excess would return at the
    // next reading. Its first three fields come from the table's own settings, loaded together
    // with kind 15.
    QCOMPARE(set.systemConfig.Table, QStringLiteral("#008000,2,0,%1,%2").arg(heldRows).arg(heldColumns));
}

void TestNowSystemConfig::kindsWithoutLayoutWriteNothing()
{
    TkbNowSystemConfig c;
    const QString pencilBefore = c.systemConfig.Pencil;
    const QString symbolsBefore = c.systemConfig.CharLineFrame;
    QVERIFY(c.AttributeToString(13, true).isEmpty());
    QVERIFY(c.AttributeToString(73, true).isEmpty());
    // 67 lies just past the instruments 60 to 66 that have a layout, so kind 19 gives an empty
    // string here.
    c.instrumentKind = 67;
    QVERIFY(c.AttributeToString(19, true).isEmpty());
    c.symbolColor1 = Qt::red;
    // For the symbol kinds the string is built and returned, yet CharLineFrame keeps its old value
    // even though the second argument is true.
    QCOMPARE(c.AttributeToString(8, true), QString("#ff0000,#000000"));
    QCOMPARE(c.systemConfig.CharLineFrame, symbolsBefore);
    QCOMPARE(c.systemConfig.Pencil, pencilBefore);
}

// Each setter rewrites the complete string of the current kind, so the string holds the changed
// field next to the ones loaded earlier. The settings file itself must not appear, as the last
// check shows.
void TestNowSystemConfig::settersWriteBackInMemoryOnly()
{
    const QString file = app->filePath("SystemSetting.cof");
    TkbNowSystemConfig c;
    c.LoadKindActionIndex(2);
    c.toSetPenColor(Qt::blue);
    c.toSetPenWidth(2);
    c.toSetPenAlpha(0);
    QCOMPARE(c.systemConfig.Pen, QString("#0000ff,2,0"));
    c.LoadKindActionIndex(1);
    c.toSetPenCilArrow(1, 2, 3);
    // The colour is black again although blue was set for the pen just before: loading kind 1
    // brought back the pencil's own string. One tool's settings do not leak into another's.
    QCOMPARE(c.systemConfig.Pencil, QString("#000000,1,0,1,2,3"));
    c.LoadKindActionIndex(7);
    c.toSetLineArrow(4, 5, 6);
    QCOMPARE(c.systemConfig.StraightLine, QString("#000000,2,0,4,5,6,3,mm,0"));
    c.LoadKindActionIndex(15);
    c.toSetTableRowColumn(3, 9);
    QCOMPARE(c.systemConfig.Table, QString("#008000,2,0,3,9"));
    c.instrumentKind = 60;
    c.LoadKindActionIndex(19);
    c.toSetPenColor(Qt::blue);
    // Instrument 60 directs the change to the dimension label, and its transparency, unit and
    // decimals stay as they were loaded.
    QCOMPARE(c.systemConfig.DimensionLabel, QString("#0000ff,2,60,mm,1"));
    QVERIFY(!QFile::exists(file));
}

// For the pencil and the row brush a width of 1 stays 1 and a larger one is doubled, so 3 becomes
// 6 and 4 becomes 8. Line and table draw with the width as set.
void TestNowSystemConfig::drawingWidth_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("drawWidth");
    QTest::newRow("pencil 1") << 1 << 1 << 1;
    QTest::newRow("pencil 3") << 1 << 3 << 6;
    QTest::newRow("row brush 4") << 5 << 4 << 8;
    QTest::newRow("table 3") << 15 << 3 << 3;
    QTest::newRow("line 1") << 7 << 1 << 1;
}

void TestNowSystemConfig::drawingWidth()
{
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(int, drawWidth);
    TkbNowSystemConfig c;
    c.LoadKindActionIndex(kind);
    c.toSetPenWidth(width);
    QCOMPARE(c.penWidth, width);
    QCOMPARE(c.drawWidth, drawWidth);
}

// Two roundings exist side by side. At 50 percent the exact value is 127.5: the drawing colour
// cuts it to 127, the row brush figures round it to 128. At 33 percent 170.85 gives 170 and 171.
// Merging the two formulas would change one of the results.
void TestNowSystemConfig::transparencyFormulasStaySeparate_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("drawAlpha");
    QTest::addColumn<int>("figureAlpha");
    QTest::newRow("0") << 0 << 255 << 255;
    QTest::newRow("20") << 20 << 204 << 204;
    QTest::newRow("50") << 50 << 127 << 128;
    QTest::newRow("60") << 60 << 102 << 102;
    QTest::newRow("33") << 33 << 170 << 171;
    QTest::newRow("100") << 100 << 0 << 0;
}

void TestNowSystemConfig::transparencyFormulasStaySeparate()
{
    QFETCH(int, percent);
    QFETCH(int, drawAlpha);
    QFETCH(int, figureAlpha);
    TkbNowSystemConfig c;
    c.LoadKindActionIndex(2);
    c.toSetPenColor(Qt::red);
    c.toSetPenAlpha(percent);
    QCOMPARE(c.drawColor, QColor(255, 0, 0, drawAlpha));
    // The transparency goes into drawColor only. penColor stays opaque, and the percentage is kept
    // apart in penAlpha.
    QCOMPARE(c.penColor.alpha(), 255);

    c.LoadKindActionIndex(5);
    c.toFormatString(QString("2,%1,1,#FF0000").arg(percent));
    QCOMPARE(c.rowBrushColors.first().alpha(), figureAlpha);
    QCOMPARE(c.drawColor.alpha(), drawAlpha);
}

// Through the setter, the row brush passes its new transparency to the list and leaves drawColor
// as it was. Reading a string is different: transparencyFormulasStaySeparate expects the drawing
// alpha to follow there.
void TestNowSystemConfig::rowBrushAlphaLeavesDrawingColour()
{
    TkbNowSystemConfig c;
    c.LoadKindActionIndex(5);
    const QColor drawBefore = c.drawColor;
    c.toSetPenAlpha(20);
    QCOMPARE(c.penAlpha, 20);
    for (const QColor &col : std::as_const(c.rowBrushColors))
        QCOMPARE(col.alpha(), 204);
    QCOMPARE(c.drawColor, drawBefore);
    QCOMPARE(c.systemConfig.RowBrush, QString("2,20,2,#ff0080,#ffff00"));
}

void TestNowSystemConfig::rowBrushColorEditing_data()
{
    const QColor r(255, 0, 0), g(0, 255, 0), b(0, 0, 255), w(255, 255, 255), y(255, 255, 0);
    QTest::addColumn<ColorList>("start");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("slot");
    QTest::addColumn<ColorList>("expected");
    // White means "no colour" in the last slot: the entry is removed instead of replaced.
    QTest::newRow("white in last slot removes it") << ColorList{r, g, b} << w << 2 << ColorList{r, g};
    QTest::newRow("white before last stays") << ColorList{r, g, b} << w << 0 << ColorList{w, g, b};
    QTest::newRow("replace keeps alpha") << ColorList{r, g, b} << y << 1 << ColorList{r, y, b};
    // Slot 5 of a list with three colours: slots 3 and 4 are filled with white and yellow lands in
    // slot 5, which makes six entries.
    QTest::newRow("beyond the end pads with white") << ColorList{r, g, b} << y << 5
                                                   << ColorList{r, g, b, w, w, y};
    // Setting white past the end must not pad either, otherwise the list would grow by entries
    // that mean nothing.
    QTest::newRow("white beyond the end adds nothing") << ColorList{r, g, b} << w << 4
                                                       << ColorList{r, g, b};
    // The list is not left empty after an edit. Removing its single colour puts six whites in its
    // place.
    QTest::newRow("last colour removed gives six whites") << ColorList{r} << w << 0
                                                          << ColorList{w, w, w, w, w, w};
    // Removing green leaves red and white, and that white is now last, so it goes as well and red
    // alone remains.
    QTest::newRow("trailing whites dropped") << ColorList{r, w, g} << w << 2 << ColorList{r};
}

void TestNowSystemConfig::rowBrushColorEditing()
{
    QFETCH(ColorList, start);
    QFETCH(QColor, color);
    QFETCH(int, slot);
    QFETCH(ColorList, expected);
    TkbNowSystemConfig c;
    c.LoadKindActionIndex(5);
    // Half transparent list; a new colour takes the first colour's alpha.
    c.rowBrushColors.clear();
    // The colour is copied on purpose, so setting the alpha does not alter the row's start list,
    // whose size is used again below.
    for (QColor col : start) {
        col.setAlpha(100);
        c.rowBrushColors.append(col);
    }
    // The list was filled past the reader, so the count has to be brought in line by hand before
    // the setter runs.
    c.rowBrushColorCount = c.rowBrushColors.size();
    c.toSetRowBrushColor(color, slot);

    QCOMPARE(c.rowBrushColors.size(), expected.size());
    QCOMPARE(c.rowBrushColorCount, expected.size());
    const bool sixWhites = start.size() == 1 && expected.size() == 6;
    for (int i = 0; i < expected.size(); ++i) {
        const QColor got = c.rowBrushColors.at(i);
        // Compares red, green and blue alone, since the expected colours are opaque. The alpha is
        // checked on its own below.
        QCOMPARE(got.rgb() & 0xFFFFFF, expected.at(i).rgb() & 0xFFFFFF);
        // Padding and the refill are opaque; everything else keeps alpha 100.
        const bool padding = i >= start.size() && i < expected.size() - 1;
        // With yellow set in slot 5 of three colours, entries 3 and 4 are padding and have alpha
        // 255, while the new entry 5 takes 100 from the first colour.
        QCOMPARE(got.alpha(), (padding || sixWhites) ? 255 : 100);
    }
    QCOMPARE(c.systemConfig.RowBrush, c.AttributeToString(5, false));
}

void TestNowSystemConfig::rowBrushColorOnEmptyList()
{
    TkbNowSystemConfig c;
    c.LoadKindActionIndex(5);
    // A count of 0 with no colours behind it gives an empty list and a transparency of 50 percent.
    c.toFormatString("2,50,0");
    QVERIFY(c.rowBrushColors.isEmpty());
    c.toSetRowBrushColor(Qt::red, 0);
    // There is no first colour to take the alpha from, so it comes from the 50 percent: 127.5
    // rounded up to 128, the row brush formula and not the drawing one.
    QCOMPARE(c.rowBrushColors, (ColorList{QColor(255, 0, 0, 128)}));
    QCOMPARE(c.rowBrushColorCount, 1);
}

// Kind 19 depends on the instrument: ruler and set square count, dimension label and dividers do
// not. Of the kinds listed, GetOneDraw1 is true just for 13 and 14, so it is the narrower of the
// two.
void TestNowSystemConfig::oneDraw_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("instrument");
    QTest::addColumn<bool>("oneDraw");
    QTest::addColumn<bool>("oneDraw1");
    QTest::newRow("ruler") << 19 << 63 << true << false;
    QTest::newRow("set square 66") << 19 << 66 << true << false;
    QTest::newRow("dimension label") << 19 << 60 << false << false;
    QTest::newRow("dividers") << 19 << 62 << false << false;
    QTest::newRow("pie") << 13 << 60 << true << true;
    QTest::newRow("bar") << 14 << 60 << true << true;
    QTest::newRow("table") << 15 << 60 << true << false;
    QTest::newRow("symbol") << 25 << 60 << true << false;
    QTest::newRow("resource") << 18 << 60 << true << false;
    QTest::newRow("pencil") << 1 << 60 << false << false;
    QTest::newRow("text") << 16 << 60 << false << false;
}

void TestNowSystemConfig::oneDraw()
{
    QFETCH(int, kind);
    QFETCH(int, instrument);
    QFETCH(bool, oneDraw);
    QFETCH(bool, oneDraw1);
    TkbNowSystemConfig c;
    c.instrumentKind = instrument;
    c.LoadKindActionIndex(kind);
    QCOMPARE(c.GetOneDraw(), oneDraw);
    QCOMPARE(c.GetOneDraw1(), oneDraw1);
    // Written directly, which leaves the kind unchanged. GetOneDraw also asks for mode 1 and turns
    // false, while GetOneDraw1 goes by the kind and keeps its answer.
    c.nowMode = 2;
    QCOMPARE(c.GetOneDraw(), false);
    QCOMPARE(c.GetOneDraw1(), oneDraw1);
}

void TestNowSystemConfig::reloadKeepsKindModeAndLastDrawKind()
{
    TkbNowSystemConfig c;
    c.LoadKindActionIndex(2);
    // The eraser makes the current kind differ from the last drawing kind, so the reload has to
    // keep two separate values.
    c.LoadKindActionIndex(73);
    // Neither 9 nor 40 is the value from construction, which was 2 and 37, so a reload that reset
    // these fields would be noticed.
    c.eraserKind = 9;
    c.shapeStyle = 40;
    {
        // The scope matters: QSettings writes its changes to the file at the latest when it is
        // destroyed, and that has to happen before the reload below reads it.
        QSettings ini(app->filePath("SystemSetting.cof"), QSettings::IniFormat);
        ini.setValue("LastSet/Pen", "#00FF00,05,10");
        ini.setValue("DistributeSet/BKColor", "#101010");
    }
    c.setNowSystemConfig();
    QCOMPARE(c.nowKind, 73);
    QCOMPARE(c.nowMode, 3);
    QCOMPARE(c.lastDrawKind, 2);
    QCOMPARE(c.eraserKind, 9);
    QCOMPARE(c.shapeStyle, 40);
    // The reload keeps the string exactly as it stands in the file. It is put into normal form
    // only when the writer builds it again.
    QCOMPARE(c.systemConfig.Pen, QString("#00FF00,05,10"));
    QCOMPARE(c.getPageAttriBackColor(), QColor("#101010"));

    c.LoadKindActionIndex(2);
    QCOMPARE(c.penColor, QColor(Qt::green));
    // The 05 from the file is read as 5 and doubled for the pen.
    QCOMPARE(c.drawWidth, 10);
    // Reloading with a drawing tool active must bring its attributes back into the shared fields,
    // not leave another tool's values there.
    c.setNowSystemConfig();
    QCOMPARE(c.nowKind, 2);
    QCOMPARE(c.nowMode, 1);
    QCOMPARE(c.penColor, QColor(Qt::green)); // the pen is current again
}

void TestNowSystemConfig::backgroundGettersAndFills()
{
    {
        // The file is written and closed before the object is built, because the constructor reads
        // it.
        QSettings ini(app->filePath("SystemSetting.cof"), QSettings::IniFormat);
        ini.setValue("DistributeSet/BKBmpFilePath", "/tmp/back.png");
        ini.setValue("DistributeSet/MainToolAlpha", false);
    }
    TkbNowSystemConfig c;
    QCOMPARE(c.getPageAttriBackPicPath(), QString("/tmp/back.png"));
    // The file above names a picture but no colour, so the colour falls back to white on its own.
    QCOMPARE(c.getPageAttriBackColor(), QColor(Qt::white));
    QCOMPARE(c.getMainToolAlpha(), false);
    c.setMainToolAlpha(true);
    QCOMPARE(c.getMainToolAlpha(), true);

    // Tool and page have separate fill attributes that start with the same style. They differ in
    // colour, black against white, and in the flag that tells which of the two an object is.
    QCOMPARE(c.toolFillAttri.getFillStyle(), 1);
    QCOMPARE(c.toolFillAttri.getColorFillColor(), QColor(Qt::black));
    QCOMPARE(c.toolFillAttri.isPageFill(), false);
    QCOMPARE(c.pageFillAttri.getFillStyle(), 1);
    QCOMPARE(c.pageFillAttri.getColorFillColor(), QColor(Qt::white));
    QCOMPARE(c.pageFillAttri.isPageFill(), true);
}

// A settings file written by hand cannot make a tool draw a stroke wider
// than the readers take: the pen width read from any kind's string is held
// to the widest the width bar and the dialogs offer.
void TestNowSystemConfig::penWidthHeldToTheTools_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("held");
    QTest::newRow("pencil on the bound") << 1 << "#000000,10,00,0,0,0" << 10;
    QTest::newRow("pencil 500 wide") << 1 << "#000000,500,00,0,0,0" << 10;
    QTest::newRow("fountain pen 11 wide") << 2 << "#0000ff,11,0" << 10;
    QTest::newRow("writing brush 1000 wide") << 3 << "#FF0000,1000,00" << 10;
    QTest::newRow("row pen 999 wide") << 4 << "#FF0000,999,00" << 10;
    // The row brush string begins with the width and not with a colour, so the limit has to work
    // on a different field than in the other rows.
    QTest::newRow("row brush 300 wide") << 5 << "300,20,2,#FF0000,#00FF00" << 10;
    // Below zero the width is held to 0, so the range is 0 to 10.
    QTest::newRow("line negative") << 7 << "#000000,-5,00,0,0,0" << 0;
    QTest::newRow("table 40 wide") << 15 << "#008000,40,00,3,3" << 10;
}

void TestNowSystemConfig::penWidthHeldToTheTools()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, held);
    TkbNowSystemConfig c;
    c.LoadKindActionIndex(kind);
    c.toFormatString(text);
    QCOMPARE(c.penWidth, held);
    // The largest width of 10 is at most doubled for drawing, so 20 is the widest stroke that may
    // come out of any string.
    QVERIFY(c.drawWidth <= 20);
}

// Supplies main() for this test program. The moc file follows because the Q_OBJECT class is
// defined in this source file, and it has to come after that class.
QTEST_MAIN(TestNowSystemConfig)
#include "tst_nowsystemconfig.moc"
