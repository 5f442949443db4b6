// The lessons and picture files a teacher's trial of the running board
// opens, pages through and inserts, each made by the program's own objects
// and writer (scripts/try-answering.sh runs the board on them):
//
//   01 8 smooth photographs of 32 megapixels on one page
//   02 100 text objects, each holding a 2048 x 2048 JPEG of a few hundred bytes
//   03 a GIF object of 1 x 1 pixel whose LZW data goes on for a megabyte
//   04 a photograph whose PNG inflates past its last row (1 MB to 1 GiB)
//   05 a GIF of 16 frames of 5792 x 5792 on page 3 of 3
//   06 a page whose playback record creates 200 texts
//   07 60 texts of letters each carrying 30 marks
//   08 100 stacked symbols of "O" and 31 marks at 500 px
//   09 30 decorative lines
//   10 a text of 20,000 attributes written after each other's closing quote
//   11 a folder of 30 camera photographs (12 megapixels, 3 to 5 MB each)
//   12 JPEG files of 32 and 50 megapixels for Insert > Picture
//
//   bench_trial_lessons --write <folder> [number ...]
//   bench_trial_lessons --check <lesson.cdf>   (reads a lesson back: exit 0 if it opens)
//   bench_trial_lessons --check <picture>      (walks a picture file and decodes its frames)

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/OrnamentationFigure.h"
#include "document/Photograph.h"
#include "document/PictureReader.h"
#include "document/StringText.h"
#include "document/Symbol.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "instruments/Animation.h"
#include "instruments/InstrumentKinds.h"
#include "tests/common/HostilePictures.h"
#include "tests/common/HostileTexts.h"
#include "tests/common/HtmlGuardCheck.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPicture>
#include <QRandomGenerator>
#include <QTextStream>

#include <functional>
#include <unordered_map>

namespace {

// One stream serves the whole program, built on the first call. Its text stays in a buffer until a
// flush, so the functions below end their lines with Qt::endl, which shows each result before the
// next long job starts.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// True only if the file opened, every byte was accepted and the buffer was flushed. The flush is
// part of the test because QFile buffers writes, so a full disk may show only then.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// The order of `pages` becomes the page order of the lesson, which "page 3 of 3" in lesson 05
// depends on. The result is the writer's own.
bool saveLesson(const QString &path, const QList<TPageAttr *> &pages)
{
    TPageAttrList doc;
    for (TPageAttr *page : pages)
        doc.AddPage(page);
    CFileSave saver;
    saver.toSetPageList(&doc);
    return saver.toSaveCDF(path);
}

TPageAttr *pageOf(const QList<FigureContainer *> &figures)
{
    auto *page = new TPageAttr(Qt::white);
    for (FigureContainer *fc : figures)
        page->getFCList()->append(fc);
    return page;
}

// A smooth picture (light and shade in broad gradients, no texture), as a
// camera's picture of a sky or a wall: a small JPEG for its pixels.
QImage smoothPhoto(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Depends on the row alone, so it is worked out once per row. It runs from 40 at the top
        // to 219 at the bottom and needs no mask.
        const int g = 40 + (y * 180) / height;
        for (int x = 0; x < width; ++x) {
            // The mask wraps the sum for higher seeds. With seed 2 and a width of 8192 the sum
            // starts at 106 and reaches 256 at x = 7680, where red falls back to 0 and leaves a
            // vertical edge.
            const int r = (60 + seed * 23 + (x * 160) / width) & 255;
            const int b = (200 - ((x + y) * 150) / (width + height) + seed * 11) & 255;
            line[x] = qRgb(r, g, b);
        }
    }
    // A dark disc, so that the picture shown can be told from a frame.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 60));
    // The centre moves with the seed from 0.30 of the width (seed 0) to 0.65 (seed 7) and then
    // repeats, so the eight pictures of lesson 01 differ in where their disc stands.
    painter.drawEllipse(QPointF(width * (0.3 + 0.05 * (seed % 8)), height * 0.5), height * 0.25, height * 0.25);
    return image;
}

