#include "document/CFileOpen.h"
#include "document/DocStream.h"
#include "document/FigureFactory.h"
#include "instruments/Animation.h"
#include "document/RenderQueue.h"
#include "document/StoredPicture.h"
#include "instruments/MediaCanvas.h"
#include "tests/common/HostilePictures.h"
#include "tests/common/MediaFixtures.h"
#include "tests/common/TestTiming.h"
#include "InstrumentTestUtil.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QElapsedTimer>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <thread>

namespace {

QString writeGif(const QTemporaryDir &dir)
{
    return MediaFixtures::animatedGif(dir.filePath(QStringLiteral("a.gif")));
}

// The bytes of one animated GIF, made once for the whole test.
QByteArray gifBytes()
{
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        return MediaFixtures::bytesOf(writeGif(dir));
    }();
    return bytes;
}

// An animation 100 x 80 at (10, 20), as a loaded one would be.
std::unique_ptr<Animation> loaded(const QByteArray &gif, QRectF r, bool background = false,
                                  bool locked = false)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    DocStream::prepare(out);
    out << r.x() << r.y() << r.width() << r.height() << background << locked << qint32(gif.size());
    out.writeRawData(gif.constData(), int(gif.size()));
    QDataStream in(bytes);
    DocStream::prepare(in);
    auto a = std::make_unique<Animation>();
    if (!a->LoadFromStream(&in, DocStream::FormatVersion))
        return nullptr;
    return a;
}

// Sixteen frames, each composed on a 4000 x 4000 screen (64 MB of pixels
// each), in a few hundred bytes.
QByteArray bigFrameGif()
{
    return HostilePictures::gifAnimation(16, 1, 1, 4000, 4000);
}

} // namespace

class TestAnimation : public QObject
{
    Q_OBJECT
private slots:
    void init() { MediaCanvas::mainCanvas = nullptr; }

    void fromFileTakesFirstFrameSize()
    {
        QTemporaryDir dir;
        Animation a(writeGif(dir), 30.7f, 40.2f);
        a.setRect();
        QCOMPARE(a.getMySizeRect1(), QRectF(30, 40, 48, 32));
        QCOMPARE(a.getPictureBytes(), gifBytes());
        QCOMPARE(a.frameCount(), 4);
        // Without a canvas nothing is shown, so nothing plays.
        QVERIFY(!a.isPlaying());
        QVERIFY(a.isAnimation());
    }

    void recordBytesAndRoundTrip()
    {
        auto a = loaded(gifBytes(), QRectF(10.5, 20.25, 100, 80), true, true);
        QVERIFY(a);
        const QByteArray rec = recordBytes(a.get());
        QDataStream in(rec);
        DocStream::prepare(in);
        qint16 id = 0, zero = 1;
        double x, y, w, h;
        quint8 background, locked;
        qint32 n = 0;
        in >> id >> zero >> x >> y >> w >> h >> background >> locked >> n;
        QCOMPARE(id, qint16(9));
        QCOMPARE(zero, qint16(0));
        QCOMPARE(QRectF(x, y, w, h), QRectF(10.5, 20.25, 100, 80));
        QCOMPARE(background, quint8(1));
        QCOMPARE(locked, quint8(1));
        QCOMPARE(n, qint32(gifBytes().size()));
        QCOMPARE(rec.size(), 2 + 2 + 32 + 2 + 4 + n);
        QCOMPARE(rec.right(n), gifBytes());

        // Through the factory, as a page reader meets it.
        registerMediaKinds();
        std::unique_ptr<FigureContainer> made(FigureFactory::createContainer(9));
        QVERIFY(made && made->isAnimation());
        QVERIFY(loadRecord(rec, made.get()));
        QCOMPARE(recordBytes(made.get()), rec);
        // A loaded animation stays hidden until the board shows it.
        QVERIFY(!static_cast<Animation *>(made.get())->getVisible());
    }

