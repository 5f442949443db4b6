#include "classroom/CArrow.h"
#include "classroom/CSelectArrow.h"
#include "classroom/CSpotLight.h"
#include "classroom/DesktopGrab.h"
#include "engine/menus/ModalRun.h"
#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"
#include "tests/common/TestAppDir.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

namespace {
void mouse(QWidget *w, QEvent::Type type, const QPoint &at, Qt::MouseButtons held = Qt::LeftButton)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void dragBy(QWidget *w, const QPoint &from, const QPoint &by)
{
    mouse(w, QEvent::MouseButtonPress, from);
    mouse(w, QEvent::MouseMove, from + by);
    mouse(w, QEvent::MouseButtonRelease, from + by);
    w->repaint();
}
} // namespace

class TestPointers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_app.isValid());
        gLanguage = new CMultiLanguage;
    }
    void cleanup() { ModalRun::setDialogRunner({}); }

    void spotlightStartsCentred()
    {
        CSpotLight spot;
        spot.setAttribute(Qt::WA_DeleteOnClose, false);
        spot.show();
        spot.repaint();
        const int cx = spot.width() / 2, cy = spot.height() / 2;
        QCOMPARE(spot.innerRect(), QRectF(QPointF(cx - 190, cy - 190), QPointF(cx + 190, cy + 190)));
        QCOMPARE(spot.shape(), int(CSpotLight::Circle));
        QVERIFY(spot.hole().contains(QPoint(cx, cy)));
        QVERIFY(!spot.hole().contains(QPoint(cx - 195, cy)));
        QVERIFY(spot.ring(CSpotLight::Circle).contains(QPoint(cx - 195, cy)));
        QVERIFY(!spot.ring(CSpotLight::Circle).contains(QPoint(cx - 205, cy)));
        // The picture buffer starts opaque white, not undefined.
        QCOMPARE(spot.pictureBuffer().pixel(3, 3), 0xFFFFFFFFu);
    }

    void spotlightDrags_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QPoint>("grip");   // relative to the centre
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QSizeF>("outer"); // outer extent afterwards
        QTest::addColumn<QPointF>("moved"); // centre shift afterwards
        QTest::newRow("move from the cover") << 0 << QPoint(300, 0) << QPoint(-40, 25) << QSizeF(400, 400)
                                             << QPointF(-40, 25);
        // On the lower-right ring: each axis grows on both sides.
        QTest::newRow("circle ring right") << 0 << QPoint(140, 140) << QPoint(30, 0) << QSizeF(460, 400)
                                           << QPointF(0, 0);
        QTest::newRow("star ring grows all round") << 5 << QPoint(0, -200) << QPoint(0, -30)
                                                   << QSizeF(460, 460) << QPointF(0, 0);
        // Inwards to 200 or less snaps to 220 around the centre.
        QTest::newRow("square shrinks to the floor") << 2 << QPoint(195, 0) << QPoint(-120, 0)
                                                     << QSizeF(220, 400) << QPointF(0, 0);
        // Outwards to 600 or more keeps the last accepted extent.
        QTest::newRow("square grows to the ceiling") << 2 << QPoint(195, 0) << QPoint(120, 0)
                                                     << QSizeF(400, 400) << QPointF(0, 0);
    }
    void spotlightDrags()
    {
        QFETCH(int, shape);
        QFETCH(QPoint, grip);
        QFETCH(QPoint, by);
        QFETCH(QSizeF, outer);
        QFETCH(QPointF, moved);
        CSpotLight spot;
        spot.setAttribute(Qt::WA_DeleteOnClose, false);
        spot.show();
        const QStringList slots_{"setcircle", "settrigon", "setsquare", "setrhombus", "setpentagon", "setstar"};
        QVERIFY(QMetaObject::invokeMethod(&spot, slots_.at(shape).toLatin1().constData()));
        spot.repaint();
        const QPointF centre = spot.outerRect().center();
        dragBy(&spot, centre.toPoint() + grip, by);
        QCOMPARE(spot.outerRect().size(), outer);
        QCOMPARE(spot.outerRect().center(), centre + moved);
    }

    void spotlightCentreStaysOnScreen()
    {
        CSpotLight spot;
        spot.setAttribute(Qt::WA_DeleteOnClose, false);
        spot.show();
        spot.repaint();
        const QPoint c = spot.outerRect().center().toPoint();
        dragBy(&spot, c + QPoint(300, 0), QPoint(-3 * spot.width(), 0));
        QVERIFY(qAbs(spot.outerRect().center().x()) <= 1);
        dragBy(&spot, QPoint(300, c.y()), QPoint(3 * spot.width(), 0));
        QVERIFY(qAbs(spot.outerRect().center().x() - spot.width()) <= 1);
    }

    void spotlightDoubleClicksAndSettings()
    {
        const QString file = m_app.filePath(QStringLiteral("SystemSetting.cof"));
        {
            QSettings s(file, QSettings::IniFormat);
            s.setValue(QStringLiteral("spotlight/currentshape"), 5);
        }
        auto *spot = new CSpotLight;
        spot->show();
        QCOMPARE(spot->shape(), int(CSpotLight::Star));
        QList<int> shapes;
        for (int i = 0; i < 7; ++i) {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(10, 10), spot->mapToGlobal(QPointF(10, 10)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(spot, &dbl);
            shapes << spot->shape();
        }
        QCOMPARE(shapes, (QList<int>{1, 2, 3, 4, 5, 0, 1}));
        spot->setgray();
        delete spot;
        QSettings s(file, QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("spotlight/currentshape")).toInt(), 1);
        QCOMPARE(s.value(QStringLiteral("spotlight/backgroundcolorvalue")).toString(), QStringLiteral("#a0a0a4"));
        QCOMPARE(s.value(QStringLiteral("spotlight/flagvalue")).toBool(), true);
        QVERIFY(s.contains(QStringLiteral("spotlight/clarityvalue")));
    }

    void arrowTurns_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QSize>("size");
        QTest::newRow("right") << "setRightArrow" << int(CArrow::Right) << QSize(101, 31);
        QTest::newRow("up") << "setUpArrow" << int(CArrow::Up) << QSize(31, 101);
        QTest::newRow("down") << "setDownArrow" << int(CArrow::Down) << QSize(31, 101);
    }
    void arrowTurns()
    {
        QFETCH(QString, slot);
        QFETCH(int, direction);
        QFETCH(QSize, size);
        CArrow arrow;
        arrow.setAttribute(Qt::WA_DeleteOnClose, false);
        const QSize avail = QGuiApplication::primaryScreen()->availableGeometry().size();
        const QRect start = arrow.shape().boundingRect();
        QCOMPARE(start.left(), avail.width() / 2);
        QVERIFY(arrow.shape().contains(QPoint(avail.width() / 2 + 1, avail.height() / 2 + 15)));
        QVERIFY(QMetaObject::invokeMethod(&arrow, slot.toLatin1().constData()));
        QCOMPARE(arrow.direction(), direction);
        // A turn about the tip: the tip stays where it was.
        const QRect turned = arrow.shape().boundingRect();
        QVERIFY2(qAbs(turned.width() - size.width()) <= 2 && qAbs(turned.height() - size.height()) <= 2, qPrintable(QStringLiteral("%1x%2").arg(turned.width()).arg(turned.height())));
        QVERIFY(turned.adjusted(-2, -2, 2, 2).contains(QPoint(start.left(), start.top() + 15)));
        arrow.setLeftArrow();
        QVERIFY(qAbs(arrow.shape().boundingRect().width() - 100) <= 1);
    }

    void arrowTurnTable()
    {
        QCOMPARE(CArrow::turnAngle(CArrow::Left, CArrow::Right), 180);
        QCOMPARE(CArrow::turnAngle(CArrow::Up, CArrow::Right), 90);
        QCOMPARE(CArrow::turnAngle(CArrow::Down, CArrow::Right), -90);
        QCOMPARE(CArrow::turnAngle(CArrow::Left, CArrow::Up), 90);
        QCOMPARE(CArrow::turnAngle(CArrow::Right, CArrow::Down), 90);
        QCOMPARE(CArrow::turnAngle(CArrow::Up, CArrow::Down), 180);
    }

    void arrowHandleDrag()
    {
        CArrow arrow;
        arrow.setAttribute(Qt::WA_DeleteOnClose, false);
        arrow.show();
        const QRect start = arrow.shape().boundingRect();
        const QPoint grip(start.left() + 10, start.top() + 15);
        mouse(&arrow, QEvent::MouseButtonPress, grip);
        mouse(&arrow, QEvent::MouseMove, grip + QPoint(4, -4));
        QCOMPARE(arrow.shape().boundingRect(), start);
        // Beyond 4 px the tip comes to the pointer.
        const QPoint to = grip + QPoint(0, -60);
        mouse(&arrow, QEvent::MouseMove, to);
        const QRect moved = arrow.shape().boundingRect();
        QCOMPARE(QPoint(moved.left(), moved.top() + moved.height() / 2), to);
        mouse(&arrow, QEvent::MouseButtonRelease, to);
    }

    void arrowFreeAngleIsNotTurnedByDrags()
    {
        CArrow arrow;
        arrow.setAttribute(Qt::WA_DeleteOnClose, false);
        ModalRun::setDialogRunner([](QDialog *d) {
            static_cast<CSelectArrow *>(d)->spinBox->setValue(0);
            return 1;
        });
        arrow.setDefArrow();
        QCOMPARE(arrow.direction(), int(CArrow::Free));
        const QPoint grip = arrow.handle().boundingRect().center();
        mouse(&arrow, QEvent::MouseButtonPress, grip);
        for (int i = 1; i <= 6; ++i)
            mouse(&arrow, QEvent::MouseMove, grip + QPoint(20 * i, 0));
        mouse(&arrow, QEvent::MouseButtonRelease, grip + QPoint(120, 0));
        QCOMPARE(arrow.direction(), int(CArrow::Free));
        QCOMPARE(arrow.shape().boundingRect().width(), 100);
    }

    void arrowColoursAndDefaults()
    {
        CArrow arrow;
        arrow.setAttribute(Qt::WA_DeleteOnClose, false);
        arrow.setgreen();
        arrow.setUpArrow();
        QCOMPARE(arrow.colour(), QColor(0, 255, 0));
        arrow.setdefault();
        QCOMPARE(arrow.colour(), QColor(255, 0, 0));
        QCOMPARE(arrow.direction(), int(CArrow::Left));
        QCOMPARE(arrow.rememberedOpacity(), 0.99);
    }

    void spotlightMaskFollowsTheHole()
    {
        if (OSInfo::isCompositeRun())
            QSKIP("the hole is see-through without a mask here");
        CSpotLight spot;
        spot.setAttribute(Qt::WA_DeleteOnClose, false);
        spot.show();
        // Right after showing, before any paint: the hole already lets
        // clicks through.
        spot.toMustOneRepaint();
        const QPoint c = spot.outerRect().center().toPoint();
        QVERIFY(!spot.mask().contains(c));
        QVERIFY(spot.mask().contains(QPoint(5, 5)));
        mouse(&spot, QEvent::MouseButtonPress, c + QPoint(300, 0));
        mouse(&spot, QEvent::MouseMove, c + QPoint(100, 0));
        QVERIFY(!spot.mask().contains(c - QPoint(200, 0)));
        QVERIFY(spot.mask().contains(c + QPoint(150, 0)));
        mouse(&spot, QEvent::MouseButtonRelease, c + QPoint(100, 0));
    }

private:
    TestAppDir m_app;
};

QTEST_MAIN(TestPointers)
#include "tst_pointers.moc"
