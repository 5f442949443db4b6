// Lessons of many large pictures open without decoding them, and a board
// canvas painting them draws a cheap form at once, then the pictures at the
// size shown once the render queue has made them, within its one budget:
// pictures of their own, and pictures held in the rich text of text objects.

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/CFillAttributeClass.h"
#include "document/FigureContainer.h"
#include "document/FrameBudget.h"
#include "document/LessonHtml.h"
#include "document/LessonTextModel.h"
#include "document/Photograph.h"
#include "document/RenderQueue.h"
#include "document/StoredPicture.h"
#include "document/StringText.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "document/TextRecording.h"
#include "services/CMultiLanguage.h"
#include "tests/common/ProcessMemory.h"
#include "tests/common/TestAppDir.h"
#include "tests/common/TestTiming.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QtTest>

#include <malloc.h>
#include <ctime>

namespace {

QColor colourOf(int i)
{
    return QColor::fromHsv((i * 37) % 360, 200, 180);
}

// A picture of one colour, tiny encoded and large decoded: a PNG, or a
// JPEG as the board's writers store one (some 64 KiB for 16 MiB of pixels
// at 2048 x 2048).
QByteArray flatPicture(const QSize &size, const QColor &colour, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

QByteArray flatPng(const QSize &size, const QColor &colour)
{
    return flatPicture(size, colour, "png");
}

QByteArray flatJpeg(const QSize &size, const QColor &colour)
{
    return flatPicture(size, colour, "jpeg");
}

bool near(const QColor &a, const QColor &b, int by)
{
    return qAbs(a.red() - b.red()) <= by && qAbs(a.green() - b.green()) <= by && qAbs(a.blue() - b.blue()) <= by;
}

const QColor kPlaceholder(238, 240, 243);

} // namespace

class TestPictureBudget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void bytesKeptAsRead();
    void lessonsOfLargePictures_data();
    void lessonsOfLargePictures();
    void sizesShownComeInSteps();
    void textsHoldingLargePictures();
    void pictureFillsAndBackground();
    void picturesPastTheBudgetSettle();

private:
    TestAppDir *m_app = nullptr;
    QTemporaryDir m_dir;
};

void TestPictureBudget::initTestCase()
{
    m_app = new TestAppDir();
    QVERIFY(m_app->isValid());
    gLanguage = new CMultiLanguage();
    gLanguage->setLangID(1033);
    QVERIFY(m_dir.isValid());
}

void TestPictureBudget::cleanupTestCase()
{
    RenderQueue::instance().waitForIdle();
    RenderQueue::instance().clear();
    delete gLanguage;
    gLanguage = nullptr;
    delete m_app;
}

