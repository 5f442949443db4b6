/*
 * Saves small documents as pictures, PDF and HTML, then opens the results and checks what they
 * hold. fillDocument() gives each page one blue line, and toSetPageList() points the saver at the
 * document before it draws or saves. The tests read back pixels, the source text of the PDF, and
 * the HTML together with its picture folder. Exported pictures have the size of the desktop, so
 * main() settles the screen before the application starts.
 */
#include "DocTestPages.h"

#include "document/CFileSave.h"
#include "document/TPageAttrList.h"
#include "tests/common/BoardScreen.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QApplication>
#include <QtTest>

using namespace DocTest;

namespace {

// A file that cannot be opened gives empty bytes, so the checks on its content fail instead.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void fillDocument(TPageAttrList &doc, int pages)
{
    for (int i = 0; i < pages; ++i) {
        TPageAttr *page = new TPageAttr(Qt::white);
        // Each page's line is shifted by 20, so no two pages look alike; on the first page it
        // covers (130, 100), the pixel that the picture tests read.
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
    void pdfPaperFollowsTheBoard();
    void pdfPictureRect_data();
    void pdfPictureRect();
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
    // The name is set after toSetPageList(), and the second picture must still show it: the saver
    // has to read the document at the time it draws.
    doc.setManufacturerName(QStringLiteral("Lumenta"));
    const QImage marked = saver.toDrawBufferedImage().toImage();
    const QSize size = CFileSave::desktopSize();
    // Ink of the maker text lies only in the lower right corner, right of
    // the 25-pixel margin's left side and above the baseline's margin.
    int minX = size.width(), maxX = -1, maxY = -1;
    // The pictures differ only by the text, so each differing pixel is its ink. If nothing was
    // drawn, maxX keeps its starting value of -1 and the first check below fails.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (plain.pixel(x, y) != marked.pixel(x, y)) {
                minX = qMin(minX, x);
                maxX = qMax(maxX, x);
                maxY = qMax(maxY, y);
            }
    QVERIFY(maxX >= 0);
    // On a desktop 1920 wide the last ink must lie between 1890 and 1895: the 25-pixel margin,
    // with 5 more allowed for a last letter that stops short of it.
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
    // Checked for JPEG as well, because a spot this far from the line is flat white and survives
    // the lossy coding.
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
}

void TestExports::pdf()
{
    TPageAttrList doc;
    fillDocument(doc, 3);
    CFileSave saver;
    saver.toSetPageList(&doc);
    // Each page is reported once it is written, so the window can repaint.
    QList<QPair<int, int>> progress;
    saver.setPageProgress([&](int done, int total) { progress.append({done, total}); });
    QVERIFY(saver.SaveToFile(m_dir.filePath("all.pdf")));
    QCOMPARE(progress, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    // The function refers to the local progress list and would go on adding to it during the next
    // save.
    saver.setPageProgress(nullptr);
    const QByteArray all = fileBytes(m_dir.filePath("all.pdf"));
    QVERIFY(all.startsWith("%PDF"));
    // The newline or blank after Page keeps the page tree's own /Type /Pages out of the count.
    QCOMPARE(all.count("/Type /Page\n") + all.count("/Type /Page "), 3);

    QVERIFY(saver.SaveToFileIndex(m_dir.filePath("one.pdf"), 1));
    const QByteArray one = fileBytes(m_dir.filePath("one.pdf"));
    QCOMPARE(one.count("/Type /Page\n") + one.count("/Type /Page "), 1);
    // Page indexes start at 0, so 1 above is the second page and 3 is just past the end of three
    // pages.
    QVERIFY(!saver.toSaveToPDFIndex(m_dir.filePath("none.pdf"), 3));
}

// The paper's size in points from the first page's media box.
static QSizeF mediaBox(const QByteArray &pdf)
{
    const QRegularExpression box(QStringLiteral(
        "/MediaBox\\s*\\[\\s*([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)\\s*\\]"));
    // Latin-1 turns each byte into one character, so binary parts of the PDF cannot upset the
    // search. Only the first box is matched: [0 0 842 595] gives 842 x 595.
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
    // Without a box the size is invalid, and the caller's isEmpty() check then fails with the
    // file's name.
    if (!m.hasMatch())
        return QSizeF();
    return QSizeF(m.captured(3).toDouble() - m.captured(1).toDouble(),
                  m.captured(4).toDouble() - m.captured(2).toDouble());
}

void TestExports::pdfPaperFollowsTheBoard()
{
    // The test screen is wider than tall, as a board is: both PDFs come out
    // on landscape A4 (842 x 595 points), not squeezed onto portrait paper.
    const QSize desktop = CFileSave::desktopSize();
    // A condition for the test, not its result: on a desktop taller than wide the landscape sizes
    // below would not apply.
    QVERIFY(desktop.width() > desktop.height());
    TPageAttrList doc;
    fillDocument(doc, 2);
    CFileSave saver;
    saver.toSetPageList(&doc);
    for (const QString &name : {QStringLiteral("wide-all.pdf"), QStringLiteral("wide-one.pdf")}) {
        const QString path = m_dir.filePath(name);
        // One name goes through the writer for all pages, the other through the one for a single
        // page, so the paper is checked on both paths.
        QVERIFY(name == QLatin1String("wide-all.pdf") ? saver.toSavePDF(path)
                                                       : saver.toSaveToPDFIndex(path, 1));
        const QSizeF paper = mediaBox(fileBytes(path));
        QVERIFY2(!paper.isEmpty(), qPrintable(name));
        QVERIFY2(qAbs(paper.width() - 842) < 2 && qAbs(paper.height() - 595) < 2,
                 qPrintable(QStringLiteral("%1: %2 x %3").arg(name).arg(paper.width()).arg(paper.height())));
    }
}

void TestExports::pdfPictureRect_data()
{
    QTest::addColumn<QRectF>("page");
    QTest::addColumn<QSizeF>("picture");
    // The expected scale is the smallest of page width by picture width, page height by picture
    // height and maxScale, and the result is centred on the page. 1e9 is so large that it sets no
    // limit.
    QTest::addColumn<qreal>("maxScale");
    QTest::addColumn<QRectF>("expected");
    // Landscape A4 at 96 dpi is 1123 x 794 device units.
    QTest::newRow("wide board, width decides")
        << QRectF(0, 0, 1123, 794) << QSizeF(1920, 1080) << 1e9
        << QRectF(0, (794 - 1080 * 1123.0 / 1920) / 2, 1123, 1080 * 1123.0 / 1920);
    // 1123 / 1024 is about 1.097 and 794 / 768 about 1.034, so the height decides: the picture
    // becomes 1058.67 x 794, with 32.17 free at each side.
    QTest::newRow("4:3 board, height decides")
        << QRectF(0, 0, 1123, 794) << QSizeF(1024, 768) << 1e9
        << QRectF((1123 - 1024 * 794.0 / 768) / 2, 0, 1024 * 794.0 / 768, 794);
    QTest::newRow("one page at half size fits")
        << QRectF(0, 0, 1123, 794) << QSizeF(1920, 1080) << 0.5
        << QRectF((1123 - 960) / 2.0, (794 - 540) / 2.0, 960, 540);
    // Half of 3840 is 1920, wider than the page's 1123, so the page's width sets the scale
    // instead, about 0.292.
    QTest::newRow("one page too big for half size")
        << QRectF(0, 0, 1123, 794) << QSizeF(3840, 2160) << 0.5
        << QRectF(0, (794 - 2160 * 1123.0 / 3840) / 2, 1123, 2160 * 1123.0 / 3840);
    // 400 x 300 grows by 1.985 to 794 x 595.5, leaving 263.75 above and below: without a limit a
    // picture is enlarged as well as reduced.
    QTest::newRow("small picture grows to the page")
        << QRectF(0, 0, 794, 1123) << QSizeF(400, 300) << 1e9
        << QRectF(0, (1123 - 300 * 794.0 / 400) / 2, 794, 300 * 794.0 / 400);
}

void TestExports::pdfPictureRect()
{
    QFETCH(QRectF, page);
    QFETCH(QSizeF, picture);
    QFETCH(qreal, maxScale);
    QFETCH(QRectF, expected);
    const QRectF got = CFileSave::pdfPictureRect(page, picture, maxScale);
    QVERIFY2(qAbs(got.x() - expected.x()) < 1e-6 && qAbs(got.y() - expected.y()) < 1e-6
                 && qAbs(got.width() - expected.width()) < 1e-6
                 && qAbs(got.height() - expected.height()) < 1e-6,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())));
    // The proportions are the picture's own.
    QVERIFY(qAbs(got.width() / got.height() - picture.width() / picture.height()) < 1e-9);
}

void TestExports::htmlHead()
{
    CFileSave saver;
    QStringList lines;
    saver.toGetHtmlHead(lines);
    // Each line brings its own newline; htmlFolder counts on that when it joins them with nothing
    // in between.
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
    // The folder name is cut at the first point of the file name, not the last.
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
    // The stamp is made during the save and cannot be known beforehand, so it is taken from the
    // title and then expected in the picture names.
    const QString stamp = match.captured(1);
    const QSize size = CFileSave::desktopSize();
    const QStringList pictures = QDir(dir.filePath(folder)).entryList(QDir::Files, QDir::Name);
    // The listing is sorted by name, which equals page order only up to ten pages, as 10 would
    // sort before 2.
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
    // A single page gets the stamp alone, without the page number that follows it when the whole
    // document is saved.
    QVERIFY(QRegularExpression("^\\d{14}\\.jpg$").match(pictures.first()).hasMatch());
}

// A wide screen, as a board is, so the exports meet the proportions they
// must keep.
int main(int argc, char **argv)
{
    // Built before QApplication, whose constructor brings up the platform and its screens.
    // QTEST_MAIN would create the application itself and leave no place for this step.
    BoardScreen screen;
    QApplication app(argc, argv);
    TestExports test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_exports.moc"
