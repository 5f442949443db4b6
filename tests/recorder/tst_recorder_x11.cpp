#include "recorder/Grab.h"
#include "recorder/RecordRectWidget.h"
#include "recorder/platform/X11ScreenSource.h"
#include "tests/common/TestTiming.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QtTest>

// The real desktop of the X server (Xvfb under test.sh).
class TestRecorderX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X screen");
    }
    void grabsDesktopPixels();
    void cursorFromXFixes();
    void overlayLeavesDesktopVisible();
};

void TestRecorderX11::grabsDesktopPixels()
{
    // A window of a known colour, then the desktop under it.
    QWidget w;
    w.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w.setAutoFillBackground(true);
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, QColor(12, 200, 34));
    w.setPalette(pal);
    w.setGeometry(50, 60, 200, 150);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, kWindowWaitMs));
    QTest::qWait(200);
    X11ScreenSource src;
    const QSize desk = src.desktopSize();
    QVERIFY(desk.width() > 300 && desk.height() > 200);
    const QPoint at = w.mapToGlobal(QPoint(0, 0));
    const QImage img = src.grabRect(QRect(at.x() + 10, at.y() + 10, 100, 80));
    QCOMPARE(img.size(), QSize(100, 80));
    QCOMPARE(img.format(), QImage::Format_RGB32);
    QCOMPARE(img.pixelColor(50, 40), QColor(12, 200, 34));
}

void TestRecorderX11::cursorFromXFixes()
{
    X11ScreenSource src;
    QCursor::setPos(300, 200);
    QTest::qWait(100);
    QCOMPARE(src.cursorPos(), QPoint(300, 200));
    const QImage cur = src.cursorImage();
    QVERIFY(!cur.isNull());
    QCOMPARE(cur.format(), QImage::Format_ARGB32);
    QVERIFY(cur.width() > 0 && cur.width() <= 512);
    // Some pixel of a cursor is visible; every word fits 32 bits and keeps
    // its alpha in the top byte (a 64-bit element was cut down correctly).
    bool visible = false;
    for (int y = 0; y < cur.height(); ++y)
        for (int x = 0; x < cur.width(); ++x)
            visible = visible || qAlpha(cur.pixel(x, y)) > 0;
    QVERIFY(visible);
}

void TestRecorderX11::overlayLeavesDesktopVisible()
{
    QWidget back;
    back.setWindowFlags(Qt::FramelessWindowHint);
    back.setAutoFillBackground(true);
    QPalette pal = back.palette();
    pal.setColor(QPalette::Window, QColor(200, 20, 20));
    back.setPalette(pal);
    back.setGeometry(0, 0, 600, 500);
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back, kWindowWaitMs));

    RecordRectWidget overlay;
    overlay.Init();
    overlay.setRect(100, 100, 300, 200);
    overlay.show();
    overlay.setRect(100, 100, 300, 200);
    X11ScreenSource src;
    // Inside the rectangle and beside the marks the desktop shows through
    // (not black); the marks themselves are green. On a busy machine the
    // window manager may map and paint the overlay late: the picture is
    // taken again until it settles.
    auto seen = [&] {
        const QImage img = src.grabRect(QRect(0, 0, 600, 500));
        return QStringList{img.pixelColor(250, 200).name(), img.pixelColor(250, 95).name(),
                           img.pixelColor(95, 95).name()};
    };
    QTRY_COMPARE_WITH_TIMEOUT(seen(),
                              (QStringList{QColor(200, 20, 20).name(), QColor(200, 20, 20).name(),
                                           QColor(85, 255, 0).name()}),
                              10000);
}

QTEST_MAIN(TestRecorderX11)
#include "tst_recorder_x11.moc"
