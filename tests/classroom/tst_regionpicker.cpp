#include "classroom/DesktopGrab.h"
#include "classroom/ScreenWidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

class TestRegionPicker : public QObject
{
    Q_OBJECT
private slots:
    void drag_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("region");
        QTest::newRow("down right") << QPoint(100, 100) << QPoint(300, 250) << QRect(100, 100, 200, 150);
        QTest::newRow("up left") << QPoint(300, 250) << QPoint(100, 100) << QRect(100, 100, 200, 150);
        QTest::newRow("click") << QPoint(40, 60) << QPoint(40, 60) << QRect(40, 60, 0, 0);
    }
    void drag()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, region);
        ScreenWidget picker;
        const QSize desk = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(QSize(picker.getWidth(), picker.getHeight()), desk);
        picker.resize(800, 600);
        picker.show();
        QTest::mousePress(&picker, Qt::LeftButton, {}, from);
        QTest::mouseRelease(&picker, Qt::LeftButton, {}, to);
        QCOMPARE(QRect(picker.getX(), picker.getY(), picker.getWidth(), picker.getHeight()), region);
        QVERIFY(picker.rubberBand().isNull());
        QVERIFY(!picker.isVisible());
    }

    void freshStillEachRun()
    {
        const QSize desk = DesktopGrab::desktopRect().size();
        ScreenWidget picker;
        for (const QColor &c : {QColor(Qt::red), QColor(Qt::green)}) {
            QImage still(desk, QImage::Format_RGB32);
            still.fill(c);
            DesktopGrab::setSource(DesktopGrab::fromPicture(still));
            picker.updatePixmap();
            QCOMPARE(picker.picture().toImage().pixelColor(10, 10), c);
        }
        DesktopGrab::setSource({});
    }
};

QTEST_MAIN(TestRegionPicker)
#include "tst_regionpicker.moc"
