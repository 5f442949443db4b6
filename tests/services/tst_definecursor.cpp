/*
 * Asks DefineCursor for cursors by image index, by type and mode, and by resource path, and
 * compares shape, hot spot and pixels with the PNG files under :/MouseCursor/. Two data tables
 * carry most of the expectations; the remaining cases cover the fallback to the arrow, setting a
 * cursor on a widget, and the reuse of decoded pictures by ResourcePicture. Pixmaps and widgets
 * need a GUI application, hence QTEST_MAIN at the end.
 */
#include "services/DefineCursor.h"
#include "services/ResourcePicture.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QtTest>

// The canvas cursors: which picture or shape each (type, mode) pair gives,
// and that every picture has its size and a centred hot spot.
class TestDefineCursor : public QObject
{
    Q_OBJECT
private slots:
    void picturesHaveTheirSize_data();
    void picturesHaveTheirSize();
    void cursorOfTypeAndMode_data();
    void cursorOfTypeAndMode();
    void imageIndexOutOfRangeIsTheArrow();
    void setControlCursorSetsTheWidgetCursor();
    void resourcePicturesAreDecodedOnce();
};

void TestDefineCursor::picturesHaveTheirSize_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    // Position i holds the picture of index i + 1: Pen is 1 and ZoomNo is 23. The null at position
    // 4 keeps the later names in step, because index 5 is a toolkit shape without a picture.
    const char *names[] = {"Pen", "Move", "Extend", "Roate", nullptr, "DragDown", "DragUp",
        "EraserAll", "ObjectEraser", "RectSelEraser", "RoundSelEraser", "RectEraser01",
        "RectEraser02", "RectEraser03", "RoundEraser01", "RoundEraser02", "RoundEraser03",
        "Mark", "Source", "Fill", "ZoomIn", "ZoomOut", "ZoomNo"};
    // The bound is the length of names written by hand, so it has to change together with the
    // array.
    for (int i = 0; i < 23; ++i) {
        if (names[i])
            QTest::newRow(names[i]) << i + 1 << QString(names[i]);
    }
}

void TestDefineCursor::picturesHaveTheirSize()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    const QPixmap pixmap(":/MouseCursor/" + name + ".png");
    QVERIFY2(!pixmap.isNull(), qPrintable(name));
    // Pen is the one picture of 64 by 64, which puts its hot spot at (32, 32); the others are 32
    // by 32 with (16, 16).
    const int size = name == "Pen" ? 64 : 32;
    QCOMPARE(pixmap.size(), QSize(size, size));
    // Drawn, not blank: some pixels are opaque and some transparent.
    const QImage img = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0, clear = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int a = qAlpha(img.pixel(x, y));
            // Each comparison adds 0 or 1. Half-transparent edge pixels, with alpha from 1 to 200,
            // count for neither side.
            opaque += a > 200;
            clear += a == 0;
        }
    QVERIFY(opaque > 10);
    QVERIFY(clear > 10);

    const QCursor cursor = DefineCursor::getCursorImage(index);
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), QPoint(size / 2, size / 2));
    QCOMPARE(cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), img);
}

void TestDefineCursor::cursorOfTypeAndMode_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("picture");  // empty: a toolkit shape
    QTest::addColumn<int>("shape");
    // The shape column is declared as int, and a row must stream exactly that type, so the enum
    // values are converted first.
    const int bitmap = Qt::BitmapCursor;
    // In mode 1 the type chooses between three pictures: 18 gives Source, the types 11, 13, 14, 19
    // and 64 give Mark, and the drawing types 1 and 12 give Pen.
    QTest::newRow("pen tool") << 1 << 1 << "Pen" << bitmap;
    QTest::newRow("shape tool") << 12 << 1 << "Pen" << bitmap;
    QTest::newRow("function") << 11 << 1 << "Mark" << bitmap;
    QTest::newRow("pie") << 13 << 1 << "Mark" << bitmap;
    QTest::newRow("bar") << 14 << 1 << "Mark" << bitmap;
    QTest::newRow("instrument") << 19 << 1 << "Mark" << bitmap;
    QTest::newRow("protractor") << 64 << 1 << "Mark" << bitmap;
    QTest::newRow("resource") << 18 << 1 << "Source" << bitmap;
    // Mode 2 mixes pictures with toolkit shapes. A type without a meaning there, such as 12 or -1,
    // falls back to the arrow.
    QTest::newRow("select nothing") << 0 << 2 << "" << int(Qt::ArrowCursor);
    QTest::newRow("select popup") << 5 << 2 << "" << int(Qt::ArrowCursor);
    QTest::newRow("select move") << 1 << 2 << "Move" << bitmap;
    QTest::newRow("select move 9") << 9 << 2 << "Move" << bitmap;
    QTest::newRow("select scale") << 2 << 2 << "Extend" << bitmap;
    QTest::newRow("select rotate") << 3 << 2 << "Roate" << bitmap;
    QTest::newRow("select link") << 4 << 2 << "" << int(Qt::PointingHandCursor);
    QTest::newRow("select 23") << 23 << 2 << "" << int(Qt::PointingHandCursor);
    QTest::newRow("select 10") << 10 << 2 << "" << int(Qt::SplitVCursor);
    QTest::newRow("select 11") << 11 << 2 << "" << int(Qt::SplitHCursor);
    QTest::newRow("select 12 unnamed") << 12 << 2 << "" << int(Qt::ArrowCursor);
    QTest::newRow("select -1 unnamed") << -1 << 2 << "" << int(Qt::ArrowCursor);
    // The numbering of the pictures starts again at the rectangular erasers: type 3 is
    // RoundEraser03, while type 4 is RectEraser01 and type 6 is RectEraser03.
    QTest::newRow("eraser 1") << 1 << 3 << "RoundEraser01" << bitmap;
    QTest::newRow("eraser 3") << 3 << 3 << "RoundEraser03" << bitmap;
    QTest::newRow("eraser 4") << 4 << 3 << "RectEraser01" << bitmap;
    QTest::newRow("eraser 6") << 6 << 3 << "RectEraser03" << bitmap;
    QTest::newRow("eraser 7") << 7 << 3 << "ObjectEraser" << bitmap;
    QTest::newRow("eraser 8") << 8 << 3 << "RoundSelEraser" << bitmap;
    QTest::newRow("eraser 9") << 9 << 3 << "RectSelEraser" << bitmap;
    QTest::newRow("eraser 10") << 10 << 3 << "EraserAll" << bitmap;
    QTest::newRow("eraser 11 unnamed") << 11 << 3 << "" << int(Qt::ArrowCursor);
    QTest::newRow("text") << 16 << 4 << "Mark" << bitmap;
    QTest::newRow("fill") << 1 << 5 << "Fill" << bitmap;
    // From here to mode 8 the type works as a state flag: 0 or 1 for pressed or released, then 0
    // or 1 for zoom possible or at its limit. Both zoom directions share ZoomNo at the limit.
    QTest::newRow("drag pressed") << 0 << 6 << "DragDown" << bitmap;
    QTest::newRow("drag released") << 1 << 6 << "DragUp" << bitmap;
    QTest::newRow("enlarge") << 0 << 7 << "ZoomIn" << bitmap;
    QTest::newRow("enlarge no more") << 1 << 7 << "ZoomNo" << bitmap;
    QTest::newRow("shrink") << 0 << 8 << "ZoomOut" << bitmap;
    QTest::newRow("shrink no more") << 1 << 8 << "ZoomNo" << bitmap;
    QTest::newRow("mode 0") << 1 << 0 << "" << int(Qt::ArrowCursor);
    QTest::newRow("mode 9") << 1 << 9 << "" << int(Qt::ArrowCursor);
}

