/*
 * Checks gradient stops at three levels: the stops model alone, the strip fed with synthetic mouse
 * events, and the whole editor built from a QLinearGradient. Positions run from 0 to 1 and a place
 * holds one stop, so the tests look at what happens at the ends and on taken places. Signals are
 * caught by QSignalSpy or by lambdas, which pins down their order and the cases where none may be
 * sent. Each test builds its own model, strip or editor, so no stops pass from one test to the
 * next.
 */
#include "properties/FillCommon.h"
#include "properties/QtColorButton.h"
#include "properties/QtGradientEditor.h"
#include "properties/QtGradientStopsModel.h"
#include "properties/QtGradientStopsWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace lumenta;

// The gradient editor: its stops model, the stop strip and the dialog.
class TestGradientEditor : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus _data by name alone, and runs it
    // once for each row. Renaming one means renaming the other.
    void colorAt_data();
    void colorAt();
    void addAndMoveRefuseTakenPlaces();
    void removeSignalsInOrderBeforeTheChange();
    void moveStopsKeepsTheBlockInside();
    void flipAll();
    void stripClickAddsAndDrags();
    void rightDeleteLeavesNoDeletedStopToDrag();
    void editorKeepsTheCallersListUntilEdited();
    void positionBoxAndColour();
    void fillTypeFromGeometry_data();
    void fillTypeFromGeometry();
};

void TestGradientEditor::colorAt_data()
{
    QTest::addColumn<QGradientStops>("stops");
    QTest::addColumn<double>("pos");
    QTest::addColumn<QColor>("expected");
    QColor clearBlue(0, 0, 255, 0);
    QColor half;
    half.setRgbF(0.5f, 0.0f, 0.5f, 0.5f);
    // With no stops the model answers with a grey as bright as the position, so 0.25 gives 0.25 in
    // red, green and blue, fully opaque.
    QTest::newRow("empty is grey") << QGradientStops{} << 0.25 << QColor::fromRgbF(0.25f, 0.25f, 0.25f, 1.0f);
    // Each channel is mixed on its own, without weighting by alpha: halfway from (1, 0, 0, 1) to
    // (0, 0, 1, 0) is (0.5, 0, 0.5, 0.5). Mixing premultiplied colours would lose the blue, as its
    // alpha is 0, and end in pure red at half alpha.
    QTest::newRow("channels and alpha apart") << QGradientStops{{0, Qt::red}, {1, clearBlue}} << 0.5 << half;
    QTest::newRow("before the first") << QGradientStops{{0.2, Qt::red}, {0.8, Qt::blue}} << 0.1 << QColor(Qt::red);
    QTest::newRow("after the last") << QGradientStops{{0.2, Qt::red}, {0.8, Qt::blue}} << 0.9 << QColor(Qt::blue);
    QTest::newRow("on a stop") << QGradientStops{{0.2, Qt::red}, {0.8, Qt::blue}} << 0.8 << QColor(Qt::blue);
}

void TestGradientEditor::colorAt()
{
    QFETCH(QGradientStops, stops);
    QFETCH(double, pos);
    QFETCH(QColor, expected);
    QtGradientStopsModel model;
    for (const QGradientStop &s : stops)
        model.addStop(s.first, s.second);
    const QColor c = model.color(pos);
    // The channels are compared with a tolerance because QColor stores them as 16-bit integers, so
    // a value such as 0.5 does not come back exactly.
    QVERIFY2(qAbs(c.redF() - expected.redF()) < 1e-3 && qAbs(c.greenF() - expected.greenF()) < 1e-3
                 && qAbs(c.blueF() - expected.blueF()) < 1e-3 && qAbs(c.alphaF() - expected.alphaF()) < 1e-3,
             qPrintable(c.name(QColor::HexArgb)));
}