// A picture read from a lesson is written back byte for byte, side chunks
// and all, and only walked on the way: nothing is decoded until it is shown.
void TestPictureBudget::bytesKeptAsRead()
{
    // A PNG whose text chunk no encoder here would write again.
    QByteArray png = flatPng(QSize(40, 30), Qt::red);
    const QByteArray text("tEXtComment\0kept as it was", 26);
    QByteArray chunk;
    chunk.append(char(0)).append(char(0)).append(char(0)).append(char(text.size() - 4));
    chunk.append(text).append("\x12\x34\x56\x78", 4);
    png.insert(33, chunk); // after the signature and IHDR
    QByteArray record;
    {
        QDataStream out(&record, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        out << qint32(1);
        out.writeRawData(png.constData(), int(png.size()));
    }
    for (bool seekable : {true, false}) {
        QByteArray source = record + QByteArray("after");
        QBuffer buffer(&source);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        in.setVersion(QDataStream::Qt_4_6);
        StoredPicture picture;
        if (seekable) {
            QVERIFY(picture.read(&in));
        } else {
            // Through a stream that cannot go back.
            QByteArray whole = source;
            QBuffer pipeLike(&whole);
            pipeLike.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
            struct Sequential : QIODevice
            {
                QIODevice *from;
                bool isSequential() const override { return true; }
                qint64 readData(char *d, qint64 n) override { return from->read(d, n); }
                qint64 writeData(const char *, qint64) override { return -1; }
                qint64 bytesAvailable() const override { return from->bytesAvailable() + QIODevice::bytesAvailable(); }
            } pipe;
            pipe.from = &pipeLike;
            pipe.open(QIODevice::ReadOnly);
            QDataStream seq(&pipe);
            seq.setVersion(QDataStream::Qt_4_6);
            QVERIFY(picture.read(&seq));
            char rest[5];
            QCOMPARE(seq.readRawData(rest, 5), 5);
            QCOMPARE(QByteArray(rest, 5), QByteArray("after"));
        }
        QByteArray kept;
        QVERIFY(picture.fetch(&kept));
        QCOMPARE(kept, png);
        QCOMPARE(picture.size(), QSize(40, 30));
        QVERIFY(!picture.holdsPixels());
        if (seekable) {
            char rest[5];
            QCOMPARE(in.readRawData(rest, 5), 5);
            QCOMPARE(QByteArray(rest, 5), QByteArray("after"));
        }
        QByteArray written;
        QDataStream out(&written, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        picture.write(&out);
        QCOMPARE(written, record);
        QCOMPARE(picture.image().pixelColor(10, 10), QColor(Qt::red));
    }
    // A picture cut short is damage, as before.
    QByteArray cut = record.left(record.size() - 20);
    QDataStream in(&cut, QIODevice::ReadOnly);
    in.setVersion(QDataStream::Qt_4_6);
    StoredPicture picture;
    QVERIFY(!picture.read(&in));
}

void TestPictureBudget::lessonsOfLargePictures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("distinct");
    // Decoded whole, each lesson would take from 0.8 to 1 GiB.
    QTest::newRow("8 photographs of 32 Mpx") << QSize(8192, 4096) << 8 << 8;
    QTest::newRow("50 photographs of 4 Mpx") << QSize(2048, 2048) << 50 << 50;
    QTest::newRow("one photograph pasted 8 times") << QSize(8192, 4096) << 8 << 1;
}

void TestPictureBudget::lessonsOfLargePictures()
{
    QFETCH(QSize, size);
    QFETCH(int, count);
    QFETCH(int, distinct);
    RenderQueue &queue = RenderQueue::instance();
    queue.waitForIdle();
    queue.clear();

    // The lesson: the pictures side by side on one page of 1920 x 1080.
    const QString lesson = m_dir.filePath(QStringLiteral("pictures.cdf"));
    const int columns = int(std::ceil(std::sqrt(double(count))));
    const int rows = (count + columns - 1) / columns;
    const QSizeF cell(1920.0 / columns, 1080.0 / rows);
    {
        QList<QString> files;
        for (int i = 0; i < distinct; ++i) {
            const QString file = m_dir.filePath(QStringLiteral("p%1.png").arg(i));
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(flatPng(size, colourOf(i)));
            files << file;
        }
        TPageAttrList doc;
        auto *page = new TPageAttr(Qt::white);
        for (int i = 0; i < count; ++i) {
            const QPointF at((i % columns) * cell.width(), (i / columns) * cell.height());
            auto *photo = new Photograph(files.at(i % distinct), float(at.x()), float(at.y()));
            QVERIFY(!photo->getEmpty());
            QVERIFY(!photo->picture().holdsPixels());
            photo->setWidth(float(cell.width() - 4));
            photo->setHeight(float(cell.height() - 4));
            page->getFCList()->append(new FigureContainer(photo));
        }
        doc.AddPage(page);
        CFileSave saver;
        saver.toSetPageList(&doc);
        QVERIFY(saver.toSaveCDF(lesson));
    }
    malloc_trim(0);
    const double before = residentMiB();
    restartPeak();

    // Opening walks the pictures: their pixels are not made.
    TPageAttrList read;
    CFileOpen opener;
    opener.toSetPageList(&read);
    QVERIFY(opener.OpenCdfFile(lesson));
    QCOMPARE(read.getCount(), 1);
    TPageAttr *page = read.getPageAttr(0);
    QCOMPARE(page->getFCList()->size(), count);
    QCOMPARE(queue.usedBytes(), 0);
    const double opened = peakMiB() - before;
    QVERIFY2(opened < 64, qPrintable(QStringLiteral("%1 MiB to open").arg(opened)));

    // The board's paint is cheap: every picture a light frame of its shape.
    QImage canvas(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&] {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        const StoredPicture::ShownScope shown{quintptr(page)};
        page->toDrawElement(&painter, 0, nullptr, true);
    };
    const quint64 placeholders = StoredPicture::placeholdersDrawn();
    const qint64 cpu = threadCpuMs();
    paint();
    const qint64 paintMs = threadCpuMs() - cpu;
    QCOMPARE(int(StoredPicture::placeholdersDrawn() - placeholders), count);
    QVERIFY2(paintMs < 1500 * kSanitizedSlowdown, qPrintable(QStringLiteral("%1 ms to paint").arg(paintMs)));
    auto centre = [&](int i) {
        return QPoint(int((i % columns + 0.5) * cell.width()), int((i / columns + 0.5) * cell.height()));
    };
    QCOMPARE(canvas.pixelColor(centre(0)), kPlaceholder);

    // Made off this thread, within the budget; then painted as they are.
    QSignalSpy ready(&queue, &RenderQueue::ready);
    QVERIFY(queue.waitForIdle(300000));
    QTRY_COMPARE(ready.count(), distinct);
    QVERIFY(queue.usedBytes() <= queue.budgetBytes());
    const double peak = peakMiB() - before;
    QVERIFY2(peak < 768, qPrintable(QStringLiteral("%1 MiB at the peak").arg(peak)));
    const quint64 again = StoredPicture::placeholdersDrawn();
    paint();
    QCOMPARE(StoredPicture::placeholdersDrawn(), again);
    for (int i = 0; i < count; ++i) {
        const QColor c = canvas.pixelColor(centre(i));
        const QColor want = colourOf(i % distinct);
        QVERIFY2(qAbs(c.red() - want.red()) <= 2 && qAbs(c.green() - want.green()) <= 2
                     && qAbs(c.blue() - want.blue()) <= 2,
                 qPrintable(QStringLiteral("picture %1 shows %2").arg(i).arg(c.name())));
    }
    // At the size shown, not whole.
    const qint64 whole = qint64(size.width()) * size.height() * 4;
    QVERIFY(queue.usedBytes() < whole * distinct / 2 || distinct == 1);

    // Leaving the page drops what it still wanted.
    queue.clear();
    paint();
    queue.dropGroup(quintptr(page));
    QVERIFY(queue.waitForIdle(300000));
    QVERIFY(queue.usedBytes() < whole);
}

// A lesson of texts, each holding in its rich text a picture of 2048 x 2048
// pixels (a JPEG of one colour, 64 KiB as Qt's writer stores it). Opening it decodes none of them;
// the board's first paint lays the texts out from the pictures' sizes alone
// and draws a light form of each picture's shape; the render queue makes the
// pictures off this thread at the size the zoom shows them, and the paint
// that follows shows them. Decoded whole while the texts were built, they
// took the board's thread many seconds and 1.6 GiB.
void TestPictureBudget::textsHoldingLargePictures()
{
    RenderQueue &queue = RenderQueue::instance();
    queue.waitForIdle();
    queue.clear();
    const int count = 100;
    const int columns = 10;
    const QSize size(2048, 2048);

    QList<QByteArray> jpegs;
    QList<QString> htmls;
    for (int i = 0; i < count; ++i) {
        jpegs << flatJpeg(size, colourOf(i));
        QVERIFY(!jpegs.last().isEmpty());
        htmls << QStringLiteral("<p>Picture %1 <img src=\"data:image/jpeg;base64,%2\" /></p>")
                     .arg(i)
                     .arg(QString::fromLatin1(jpegs.last().toBase64()));
    }
    // Laid out as the editor laid it out in a frame the picture fits in; the
    // recording only sets the text's size.
    const QSize editFrame(2200, 2200);
    QSize recorded;
    {
        const std::unique_ptr<QTextDocument> laid = TextRecording::layOut(htmls.first(), editFrame, QSizeF(0, 0));
        QVERIFY(laid);
        recorded = TextRecording::tightSize(laid.get());
    }
    QVERIFY2(recorded.width() > size.width() && recorded.height() > size.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(recorded.width()).arg(recorded.height())));
    QVERIFY(queue.usedBytes() == 0 && queue.pendingJobs() == 0);
    const QSizeF cell(recorded.width() + 40.0, recorded.height() + 40.0);
    const auto topLeft = [&](int i) { return QPointF((i % columns) * cell.width(), (i / columns) * cell.height()); };
    // The middle of a text: inside its picture, whatever the width of the
    // words before it.
    const QPointF middle(recorded.width() / 2.0, recorded.height() / 2.0);

    const QString lesson = m_dir.filePath(QStringLiteral("texts.cdf"));
    {
        TPageAttrList doc;
        auto *page = new TPageAttr(Qt::white);
        for (int i = 0; i < count; ++i) {
            auto *recording = new QPicture;
            recording->setBoundingRect(QRect(QPoint(0, 0), recorded));
            page->getFCList()->append(new FigureContainer(
                new StringText(htmls.at(i), recording, float(topLeft(i).x()), float(topLeft(i).y()), editFrame)));
        }
        doc.AddPage(page);
        CFileSave saver;
        saver.toSetPageList(&doc);
        QVERIFY(saver.toSaveCDF(lesson));
    }
    queue.waitForIdle();
    queue.clear();
    malloc_trim(0);
    const double before = residentMiB();
    restartPeak();

    // The whole page on a board of 1920 x 1080, zoomed out to fit.
    const double zoom = std::min(1920.0 / (columns * cell.width()), 1080.0 / ((count / columns) * cell.height()));
    QImage canvas(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    TPageAttr *page = nullptr;
    int waiting = 0;
    auto paint = [&] {
        bool due = false;
        canvas.fill(Qt::white);
        {
            const FrameBudget::Frame frame{quintptr(page)};
            const StoredPicture::ShownScope shown{quintptr(page)};
            const FrameBudget::WaitingNoted noted{frame, &due};
            QPainter painter(&canvas);
            painter.scale(zoom, zoom);
            page->toDrawElement(&painter, 0, nullptr, true);
            waiting = frame.waiting();
        }
        return due;
    };
    const auto onCanvas = [&](int i) { return ((topLeft(i) + middle) * zoom).toPoint(); };

    // Opening and the first paint: the pictures' sizes, never their pixels,
    // on the board's thread.
    const CpuTimer cpu;
    const ThreadCpuTimer board;
    TPageAttrList read;
    CFileOpen opener;
    opener.toSetPageList(&read);
    QVERIFY(opener.OpenCdfFile(lesson));
    QCOMPARE(read.getCount(), 1);
    page = read.getPageAttr(0);
    QCOMPARE(page->getFCList()->size(), count);
    QCOMPARE(queue.usedBytes(), 0);
    const quint64 placeholders = StoredPicture::placeholdersDrawn();
    QVERIFY(paint());
    const qint64 boardMs = board.elapsed();
    const qint64 cpuMs = cpu.elapsed();
    QVERIFY2(boardMs < 2000 * kSanitizedSlowdown, qPrintable(QStringLiteral("%1 ms on the board's thread").arg(boardMs)));
    QVERIFY2(cpuMs < 3000 * kSanitizedSlowdown, qPrintable(QStringLiteral("%1 ms to open and paint").arg(cpuMs)));
    // Each text drew one cheap form: on the board's thread, a light form of
    // its picture's shape, or, beyond the frame's budget, its frame while a
    // picture of the whole text is made.
    const int cheapForms = int(StoredPicture::placeholdersDrawn() - placeholders);
    QCOMPARE(cheapForms, count);
    const int drawnHere = cheapForms - waiting;
    QVERIFY2(drawnHere > 0, qPrintable(QStringLiteral("%1 texts drawn here").arg(drawnHere)));
    QCOMPARE(canvas.pixelColor(onCanvas(0)), kPlaceholder);

    // Made off this thread, at the size shown and within the budget; a
    // canvas told of what waits paints again until nothing does.
    int paints = 1;
    for (bool due = true; due && paints < 6; ++paints) {
        QVERIFY(queue.waitForIdle(300000));
        QCoreApplication::processEvents();
        due = paint();
    }
    QVERIFY2(paints < 6, "the pictures never came");
    QVERIFY(queue.usedBytes() <= queue.budgetBytes());
    // Each at the size shown: far less than a sixteenth of its 16 MiB.
    QVERIFY2(queue.usedBytes() < qint64(count) * 1024 * 1024,
             qPrintable(QStringLiteral("%1 bytes kept").arg(queue.usedBytes())));
    const double peak = peakMiB() - before;
    QVERIFY2(peak < 512, qPrintable(QStringLiteral("%1 MiB at the peak").arg(peak)));
    for (int i = 0; i < count; ++i) {
        const QColor c = canvas.pixelColor(onCanvas(i));
        QVERIFY2(near(c, colourOf(i), 6), qPrintable(QStringLiteral("picture %1 shows %2").arg(i).arg(c.name())));
    }

    // Outside a board canvas (an export), a text draws its picture at once.
    queue.waitForIdle();
    queue.clear();
    {
        QImage out(400, 400, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::white);
        QPainter painter(&out);
        const double scale = 300.0 / recorded.width();
        painter.scale(scale, scale);
        painter.translate(-topLeft(7));
        page->getFCList()->at(7)->toDraw(&painter, false, nullptr);
        painter.end();
        QVERIFY(near(out.pixelColor((middle * scale).toPoint()), colourOf(7), 6));
    }

    // Saved and opened again, every text holds its picture's bytes as they were.
    const QString again = m_dir.filePath(QStringLiteral("texts-again.cdf"));
    {
        CFileSave saver;
        saver.toSetPageList(&read);
        QVERIFY(saver.toSaveCDF(again));
    }
    TPageAttrList reread;
    CFileOpen reopener;
    reopener.toSetPageList(&reread);
    QVERIFY(reopener.OpenCdfFile(again));
    QCOMPARE(reread.getCount(), 1);
    QList<FigureContainer *> *texts = reread.getPageAttr(0)->getFCList();
    QCOMPARE(texts->size(), count);
    for (int i = 0; i < count; ++i) {
        auto *text = dynamic_cast<StringText *>(texts->at(i)->getBaseFigure(false));
        QVERIFY(text);
        QCOMPARE(text->getHtmlStr(), htmls.at(i));
        const LessonHtml::Model model = LessonHtml::read(text->getHtmlStr());
        QCOMPARE(int(model.pictures.size()), 1);
        QByteArray stored;
        QVERIFY(model.pictures.front().image.fetch(&stored));
        QCOMPARE(stored, jpegs.at(i));
        QCOMPARE(model.pictures.front().image.size(), size);
    }
    queue.waitForIdle();
    queue.clear();
}

void TestPictureBudget::sizesShownComeInSteps()
{
    const QSize whole(4000, 3000);
    // Never more than the picture, never less than shown, at most twice the
    // pixels shown; nearby sizes share a step.
    for (double shown = 10; shown < 5000; shown *= 1.07) {
        const QSize at = StoredPicture::sizeFor(whole, QSizeF(shown, shown * 0.75));
        QVERIFY(at.width() <= whole.width() && at.height() <= whole.height());
        QVERIFY(at.width() >= std::min(shown, 4000.0) - 1);
        QVERIFY(double(at.width()) * at.height() <= 2.05 * std::max(shown * shown * 0.75, 1.0) || at == whole);
    }
    QCOMPARE(StoredPicture::sizeFor(whole, QSizeF(1010, 700)), StoredPicture::sizeFor(whole, QSizeF(1100, 800)));
    QCOMPARE(StoredPicture::sizeFor(whole, QSizeF(8000, 6000)), whole);
}

// A picture fill read from a lesson tiles at its own size from pixels made at
// the size shown, and so does the page's background picture.
void TestPictureBudget::pictureFillsAndBackground()
{
    RenderQueue &queue = RenderQueue::instance();
    queue.waitForIdle();
    queue.clear();
    const QString file = m_dir.filePath(QStringLiteral("tile.png"));
    {
        // Left half red, right half blue, 4096 wide.
        QImage tile(4096, 1024, QImage::Format_RGB32);
        tile.fill(Qt::red);
        QPainter(&tile).fillRect(2048, 0, 2048, 1024, Qt::blue);
        QVERIFY(tile.save(file, "png"));
    }
    CFillAttributeClass fill(false);
    fill.setFillStyle(3);
    fill.setPicFillImage(QImage(file));
    // A fill, then the page's background record: the same fill, where the
    // picture is placed, and the picture again.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        fill.SaveToStream(&out);
        fill.SaveToStream(&out);
        out << qint32(0) << qint32(0) << qint64(1);
        fill.writePicture(&out);
    }
    QDataStream in(&bytes, QIODevice::ReadOnly);
    in.setVersion(QDataStream::Qt_4_6);
    CFillAttributeClass read(false);
    QVERIFY(read.LoadFromStream(&in, 4.62f));
    QVERIFY(read.hasPicture());
    QCOMPARE(read.pictureSize(), QSize(4096, 1024));
    QCOMPARE(queue.usedBytes(), 0);

    // Shown at a quarter of its size: 1024 x 256 on the canvas.
    QImage canvas(1200, 300, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&] {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.scale(0.25, 0.25);
        const StoredPicture::ShownScope shown{1};
        QPainterPath area;
        area.addRect(0, 0, 4096, 1024);
        read.toFill(&painter, area);
    };
    paint();
    QCOMPARE(canvas.pixelColor(100, 100), kPlaceholder);
    QVERIFY(queue.waitForIdle(60000));
    paint();
    QCOMPARE(canvas.pixelColor(100, 100), QColor(Qt::red));
    QCOMPARE(canvas.pixelColor(900, 100), QColor(Qt::blue));
    QVERIFY(queue.usedBytes() <= 1024 * 256 * 4);

    // Outside a board canvas (an export), it is drawn whole at once.
    queue.clear();
    {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.scale(0.25, 0.25);
        QPainterPath area;
        area.addRect(0, 0, 4096, 1024);
        read.toFill(&painter, area);
    }
    QCOMPARE(canvas.pixelColor(900, 100), QColor(Qt::blue));

    // The page's background picture, read and written back unchanged.
    TPageAttr page(Qt::white);
    QVERIFY(page.LoadBackBmp(&in, 4.62f));
    QVERIFY(page.getFillAttri()->hasPicture());
    QByteArray again;
    {
        QDataStream out(&again, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        read.SaveToStream(&out);
    }
    QCOMPARE(again, bytes.left(again.size()));
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.scale(0.25, 0.25);
        page.toDrawBK(&painter, 4096, 1024);
    }
    QCOMPARE(canvas.pixelColor(100, 100), QColor(Qt::red));
}

