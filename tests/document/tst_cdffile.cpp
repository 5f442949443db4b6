/*
 * Saves documents with CFileSave, reads them back with CFileOpen, and compares page lists, file
 * bytes and the state left behind. Known bytes are built by hand from small encoders, so the
 * format is checked without relying on the writer alone. Password tests start a script that
 * answers the modal dialogs while the open call blocks. Refused, cancelled and damaged input must
 * leave the target list as it was. The language object and the application directory are set up
 * once for the whole run, before any document is opened.
 */
#include "DocTestPages.h"

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/DocumentPassword.h"
#include "document/FillFigure.h"
#include "document/Photograph.h"
#include "document/TPageAttrList.h"
#include "document/TPageNumAttr.h"
#include "services/CMultiLanguage.h"
#include "tests/common/ModalScript.h"
#include "tests/common/TestAppDir.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace DocTest;

namespace {

// A file that cannot be opened gives an empty array, just like an empty file, so the tests check
// that a save succeeded before they compare bytes.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// The file is flushed and closed when it leaves scope, so the caller can open it at once. A failed
// check returns from this helper alone, though it still marks the running test as failed.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The high byte goes first, with no length and no byte order mark: "a" becomes 00 61. Callers add
// the length themselves.
QByteArray utf16be(const QString &s)
{
    QByteArray out;
    for (QChar c : s) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xff));
    }
    return out;
}

// The shift runs 24, 16, 8, 0, so 26 becomes 00 00 00 1a.
QByteArray be32(quint32 v)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((v >> (24 - 8 * i)) & 0xff);
    return out;
}

// A length-prefixed string as QDataStream writes it, then eight bytes that also open the single
// object file. The length counts bytes: 13 characters take 26. The whole head is 4 + 26 + 8 = 38
// bytes.
const QByteArray kHead = be32(26) + utf16be("DUZOZEDUVA_ZO") + QByteArray::fromHex("40127AE140000000");

void fillDocument(TPageAttrList &doc, int pages)
{
    for (int i = 0; i < pages; ++i) {
        // Three pages ask for 2, 3 and 4 strokes, but makeLessonPage() raises small requests, so
        // each gets 4. The new name replaces the fixed one and lets tests tell the pages apart.
        TPageAttr *page = makeLessonPage(2 + i);
        page->SetPageName(QStringLiteral("page %1").arg(i));
        doc.AddPage(page);
    }
}

// Answers the ask-password dialog with a text and the accept button.
void typePassword(ModalScript &script, const QString &text)
{
    // The handler runs after this function has returned, so it holds the text by value. The
    // children are found by object name, and a renamed widget would give a null pointer here.
    script.on<QDialog>([text](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("ledInputPassWord"))->setText(text);
        d->findChild<QPushButton *>(QStringLiteral("accept"))->click();
    });
}

} // namespace

class TestCdfFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void headOfANewDocument();
    void documentRoundTrip();
    void zeroPages();
    void saveByExtension();
    void templatePaths_data();
    void templatePaths();
    void insertDocument();
    void magicMustMatch();
    void failedSaveKeepsOldFileAndState();
    void passwordIsStoredAsDigest();
    void wrongOrCancelledPasswordOpensNothing();
    void legacyClearPasswordStillOpens();
    void firstPageImageAsksNothing();
    void singleObjectFile();
    void damagedFilesOpenAsNothing();

private:
    TestAppDir *m_app = nullptr;
    // The folder is shared by the tests, so each test uses file names of its own.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void TestCdfFile::initTestCase()
{
    // The application directory is created before the language object, and the cleanup releases
    // them in reverse order.
    m_app = new TestAppDir();
    QVERIFY(m_app->isValid());
    gLanguage = new CMultiLanguage();
    gLanguage->setLangID(1033);
    QVERIFY(m_dir.isValid());
}

void TestCdfFile::cleanupTestCase()
{
    delete gLanguage;
    gLanguage = nullptr;
    delete m_app;
}

