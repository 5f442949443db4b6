#include "tests/engine/WiredBoard.h"

#include "document/CFillAttributeClass.h"
#include "properties/CColorNameCombo.h"
#include "properties/CFillBackGird.h"
#include "properties/CFillGirdColor.h"
#include "properties/CFillGirdModule.h"
#include "properties/CFillToolBar.h"
#include "properties/CFillToolColor.h"
#include "properties/CFillToolColorModule.h"
#include "properties/CGradientModule.h"
#include "properties/CPictureFill.h"
#include "properties/FillCommon.h"
#include "properties/QtGradientEditor.h"
#include "services/TkbNowSystemConfig.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The fill bar: its layout, what each module's buttons pour into the fill
// tool's fill and the page background, and the dialogs they open.
class TestFillBar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void layout_data();
    void layout();
    void startsWithFirstColourChecked();
    void colourButtons_data();
    void colourButtons();
    void pageChoicesReachThePage();
    void pageBackgroundUndoes();
    void secondClickOpensThePalette();
    void paletteWritesSlotAndStaysOnScreen();
    void gradientButtons_data();
    void gradientButtons();
    void gradientStyleClassification_data();
    void gradientStyleClassification();
    void gradientEditorEditsTheSlot();
    void hatchButtons_data();
    void hatchButtons();
    void hatchDialogs();
    void unnamedColourSurvivesTheDialog();
    void pictureButtons();

private:
    qint64 clock = 0;
};

void TestFillBar::init()
{
    clock = 100000;
    FillCommon::clickClock = [this] { return clock; };
    FillCommon::availableArea = [](const QPoint &) { return QRect(0, 0, 1920, 1040); };
    FillCommon::runDialog = [](QDialog *) { return 0; };
}

void TestFillBar::layout_data()
{
    QTest::addColumn<int>("orientation");
    QTest::newRow("horizontal") << 0;
    QTest::newRow("vertical") << 1;
}

void TestFillBar::layout()
{
    QFETCH(int, orientation);
    CFillToolBar bar;
    bar.toSortCtrl(orientation);
    const bool row = orientation == 0;
    QCOMPARE(bar.size(), row ? QSize(360, 48) : QSize(48, 360));
    QWidget *modules[] = {bar.colorModule(), bar.gradientModule(), bar.girdModule(), bar.pictureModule()};
    const int starts[] = {0, 92, 184, 276};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(modules[i]->geometry(), row ? QRect(starts[i], 0, 88, 48) : QRect(0, starts[i], 48, 88));
    const int separators[] = {89, 181, 273};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(bar.separator(i)->geometry(),
                 row ? QRect(separators[i], 0, 2, 48) : QRect(0, separators[i], 48, 2));
    // Slots: two rows of three (two columns when vertical), More beside them.
    CFillModuleFrame *colour = bar.colorModule();
    QCOMPARE(colour->quickButton(3)->geometry(), row ? QRect(2, 25, 22, 22) : QRect(25, 2, 22, 22));
    QCOMPARE(colour->moreButton()->geometry(), row ? QRect(71, 2, 16, 44) : QRect(2, 71, 44, 16));
    QCOMPARE(bar.pictureModule()->moreButton()->geometry(), row ? QRect(61, 2, 16, 44) : QRect(2, 61, 44, 16));
    // Every button lies inside the bar.
    for (QToolButton *b : bar.findChildren<QToolButton *>()) {
        const QRect inBar(b->mapTo(&bar, QPoint(0, 0)), b->size());
        QVERIFY2(bar.rect().contains(inBar), qPrintable(b->objectName()));
    }
}

