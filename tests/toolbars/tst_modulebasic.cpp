#include "ToolBarFixture.h"
#include "services/CMultiLanguage.h"

#include "toolbars/CAlphaModule.h"
#include "toolbars/CColorModule.h"
#include "toolbars/CCustomColor.h"
#include "properties/CPaletteGrid.h"
#include "toolbars/CPenwidth.h"

#include <QPointer>
#include <QToolButton>
#include <QtTest>

// The rules every attribute module shares: the second click, the pop-up
// placement, and the quick values that follow the live tool state.
class TestModuleBasic : public QObject
{
    Q_OBJECT
private slots:
    void secondClickBoundary_data();
    void secondClickBoundary();
    void secondClickNeedsTheSameButton();
    void clockGoingBackIsNotASecondClick();
    void moreIgnoresTheClock();

    void popupPlacement_data();
    void popupPlacement();

    void alphaQuickValues_data();
    void alphaQuickValues();
    void widthQuickValues_data();
    void widthQuickValues();
    void alphaPickReplacesTheCurrentStep();
    void widthIsDoubledForFreehandKinds_data();
    void widthIsDoubledForFreehandKinds();

    void colourClickKeepsTransparency();
    void paletteSwatchTable();
    void palettePlacement_data();
    void palettePlacement();
    void palettePickPaintsTheOpenersSwatch();
    void boardPenPaletteRunsModal();
    void moreColorsCancelChangesNothing();
};

void TestModuleBasic::secondClickBoundary_data()
{
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("0 ms") << 0 << true;
    QTest::newRow("499 ms") << 499 << true;
    QTest::newRow("500 ms") << 500 << false;
    QTest::newRow("a day later") << 86400000 << false;
}

void TestModuleBasic::secondClickBoundary()
{
    QFETCH(int, elapsed);
    QFETCH(bool, opens);
    ToolBarFixture f;
    CAlphaModule alpha(&f.host);
    alpha.setNowSystemConfig(f.config.get());
    alpha.setUIParameter(&f.param);
    f.config->toSetPenAlpha(20);
    alpha.toSortCtrl(0, 0, 0);

    f.now += 1000;
    alpha.quickButton(0)->click();
    QCOMPARE(f.config->penAlpha, 20);
    QVERIFY(!alpha.lastPopup());
    f.config->penAlpha = 70;
    f.now += elapsed;
    alpha.quickButton(0)->click();
    QCOMPARE(alpha.lastPopup() != nullptr, opens);
    // A pop-up instead of a second write.
    QCOMPARE(f.config->penAlpha, opens ? 70 : 20);
}

void TestModuleBasic::secondClickNeedsTheSameButton()
{
    ToolBarFixture f;
    CPenwidth width(&f.host);
    width.setNowSystemConfig(f.config.get());
    width.setUIParameter(&f.param);
    width.toSortCtrl(0, 0, 0);
    f.now += 1000;
    width.quickButton(1)->click();
    QCOMPARE(f.config->penWidth, 3);
    f.now += 100;
    width.quickButton(2)->click();
    QCOMPARE(f.config->penWidth, 5);
    QVERIFY(!width.lastPopup());
    QCOMPARE(width.selectedOrder(), 2);
}

void TestModuleBasic::clockGoingBackIsNotASecondClick()
{
    QVERIFY(CModuleBasic::isSecondClick(1499, 1000));
    QVERIFY(!CModuleBasic::isSecondClick(1500, 1000));
    QVERIFY(!CModuleBasic::isSecondClick(999, 1000));
}

void TestModuleBasic::moreIgnoresTheClock()
{
    ToolBarFixture f;
    CAlphaModule alpha(&f.host);
    alpha.setNowSystemConfig(f.config.get());
    alpha.setUIParameter(&f.param);
    alpha.toSortCtrl(0, 0, 0);
    const int selected = alpha.selectedOrder();
    alpha.moreButton()->click();
    QVERIFY(alpha.lastPopup());
    QVERIFY(alpha.lastPopup()->isVisible());
    QCOMPARE(alpha.selectedOrder(), selected);
    // The last click time did not move: a quick click 600 ms on writes.
    f.now += 600;
    alpha.quickButton(0)->click();
    QCOMPARE(f.config->penAlpha, 0);
}

