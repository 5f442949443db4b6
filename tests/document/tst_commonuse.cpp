/*
 * Checks the static CCommonUse helpers for screen size, button styles, colour inversion, image
 * extent, file names, link kinds and ruler drawing against fixed results. Most tests simply
 * compare what a helper returns. The ruler tests look at two other outputs: the tick lines that
 * drawUnitDigit adds to a QPainterPath, and the texts it paints, which TextRecorder collects
 * through its own paint engine. The screen size test needs the class's start values, so it comes
 * before the other slots.
 */
#include "document/CCommonUse.h"

#include <QFile>
#include <QImage>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A paint device that only records the texts drawn on it and where.
class TextRecorder : public QPaintDevice
{
public:
    struct Item
    {
        QString text;
        QPointF pos;
    };
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder *owner) : QPaintEngine(AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            m_owner->items.append({item.text(), p});
        }
        Type type() const override { return User; }

    private:
        TextRecorder *m_owner;
    };

    TextRecorder() : m_engine(this) {}
    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&m_engine); }
    QList<Item> items;

protected:
    // At 96 dpi a 9 point font is 12 pixels in size (9 * 96 / 72), whatever screen the test runs
    // on. The 1000 by 1000 size leaves room for the 420 pixel ruler.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: case PdmHeight: return 1000;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1000;
        }
    }

private:
    Engine m_engine;
};
} // namespace

class TestCommonUse : public QObject
{
    Q_OBJECT
private slots:
    void screenSize();
    void styleSheet();
    void reverseColour();
    void imageDrawSize_data();
    void imageDrawSize();
    void fileNames_data();
    void fileNames();
    void linkStyle();
    void rulerInCentimetres();
    void rulerUnits_data();
    void rulerUnits();
    void rulerMarksOnlyWhereTheyShow_data();
    void rulerMarksOnlyWhereTheyShow();
};

void TestCommonUse::screenSize()
{
    // These are the values before toInitScreenWidthHeightVars has run. They are static state, so
    // an earlier call to it in this process would break both checks. Afterwards the desktop size
    // less one is expected, such as 1919 for a width of 1920.
    QCOMPARE(CCommonUse::getScreenWidth(), 1400);
    QCOMPARE(CCommonUse::getScreenHeight(), 900);
    CCommonUse::toInitScreenWidthHeightVars();
    const QRect desk = QGuiApplication::primaryScreen()->virtualGeometry();
    QCOMPARE(CCommonUse::getScreenWidth(), desk.width() - 1);
    QCOMPARE(CCommonUse::getScreenHeight(), desk.height() - 1);
}

void TestCommonUse::styleSheet()
{
    QCOMPARE(CCommonUse::getStyleSheet(QColor(1, 2, 3), 0, false),
             QString("QPushButton{background-color: rgb(1, 2, 3);}"));
    QCOMPARE(CCommonUse::getStyleSheet(QColor(255, 0, 10), 0, true),
             QString("QPushButton{border: 1px solid rgb(204, 204, 204);background-color: rgb(255, 0, 10);}"));
    QCOMPARE(CCommonUse::getStyleSheet(QColor(1, 2, 3), 1, true), QString());
}

void TestCommonUse::reverseColour()
{
    // Inversion depends on red, green and blue matching the second colour; alpha is left out of
    // the match and kept in the result. So 10, 20, 30 against the same colour with alpha 5 gives
    // 245, 235, 225, while red against white comes back unchanged.
    QCOMPARE(CCommonUse::getReverseColor(QColor(255, 255, 255, 100), Qt::white), QColor(0, 0, 0, 100));
    QCOMPARE(CCommonUse::getReverseColor(Qt::red, Qt::white), QColor(Qt::red));
    QCOMPARE(CCommonUse::getReverseColor(QColor(10, 20, 30), QColor(10, 20, 30, 5)), QColor(245, 235, 225));
}

void TestCommonUse::imageDrawSize_data()
{
    // The formats read as they are and ones converted first.
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("ARGB32") << QImage::Format_ARGB32;
    QTest::newRow("RGB32") << QImage::Format_RGB32;
    QTest::newRow("ARGB32 premultiplied") << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("RGB888") << QImage::Format_RGB888;
}