void TestFillBar::startsWithFirstColourChecked()
{
    CFillToolBar bar;
    QCOMPARE(bar.exclusiveGroup()->checkedButton(), bar.colorModule()->quickButton(0));
    bar.gradientModule()->quickButton(2)->click();
    QCOMPARE(bar.exclusiveGroup()->checkedButton(), bar.gradientModule()->quickButton(2));
    QVERIFY(!bar.colorModule()->quickButton(0)->isChecked());
    bar.colorModule()->moreButton()->click();
    QCOMPARE(bar.exclusiveGroup()->checkedButton(), bar.gradientModule()->quickButton(2));
    delete bar.colorModule()->palette();
}

void TestFillBar::colourButtons_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("tool blue") << 17 << 2 << 1 << QColor(Qt::blue);
    QTest::newRow("tool sixth clears, keeps colour") << 17 << 5 << 0 << QColor(1, 2, 3);
    QTest::newRow("page red") << 16 << 1 << 1 << QColor(Qt::red);
    QTest::newRow("page sixth whitens") << 16 << 5 << 1 << QColor(Qt::white);
    QTest::newRow("no target") << 0 << 1 << 2 << QColor(1, 2, 3);
}

void TestFillBar::colourButtons()
{
    QFETCH(int, target);
    QFETCH(int, slot);
    QFETCH(int, style);
    QFETCH(QColor, colour);
    TkbNowSystemConfig config;
    for (CFillAttributeClass *f : {&config.toolFillAttri, &config.pageFillAttri}) {
        f->setFillStyle(2);
        f->setColorFillColor(QColor(1, 2, 3));
    }
    CFillToolBar bar;
    bar.setNowSystemConfig(&config);
    bar.setNowFillStyle(target);
    bar.colorModule()->quickButton(slot)->click();
    CFillAttributeClass &chosen = target == 16 ? config.pageFillAttri : config.toolFillAttri;
    CFillAttributeClass &other = target == 16 ? config.toolFillAttri : config.pageFillAttri;
    QCOMPARE(chosen.getFillStyle(), style);
    QCOMPARE(chosen.getColorFillColor(), colour);
    QCOMPARE(other.getFillStyle(), 2);
}

void TestFillBar::pageChoicesReachThePage()
{
    WiredBoard board;
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    FillCommon::runOpenPicture = [picture] { return picture; };
    CFillToolBar bar;
    bar.setNowSystemConfig(board.config());
    bar.setNowFillStyle(16);
    const qsizetype before = board.log()->size();
    bar.colorModule()->quickButton(1)->click();
    clock += 1000;
    bar.colorModule()->quickButton(1)->click(); // the same colour again is one more step
    clock += 1000;
    bar.gradientModule()->quickButton(0)->click();
    clock += 1000;
    bar.girdModule()->quickButton(2)->click();
    clock += 1000;
    bar.pictureModule()->pictureButton()->click();
    QCOMPARE(board.log()->size(), before + 5);
    CFillAttributeClass *pageFill = board.manager->getBoardPageAttri()->getFillAttri();
    QCOMPARE(pageFill->getFillStyle(), 3);
    QVERIFY(pageFill != &board.config()->pageFillAttri);
    // The fill tool's bar leaves the page alone.
    CFillToolBar toolBar;
    toolBar.setNowSystemConfig(board.config());
    toolBar.setNowFillStyle(17);
    toolBar.colorModule()->quickButton(2)->click();
    QCOMPARE(board.log()->size(), before + 5);
    FillCommon::runOpenPicture = [] { return QString(); };
}