void TestModuleBasic::popupPlacement_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QSize>("popup");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("expected");
    // Horizontal: at the anchor even past the screen's edges.
    QTest::newRow("horizontal") << 0 << QPoint(1900, 1070) << QSize(66, 257) << QRect() << QPoint(1900, 1070);
    QTest::newRow("vertical, room on the right")
        << 1 << QPoint(100, 320) << QSize(66, 257) << QRect(90, 200, 48, 400) << QPoint(124, 300);
    QTest::newRow("vertical, near the right edge")
        << 1 << QPoint(1880, 320) << QSize(66, 257) << QRect(1870, 200, 48, 400) << QPoint(1814, 300);
    QTest::newRow("vertical, left edge goes negative")
        << 1 << QPoint(10, 320) << QSize(2000, 50) << QRect(0, 200, 48, 400) << QPoint(-1990, 300);
    // Raised until its last row is the frame's last row.
    QTest::newRow("vertical, taller than the room")
        << 1 << QPoint(100, 500) << QSize(66, 257) << QRect(90, 200, 48, 400) << QPoint(124, 343);
}

void TestModuleBasic::popupPlacement()
{
    QFETCH(int, orientation);
    QFETCH(QPoint, anchor);
    QFETCH(QSize, popup);
    QFETCH(QRect, frame);
    QFETCH(QPoint, expected);
    ToolBarFixture f;
    f.param.orientation = orientation;
    f.param.frameRect = frame;
    CModuleBasic basic;
    basic.setUIParameter(&f.param);
    QCOMPARE(basic.getShowMoreAttriFrmPos(anchor, popup.width(), popup.height(), 24, 20), expected);
}

void TestModuleBasic::alphaQuickValues_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("checked");
    QTest::newRow("0") << 0 << QList<int>{0, 5, 8} << 0;
    QTest::newRow("35") << 35 << QList<int>{3, 5, 8} << 0;
    QTest::newRow("45") << 45 << QList<int>{4, 5, 8} << 0;
    QTest::newRow("50") << 50 << QList<int>{5, 5, 8} << 1;
    QTest::newRow("59") << 59 << QList<int>{5, 5, 8} << 1;
    QTest::newRow("60") << 60 << QList<int>{0, 5, 6} << 2;
    QTest::newRow("100") << 100 << QList<int>{0, 5, 10} << 2;
}

void TestModuleBasic::alphaQuickValues()
{
    QFETCH(int, percent);
    QFETCH(QList<int>, steps);
    QFETCH(int, checked);
    ToolBarFixture f;
    CAlphaModule alpha(&f.host);
    alpha.setNowSystemConfig(f.config.get());
    f.config->penAlpha = percent;
    alpha.toSortCtrl(0, 0, 0);
    QCOMPARE((QList<int>{alpha.value(0), alpha.value(1), alpha.value(2)}), steps);
    QVERIFY(alpha.quickButton(checked)->isChecked());
    QCOMPARE(alpha.selectedOrder(), checked);
    const QImage shown = alpha.quickButton(0)->icon().pixmap(20, 20).toImage();
    const QImage expected = QIcon(CAlphaModule::iconPath(steps.at(0))).pixmap(20, 20).toImage();
    QCOMPARE(shown, expected);
}

void TestModuleBasic::widthQuickValues_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("checked");
    QTest::newRow("1") << 1 << QList<int>{1, 3, 5} << 0;
    QTest::newRow("2") << 2 << QList<int>{2, 3, 5} << 0;
    QTest::newRow("3") << 3 << QList<int>{1, 3, 5} << 1;
    QTest::newRow("4") << 4 << QList<int>{1, 3, 4} << 2;
    QTest::newRow("10") << 10 << QList<int>{1, 3, 10} << 2;
}

