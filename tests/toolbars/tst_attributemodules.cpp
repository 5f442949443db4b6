#include "ToolBarFixture.h"

#include "toolbars/CCustomRowBrushPenColor.h"
#include "toolbars/CLineTypeModule.h"
#include "toolbars/CRowBrushColorModule.h"
#include "toolbars/CShapeStyleModule.h"
#include "toolbars/CTableRowColumnModule.h"
#include "toolbars/PencilAmend.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

using Colors = QList<QColor>;

// The modules with attributes of their own: row-brush colours, shapes, line
// types, table size and the pencil's auto-amend switch.
class TestAttributeModules : public QObject
{
    Q_OBJECT
private slots:
    void rowBrushSlotsShowTheList();
    void rowBrushPaletteWrites_data();
    void rowBrushPaletteWrites();
    void rowBrushSecondClickOpensThePalette();
    void rowBrushCurrentSlotBeyondTheList();

    void shapeQuickButtonsWritePairs();
    void shapePopupPick();
    void ownPolygonEdges_data();
    void ownPolygonEdges();
    void polygonCommandOpensTheEdgeDialog();

    void lineTypeQuickButtonSavesTheString();
    void lineTypePresets_data();
    void lineTypePresets();
    void customLineDialogIsFreedEitherWay_data();
    void customLineDialogIsFreedEitherWay();
    void lineTypeSampleFollowsOrientation();

    void tableSize();
    void amendSwitch();
};

static QColor rgb(int r, int g, int b, int a = 255)
{
    return QColor(r, g, b, a);
}

void TestAttributeModules::rowBrushSlotsShowTheList()
{
    ToolBarFixture f;
    f.config->rowBrushColors = {rgb(255, 0, 0, 128), rgb(0, 255, 0, 128), rgb(0, 0, 255, 128)};
    f.config->rowBrushColorCount = 3;
    CRowBrushColorModule module(&f.host);
    module.setNowSystemConfig(f.config.get());
    module.toSortCtrl(0, 0, 0);
    QCOMPARE(module.size(), QSize(92, 48));
    const Colors expected{rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), Qt::white, Qt::white, Qt::white};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(module.quickColor(i), expected.at(i));
        QCOMPARE(module.swatchButton(i)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), expected.at(i));
    }
}

void TestAttributeModules::rowBrushPaletteWrites_data()
{
    QTest::addColumn<Colors>("list");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("button");
    QTest::addColumn<Colors>("expected");
    const QColor a = rgb(10, 20, 30, 128), b = rgb(40, 50, 60, 128), c = rgb(70, 80, 90, 200);
    const QColor w = rgb(255, 255, 255, 128), red = rgb(255, 0, 0, 128);
    // toolButton_17 is red, toolButton_40 white.
    QTest::newRow("replace keeps the slot's alpha")
        << Colors{a, b, c, a, b} << 2 << 17 << Colors{a, b, rgb(255, 0, 0, 200), a, b};
    QTest::newRow("red past the end pads with white")
        << Colors{a, b, c} << 4 << 17 << Colors{a, b, c, rgb(255, 255, 255), red};
    QTest::newRow("slot 5 of two") << Colors{a, b} << 5 << 17
                                   << Colors{a, b, rgb(255, 255, 255), rgb(255, 255, 255), rgb(255, 255, 255), red};
    QTest::newRow("white in the last slot removes it") << Colors{a, w, b} << 2 << 40 << Colors{a};
    QTest::newRow("white past the end changes nothing") << Colors{a, b} << 4 << 40 << Colors{a, b};
    QTest::newRow("white in the only slot leaves six whites")
        << Colors{a} << 0 << 40 << Colors(6, rgb(255, 255, 255));
}

