/*
 * Tests how Grab takes pictures of the screen: painting the mouse cursor into a picture, fitting a
 * picture to the wanted size, and queueing the pictures taken. pasteCursor() and fitFrame() are
 * called directly on small images, so the expected pixels can be worked out by hand. The tests
 * that grab the desktop register a FakeScreenSource of known size first and take it out again
 * before it goes out of scope.
 */
#include "recorder/Grab.h"
#include "recorder/platform/ScreenSource.h"

#include <QtTest>

class TestRecorderGrab : public QObject
{
    Q_OBJECT

private slots:
    void pasteRules_data();
    void pasteRules();
    void pastePosition();
    void pasteClipsAtEdges();
    void grabFrameWithCursor();
    void frameFittedToRectangle();
    void screenQueuesOneFramePerCall();
};

static QImage frameOf(int w, int h, QRgb fill)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// Reads the stored word itself. QImage::pixel() would report full alpha for an RGB32 picture and
// hide what was really pasted. Works for 32-bit formats only.
static quint32 pixel(const QImage &img, int x, int y)
{
    return reinterpret_cast<const quint32 *>(img.constScanLine(y))[x];
}

void TestRecorderGrab::pasteRules_data()
{
    QTest::addColumn<quint32>("cursorPixel");
    QTest::addColumn<bool>("pasted");
    // These rows follow one rule: a pixel is pasted if it has any colour or full alpha, and only
    // black with less than full alpha is left out. Nothing is blended, so even colour with zero
    // alpha replaces the desktop.
    QTest::newRow("fully transparent") << 0x00000000u << false;
    QTest::newRow("opaque black") << 0xff000000u << true;
    QTest::newRow("black, partial alpha") << 0x80000000u << false;
    QTest::newRow("white, opaque") << 0xffffffffu << true;
    QTest::newRow("coloured, partial alpha") << 0x40102030u << true;
    QTest::newRow("coloured, zero alpha") << 0x00102030u << true;
}

void TestRecorderGrab::pasteRules()
{
    QFETCH(quint32, cursorPixel);
    QFETCH(bool, pasted);
    QImage cursor(1, 1, QImage::Format_ARGB32);
    reinterpret_cast<quint32 *>(cursor.scanLine(0))[0] = cursorPixel;
    QImage frame = frameOf(20, 20, 0xff336699u);
    Grab::pasteCursor(frame, cursor, QPoint(14, 13), QPoint(0, 0));
    // The cursor picture's corner lies 4 left of and 3 above the mouse.
    QCOMPARE(pixel(frame, 10, 10), pasted ? cursorPixel : 0xff336699u);
    // The whole word is pasted, alpha included; nothing else changes.
    QCOMPARE(pixel(frame, 11, 10), 0xff336699u);
}

void TestRecorderGrab::pastePosition()
{
    QImage cursor(3, 2, QImage::Format_ARGB32);
    cursor.fill(0xffff0000u);
    QImage frame = frameOf(100, 80, 0xff000080u);
    // Mouse at (250, 130) on the desktop, rectangle at (200, 100).
    Grab::pasteCursor(frame, cursor, QPoint(250, 130), QPoint(200, 100));
    // 250 - 200 - 4 = 46 and 130 - 100 - 3 = 27, so the 3 x 2 cursor covers columns 46 to 48 and
    // rows 27 to 28. The four checks after these two lie just outside each edge.
    QCOMPARE(pixel(frame, 46, 27), 0xffff0000u);
    QCOMPARE(pixel(frame, 48, 28), 0xffff0000u);
    QCOMPARE(pixel(frame, 45, 27), 0xff000080u);
    QCOMPARE(pixel(frame, 49, 27), 0xff000080u);
    QCOMPARE(pixel(frame, 46, 26), 0xff000080u);
    QCOMPARE(pixel(frame, 46, 29), 0xff000080u);
}