    void damagedRecordsAreRefused_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<qint32>("count");
        const qint32 n = qint32(gifBytes().size());
        QTest::newRow("negative count") << 0 << qint32(-1);
        QTest::newRow("count past the end") << 0 << n + 1;
        QTest::newRow("huge count") << 0 << qint32(0x7fffffff);
        QTest::newRow("cut in the rectangle") << 10 << n;
    }
    void damagedRecordsAreRefused()
    {
        QFETCH(int, cut);
        QFETCH(qint32, count);
        const QByteArray gif = gifBytes();
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        DocStream::prepare(out);
        out << 1.0 << 2.0 << 50.0 << 50.0 << false << false << count;
        out.writeRawData(gif.constData(), int(gif.size()));
        if (cut)
            bytes.truncate(cut);
        QDataStream in(bytes);
        DocStream::prepare(in);
        Animation a;
        QVERIFY(!a.LoadFromStream(&in, DocStream::FormatVersion));
    }

    void resizeFloor_data()
    {
        QTest::addColumn<float>("dx");
        QTest::addColumn<float>("dy");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("exactly 40") << -60.0f << -40.0f << QSizeF(40, 40);
        QTest::newRow("width 39") << -61.0f << 0.0f << QSizeF(100, 80);
        QTest::newRow("height 39") << 10.0f << -41.0f << QSizeF(100, 80);
        QTest::newRow("grow") << 20.0f << 5.0f << QSizeF(120, 85);
    }
    void resizeFloor()
    {
        QFETCH(float, dx);
        QFETCH(float, dy);
        QFETCH(QSizeF, size);
        auto a = loaded(gifBytes(), QRectF(10, 20, 100, 80));
        a->toExtend(dx, dy);
        QCOMPARE(a->getMySizeRect1(), QRectF(QPointF(10, 20), size));
        QCOMPARE(a->getFoLabel()->geometry(), QRect(10, 20, int(size.width()), int(size.height())));
    }

    void hitTests_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("code");
        // Label (10, 20, 100, 80): pop square from (110, 20), scale circle at (115, 105).
        QTest::newRow("move") << false << false << QPointF(50, 50) << 1;
        QTest::newRow("pop icon") << false << false << QPointF(115, 25) << 5;
        QTest::newRow("scale") << false << false << QPointF(125, 115) << 2;
        QTest::newRow("outside") << false << false << QPointF(300, 300) << 0;
        QTest::newRow("locked inside") << false << true << QPointF(50, 50) << 0;
        QTest::newRow("locked pop") << false << true << QPointF(115, 25) << 5;
        QTest::newRow("background pop") << true << false << QPointF(115, 25) << 0;
    }
    void hitTests()
    {
        QFETCH(bool, background);
        QFETCH(bool, locked);
        QFETCH(QPointF, at);
        QFETCH(int, code);
        auto a = loaded(gifBytes(), QRectF(10, 20, 100, 80), background, locked);
        QCOMPARE(a->getDragType(float(at.x()), float(at.y())), code);
    }

    void selectionAndEraser()
    {
        auto a = loaded(gifBytes(), QRectF(10, 20, 100, 80));
        a->toSurround(QRectF(0, 0, 60, 200)); // both left corners
        QVERIFY(a->getSelected());
        a->toSurround(QRectF(0, 0, 50, 50)); // one corner
        QVERIFY(!a->getSelected());
        a->toSelect(109, 99); // the last pixel of the label
        QVERIFY(a->getSelected());
        QPainterPath all;
        all.addRect(0, 0, 500, 500);
        QVERIFY(a->EraserPath(&all, false));
        QVERIFY(!a->EraserPath(&all, true));
        a->toRotate(1.0f);
        QCOMPARE(a->getMySizeRect1(), QRectF(10, 20, 100, 80));

        auto bg = loaded(gifBytes(), QRectF(10, 20, 100, 80), true);
        bg->toSelect(50, 50);
        bg->toSurround(QRectF(0, 0, 500, 500));
        QVERIFY(!bg->getSelected());
        QVERIFY(!bg->EraserPath(&all, false));
    }

    // A loaded animation makes no frame and runs no timer until the board
    // shows it; shown, its frames come from the render queue, made off the
    // board's thread at the size shown, and the board's thread pays little
    // for each; hidden again, it stops.
    void framesAreMadeOnlyWhileShownAndOffTheBoardsThread()
    {
        QWidget canvas;
        canvas.resize(800, 600);
        MediaCanvas::mainCanvas = [&canvas] { return &canvas; };
        RenderQueue &queue = RenderQueue::instance();
        queue.clear();
        const QByteArray gif = bigFrameGif();
        const int madeBefore = Animation::framesMade();
        auto a = loaded(gif, QRectF(10, 20, 300, 200));
        QVERIFY(a);
        QCOMPARE(a->frameCount(), 16);
        QCOMPARE(a->pictureSize(), QSize(4000, 4000));
        QTest::qWait(300);
        QCOMPARE(Animation::framesMade(), madeBefore);
        QVERIFY(!a->isPlaying());
        QCOMPARE(queue.pendingJobs(), 0);
        // Drawn into a page image while hidden (a thumbnail), it shows its
        // placeholder and still decodes nothing.
        QImage page(400, 300, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            a->toDraw(&painter, false, nullptr);
        }
        QVERIFY(queue.waitForIdle(60000));
        QCOMPARE(Animation::framesMade(), madeBefore);

        const qint64 usedBefore = queue.usedBytes();
        a->setVisible(true);
        QVERIFY(a->isPlaying());
        // Processor time of the board's thread, whatever the workers and
        // other programs do.
        const ThreadCpuTimer board;
        int shown = 0;
        int looks = 0;
        int last = a->currentFrame();
        QElapsedTimer wall;
        wall.start();
        // Two loops through the sixteen frames.
        while (shown < 32 && wall.elapsed() < 120000) {
            QTest::qWait(5);
            ++looks;
            if (a->currentFrame() != last) {
                last = a->currentFrame();
                ++shown;
            }
        }
        QCOMPARE(shown, 32);
        const qint64 cpu = board.elapsed();
        QVERIFY(Animation::framesMade() > madeBefore);
        QCOMPARE(Animation::framesMadeOnBoardThread(), 0);

        // The frames are kept at the size shown, not the picture's: sixteen
        // of 300 x 200, where one frame at full size would be 64 MB.
        QVERIFY(queue.usedBytes() - usedBefore <= 16 * 300 * 200 * 4);
        {
            QPainter painter(&page);
            a->toDraw(&painter, false, nullptr);
        }
        QVERIFY(page.pixelColor(160, 120) != QColor(Qt::white));

        a->setVisible(false);
        QVERIFY(!a->isPlaying());
        QVERIFY(queue.waitForIdle(60000));
        const int madeStopped = Animation::framesMade();
        QTest::qWait(300);
        QCOMPARE(Animation::framesMade(), madeStopped);

        // The test's own looking, as often with nothing playing, is not the
        // frames' cost.
        const ThreadCpuTimer looking;
        for (int i = 0; i < looks; ++i)
            QTest::qWait(5);
        const qint64 frames = cpu - looking.elapsed();
        // Composing a 4000 x 4000 frame takes tens of milliseconds; the
        // board only looks a ready frame up and shows it. Generous room for
        // a loaded machine.
        QVERIFY2(frames < 32 * 15, qPrintable(QStringLiteral("%1 ms for 32 frames").arg(frames)));
        MediaCanvas::mainCanvas = nullptr;
    }

    // A board canvas painting a page whose animation does not play (a
    // page's small picture) shows a placeholder and asks the render queue
    // for the first frame, and shows that frame, as an export draws it,
    // when it paints again; the player itself makes no frame for it.
    void stoppedAnimationShowsItsFirstFrameOnceMade()
    {
        RenderQueue &queue = RenderQueue::instance();
        queue.clear();
        auto a = loaded(gifBytes(), QRectF(10, 20, 96, 64));
        QVERIFY(a);
        QVERIFY(!a->isPlaying());
        const int madeBefore = Animation::framesMade();
        QImage page(160, 120, QImage::Format_ARGB32_Premultiplied);
        const auto paint = [&] {
            page.fill(Qt::white);
            const StoredPicture::ShownScope shown{quintptr(&page)};
            const quint64 before = StoredPicture::placeholdersDrawn();
            QPainter painter(&page);
            a->toDraw(&painter, false, nullptr);
            return StoredPicture::placeholdersDrawn() - before;
        };
        // The canvas learns it drew a cheap form, so it paints again.
        QCOMPARE(paint(), quint64(1));
        const QImage placeholder = page;
        QVERIFY(queue.waitForIdle(60000));
        QCOMPARE(paint(), quint64(0));
        QVERIFY(page != placeholder);
        QImage exported(page.size(), page.format());
        std::thread([&] {
            exported.fill(Qt::white);
            QPainter painter(&exported);
            a->toDraw(&painter, false, nullptr);
        }).join();
        QCOMPARE(page, exported);
        QCOMPARE(Animation::framesMade(), madeBefore);
    }

    // Inserted from a file on the page shown, it plays at once; a copy
    // plays only once it is drawn with its page shown.
    void insertedPlaysCopiesWaitToBeDrawn()
    {
        QWidget canvas;
        canvas.resize(800, 600);
        MediaCanvas::mainCanvas = [&canvas] { return &canvas; };
        QTemporaryDir dir;
        Animation a(writeGif(dir), 0, 0);
        a.setRect();
        QVERIFY(a.isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(a.currentFrame() >= 0, 30000);
        std::unique_ptr<Animation> copy(static_cast<Animation *>(a.Clone()));
        QVERIFY(!copy->isPlaying());
        QImage page(200, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&page);
        copy->toDraw(&painter, false, nullptr);
        QVERIFY(copy->isPlaying());
        // The stored bytes are never touched: the object saves as it was read.
        QCOMPARE(copy->getPictureBytes(), gifBytes());
        MediaCanvas::mainCanvas = nullptr;
    }

    void cloneSharesBytesAndOutlivesTheCanvas()
    {
        auto *canvas = new QWidget;
        MediaCanvas::mainCanvas = [canvas] { return canvas; };
        QTemporaryDir dir;
        auto *a = new Animation(writeGif(dir), 5, 6);
        a->setRect();
        QCOMPARE(a->getFoLabel()->parentWidget(), canvas);
        auto *copy = static_cast<Animation *>(a->Clone());
        QCOMPARE(copy->getPictureBytes().constData(), a->getPictureBytes().constData());
        QVERIFY(copy->getFoLabel() != a->getFoLabel());
        QCOMPARE(copy->getFoLabel()->geometry(), a->getFoLabel()->geometry());
        QCOMPARE(copy->getMySizeRect1(), a->getMySizeRect1());

        // Hiding the canvas's media reaches every owner through its label.
        MediaCanvas::hideAllOn(canvas);
        QVERIFY(!a->getVisible() && !copy->getVisible());

        // One object goes first, then the canvas (with the other's label),
        // then the other object: nothing is freed twice.
        delete a;
        delete canvas;
        MediaCanvas::mainCanvas = nullptr;
        QVERIFY(!copy->getFoLabel());
        delete copy;
    }
};

QTEST_MAIN(TestAnimation)
#include "tst_animation.moc"
