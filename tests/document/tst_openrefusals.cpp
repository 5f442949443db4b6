/*
 * Checks that stored password fields of an unacceptable form, and paths that are no readable
 * regular file, are turned away quickly. The password cases are texts built by field();
 * documentWithField() puts such a text into a document saved by CFileSave, so that CFileOpen meets
 * it as it would in a file. The file cases reach the readers mostly through links in a temporary
 * folder shared by the whole test object. Time limits stand beside the results, because a refusal
 * that comes only after long hashing or reading counts as a failure here.
 */
#include "DocTestPages.h"

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/DocumentPassword.h"
#include "document/Photograph.h"
#include "document/TPageAttrList.h"
#include "services/CMultiLanguage.h"
#include "tests/common/TestAppDir.h"
#include "tests/common/TestTiming.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Files the readers refuse at once: password fields in a form this program
// never writes, and paths that are no regular file.

using namespace DocTest;

namespace {

// Builds a text in the shape of a digest. The count is a string so that forms such as 1e5 or -5
// can be written too. The byte numbers are sizes before base64: 16 and 32 bytes become 24 and 44
// characters.
QString field(const QString &iterations, int saltBytes, int digestBytes)
{
    return QStringLiteral("$pbkdf2-sha256$") + iterations + QLatin1Char('$')
        + QString::fromLatin1(QByteArray(saltBytes, 's').toBase64()) + QLatin1Char('$')
        + QString::fromLatin1(QByteArray(digestBytes, 'd').toBase64());
}

// A saved one-page document whose password field is `stored`.
QByteArray documentWithField(const QString &stored)
{
    TPageAttrList doc;
    doc.AddPage(makeLessonPage(1));
    CFileSave saver;
    saver.toSetPageList(&doc);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!saver.writeDocument(&out))
        return QByteArray();
    // The field follows the magic text and the version: an empty field is the
    // count 0, which becomes the stored text.
    QByteArray bytes = out.data();
    // QDataStream writes a QString as a 4-byte length followed by UTF-16, so the empty field takes
    // bytes 38 to 41. Those are dropped and the new text brings its own length: 3 characters would
    // put in 4 + 6 = 10 bytes. Whatever the saver writes before the field decides this offset.
    const int at = 4 + 26 + 8;
    QByteArray text;
    QDataStream s(&text, QIODevice::WriteOnly);
    s << stored;
    return bytes.left(at) + text + bytes.mid(at + 4);
}

} // namespace

class TestOpenRefusals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void passwordForms_data();
    void passwordForms();
    void damagedFieldOpensNothingAtOnce();
    void typedTextLikeADigestIsHashed();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();

private:
    TestAppDir *m_app = nullptr;
    QTemporaryDir m_dir;
};

void TestOpenRefusals::initTestCase()
{
    m_app = new TestAppDir();
    QVERIFY(m_app->isValid());
    gLanguage = new CMultiLanguage();
    gLanguage->setLangID(1033);
}

void TestOpenRefusals::cleanupTestCase()
{
    delete gLanguage;
    gLanguage = nullptr;
    delete m_app;
}

void TestOpenRefusals::passwordForms_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("digest");
    // Digest and damaged are not both true in any row; both false marks a text that is taken as a
    // clear password.
    QTest::addColumn<bool>("damaged");

    QTest::newRow("as written") << DocumentPassword::makeDigest("pw", 1000) << true << false;
    // This row and the next stand on either side of the limit: 1000000 is accepted, 1000001 is
    // damaged.
    QTest::newRow("ten times today's count") << field("1000000", 16, 32) << true << false;
    QTest::newRow("one iteration more") << field("1000001", 16, 32) << false << true;
    QTest::newRow("five million") << field("5000000", 16, 32) << false << true;
    QTest::newRow("huge count") << field("2000000000", 16, 32) << false << true;
    QTest::newRow("zero iterations") << field("0", 16, 32) << false << true;
    QTest::newRow("negative iterations") << field("-5", 16, 32) << false << true;
    QTest::newRow("count not a number") << field("1e5", 16, 32) << false << true;
    QTest::newRow("64-byte digest") << field("1000", 16, 64) << false << true;
    QTest::newRow("16-byte digest") << field("1000", 16, 16) << false << true;
    QTest::newRow("8-byte salt") << field("1000", 8, 32) << false << true;
    QTest::newRow("bad base64") << QStringLiteral("$pbkdf2-sha256$1000$!!!!$????") << false << true;
    QTest::newRow("part missing") << QStringLiteral("$pbkdf2-sha256$1000$c2FsdA==") << false << true;
    QTest::newRow("part too many") << field("1000", 16, 32) + QStringLiteral("$x") << false << true;
    QTest::newRow("older clear password") << QStringLiteral("abc") << false << false;
    QTest::newRow("clear text with dollars") << QStringLiteral("$a$b$c$") << false << false;
}