void TestFillBar::pageBackgroundUndoes()
{
    WiredBoard board;
    CFillToolBar bar;
    bar.setNowSystemConfig(board.config());
    bar.setNowFillStyle(16);
    auto pageFill = [&board] { return board.manager->getBoardPageAttri()->getFillAttri(); };
    const int startStyle = pageFill()->getFillStyle();
    const QColor startColour = pageFill()->getColorFillColor();
    bar.colorModule()->quickButton(1)->click(); // red
    clock += 1000;
    bar.girdModule()->quickButton(0)->click(); // horizontal lines
    QCOMPARE(pageFill()->getFillStyle(), 2);
    board.manager->UnDo_CallBack();
    QCOMPARE(pageFill()->getFillStyle(), 1);
    QCOMPARE(pageFill()->getColorFillColor(), QColor(Qt::red));
    board.manager->UnDo_CallBack();
    QCOMPARE(pageFill()->getFillStyle(), startStyle);
    QCOMPARE(pageFill()->getColorFillColor(), startColour);
    board.manager->ReDo_CallBack();
    QCOMPARE(pageFill()->getColorFillColor(), QColor(Qt::red));
    board.manager->ReDo_CallBack();
    QCOMPARE(pageFill()->getFillStyle(), 2);
}

void TestFillBar::secondClickOpensThePalette()
{
    TkbNowSystemConfig config;
    CFillToolBar bar;
    bar.setNowSystemConfig(&config);
    bar.setNowFillStyle(17);
    CFillToolColorModule *m = bar.colorModule();
    m->quickButton(2)->click();
    QVERIFY(!m->palette());
    clock += 499;
    config.toolFillAttri.setColorFillColor(Qt::gray);
    m->quickButton(2)->click();
    QVERIFY(m->palette()); // opened instead of applying
    QCOMPARE(config.toolFillAttri.getColorFillColor(), QColor(Qt::gray));
    delete m->palette();
    clock += 500;
    m->quickButton(2)->click();
    QVERIFY(!m->palette());
    QCOMPARE(config.toolFillAttri.getColorFillColor(), QColor(Qt::blue));
    // Another slot within 499 ms applies; a clock going backwards never opens.
    clock += 10;
    m->quickButton(3)->click();
    QVERIFY(!m->palette());
    clock -= 100;
    m->quickButton(3)->click();
    QVERIFY(!m->palette());
    // The sixth button never opens it.
    m->quickButton(5)->click();
    m->quickButton(5)->click();
    QVERIFY(!m->palette());
}

void TestFillBar::paletteWritesSlotAndStaysOnScreen()
{
    TkbNowSystemConfig config;
    CFillToolBar bar;
    bar.setNowSystemConfig(&config);
    bar.setNowFillStyle(17);
    bar.move(1900, 1030); // the bottom right corner of the screen
    bar.show();
    CFillToolColorModule *m = bar.colorModule();
    m->setSelBtnOrd(4);
    m->moreButton()->click();
    CFillToolColor *palette = m->palette();
    QVERIFY(palette);
    // Below the module it would leave the screen: it is pushed back inside.
    // (The offscreen platform adds a 2-pixel window margin on showing.)
    const QPoint inside(1920 - 216, 1040 - 165);
    QVERIFY((palette->pos() - inside).manhattanLength() <= 4);
    palette->swatch(16)->click(); // red
    QTRY_VERIFY(!m->palette()); // closed and deleted
    QCOMPARE(m->slotColor(4), QColor(255, 0, 0));
    QCOMPARE(m->quickButton(4)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(255, 0, 0));
    QCOMPARE(config.toolFillAttri.getColorFillColor(), QColor(255, 0, 0));
    // "More Colors...": cancelled changes nothing and keeps the palette open.
    m->moreButton()->click();
    palette = m->palette();
    FillCommon::runColorDialog = [](const QColor &, QWidget *) { return QColor(); };
    palette->customButton()->click();
    QCOMPARE(m->slotColor(4), QColor(255, 0, 0));
    FillCommon::runColorDialog = [](const QColor &, QWidget *) { return QColor(10, 20, 30); };
    palette->customButton()->click();
    QCOMPARE(m->slotColor(4), QColor(10, 20, 30));
    QCOMPARE(config.toolFillAttri.getColorFillColor(), QColor(10, 20, 30));
    QVERIFY(m->palette());
    delete m->palette();
}

