// Opening a lesson of many camera-sized photographs: by default 40 of
// 12 megapixels (4000 x 3000), made from generated JPEG files as Insert
// Picture makes them. Prints the time until the board's thread is free
// after the open (the lesson read and its page painted once, the pictures
// still as light frames), the time until the render queue has made every
// picture at the size shown, and the peak resident memory of the open over
// the process at rest.
//
//   bench_pictures [photographs] [megapixels]
//   bench_pictures --open <lesson>        (used by the benchmark itself)
//   bench_pictures --write <lesson> [photographs] [megapixels]
//                                         only writes the lesson, to open in the board
//
// With --save, a lesson of one photograph inserted from a JPEG file (as
// Insert Picture reads it, off the board's thread) and one picture of the
// same size pasted as pixels, saved twice on the board's thread; by default
// of 32 megapixels, smooth as a camera's picture or noise. Prints how long
// the insert and each save took and the longest stretch the board's thread
// was busy without coming back to its event loop meanwhile, on the wall
// clock and in its own processor time.
//
//   bench_pictures --save [megapixels] [smooth|noise]     (32 smooth)

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/FigureContainer.h"
#include "document/Photograph.h"
#include "document/PictureReader.h"
#include "document/RenderQueue.h"
#include "document/StoredPicture.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "tests/common/PictureFixtures.h"
#include "tests/common/ProcessMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>

namespace {

// A photograph-like picture: smooth light and shade with fine texture, so
// that it compresses about as a camera's picture does.
QImage photo(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int texture = int((x * 7 + y * 13 + seed * 31) & 15);
            const int r = (x * 255 / width + texture + seed * 20) & 255;
            const int g = (y * 255 / height + texture) & 255;
            const int b = ((x + y) * 255 / (width + height) + 2 * texture) & 255;
            line[x] = qRgb(r, g, b);
        }
    }
    return image;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// The longest stretches between ticks of a timer on this thread while
// `work` runs: what a teacher would see as the board not answering.
struct Stretch
{
    qint64 wallMs = 0;
    double longestWallMs = 0;
    double longestCpuMs = 0;
};

Stretch whileAnswering(const std::function<void()> &work)
{
    Stretch stretch;
    QElapsedTimer clock;
    double lastWall = 0;
    double lastCpu = threadCpuMs();
    const auto note = [&] {
        const double wall = double(clock.nsecsElapsed()) / 1e6;
        const double cpu = threadCpuMs();
        stretch.longestWallMs = std::max(stretch.longestWallMs, wall - lastWall);
        stretch.longestCpuMs = std::max(stretch.longestCpuMs, cpu - lastCpu);
        lastWall = wall;
        lastCpu = cpu;
    };
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, note);
    clock.start();
    tick.start();
    work();
    note();
    stretch.wallMs = clock.elapsed();
    return stretch;
}

QString said(const Stretch &s)
{
    return QStringLiteral("%1 ms; the board's thread busy at most %2 ms at a stretch (%3 ms of its processor time)")
        .arg(s.wallMs)
        .arg(qRound(s.longestWallMs))
        .arg(qRound(s.longestCpuMs));
}

int save(double megapixels, bool noisy)
{
    QTextStream out(stdout);
    const int width = int(std::lround(std::sqrt(megapixels * 1e6 * 4 / 3)));
    const int height = width * 3 / 4;
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    const QString lesson = dir.filePath(QStringLiteral("pictures.cdf"));
    {
        const QImage made = noisy ? PictureFixtures::noise(QSize(width, height), 7) : photo(width, height, 1);
        made.save(jpeg, "jpeg", 90);
    }
    out << "a photograph and a pasted picture of " << width << " x " << height << ", "
        << (noisy ? "noise" : "smooth") << Qt::endl;
    TPageAttrList doc;
    auto *page = new TPageAttr(Qt::white);
    doc.AddPage(page);
    StoredPicture inserted;
    PictureReader::Status status = PictureReader::Status::Unreadable;
    const Stretch insert = whileAnswering([&] {
        RenderQueue::instance().runAsideAndWait([&] { inserted = StoredPicture::importFile(jpeg, &status); });
    });
    if (inserted.isNull()) {
        out << "the photograph was not read\n";
        return 1;
    }
    out << "insert from the JPEG file: " << said(insert) << Qt::endl;
    page->getFCList()->append(new FigureContainer(new Photograph(std::move(inserted), 0, 0)));
    page->getFCList()->append(new FigureContainer(
        new Photograph(QPixmap::fromImage(noisy ? PictureFixtures::noise(QSize(width, height), 7) : photo(width, height, 2)), 40, 40)));
    CFileSave saver;
    saver.toSetPageList(&doc);
    for (int run = 1; run <= 2; ++run) {
        bool saved = false;
        const Stretch written = whileAnswering([&] { saved = saver.toSaveCDF(lesson); });
        if (!saved) {
            out << "the lesson was not saved\n";
            return 1;
        }
        out << "save " << run << ": " << said(written) << ", lesson of "
            << QFileInfo(lesson).size() / (1024 * 1024) << " MiB" << Qt::endl;
    }
    RenderQueue::instance().waitForIdle();
    return 0;
}

