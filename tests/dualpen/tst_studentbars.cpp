#include "tests/engine/FakeUIManage.h"

#include "document/CFillAttributeClass.h"
#include "document/TPageAttr.h"
#include "dualpen/CDPStuAttriFrm.h"
#include "dualpen/CDPStuMainToolFrm.h"
#include "dualpen/CDPStuSecToolFrm.h"
#include "dualpen/CDouPenMainFrm.h"
#include "dualpen/CStuColorModule.h"
#include "dualpen/CStuEraserModule.h"
#include "dualpen/CStuFillModule.h"
#include "dualpen/CStuPenWidthModule.h"
#include "dualpen/StudentPanels.h"
#include "engine/Globals.h"
#include "services/CMultiLanguage.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "properties/CFillToolColor.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/TestAppDir.h"
#include "toolbars/CCustomColor.h"
#include "toolbars/CModuleBasic.h"

#include <QMouseEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The split board as the UI manager opens it, with a clock the test moves
// by hand and a UI manager that routes target 19 back to the board.
struct Board
{
    Board()
    {
        CModuleBasic::clickClock = [this] { return now; };
        gUIManage = &ui;
        frame = std::make_unique<CDouPenMainFrm>(nullptr, 0);
        frame->toLayout(QSize(1200, 700));
        frame->studentCanvas()->getAcionCategory()->SetUIManage(&ui);
        ui.onMessage = [this](int target, int code) {
            if (target == 19)
                frame->ReceiveMessage(code, 0, 0);
        };
        frame->show();
    }
    ~Board()
    {
        frame.reset();
        gUIManage = nullptr;
        CModuleBasic::clickClock = nullptr;
    }

    CDPStuMainToolFrm *bar() const { return frame->studentToolBar(); }
    CDPStuAttriFrm *attri() const { return bar()->attriFrm(); }
    CDPStuSecToolFrm *picker() const { return frame->studentPicker(); }
    TkbNowSystemConfig *config() const { return frame->studentConfig(); }
    int page() const { return attri()->pages()->currentIndex(); }

    qint64 now = 100000;
    FakeUIManage ui;
    std::unique_ptr<CDouPenMainFrm> frame;
};

void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

