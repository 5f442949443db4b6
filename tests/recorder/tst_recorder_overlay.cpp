/*
 * Tests the widget that frames the recording rectangle: where its corner marks lie, when it paints
 * them, and how dragging moves the rectangle. markRegion() is checked point by point without a
 * widget, painting by grabbing the widget into images, and dragging by mouse events followed by a
 * look at the getters and the updateRect signal. The widget tests call Init(), setRect() and
 * resize() in this order.
 */
#include "recorder/RecordRectWidget.h"
#include "recorder/platform/ScreenSource.h"

#include <QSignalSpy>
#include <QtTest>

class TestRecorderOverlay : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and cleanup() after it, even after a failed
    // one, so no test starts with a source left over from another.
    void init() { ScreenSource::setInstance(&m_screen); }
    void cleanup() { ScreenSource::setInstance(nullptr); }
    void marksAtTheCorners();
    void narrowRectangleGetsWholeSides();
    void firstPaintDrawsNothing();
    void dragMovesWithinDesktop();

private:
    // A member, so it outlives every registration. Its 800 x 600 pixels are the limits the drag
    // test runs into.
    FakeScreenSource m_screen{QSize(800, 600)};
};

void TestRecorderOverlay::marksAtTheCorners()
{
    // The frame reaches 10 pixels beyond the rectangle, so it spans 90 to 409 across and 90 to 309
    // down. A mark runs 20 pixels along each side from its corner, 90 to 109 and 390 to 409
    // across.
    const QRegion r = RecordRectWidget::markRegion(100, 100, 300, 200);
    // The four corners of the frame between (90, 90, 320, 220) and the rectangle.
    for (const QPoint &p : {QPoint(90, 90), QPoint(109, 99), QPoint(99, 109),
                            QPoint(409, 90), QPoint(390, 99), QPoint(90, 309),
                            QPoint(409, 309), QPoint(400, 290)})
        QVERIFY2(r.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // Nothing inside, nothing along the middle of the sides, nothing beyond.
    for (const QPoint &p : {QPoint(100, 100), QPoint(250, 200), QPoint(110, 95),
                            QPoint(250, 95), QPoint(95, 110), QPoint(95, 200),
                            QPoint(405, 200), QPoint(250, 305), QPoint(89, 89),
                            QPoint(410, 310), QPoint(111, 300), QPoint(110, 100)})
        QVERIFY2(!r.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // Each mark: 20 x 20 outline, arms 10 thick: 300 pixels, 4 of them.
    int area = 0;
    // The rectangles of a QRegion do not overlap, so their areas can simply be added: 20 x 20 less
    // the inner 10 x 10 is 300 for each mark.
    for (const QRect &rc : r)
        area += rc.width() * rc.height();
    QCOMPARE(area, 4 * 300);
}

void TestRecorderOverlay::narrowRectangleGetsWholeSides()
{
    const QRegion r = RecordRectWidget::markRegion(100, 100, 20, 200);
    // Width 20: the top and bottom sides are painted whole.
    QVERIFY(r.contains(QPoint(110, 95)));
    // The outer width is 40, so the left mark ends at 109 and the right one begins at 110: they
    // meet without a gap.
    QVERIFY(r.contains(QPoint(110, 305)));
    QVERIFY(!r.contains(QPoint(95, 200)));
}

void TestRecorderOverlay::firstPaintDrawsNothing()
{
    RecordRectWidget w;
    w.Init();
    w.setRect(100, 100, 300, 200);
    // As large as the desktop, so widget points and desktop points are the same numbers.
    w.resize(800, 600);
    const QImage first = w.grab().toImage();
    QCOMPARE(first.pixelColor(95, 95).alpha(), 0);
    // Each grab() paints the widget once; the marks appear from the second painting on.
    const QImage second = w.grab().toImage();
    QCOMPARE(second.pixelColor(95, 95), QColor(85, 255, 0));
    QCOMPARE(second.pixelColor(250, 200).alpha(), 0);
    QCOMPARE(second.pixelColor(250, 95).alpha(), 0);
}

void TestRecorderOverlay::dragMovesWithinDesktop()
{
    RecordRectWidget w;
    w.Init();
    w.setRect(100, 100, 300, 200);
    w.resize(800, 600);
    QSignalSpy spy(&w, &RecordRectWidget::updateRect);

    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(95, 95));
    // Built by hand to state the held button: a move has no button of its own, and the left one
    // appears only among the buttons still down.
    QMouseEvent move1(QEvent::MouseMove, QPointF(145, 75), QPointF(145, 75), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move1);
    QCOMPARE(spy.count(), 1);
    // From (95, 95) to (145, 75) is 50 right and 20 up, which takes the corner from (100, 100) to
    // (150, 80).
    QCOMPARE(QRect(w.getX(), w.getY(), w.getWidth(), w.getHeight()), QRect(150, 80, 300, 200));

    // Would put the top edge at 0: refused as a whole, nothing moves.
    QMouseEvent move2(QEvent::MouseMove, QPointF(200, -5), QPointF(200, -5), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move2);
    // The sideways part alone would have fitted (150 + 55 = 205), but neither part is applied and
    // no signal is sent.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(QPoint(w.getX(), w.getY()), QPoint(150, 80));

    // Would put the right edge at the desktop's width (800): refused.
    QMouseEvent move3(QEvent::MouseMove, QPointF(145 + 350, 75), QPointF(145 + 350, 75),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move3);
    QCOMPARE(w.getX(), 150);

    // Measured again from the last accepted position.
    QMouseEvent move4(QEvent::MouseMove, QPointF(155, 85), QPointF(155, 85), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move4);
    // From (145, 75) to (155, 85) is 10 each way. Measured from the refused point (495, 75), the
    // rectangle would have jumped 340 to the left.
    QCOMPARE(QPoint(w.getX(), w.getY()), QPoint(160, 90));
    QCOMPARE(w.getWidth(), 300);
    QCOMPARE(w.getHeight(), 200);

    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(155, 85));
    QMouseEvent move5(QEvent::MouseMove, QPointF(300, 300), QPointF(300, 300), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move5);
    QCOMPARE(QPoint(w.getX(), w.getY()), QPoint(160, 90));
    // One signal for each accepted move; the two refused ones and the move after the release sent
    // none.
    QCOMPARE(spy.count(), 2);
}

QTEST_MAIN(TestRecorderOverlay)
#include "tst_recorder_overlay.moc"
