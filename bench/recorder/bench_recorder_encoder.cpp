// Frames per second that the encoder thread's writer sustains on one core:
// synthetic screen frames with the cursor-sized changes of a real desktop and
// the matching PCM, through colour conversion, MPEG-4 and MP2 into an AVI.

#include "recorder/AVEncode.h"
#include "recorder/RecorderFail.h"
#include "recorder/audiosample.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

// Builds picture n deterministically, so every run encodes the same pixels. The width must exceed
// 300: the window's left edge is n * 37 modulo w - 300, which keeps the 300-pixel span inside each
// scan line. At w = 1280, n = 7 puts it at 259.
static QImage desktopFrame(int w, int h, int n)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb((x * 255) / w, (y * 255) / h, ((x / 16 + y / 16) & 1) ? 200 : 60);
    }
    // A moving window and a band of changing text-like noise each frame.
    const int bx = (n * 37) % (w - 300);
    for (int y = 100; y < 400 && y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = bx; x < bx + 300; ++x)
            line[x] = ((x * 7 + y * 13 + n * 101) % 17 < 3) ? qRgb(0, 0, 0) : qRgb(250, 250, 250);
    }
    return img;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const int frames = argc > 1 ? atoi(argv[1]) : 80;
    const QSize sizes[] = {QSize(1920, 1080), QSize(1280, 800)};
    std::printf("%-10s %-8s %10s %10s %12s\n", "size", "quality", "fps", "capture", "x real time");
    for (const QSize &size : sizes) {
        // Eight pictures are drawn up front and cycled, so frame 8 shows picture 0 again and
        // drawing costs never enter the timing.
        QList<QImage> pictures;
        for (int i = 0; i < 8; ++i)
            pictures << desktopFrame(size.width(), size.height(), i);
        for (int quality = 1; quality <= 3; ++quality) {
            AudioInfo pcm;
            pcm.setFileName(dir.filePath(QStringLiteral("raw.pcm")));
            pcm.start();
            pcm.setCapturing(true);
            AVEncode enc;
            enc.Init(dir.filePath(QStringLiteral("bench.avi")), size.width(), size.height(),
                     quality);
            const int fps = recorderFramesPerSecond(quality);
            const QByteArray sound(176400 / fps, '\0');
            QElapsedTimer t;
            qint64 spent = 0;
            int written = 0;
            for (int i = 0; i < frames; ++i) {
                // Sound goes in before its frame and outside the timed part. The last piece is
                // trimmed to what remains: 10000 bytes would go as 4096, 4096 and 1808.
                for (int off = 0; off < sound.size(); off += 4096)
                    pcm.write(sound.constData() + off, qMin(4096, int(sound.size()) - off));
                QImage &img = pictures[i % pictures.size()];
                // Restarted for each frame, so the sum covers addFrame alone, without the PCM
                // writes or closeAV.
                t.start();
                written += enc.addFrame(&img, &pcm) ? 1 : 0;
                spent += t.nsecsElapsed();
            }
            enc.closeAV();
            // Refused frames add time but no count, which lowers the rate. 40 frames written in
            // 2e9 ns give 20 fps; divided by the nominal rate, a result above 1 keeps up with real
            // time.
            const double rate = written / (spent / 1e9);
            std::printf("%4dx%-5d %-8d %10.1f %10d %12.1f\n", size.width(), size.height(),
                        quality, rate, fps, rate / fps);
        }
    }
    return 0;
}