void TestCommonUse::imageDrawSize()
{
    QFETCH(QImage::Format, format);
    QImage img(50, 40, format);
    img.fill(Qt::white);
    // A blank image gives 11 by 11. In the checks below each side is the greatest non-white index
    // plus 10: x 30 gives 40 and y 25 gives 35.
    QCOMPARE(CCommonUse::getImageDrawSize(img), QSize(11, 11));
    // The furthest column and the lowest row come from different pixels,
    // and a row's leftmost pixel counts as well as its rightmost.
    img.setPixel(30, 12, qRgb(0, 0, 0));
    img.setPixel(5, 25, qRgb(0, 0, 0));
    img.setPixel(0, 20, qRgb(200, 0, 0));
    QCOMPARE(CCommonUse::getImageDrawSize(img), QSize(40, 35));
    img.setPixel(49, 3, qRgb(255, 255, 254));
    QCOMPARE(CCommonUse::getImageDrawSize(img), QSize(59, 35));
    img.setPixel(2, 39, qRgb(0, 0, 255));
    QCOMPARE(CCommonUse::getImageDrawSize(img), QSize(59, 49));
    // Of the four formats only this one keeps white with alpha 0 as it is: premultiplying turns it
    // into black, and the other two store no alpha.
    if (format == QImage::Format_ARGB32) {
        // Only the colour counts, not how opaque it is.
        img.fill(Qt::white);
        img.setPixel(45, 35, qRgba(255, 255, 255, 0));
        QCOMPARE(CCommonUse::getImageDrawSize(img), QSize(11, 11));
    }
}

void TestCommonUse::fileNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ext");
    // The name is what follows the last slash, with its case kept, and is empty without a slash.
    // The extension is the lower-cased text after the last point, even if that point is in a
    // folder name, as "b/c" shows; a point at index 0 gives none.
    QTest::newRow("plain") << "/home/t/lesson.cdf" << "lesson.cdf" << "cdf";
    QTest::newRow("blanks and capitals") << "  /pics/Photo.JPG  " << "Photo.JPG" << "jpg";
    QTest::newRow("point in folder only") << "/a.b/c" << "c" << "b/c";
    QTest::newRow("lone slash") << "/" << "" << "";
    QTest::newRow("no slash") << "name.txt" << "" << "txt";
    QTest::newRow("trailing slash") << "/a/b/" << "" << "";
    QTest::newRow("hidden name") << "/a/.profile" << ".profile" << "profile";
    QTest::newRow("starts with point") << ".bashrc" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void TestCommonUse::fileNames()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, ext);
    QCOMPARE(CCommonUse::getFileName_User(path), name);
    QCOMPARE(CCommonUse::getFileExt(path), ext);
}

void TestCommonUse::linkStyle()
{
    QTemporaryDir dir;
    auto touch = [&](const QString &name) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return f.fileName();
    };
    // Video and flash names are told by extension alone, so missing files still give 3 and 2. An
    // existing picture gives 4 and another existing file 1, while the missing picture, the web
    // address and the empty path fall to 5.
    QCOMPARE(CCommonUse::getLinkStyle(dir.filePath("missing.mpg")), 3);
    QCOMPARE(CCommonUse::getLinkStyle(dir.filePath("missing.png")), 5);
    QCOMPARE(CCommonUse::getLinkStyle(touch("there.png")), 4);
    QCOMPARE(CCommonUse::getLinkStyle(dir.filePath("Movie.SWF")), 2);
    QCOMPARE(CCommonUse::getLinkStyle(touch("notes.txt")), 1);
    QCOMPARE(CCommonUse::getLinkStyle("www.example.org"), 5);
    QCOMPARE(CCommonUse::getLinkStyle(""), 5);
}