void TestFillBar::gradientButtons_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("gradientStyle");
    QTest::newRow("01 horizontal") << 0 << 1;
    QTest::newRow("02 vertical") << 1 << 2;
    QTest::newRow("03 diagonal") << 2 << 3;
    QTest::newRow("04 rising") << 3 << 4;
    QTest::newRow("05 as 03") << 4 << 3;
    QTest::newRow("06 as 03") << 5 << 3;
}

void TestFillBar::gradientButtons()
{
    QFETCH(int, slot);
    QFETCH(int, gradientStyle);
    TkbNowSystemConfig config;
    CFillToolBar bar;
    bar.setNowSystemConfig(&config);
    bar.setNowFillStyle(17);
    bar.gradientModule()->quickButton(slot)->click();
    const CFillAttributeClass &f = config.toolFillAttri;
    QCOMPARE(f.getFillStyle(), 4);
    QCOMPARE(f.getGradientFillStyle(), gradientStyle);
    QCOMPARE(f.getGradientFillCount(), 2);
    QCOMPARE(*f.getGradientFillColoList(), (QList<QColor>{Qt::black, Qt::white}));
    QCOMPARE(*f.getGradientFillPosList(), (QList<float>{0.0f, 1.0f}));
}

void TestFillBar::gradientStyleClassification_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("final");
    QTest::addColumn<int>("style");
    QTest::newRow("horizontal") << QPointF(0, 0) << QPointF(22, 0) << 1;
    QTest::newRow("vertical") << QPointF(0, 0) << QPointF(0, 22) << 2;
    QTest::newRow("down") << QPointF(0, 0) << QPointF(22, 22) << 3;
    QTest::newRow("up") << QPointF(0, 22) << QPointF(22, 0) << 4;
    QTest::newRow("near origin counts for 3") << QPointF(1e-13, -1e-13) << QPointF(5, 5) << 3;
    QTest::newRow("near origin counts for 2") << QPointF(-1e-13, 1e-13) << QPointF(0, 5) << 2;
    QTest::newRow("4 needs exact zero x") << QPointF(1e-13, 22) << QPointF(22, 0) << 1;
    QTest::newRow("4 needs exact zero final y") << QPointF(0, 22) << QPointF(22, 1e-13) << 1;
    QTest::newRow("backwards") << QPointF(22, 0) << QPointF(0, 0) << 1;
    QTest::newRow("point") << QPointF(0, 0) << QPointF(0, 0) << 1;
}

void TestFillBar::gradientStyleClassification()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, final);
    QFETCH(int, style);
    QCOMPARE(CGradientModule::gradientStyleOf(QLinearGradient(start, final)), style);
}

void TestFillBar::gradientEditorEditsTheSlot()
{
    TkbNowSystemConfig config;
    CFillToolBar bar;
    bar.setNowSystemConfig(&config);
    bar.setNowFillStyle(17);
    CGradientModule *m = bar.gradientModule();
    int opened = 0;
    int shownType = -1;
    FillCommon::runDialog = [&opened, &shownType](QDialog *d) {
        ++opened;
        auto *editor = qobject_cast<lumenta::QtGradientEditor *>(d);
        if (!editor)
            return 0;
        shownType = editor->returnFillType();
        editor->form().fillType->setCurrentIndex(1);
        editor->controller()->setGradientStops(
            {{0.0, Qt::red}, {0.5, Qt::green}, {1.0, Qt::blue}});
        return 1;
    };
    m->quickButton(0)->click();
    clock += 200;
    m->quickButton(0)->click(); // second click: editor, then apply
    QCOMPARE(opened, 1);
    QCOMPARE(shownType, 0);
    QCOMPARE(m->slotGradient(0).finalStop(), QPointF(0, 22));
    QCOMPARE(config.toolFillAttri.getGradientFillStyle(), 2);
    QCOMPARE(config.toolFillAttri.getGradientFillCount(), 3);
    QCOMPARE(config.toolFillAttri.getGradientFillColoList()->at(1), QColor(Qt::green));
    const QImage icon = m->quickButton(0)->icon().pixmap(16, 16).toImage();
    QVERIFY(icon.pixelColor(8, 0).red() > 150 && icon.pixelColor(8, 0).blue() < 100);
    QVERIFY(icon.pixelColor(8, 15).blue() > 150 && icon.pixelColor(8, 15).red() < 100);
    // Cancelled: nothing changes.
    FillCommon::runDialog = [](QDialog *) { return 0; };
    m->moreButton()->click();
    QCOMPARE(m->slotGradient(0).stops().size(), 3);
    // Direction 3 gives the rising diagonal, and the editor opened again shows it.
    FillCommon::runDialog = [](QDialog *d) {
        static_cast<lumenta::QtGradientEditor *>(d)->form().fillType->setCurrentIndex(3);
        return 1;
    };
    m->moreButton()->click();
    QCOMPARE(m->slotGradient(0).start(), QPointF(0, 22));
    QCOMPARE(config.toolFillAttri.getGradientFillStyle(), 4);
    QLinearGradient g = m->slotGradient(0);
    lumenta::QtGradientEditor again(nullptr, &g);
    QCOMPARE(again.returnFillType(), 3);
}

