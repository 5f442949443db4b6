#include "document/FigureContainer.h"
#include "document/GeometryPlaneSolid.h"
#include "document/OrnamentationFigure.h"
#include "document/Symbol.h"
#include "document/TCustomMath.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

// Angles come from stored documents and from pointer arithmetic; a damaged file
// can hold an infinite or enormous one. Turning a figure by such an angle must
// finish and leave it drawable.
class TestHostileAngles : public QObject
{
    Q_OBJECT
private slots:
    void boundedAngle_data();
    void boundedAngle();
    void figuresTurnByHostileAngles_data();
    void figuresTurnByHostileAngles();
};

void TestHostileAngles::boundedAngle_data()
{
    QTest::addColumn<float>("in");
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("zero") << 0.0f << true;
    QTest::newRow("ordinary") << 2.5f << true;
    QTest::newRow("just inside 4pi") << 12.5f << true;
    QTest::newRow("beyond 4pi") << 100.0f << false;
    QTest::newRow("huge") << 1e30f << false;
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << false;
    QTest::newRow("minus infinite") << -std::numeric_limits<float>::infinity() << false;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << false;
}

void TestHostileAngles::boundedAngle()
{
    QFETCH(float, in);
    QFETCH(bool, unchanged);
    const float out = TCustomMath::boundedAngle(in);
    QVERIFY(std::isfinite(out));
    QVERIFY(std::fabs(out) <= 4 * M_PI);
    if (unchanged)
        QCOMPARE(out, in);
    if (std::isfinite(in) && !unchanged && std::fabs(in) < 1e6f) {
        // A moderate angle still points the same way once reduced (a huge one
        // has lost its direction to float precision long before).
        QVERIFY(std::fabs(std::sin(double(out)) - std::sin(double(in))) < 1e-3);
    }
}

void TestHostileAngles::figuresTurnByHostileAngles_data()
{
    QTest::addColumn<float>("angle");
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity();
    QTest::newRow("huge") << 1e30f;
    QTest::newRow("minus huge") << -3e20f;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN();
}

void TestHostileAngles::figuresTurnByHostileAngles()
{
    QFETCH(float, angle);
    std::vector<std::unique_ptr<BaseFigure>> figures;
    figures.emplace_back(new Symbol(QStringLiteral("A"), Qt::black, Qt::red, QFont(), 10, 10));
    figures.emplace_back(new GeometryPlaneSolid());
    figures.emplace_back(new OrnamentationLine(QStringLiteral("*"), Qt::blue, QFont()));
    for (auto &f : figures) {
        f->toRotate(angle, QPointF(50, 50));
        f->toRotate(1.0f, QPointF(50, 50));
        const QRectF r = f->getRectF(0);
        QVERIFY(std::isfinite(r.x()) && std::isfinite(r.y()));
    }
    FigureContainer container;
    container.toRotate(angle);
    container.toRotate(1.0f);
    QVERIFY(std::isfinite(container.getOnDrawSizeRect().x()));
}

QTEST_MAIN(TestHostileAngles)
#include "tst_hostileangles.moc"