void TestCommonUse::rulerInCentimetres()
{
    TextRecorder dev;
    QPainterPath ticks;
    QFont font("DejaVu Sans", 9);
    {
        QPainter p(&dev);
        p.setFont(font);
        // Ticks stand 20 pixels apart, 15 long on whole centimetres and 10 long between. Element
        // 40 starts the 21st tick, at 8 + 20 * 20 = 408, which carries the label 10.
        CCommonUse::drawUnitDigit(&p, 420, 8, 8, "cm", font, ticks, true, false, true, true);
    }
    // Ticks at 8, 28, ..., 408: 21 lines of two elements each.
    QCOMPARE(ticks.elementCount(), 42);
    QCOMPARE(QPointF(ticks.elementAt(0)), QPointF(8, 0));
    QCOMPARE(QPointF(ticks.elementAt(1)), QPointF(8, 15));
    QCOMPARE(QPointF(ticks.elementAt(3)), QPointF(28, 10));
    QCOMPARE(QPointF(ticks.elementAt(40)), QPointF(408, 0));
    QStringList texts;
    for (const auto &item : dev.items)
        texts << item.text;
    QCOMPARE(texts, QStringList({"0", "cm", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    // The unit sits right of the zero tick, below its end.
    QCOMPARE(dev.items.at(1).pos, QPointF(12, 30));
    QCOMPARE(dev.items.at(0).pos.y(), 30.0);
}

void TestCommonUse::rulerUnits_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<float>("length");
    QTest::addColumn<int>("tickCount");
    QTest::addColumn<QString>("lastLabel");
    // One centimetre is 40 px in every metric unit; an inch is 101.6 px.
    QTest::newRow("mm") << "mm" << 81.0f << 21 << "2";
    // Each length ends just past a tick. For pix the ticks are 5 apart, so 101 holds 0 to 100,
    // which is 21 ticks; an inch has 16 parts of 6.35 pixels, so 102 holds 17.
    QTest::newRow("pix") << "pix" << 101.0f << 21 << "100";
    QTest::newRow("inch") << "inch" << 102.0f << 17 << "1";
    QTest::newRow("unknown as mm") << "pt" << 81.0f << 21 << "2";
}

void TestCommonUse::rulerUnits()
{
    QFETCH(QString, unit);
    QFETCH(float, length);
    QFETCH(int, tickCount);
    QFETCH(QString, lastLabel);
    TextRecorder dev;
    QPainterPath ticks;
    QFont font("DejaVu Sans", 9);
    {
        QPainter p(&dev);
        // Flipped, unit at the end, no zero.
        CCommonUse::drawUnitDigit(&p, length, 0, 0, unit, font, ticks, true, true, false, false);
    }
    // Leaving out the zero drops its tick too, so one line fewer than tickCount is expected, at
    // two elements a line.
    QCOMPARE(ticks.elementCount(), 2 * (tickCount - 1));
    QVERIFY(ticks.elementAt(1).y < 0); // flipped ticks point up
    QVERIFY(dev.items.size() >= 2);
    QCOMPARE(dev.items.at(dev.items.size() - 2).text, lastLabel);
    QCOMPARE(dev.items.last().text, unit);
    QCOMPARE(dev.items.at(0).pos.y(), -20.0);
}

void TestCommonUse::rulerMarksOnlyWhereTheyShow_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QPointF>("view");
    QTest::addColumn<double>("turn");
    // view is the point, before any turn, that lands at the top left of the 400 by 300 image. The
    // first row thus covers x 30000 to 30400. The turned row puts x at device row 20000 - x, so it
    // shows x 19700 to 20000.
    QTest::newRow("mm, far along") << "mm" << QPointF(30000, -150) << 0.0;
    QTest::newRow("inch, near the start") << "inch" << QPointF(-100, -150) << 0.0;
    QTest::newRow("cm, turned upright") << "cm" << QPointF(-150, -20000) << -90.0;
    QTest::newRow("pix, beside the scale") << "pix" << QPointF(20000, 400) << 0.0;
}

// A scale 51,200 pixels long lays out only the marks whose tick or label can
// reach the painter's device: each of those exactly as the whole scale has
// it, and far fewer than the whole scale's.
void TestCommonUse::rulerMarksOnlyWhereTheyShow()
{
    QFETCH(QString, unit);
    QFETCH(QPointF, view);
    QFETCH(double, turn);
    const float length = 51200;
    const QFont font("DejaVu Sans", 9);
    QPainterPath all;
    // With a null painter there is no device to limit the marks, so this gives the whole scale to
    // compare with.
    CCommonUse::drawUnitDigit(nullptr, length, 8, 8, unit, font, all, true, false, true, true);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    QPainterPath shown;
    QRectF seen;
    {
        QPainter p(&image);
        p.translate(-view);
        p.rotate(turn);
        CCommonUse::drawUnitDigit(&p, length, 8, 8, unit, font, shown, true, false, true, true);
        // Brings the image's outline back into ruler coordinates, where the ticks are. It has to
        // be read while the painter still holds the transform.
        seen = p.deviceTransform().inverted().mapRect(QRectF(image.rect()));
    }
    QVERIFY2(shown.elementCount() * 10 < all.elementCount(),
             qPrintable(QStringLiteral("%1 of %2 elements").arg(shown.elementCount()).arg(all.elementCount())));
    // Every tick of the whole scale that shows is laid out, at the same place.
    QList<QPointF> kept;
    for (int i = 0; i < shown.elementCount(); ++i)
        kept << QPointF(shown.elementAt(i));
    int inView = 0;
    for (int i = 0; i + 1 < all.elementCount(); i += 2) {
        const QPointF from = all.elementAt(i), to = all.elementAt(i + 1);
        // An upright tick has a rectangle of no width, and QRectF::intersects is false for those,
        // so both rectangles grow by one pixel.
        if (!seen.adjusted(-1, -1, 1, 1).intersects(QRectF(from, to).normalized().adjusted(-1, -1, 1, 1)))
            continue;
        ++inView;
        // An even index means the point starts a line, so the next element must be its end.
        // value() returns a default point instead of reading past the list.
        const int at = int(kept.indexOf(from));
        QVERIFY2(at >= 0 && at % 2 == 0 && kept.value(at + 1) == to,
                 qPrintable(QStringLiteral("tick at %1 missing").arg(from.x())));
    }
    // The row with a positive view y leaves the whole scale above the image, so only the other
    // rows must find ticks in it.
    if (view.y() < 0)
        QVERIFY(inView > 0);
}

QTEST_MAIN(TestCommonUse)
#include "tst_commonuse.moc"