// A camera's picture: a scene of gradients and shapes under sensor noise,
// which JPEG keeps at a few bits a pixel (3 to 5 MB for 12 megapixels).
QImage cameraPhoto(int width, int height, int seed)
{
    QImage image = smoothPhoto(width, height, seed);
    {
        // This block ends the painter before the noise loop writes to the pixels directly through
        // scanLine.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 12; ++i) {
            // Hue and place follow from the seed and the index by remainders, so a picture comes
            // out the same on each run. For seed 3 and i = 1 the hue is 149 and the corner lies at
            // 58% of the width and 62% of the height.
            painter.setBrush(QColor::fromHsv((seed * 40 + i * 29) % 360, 160, 200));
            painter.setPen(QPen(Qt::black, 6));
            painter.drawRect(QRectF(width * ((i * 37 + seed * 7) % 90) / 100.0,
                                    height * ((i * 53 + seed * 3) % 85) / 100.0, width / 8.0, height / 7.0));
        }
    }
    // Seeded from the picture's number: the noise differs between pictures but repeats from run to
    // run, so a file made again holds the same scene.
    QRandomGenerator rng(quint32(seed) * 7919u + 1u);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // One 32-bit random number serves two pixels, which halves the calls over millions of
        // pixels. The first takes bits 0 to 3, the second bits 16 to 19.
        for (int x = 0; x < width; x += 2) {
            const quint32 n = rng.generate();
            for (int k = 0; k < 2 && x + k < width; ++k) {
                // Four bits give 0 to 15, shifted to -8 to 7. The same offset goes to all three
                // channels, so the noise changes brightness more than colour.
                const int d = int((n >> (16 * k)) & 15) - 8;
                const QRgb p = line[x + k];
                // Without the bounds a channel would wrap round, since qRgb keeps only the low
                // eight bits: 3 - 8 = -5 would turn into 251, a bright speck in a dark area.
                line[x + k] = qRgb(qBound(0, qRed(p) + d, 255), qBound(0, qGreen(p) + d, 255),
                                   qBound(0, qBlue(p) + d, 255));
            }
        }
    }
    return image;
}

// The format is named here, not taken from the file's suffix. The folder must exist already, which
// is why callers run mkpath first.
bool saveJpeg(const QImage &image, const QString &path, int quality)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    return writer.write(image);
}