void TestGradientEditor::addAndMoveRefuseTakenPlaces()
{
    QtGradientStopsModel model;
    QSignalSpy added(&model, &QtGradientStopsModel::stopAdded);
    QSignalSpy moved(&model, &QtGradientStopsModel::stopMoved);
    // A position below 0 is pulled to 0 and the stop is still added.
    QtGradientStop *low = model.addStop(-0.2, Qt::red);
    QCOMPARE(low->position(), 0.0);
    QtGradientStop *high = model.addStop(1.0, Qt::blue);
    // 1.7 is pulled to 1.0, where high already sits, so the add gives nullptr and sends no
    // stopAdded. The clamping has to come before the check for a taken place.
    QCOMPARE(model.addStop(1.7, Qt::green), nullptr);
    QCOMPARE(added.size(), 2);
    // Neither move may signal: the first goes to the place low already has, the second to one held
    // by high. A refused move also leaves high where it was.
    model.moveStop(low, 0.0);
    model.moveStop(low, 1.0);
    QCOMPARE(moved.size(), 0);
    QCOMPARE(model.at(1.0), high);
    QSignalSpy changed(&model, &QtGradientStopsModel::stopChanged);
    model.changeStop(high, Qt::blue);
    QCOMPARE(changed.size(), 0);
}

// Receivers are told of a removal while the model still holds the old state. The lambdas ask the
// model itself during each signal, so the recorded strings hold both the order (current, selected,
// removed) and what a receiver can still look up at that moment.
void TestGradientEditor::removeSignalsInOrderBeforeTheChange()
{
    QtGradientStopsModel model;
    QtGradientStop *stop = model.addStop(0.5, Qt::red);
    model.selectStop(stop, true);
    model.setCurrentStop(stop);
    QStringList seen;
    connect(&model, &QtGradientStopsModel::currentStopChanged, this, [&](QtGradientStop *s) {
        // The first number says whether the new current stop is non-null, the second whether the
        // model still reports the old one. "current 0 was 1" therefore means that null is
        // announced before the model switches to it.
        seen << QStringLiteral("current %1 was %2").arg(s ? 1 : 0).arg(model.currentStop() == stop);
    });
    connect(&model, &QtGradientStopsModel::stopSelected, this, [&](QtGradientStop *, bool on) {
        seen << QStringLiteral("selected %1 was %2").arg(on).arg(model.isSelected(stop));
    });
    connect(&model, &QtGradientStopsModel::stopRemoved, this, [&](QtGradientStop *s) {
        seen << QStringLiteral("removed, still there %1").arg(model.at(0.5) == s);
    });
    model.removeStop(stop);
    QCOMPARE(seen, (QStringList{QStringLiteral("current 0 was 1"), QStringLiteral("selected 0 was 1"),
                                QStringLiteral("removed, still there 1")}));
    QVERIFY(model.stops().isEmpty());
    // deleteStops with nothing selected removes the current stop only.
    QtGradientStop *a = model.addStop(0.1, Qt::red);
    model.addStop(0.9, Qt::red);
    model.setCurrentStop(a);
    model.disconnect(); // the receivers' lists die before the model
    model.deleteStops();
    QCOMPARE(model.stops().keys(), QList<double>{0.9});
}

void TestGradientEditor::moveStopsKeepsTheBlockInside()
{
    QtGradientStopsModel model;
    // mid is asked to go from 0.5 to 0.9, an offset of 0.4, but right at 0.8 has only 0.2 of room
    // before 1.0. The cut keeps right from passing the end.
    QtGradientStop *mid = model.addStop(0.5, Qt::red);
    QtGradientStop *right = model.addStop(0.8, Qt::green);
    QtGradientStop *fixed = model.addStop(1.0, Qt::blue);
    model.selectStop(mid, true);
    model.selectStop(right, true);
    model.setCurrentStop(mid);
    // Records the target of each stopMoved, since the final positions alone would not show which
    // stop moved first.
    QList<double> order;
    connect(&model, &QtGradientStopsModel::stopMoved, this, [&](QtGradientStop *, qreal p) { order << p; });
    model.moveStops(0.9);
    // The offset 0.4 is cut to 0.2: the leading stop moves first and runs
    // over the fixed stop at 1.0, the current stop goes to its target.
    QCOMPARE(order, (QList<double>{1.0, 0.9}));
    // Only right gets the shortened offset, 0.8 + 0.2 = 1.0. mid ends at the requested 0.9, not at
    // 0.5 + 0.2 = 0.7.
    QCOMPARE(right->position(), 1.0);
    QCOMPARE(mid->position(), 0.9);
    // fixed has left the model by now, so its pointer may only be compared, not followed.
    QVERIFY(!model.stops().values().contains(fixed));
    // order is declared after the model and is destroyed before it, so the lambda must be cut off
    // first.
    model.disconnect();
}