void TestAttributeModules::rowBrushPaletteWrites()
{
    QFETCH(Colors, list);
    QFETCH(int, slot);
    QFETCH(int, button);
    QFETCH(Colors, expected);
    ToolBarFixture f;
    f.config->LoadKindActionIndex(5);
    f.config->rowBrushColors = list;
    f.config->rowBrushColorCount = list.size();
    CRowBrushColorModule module(&f.host);
    module.setNowSystemConfig(f.config.get());
    module.setUIParameter(&f.param);
    module.toSortCtrl(0, 0, 0);
    module.setSelBtnOrd(slot);
    module.moreButton()->click();
    CCustomRowBrushPenColor *palette = module.lastPalette();
    QVERIFY(palette);
    QPointer<QWidget> guard(palette);
    palette->findChild<QToolButton *>(QStringLiteral("toolButton_%1").arg(button, 2, 10, QLatin1Char('0')))->click();
    QCOMPARE(f.config->rowBrushColors, expected);
    QCOMPARE(f.config->rowBrushColorCount, expected.size());
    const QColor shown = button == 40 ? QColor(Qt::white) : QColor(Qt::red);
    QCOMPARE(module.quickColor(slot), shown);
    QCOMPARE(module.swatchButton(slot)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), shown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

void TestAttributeModules::rowBrushSecondClickOpensThePalette()
{
    ToolBarFixture f;
    f.config->rowBrushColors = {rgb(1, 2, 3), rgb(4, 5, 6)};
    f.config->rowBrushColorCount = 2;
    CRowBrushColorModule module(&f.host);
    module.setNowSystemConfig(f.config.get());
    module.toSortCtrl(0, 0, 0);
    f.now += 1000;
    module.swatchButton(1)->click();
    QCOMPARE(module.selectedOrder(), 1);
    QVERIFY(!module.lastPalette());
    f.now += 200;
    module.swatchButton(0)->click();
    QVERIFY(!module.lastPalette());
    f.now += 499;
    module.swatchButton(0)->click();
    QVERIFY(module.lastPalette());
    QCOMPARE(f.config->rowBrushColors, (Colors{rgb(1, 2, 3), rgb(4, 5, 6)}));
}

void TestAttributeModules::rowBrushCurrentSlotBeyondTheList()
{
    ToolBarFixture f;
    f.config->rowBrushColors = {rgb(1, 2, 3)};
    f.config->rowBrushColorCount = 1;
    CRowBrushColorModule module(&f.host);
    module.setNowSystemConfig(f.config.get());
    module.setSelBtnOrd(4);
    module.toSortCtrl(1, 0, 0);
    QCOMPARE(module.size(), QSize(48, 92));
    QVERIFY(module.swatchButton(0)->isChecked());
    QCOMPARE(module.selectedOrder(), 4);
}

void TestAttributeModules::shapeQuickButtonsWritePairs()
{
    ToolBarFixture f;
    f.config->LoadKindActionIndex(10);
    CShapeStyleModule shape(&f.host);
    shape.setSelBtnOrd(0);
    shape.toInitShapeStyle(37, 33, 31);
    shape.setNowSystemConfig(f.config.get());
    shape.setUIParameter(&f.param);
    shape.toSortCtrl(0, 0, 0);
    f.now += 1000;
    shape.quickButton(1)->click();
    QCOMPARE(f.config->shapeStyle, 33);
    QCOMPARE(f.config->polygonEdgeCount, 8);
    // The edge count lands in the shape tool's saved string at once.
    QVERIFY(f.config->systemConfig.Shap.endsWith(QStringLiteral(",8")));
    f.config->shapeStyle = 0;
    f.now += 499;
    shape.quickButton(1)->click();
    QCOMPARE(f.config->shapeStyle, 0);
    QVERIFY(shape.lastPopup());
    f.now += 500;
    shape.quickButton(1)->click();
    QCOMPARE(f.config->shapeStyle, 33);
    f.now += 10;
    shape.quickButton(0)->click();
    QCOMPARE(f.config->shapeStyle, 37);
    QCOMPARE(f.config->polygonEdgeCount, 7);
}

void TestAttributeModules::shapePopupPick()
{
    ToolBarFixture f;
    CShapeStyleModule shape(&f.host);
    shape.setNowSystemConfig(f.config.get());
    shape.setUIParameter(&f.param);
    shape.toSortCtrl(1, 0, 0);
    QCOMPARE(shape.moreButton()->geometry(), QRect(24, 1, 24, 75));
    shape.setSelBtnOrd(1);
    shape.moreButton()->click();
    auto *popup = qobject_cast<CShapeStyleCustom *>(shape.lastPopup());
    QVERIFY(popup);
    QCOMPARE(popup->size(), QSize(68, 353));
    popup->button(QStringLiteral("Shape2DStyle11"))->click();
    QCOMPARE(f.config->shapeStyle, 41);
    QCOMPARE(shape.value(1), 41);
    QCOMPARE(shape.edgeCount(1), 8);
    QCOMPARE(shape.quickButton(1)->icon().pixmap(20, 20).toImage(),
             QIcon(CShapeStyleModule::iconPath(41)).pixmap(20, 20).toImage());
    // Names off the visual order still apply their own shape.
    shape.moreButton()->click();
    qobject_cast<CShapeStyleCustom *>(shape.lastPopup())->button(QStringLiteral("Shape2DStyleDefine14"))->click();
    QCOMPARE(f.config->shapeStyle, 43);
}

void TestAttributeModules::ownPolygonEdges_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("edges");
    QTest::newRow("accept 10") << true << 10;
    QTest::newRow("cancel") << false << 7;
}

