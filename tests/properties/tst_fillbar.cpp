#include "properties/CFillToolBar.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/TestAppDir.h"

#include <QColorDialog>
#include <QToolButton>
#include <QtTest>

// The fill bar: the fill tool's and the page background's colour fill.
class TestFillBar : public QObject
{
    Q_OBJECT
private slots:
    void layout();
    void swatchSetsTheChosenFill_data();
    void swatchSetsTheChosenFill();
    void colourDialog();
};

void TestFillBar::layout()
{
    CFillToolBar bar;
    bar.toSortCtrl(0);
    QCOMPARE(bar.size(), QSize(360, 48));
    QVERIFY(bar.moreButton()->geometry().right() < 360);
    bar.toSortCtrl(1);
    QCOMPARE(bar.size(), QSize(48, 360));
    QVERIFY(bar.moreButton()->geometry().bottom() < 360);
}

void TestFillBar::swatchSetsTheChosenFill_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("fill tool") << 17;
    QTest::newRow("page background") << 16;
}

void TestFillBar::swatchSetsTheChosenFill()
{
    QFETCH(int, style);
    TestAppDir app;
    TkbNowSystemConfig config;
    config.toolFillAttri.setFillStyle(0);
    config.pageFillAttri.setFillStyle(0);
    CFillToolBar bar;
    bar.setNowSystemConfig(&config);
    bar.setNowFillStyle(style);
    bar.toSortCtrl(0);
    bar.swatch(2)->click();
    CFillAttributeClass &chosen = style == 16 ? config.pageFillAttri : config.toolFillAttri;
    CFillAttributeClass &other = style == 16 ? config.toolFillAttri : config.pageFillAttri;
    QCOMPARE(chosen.getFillStyle(), 1);
    QCOMPARE(chosen.getColorFillColor(), QColor(255, 0, 0));
    QCOMPARE(other.getFillStyle(), 0);
}

void TestFillBar::colourDialog()
{
    TestAppDir app;
    TkbNowSystemConfig config;
    CFillToolBar bar;
    bar.setNowSystemConfig(&config);
    CFillToolBar::runColorDialog = [](QColorDialog *) { return QColor(1, 2, 3); };
    bar.moreButton()->click();
    QCOMPARE(config.toolFillAttri.getColorFillColor(), QColor(1, 2, 3));
    CFillToolBar::runColorDialog = [](QColorDialog *) { return QColor(); };
    bar.moreButton()->click();
    QCOMPARE(config.toolFillAttri.getColorFillColor(), QColor(1, 2, 3));
}

QTEST_MAIN(TestFillBar)
#include "tst_fillbar.moc"