void TestRecorderGrab::pasteClipsAtEdges()
{
    QImage cursor(10, 10, QImage::Format_ARGB32);
    cursor.fill(0xff00ff00u);
    QImage frame = frameOf(20, 20, 0xff000000u);
    // Corner at (-4, -3): columns and rows before 0 fall away.
    Grab::pasteCursor(frame, cursor, QPoint(0, 0), QPoint(0, 0));
    QCOMPARE(pixel(frame, 0, 0), 0xff00ff00u);
    // Ten columns from -4 end at 5 and ten rows from -3 end at 6, so this is the last cursor pixel
    // that is visible.
    QCOMPARE(pixel(frame, 5, 6), 0xff00ff00u);
    QCOMPARE(pixel(frame, 6, 0), 0xff000000u);
    QCOMPARE(pixel(frame, 0, 7), 0xff000000u);
    // Corner at (16, 16): only a 4 x 4 piece is inside.
    QImage frame2 = frameOf(20, 20, 0xff000000u);
    Grab::pasteCursor(frame2, cursor, QPoint(20, 19), QPoint(0, 0));
    QCOMPARE(pixel(frame2, 19, 19), 0xff00ff00u);
    QCOMPARE(pixel(frame2, 16, 16), 0xff00ff00u);
    QCOMPARE(pixel(frame2, 15, 16), 0xff000000u);
}

void TestRecorderGrab::grabFrameWithCursor()
{
    FakeScreenSource fake(QSize(640, 480));
    QImage cursor(2, 2, QImage::Format_ARGB32);
    cursor.fill(0xfffefefeu);
    fake.setCursor(cursor);
    // 110 - 100 - 4 = 6 and 53 - 50 - 3 = 0: the 2 x 2 cursor covers (6, 0) to (7, 1) of the
    // frame.
    fake.setCursorPos(QPoint(110, 53));
    ScreenSource::setInstance(&fake);
    const QImage frame = Grab::getCursorImage(100, 50, 64, 32);
    // Stands before the checks, because a failed check leaves the function at once and would leave
    // a pointer to a dead object registered.
    ScreenSource::setInstance(nullptr);
    QCOMPARE(frame.size(), QSize(64, 32));
    QCOMPARE(frame.depth(), 32);
    // Rows must follow each other without padding, as the video encoder is given only a pointer to
    // the pixels.
    QCOMPARE(frame.bytesPerLine(), 64 * 4);
    QCOMPARE(pixel(frame, 6, 0), 0xfffefefeu);
    QCOMPARE(pixel(frame, 7, 1), 0xfffefefeu);
    QVERIFY(pixel(frame, 8, 2) != 0xfffefefeu);
}

void TestRecorderGrab::frameFittedToRectangle()
{
    // A rectangle that leaves a 640 x 480 desktop on the right and bottom.
    FakeScreenSource fake(QSize(640, 480));
    // No cursor picture, so that only desktop and filling can appear in the frame.
    fake.setCursor(QImage());
    ScreenSource::setInstance(&fake);
    // From (600, 460) the desktop has only 40 columns and 20 rows left; the other 60 and 30 have
    // to be filled.
    const QImage frame = Grab::getCursorImage(600, 460, 100, 50);
    ScreenSource::setInstance(nullptr);
    QCOMPARE(frame.size(), QSize(100, 50));
    QCOMPARE(pixel(frame, 99, 49) & 0xffffffu, 0u);   // filled out black
    QVERIFY((pixel(frame, 0, 0) & 0xffffffu) != 0u);  // desktop pixels kept

    const QImage big = frameOf(30, 30, 0xff112233u);
    // A picture that is too large is cut, not refused. Its flat colour leaves open which part is
    // kept.
    const QImage cropped = Grab::fitFrame(big, 10, 20);
    QCOMPARE(cropped.size(), QSize(10, 20));
    QCOMPARE(pixel(cropped, 9, 19), 0xff112233u);
}

void TestRecorderGrab::screenQueuesOneFramePerCall()
{
    FakeScreenSource fake(QSize(320, 240));
    ScreenSource::setInstance(&fake);
    Grab grab;
    grab.setRect(10, 10, 50, 40);
    grab.screen();
    grab.screen();
    grab.setRect(20, 20, 50, 40);
    grab.screen();
    ScreenSource::setInstance(nullptr);
    QCOMPARE(grab.queuedFrames(), 3);
    // The caller owns the picture it takes and must delete it.
    QImage *first = grab.takeFrame();
    QVERIFY(first);
    QCOMPARE(first->size(), QSize(50, 40));
    delete first;
    QCOMPARE(grab.queuedFrames(), 2);
    // The rest are freed with the grabber.
}

QTEST_MAIN(TestRecorderGrab)
#include "tst_recorder_grab.moc"