void TestCdfFile::headOfANewDocument()
{
    TPageAttrList doc;
    doc.AddPage(new TPageAttr(Qt::white));
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.toSaveCDF(path("new.cdf")));
    const QByteArray bytes = fileBytes(path("new.cdf"));
    // After the head come an empty string for the password, nine bytes that hold the page number
    // settings, and the count of one page.
    const QByteArray expected = kHead + be32(0) + QByteArray::fromHex("000000000100000000") + be32(1);
    // Just the 55 leading bytes are compared, as the page record behind them is covered by the
    // round trip. Hex with blanks makes a mismatch readable.
    QCOMPARE(bytes.left(expected.size()).toHex(' '), expected.toHex(' '));
}

void TestCdfFile::documentRoundTrip()
{
    TPageAttrList doc;
    fillDocument(doc, 3);
    // The page number settings are given distinct values, so that a lost or swapped field shows
    // after reading.
    doc.getPageNumAttr()->setBInsert(true);
    doc.getPageNumAttr()->setPosition(4);
    doc.getPageNumAttr()->setStartCount(7);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.toSaveCDF(path("lesson.cdf")));

    TPageAttrList read;
    CFileOpen opener;
    opener.toSetPageList(&read);
    QVERIFY(opener.OpenCdfFile(path("lesson.cdf")));
    QCOMPARE(read.getCount(), 3);
    // Opening leaves the last page current, index 2 of three.
    QCOMPARE(read.getCurrent(), 2);
    QCOMPARE(read.getSaveFilePath(), path("lesson.cdf"));
    QCOMPARE(read.getPageAttr(1)->getPageName(), QStringLiteral("page 1"));
    QCOMPARE(read.getPageNumAttr()->getPosition(), 4);
    QCOMPARE(read.getPageNumAttr()->getStartCount(), 7);
    QVERIFY(read.getPageNumAttr()->getbInsert());
    QCOMPARE(read.getPageAttr(2)->getPlayWorkList()->size(), 19);

    CFileSave again;
    again.toSetPageList(&read);
    QVERIFY(again.toSaveCDF(path("lesson2.cdf")));
    // Writing what was read must give the same bytes again. This also catches a field that is lost
    // in reading but has no check above.
    QCOMPARE(fileBytes(path("lesson2.cdf")), fileBytes(path("lesson.cdf")));

    // One page alone.
    QVERIFY(saver.SaveToFileIndex(path("one.cdf"), 1));
    TPageAttrList single;
    QVERIFY(CFileOpen::readDocument(path("one.cdf"), &single, nullptr));
    QCOMPARE(single.getCount(), 1);
    QCOMPARE(single.getPageAttr(0)->getPageName(), QStringLiteral("page 1"));
}

void TestCdfFile::zeroPages()
{
    TPageAttrList doc;
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.toSaveCDF(path("empty.cdf")));
    // With no pages the count is the last thing in the file.
    QVERIFY(fileBytes(path("empty.cdf")).endsWith(be32(0)));
    TPageAttrList read;
    // The list starts with a page, so a count of 0 afterwards proves that opening replaced the old
    // content and did not just add nothing.
    read.AddPage(new TPageAttr(Qt::white));
    CFileOpen opener;
    opener.toSetPageList(&read);
    QVERIFY(opener.OpenCdfFile(path("empty.cdf")));
    QCOMPARE(read.getCount(), 0);
}

void TestCdfFile::saveByExtension()
{
    TPageAttrList doc;
    fillDocument(doc, 1);
    // The flag stands for unsaved changes, whatever its name suggests: a successful save to the
    // document format sets it back to false.
    doc.setSaveed(true);
    CFileSave saver;
    saver.toSetPageList(&doc);
    // Blanks around the path are trimmed and the extension is matched without regard to case,
    // while the stored path keeps its upper case.
    QVERIFY(saver.SaveToFile("  " + path("Trim.CDF") + "  "));
    QVERIFY(QFile::exists(path("Trim.CDF")));
    QCOMPARE(doc.getSaveFilePath(), path("Trim.CDF"));
    QVERIFY(!doc.getSaveed());

    // An extension the call does not handle fails before a file is created, so no empty file stays
    // behind.
    QVERIFY(!saver.SaveToFile(path("picture.tif")));
    QVERIFY(!QFile::exists(path("picture.tif")));
    QVERIFY(!saver.SaveToFileIndex(path("page.html"), 0));
    QVERIFY(!QFile::exists(path("page.html")));
    QVERIFY(!saver.SaveToFile("   "));
    // A picture by extension leaves the document's path and flag alone.
    doc.setSaveed(true);
    QVERIFY(saver.SaveToFile(path("page.png")));
    QVERIFY(doc.getSaveed());
    QCOMPARE(doc.getSaveFilePath(), path("Trim.CDF"));
}

