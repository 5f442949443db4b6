#include "classroom/DesktopGrab.h"
#include "classroom/GroupBox.h"
#include "classroom/QPixelTool.h"
#include "tests/common/TestAppDir.h"

#include <QSettings>
#include <QtTest>

class TestMagnifier : public QObject
{
    Q_OBJECT
private slots:
    void sourceRect_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QRect>("source");
        QTest::newRow("middle, 2x") << QPoint(960, 540) << 200 << 2 << QRect(910, 490, 100, 100);
        QTest::newRow("top-left corner") << QPoint(0, 0) << 200 << 2 << QRect(0, 0, 100, 100);
        // Rounded up: 67 pixels drawn 201 wide; at the far corner the
        // source reaches one pixel past the desktop.
        QTest::newRow("bottom-right, 3x") << QPoint(1919, 1079) << 200 << 3 << QRect(1854, 1014, 67, 67);
        QTest::newRow("near top edge") << QPoint(500, 30) << 400 << 2 << QRect(400, 0, 200, 200);
        QTest::newRow("1x, 600") << QPoint(700, 600) << 600 << 1 << QRect(400, 300, 600, 600);
    }
    void sourceRect()
    {
        QFETCH(QPoint, pointer);
        QFETCH(int, side);
        QFETCH(int, zoom);
        QFETCH(QRect, source);
        QCOMPARE(QPixelTool::sourceRect(pointer, QSize(side, side), zoom, QSize(1920, 1080)), source);
    }

    void storedChoicesClampedAndKept_data()
    {
        QTest::addColumn<QVariant>("zoom");
        QTest::addColumn<QVariant>("size");
        QTest::addColumn<int>("readZoom");
        QTest::addColumn<int>("readSize");
        QTest::newRow("missing") << QVariant() << QVariant() << 1 << 200;
        QTest::newRow("in range") << QVariant(3) << QVariant(600) << 3 << 600;
        QTest::newRow("zoom 0") << QVariant(0) << QVariant(400) << 1 << 400;
        QTest::newRow("zoom 9, odd size") << QVariant(9) << QVariant(450) << 4 << 400;
        QTest::newRow("huge size") << QVariant(2) << QVariant(5000) << 2 << 600;
    }
    void storedChoicesClampedAndKept()
    {
        QFETCH(QVariant, zoom);
        QFETCH(QVariant, size);
        QFETCH(int, readZoom);
        QFETCH(int, readSize);
        TestAppDir app;
        const QString file = app.filePath(QStringLiteral("SystemSetting.cof"));
        {
            QSettings s(file, QSettings::IniFormat);
            s.remove(QStringLiteral("magnifier"));
            s.setValue(QStringLiteral("other/kept"), 5);
            if (zoom.isValid())
                s.setValue(QStringLiteral("magnifier/zoom"), zoom);
            if (size.isValid())
                s.setValue(QStringLiteral("magnifier/size"), size);
        }
        auto *tool = new QPixelTool;
        QCOMPARE(tool->zoom(), readZoom);
        QCOMPARE(tool->sideLength(), readSize);
        QCOMPARE(tool->size(), QSize(readSize, readSize));
        // Centred on the desktop at first.
        const QSize desk = DesktopGrab::desktopRect().size();
        QCOMPARE(tool->pos(), QPoint(desk.width() / 2 - readSize / 2, desk.height() / 2 - readSize / 2));
        tool->setround();
        tool->settype();
        delete tool;
        QSettings s(file, QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("magnifier/zoom")).toInt(), readZoom);
        QCOMPARE(s.value(QStringLiteral("magnifier/roundflag")).toBool(), true);
        QCOMPARE(s.value(QStringLiteral("magnifier/invertFlag")).toBool(), true);
        QCOMPARE(s.value(QStringLiteral("other/kept")).toInt(), 5);
    }

    void shapeAndRefresh()
    {
        TestAppDir app;
        QImage desk(DesktopGrab::desktopRect().size(), QImage::Format_RGB32);
        desk.fill(Qt::blue);
        DesktopGrab::setSource(DesktopGrab::fromPicture(desk));
        QPixelTool tool;
        tool.setAttribute(Qt::WA_DeleteOnClose, false);
        tool.show();
        tool.setsquare();
        QCOMPARE(tool.mask(), QRegion(0, 0, 200, 200));
        QCOMPARE(tool.buttonBox()->geometry(), QRect(158, 0, 42, 21));
        tool.setround();
        QVERIFY(!tool.mask().contains(QPoint(2, 2)));
        QVERIFY(tool.mask().contains(QPoint(100, 100)));
        QCOMPARE(tool.buttonBox()->geometry(), QRect(79, 0, 42, 21));
        // A size change keeps the top-left corner and the shape.
        const QPoint corner = tool.pos();
        tool.setthreesize();
        QCOMPARE(tool.geometry(), QRect(corner, QSize(600, 600)));
        QCOMPARE(tool.buttonBox()->geometry(), QRect(279, 0, 42, 21));

        tool.settwoscale();
        tool.setPointerSource([] { return QPoint(5, 5); });
        tool.move(300, 300);
        tool.grabScreen();
        QCOMPARE(tool.picture().size(), QSize(300, 300));
        QCOMPARE(tool.picture().toImage().pixel(10, 10), qRgb(0, 0, 255));
        // Over the magnifier itself the picture stands still.
        desk.fill(Qt::red);
        DesktopGrab::setSource(DesktopGrab::fromPicture(desk));
        tool.setPointerSource([] { return QPoint(350, 350); });
        tool.grabScreen();
        QCOMPARE(tool.picture().toImage().pixel(10, 10), qRgb(0, 0, 255));
        tool.setPointerSource([] { return QPoint(5, 5); });
        tool.grabScreen();
        QCOMPARE(tool.picture().toImage().pixel(10, 10), qRgb(255, 0, 0));
        DesktopGrab::setSource({});
    }
};

QTEST_MAIN(TestMagnifier)
#include "tst_magnifier.moc"
