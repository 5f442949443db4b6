// A lesson stores its pictures as PNG. A photograph inserted from a JPEG
// file and a picture pasted as pixels have to be encoded, which takes
// seconds for a large one: the board goes on answering meanwhile (a timer on
// its thread keeps ticking, and its thread is never busy long at a
// stretch), and the lesson saved reads back with the same pixels, each
// picture stored as the record the lesson format has always had.

#include "WiredBoard.h"

#include "document/CFileOpen.h"
#include "document/DocStream.h"
#include "document/FigureContainer.h"
#include "document/Photograph.h"
#include "document/PictureReader.h"
#include "document/RenderQueue.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/TGolbalManager.h"
#include "tests/common/ModalScript.h"
#include "tests/common/PictureFixtures.h"
#include "tests/common/TestTiming.h"

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// Processor time the board's thread may spend at a stretch without coming
// back to its event loop: a loaded machine's share, with room.
constexpr qint64 kLongestBusyMs = 400;

QImage comparable(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Ticks of a timer on the board's thread while some work runs, and the
// longest stretch of processor time the thread spent between two of them;
// with the processor time the other threads spent meanwhile.
class Answering
{
public:
    Answering()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ++m_ticks;
            note();
        });
    }
    void start()
    {
        m_ticks = 0;
        m_longest = 0;
        m_last = threadCpuMs();
        m_boardStart = m_last;
        m_processStart = processCpuMs();
        m_timer.start();
    }
    void stop()
    {
        note();
        m_timer.stop();
        m_elsewhere = (processCpuMs() - m_processStart) - (threadCpuMs() - m_boardStart);
    }
    int ticks() const { return m_ticks; }
    qint64 longestBusyMs() const { return m_longest; }
    qint64 elsewhereMs() const { return m_elsewhere; }
    QString said() const
    {
        return QStringLiteral("%1 ticks, the board's thread busy %2 ms at most, %3 ms spent on other threads")
            .arg(m_ticks)
            .arg(m_longest)
            .arg(m_elsewhere);
    }

private:
    void note()
    {
        const qint64 now = threadCpuMs();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    int m_ticks = 0;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_boardStart = 0;
    qint64 m_processStart = 0;
    qint64 m_elsewhere = 0;
};

// The board's answer to a save that failed is a question: taken as a
// failure, never left open.
class FailureWatch
{
public:
    FailureWatch()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                m_said = box->text();
                box->reject();
            }
        });
        m_timer.start();
    }
    QString said() const { return m_said; }

private:
    QTimer m_timer;
    QString m_said;
};

const Photograph *photographOfSize(TPageAttr *page, const QSize &size)
{
    for (FigureContainer *c : *page->getFCList())
        for (BaseFigure *f : c->getABFList())
            if (f->getFigureType() == FigureType::Photograph
                && static_cast<Photograph *>(f)->picture().size() == size)
                return static_cast<Photograph *>(f);
    return nullptr;
}

} // namespace

class TestSavePictures : public QObject
{
    Q_OBJECT

private slots:
    void savingLeavesTheBoardAnswering();
};

void TestSavePictures::savingLeavesTheBoardAnswering()
{
    // Noise of a few megapixels takes the PNG writer a second or more.
    const QSize inserted(2000, 1500);
    const QSize pasted(1800, 2200);
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(PictureFixtures::noise(inserted, 11).save(jpeg, "JPEG", 95));
    // The pixels Insert Picture makes of the file.
    PictureReader::Kind kind = PictureReader::Kind::None;
    QByteArray jpegBytes;
    QCOMPARE(PictureReader::readFile(jpeg, &kind, &jpegBytes), PictureReader::Status::Ok);
    const QImage insertedPixels = PictureReader::decode(jpegBytes, kind);
    QCOMPARE(insertedPixels.size(), inserted);
    const QImage pastedPixels = PictureFixtures::noise(pasted, 12);

    WiredBoard b(WiredBoard::WithLanguage);
    const QString lesson = dir.filePath(QStringLiteral("lesson.cdf"));
    {
        // Saved once already, as a lesson the teacher goes on with.
        ModalScript script;
        script.on<QFileDialog>([lesson](QFileDialog *d) {
            ModalScript::chooseFile(d, lesson, QStringLiteral("*.cdf"));
        });
        script.start();
        b.manager->Save_CallBack();
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
        QCOMPARE(b.pages()->getSaveFilePath(), lesson);
    }

    Answering answering;
    answering.start();
    b.manager->toInsertFileObj({QUrl::fromLocalFile(jpeg)}, QPoint(0, 0));
    answering.stop();
    QVERIFY2(answering.ticks() >= 3, qPrintable(answering.said()));
    QVERIFY2(answering.longestBusyMs() < kLongestBusyMs, qPrintable(answering.said()));
    b.manager->toInsertOnePicObj(QPixmap::fromImage(pastedPixels), QPoint(40, 40));
    QCOMPARE(int(b.figures()->size()), 2);
    const Photograph *fromFile = photographOfSize(b.manager->getBoardPageAttri(), inserted);
    const Photograph *fromPaste = photographOfSize(b.manager->getBoardPageAttri(), pasted);
    QVERIFY(fromFile && fromPaste);
    // The photograph is held as the PNG it is stored as, made while it came
    // in; the paste holds its pixels until it is written.
    QVERIFY(!fromFile->picture().holdsPixels());
    QVERIFY(fromPaste->picture().holdsPixels());
    const QByteArray pastedRecord = PictureFixtures::recordOf(fromPaste->picture().image());
    QVERIFY(b.pages()->getSaveed());

    FailureWatch failure;
    answering.start();
    b.manager->Save_CallBack();
    answering.stop();
    QVERIFY2(failure.said().isEmpty(), qPrintable(failure.said()));
    QVERIFY(!b.pages()->getSaveed());
    QVERIFY2(answering.ticks() >= 3, qPrintable(answering.said()));
    QVERIFY2(answering.longestBusyMs() < kLongestBusyMs, qPrintable(answering.said()));
    // What the board was spared: the encoding cost more than it may be busy
    // at a stretch.
    QVERIFY2(answering.elsewhereMs() > kLongestBusyMs, qPrintable(answering.said()));

    // Stored as every build stores them, and read back whole.
    QFile saved(lesson);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(bytes.contains(PictureFixtures::recordOf(insertedPixels)));
    QVERIFY(bytes.contains(pastedRecord));
    TPageAttrList reopened;
    CFileOpen opener;
    opener.toSetPageList(&reopened);
    QVERIFY(opener.OpenCdfFile(lesson));
    QCOMPARE(reopened.getCount(), 1);
    const Photograph *readFile = photographOfSize(reopened.getPageAttr(0), inserted);
    const Photograph *readPaste = photographOfSize(reopened.getPageAttr(0), pasted);
    QVERIFY(readFile && readPaste);
    QCOMPARE(comparable(readFile->picture().image()), comparable(insertedPixels));
    QCOMPARE(comparable(readPaste->picture().image()), comparable(pastedPixels));
    RenderQueue::instance().waitForIdle();
}

QTEST_MAIN(TestSavePictures)
#include "tst_savepictures.moc"