// LZW data (a two-bit code, as a GIF's) of `pixels` pixels of colour
// `index`, encoded as GIF encoders do: the table grows with every code, the
// code widens when the next entry needs it, a clear code when it is full.
// A run of one colour gives long entries, so a frame of 33 million pixels
// takes some 25 KB.
QByteArray lzwRun(qint64 pixels, int index)
{
    QByteArray data;
    quint32 acc = 0;
    int bits = 0;
    // Codes 0 to 3 are the colours, 4 is clear and 5 is end. The first free table entry is
    // therefore 6, and three bits are needed from the start.
    int width = 3;
    int next = 6;
    // Maps a known run plus one more pixel to its code. The key holds the run's code above the low
    // eight bits and the colour in them.
    std::unordered_map<quint32, int> table;
    // Packs codes with the lowest bit first and moves out whole bytes, so fewer than eight bits
    // remain in `acc` after each call.
    auto put = [&](int code) {
        acc |= quint32(code) << bits;
        bits += width;
        while (bits >= 8) {
            data += char(acc & 0xff);
            acc >>= 8;
            bits -= 8;
        }
        // Tested after the code is written and before the caller adds its entry, because a
        // decoder's table lags one entry behind. With colour 0 the codes go 4, 0, 6, 7: when 7 has
        // been written `next` is 8, so the following code takes four bits. Moving this test would
        // put reader and writer out of step.
        if (next >= (1 << width) && width < 12)
            ++width;
    };
    put(4);
    // The first pixel is already taken here, so the loop starts at 1 and `pixels` must be at least
    // 1.
    int prefix = index;
    for (qint64 i = 1; i < pixels; ++i) {
        const quint32 key = (quint32(prefix) << 8) | quint32(index);
        const auto found = table.find(key);
        // The run is already in the table, so it grows by this pixel and nothing is written yet.
        // In a single colour the entries 6, 7, 8 stand for runs of 2, 3 and 4 pixels.
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        put(prefix);
        prefix = index;
        // The clear code goes out at the old width, and only then do width, table and counter
        // start over, as they do in the decoder. `prefix` already holds the pixel that begins the
        // next run, so no pixel is lost.
        if (next >= 4095) {
            put(4);
            table.clear();
            width = 3;
            next = 6;
        } else {
            table.emplace(key, next++);
        }
    }
    // The run still being collected when the pixels end has not been written yet; the end code
    // must follow it.
    put(prefix);
    put(5);
    // The last, partly filled byte is written with its unused high bits at zero.
    if (bits > 0)
        data += char(acc & 0xff);
    QByteArray blocks;
    // The colour code size comes first, then sub-blocks of at most 255 bytes, each behind its
    // length byte, and last a block of length zero. 600 bytes of codes become blocks of 255, 255
    // and 90.
    blocks += char(2);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray part = data.mid(at, 255);
        blocks += char(part.size());
        blocks += part;
    }
    blocks += char(0);
    return blocks;
}