void TestCdfFile::templatePaths_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "plain" << "plain.cdf";
    QTest::newRow("cdf") << "lesson.cdf" << "lesson.cdf";
    // A foreign extension is kept and the document one is added behind it.
    QTest::newRow("html") << "page.html" << "page.html.cdf";
}

void TestCdfFile::templatePaths()
{
    QFETCH(QString, given);
    QFETCH(QString, written);
    // Each data row gets a fresh folder, so a file from an earlier row cannot satisfy the exists
    // check.
    QTemporaryDir dir;
    TPageAttrList doc;
    fillDocument(doc, 2);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.SaveAsToTemplate(dir.filePath(given)));
    QVERIFY(QFile::exists(dir.filePath(written)));
    // Saving a template must not make it the file that the document belongs to.
    QCOMPARE(doc.getSaveFilePath(), QString());
    QVERIFY(saver.SaveAsToTemplateIndex(dir.filePath("idx-" + given), 1));
    QVERIFY(QFile::exists(dir.filePath("idx-" + written)));
}

void TestCdfFile::insertDocument()
{
    TPageAttrList source;
    fillDocument(source, 3);
    source.getPageNumAttr()->setStartCount(9);
    CFileSave saver;
    saver.toSetPageList(&source);
    QVERIFY(saver.toSaveCDF(path("three.cdf")));

    TPageAttrList doc;
    for (int i = 0; i < 5; ++i) {
        doc.AddPage(new TPageAttr(Qt::white));
        doc.getPageAttr(i)->SetPageName(QStringLiteral("own %1").arg(i));
    }
    // The insertion goes behind the current page. With index 1 current, the new pages take 2 to 4,
    // "own 2" moves from 2 to 5, and the last inserted page becomes current.
    doc.setCurrent(1);
    doc.setSaveFilePath(QStringLiteral("/keep/me.cdf"));
    CFileOpen opener;
    opener.toSetPageList(&doc);
    QVERIFY(opener.InsertCdfFile(path("three.cdf")));
    QCOMPARE(doc.getCount(), 8);
    QCOMPARE(doc.getCurrent(), 4);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(doc.getPageAttr(2 + i)->getPageName(), QStringLiteral("page %1").arg(i));
    QCOMPARE(doc.getPageAttr(5)->getPageName(), QStringLiteral("own 2"));
    // The page number settings come from the inserted file, whereas the save path stays that of
    // the receiving document.
    QCOMPARE(doc.getPageNumAttr()->getStartCount(), 9);
    QCOMPARE(doc.getSaveFilePath(), QStringLiteral("/keep/me.cdf"));
}

void TestCdfFile::magicMustMatch()
{
    TPageAttrList doc;
    fillDocument(doc, 1);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.toSaveCDF(path("good.cdf")));
    QByteArray bytes = fileBytes(path("good.cdf"));
    // "DUZOZEDUVA_ZO " : one more character, with a trailing blank.
    QByteArray longer = be32(28) + utf16be("DUZOZEDUVA_ZO ") + bytes.mid(30);
    // Skipping 30 bytes removes the old length and its 26 bytes of text. The rest is unchanged, so
    // the longer word is the sole reason for a refusal.
    writeBytes(path("blank.cdf"), longer);
    TPageAttrList read;
    CFileOpen opener;
    opener.toSetPageList(&read);
    QVERIFY(!opener.OpenCdfFile(path("blank.cdf")));
    // The right bytes under another extension are refused as well.
    writeBytes(path("good.txt"), bytes);
    QVERIFY(!opener.OpenCdfFile(path("good.txt")));
    QVERIFY(!opener.OpenCdfFile(path("missing.cdf")));
    // None of the three refused files may leave a page in the list.
    QCOMPARE(read.getCount(), 0);
}

