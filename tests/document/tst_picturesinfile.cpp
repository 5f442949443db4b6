// Pictures of an opened lesson stay in its file until they are needed: they
// keep drawing and saving whole when a save puts another file under the
// lesson's name, refuse bytes changed in the file under them (a cheap form
// drawn, the save failing with its reason rather than storing damage), and
// take no memory for their stored bytes.

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/DocStream.h"
#include "document/FileReadDevice.h"
#include "document/FigureContainer.h"
#include "document/Photograph.h"
#include "document/RenderQueue.h"
#include "document/StoredPicture.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "services/CMultiLanguage.h"
#include "services/SafeSaveFile.h"
#include "tests/common/PictureFixtures.h"
#include "tests/common/ProcessMemory.h"
#include "tests/common/TestAppDir.h"

#include <QBuffer>
#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

const QColor kPlaceholder(238, 240, 243);

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A lesson of one page holding the pictures at `files`; false when not saved.
bool saveLesson(const QString &lesson, const QStringList &files)
{
    TPageAttrList doc;
    auto *page = new TPageAttr(Qt::white);
    for (int i = 0; i < files.size(); ++i)
        page->getFCList()->append(new FigureContainer(new Photograph(files.at(i), float(i * 10), 0.0f)));
    doc.AddPage(page);
    CFileSave saver;
    saver.toSetPageList(&doc);
    return saver.toSaveCDF(lesson);
}

QList<const StoredPicture *> picturesOf(TPageAttrList &doc)
{
    QList<const StoredPicture *> pictures;
    for (FigureContainer *fc : *doc.getPageAttr(0)->getFCList())
        if (auto *photo = dynamic_cast<Photograph *>(fc->getABFList().value(0)))
            pictures << &photo->picture();
    return pictures;
}

// The picture drawn at its own size: waiting for it, or as a board canvas
// paints it once the render queue has done what it could.
QImage drawn(const StoredPicture &picture, bool board)
{
    QImage canvas(picture.size(), QImage::Format_RGB32);
    const auto paint = [&] {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        std::optional<StoredPicture::ShownScope> shown;
        if (board)
            shown.emplace(quintptr(&picture));
        picture.draw(&painter, QRectF(QPointF(0, 0), QSizeF(picture.size())));
    };
    paint();
    if (board) {
        RenderQueue::instance().waitForIdle();
        paint();
    }
    return canvas;
}

} // namespace

class TestPicturesInFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void survivesASaveOverTheFile();
    void changedUnderTheLesson_data();
    void changedUnderTheLesson();
    void storedBytesTakeNoMemory();
    void readWhenNoDescriptorIsLeft();

private:
    TestAppDir *m_app = nullptr;
    QTemporaryDir m_dir;
    QStringList m_files;
    QList<QImage> m_images;
};

void TestPicturesInFile::initTestCase()
{
    m_app = new TestAppDir();
    QVERIFY(m_app->isValid());
    gLanguage = new CMultiLanguage();
    gLanguage->setLangID(1033);
    QVERIFY(m_dir.isValid());
    // Refused pictures are reported once each as a warning.
    QLoggingCategory::setFilterRules(QStringLiteral("lumenta.document.warning=false"));
    for (int i = 0; i < 3; ++i) {
        m_images << PictureFixtures::noise(QSize(400, 400), quint32(17 + i));
        m_files << m_dir.filePath(QStringLiteral("noise%1.png").arg(i));
        QVERIFY(m_images.last().save(m_files.last(), "png"));
    }
}

void TestPicturesInFile::cleanupTestCase()
{
    RenderQueue::instance().waitForIdle();
    RenderQueue::instance().clear();
    delete gLanguage;
    gLanguage = nullptr;
    delete m_app;
}

void TestPicturesInFile::init()
{
    RenderQueue::instance().waitForIdle();
    RenderQueue::instance().clear();
}

// Saving over the lesson's own name (or another lesson saved there) puts a
// new file in its place; the pictures still read the file they were opened
// from.
void TestPicturesInFile::survivesASaveOverTheFile()
{
    const QString lesson = m_dir.filePath(QStringLiteral("replaced.cdf"));
    QVERIFY(saveLesson(lesson, m_files));
    const QByteArray original = readAll(lesson);

    TPageAttrList doc;
    QVERIFY(CFileOpen::readDocument(lesson, &doc, nullptr));
    const QList<const StoredPicture *> pictures = picturesOf(doc);
    QCOMPARE(pictures.size(), 3);
    for (const StoredPicture *picture : pictures)
        QVERIFY(picture->inFile());

    // Another lesson, its pictures in another order, under the same name.
    QVERIFY(saveLesson(lesson, {m_files.at(2), m_files.at(0)}));
    QVERIFY(readAll(lesson) != original);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(pictures.at(i)->image().convertToFormat(QImage::Format_RGB32), m_images.at(i));
        for (bool board : {false, true})
            QCOMPARE(drawn(*pictures.at(i), board), m_images.at(i));
    }

    // The lesson saved under its own name, twice (the second time over the
    // file the first wrote), is the lesson it was opened from.
    CFileSave saver;
    saver.toSetPageList(&doc);
    for (int round = 0; round < 2; ++round) {
        QVERIFY(saver.SaveToFile(lesson));
        QCOMPARE(readAll(lesson), original);
    }
}

void TestPicturesInFile::changedUnderTheLesson_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("bytes of a picture overwritten") << QStringLiteral("overwrite");
    QTest::newRow("file cut short inside a picture") << QStringLiteral("cut");
}