void TestOpenRefusals::passwordForms()
{
    QFETCH(QString, stored);
    QFETCH(bool, digest);
    QFETCH(bool, damaged);
    QCOMPARE(DocumentPassword::isDigest(stored), digest);
    QCOMPARE(DocumentPassword::isDamaged(stored), damaged);
    if (damaged) {
        // Answered at once, and nothing opens it.
        CpuTimer timer;
        QVERIFY(!DocumentPassword::verify(QStringLiteral("pw"), stored));
        // The field's own text must not open it either, which falling back to a comparison of
        // clear texts would allow.
        QVERIFY(!DocumentPassword::verify(stored, stored));
        QVERIFY(timer.elapsed() < 200);
    }
}

void TestOpenRefusals::damagedFieldOpensNothingAtOnce()
{
    const QString path = m_dir.filePath(QStringLiteral("crafted.cdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(documentWithField(field("5000000", 16, 64)));
    file.close();

    TPageAttrList read;
    read.AddPage(new TPageAttr(Qt::white));
    // A named page stands in the list first, so that the checks below can tell a clean refusal
    // from one that emptied or replaced the list.
    read.getPageAttr(0)->SetPageName(QStringLiteral("untouched"));
    CFileOpen opener;
    opener.toSetPageList(&read);
    // No password is asked for (a dialog here would never be answered).
    CpuTimer timer;
    QVERIFY(!opener.OpenCdfFile(path));
    QVERIFY(timer.elapsed() < 1000);
    QCOMPARE(opener.lastError(), CFileOpen::Damaged);
    QCOMPARE(read.getCount(), 1);
    QCOMPARE(read.getPageAttr(0)->getPageName(), QStringLiteral("untouched"));
    TPageAttrList other;
    QVERIFY(!CFileOpen::readDocument(path, &other, nullptr));
}

void TestOpenRefusals::typedTextLikeADigestIsHashed()
{
    const QString looksStored = DocumentPassword::makeDigest(QStringLiteral("other"), 1000);
    TPageAttrList doc;
    // The text is a valid digest of "other". It has to be hashed again like any typed password; if
    // it were kept as it is, "other" would open the document.
    doc.setPassWord(looksStored);
    QVERIFY(doc.getPassWord() != looksStored);
    QVERIFY(!doc.getPassWord().contains(looksStored));
    QVERIFY(DocumentPassword::isDigest(doc.getPassWord()));
    // The typed text itself is the password, not what it looks like.
    QVERIFY(doc.checkPassWord(looksStored));
    QVERIFY(!doc.checkPassWord(QStringLiteral("other")));

    // A field read from a file is kept as it is.
    TPageAttrList stored;
    stored.setStoredPassWord(looksStored);
    QCOMPARE(stored.getPassWord(), looksStored);
    QVERIFY(stored.checkPassWord(QStringLiteral("other")));
}

void TestOpenRefusals::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("error");
    const QString fifo = m_dir.filePath(QStringLiteral("pipe"));
    // Opening a pipe that has no writer blocks, and /dev/zero has no end, so a reader that did not
    // look at the kind of file first would hang here rather than fail.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QTest::newRow("FIFO") << fifo << int(CFileOpen::NotRegularFile);
    QTest::newRow("device") << QStringLiteral("/dev/zero") << int(CFileOpen::NotRegularFile);
    QTest::newRow("folder") << m_dir.path() << int(CFileOpen::NotRegularFile);
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("none")) << int(CFileOpen::CannotRead);
}

void TestOpenRefusals::onlyRegularFilesAreRead()
{
    QFETCH(QString, path);
    QFETCH(int, error);
    // The readers go by the extension first; a link gives the path one.
    const QString cdf = m_dir.filePath(QStringLiteral("lesson.cdf"));
    const QString png = m_dir.filePath(QStringLiteral("picture.png"));
    // Links left by the row before go first, since QFile::link() does not replace an existing
    // name; removing a link leaves its target alone. For the missing path the link is made all the
    // same and points at nothing.
    QFile::remove(cdf);
    QFile::remove(png);
    QVERIFY(QFile::link(path, cdf));
    QVERIFY(QFile::link(path, png));

    CpuTimer timer;
    TPageAttrList doc;
    CFileOpen opener;
    opener.toSetPageList(&doc);
    QVERIFY(!opener.OpenCdfFile(cdf));
    QCOMPARE(int(opener.lastError()), error);
    QVERIFY(!opener.InsertCdfFile(cdf));
    QCOMPARE(int(opener.lastError()), error);
    QVERIFY(opener.OpenEdfFile(path) == nullptr);
    QCOMPARE(int(opener.lastError()), error);
    QImage first(8, 8, QImage::Format_ARGB32);
    QVERIFY(!opener.OpenCdfFile(cdf, &first));
    QVERIFY(Photograph(png, 0, 0).getImage().isNull());
    QVERIFY(timer.elapsed() < 2000);
}

QTEST_MAIN(TestOpenRefusals)
#include "tst_openrefusals.moc"