void TestAttributeModules::ownPolygonEdges()
{
    QFETCH(bool, accept);
    QFETCH(int, edges);
    ToolBarFixture f;
    f.config->LoadKindActionIndex(10);
    f.config->polygonEdgeCount = 7;
    CShapeStyleModule shape(&f.host);
    shape.setNowSystemConfig(f.config.get());
    shape.setUIParameter(&f.param);
    shape.toSortCtrl(0, 0, 0);
    QPointer<QDialog> dialog;
    f.answerDialogs([&](QDialog *d) {
        dialog = d;
        auto *edgeDialog = qobject_cast<CDefineShapeStyle *>(d);
        if (!edgeDialog || !accept)
            return int(QDialog::Rejected);
        edgeDialog->comboBox()->setCurrentIndex(3);
        d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        return d->result();
    });
    const QImage before = shape.quickButton(0)->icon().pixmap(20, 20).toImage();
    shape.moreButton()->click();
    qobject_cast<CShapeStyleCustom *>(shape.lastPopup())->button(QStringLiteral("Shape2DStyleDefine"))->click();
    QVERIFY(!dialog);
    QCOMPARE(f.config->shapeStyle, 45);
    QCOMPARE(shape.value(0), 45);
    QCOMPARE(f.config->polygonEdgeCount, edges);
    QCOMPARE(shape.edgeCount(0), accept ? 10 : 7);
    const QImage after = shape.quickButton(0)->icon().pixmap(20, 20).toImage();
    if (accept) {
        QVERIFY(f.config->systemConfig.Shap.endsWith(QStringLiteral(",10")));
        QCOMPARE(after, QIcon(QStringLiteral(":/PenToolBar/Shape/ShapeMore10.png")).pixmap(20, 20).toImage());
    } else {
        QCOMPARE(after, before);
    }
}

void TestAttributeModules::polygonCommandOpensTheEdgeDialog()
{
    ToolBarFixture f;
    f.config->LoadKindActionIndex(10);
    f.config->shapeStyle = 45;
    f.config->polygonEdgeCount = 9;
    CShapeStyleModule shape(&f.host);
    shape.setNowSystemConfig(f.config.get());
    shape.toSortCtrl(0, 0, 0);
    int preselected = -1;
    f.answerDialogs([&](QDialog *d) {
        auto *edgeDialog = qobject_cast<CDefineShapeStyle *>(d);
        preselected = edgeDialog->comboBox()->currentIndex();
        edgeDialog->comboBox()->setCurrentIndex(5);
        d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        return d->result();
    });
    shape.toSetMore2DShapeDefinStyler();
    QCOMPARE(preselected, 2);
    QCOMPARE(f.config->polygonEdgeCount, 12);
    QCOMPARE(shape.value(0), 45);
    QCOMPARE(shape.edgeCount(0), 12);
}