void TestModuleBasic::widthQuickValues()
{
    QFETCH(int, width);
    QFETCH(QList<int>, widths);
    QFETCH(int, checked);
    ToolBarFixture f;
    CPenwidth module(&f.host);
    module.setNowSystemConfig(f.config.get());
    f.config->toSetPenWidth(width);
    module.toSortCtrl(1, 0, 0);
    QCOMPARE(module.size(), QSize(48, 76));
    QCOMPARE((QList<int>{module.value(0), module.value(1), module.value(2)}), widths);
    QVERIFY(module.quickButton(checked)->isChecked());
}

void TestModuleBasic::alphaPickReplacesTheCurrentStep()
{
    ToolBarFixture f;
    CAlphaModule alpha(&f.host);
    alpha.setNowSystemConfig(f.config.get());
    alpha.setUIParameter(&f.param);
    f.config->toSetPenAlpha(50);
    alpha.toSortCtrl(0, 0, 0);
    alpha.moreButton()->click();
    auto *popup = qobject_cast<CCustomPenAlpha *>(alpha.lastPopup());
    QVERIFY(popup);
    QPointer<QWidget> guard(popup);
    popup->button(QStringLiteral("PenAlpha07"))->click();
    QCOMPARE(f.config->penAlpha, 70);
    QCOMPARE(alpha.value(1), 7);
    QCOMPARE(alpha.value(0), 5);
    QCOMPARE(alpha.value(2), 8);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
    alpha.toSortCtrl(0, 0, 0);
    QCOMPARE((QList<int>{alpha.value(0), alpha.value(1), alpha.value(2)}), (QList<int>{0, 5, 7}));
    QVERIFY(alpha.quickButton(2)->isChecked());
}

void TestModuleBasic::widthIsDoubledForFreehandKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("drawn");
    QTest::newRow("pencil 5") << 1 << 5 << 10;
    QTest::newRow("pencil 1 stays 1") << 1 << 1 << 1;
    QTest::newRow("row brush 4") << 5 << 4 << 8;
    QTest::newRow("straight line 5") << 7 << 5 << 5;
    QTest::newRow("shape 3") << 10 << 3 << 3;
}

void TestModuleBasic::widthIsDoubledForFreehandKinds()
{
    QFETCH(int, kind);
    QFETCH(int, chosen);
    QFETCH(int, drawn);
    ToolBarFixture f;
    f.config->LoadKindActionIndex(kind);
    CPenwidth module(&f.host);
    module.setNowSystemConfig(f.config.get());
    module.setUIParameter(&f.param);
    module.toSortCtrl(0, 0, 0);
    module.moreButton()->click();
    auto *popup = qobject_cast<CCustomPenWidth *>(module.lastPopup());
    QVERIFY(popup);
    popup->button(QStringLiteral("PenWidth%1").arg(chosen, 2, 10, QLatin1Char('0')))->click();
    QCOMPARE(f.config->penWidth, chosen);
    QCOMPARE(f.config->drawWidth, drawn);
}

void TestModuleBasic::colourClickKeepsTransparency()
{
    ToolBarFixture f;
    CColorModule colour(&f.host);
    colour.setNowSystemConfig(f.config.get());
    colour.setUIParameter(&f.param);
    f.config->toSetPenAlpha(40);
    colour.toSortCtrl(0, 0, 0);
    f.now += 1000;
    colour.swatchButton(1)->click();
    QCOMPARE(f.config->penColor, QColor(255, 0, 0));
    QCOMPARE(f.config->drawColor, QColor(255, 0, 0, 153));
    // Then yellow within 499 ms: another swatch, so it is written too.
    f.now += 200;
    colour.swatchButton(4)->click();
    QCOMPARE(f.config->penColor, QColor(255, 255, 0));
    QVERIFY(!colour.lastPalette());
    // The same swatch again 300 ms later opens the palette, writing nothing.
    f.config->penColor = Qt::black;
    f.now += 300;
    colour.swatchButton(4)->click();
    QVERIFY(colour.lastPalette());
    QCOMPARE(f.config->penColor, QColor(Qt::black));
}