int open(const QString &lesson)
{
    QTextStream out(stdout);
    QImage canvas(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    const double idle = statusMiB("VmRSS");
    restartPeak();
    QElapsedTimer clock;
    clock.start();
    TPageAttrList doc;
    CFileOpen opener;
    opener.toSetPageList(&doc);
    if (!opener.OpenCdfFile(lesson)) {
        out << "the lesson did not open\n";
        return 1;
    }
    TPageAttr *page = doc.getPageAttr(0);
    {
        QPainter painter(&canvas);
        const StoredPicture::ShownScope shown{quintptr(page)};
        page->toDrawElement(&painter, 0, nullptr, true);
    }
    const qint64 free = clock.elapsed();
    RenderQueue::instance().waitForIdle();
    const qint64 made = clock.elapsed();
    {
        QPainter painter(&canvas);
        const StoredPicture::ShownScope shown{quintptr(page)};
        page->toDrawElement(&painter, 0, nullptr, true);
    }
    const double peak = peakMiB();
    out << "board's thread free after " << free << " ms; pictures made after " << made << " ms\n";
    out << "idle " << qRound(idle) << " MiB, peak " << qRound(peak) << " MiB (+" << qRound(peak - idle)
        << " MiB; picture cache budget " << RenderQueue::instance().budgetBytes() / (1024 * 1024) << " MiB, "
        << RenderQueue::instance().usedBytes() / (1024 * 1024) << " MiB used)\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && args.at(1) == QLatin1String("--open"))
        return open(args.at(2));
    if (args.size() > 1 && args.at(1) == QLatin1String("--save"))
        return save(args.size() > 2 ? args.at(2).toDouble() : 32,
                    args.size() > 3 && args.at(3) == QLatin1String("noise"));

    const bool write = args.size() > 2 && args.at(1) == QLatin1String("--write");
    const int first = write ? 3 : 1;
    const int count = args.size() > first ? args.at(first).toInt() : 40;
    const double megapixels = args.size() > first + 1 ? args.at(first + 1).toDouble() : 12;
    const int width = int(std::lround(std::sqrt(megapixels * 1e6 * 4 / 3)));
    const int height = width * 3 / 4;
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString lesson = write ? args.at(2) : dir.filePath(QStringLiteral("photographs.cdf"));
    {
        TPageAttrList doc;
        auto *page = new TPageAttr(Qt::white);
        const int columns = int(std::ceil(std::sqrt(double(count))));
        const int rows = (count + columns - 1) / columns;
        for (int i = 0; i < count; ++i) {
            const QString jpeg = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
            photo(width, height, i).save(jpeg, "jpeg", 90);
            auto *picture = new Photograph(jpeg, float((i % columns) * 1920 / columns),
                                           float((i / columns) * 1080 / rows));
            picture->setWidth(float(1920 / columns - 4));
            picture->setHeight(float(1080 / rows - 4));
            page->getFCList()->append(new FigureContainer(picture));
        }
        doc.AddPage(page);
        CFileSave saver;
        saver.toSetPageList(&doc);
        if (!saver.toSaveCDF(lesson)) {
            out << "the lesson was not saved\n";
            return 1;
        }
    }
    out << count << " photographs of " << width << " x " << height << ", lesson of "
        << QFileInfo(lesson).size() / (1024 * 1024) << " MiB" << Qt::endl;
    if (write)
        return 0;
    // Opened in a process of its own, so that its memory is the open's alone.
    QProcess opener;
    opener.setProcessChannelMode(QProcess::ForwardedChannels);
    opener.start(app.applicationFilePath(), {QStringLiteral("--open"), lesson});
    opener.waitForFinished(-1);
    return opener.exitCode();
}