void TestAttributeModules::lineTypeQuickButtonSavesTheString()
{
    ToolBarFixture f;
    f.config->LoadKindActionIndex(7);
    CLineTypeModule line(&f.host);
    line.toSetModule(7);
    line.setNowSystemConfig(f.config.get());
    line.setUIParameter(&f.param);
    line.toSortCtrl(0, 0, 0);
    line.moreButton()->click();
    auto *popup = qobject_cast<CStraightLineType *>(line.lastPopup());
    QVERIFY(popup);
    popup->button(QStringLiteral("btn06"))->click();
    QCOMPARE((QList<int>{f.config->lineStartArrow, f.config->lineEndArrow, f.config->lineDashStyle}),
             (QList<int>{4, 1, 0}));
    // Changed behind the bar's back, then the quick button applies its own.
    f.config->lineStartArrow = f.config->lineEndArrow = 0;
    f.config->AttributeToString(7, true);
    const QString plain = f.config->systemConfig.StraightLine;
    f.now += 1000;
    line.quickButton()->click();
    QCOMPARE((QList<int>{f.config->lineStartArrow, f.config->lineEndArrow}), (QList<int>{4, 1}));
    QVERIFY(f.config->systemConfig.StraightLine != plain);
    // Switching tools and back keeps the choice.
    f.config->LoadKindActionIndex(1);
    f.config->LoadKindActionIndex(7);
    QCOMPARE((QList<int>{f.config->lineStartArrow, f.config->lineEndArrow}), (QList<int>{4, 1}));
    // A second click within 499 ms opens the pop-up and writes nothing.
    f.config->lineStartArrow = 0;
    f.now += 499;
    line.quickButton()->click();
    QCOMPARE(f.config->lineStartArrow, 0);
    QVERIFY(line.lastPopup() != popup);
}

void TestAttributeModules::lineTypePresets_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("triple");
    QTest::newRow("pencil btn05") << 1 << "btn05" << QList<int>{4, 1, 0};
    QTest::newRow("pencil btn08") << 1 << "btn08" << QList<int>{6, 1, 0};
    QTest::newRow("line btn01") << 7 << "btn01" << QList<int>{0, 0, 1};
    QTest::newRow("line btn09") << 7 << "btn09" << QList<int>{6, 1, 0};
}

void TestAttributeModules::lineTypePresets()
{
    QFETCH(int, kind);
    QFETCH(QString, button);
    QFETCH(QList<int>, triple);
    ToolBarFixture f;
    f.config->LoadKindActionIndex(kind);
    CLineTypeModule line(&f.host);
    line.toSetModule(kind);
    line.setNowSystemConfig(f.config.get());
    line.setUIParameter(&f.param);
    line.toSortCtrl(0, 0, 0);
    line.moreButton()->click();
    auto *popup = qobject_cast<CLineTypePopup *>(line.lastPopup());
    QVERIFY(popup);
    QCOMPARE(popup->height(), kind == 1 ? 178 : 222);
    popup->button(button)->click();
    const QList<int> pencil{f.config->penCilStartArrow, f.config->penCilEndArrow, f.config->penCilDashStyle};
    const QList<int> straight{f.config->lineStartArrow, f.config->lineEndArrow, f.config->lineDashStyle};
    QCOMPARE(kind == 1 ? pencil : straight, triple);
    QCOMPARE(kind == 1 ? straight : pencil, (QList<int>{0, 0, 0}));
    QCOMPARE((QList<int>{line.startArrow(), line.endArrow(), line.dashStyle()}), triple);
}

