#include "classroom/CGrabScreenimpl.h"
#include "classroom/CIFGrabScreen.h"
#include "classroom/DesktopGrab.h"
#include "engine/menus/ModalRun.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

namespace {

// Every pixel says where it is, so a cut-out can be checked against its origin.
QRgb desktopPixel(int x, int y)
{
    return qRgb(x % 256, y % 256, (x / 256) * 16 + (y / 256));
}

QImage makeDesktop(const QSize &size)
{
    QImage desk(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            desk.setPixel(x, y, desktopPixel(x, y));
    return desk;
}

void send(QWidget *w, QEvent::Type type, const QPoint &at, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Plays a press, drags through the points and releases on the last one.
ModalRun::DialogRunner drawing(const QList<QPoint> &path, QString *label = nullptr)
{
    return [path, label](QDialog *dialog) {
        dialog->show();
        send(dialog, QEvent::MouseButtonPress, path.first(), Qt::LeftButton);
        for (int i = 1; i < path.size(); ++i)
            send(dialog, QEvent::MouseMove, path.at(i), Qt::LeftButton);
        if (label)
            *label = static_cast<CGrabScreenimpl *>(dialog)->label();
        send(dialog, QEvent::MouseButtonRelease, path.last(), Qt::NoButton);
        return dialog->result();
    };
}

} // namespace

class TestScreenCapture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_desk = makeDesktop(DesktopGrab::desktopRect().size());
        QVERIFY(m_desk.width() >= 400 && m_desk.height() >= 300);
        DesktopGrab::setSource(DesktopGrab::fromPicture(m_desk));
    }
    void cleanup() { ModalRun::setDialogRunner({}); }

    void rectangle_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QString>("size");
        QTest::newRow("down right") << QPoint(100, 50) << QPoint(300, 200) << QStringLiteral("201 x 151");
        QTest::newRow("up left") << QPoint(300, 200) << QPoint(100, 50) << QStringLiteral("199 x 149");
    }
    void rectangle()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QString, size);
        QString label;
        ModalRun::setDialogRunner(drawing({from, to}, &label));
        CIFGrabScreen grab;
        const QImage shot = grab.grabRect();
        const QRgb under = desktopPixel(to.x(), to.y());
        QCOMPARE(label, QStringLiteral("%1,RGB(%2,%3,%4)")
                            .arg(size)
                            .arg(qRed(under))
                            .arg(qGreen(under))
                            .arg(qBlue(under)));
        QCOMPARE(shot.size(), QSize(201, 151));
        QCOMPARE(shot.pixel(0, 0), desktopPixel(100, 50));
        QCOMPARE(shot.pixel(200, 150), desktopPixel(300, 200));
        QCOMPARE(qAlpha(shot.pixel(100, 75)), 255);
    }

    void freeShape_data()
    {
        QTest::addColumn<QList<QPoint>>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QPoint>>("kept");    // relative to the shape's box
        QTest::addColumn<QList<QPoint>>("cleared"); // likewise
        QTest::newRow("triangle") << QList<QPoint>{{100, 100}, {200, 100}, {150, 200}, {100, 100}}
                                  << QSize(101, 101) << QList<QPoint>{{50, 30}, {50, 60}}
                                  << QList<QPoint>{{3, 97}, {97, 97}, {50, 100}};
        // A five-pointed star drawn in one stroke crosses itself: its tips
        // are enclosed once, its middle twice.
        const QList<QPoint> star{{200, 50}, {259, 231}, {105, 119}, {295, 119}, {141, 231}, {200, 50}};
        QTest::newRow("crossing") << star << QSize(191, 182) << QList<QPoint>{{95, 30}, {20, 72}}
                                  << QList<QPoint>{{95, 100}, {0, 0}, {190, 181}};
        QTest::newRow("click") << QList<QPoint>{{60, 60}} << QSize(1, 1) << QList<QPoint>{}
                               << QList<QPoint>{{0, 0}};
    }
    void freeShape()
    {
        QFETCH(QList<QPoint>, path);
        QFETCH(QSize, size);
        QFETCH(QList<QPoint>, kept);
        QFETCH(QList<QPoint>, cleared);
        ModalRun::setDialogRunner(drawing(path));
        CIFGrabScreen grab;
        const QImage shot = grab.grabPolygon();
        QCOMPARE(shot.size(), size);
        int left = path.first().x(), top = path.first().y();
        for (const QPoint &p : path) {
            left = qMin(left, p.x());
            top = qMin(top, p.y());
        }
        for (const QPoint &p : kept)
            QCOMPARE(shot.pixel(p), desktopPixel(left + p.x(), top + p.y()));
        for (const QPoint &p : cleared)
            QCOMPARE(qAlpha(shot.pixel(p)), 0);
    }

    void escapeReturnsNothing()
    {
        ModalRun::setDialogRunner([](QDialog *dialog) {
            dialog->show();
            QTest::keyClick(dialog, Qt::Key_Escape);
            return dialog->result();
        });
        CIFGrabScreen grab;
        QVERIFY(grab.grabRect().isNull());
        QVERIFY(grab.grabPolygon().isNull());
    }

    void wholeScreenShowsNoWindow()
    {
        ModalRun::setDialogRunner([](QDialog *) {
            QTest::qFail("the whole-screen capture ran a dialog", __FILE__, __LINE__);
            return 0;
        });
        CIFGrabScreen grab;
        const QImage shot = grab.grabScreen();
        QVERIFY(!grab.dialog()->isVisible());
        QCOMPARE(shot.size(), m_desk.size());
        QCOMPARE(shot.pixel(321, 123), desktopPixel(321, 123));
    }

private:
    QImage m_desk;
};

QTEST_MAIN(TestScreenCapture)
#include "tst_screencapture.moc"