// The file is changed in place (same file, another program writing into
// it): the picture changed is refused wherever its bytes are needed, the
// others are unharmed.
void TestPicturesInFile::changedUnderTheLesson()
{
    QFETCH(QString, change);
    const QString lesson = m_dir.filePath(QStringLiteral("changed.cdf"));
    QVERIFY(saveLesson(lesson, m_files));
    TPageAttrList doc;
    QVERIFY(CFileOpen::readDocument(lesson, &doc, nullptr));
    const QList<const StoredPicture *> pictures = picturesOf(doc);
    QCOMPARE(pictures.size(), 3);

    // Into the last picture, whose bytes run to near the end of the file.
    const QByteArray bytes = readAll(lesson);
    const qsizetype last = bytes.lastIndexOf(QByteArray("\x89PNG\r\n\x1a\n", 8));
    QVERIFY(last > 0);
    const qint64 middle = last + (bytes.size() - last) / 2;
    {
        QFile file(lesson);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (change == QLatin1String("overwrite")) {
            QVERIFY(file.seek(middle));
            QCOMPARE(file.write(QByteArray(64, '\x5a')), 64);
        } else {
            QVERIFY(file.resize(middle));
        }
    }
    const StoredPicture &changed = *pictures.at(2);
    QByteArray fetched("something");
    QVERIFY(!changed.fetch(&fetched));
    QVERIFY(fetched.isEmpty());
    QVERIFY(changed.image().isNull());
    // The cheap form (inside its frame), never pixels made from other bytes.
    for (bool board : {false, true}) {
        const QImage canvas = drawn(changed, board);
        for (const QPoint at : {QPoint(3, 3), QPoint(200, 200), QPoint(396, 396), QPoint(200, 390)})
            QCOMPARE(canvas.pixelColor(at), kPlaceholder);
    }
    for (int i = 0; i < 2; ++i)
        QCOMPARE(drawn(*pictures.at(i), true), m_images.at(i));

    // A save fails with its reason and leaves the file under the name as it
    // was; the lesson stays unsaved.
    const QString other = m_dir.filePath(QStringLiteral("kept.cdf"));
    QVERIFY(saveLesson(other, {m_files.at(0)}));
    const QByteArray kept = readAll(other);
    doc.setSaveed(true);
    CFileSave saver;
    saver.toSetPageList(&doc);
    SafeSaveFile::clearLastProblem();
    QVERIFY(!saver.SaveToFile(other));
    QCOMPARE(SafeSaveFile::lastProblem(), SafeSaveFile::SourceUnreadable);
    QCOMPARE(readAll(other), kept);
    QVERIFY(doc.getSaveed());
    const QString fresh = m_dir.filePath(QStringLiteral("fresh.cdf"));
    QVERIFY(!saver.SaveToFile(fresh));
    QVERIFY(!QFile::exists(fresh));
    QVERIFY(QDir(m_dir.path()).entryList({QStringLiteral(".*.part")}, QDir::Hidden | QDir::Files).isEmpty());
    // Written anywhere else, the document says it is not whole.
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(!saver.writeDocument(&buffer));
}

// Opening a lesson of large pictures does not hold their stored bytes.
void TestPicturesInFile::storedBytesTakeNoMemory()
{
    const int count = 40;
    // About 2 MB stored each, 80 MB in all.
    const QString file = m_dir.filePath(QStringLiteral("large.png"));
    QVERIFY(PictureFixtures::noise(QSize(820, 820), 5).save(file, "png"));
    const QString lesson = m_dir.filePath(QStringLiteral("large.cdf"));
    QVERIFY(saveLesson(lesson, QStringList(count, file)));
    const double stored = QFile(lesson).size() / (1024.0 * 1024.0);
    QVERIFY(stored > 75);

    malloc_trim(0);
    const double before = residentMiB();
    TPageAttrList doc;
    QVERIFY(CFileOpen::readDocument(lesson, &doc, nullptr));
    QCOMPARE(picturesOf(doc).size(), count);
    malloc_trim(0);
    const double grown = residentMiB() - before;
    QVERIFY2(grown < stored / 4,
             qPrintable(QStringLiteral("%1 MiB more after opening %2 MiB of pictures").arg(grown).arg(stored)));
    // And they are all there.
    QCOMPARE(picturesOf(doc).last()->image().size(), QSize(820, 820));
}

// A picture is read from a lesson whole even when the program may open no
// more files: its bytes are then kept in memory, and the lesson is not
// taken for damaged.
void TestPicturesInFile::readWhenNoDescriptorIsLeft()
{
    const QString record = m_dir.filePath(QStringLiteral("record.bin"));
    {
        QFile out(record);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QDataStream stream(&out);
        DocStream::prepare(stream);
        StoredPicture::fromFile(m_files.at(1)).write(&stream);
        QCOMPARE(stream.status(), QDataStream::Ok);
    }
    FileReadDevice device(record);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QDataStream in(&device);
    DocStream::prepare(in);

    const int spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    QVERIFY(spare >= 0);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 512);
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> held;
    int fd = -1;
    while (held.size() < 4096 && (fd = ::fcntl(spare, F_DUPFD_CLOEXEC, 0)) >= 0)
        held.push_back(fd);
    const int error = errno;

    StoredPicture picture;
    const bool read = picture.read(&in, false);
    const qint64 after = device.pos();

    for (int h : held)
        ::close(h);
    ::close(spare);
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &saved), 0);

    QCOMPARE(fd, -1);
    QCOMPARE(error, EMFILE);
    QVERIFY(read);
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(after, device.size());
    QVERIFY(!picture.inFile());
    QCOMPARE(picture.image().convertToFormat(QImage::Format_RGB32), m_images.at(1));
}

QTEST_MAIN(TestPicturesInFile)
#include "tst_picturesinfile.moc"