void TestCdfFile::failedSaveKeepsOldFileAndState()
{
    TPageAttrList doc;
    fillDocument(doc, 2);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.SaveToFile(path("kept.cdf")));
    const QByteArray old = fileBytes(path("kept.cdf"));

    // Tests run as root, so a read-only folder would not stop the write; a
    // path below a regular file cannot be created by anyone.
    writeBytes(path("plainfile"), "x");
    // The document now differs from the saved file, so a stray write to the old path would change
    // its bytes.
    doc.AddPage(new TPageAttr(Qt::white));
    doc.setSaveed(true);
    QVERIFY(!saver.SaveToFile(path("plainfile/inside.cdf")));
    QVERIFY(doc.getSaveed());
    QCOMPARE(doc.getSaveFilePath(), path("kept.cdf"));
    QCOMPARE(fileBytes(path("kept.cdf")), old);
    // The picture, PDF, HTML and single object writers must also report the failure instead of
    // returning success.
    QVERIFY(!saver.toSaveToPNG(path("plainfile/page.png")));
    QVERIFY(!saver.toSavePDF(path("plainfile/pages.pdf")));
    QVERIFY(!saver.toSaveHtml(path("plainfile/pages.html")));
    QVERIFY(!saver.SaveToEDF(path("plainfile/object.edf"), doc.getPageAttr(0)->getFCList()->at(0)));
}

void TestCdfFile::passwordIsStoredAsDigest()
{
    TPageAttrList doc;
    fillDocument(doc, 1);
    doc.setPassWord(QStringLiteral("secret12"));
    QVERIFY(doc.getPassWord().startsWith(QStringLiteral("$pbkdf2-sha256$")));
    QVERIFY(doc.checkPassWord(QStringLiteral("secret12")));
    // The comparison respects case, so one changed capital is refused.
    QVERIFY(!doc.checkPassWord(QStringLiteral("Secret12")));
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.toSaveCDF(path("locked.cdf")));
    const QByteArray bytes = fileBytes(path("locked.cdf"));
    // The search uses the encoding of strings in the file. A search for the plain 8-bit text would
    // find nothing even if the password were stored.
    QVERIFY(!bytes.contains(utf16be("secret12")));
    QVERIFY(bytes.contains(utf16be("$pbkdf2-sha256$")));

    TPageAttrList read;
    CFileOpen opener;
    opener.toSetPageList(&read);
    ModalScript script;
    typePassword(script, QStringLiteral("secret12"));
    // The script must be running before the open call, which blocks inside the dialog.
    script.start();
    QVERIFY(opener.OpenCdfFile(path("locked.cdf")));
    // This proves that the dialog really appeared, since a file opened without asking would leave
    // the script unfinished.
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    // The digest travels through the file unchanged. A new one made on opening would have another
    // salt and would differ.
    QCOMPARE(read.getPassWord(), doc.getPassWord());
    // Two digests of the same password differ by their salt.
    QVERIFY(DocumentPassword::makeDigest("a", 1000) != DocumentPassword::makeDigest("a", 1000));
    // A crafted iteration count does not make opening hang.
    QVERIFY(!DocumentPassword::isDigest("$pbkdf2-sha256$2000000000$AAAAAAAAAAAAAAAAAAAAAA==$"
                                        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="));
}

void TestCdfFile::wrongOrCancelledPasswordOpensNothing()
{
    TPageAttrList doc;
    fillDocument(doc, 1);
    doc.setPassWord(QStringLiteral("pw"));
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.toSaveCDF(path("pw.cdf")));

    TPageAttrList read;
    // A page with a known name lets the end of the test show that neither failed attempt touched
    // the list.
    read.AddPage(new TPageAttr(Qt::white));
    read.getPageAttr(0)->SetPageName(QStringLiteral("untouched"));
    CFileOpen opener;
    opener.toSetPageList(&read);

    // The handler fills this string by reference, so it is declared before the script and outlives
    // it.
    QString warning;
    ModalScript wrong;
    typePassword(wrong, QStringLiteral("PW"));
    // A wrong password leads to a second dialog. The script expects the question first and the
    // warning after it, and the warning must be closed for the open call to return.
    wrong.on<QMessageBox>([&warning](QMessageBox *box) {
        warning = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    wrong.start();
    QVERIFY(!opener.OpenCdfFile(path("pw.cdf")));
    QVERIFY2(wrong.isDone(), qPrintable(wrong.failure()));
    QCOMPARE(warning, gLanguage->getLangStr("MessageBox", "pwerror", "???"));

    // The second attempt uses a fresh script and closes the question itself, so no warning is
    // expected this time.
    ModalScript cancel;
    cancel.on<QDialog>([](QDialog *d) { d->findChild<QPushButton *>(QStringLiteral("cancel"))->click(); });
    cancel.start();
    QVERIFY(!opener.OpenCdfFile(path("pw.cdf")));
    QVERIFY2(cancel.isDone(), qPrintable(cancel.failure()));
    QCOMPARE(read.getCount(), 1);
    QCOMPARE(read.getPageAttr(0)->getPageName(), QStringLiteral("untouched"));
}

void TestCdfFile::legacyClearPasswordStillOpens()
{
    TPageAttrList doc;
    fillDocument(doc, 1);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.toSaveCDF(path("old.cdf")));
    // An older writer stored the password itself in the field.
    QByteArray bytes = fileBytes(path("old.cdf"));
    // The password field follows the 38-byte head. Its four zero bytes are replaced by a length of
    // 6 and three characters of two bytes each, and the rest of the file continues from byte 42.
    const int field = kHead.size();
    QCOMPARE(bytes.mid(field, 4), be32(0));
    bytes = bytes.left(field) + be32(6) + utf16be("abc") + bytes.mid(field + 4);
    writeBytes(path("old.cdf"), bytes);

    TPageAttrList read;
    CFileOpen opener;
    opener.toSetPageList(&read);
    ModalScript script;
    typePassword(script, QStringLiteral("abc"));
    script.start();
    QVERIFY(opener.OpenCdfFile(path("old.cdf")));
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    // Kept from now on as a digest only.
    QVERIFY(DocumentPassword::isDigest(read.getPassWord()));
    QVERIFY(read.checkPassWord(QStringLiteral("abc")));
}

void TestCdfFile::firstPageImageAsksNothing()
{
    TPageAttrList doc;
    TPageAttr *page = new TPageAttr(QColor(0, 128, 0));
    doc.AddPage(page);
    // The password would make a normal open ask. No script runs here, so a dialog would block the
    // test.
    doc.setPassWord(QStringLiteral("x"));
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.toSaveCDF(path("green.cdf")));
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::white);
    CFileOpen opener;
    // This form draws the first page into the given image and needs no page list. The white pixel
    // turning green shows that the page was really painted.
    QVERIFY(opener.OpenCdfFile(path("green.cdf"), &image));
    QCOMPARE(image.pixelColor(10, 10), QColor(0, 128, 0));
}