// A page zoomed in until its pictures together take more than the budget at
// the size shown: each picture made would push out one made before, and the
// page would ask for it again at every frame, without end. Past what one
// frame may ask for, pictures are made smaller and drawn enlarged: the page
// settles, every picture showing.
void TestPictureBudget::picturesPastTheBudgetSettle()
{
    RenderQueue &queue = RenderQueue::instance();
    queue.waitForIdle();
    queue.clear();
    const qint64 budget = queue.budgetBytes();
    queue.setBudgetBytes(8 << 20);
    const auto restore = qScopeGuard([&queue, budget] {
        queue.waitForIdle();
        queue.clear();
        queue.setBudgetBytes(budget);
    });

    // Six pictures of 4 MiB each, shown whole: 24 MiB on a budget of 8.
    const QSize size(1024, 1024);
    TPageAttr page(Qt::white);
    for (int i = 0; i < 6; ++i) {
        const QString file = m_dir.filePath(QStringLiteral("settle%1.png").arg(i));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(flatPng(size, colourOf(i)));
        out.close();
        auto *photo = new Photograph(file, float((i % 3) * size.width()), float((i / 3) * size.height()));
        QVERIFY(!photo->getEmpty());
        page.getFCList()->append(new FigureContainer(photo));
    }
    QImage canvas(3 * size.width(), 2 * size.height(), QImage::Format_ARGB32_Premultiplied);
    int rounds = 0;
    bool settled = false;
    while (!settled && rounds < 12) {
        ++rounds;
        const quint64 placeholders = StoredPicture::placeholdersDrawn();
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            const StoredPicture::ShownScope shown{quintptr(&page)};
            page.toDrawElement(&painter, 0, nullptr, true);
        }
        settled = StoredPicture::placeholdersDrawn() == placeholders && queue.pendingJobs() == 0;
        QVERIFY(queue.waitForIdle(120000));
        QVERIFY(queue.usedBytes() <= queue.budgetBytes());
    }
    QVERIFY2(settled, qPrintable(QStringLiteral("still asking for pictures after %1 paints").arg(rounds)));
    for (int i = 0; i < 6; ++i) {
        const QPoint centre((i % 3) * size.width() + size.width() / 2, (i / 3) * size.height() + size.height() / 2);
        QVERIFY2(near(canvas.pixelColor(centre), colourOf(i), 2),
                 qPrintable(QStringLiteral("picture %1 shows %2").arg(i).arg(canvas.pixelColor(centre).name())));
    }
}

QTEST_MAIN(TestPictureBudget)
#include "tst_picturebudget.moc"