void TestAttributeModules::customLineDialogIsFreedEitherWay_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestAttributeModules::customLineDialogIsFreedEitherWay()
{
    QFETCH(bool, accept);
    ToolBarFixture f;
    f.config->LoadKindActionIndex(7);
    f.config->toSetLineArrow(2, 1, 3);
    CLineTypeModule line(&f.host);
    line.toSetModule(7);
    line.setNowSystemConfig(f.config.get());
    line.toSortCtrl(0, 0, 0);
    line.moreButton()->click();
    auto *popup = qobject_cast<CStraightLineType *>(line.lastPopup());
    QPointer<QDialog> dialog;
    QList<int> preset;
    bool previewDrawn = false;
    f.answerDialogs([&](QDialog *d) -> int {
        dialog = d;
        auto *custom = qobject_cast<CCustomType *>(d);
        preset = {custom->startBox()->currentIndex(), custom->endBox()->currentIndex(),
                  custom->styleBox()->currentIndex()};
        previewDrawn = !custom->preview().isNull();
        custom->styleBox()->setCurrentIndex(5);
        return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    popup->button(QStringLiteral("btn10"))->click();
    QCOMPARE(preset, (QList<int>{2, 1, 3}));
    QVERIFY(previewDrawn);
    QVERIFY(!dialog);
    QCOMPARE(f.config->lineDashStyle, accept ? 5 : 3);
}

void TestAttributeModules::lineTypeSampleFollowsOrientation()
{
    ToolBarFixture f;
    f.config->toSetPenCilArrow(0, 0, 0);
    CLineTypeModule line(&f.host);
    line.setNowSystemConfig(f.config.get());
    line.toSortCtrl(1, 0, 0);
    QCOMPARE(line.quickButton()->geometry(), QRect(2, 2, 24, 68));
    const QImage vertical = line.quickButton()->icon().pixmap(QSize(24, 68)).toImage();
    // A vertical stroke down the middle, nothing at the sides.
    QVERIFY(vertical.pixelColor(12, 34).alpha() > 0);
    QCOMPARE(vertical.pixelColor(2, 34).alpha(), 0);
    line.toSortCtrl(0, 0, 0);
    const QImage horizontal = line.quickButton()->icon().pixmap(QSize(68, 24)).toImage();
    QVERIFY(horizontal.pixelColor(34, 12).alpha() > 0);
    QCOMPARE(horizontal.pixelColor(34, 2).alpha(), 0);
}

void TestAttributeModules::tableSize()
{
    ToolBarFixture f;
    CTableRowColumnModule table(&f.host);
    QCOMPARE(table.getRowCount(), 4);
    QCOMPARE(table.getColumnCount(), 4);
    f.config->LoadKindActionIndex(15);
    f.config->tableRows = 3;
    f.config->tableColumns = 6;
    table.setNowSystemConfig(f.config.get());
    table.toSortCtrl(0, 254, 0);
    QCOMPARE(table.geometry(), QRect(254, 0, 130, 60));
    QCOMPARE(table.rowBox()->value(), 3);
    QCOMPARE(table.columnBox()->value(), 6);
    QCOMPARE(f.config->tableRows, 3);
    QCOMPARE(f.config->tableColumns, 6);
    table.columnBox()->setValue(9);
    QCOMPARE(f.config->tableRows, 3);
    QCOMPARE(f.config->tableColumns, 9);
    table.rowBox()->setValue(25);
    QCOMPARE(f.config->tableRows, 20);
    table.toSortCtrl(1, 0, 0);
    QCOMPARE(table.size(), QSize(60, 130));
}

void TestAttributeModules::amendSwitch()
{
    ToolBarFixture f;
    PencilAmend amend(&f.host);
    amend.setNowSystemConfig(f.config.get());
    QVERIFY(!amend.button()->isChecked());
    amend.button()->click();
    QVERIFY(f.config->penCilAmend);
    amend.toSortCtrl(1, 10, 334);
    QCOMPARE(amend.geometry(), QRect(10, 334, 29, 29));
    QVERIFY(amend.button()->isChecked());
    amend.button()->click();
    QVERIFY(!f.config->penCilAmend);
}

QTEST_MAIN(TestAttributeModules)
#include "tst_attributemodules.moc"