// A GIF of `frames` whole frames of w x h, black and white in turn, 100 ms
// apart, looping.
QByteArray gifOfWholeFrames(int frames, int w, int h)
{
    using HostilePictures::le16;
    QByteArray gif("GIF89a");
    // GIF stores sizes in 16 bits, so a width or height above 65535 would be cut off by the casts.
    gif += le16(quint16(w)) + le16(quint16(h));
    gif += char(0x81);
    gif += char(0);
    gif += char(0);
    // The length is passed because the bytes include zeros, at which the constructor would
    // otherwise stop. The same holds for the other byte strings in this function.
    gif += QByteArray("\x00\x00\x00\xff\xff\xff\xff\x00\x00\x00\x00\xff", 12);
    gif += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    // Only two frames are ever encoded; the loop appends them in turn, even frames black and odd
    // ones white. The cast comes before the multiplication so that large sizes do not overflow an
    // int.
    const QByteArray black = lzwRun(qint64(w) * h, 0);
    const QByteArray white = lzwRun(qint64(w) * h, 1);
    for (int f = 0; f < frames; ++f) {
        gif += QByteArray("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8);
        gif += char(0x2c);
        gif += le16(0) + le16(0) + le16(quint16(w)) + le16(quint16(h));
        gif += char(0);
        gif += (f % 2) ? white : black;
    }
    gif += char(0x3b);
    return gif;
}

// `file` must be on disk before this call. toExtend is given a difference, not a size, so the
// object's own rectangle is set and measured first: one measuring 1 x 1 and wanted at 300 x 300
// gets 299 each way.
FigureContainer *animationOf(const QString &file, QSizeF shown, QPointF at)
{
    auto *anim = new Animation(file, float(at.x()), float(at.y()));
    anim->setRect();
    const QRectF r = anim->getMySizeRect1();
    anim->toExtend(float(shown.width() - r.width()), float(shown.height() - r.height()));
    return anim;
}

// A text as the editor leaves it, in a frame of 260 x 90 (the playback
// record's texts).
FigureContainer *richText(int i)
{
    QString html;
    for (int k = 0; k < 6; ++k)
        html += QStringLiteral("<p><b>Reading %1.%2</b> <i>the river bends</i> "
                               "<span style=\"color:#c03020\">and the valley opens</span> "
                               "towards the sea, where the town stands.</p>")
                    .arg(i)
                    .arg(k);
    // The painter's block below closes the recording before the text receives it. A one-pixel
    // outline drawn as 259 x 89 covers 260 x 90, the size given to the text.
    auto *recording = new QPicture;
    {
        QPainter p(recording);
        p.drawRect(0, 0, 259, 89);
    }
    // Places go through 6 columns and 11 rows, then start again: i = 65 lands at (1560, 960) and i
    // = 66 is back at (10, 10), on top of the first text.
    auto *fc = new FigureContainer(new StringText(html, recording, float(10 + (i % 6) * 310),
                                                  float(10 + (i / 6 % 11) * 95), QSize(260, 90)));
    fc->setRect();
    return fc;
}

// The picture holds no drawing, only a bounding rectangle equal to the text's frame.
FigureContainer *textAt(const QString &html, QSize frame, QPointF at)
{
    auto *picture = new QPicture;
    picture->setBoundingRect(QRect(QPoint(0, 0), frame));
    return HostileTexts::contained(new StringText(html, picture, float(at.x()), float(at.y()), frame));
}

// Each repeat is 31 characters, one letter and its 30 marks, so 1000 letters give the 31,000
// characters of lesson 07.
QString marksRepeated(int letters)
{
    return (QStringLiteral("a") + HostileTexts::repeatedPoint(0x0301, 30)).repeated(letters);
}

// One entry of the table that write() runs. The first two characters of `name` are the number
// chosen on the command line, and the whole name must match the file or folder that `make`
// creates, because write() looks there for the size to print.
struct Made
{
    QString name;
    QString what;
    std::function<bool(const QString &folder)> make;
};

// Building the list makes no files; the work happens when an entry's `make` is called. Each entry
// creates the inputs it needs, so any one can be run alone.
QList<Made> lessons()
{
    return {
        {"01-photographs-32mpx.cdf", "8 smooth photographs of 8192 x 4096 on one page",
         [](const QString &folder) {
             QList<FigureContainer *> figures;
             // These pictures go into the folder of entry 12, which uses the first of them too.
             // Both entries make it with the same size, seed and quality, so it does not matter
             // which runs first.
             const QString jpegs = folder + QStringLiteral("/12-insert");
             QDir().mkpath(jpegs);
             for (int i = 0; i < 8; ++i) {
                 const QString jpeg = QStringLiteral("%1/photo-32mpx-%2.jpg").arg(jpegs).arg(i);
                 // A JPEG already there is kept, which saves time on later runs. After a change to
                 // smoothPhoto the old files have to be deleted for it to show.
                 if (!QFileInfo::exists(jpeg) && !saveJpeg(smoothPhoto(8192, 4096, i), jpeg, 90))
                     return false;
                 auto *photo = new Photograph(jpeg, float((i % 4) * 480 + 2), float((i / 4) * 540 + 2));
                 if (photo->getEmpty())
                     return false;
                 // 476 x 238 keeps the 2:1 shape of 8192 x 4096 and leaves a gap of 4 px between
                 // the columns, which are 480 apart.
                 photo->setWidth(476);
                 photo->setHeight(238);
                 figures << new FigureContainer(photo);
             }
             return saveLesson(folder + QStringLiteral("/01-photographs-32mpx.cdf"), {pageOf(figures)});
         }},
        {"02-text-pictures-2048.cdf", "100 texts, each a 2048 x 2048 JPEG of a few hundred bytes shown at 160 px",
         [](const QString &folder) {
             const QByteArray jpeg = HostilePictures::jpegDeclaring(2048, 2048);
             // The JPEG travels inside the HTML as base64, so this lesson needs no picture file
             // beside it. All 100 texts are built from this one string.
             const QString html =
                 QStringLiteral("<p>picture <img src=\"data:image/jpeg;base64,%1\" width=\"160\" height=\"160\"/></p>")
                     .arg(QString::fromLatin1(jpeg.toBase64()));
             QList<FigureContainer *> figures;
             // Ten columns and ten rows; the last text starts at (1720, 964). Rows are 106 apart
             // and frames 200 high, so each row overlaps the one below.
             for (int i = 0; i < 100; ++i)
                 figures << textAt(html, QSize(180, 200), QPointF(10 + (i % 10) * 190, 10 + (i / 10) * 106));
             return saveLesson(folder + QStringLiteral("/02-text-pictures-2048.cdf"), {pageOf(figures)});
         }},
        {"03-gif-long-codes.cdf", "a GIF object of 1 x 1 pixel whose LZW codes go on for 1 MB, shown at 300 px",
         [](const QString &folder) {
             const QString gif = folder + QStringLiteral("/03-long-codes.gif");
             if (!writeFile(gif, HostilePictures::gifOfCodes(1, 1, HostilePictures::lzwLongCodes(1 << 20))))
                 return false;
             return saveLesson(folder + QStringLiteral("/03-gif-long-codes.cdf"),
                               {pageOf({animationOf(gif, QSizeF(300, 300), QPointF(400, 300))})});
         }},
        {"04-png-inflating-1gib.cdf", "a photograph of 1 x 1 whose PNG data inflates to 1 GiB, shown at 300 px",
         [](const QString &folder) {
             const QString png = folder + QStringLiteral("/04-inflating.png");
             if (!writeFile(png, HostilePictures::pngInflatingTo(1LL << 30)))
                 return false;
             auto *photo = new Photograph(png, 400, 300);
             // No container has taken the photograph yet, so it is deleted here before giving up.
             if (photo->getEmpty()) {
                 delete photo;
                 return false;
             }
             photo->setWidth(300);
             photo->setHeight(300);
             return saveLesson(folder + QStringLiteral("/04-png-inflating-1gib.cdf"),
                               {pageOf({new FigureContainer(photo)})});
         }},
        {"05-gif-16-frames-page3.cdf", "3 pages; on page 3 a GIF of 16 whole frames of 5792 x 5792, shown at 800 px",
         [](const QString &folder) {
             const QString gif = folder + QStringLiteral("/05-big-frames.gif");
             if (!writeFile(gif, gifOfWholeFrames(16, 5792, 5792)))
                 return false;
             QList<TPageAttr *> pages;
             for (int i = 0; i < 3; ++i) {
                 // Each page says which it is, so that a screenshot tells.
                 const QString label = HostileTexts::paragraph(QStringLiteral("Page %1").arg(i + 1), 28);
                 pages << pageOf({textAt(label, QSize(300, 80), QPointF(40, 20))});
             }
             // Added after the loop so that only the last page carries the animation; the first
             // two hold just their label.
             pages.last()->getFCList()->append(animationOf(gif, QSizeF(800, 800), QPointF(500, 150)));
             return saveLesson(folder + QStringLiteral("/05-gif-16-frames-page3.cdf"), pages);
         }},
        {"06-playback-200-texts.cdf", "a page of 200 texts whose playback record creates them one by one",
         [](const QString &folder) {
             // Each text goes both into the playback record and onto the page, so the saved page
             // has 200 objects and 200 records.
             auto *page = new TPageAttr(Qt::white);
             for (int i = 0; i < 200; ++i) {
                 FigureContainer *fc = richText(i);
                 page->getPlayWorkList()->append(new CWorkCreate(fc)); // keeps a copy
                 page->getFCList()->append(fc);
             }
             return saveLesson(folder + QStringLiteral("/06-playback-200-texts.cdf"), {page});
         }},
        {"07-texts-of-marks.cdf", "60 texts of 31,000 characters: a letter and 30 marks, 1000 times, at 12 pt",
         [](const QString &folder) {
             QList<FigureContainer *> figures;
             // All 60 texts have the same place and frame and lie on top of one another.
             for (int i = 0; i < 60; ++i)
                 figures << textAt(HostileTexts::paragraph(marksRepeated(1000), 12), QSize(1700, 900),
                                   QPointF(100, 80));
             return saveLesson(folder + QStringLiteral("/07-texts-of-marks.cdf"), {pageOf(figures)});
         }},
        {"08-symbols-of-marks.cdf", "100 stacked symbols of O and 31 marks at 500 px",
         [](const QString &folder) {
             QList<FigureContainer *> figures;
             QFont font(QStringLiteral("DejaVu Sans"));
             font.setPixelSize(500);
             for (int i = 0; i < 100; ++i)
                 figures << HostileTexts::contained(new Symbol(QStringLiteral("O")
                                                                   + HostileTexts::repeatedPoint(0x0301, 31),
                                                               Qt::darkBlue, Qt::cyan, font, 300, 100));
             return saveLesson(folder + QStringLiteral("/08-symbols-of-marks.cdf"), {pageOf(figures)});
         }},
        {"09-decorative-lines.cdf", "30 decorative lines of stars and flowers at 400 px",
         [](const QString &folder) {
             QList<FigureContainer *> figures;
             for (int i = 0; i < 30; ++i)
                 figures << HostileTexts::decorativeLine(QStringLiteral("\u2605\u273f"), 400);
             // Spread down the board, as lines drawn one under another.
             for (int i = 0; i < figures.size(); ++i)
                 figures.at(i)->toMove(0, float(33 * i - 500));
             return saveLesson(folder + QStringLiteral("/09-decorative-lines.cdf"), {pageOf(figures)});
         }},
        {"10-html-20000-attributes.cdf", "a text of 20,000 attributes, each after the one before's closing quote",
         [](const QString &folder) {
             const QString html = QString::fromLatin1(HtmlGuardCheck::afterClosingQuotes(20000));
             return saveLesson(folder + QStringLiteral("/10-html-20000-attributes.cdf"),
                               {pageOf({textAt(html, QSize(600, 200), QPointF(100, 100))})});
         }},
        {"11-camera-folder", "a folder of 30 camera photographs of 4000 x 3000",
         [](const QString &folder) {
             const QString dir = folder + QStringLiteral("/11-camera-folder");
             QDir().mkpath(dir);
             // The files are IMG_1000.jpg to IMG_1029.jpg, each with its own seed. Those already
             // there are kept, so a run that stopped early goes on with the missing ones.
             for (int i = 0; i < 30; ++i) {
                 const QString jpeg = QStringLiteral("%1/IMG_%2.jpg").arg(dir).arg(1000 + i);
                 if (!QFileInfo::exists(jpeg) && !saveJpeg(cameraPhoto(4000, 3000, i), jpeg, 92))
                     return false;
             }
             return true;
         }},
        {"12-insert", "JPEG files of 8192 x 4096 and 8160 x 6120 for Insert > Picture",
         [](const QString &folder) {
             const QString dir = folder + QStringLiteral("/12-insert");
             QDir().mkpath(dir);
             const QString p32 = dir + QStringLiteral("/photo-32mpx-0.jpg");
             const QString p50 = dir + QStringLiteral("/photo-50mpx.jpg");
             // Each picture is made only if its file is absent, and the second is not tried when
             // the first fails.
             return (QFileInfo::exists(p32) || saveJpeg(smoothPhoto(8192, 4096, 0), p32, 90))
                 && (QFileInfo::exists(p50) || saveJpeg(cameraPhoto(8160, 6120, 3), p50, 90));
         }},
    };
}

// Runs the chosen entries, or all of them when `only` is empty. A failure does not stop the rest,
// but the exit code is then 1.
int write(const QString &folder, const QStringList &only)
{
    QDir().mkpath(folder);
    int failed = 0;
    for (const Made &m : lessons()) {
        // Compared as text, so the numbers need both digits: "01" selects the first entry, "1"
        // selects none.
        if (!only.isEmpty() && !only.contains(m.name.left(2)))
            continue;
        QElapsedTimer clock;
        clock.start();
        const bool ok = m.make(folder);
        const QFileInfo made(folder + QLatin1Char('/') + m.name);
        out() << (ok ? "made   " : "FAILED ") << m.name << " (" << m.what << ")";
        // Entries 11 and 12 are folders, so no size is printed for them.
        if (ok && made.isFile())
            out() << ", " << QString::number(made.size() / 1024.0, 'f', 0) << " KiB";
        out() << ", " << clock.elapsed() << " ms" << Qt::endl;
        failed += ok ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}

// A picture file as the reader walks it, and its first and last frames.
int checkPicture(const QString &path)
{
    PictureReader::Kind kind = PictureReader::Kind::None;
    QByteArray bytes;
    // The walk below runs whatever this status is; both are printed as numbers, so a failed read
    // can be told from a failed walk.
    const PictureReader::Status read = PictureReader::readFile(path, &kind, &bytes);
    const PictureReader::Info info = PictureReader::inspect(bytes, kind);
    out() << path << ": read " << int(read) << ", walked " << int(info.status) << ", " << info.size.width() << " x "
          << info.size.height() << ", " << info.frames << " frames";
    QImageReader frames(path);
    // Zero lifts Qt's limit on the memory of one decoded image. A frame of 8160 x 6120 at four
    // bytes a pixel takes about 190 MiB.
    frames.setAllocationLimit(0);
    for (int i = 0; i < frames.imageCount(); ++i) {
        // Every frame is decoded, since read() moves on to the next, but only the first, second
        // and last are printed: 0, 1 and 15 of 16. The colour shown is that of the bottom right
        // pixel, so it tells whether the picture's end was filled. A null frame has no pixel to
        // ask for.
        const QImage frame = frames.read();
        if (i == 0 || i == 1 || i + 1 == frames.imageCount())
            out() << "; frame " << i << " " << frame.width() << " x " << frame.height() << " "
                  << (frame.isNull() ? QStringLiteral("null")
                                     : frame.pixelColor(frame.width() - 1, frame.height() - 1).name());
    }
    out() << Qt::endl;
    // Only the walk decides the exit code; a frame that fails to decode shows up in the printed
    // line alone.
    return info.status == PictureReader::Status::Ok ? 0 : 1;
}

// The suffix is compared with case, so a name ending in ".CDF" is treated as a picture.
int check(const QString &lesson)
{
    if (!lesson.endsWith(QLatin1String(".cdf")))
        return checkPicture(lesson);
    // The kinds are registered before the lesson is opened, as lessons 03 and 05 hold Animation
    // objects.
    registerInstrumentKinds();
    registerMediaKinds();
    TPageAttrList doc;
    CFileOpen opener;
    opener.toSetPageList(&doc);
    if (!opener.OpenCdfFile(lesson)) {
        out() << lesson << ": refused" << Qt::endl;
        return 1;
    }
    // The counts let a lesson be compared with what was written: lesson 05 has three pages of 1, 1
    // and 2 objects.
    out() << lesson << ": " << doc.getCount() << " pages;";
    for (int i = 0; i < doc.getCount(); ++i)
        out() << ' ' << doc.getPageAttr(i)->getFCList()->size() << " objects/"
              << doc.getPageAttr(i)->getPlayWorkList()->size() << " records";
    out() << Qt::endl;
    return 0;
}

} // namespace

// The application object comes first because fonts and painting depend on it. Exit code 2 means
// the arguments were not understood, which includes --write or --check without a path; 1 is left
// for work that failed.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && args.at(1) == QLatin1String("--write"))
        return write(args.at(2), args.mid(3));
    if (args.size() > 2 && args.at(1) == QLatin1String("--check"))
        return check(args.at(2));
    out() << "usage: bench_trial_lessons --write <folder> [01 02 ...] | --check <lesson.cdf>" << Qt::endl;
    return 2;
}