class TestStudentBars : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_appDir.isValid()); }

    void barSitsInTheDesktopCorner()
    {
        Board b;
        QCOMPARE(b.bar()->parentWidget(), b.frame->studentCanvas());
        QCOMPARE(b.bar()->size(), QSize(88, 350));
        // Right edge on the desktop's right edge, bottom 25 px above its bottom.
        QCOMPARE(b.bar()->mapTo(b.frame.get(), QPoint(0, 0)), QPoint(1200 - 88, 700 - 350 - 25));
        QVERIFY(b.bar()->isVisible());
        QVERIFY(!b.picker()->isVisible());
        QCOMPARE(b.attri()->geometry(), QRect(-1, 240, 90, 110));
        QVERIFY(b.bar()->button("TBtnPencil")->isChecked());
        QCOMPARE(b.config()->nowKind, 1);
        // The student starts with the middle square eraser.
        QCOMPARE(b.config()->eraserKind, 5);
    }

    void hintsInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << 1033;
        QTest::newRow("zh_CN") << 2052;
        QTest::newRow("zh_TW") << 1028;
    }
    void hintsInEveryLanguage()
    {
        QFETCH(int, language);
        CMultiLanguage lang;
        lang.setLangID(language);
        gLanguage = &lang;
        Board b;
        gLanguage = nullptr;
        lang.setLangID(1033);
        QList<QToolButton *> buttons = b.bar()->findChildren<QToolButton *>();
        buttons += b.picker()->findChildren<QToolButton *>();
        int checked = 0;
        for (QToolButton *button : buttons) {
            // Buttons the student never sees need no hint.
            if (button->isHidden())
                continue;
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
            QVERIFY(!button->toolTip().contains(QLatin1String("???")));
            ++checked;
        }
        QVERIFY(checked >= 80);
        const QString pencil = b.bar()->button("TBtnPencil")->toolTip();
        QCOMPARE(pencil == QLatin1String("Pencil"), language == 1033);
    }

    void toolButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("page");
        QTest::newRow("select") << "TBtnSelect" << 71 << int(CDPStuAttriFrm::None);
        QTest::newRow("pencil") << "TBtnPencil" << 1 << int(CDPStuAttriFrm::Pencil);
        QTest::newRow("pen") << "TBtnPen" << 2 << int(CDPStuAttriFrm::Pen);
        QTest::newRow("row pen") << "TBtnRowPen" << 4 << int(CDPStuAttriFrm::RowPen);
        QTest::newRow("row brush") << "TBtnRowBrushPen" << 5 << int(CDPStuAttriFrm::RowBrushPen);
        QTest::newRow("eraser") << "TBtnEraser" << 73 << int(CDPStuAttriFrm::Eraser);
        QTest::newRow("line") << "TBtnLine" << 7 << int(CDPStuAttriFrm::Line);
        QTest::newRow("shape") << "TBtnShape" << 10 << int(CDPStuAttriFrm::Shape);
        QTest::newRow("fill") << "TBtnFill" << 74 << int(CDPStuAttriFrm::Fill);
        QTest::newRow("function") << "TBtnFunction" << 11 << int(CDPStuAttriFrm::None);
        // Charts and text leave the page that was in front (the pen's).
        QTest::newRow("pie") << "TBtnPie" << 13 << int(CDPStuAttriFrm::Pen);
        QTest::newRow("bar") << "TBtnBar" << 14 << int(CDPStuAttriFrm::Pen);
        QTest::newRow("text") << "TBtnText" << 16 << int(CDPStuAttriFrm::Pen);
    }
    void toolButtons()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(int, page);
        Board b;
        b.bar()->button("TBtnPen")->click();
        b.frame->ReceiveMessage(88, 0, 0);
        QVERIFY(b.picker()->isVisible());
        StudentPanels::showPalette(b.frame->studentPalette());
        StudentPanels::showPalette(b.frame->studentFillPalette());

        QToolButton *button = b.bar()->button(name.toLatin1().constData());
        button->click();
        QCOMPARE(b.config()->nowKind, kind);
        QCOMPARE(b.page(), page);
        QVERIFY(!b.picker()->isVisible());
        QVERIFY(!b.frame->studentPalette()->isVisible());
        QVERIFY(!b.frame->studentFillPalette()->isVisible());
        QVERIFY(button->isChecked());
        QVERIFY(!b.bar()->button("TBtnPen")->isChecked() || name == "TBtnPen");
    }

    void writingBrushCannotBeChosen()
    {
        Board b;
        QToolButton *brush = b.bar()->button("TBtnBrushPen");
        QVERIFY(!brush->isEnabled());
        brush->click();
        QTest::mouseClick(brush, Qt::LeftButton);
        QCOMPARE(b.config()->nowKind, 1);
        QCOMPARE(b.page(), int(CDPStuAttriFrm::Shape));
    }

    void collapseDragExpand()
    {
        Board b;
        CDPStuMainToolFrm *bar = b.bar();
        const QPoint start = bar->pos();
        QVERIFY(!bar->mask().contains(QPoint(0, 0)));
        QVERIFY(bar->mask().contains(QPoint(6, 6)));
        QVERIFY(!bar->mask().contains(QPoint(87, 349)));

        bar->minButton()->click();
        QCOMPARE(bar->geometry(), QRect(start, QSize(88, 30)));
        QVERIFY(!bar->mask().contains(QPoint(87, 29)));
        QVERIFY(bar->mask().contains(QPoint(44, 29)));

        // A right press neither drags nor closes the picker.
        b.frame->ReceiveMessage(87, 0, 0);
        mouse(bar, QEvent::MouseButtonPress, QPoint(20, 10), Qt::RightButton);
        mouse(bar, QEvent::MouseMove, QPoint(60, 40), Qt::RightButton);
        QCOMPARE(bar->pos(), start);
        QVERIFY(b.picker()->isVisible());

        // A left drag, far enough to leave the canvas on the right.
        mouse(bar, QEvent::MouseButtonPress, QPoint(20, 10));
        QVERIFY(!b.picker()->isVisible());
        mouse(bar, QEvent::MouseMove, QPoint(220, 12));
        mouse(bar, QEvent::MouseButtonRelease, QPoint(220, 12));
        mouse(bar, QEvent::MouseMove, QPoint(300, 300));
        const QPoint moved = start + QPoint(200, 2);
        QCOMPARE(bar->pos(), moved);
        QVERIFY(bar->x() + bar->width() > b.frame->studentCanvas()->width());

        bar->minButton()->click();
        QCOMPARE(bar->geometry(), QRect(moved, QSize(88, 350)));
        QVERIFY(!bar->mask().contains(QPoint(87, 349)));
        QVERIFY(bar->mask().contains(QPoint(44, 349)));
    }

    void pickerPlacement_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("bar");
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QPoint>("button");
        QTest::addColumn<int>("side");
        QTest::addColumn<QRect>("expected");
        const QSize line(75, 225), shape(75, 352), canvas(957, 1080);
        const QRect bar(869, 705, 88, 350);
        QTest::newRow("left of the bar") << line << bar << canvas << QPoint(879, 867) << 0
                                         << QRect(797, 830, 75, 225);
        QTest::newRow("side 1") << line << QRect(100, 100, 88, 350) << canvas << QPoint(110, 150) << 1
                                << QRect(188, 150, 75, 225);
        QTest::newRow("too close to the left edge")
            << line << QRect(60, 100, 88, 350) << canvas << QPoint(70, 150) << 0 << QRect(148, 150, 75, 225);
        QTest::newRow("narrow canvas, back left even below 0")
            << line << QRect(60, 100, 88, 350) << QSize(290, 1080) << QPoint(70, 150) << 0
            << QRect(-12, 150, 75, 225);
        QTest::newRow("raised to the bar's bottom")
            << shape << QRect(400, 100, 88, 350) << canvas << QPoint(410, 262) << 0 << QRect(328, 98, 75, 352);
        QTest::newRow("kept on the canvas") << shape << QRect(400, 900, 88, 350) << canvas << QPoint(410, 1000) << 0
                                            << QRect(328, 1080 - 352, 75, 352);
        QTest::newRow("never above 0") << shape << QRect(400, -100, 88, 200) << canvas << QPoint(410, -80) << 0
                                       << QRect(328, 0, 75, 352);
    }
    void pickerPlacement()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, bar);
        QFETCH(QSize, canvas);
        QFETCH(QPoint, button);
        QFETCH(int, side);
        QFETCH(QRect, expected);
        QCOMPARE(CDPStuSecToolFrm::placement(size, bar, QRect(QPoint(962, 0), canvas), button, side), expected);
    }

    void messagesOpenThePickerBesideTheBar()
    {
        Board b;
        CDPStuMainToolFrm *bar = b.bar();
        b.attri()->getLineStyleCapBtn()->click();
        QCOMPARE(b.ui.log.last(), QStringLiteral("msg 19,88,0,0"));
        QVERIFY(b.picker()->isVisible());
        QCOMPARE(b.picker()->pages()->currentIndex(), int(CDPStuSecToolFrm::LinePage));
        QCOMPARE(b.picker()->geometry(),
                 QRect(bar->x() + 3 - 75, bar->geometry().bottom() + 1 - 225, 75, 225));

        b.attri()->getShapeSelBtn()->click();
        QCOMPARE(b.ui.log.last(), QStringLiteral("msg 19,87,0,0"));
        QCOMPARE(b.picker()->pages()->currentIndex(), int(CDPStuSecToolFrm::ShapePage));
        QCOMPARE(b.picker()->geometry(), QRect(bar->x() + 3 - 75, bar->y() + bar->geometry().height() - 352, 75, 352));
        QVERIFY(b.attri()->getShapeSelBtn()->isChecked());

        // A press on the student canvas closes it and still draws.
        QPaintbox *canvas = b.frame->studentCanvas();
        mouse(canvas, QEvent::MouseButtonPress, QPoint(100, 100));
        QVERIFY(!b.picker()->isVisible());
        for (int i = 1; i <= 5; ++i)
            mouse(canvas, QEvent::MouseMove, QPoint(100 + 10 * i, 100 + 5 * i));
        mouse(canvas, QEvent::MouseButtonRelease, QPoint(150, 125));
        QCOMPARE(b.frame->studentPage()->getFCList()->size(), 1);

        // Other codes are ignored.
        b.frame->ReceiveMessage(86, 0, 0);
        QVERIFY(!b.picker()->isVisible());
    }

    void linePickWritesOnlyTheLineFields()
    {
        Board b;
        b.bar()->button("TBtnPen")->click();
        const qint64 before = b.attri()->getLineStyleCapBtn()->icon().cacheKey();
        b.frame->ReceiveMessage(88, 0, 0);
        b.picker()->lineButton(5)->click();
        QCOMPARE(b.config()->nowKind, 2);
        QCOMPARE(b.config()->lineStartArrow, 4);
        QCOMPARE(b.config()->lineEndArrow, 1);
        QCOMPARE(b.config()->lineDashStyle, 0);
        QVERIFY(b.attri()->getLineStyleCapBtn()->icon().cacheKey() != before);
        QVERIFY(!b.picker()->isVisible());
        // Showing the line page again keeps the picked style on the button.
        const qint64 picked = b.attri()->getLineStyleCapBtn()->icon().cacheKey();
        b.attri()->toShowPage(7);
        QCOMPARE(b.attri()->getLineStyleCapBtn()->icon().cacheKey(), picked);
    }

    void shapePickMakesTheShapeCurrent()
    {
        Board b;
        b.bar()->button("TBtnText")->click();
        const int edges = b.config()->polygonEdgeCount;
        b.frame->ReceiveMessage(87, 0, 0);
        QCOMPARE(b.picker()->shapeButton(1)->objectName(), QStringLiteral("btnSemiCircle"));
        b.picker()->shapeButton(1)->click();
        QCOMPARE(b.config()->nowKind, 10);
        QCOMPARE(b.config()->shapeStyle, 32);
        QCOMPARE(b.config()->polygonEdgeCount, edges);
        QVERIFY(!b.picker()->isVisible());
        const QImage shown = b.attri()->getShapeSelBtn()->icon().pixmap(24, 24).toImage();
        QCOMPARE(shown, QIcon(CDPStuSecToolFrm::shapeIcon(32)).pixmap(24, 24).toImage());
        // The solid figures are not for the student.
        for (int i = 14; i < CDPStuSecToolFrm::shapeCount; ++i)
            QVERIFY(b.picker()->shapeButton(i)->isHidden());
        QCOMPARE(CDPStuSecToolFrm::shapeIcon(50), QStringLiteral(":/PenToolBar/Shape/Shape01.png"));
    }

    void attributePages()
    {
        Board b;
        CDPStuAttriFrm *a = b.attri();
        QCOMPARE(b.page(), int(CDPStuAttriFrm::Shape));
        QVERIFY(a->shapeSolidButton()->isHidden());
        for (int kind : {0, 11, 12, 15, 19, 74, 99})
            QCOMPARE(int(CDPStuAttriFrm::pageFor(kind)), int(CDPStuAttriFrm::None));
        QCOMPARE(int(CDPStuAttriFrm::pageFor(17)), int(CDPStuAttriFrm::Fill));

        // The row brush's page refreshes its width and leaves its swatches.
        b.config()->LoadKindActionIndex(5);
        b.config()->toSetPenWidth(6);
        CStuColorModule *rowBrush = a->colourPanel(CDPStuAttriFrm::RowBrushPanel);
        const qint64 swatch = rowBrush->button(0)->icon().cacheKey();
        a->toShowPage(5);
        QCOMPARE(a->widthPanel(CDPStuAttriFrm::RowBrushPanel)->spinBox()->value(), 6);
        QCOMPARE(rowBrush->button(0)->icon().cacheKey(), swatch);

        // Two clicks on the auto-amend switch leave it off again.
        a->pencilAmendButton()->click();
        QVERIFY(b.config()->penCilAmend);
        a->pencilAmendButton()->click();
        QVERIFY(!b.config()->penCilAmend);
    }

    void colourQuickRule_data()
    {
        QTest::addColumn<int>("second");
        QTest::addColumn<qint64>("gap");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QColor>("pen");
        QTest::newRow("same swatch 499 ms") << 1 << qint64(499) << true << QColor(Qt::red);
        QTest::newRow("same swatch 500 ms") << 1 << qint64(500) << false << QColor(Qt::red);
        QTest::newRow("other swatch 10 ms") << 2 << qint64(10) << false << QColor(Qt::blue);
    }
    void colourQuickRule()
    {
        QFETCH(int, second);
        QFETCH(qint64, gap);
        QFETCH(bool, opens);
        QFETCH(QColor, pen);
        Board b;
        b.bar()->button("TBtnPen")->click();
        CStuColorModule *panel = b.attri()->colourPanel(CDPStuAttriFrm::PenPanel);
        b.now += 5000;
        panel->button(1)->click();
        QCOMPARE(b.config()->penColor, QColor(Qt::red));
        b.config()->toSetPenColor(Qt::black);
        b.now += gap;
        panel->button(second)->click();
        QCOMPARE(b.frame->studentPalette()->isVisible(), opens);
        QCOMPARE(b.config()->penColor, opens ? QColor(Qt::black) : pen);
    }

    void colourSlotsAndPalette()
    {
        Board b;
        b.bar()->button("TBtnPen")->click();
        CStuColorModule *panel = b.attri()->colourPanel(CDPStuAttriFrm::PenPanel);
        panel->setSelBtnOrd(9);
        QCOMPARE(panel->selBtnOrd(), 0);
        QVERIFY(panel->button(0)->isChecked());

        // The selected (blue) swatch shows the tool's red; a click applies blue.
        panel->setSelBtnOrd(2);
        b.config()->toSetPenColor(Qt::red);
        b.attri()->toShowPage(2);
        QCOMPARE(panel->button(2)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
        b.now += 5000;
        panel->button(2)->click();
        QCOMPARE(b.config()->penColor, QColor(Qt::blue));

        // A quick second click opens the shared palette beside the bar; a
        // pick there becomes the swatch's colour.
        b.now += 100;
        panel->button(2)->click();
        CCustomColor *palette = b.frame->studentPalette();
        QVERIFY(palette->isVisible());
        QCOMPARE(palette->parentWidget(), b.frame->studentCanvas());
        QVERIFY(!palette->isWindow());
        QCOMPARE(palette->geometry().bottom(), b.bar()->geometry().bottom());
        QCOMPARE(palette->geometry().right(), b.bar()->x() - 1);
        const QList<QToolButton *> swatches = palette->findChildren<QToolButton *>();
        QToolButton *swatch = nullptr;
        for (QToolButton *s : swatches)
            if (s->property("swatchColor").value<QColor>().isValid()
                && s->property("swatchColor").value<QColor>() != QColor(Qt::blue))
                swatch = s;
        QVERIFY(swatch);
        const QColor picked = swatch->property("swatchColor").value<QColor>();
        palette->toSetColor(swatch);
        QVERIFY(!palette->isVisible());
        QCOMPARE(b.config()->penColor, picked);
        QCOMPARE(panel->slotColor(2), picked);
        b.config()->toSetPenColor(Qt::black);
        b.now += 5000;
        panel->button(2)->click();
        QCOMPARE(b.config()->penColor, picked);
    }

    void penWidth()
    {
        Board b;
        b.bar()->button("TBtnPen")->click();
        CStuPenWidthModule *w = b.attri()->widthPanel(CDPStuAttriFrm::PenPanel);
        w->spinBox()->setValue(10);
        w->upButton()->click();
        QCOMPARE(w->spinBox()->value(), 10);
        QCOMPARE(b.config()->penWidth, 10);
        w->spinBox()->setValue(1);
        w->downButton()->click();
        QCOMPARE(w->spinBox()->value(), 1);
        w->upButton()->click();
        QCOMPARE(b.config()->penWidth, 2);

        // The pen's own width comes back when its page shows.
        b.config()->penWidth = 4;
        b.attri()->toShowPage(2);
        QCOMPARE(w->spinBox()->value(), 4);
        QCOMPARE(b.config()->drawWidth, 8);
        // Out of range: shown as 10, and the configuration follows.
        b.config()->penWidth = 12;
        b.attri()->toShowPage(2);
        QCOMPARE(w->spinBox()->value(), 10);
        QCOMPARE(b.config()->penWidth, 10);
    }

    void eraserButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("type");
        const int types[] = {4, 5, 6, 7, 8, 10};
        for (int i = 0; i < 6; ++i)
            QTest::addRow("button %d", i + 1) << i << types[i];
    }
    void eraserButtons()
    {
        QFETCH(int, button);
        QFETCH(int, type);
        Board b;
        b.attri()->eraserPanel()->button(button)->click();
        QCOMPARE(b.config()->nowKind, 73);
        QCOMPARE(b.config()->eraserKind, type);
    }

    void eraserHandOver_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("checked");
        QTest::newRow("rectangle area") << 9 << 5 << 1;
        QTest::newRow("round") << 2 << 5 << 1;
        QTest::newRow("object") << 7 << 7 << 3;
        QTest::newRow("all") << 10 << 10 << 5;
    }
    void eraserHandOver()
    {
        QFETCH(int, given);
        QFETCH(int, kept);
        QFETCH(int, checked);
        TkbNowSystemConfig config;
        config.LoadKindActionIndex(2);
        config.eraserKind = given;
        CStuEraserModule panel;
        panel.toSetStuNowSystemConfig(&config);
        QCOMPARE(config.eraserKind, kept);
        QCOMPARE(config.nowKind, 2);
        for (int i = 0; i < CStuEraserModule::buttonCount; ++i)
            QCOMPARE(panel.button(i)->isChecked(), i == checked);
    }

    void fillPresets()
    {
        Board b;
        b.bar()->button("TBtnFill")->click();
        CStuFillModule *f = b.attri()->fillPanel();
        CFillAttributeClass &fill = b.config()->toolFillAttri;
        QVERIFY(f->button(0)->isChecked());
        f->button(6)->click();
        QCOMPARE(fill.getFillStyle(), 4);
        QCOMPARE(fill.getGradientFillStyle(), 1);
        QCOMPARE(*fill.getGradientFillColoList(), QList<QColor>({Qt::black, Qt::white}));
        QCOMPARE(*fill.getGradientFillPosList(), QList<float>({0.0f, 1.0f}));
        f->button(10)->click();
        QCOMPARE(fill.getGradientFillStyle(), 4);
        QCOMPARE(fill.getGradientFillCount(), 3);
        QCOMPARE(*fill.getGradientFillColoList(), QList<QColor>({Qt::black, Qt::red, Qt::yellow}));
        QCOMPARE(*fill.getGradientFillPosList(), QList<float>({0.0f, 0.5f, 1.0f}));
        // The preset and the tool's fill share nothing.
        QVERIFY(fill.getGradientFillColoList() != f->preset(10)->getGradientFillColoList());
        b.now += 5000;
        f->button(5)->click();
        QCOMPARE(fill.getFillStyle(), 1);
        QCOMPARE(fill.getColorFillColor(), QColor(0xA0, 0xA0, 0xA4));
        // Its icon shows what it pours.
        QCOMPARE(f->button(5)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(0xA0, 0xA0, 0xA4));
    }

    void fillQuickRule_data()
    {
        QTest::addColumn<qint64>("gap");
        QTest::addColumn<bool>("opens");
        QTest::newRow("499 ms") << qint64(499) << true;
        QTest::newRow("500 ms") << qint64(500) << false;
    }
    void fillQuickRule()
    {
        QFETCH(qint64, gap);
        QFETCH(bool, opens);
        Board b;
        b.bar()->button("TBtnFill")->click();
        CStuFillModule *f = b.attri()->fillPanel();
        b.now += 5000;
        f->button(1)->click();
        QCOMPARE(b.config()->toolFillAttri.getColorFillColor(), QColor(Qt::red));
        b.config()->toolFillAttri.setColorFillColor(Qt::black);
        b.now += gap;
        f->button(1)->click();
        QCOMPARE(b.frame->studentFillPalette()->isVisible(), opens);
        QCOMPARE(b.config()->toolFillAttri.getColorFillColor(), opens ? QColor(Qt::black) : QColor(Qt::red));
        // Gradients never open the palette.
        b.frame->studentFillPalette()->hide();
        f->button(8)->click();
        b.now += 10;
        f->button(8)->click();
        QVERIFY(!b.frame->studentFillPalette()->isVisible());
    }

    void fillGradientClickDoesNotCount()
    {
        Board b;
        b.bar()->button("TBtnFill")->click();
        CStuFillModule *f = b.attri()->fillPanel();
        b.now += 5000;
        f->button(0)->click();
        b.now += 100;
        f->button(6)->click();
        b.now += 100;
        f->button(0)->click();
        QVERIFY(b.frame->studentFillPalette()->isVisible());
        QCOMPARE(b.config()->toolFillAttri.getFillStyle(), 1);
        QCOMPARE(b.config()->toolFillAttri.getColorFillColor(), QColor(Qt::black));
    }

    void fillPaletteChangesTheButton()
    {
        Board b;
        b.bar()->button("TBtnFill")->click();
        CStuFillModule *f = b.attri()->fillPanel();
        b.now += 5000;
        f->button(2)->click();
        b.now += 100;
        f->button(2)->click();
        CFillToolColor *palette = b.frame->studentFillPalette();
        QVERIFY(palette->isVisible());
        QVERIFY(!palette->isWindow());
        const QColor picked = CFillToolColor::swatchColor(7);
        QVERIFY(picked != QColor(Qt::blue));
        palette->toSetColor(palette->swatch(7));
        QCOMPARE(f->preset(2)->getColorFillColor(), picked);
        QCOMPARE(b.config()->toolFillAttri.getColorFillColor(), picked);
        QCOMPARE(f->button(2)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), picked);
        b.config()->toolFillAttri.setColorFillColor(Qt::black);
        b.now += 5000;
        f->button(2)->click();
        QCOMPARE(b.config()->toolFillAttri.getColorFillColor(), picked);
    }

private:
    TestAppDir m_appDir;
};

QTEST_MAIN(TestStudentBars)
#include "tst_studentbars.moc"
