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

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/FigureContainer.h"
#include "document/Photograph.h"
#include "document/RenderQueue.h"
#include "document/StoredPicture.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "tests/common/ProcessMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>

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

    const int count = args.size() > 1 ? args.at(1).toInt() : 40;
    const double megapixels = args.size() > 2 ? args.at(2).toDouble() : 12;
    const int width = int(std::lround(std::sqrt(megapixels * 1e6 * 4 / 3)));
    const int height = width * 3 / 4;
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("photographs.cdf"));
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
    // Opened in a process of its own, so that its memory is the open's alone.
    QProcess opener;
    opener.setProcessChannelMode(QProcess::ForwardedChannels);
    opener.start(app.applicationFilePath(), {QStringLiteral("--open"), lesson});
    opener.waitForFinished(-1);
    return opener.exitCode();
}
