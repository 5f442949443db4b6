/*
 * Checks the free functions that read and set attributes on a container without the caller knowing
 * its kind. A data table states which attributes each kind carries. One test body builds the
 * object, calls the setters, and compares both the result of a setter and the value read back with
 * the table. A second test shows that a bare container yields no values and refuses a colour.
 */
#include "document/FigureContainer.h"
#include "instruments/AngleLabel.h"
#include "instruments/DimensionLabel.h"
#include "instruments/Dividers.h"
#include "instruments/InstrumentAttributes.h"
#include "instruments/Protractor.h"
#include "instruments/RightTriangle.h"
#include "instruments/Ruler.h"

#include <QTest>

#include <memory>

using namespace InstrumentAttributes;

class TestInstrumentAttributes : public QObject
{
    Q_OBJECT
private slots:
    // Which attribute each kind carries, as the attribute setter sees it.
    void carriedAttributes_data()
    {
        // The kind numbers pick the constructor in carriedAttributes(); 4 has no case of its own
        // there and is built by the default branch.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("width");
        QTest::addColumn<bool>("unitAndDigits");
        QTest::addColumn<bool>("digitsOnly");
        QTest::newRow("ruler") << 5 << false << false << false;
        QTest::newRow("45 set square") << 8 << false << true << false;
        QTest::newRow("30/60 set square") << 7 << false << true << false;
        QTest::newRow("protractor") << 6 << false << false << false;
        QTest::newRow("length label") << 2 << true << true << false;
        QTest::newRow("angle label") << 3 << true << false << true;
        QTest::newRow("compasses") << 4 << true << true << false;
    }
    void carriedAttributes()
    {
        QFETCH(int, kind);
        QFETCH(bool, width);
        QFETCH(bool, unitAndDigits);
        QFETCH(bool, digitsOnly);
        const QColor c(10, 20, 30);
        std::unique_ptr<FigureContainer> o;
        switch (kind) {
        case 5: o.reset(new Ruler(c, "mm", 1, 0, 0, 420, 75)); break;
        case 8: o.reset(new RightTriangle45(c, "mm", 1, 0, 0, 242, 242)); break;
        case 7: o.reset(new RightTriangle30(c, "mm", 1, 0, 0, 242, 419)); break;
        case 6: o.reset(new Protractor(c, 0, 0, 400, 200, 0)); break;
        case 2: o.reset(new DimensionLabel(c, 3, "mm", 1)); break;
        case 3: o.reset(new AngleLabel(c, 3, 1)); break;
        default: o.reset(new Dividers(c, 3, "mm", 1, 0)); break;
        }
        QCOMPARE(penColor(o.get()), std::optional<QColor>(c));
        QVERIFY(setPenAlpha(o.get(), 50));
        QCOMPARE(penAlpha(o.get()), std::optional<int>(50));
        // Alpha is set in percent while QColor holds 0 to 255: 50 percent is 127.5, kept as 128.
        // The comparison with the plain colour must come before setPenAlpha, since QColor equality
        // includes alpha.
        QCOMPARE(penColor(o.get())->alpha(), 128);
        QCOMPARE(setPenWidth(o.get(), 7), width);
        QCOMPARE(penWidth(o.get()).has_value(), width);
        // "cm" and 3 differ from the constructed "mm" and 1, so a setter that reports success
        // without storing the value fails on the read-back line after it.
        QCOMPARE(setUnit(o.get(), "cm"), unitAndDigits);
        QCOMPARE(unit(o.get()) == std::optional<QString>("cm"), unitAndDigits);
        QCOMPARE(setDigits(o.get(), 3), unitAndDigits || digitsOnly);
        QCOMPARE(digits(o.get()) == std::optional<int>(3), unitAndDigits || digitsOnly);
        QCOMPARE(setDividersStyle(o.get(), 1), kind == 4);
        QCOMPARE(setProtractorStyle(o.get(), 1), kind == 6);
        QCOMPARE(protractorStyle(o.get()).has_value(), kind == 6);
        QCOMPARE(dividersStyle(o.get()).has_value(), kind == 4);
    }

    void plainContainerCarriesNone()
    {
        FigureContainer plain;
        QVERIFY(!penColor(&plain));
        QVERIFY(!setPenColor(&plain, Qt::red));
        QVERIFY(!unit(&plain));
        QVERIFY(!digits(&plain));
    }
};

QTEST_MAIN(TestInstrumentAttributes)
#include "tst_instrumentattributes.moc"