void TestFillBar::hatchButtons_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("slot");
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("lineStyle");
    QTest::newRow("tool 05") << 17 << 4 << 2.0f << 5 << 1;
    QTest::newRow("page 03") << 16 << 2 << 2.0f << 100 << 0;
}

void TestFillBar::hatchButtons()
{
    QFETCH(int, target);
    QFETCH(int, slot);
    QFETCH(float, width);
    QFETCH(int, spacing);
    QFETCH(int, lineStyle);
    TkbNowSystemConfig config;
    CFillToolBar bar;
    bar.setNowSystemConfig(&config);
    bar.setNowFillStyle(target);
    bar.girdModule()->quickButton(slot)->click();
    const CFillAttributeClass &f = target == 16 ? config.pageFillAttri : config.toolFillAttri;
    QCOMPARE(f.getFillStyle(), 2);
    QCOMPARE(f.getHatchFillStyle(), slot + 1);
    QCOMPARE(f.getHatchFillForeColor(), QColor(Qt::black));
    QCOMPARE(f.getHatchFillBackColor(), QColor(Qt::white));
    QCOMPARE(f.getPenWidth(), width);
    QCOMPARE(int(f.getHatchFillWidth0()), spacing);
    QCOMPARE(f.getHatchFillLineStyle(), lineStyle);
}