void TestDefineCursor::cursorOfTypeAndMode()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(QString, picture);
    QFETCH(int, shape);
    const QCursor cursor = DefineCursor::GetMyDefineCursor(type, mode);
    QCOMPARE(int(cursor.shape()), shape);
    // Toolkit shapes have no picture to compare, so their rows end with the shape check.
    if (!picture.isEmpty()) {
        const QImage expected = QPixmap(":/MouseCursor/" + picture + ".png")
                                    .toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), expected);
        QCOMPARE(cursor.hotSpot(), QPoint(expected.width() / 2, expected.height() / 2));
    }
}

void TestDefineCursor::imageIndexOutOfRangeIsTheArrow()
{
    QCOMPARE(DefineCursor::getCursorImage(0).shape(), Qt::ArrowCursor);
    QCOMPARE(DefineCursor::getCursorImage(24).shape(), Qt::ArrowCursor);
    QCOMPARE(DefineCursor::getCursorImage(-1).shape(), Qt::ArrowCursor);
    // Index 5 lies inside the range and gives the hand; it is the gap left in the names table
    // above.
    QCOMPARE(DefineCursor::getCursorImage(5).shape(), Qt::PointingHandCursor);
    // A resource path that does not exist gives the arrow as well, not a blank cursor.
    QCOMPARE(DefineCursor::getCursorFromResource(":/MouseCursor/none.png").shape(),
             Qt::ArrowCursor);
}

void TestDefineCursor::setControlCursorSetsTheWidgetCursor()
{
    QWidget w;
    DefineCursor::SetControlCursor(&w, 10, 2);
    QCOMPARE(w.cursor().shape(), Qt::SplitVCursor);
    // Setting a second cursor must replace the first; type 1 in mode 1 is the Pen, hence the hot
    // spot at half of 64.
    DefineCursor::SetControlCursor(&w, 1, 1);
    QCOMPARE(w.cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(w.cursor().hotSpot(), QPoint(32, 32));
    DefineCursor::SetControlCursor(nullptr, 1, 1); // no widget, no crash
}

// A tool's cursor is set again at every page: its picture is decoded once,
// and the same pixels are handed out after. Not a resource, nothing is read.
void TestDefineCursor::resourcePicturesAreDecodedOnce()
{
    const QString path = QStringLiteral(":/MouseCursor/Pen.png");
    const QPixmap first = ResourcePicture::pixmap(path);
    QVERIFY(!first.isNull());
    // Copies of a QPixmap share their cache key, while a picture decoded anew gets another one.
    // Equal keys therefore show that the second call handed out the stored pixmap.
    QCOMPARE(ResourcePicture::pixmap(path).cacheKey(), first.cacheKey());
    QCOMPARE(DefineCursor::getCursorFromResource(path).pixmap().size(), first.size());
    QVERIFY(ResourcePicture::pixmap(QStringLiteral(":/MouseCursor/none.png")).isNull());
    QVERIFY(ResourcePicture::pixmap(QCoreApplication::applicationFilePath()).isNull());
}

QTEST_MAIN(TestDefineCursor)
#include "tst_definecursor.moc"