void TestCdfFile::singleObjectFile()
{
    // Scoped pointers delete both containers, also when a check returns early.
    QScopedPointer<FigureContainer> object(makeLine(10, 20, 7, Qt::magenta));
    CFileSave saver;
    QVERIFY(saver.SaveToEDF(path("item.edf"), object.data()));
    const QByteArray bytes = fileBytes(path("item.edf"));
    QCOMPARE(bytes.left(8).toHex(), QByteArray("40127ae140000000"));
    // Behind the eight-byte head comes the figure record, which starts with a 16-bit type id of 1
    // and a 16-bit zero.
    QCOMPARE(bytes.mid(8, 4).toHex(), QByteArray("00010000"));
    CFileOpen opener;
    QScopedPointer<FigureContainer> read(opener.OpenEdfFile(path("item.edf")));
    QVERIFY(read);
    QCOMPARE(bytesOf(read.data()), bytesOf(object.data()));

    QByteArray unknown = bytes;
    // Byte 9 is the low half of the type id, so the 1 becomes 12 while the data behind it still
    // belongs to a pencil stroke.
    unknown[9] = 12;
    writeBytes(path("bad.edf"), unknown);
    QVERIFY(opener.OpenEdfFile(path("bad.edf")) == nullptr);
    // A record that lacks its last three bytes must be refused as a whole, without returning a
    // half-read object.
    writeBytes(path("cut.edf"), bytes.left(bytes.size() - 3));
    QVERIFY(opener.OpenEdfFile(path("cut.edf")) == nullptr);
    QVERIFY(opener.OpenEdfFile(path("none.edf")) == nullptr);
}

