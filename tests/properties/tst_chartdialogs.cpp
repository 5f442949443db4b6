#include "engine/tools/TPieBarAction.h"
#include "instruments/PieBar.h"
#include "properties/CPieBarEditDataModule.h"
#include "properties/CPieBarModule.h"
#include "properties/CTableAttribute.h"
#include "properties/CFillGirdColor.h"
#include "properties/FillCommon.h"
#include "properties/QtGradientEditor.h"
#include "document/CFillAttributeClass.h"
#include "instruments/Tables.h"
#include <QComboBox>
#include "services/CMultiLanguage.h"
#include "tests/common/FormLanguageCheck.h"
#include "tests/common/TestAppDir.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>

namespace {

// Answers every item dialog with the next entry of a script.
struct ItemScript
{
    struct Answer
    {
        bool accept;
        QString name;
        int value;
        int transparency;
        QColor colour; // invalid: keep the preset
    };
    QList<Answer> answers;
    QList<QColor> presets;

    void install()
    {
        CPieBarModule::setItemDialogRunner([this](CPieBarEditDataModule *d) {
            presets << d->getPieBarColor();
            if (answers.isEmpty())
                return false;
            const Answer a = answers.takeFirst();
            d->setPieBarName(a.name);
            d->setPieBarValue(a.value);
            d->setPieBarAlpha(a.transparency);
            if (a.colour.isValid())
                d->setPieBarColor(a.colour);
            return a.accept;
        });
    }
};

} // namespace

class TestChartDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_app = new TestAppDir();
        QVERIFY(m_app->isValid());
        gLanguage = new CMultiLanguage();
        gLanguage->setLangID(1033);
        CPieBarModule::setMessageRunner([this](QWidget *, const QString &key, bool info) {
            m_messages << (info ? QStringLiteral("info ") : QStringLiteral("warn ")) + key;
        });
    }

    void cleanupTestCase()
    {
        delete gLanguage;
        gLanguage = nullptr;
        delete m_app;
    }

    void init() { m_messages.clear(); }

    void itemDialogLimits()
    {
        CPieBarEditDataModule d;
        QCOMPARE(d.getPieBarName(), QString());
        QCOMPARE(d.getPieBarValue(), 0);
        QCOMPARE(d.getPieBarAlpha(), 0);
        QCOMPARE(d.getPieBarColor(), QColor(0, 255, 0));
        d.setPieBarName(QStringLiteral("abcdefg"));
        QCOMPARE(d.getPieBarName(), QStringLiteral("abcde"));
        d.setPieBarAlpha(100);
        QCOMPARE(d.getPieBarAlpha(), 99);
        d.setPieBarColor(QColor(255, 0, 0, 128));
        QCOMPARE(d.getPieBarColor(), QColor(255, 0, 0));
    }

    void emptyPanelWarnsAndPresetsTheFirstColour()
    {
        CPieBarModule panel(nullptr, nullptr);
        ItemScript script;
        script.install();
        panel.btnEdit->click();
        panel.btnDel->click();
        QCOMPARE(m_messages, QStringList({"warn pieBarNull", "warn pieBarNull"}));
        QVERIFY(panel.getPieBarData().isEmpty());
        panel.btnAdd->click(); // cancelled
        QCOMPARE(script.presets, QList<QColor>({QColor(69, 114, 167)}));
        QCOMPARE(panel.filledRows(), 0);
        QVERIFY(panel.itemColorList().isEmpty());
    }

    void defaultColoursAndFullTable()
    {
        CPieBarModule panel(nullptr, nullptr);
        ItemScript script;
        for (int i = 0; i < 13; ++i)
            script.answers << ItemScript::Answer{true, QString::number(i), i, 0, QColor()};
        script.install();
        for (int i = 0; i < 13; ++i)
            panel.btnAdd->click();
        QCOMPARE(script.presets.at(1), QColor(170, 70, 67));
        QCOMPARE(script.presets.at(10), QColor(38, 113, 165));
        QCOMPARE(script.presets.at(12), QColor(137, 165, 78));
        QCOMPARE(panel.filledRows(), 13);
        panel.btnAdd->click();
        QCOMPARE(m_messages, QStringList({"warn pieBarAdd"}));
        QCOMPARE(script.presets.size(), 13);
        QCOMPARE(panel.itemColorList().size(), 13);
    }

    void alphaRuleAndDelete()
    {
        CPieBarModule panel(nullptr, nullptr);
        ItemScript script;
        script.answers << ItemScript::Answer{true, "a", 5, 30, QColor(1, 2, 3)}
                       << ItemScript::Answer{true, "", 7, 0, QColor()}
                       << ItemScript::Answer{true, "c", 9, 100, QColor()};
        script.install();
        for (int i = 0; i < 3; ++i)
            panel.btnAdd->click();
        QList<TableData> data = panel.getPieBarData();
        QCOMPARE(data.size(), 3);
        QCOMPARE(data[0].itemAlpha, 178);
        QCOMPARE(data[0].itemColor, QColor(1, 2, 3, 178));
        QCOMPARE(data[1].itemName, QString()); // an empty name still counts
        QCOMPARE(data[2].itemAlpha, PieBar::alphaFromTransparency(99));

        panel.btnDel->click(); // no current row
        QCOMPARE(m_messages, QStringList({"info pieBarNotSelect"}));
        panel.tableData->setCurrentCell(0, 0);
        panel.btnDel->click();
        data = panel.getPieBarData();
        QCOMPARE(data.size(), 2);
        QCOMPARE(data[0].itemValue, 7);
        QCOMPARE(data[0].itemColor, QColor(170, 70, 67, 255)); // row 1's colour moved up
        QCOMPARE(panel.tableData->rowCount(), 13);
        QCOMPARE(panel.itemColorList().size(), panel.filledRows());
        QCOMPARE(panel.initPieBarItemColor(), QColor(137, 165, 78));
    }

    void editChangesOnlyItsRow()
    {
        CPieBarModule panel(nullptr, nullptr);
        ItemScript script;
        script.answers << ItemScript::Answer{true, "a", 1, 0, QColor()}
                       << ItemScript::Answer{true, "b", 2, 0, QColor()}
                       << ItemScript::Answer{true, "B", 20, 10, QColor(9, 9, 9)};
        script.install();
        panel.btnAdd->click();
        panel.btnAdd->click();
        panel.btnEdit->click();
        QCOMPARE(m_messages, QStringList({"warn pieBarNotSelect1"}));
        panel.tableData->setCurrentCell(1, 2);
        panel.btnEdit->click();
        const QList<TableData> data = panel.getPieBarData();
        QCOMPARE(data[0].itemName, QStringLiteral("a"));
        QCOMPARE(data[1].itemName, QStringLiteral("B"));
        QCOMPARE(data[1].itemValue, 20);
        QCOMPARE(data[1].itemColor, QColor(9, 9, 9, PieBar::alphaFromTransparency(10)));
    }

    // A chart of more items than rows: the rows hold the first 13, the
    // colour list stays as long as the rows, and every loaded item keeps its
    // source index so that a host deletes only what the teacher deleted.
    void loadingABigChart()
    {
        PieBar chart(QStringLiteral("T"), 1, 0, 0, 400, 400, QColor(10, 20, 30, 0), true, 1);
        chart.setXTitleString(QStringLiteral("x"));
        for (int i = 0; i < 15; ++i)
            chart.AddPieItemOrBarItem(1, 12.9f + i, QColor(i, 0, 0, 127), QStringLiteral("n%1").arg(i));
        CPieBarModule panel(nullptr, &chart);
        QCOMPARE(panel.filledRows(), 13);
        QCOMPARE(panel.itemColorList().size(), 13);
        QCOMPARE(panel.getLoadedItemCount(), 15);
        QCOMPARE(panel.getSourceItemIndexes().size(), 13);
        QCOMPARE(panel.getPieBarData().at(0).itemValue, 12);
        QCOMPARE(panel.getPieBarData().at(0).itemAlpha, 127);
        QCOMPARE(panel.getF_BarAlpha(), 99); // transparency 100 shows as 99
        QCOMPARE(panel.getF_BarXName(), QStringLiteral("x"));
        QVERIFY(panel.getF_BarShow3D());
        QCOMPARE(panel.getF_BarColor(), QColor(10, 20, 30));
        QCOMPARE(panel.getF_PieColor(), QColor(Qt::white));
    }

    void newChartDialog()
    {
        CPieBar dialog;
        QCOMPARE(dialog.size(), QSize(488, 410));
        QCOMPARE(dialog.pieBarModule->pos(), QPoint(10, 10));
        QCOMPARE(dialog.buttonGroup->pos(), QPoint(237, 368));
        QCOMPARE(dialog.pieBarModule->stkWdgPieBar->currentIndex(), 1);
        dialog.pieBarModule->pieBarHadSet(0);
        QCOMPARE(dialog.pieBarModule->stkWdgPieBar->currentIndex(), 0);
        dialog.pieBarModule->edtPieTitle->setText(QStringLiteral("P"));
        dialog.pieBarModule->spinPieAlpha->setValue(50);
        const NewChartAnswers a = dialog.answers(13);
        QCOMPARE(a.title, QStringLiteral("P"));
        QCOMPARE(a.back, QColor(Qt::white));
        QCOMPARE(a.transparency, 50);
        QVERIFY(a.rows.isEmpty());

        // OK is the default: Return in the title field confirms the dialog.
        dialog.show();
        QVERIFY(dialog.btnAccept->isDefault());
        QTest::keyClick(dialog.pieBarModule->edtPieTitle, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), 1);
    }

    // Confirming keeps the items the teacher never saw (beyond 13 rows) and
    // removes only the one deleted.
    void confirmingDeletesOnlyWhatWasDeleted()
    {
        PieBar chart(QStringLiteral("T"), 0, 0, 0, 400, 400, Qt::white, false, 1);
        for (int i = 0; i < 15; ++i)
            chart.AddPieItemOrBarItem(0, float(i + 1), QColor(i, 0, 0), QStringLiteral("n%1").arg(i));
        CPieBarModule panel(nullptr, &chart);
        panel.tableData->setCurrentCell(0, 0);
        panel.btnDel->click();
        ItemScript script;
        script.answers << ItemScript::Answer{true, "new", 99, 0, QColor(1, 1, 1)};
        script.install();
        panel.btnAdd->click();
        applyChartPage(&chart, &panel);
        QCOMPARE(chart.getItemsListSize(), 15);
        QCOMPARE(chart.getItemTitle(0), QStringLiteral("n1"));
        QCOMPARE(chart.getItemTitle(12), QStringLiteral("n13"));
        QCOMPARE(chart.getItemTitle(13), QStringLiteral("n14"));
        QCOMPARE(chart.getItemTitle(14), QStringLiteral("new"));
        QCOMPARE(chart.getItemValue(14), 99.0f);
    }

    void tablePageKeepsCellsInPlace()
    {
        Tables table(Qt::black, 1, 3, 2);
        table.toDraw_MouseDown(nullptr, QPointF(0, 0));
        table.toDraw_MouseMove(nullptr, QPointF(100, 90), nullptr);
        table.setItemString(2, 0, QStringLiteral("c"));
        table.setItemString(0, 0, QStringLiteral("a"));
        table.getFillAttribute()->setFillStyle(2);
        table.getFillAttribute()->setHatchFillAttri(3, Qt::red, Qt::white, 2.0f, 5, 5, 1);
        CTableAttribute page(nullptr, &table);
        QCOMPARE(page.comboxBackFill->currentIndex(), 4);
        QCOMPARE(page.getItemStr(2, 0), QStringLiteral("c"));
        QCOMPARE(page.getItemStr(1, 1), QString());
        page.CTableData->setItem(1, 1, new QTableWidgetItem(QStringLiteral("typed")));
        page.spnTableAlpha->setValue(50);
        page.spnTableWidth->setValue(3);
        applyTablePage(&table, &page);
        QCOMPARE(table.getItemString(0, 0), QStringLiteral("a"));
        QCOMPARE(table.getItemString(1, 1), QStringLiteral("typed"));
        QCOMPARE(table.getItemString(2, 0), QStringLiteral("c"));
        QCOMPARE(table.getPenWidth(), 3);
        QCOMPARE(table.getPenColor().alpha(), 128);
        QCOMPARE(table.getFillAttribute()->getHatchFillStyle(), 3);
        page.comboxBackFill->setCurrentIndex(9);
        QCOMPARE(page.getTableFill()->getFillStyle(), 4);
        QCOMPARE(page.getTableFill()->getGradientFillCount(), 2);
        QStringList bad = FormLanguageCheck::checkBuilt(gLanguage, [&table] { return new CTableAttribute(nullptr, &table); });
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    }

    // Each fill button of the table page opens its dialog on the working
    // fill and changes only the page's copy; a cancelled dialog changes
    // nothing.
    void tablePageFillButtons()
    {
        Tables table(Qt::black, 1, 2, 2);
        table.toDraw_MouseDown(nullptr, QPointF(0, 0));
        table.toDraw_MouseMove(nullptr, QPointF(100, 90), nullptr);
        table.getFillAttribute()->setFillStyle(2);
        table.getFillAttribute()->setHatchFillAttri(1, Qt::red, QColor(1, 2, 3), 2.0f, 5, 5, 1);
        CTableAttribute page(nullptr, &table);
        QCOMPARE(page.stackedWidget->currentIndex(), 2);
        page.comboxBackFill->setCurrentIndex(8);
        QCOMPARE(page.stackedWidget->currentIndex(), 8);

        const auto savedRun = FillCommon::runDialog;
        const auto savedColour = FillCommon::runColorDialog;
        const auto savedPicture = FillCommon::runOpenPicture;
        bool accept = false;
        QStringList seen;
        FillCommon::runDialog = [&](QDialog *d) {
            if (auto *grid = qobject_cast<CFillGirdColor *>(d)) {
                // Shown with the fill's own colours, the unnamed one kept.
                seen << grid->frontColor().name() + QLatin1Char(' ') + grid->backColor().name();
                grid->setFrontColor(QStringLiteral("blue"));
            } else if (auto *editor = qobject_cast<lumenta::QtGradientEditor *>(d)) {
                seen << QString::number(editor->gradientStops().size());
            }
            return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        CFillAttributeClass *fill = page.getTableFill();
        for (int k = 0; k < 6; ++k) {
            accept = k % 2 == 1;
            const int before = fill->getHatchFillStyle();
            page.TBtnHatchFill[k]->click();
            QCOMPARE(fill->getHatchFillStyle(), accept ? k + 1 : before);
        }
        QCOMPARE(seen.size(), 6);
        QCOMPARE(seen.first(), QStringLiteral("#ff0000 #010203"));
        QCOMPARE(fill->getFillStyle(), 2);
        QCOMPARE(fill->getHatchFillForeColor(), QColor(Qt::blue));
        QCOMPARE(fill->getHatchFillBackColor(), QColor(1, 2, 3));

        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("p.png"));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        QVERIFY(image.save(picture));
        QString answer = dir.filePath(QStringLiteral("missing.png"));
        FillCommon::runOpenPicture = [&] { return answer; };
        page.TBtnPictureFill->click();
        QCOMPARE(fill->getFillStyle(), 2);
        answer = picture;
        page.TBtnPictureFill->click();
        QCOMPARE(fill->getFillStyle(), 3);
        QVERIFY(fill->getPicFillImage() && fill->getPicFillImage()->size() == QSize(4, 4));

        QColor offered;
        FillCommon::runColorDialog = [&](const QColor &initial, QWidget *) {
            offered = initial;
            return QColor(Qt::green);
        };
        page.TBtnColorFill->click();
        QCOMPARE(fill->getFillStyle(), 1);
        QCOMPARE(fill->getColorFillColor(), QColor(Qt::green));
        page.TBtnColorFill->click();
        QCOMPARE(offered, QColor(Qt::green));

        // The editor starts from the fill's stops; confirmed, it leaves
        // the direction it shows (the diagonal for a new gradient).
        QList<QColor> colours{Qt::red, Qt::yellow, Qt::blue};
        QList<float> positions{0.0f, 0.25f, 1.0f};
        fill->setGradientFillAttri(1, &colours, &positions, 3);
        seen.clear();
        accept = false;
        page.TBtnGradientFill->click();
        QCOMPARE(fill->getFillStyle(), 1);
        accept = true;
        page.TBtnGradientFill->click();
        QCOMPARE(seen, QStringList({"3", "3"}));
        QCOMPARE(fill->getFillStyle(), 4);
        QCOMPARE(fill->getGradientFillStyle(), 3);
        QCOMPARE(fill->getGradientFillCount(), 3);
        QCOMPARE(fill->getGradientFillPosList()->at(1), 0.25f);

        // Only the page's copy changed until the dialog applies it.
        QCOMPARE(table.getFillAttribute()->getFillStyle(), 2);
        applyTablePage(&table, &page);
        QCOMPARE(table.getFillAttribute()->getFillStyle(), 4);
        QCOMPARE(table.getFillAttribute()->getGradientFillCount(), 3);

        FillCommon::runDialog = savedRun;
        FillCommon::runColorDialog = savedColour;
        FillCommon::runOpenPicture = savedPicture;
    }

    void textsInEveryLanguage()
    {
        QStringList bad = FormLanguageCheck::checkBuilt(gLanguage, [] { return new CPieBar(); });
        bad += FormLanguageCheck::checkBuilt(gLanguage, [] { return new CPieBarEditDataModule(); });
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
        for (int id : FormLanguageCheck::languageIds()) {
            gLanguage->setLangID(id);
            for (const char *key : {"pieBarTittle", "pieBarAdd", "pieBarNull", "pieBarNotSelect1", "pieBarNotSelect"})
                QVERIFY2(gLanguage->getLangStr("MessageBox", key, "???") != "???", key);
        }
        gLanguage->setLangID(1033);
    }

private:
    TestAppDir *m_app = nullptr;
    QStringList m_messages;
};

QTEST_MAIN(TestChartDialogs)
#include "tst_chartdialogs.moc"