void TestGradientEditor::flipAll()
{
    QtGradientStopsModel model;
    QtGradientStop *a = model.addStop(0, Qt::red);
    QtGradientStop *b = model.addStop(0.3, Qt::green);
    QtGradientStop *c = model.addStop(1, Qt::blue);
    QtGradientStop *half = model.addStop(0.5, Qt::white);
    QSignalSpy swapped(&model, &QtGradientStopsModel::stopsSwapped);
    QSignalSpy moved(&model, &QtGradientStopsModel::stopMoved);
    model.flipAll();
    QCOMPARE(swapped.size(), 1);
    QCOMPARE(swapped.at(0).at(0).value<QtGradientStop *>(), c);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(a->position(), 1.0);
    QCOMPARE(c->position(), 0.0);
    // The tolerance leaves room for rounding in the subtraction.
    QVERIFY(qAbs(b->position() - 0.7) < 1e-12);
    QCOMPARE(half->position(), 0.5);
}

// Delivers a mouse event directly and returns once it has been handled, so callers can check the
// model on the next line. button is the one that caused the event, NoButton for a move, and held
// is the state after it: a press includes its own button, a release does not.
static void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void TestGradientEditor::stripClickAddsAndDrags()
{
    QWidget host;
    QtGradientStopsWidget strip(&host);
    strip.setGeometry(0, 0, 200, 30);
    QtGradientStopsModel model;
    strip.setGradientStopsModel(&model);
    const int w = strip.viewport()->width();
    mouse(strip.viewport(), QEvent::MouseButtonPress, QPoint(w / 4, 5), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(model.stops().size(), 1);
    QtGradientStop *stop = model.stops().first();
    // The stop added to an empty strip is black, although the empty model itself would answer grey
    // for this position.
    QCOMPARE(stop->color(), QColor(Qt::black));
    QCOMPARE(model.currentStop(), stop);
    QVERIFY(model.isSelected(stop));
    QVERIFY(strip.mousePressed);
    mouse(strip.viewport(), QEvent::MouseMove, QPoint(w / 2, 5), Qt::NoButton, Qt::LeftButton);
    // One pixel is about 0.005 of a strip this wide, so 0.02 allows for whole-pixel positions of
    // the pointer.
    QVERIFY(qAbs(stop->position() - 0.5) < 0.02);
    mouse(strip.viewport(), QEvent::MouseButtonRelease, QPoint(w / 2, 5), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!strip.mousePressed);
    QCOMPARE(model.stops().size(), 1);
}

void TestGradientEditor::rightDeleteLeavesNoDeletedStopToDrag()
{
    QWidget host;
    QtGradientStopsWidget strip(&host);
    strip.setGeometry(0, 0, 200, 30);
    QtGradientStopsModel model;
    model.addStop(0.25, Qt::red);
    model.addStop(0.75, Qt::blue);
    strip.setGradientStopsModel(&model);
    const int w = strip.viewport()->width();
    // The height is taken from the strip's own marker size, so the right press lands on the marker
    // at 0.75 even if that size changes.
    const int y = strip.markerSizeInPixels() / 2;
    // Left button down on an empty place (adds a stop and starts a drag),
    // then the right button on the stop at 0.75 deletes it.
    mouse(strip.viewport(), QEvent::MouseButtonPress, QPoint(w / 2, y), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(model.stops().size(), 3);
    mouse(strip.viewport(), QEvent::MouseButtonPress, QPoint(qRound(0.75 * w), y), Qt::RightButton,
          Qt::LeftButton | Qt::RightButton);
    const QList<double> left = model.stops().keys();
    QCOMPARE(left.size(), 2);
    QVERIFY(!left.contains(0.75));
    QVERIFY(strip.draggedStops().isEmpty());
    // A move with the left button still held touches no deleted stop.
    mouse(strip.viewport(), QEvent::MouseMove, QPoint(w / 3, y), Qt::NoButton, Qt::LeftButton);
    // The drag has ended along with the deletion: the remaining stops keep their positions
    // although the left button is still reported as held.
    QCOMPARE(model.stops().keys(), left);
}

void TestGradientEditor::editorKeepsTheCallersListUntilEdited()
{
    QLinearGradient g(0, 0, 22, 0);
    const QGradientStops unsorted{{0.8, Qt::red}, {0.2, Qt::green}, {0.8, Qt::blue}};
    // QGradient reports black at 0 and white at 1 when its stop list is empty, which is where the
    // two stops below come from.
    g.setStops({});
    QtGradientEditor plain(nullptr, &g);
    QCOMPARE(plain.controller()->model()->stops().size(), 2); // black to white
    QtGradientEditor editor(nullptr, &g);
    editor.controller()->setGradientStops(unsorted);
    QCOMPARE(editor.controller()->model()->stops().size(), 2); // the duplicate is dropped
    QCOMPARE(editor.gradientStops().size(), 2);
    // The list comes back sorted by position, so 0.2 is first although it was passed second. Which
    // of the two colours at 0.8 stays is not checked here.
    QCOMPARE(editor.gradientStops().first().first, 0.2);
}

void TestGradientEditor::positionBoxAndColour()
{
    QLinearGradient g(0, 0, 22, 0);
    g.setStops({{0.0, Qt::black}, {0.29, Qt::red}, {1.0, Qt::white}});
    QtGradientEditor editor(nullptr, &g);
    const Ui_QtGradientEditor &ui = editor.form();
    QtGradientStopsModel *model = editor.controller()->model();
    // The box is enabled right after construction, so the editor starts with a current stop; null
    // at the end of the test disables it.
    QVERIFY(ui.positionBox->isEnabled());
    QCoreApplication::processEvents();
    QCOMPARE(ui.positionBox->text(), QString()); // 0 reads as empty
    model->setCurrentStop(model->at(0.29));
    QCoreApplication::processEvents();
    // The box shows whole percent cut down, not rounded: 0.29 * 100 is 28.999999999999996 in
    // double, hence 28.
    QCOMPARE(ui.positionBox->text(), QStringLiteral("28"));
    QCOMPARE(ui.colorButton->color(), QColor(Qt::red));
    // Typing moves the current stop; the preview follows the model.
    ui.positionBox->setText(QStringLiteral("40"));
    QVERIFY(model->at(0.4));
    QCOMPARE(editor.gradientStops().at(1).first, 0.4);
    // A chosen colour goes to the current and every selected stop.
    model->selectStop(model->at(1.0), true);
    // Replaces the modal dialog, which would block the test, with a function that returns green at
    // once.
    FillCommon::runColorDialog = [](const QColor &, QWidget *) { return QColor(Qt::green); };
    ui.colorButton->click();
    QCOMPARE(model->at(0.4)->color(), QColor(Qt::green));
    QCOMPARE(model->at(1.0)->color(), QColor(Qt::green));
    // The stop at 0.0 is neither current nor selected, so it keeps its black.
    QCOMPARE(model->at(0.0)->color(), QColor(Qt::black));
    QSignalSpy changed(ui.colorButton, &QtColorButton::colorChanged);
    ui.colorButton->click(); // the same colour: no signal
    QCOMPARE(changed.size(), 0);
    model->setCurrentStop(nullptr);
    QVERIFY(!ui.positionBox->isEnabled());
}

// The rows fix where tiny values count. A start within 1e-13 of the origin still passes as the
// origin, but a final y of 1e-13 already makes the gradient diagonal, and a start x of 1e-13 stops
// it from being rising. What fits no other type, a single point included, falls back to 0.
void TestGradientEditor::fillTypeFromGeometry_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("final");
    QTest::addColumn<int>("index");
    QTest::newRow("near origin horizontal") << QPointF(1e-13, -1e-13) << QPointF(200, 0) << 0;
    QTest::newRow("vertical") << QPointF(0, 0) << QPointF(0, 50) << 1;
    QTest::newRow("tiny final y is diagonal") << QPointF(0, 0) << QPointF(200, 1e-13) << 2;
    QTest::newRow("rising") << QPointF(0, 40) << QPointF(200, 0) << 3;
    QTest::newRow("rising needs exact x") << QPointF(1e-13, 40) << QPointF(200, 0) << 0;
    QTest::newRow("point") << QPointF(0, 0) << QPointF(0, 0) << 0;
}

void TestGradientEditor::fillTypeFromGeometry()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, final);
    QFETCH(int, index);
    QLinearGradient g(start, final);
    QtGradientEditor editor(nullptr, &g);
    QCOMPARE(editor.returnFillType(), index);
}

// Creates the application object that widgets need before any test runs. The .moc include after it
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestGradientEditor)
#include "tst_gradienteditor.moc"