void TestCdfFile::damagedFilesOpenAsNothing()
{
    TPageAttrList doc;
    fillDocument(doc, 2);
    QImage picture(12, 9, QImage::Format_ARGB32);
    picture.fill(Qt::cyan);
    // A background picture adds image data to the file, so the damage below can also hit an
    // encoded image.
    doc.getPageAttr(0)->setImageBKBmp(picture, QPoint(1, 2));
    // Other figure kinds too: a filled region of two parts and a picture.
    QPainterPath region;
    region.addRect(10, 10, 30, 20);
    region.addEllipse(60, 60, 20, 20);
    CFillAttributeClass fill(false);
    fill.setFillStyle(2);
    fill.setHatchFillAttri(4, Qt::red, Qt::white, 1.0f, 8, 8, 0);
    auto *filled = new FigureContainer(new FillFigure(region, &fill));
    filled->setRect();
    doc.getPageAttr(1)->getFCList()->append(filled);
    QPixmap pixmap(5, 3);
    pixmap.fill(Qt::darkRed);
    auto *photo = new FigureContainer(new Photograph(pixmap, 100, 40));
    photo->setRect();
    doc.getPageAttr(1)->getFCList()->append(photo);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.toSaveCDF(path("fuzz.cdf")));
    const QByteArray good = fileBytes(path("fuzz.cdf"));
    QVERIFY(good.size() > 1000);

    // Reports two things: whether the bytes opened, and whether the outcome is consistent. An
    // opened document must save and read again with the same page count, and a refused one must
    // leave the list empty.
    auto readBytes = [](const QByteArray &bytes, bool *valid) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TPageAttrList read;
        const bool ok = CFileOpen::readDocument(&buffer, &read, nullptr);
        if (ok) {
            // What opened must be a whole document: it saves and reads again.
            CFileSave again;
            again.toSetPageList(&read);
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            TPageAttrList reread;
            *valid = again.writeDocument(&out);
            // Closing and reopening the buffer moves it back to the start and switches it from
            // writing to reading.
            out.close();
            out.open(QIODevice::ReadOnly);
            *valid = *valid && CFileOpen::readDocument(&out, &reread, nullptr)
                && reread.getCount() == read.getCount();
        } else {
            *valid = read.getCount() == 0;
        }
        return ok;
    };

    bool valid = false;
    QVERIFY(readBytes(good, &valid));
    QVERIFY(valid);
    // Each shorter prefix is tried, from no bytes up to all but the last. None may open, so the
    // reader must notice even a single missing byte at the end.
    for (int n = 0; n < good.size(); ++n) {
        const bool ok = readBytes(good.left(n), &valid);
        QVERIFY2(!ok, qPrintable(QStringLiteral("a cut at %1 bytes opened").arg(n)));
        QVERIFY(valid);
    }
    // The fixed seed makes the rounds repeat exactly, so a round number in a failure message is
    // enough to rebuild the same damaged bytes.
    QRandomGenerator random(20260101);
    int opened = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = good;
        // bounded(4) gives 0 to 3, so 1 to 4 bits are flipped in each copy. Flips can hit the same
        // bit twice and cancel out.
        const int flips = 1 + random.bounded(4);
        for (int k = 0; k < flips; ++k) {
            const int at = random.bounded(int(bytes.size()));
            bytes[at] = char(bytes.at(at) ^ (1 << random.bounded(8)));
        }
        // Opening is not a failure here, because a flipped bit may just change a colour or a
        // coordinate. What counts is that the outcome is consistent.
        if (readBytes(bytes, &valid))
            ++opened;
        QVERIFY2(valid, qPrintable(QStringLiteral("round %1").arg(round)));
    }
    // The number is reported and not checked, since it depends on which bits the seed happens to
    // hit.
    qInfo() << "damaged copies that still opened as valid documents:" << opened << "of 3000";
}

QTEST_MAIN(TestCdfFile)
#include "tst_cdffile.moc"
