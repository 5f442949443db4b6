#include "DocTestPages.h"

#include "document/CFileSave.h"
#include "document/TPageAttrList.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace DocTest;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void fillDocument(TPageAttrList &doc, int pages)
{
    for (int i = 0; i < pages; ++i) {
        TPageAttr *page = new TPageAttr(Qt::white);
        page->getFCList()->append(makeLine(100 + 20 * i, 100, 8, Qt::blue));
        doc.AddPage(page);
    }
}

} // namespace

class TestExports : public QObject
{
    Q_OBJECT
private slots:
    void pagePicture();
    void makerText();
    void pictureFormats_data();
    void pictureFormats();
    void pdf();
    void htmlHead();
    void htmlFolder_data();
    void htmlFolder();
    void htmlOnePage();

private:
    QTemporaryDir m_dir;
};

void TestExports::pagePicture()
{
    TPageAttrList doc;
    fillDocument(doc, 1);
    FigureContainer *fc = doc.getPageAttr(0)->getFCList()->at(0);
    fc->setSelected(true);
    // A label-layer stroke never reaches an export.
    doc.getPageAttr(0)->getLabelFCList()->append(makeStroke({QPointF(300, 300), QPointF(340, 300)}, Qt::red));
    CFileSave saver;
    saver.toSetPageList(&doc);
    const QImage picture = saver.toDrawBufferedImage().toImage();
    QCOMPARE(picture.size(), CFileSave::desktopSize());
    QCOMPARE(picture.pixelColor(320, 300), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(130, 100), QColor(Qt::blue));
    // No selection frame: the corner of the frame stays white.
    const QPointF corner = fc->getCirclePoint(0);
    QCOMPARE(picture.pixelColor(int(corner.x()), int(corner.y())), QColor(Qt::white));
}

void TestExports::makerText()
{
    TPageAttrList doc;
    fillDocument(doc, 1);
    CFileSave saver;
    saver.toSetPageList(&doc);
    const QImage plain = saver.toDrawBufferedImage().toImage();
    doc.setManufacturerName(QStringLiteral("Lumenta"));
    const QImage marked = saver.toDrawBufferedImage().toImage();
    const QSize size = CFileSave::desktopSize();
    // Ink of the maker text lies only in the lower right corner, right of
    // the 25-pixel margin's left side and above the baseline's margin.
    int minX = size.width(), maxX = -1, maxY = -1;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (plain.pixel(x, y) != marked.pixel(x, y)) {
                minX = qMin(minX, x);
                maxX = qMax(maxX, x);
                maxY = qMax(maxY, y);
            }
    QVERIFY(maxX >= 0);
    QVERIFY2(maxX <= size.width() - 25 && maxX >= size.width() - 30, qPrintable(QString::number(maxX)));
    QVERIFY(minX > size.width() / 2);
    // Only descenders may reach below the baseline; "Lumenta" has none.
    QVERIFY2(maxY <= size.height() - 25 && maxY >= size.height() - 28, qPrintable(QString::number(maxY)));
}

void TestExports::pictureFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("bmp") << "page.bmp" << QByteArray("bmp");
    QTest::newRow("jpg") << "page.jpg" << QByteArray("jpeg");
    QTest::newRow("gif") << "page.gif" << QByteArray("gif");
    QTest::newRow("png") << "page.png" << QByteArray("png");
}

void TestExports::pictureFormats()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    TPageAttrList doc;
    fillDocument(doc, 1);
    CFileSave saver;
    saver.toSetPageList(&doc);
    const QString path = m_dir.filePath(name);
    QVERIFY(saver.SaveToFile(path));
    QImageReader reader(path);
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QCOMPARE(image.size(), CFileSave::desktopSize());
    // Formats without loss keep the stroke's colour exactly.
    if (format != "jpeg")
        QCOMPARE(image.pixelColor(130, 100), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
}

void TestExports::pdf()
{
    TPageAttrList doc;
    fillDocument(doc, 3);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.SaveToFile(m_dir.filePath("all.pdf")));
    const QByteArray all = fileBytes(m_dir.filePath("all.pdf"));
    QVERIFY(all.startsWith("%PDF"));
    QCOMPARE(all.count("/Type /Page\n") + all.count("/Type /Page "), 3);

    QVERIFY(saver.SaveToFileIndex(m_dir.filePath("one.pdf"), 1));
    const QByteArray one = fileBytes(m_dir.filePath("one.pdf"));
    QCOMPARE(one.count("/Type /Page\n") + one.count("/Type /Page "), 1);
    QVERIFY(!saver.toSaveToPDFIndex(m_dir.filePath("none.pdf"), 3));
}

void TestExports::htmlHead()
{
    CFileSave saver;
    QStringList lines;
    saver.toGetHtmlHead(lines);
    QCOMPARE(lines, (QStringList{
                        "<!DOCTYPE HTML PUBLIC -//W3C//DTD HTML 4.0 Transitional//EN>\n",
                        "<HTML>\n",
                        "<META  name=GENERATOR content=Quillmere 4.0>\n",
                        "<META http-equiv=Content-Type content=text/html; charset=unicode >\n",
                    }));
}

void TestExports::htmlFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "lesson.html" << "lesson.files";
    QTest::newRow("two points") << "a.b.html" << "a.files";
}

void TestExports::htmlFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QTemporaryDir dir;
    TPageAttrList doc;
    fillDocument(doc, 3);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QCOMPARE(CFileSave::htmlFolderName(dir.filePath(name)), folder);
    QVERIFY(saver.SaveToFile(dir.filePath(name)));
    const QString text = QString::fromUtf8(fileBytes(dir.filePath(name)));
    QStringList head;
    saver.toGetHtmlHead(head);
    QVERIFY(text.startsWith(head.join(QString())));
    const QRegularExpression title("<TITLE>(\\d{14})</TITLE></HEAD>\n<BODY>\n");
    const auto match = title.match(text);
    QVERIFY(match.hasMatch());
    const QString stamp = match.captured(1);
    const QSize size = CFileSave::desktopSize();
    const QStringList pictures = QDir(dir.filePath(folder)).entryList(QDir::Files, QDir::Name);
    QCOMPARE(pictures, (QStringList{stamp + "0.jpg", stamp + "1.jpg", stamp + "2.jpg"}));
    for (int i = 0; i < 3; ++i) {
        const QString line = QStringLiteral("<img width=%1 height=%2 align=middle border=0 src=\"./%3/%4%5.jpg\"></p>\n")
                                 .arg(size.width()).arg(size.height()).arg(folder, stamp).arg(i);
        QVERIFY2(text.contains(line), qPrintable(line));
        QCOMPARE(QImageReader(dir.filePath(folder + "/" + stamp + QString::number(i) + ".jpg")).format(),
                 QByteArray("jpeg"));
    }
    QVERIFY(text.endsWith("</BODY>\n</HTML>\n"));
}

void TestExports::htmlOnePage()
{
    QTemporaryDir dir;
    TPageAttrList doc;
    fillDocument(doc, 2);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.toSaveToHtmlIndex(dir.filePath("one.html"), 1));
    const QStringList pictures = QDir(dir.filePath("one.files")).entryList(QDir::Files);
    QCOMPARE(pictures.size(), 1);
    QVERIFY(QRegularExpression("^\\d{14}\\.jpg$").match(pictures.first()).hasMatch());
}

QTEST_MAIN(TestExports)
#include "tst_exports.moc"