void TestModuleBasic::paletteSwatchTable()
{
    TestAppDir app;
    CMultiLanguage english;
    english.setLangID(1033);
    gLanguage = &english;
    auto unset = qScopeGuard([] { gLanguage = nullptr; });
    CCustomColor palette;
    QCOMPARE(palette.size(), QSize(216, 165));
    const QList<QToolButton *> all = palette.findChildren<QToolButton *>(QRegularExpression("^toolButton_\\d\\d$"));
    QCOMPARE(all.size(), 40);
    struct Probe
    {
        int n;
        QColor colour;
        const char *name;
    };
    const Probe probes[] = {{1, QColor(0, 0, 0), "Black"},        {8, QColor(51, 51, 51), "Gray 80%"},
                            {18, QColor(255, 153, 0), "Light Orange"}, {21, QColor(51, 153, 153), "Aqua"}, {30, QColor(0, 204, 255), "Sky Blue"},
                            {33, QColor(255, 153, 204), "Rose"},    {40, QColor(255, 255, 255), "White"}};
    for (const Probe &p : probes) {
        auto *b = palette.findChild<QToolButton *>(QStringLiteral("toolButton_%1").arg(p.n, 2, 10, QLatin1Char('0')));
        QVERIFY(b);
        QCOMPARE(CPaletteGrid::colorOf(b), p.colour);
        QCOMPARE(b->toolTip(), QString::fromLatin1(p.name));
        QCOMPARE(b->styleSheet(), QStringLiteral("background-color: rgb(%1, %2, %3);")
                                      .arg(p.colour.red()).arg(p.colour.green()).arg(p.colour.blue()));
    }
    auto *more = palette.findChild<QToolButton *>(QStringLiteral("toolButton_Custom"));
    QCOMPARE(more->text(), QStringLiteral("More Colors..."));
    // Row and column of button n follow from n: 8 to a row.
    palette.show();
    QCoreApplication::processEvents();
    auto *b9 = palette.findChild<QToolButton *>(QStringLiteral("toolButton_09"));
    auto *b1 = palette.findChild<QToolButton *>(QStringLiteral("toolButton_01"));
    auto *b2 = palette.findChild<QToolButton *>(QStringLiteral("toolButton_02"));
    QCOMPARE(b9->x(), b1->x());
    QVERIFY(b9->y() > b1->y());
    QCOMPARE(b2->y(), b1->y());
    QVERIFY(b2->x() > b1->x());
}

void TestModuleBasic::palettePlacement_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("horizontal") << 0 << QPoint(437, 348);
    QTest::newRow("vertical") << 1 << QPoint(416, 390);
}

void TestModuleBasic::palettePlacement()
{
    QFETCH(int, orientation);
    QFETCH(QPoint, expected);
    ToolBarFixture f;
    CColorModule colour(&f.host);
    colour.setNowSystemConfig(f.config.get());
    colour.setUIParameter(&f.param);
    colour.toSortCtrl(orientation, 0, 0);
    QCOMPARE(colour.mapToGlobal(QPoint(0, 0)), QPoint(500, 300));
    // The offscreen platform shifts shown windows by a frame margin, so the
    // placement is checked where it is computed.
    QCOMPARE(colour.palettePos(QSize(216, 165)), expected);
    colour.moreButton()->click();
    QVERIFY(colour.lastPalette());
    QCOMPARE(colour.lastPalette()->size(), QSize(216, 165));
}