void TestFillBar::hatchDialogs()
{
    TkbNowSystemConfig config;
    CFillToolBar page;
    page.setNowSystemConfig(&config);
    page.setNowFillStyle(16);
    CFillGirdModule *m = page.girdModule();
    m->quickButton(1)->click();
    int shownSpace = 0;
    FillCommon::runDialog = [&shownSpace](QDialog *d) {
        auto *grid = qobject_cast<CFillBackGird *>(d);
        if (!grid)
            return 0;
        shownSpace = grid->lineSpaceBox()->value();
        grid->lineSpaceBox()->setValue(4);
        grid->lineWidthBox()->setValue(3);
        grid->lineStyleBox()->setCurrentIndex(2);
        return 1;
    };
    m->moreButton()->click();
    QCOMPARE(shownSpace, 2); // 100 page pixels
    const CFillAttributeClass &f = config.pageFillAttri;
    QCOMPARE(f.getHatchFillStyle(), 2);
    QCOMPARE(f.getPenWidth(), 3.0f);
    QCOMPARE(int(f.getHatchFillWidth0()), 200);
    QCOMPARE(f.getHatchFillLineStyle(), 2);
    clock += 1000;
    m->quickButton(0)->click();
    QCOMPARE(f.getPenWidth(), 2.0f);
    QCOMPARE(int(f.getHatchFillWidth0()), 100);
    clock += 1000;
    m->quickButton(1)->click();
    QCOMPARE(int(f.getHatchFillWidth0()), 200);
    // The fill tool's bar asks for colours only; every slot uses them.
    CFillToolBar tool;
    tool.setNowSystemConfig(&config);
    tool.setNowFillStyle(17);
    FillCommon::runDialog = [](QDialog *d) {
        auto *colours = qobject_cast<CFillGirdColor *>(d);
        if (!colours)
            return 0;
        colours->setFrontColor(QStringLiteral("red"));
        colours->setBackColor(QStringLiteral("yellow"));
        return 1;
    };
    tool.girdModule()->moreButton()->click();
    QCOMPARE(config.toolFillAttri.getHatchFillForeColor(), QColor(Qt::red));
    clock += 1000;
    tool.girdModule()->quickButton(3)->click();
    QCOMPARE(config.toolFillAttri.getHatchFillBackColor(), QColor(Qt::yellow));
    QCOMPARE(config.toolFillAttri.getHatchFillStyle(), 4);
    // Spacing arithmetic of the grid dialog.
    CFillBackGird grid;
    grid.setLineSpace(130);
    QCOMPARE(grid.lineSpace(), 100);
    grid.setLineSpace(10);
    QCOMPARE(grid.lineSpace(), 50);
    grid.setLineSpace(900);
    QCOMPARE(grid.lineSpace(), 250);
}

void TestFillBar::unnamedColourSurvivesTheDialog()
{
    CFillGirdColor dialog;
    dialog.setFrontColor(QColor(1, 2, 3)); // no colour name gives it
    QCOMPARE(dialog.frontCombo()->currentIndex(), -1);
    QCOMPARE(dialog.frontColor(), QColor(1, 2, 3));
    dialog.setFrontColor(QStringLiteral("White")); // names are case-sensitive
    QCOMPARE(dialog.frontCombo()->currentIndex(), -1);
    dialog.setBackColor(QColor(Qt::white));
    QCOMPARE(dialog.backColor(), QColor(Qt::white));
    QCOMPARE(CColorNameCombo::nameOf(QColor(Qt::white)), QStringLiteral("white"));
}

void TestFillBar::pictureButtons()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("a.png"));
    const QString second = dir.filePath(QStringLiteral("b.png"));
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(first);
    red.save(second);
    QStringList answers;
    int asked = 0;
    FillCommon::runOpenPicture = [&] {
        ++asked;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    };
    TkbNowSystemConfig config;
    CFillToolBar bar;
    bar.setNowSystemConfig(&config);
    bar.setNowFillStyle(17);
    CPictureFill *m = bar.pictureModule();
    m->pictureButton()->click(); // cancelled
    QCOMPARE(asked, 1);
    QVERIFY(m->lastPicture().isEmpty());
    answers << first;
    m->pictureButton()->click();
    QCOMPARE(asked, 2);
    QCOMPARE(config.toolFillAttri.getFillStyle(), 3);
    QVERIFY(config.toolFillAttri.getPicFillImage() && !config.toolFillAttri.getPicFillImage()->isNull());
    m->pictureButton()->click(); // pours again without asking
    QCOMPARE(asked, 2);
    QVERIFY(m->pictureButton()->isChecked());
    answers << second;
    m->moreButton()->click();
    QCOMPARE(m->lastPicture(), second);
    // A remembered picture that has gone asks again instead of pouring nothing.
    QFile::remove(second);
    config.toolFillAttri.setFillStyle(1);
    m->pictureButton()->click();
    QCOMPARE(asked, 4);
    QCOMPARE(config.toolFillAttri.getFillStyle(), 1);
    FillCommon::runOpenPicture = [] { return QString(); };
}

QTEST_MAIN(TestFillBar)
#include "tst_fillbar.moc"