void TestModuleBasic::palettePickPaintsTheOpenersSwatch()
{
    ToolBarFixture f;
    CColorModule colour(&f.host);
    colour.setNowSystemConfig(f.config.get());
    colour.setUIParameter(&f.param);
    colour.setSelBtnOrd(3);
    f.config->toSetPenAlpha(50);
    colour.toSortCtrl(0, 0, 0);
    colour.moreButton()->click();
    CCustomColor *palette = colour.lastPalette();
    QPointer<CCustomColor> guard(palette);
    palette->findChild<QToolButton *>(QStringLiteral("toolButton_18"))->click();
    QCOMPARE(f.config->penColor, QColor(0xFF, 0x99, 0x00));
    QCOMPARE(f.config->drawColor, QColor(0xFF, 0x99, 0x00, 127));
    QCOMPARE(colour.quickColor(3), QColor(0xFF, 0x99, 0x00));
    QCOMPARE(colour.quickColor(2), QColor(0, 0, 255));
    const QImage icon = colour.swatchButton(3)->icon().pixmap(16, 16).toImage();
    QCOMPARE(icon.pixelColor(8, 8), QColor(0xFF, 0x99, 0x00));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

void TestModuleBasic::boardPenPaletteRunsModal()
{
    ToolBarFixture f;
    CColorModule colour(&f.host);
    colour.setNowSystemConfig(f.config.get());
    colour.setUIParameter(&f.param);
    colour.toSortCtrl(0, 0, 0);
    bool modal = false, onTop = false;
    f.answerDialogs([&](QDialog *d) {
        modal = d->isModal();
        onTop = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        auto *palette = qobject_cast<CCustomColor *>(d);
        if (!palette || !palette->isBoardColor())
            return 0;
        palette->findChild<QToolButton *>(QStringLiteral("toolButton_17"))->click();
        return palette->isBoardColor() ? 0 : 1;
    });
    colour.toSetColor(QColor(0, 128, 0), -1);
    QVERIFY(modal);
    QVERIFY(onTop);
    QCOMPARE(f.config->penColor, QColor(255, 0, 0));
    // Order -2 opens nothing and shows the colour on the selected swatch.
    f.answerDialogs([](QDialog *) {
        qFatal("no dialog expected");
        return 0;
    });
    colour.toSetColor(QColor(0, 128, 0), -2);
    QCOMPARE(f.config->penColor, QColor(0, 128, 0));
    QCOMPARE(colour.swatchButton(0)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(0, 128, 0));
}

void TestModuleBasic::moreColorsCancelChangesNothing()
{
    ToolBarFixture f;
    CColorModule colour(&f.host);
    colour.setNowSystemConfig(f.config.get());
    colour.toSortCtrl(0, 0, 0);
    colour.moreButton()->click();
    CCustomColor *palette = colour.lastPalette();
    QPointer<CCustomColor> guard(palette);
    const QColor before = f.config->penColor;
    ToolBarCommon::runColorDialog = [](QColorDialog *) { return QColor(); };
    palette->findChild<QToolButton *>(QStringLiteral("toolButton_Custom"))->click();
    QCOMPARE(f.config->penColor, before);
    QVERIFY(guard && guard->isVisible());
    // A chosen colour is applied and the palette stays open.
    ToolBarCommon::runColorDialog = [](QColorDialog *) { return QColor(10, 20, 30); };
    palette->findChild<QToolButton *>(QStringLiteral("toolButton_Custom"))->click();
    QCOMPARE(f.config->penColor, QColor(10, 20, 30));
    QCOMPARE(colour.quickColor(0), QColor(10, 20, 30));
    QVERIFY(guard && guard->isVisible());
    // Closed while the dialog runs: the colour still lands, then it goes.
    ToolBarCommon::runColorDialog = [palette](QColorDialog *) {
        palette->close();
        return QColor(1, 2, 3);
    };
    palette->findChild<QToolButton *>(QStringLiteral("toolButton_Custom"))->click();
    QCOMPARE(f.config->penColor, QColor(1, 2, 3));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

QTEST_MAIN(TestModuleBasic)
#include "tst_modulebasic.moc"
