// Writes the seed corpus of the reader fuzz targets with the program's own
// writer, so that no binary seed lives in the repository:
//   fuzz_seeds <folder>   makes <folder>/cdf, <folder>/edf and <folder>/html.
#include "document/CCommonUse.h"
#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "document/FillFigure.h"
#include "document/Photograph.h"
#include "fuzz/HostileParts.h"
#include "tests/document/DocTestPages.h"
#include "document/GifWriter.h"
#include "document/OrnamentationFigure.h"
#include "document/OrnamentationLine.h"
#include "document/Symbol.h"
#include "document/StringText.h"
#include "document/TextRecording.h"
#include "document/LessonHtml.h"
#include "instruments/AngleLabel.h"
#include "instruments/Animation.h"
#include "instruments/MediaPlay.h"
#include "instruments/DimensionLabel.h"
#include "instruments/Dividers.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/Protractor.h"
#include "instruments/RightTriangle.h"
#include "instruments/Ruler.h"
#include "tests/common/HostilePictures.h"
#include "tests/common/HostileTexts.h"
#include "tests/common/HtmlGuardCheck.h"
#include "tests/document/SampleFigures.h"

#include <QBuffer>
#include <QDir>
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPicture>
#include <QScopedPointer>
#include <QTextDocument>
#include <cstdio>

namespace {

FigureContainer *placed(BaseFigure *figure)
{
    auto *fc = new FigureContainer(figure);
    fc->setRect();
    return fc;
}

void fillPage(TPageAttr *page, int style)
{
    CFillAttributeClass fill(false);
    fill.setFillStyle(style);
    switch (style) {
    case 1:
        fill.setColorFillColor(QColor(250, 240, 200));
        break;
    case 2:
        fill.setHatchFillAttri(5, Qt::darkBlue, Qt::white, 2.0f, 10, 6, 1);
        break;
    case 3: {
        QImage tile(6, 4, QImage::Format_ARGB32);
        tile.fill(Qt::darkYellow);
        tile.setPixelColor(1, 1, Qt::blue);
        fill.setPicFillImage(tile);
        break;
    }
    case 4: {
        QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
        QList<float> positions{0.0f, 0.4f, 1.0f};
        fill.setGradientFillAttri(1, &colours, &positions, 3);
        break;
    }
    default:
        break;
    }
    page->toSetFillAttri(&fill);
}

// A decorative rectangle as the object reader's fuzzer found it twice (each a
// timeout, since mended): 50,000 copies of two letters no font has, of
// opposite directions, along every side, underlined, in a family no one has.
// Its glyph is stored as one pixel, so that every side holds its copies at
// any font size; the size is the found 7.8e-308 points, or any other.
class FoundRectangle : public OrnamentationRectangle
{
public:
    explicit FoundRectangle(qreal pointSize)
        : OrnamentationRectangle(QStringLiteral("\ufd2a\uf62b"), QColor(30, 30, 160), font(pointSize))
    {
        FGlyphWidth = 1;
        FGlyphHeight = 1;
        // Its top and left sides cross the board; each side is long enough
        // for the most copies a run holds.
        toDraw_MouseDown(nullptr, QPointF(100, 60));
        toDraw_MouseMove(nullptr, QPointF(131202, 131162), nullptr);
    }

private:
    static QFont font(qreal pointSize)
    {
        QFont f(QStringLiteral("DejaVu Sa"));
        f.setPointSizeF(pointSize);
        f.setUnderline(true);
        return f;
    }
};

// A kept finding must reach the drawing: one the reader refuses would test
// nothing.
bool opens(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QScopedPointer<FigureContainer> object(CFileOpen::readObject(&file));
    if (!object)
        fprintf(stderr, "%s does not open\n", qPrintable(path));
    return !object.isNull();
}

bool saveLesson(const QString &path, TPageAttrList &doc, const QString &password = QString())
{
    if (!password.isEmpty())
        doc.setPassWord(password);
    CFileSave saver;
    saver.toSetPageList(&doc);
    return saver.toSaveCDF(path);
}


// The bytes of a lesson or an object as the program writes them.
QByteArray lessonBytes(TPageAttrList &doc)
{
    CFileSave saver;
    saver.toSetPageList(&doc);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    return saver.writeDocument(&out) ? out.data() : QByteArray();
}

QByteArray lessonBytes(TPageAttr *page)
{
    TPageAttrList doc;
    doc.AddPage(page);
    return lessonBytes(doc);
}

TPageAttr *pageWith(FigureContainer *object)
{
    auto *page = new TPageAttr(Qt::white);
    page->getFCList()->append(object);
    return page;
}

QByteArray objectBytes(FigureContainer *object)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    return CFileSave::writeObject(&out, object) ? out.data() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A picture as a file may hold it: its kind, the type a lesson text names
// it by, and its bytes.
struct PictureKind
{
    QString name;
    const char *mimeType;
    QByteArray bytes;
};

// Every kind of picture the board takes in: PNG (what it writes itself),
// JPEG (baseline and progressive), GIF (a still and an animation) and BMP.
QList<PictureKind> pictureKinds()
{
    using namespace HostileParts;
    return {{QStringLiteral("png"), "image/png", png(picture(1))},
            {QStringLiteral("jpeg"), "image/jpeg", jpeg(picture(2), false)},
            {QStringLiteral("jpeg-progressive"), "image/jpeg", jpeg(picture(3), true)},
            {QStringLiteral("gif"), "image/gif", gif({picture(4)})},
            {QStringLiteral("gif-animated"), "image/gif", gif({picture(5), picture(6), picture(7)})},
            {QStringLiteral("bmp"), "image/bmp", bmp(picture(8))}};
}

// The same kinds made costly to decode: a PNG of thousands of compressed
// texts, a progressive JPEG of thousands of scans and a GIF of thousands of
// frames on a board-sized screen.
QList<PictureKind> costlyPictureKinds()
{
    using namespace HostileParts;
    QImage flat(1024, 1024, QImage::Format_RGB32);
    flat.fill(QColor(90, 140, 200));
    // And data running on past the picture: LZW codes that make some
    // hundred million pixels for a frame of one, and pixel data of a PNG of
    // one pixel that inflates to 64 MiB.
    return {{QStringLiteral("png-text-chunks"), "image/png", pngWithTextChunks(picture(9), 2000, 32768)},
            {QStringLiteral("jpeg-scans"), "image/jpeg", jpegWithScans(flat, 5000)},
            {QStringLiteral("gif-frames"), "image/gif", gifWithFrames(5000, QSize(1920, 1080))},
            {QStringLiteral("gif-lzw-past-frame"), "image/gif",
             HostilePictures::gifOfCodes(1, 1, HostilePictures::lzwLongCodes(64 << 10))},
            {QStringLiteral("png-inflating-past-rows"), "image/png", HostilePictures::pngInflatingTo(64ll << 20)}};
}

// Where a file holds a picture. The document writer writes the first three
// as PNG; another kind takes the place of the PNG written for `written`.
enum class Holder { Photograph, PictureFill, Background, TextPicture, Animation };

struct Held
{
    FigureContainer *object = nullptr; // none for a page background
    TPageAttr *page = nullptr;         // holds the object
    QImage written;                    // the picture the writer writes as PNG
    QByteArray animation;              // the GIF an animation was made of
};

QImage marker(int index)
{
    return HostileParts::picture(100 + index, QSize(40, 30));
}

FigureContainer *textObject(const QString &body, float x, float y, QSize frame = QSize(600, 200))
{
    const QString html = QStringLiteral("<p>") + body + QStringLiteral("</p>");
    LessonTextDocument text;
    text.setTextWidth(frame.width() - 24);
    if (!LessonHtml::buildDocument(&text, html, LessonHtml::Overflow::Refuse)) {
        // Beyond what the editor writes: stored as it stands, beside the
        // picture of what fits, for the reader to refuse.
        LessonTextDocument fits;
        fits.setTextWidth(frame.width() - 24);
        LessonHtml::buildDocument(&fits, html, LessonHtml::Overflow::Cut);
        return placed(new StringText(html, TextRecording::record(&fits), x, y, frame));
    }
    return placed(new StringText(text.toHtml(), TextRecording::record(&text), x, y, frame));
}

Held hold(Holder holder, const PictureKind &kind, int index, const QString &scratch)
{
    Held held;
    held.page = new TPageAttr(Qt::white);
    held.written = marker(index);
    switch (holder) {
    case Holder::Photograph: {
        auto *photo = new Photograph(QPixmap::fromImage(held.written), 60, 80);
        held.written = photo->getImage();
        held.object = placed(photo);
        break;
    }
    case Holder::PictureFill: {
        CFillAttributeClass fill(false);
        fill.setFillStyle(3);
        fill.setPicFillImage(held.written);
        QPainterPath region;
        region.addEllipse(QRectF(100, 120, 700, 400));
        held.object = placed(new FillFigure(region, &fill));
        break;
    }
    case Holder::Background: {
        CFillAttributeClass fill(true);
        fill.setFillStyle(3);
        fill.setPicFillImage(held.written);
        held.page->toSetFillAttri(&fill);
        held.page->getFCList()->append(placed(DocTest::sampleFigure(10)));
        return held;
    }
    case Holder::TextPicture:
        held.written = QImage();
        held.object = textObject(QStringLiteral("A picture <img src=\"%1\" width=\"120\" height=\"90\"> in a line")
                                     .arg(HostileParts::dataAddress(kind.bytes, kind.mimeType)),
                                 80, 90);
        break;
    case Holder::Animation: {
        // Made of a small GIF, as the board makes one only of a GIF it takes
        // (and knows a GIF by its file name): the kind's bytes take its place.
        held.written = QImage();
        held.animation = HostileParts::gif({marker(index)});
        const QString path = scratch + QStringLiteral("/animation-%1.gif").arg(index);
        if (writeFile(path, held.animation))
            held.object = new Animation(path, 300, 200);
        QFile::remove(path);
        if (held.object && static_cast<Animation *>(held.object)->getPictureBytes() != held.animation) {
            delete held.object;
            held.object = nullptr;
        }
        if (held.object)
            held.object->setRect();
        break;
    }
    }
    if (held.object)
        held.page->getFCList()->append(held.object);
    return held;
}

// The bytes as written, with the picture's PNG replaced by the kind's bytes
// where the writer wrote one.
QByteArray withKind(const QByteArray &bytes, const Held &held, const PictureKind &kind)
{
    if (!held.animation.isEmpty()) {
        // An animation keeps its GIF's bytes after their count.
        const QByteArray stored = HostilePictures::be32(quint32(held.animation.size())) + held.animation;
        if (!bytes.contains(stored))
            return QByteArray();
        return QByteArray(bytes).replace(stored, HostilePictures::be32(quint32(kind.bytes.size())) + kind.bytes);
    }
    if (held.written.isNull() || bytes.isEmpty())
        return bytes;
    return HostileParts::withPictureReplaced(bytes, held.written, kind.bytes);
}

const char *holderName(Holder holder)
{
    switch (holder) {
    case Holder::Photograph: return "photograph";
    case Holder::PictureFill: return "picture-fill";
    case Holder::Background: return "background";
    case Holder::TextPicture: return "text-picture";
    case Holder::Animation: return "animation";
    }
    return "";
}

constexpr Holder kHolders[] = {Holder::Photograph, Holder::PictureFill, Holder::Background, Holder::TextPicture,
                               Holder::Animation};

// A region zigzagging across the board in `edges` edges, each fill lower
// than the one before.
FillFigure *zigzag(int edges, int index, const QColor &colour)
{
    QPainterPath region;
    const double top = 40 + (index * 7) % 600;
    region.moveTo(QPointF(0, top));
    for (int i = 1; i <= edges; ++i)
        region.lineTo(QPointF(i * 1920.0 / edges, i % 2 ? top + 380 : top));
    region.closeSubpath();
    CFillAttributeClass fill(false);
    fill.setFillStyle(1);
    fill.setColorFillColor(colour);
    return new FillFigure(region, &fill);
}

// A filled rectangle in the grid of a page of fills, of each fill style in
// turn (colour, hatch, picture, gradient).
FillFigure *filledCell(int index)
{
    CFillAttributeClass fill(false);
    const int style = 1 + index % 4;
    fill.setFillStyle(style);
    if (style == 1) {
        fill.setColorFillColor(QColor::fromHsv((index * 37) % 360, 200, 220, 200));
    } else if (style == 2) {
        fill.setHatchFillAttri(index % 6, Qt::darkBlue, Qt::white, 2.0f, 10, 6, 1);
    } else if (style == 3) {
        fill.setPicFillImage(HostileParts::picture(index, QSize(16, 12)));
    } else {
        QList<QColor> colours{Qt::red, Qt::yellow, Qt::blue};
        QList<float> positions{0.0f, 0.5f, 1.0f};
        fill.setGradientFillAttri(1 + index % 6, &colours, &positions, 3);
    }
    QPainterPath region;
    region.addRoundedRect(QRectF(40 + (index % 8) * 230, 40 + (index / 8) * 330, 260, 360), 20, 20);
    return new FillFigure(region, &fill);
}

// Words of Hebrew, Arabic and English in turn, as many letters and spaces
// as the editor takes in one text.
QString directionsAtBound()
{
    const QString words = QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627 hello ");
    QString text = words.repeated(LessonHtml::kMaxText / words.size() + 1);
    text.truncate(LessonHtml::kMaxText);
    // A space at the end would be dropped as the text is read.
    if (text.endsWith(QLatin1Char(' ')))
        text.back() = QLatin1Char('x');
    return text;
}

// The pictures, texts and fills a file may hold, each kind in every place
// that holds it: into `folder`/cdf and `folder`/edf. With `costly`, the
// kinds made costly to decode, lay out and paint.
int writeHeldParts(const QString &folder, bool costly, bool &ok)
{
    const QString cdf = folder + QStringLiteral("/cdf/");
    const QString edf = folder + QStringLiteral("/edf/");
    int written = 0;
    const QList<PictureKind> kinds = costly ? costlyPictureKinds() : pictureKinds();
    int index = 0;
    for (Holder holder : kHolders) {
        for (const PictureKind &kind : kinds) {
            if (kind.bytes.isEmpty()) {
                fprintf(stderr, "the %s picture could not be made\n", qPrintable(kind.name));
                ok = false;
                continue;
            }
            const Held held = hold(holder, kind, index++, folder);
            if (holder != Holder::Background && !held.object) {
                ok = false;
                delete held.page;
                continue;
            }
            // One kind to a file: a kind the reader refuses does not keep
            // the others from the painting.
            const QString name = QStringLiteral("%1-%2").arg(QLatin1String(holderName(holder)), kind.name);
            if (held.object) {
                const QByteArray object = withKind(objectBytes(held.object), held, kind);
                ok = writeFile(edf + name + QStringLiteral(".edf"), object) && ok;
                ++written;
            }
            TPageAttrList doc;
            doc.AddPage(held.page);
            ok = writeFile(cdf + name + QStringLiteral(".cdf"), withKind(lessonBytes(doc), held, kind)) && ok;
            ++written;
        }
    }

    // Texts: combining marks, both directions in turn, and a long word.
    using namespace HostileParts;
    // Costly, also elements of 100,000 attributes, written straight after
    // closing quotes or after a quote in an unquoted value: stored as they
    // stand, for the reader to refuse.
    const QString afterQuotes = QString::fromUtf8(HtmlGuardCheck::afterClosingQuotes(100000));
    const QString afterQuoteInValue = QString::fromUtf8(HtmlGuardCheck::afterQuoteInUnquotedValue(100000));
    const QList<QPair<QString, QString>> texts =
        costly ? QList<QPair<QString, QString>>{{QStringLiteral("text-combining-marks"), combiningMarks(32000, 32000)},
                                                {QStringLiteral("text-directions"), alternatingDirections(10000, 0)},
                                                {QStringLiteral("text-directions-at-bound"), directionsAtBound()},
                                                {QStringLiteral("text-long-word"), longWord(32000)},
                                                {QStringLiteral("text-attributes-after-quotes"), afterQuotes},
                                                {QStringLiteral("text-attributes-after-quote-in-value"), afterQuoteInValue}}
               : QList<QPair<QString, QString>>{{QStringLiteral("text-combining-marks"), combiningMarks(60, 3)},
                                                {QStringLiteral("text-directions"), alternatingDirections(48, 4)},
                                                {QStringLiteral("text-long-word"), longWord(400)}};
    if (costly && !LessonHtml::withinBounds(QStringLiteral("<p>") + directionsAtBound() + QStringLiteral("</p>"))) {
        fprintf(stderr, "the text at the editor's bound is past it\n");
        ok = false;
    }
    {
        auto *all = new TPageAttr(Qt::white);
        for (int i = 0; i < texts.size(); ++i) {
            FigureContainer *fc = textObject(texts.at(i).second, 60, 60 + 300 * i);
            if (!fc) {
                ok = false;
                continue;
            }
            ok = writeFile(edf + texts.at(i).first + QStringLiteral(".edf"), objectBytes(fc)) && ok;
            ++written;
            if (costly) {
                ok = writeFile(cdf + texts.at(i).first + QStringLiteral(".cdf"), lessonBytes(pageWith(fc)))
                    && ok;
                ++written;
            } else {
                all->getFCList()->append(fc);
            }
        }
        if (!costly) {
            ok = writeFile(cdf + QStringLiteral("texts.cdf"), lessonBytes(all)) && ok;
            ++written;
        } else {
            delete all;
        }
    }

    // Many fills on one page, and as one group: a grid of every fill style
    // and a few zigzags, or a hundred zigzags across the whole board.
    {
        const int zigzags = costly ? 100 : 4;
        const int edges = costly ? 300 : 60;
        QList<FillFigure *> fills;
        if (!costly)
            for (int i = 0; i < 24; ++i)
                fills << filledCell(i);
        for (int i = 0; i < zigzags; ++i)
            fills << zigzag(edges, i, QColor::fromHsv((i * 29) % 360, 180, 200, 160));
        auto *page = new TPageAttr(Qt::white);
        auto *group = new FigureContainer(fills.first()->Clone());
        for (int i = 0; i < fills.size(); ++i) {
            if (i > 0)
                group->addFigure(fills.at(i)->Clone());
            page->getFCList()->append(placed(fills.at(i)));
        }
        group->setRect();
        ok = writeFile(edf + QStringLiteral("fills.edf"), objectBytes(group)) && ok;
        ok = writeFile(cdf + QStringLiteral("fills-many.cdf"), lessonBytes(page)) && ok;
        delete group;
        written += 2;
    }
    return written;
}
// What the fill tool traces on a worksheet of 16 x 12 cells crossed by
// rings drawn as a pen leaves them: each cell clicked once in its middle,
// where the click traces the part of the cell round it.
QList<FigureContainer *> fillToolFills()
{
    QImage ink(1920, 1080, QImage::Format_ARGB32);
    ink.fill(Qt::white);
    {
        QPainter p(&ink);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 3));
        for (int i = 0; i < 12; ++i)
            p.drawEllipse(QPointF(960, 540), 37.0 + 75 * i, 23.0 + 45 * i);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 2));
        for (int x = 0; x <= 1920; x += 120)
            p.drawLine(x, 0, x, 1080);
        for (int y = 0; y <= 1080; y += 90)
            p.drawLine(0, y, 1920, y);
        p.drawRect(QRect(1, 1, 1916, 1076));
    }
    QList<FigureContainer *> fills;
    for (int y = 45; y < 1080; y += 90) {
        for (int x = 60; x < 1920; x += 120) {
            QImage board = ink.copy();
            const QColor old = board.pixelColor(x, y);
            if (old != QColor(Qt::white))
                continue;
            QVector<QPoint> seeds{QPoint(x, y)};
            auto *region = new QPainterPath;
            CCommonUse::seedFill(seeds, region, board, QColor(0, 0, 255), old);
            if (!region)
                continue;
            CFillAttributeClass fill(false);
            fill.setFillStyle(1);
            fill.setColorFillColor(QColor::fromHsv((x * 7 + y * 3) % 360, 200, 220, 120 + (x + y) % 136));
            auto *figure = new FillFigure(*region, &fill);
            delete region;
            if (figure->getEmpty()) {
                delete figure;
                continue;
            }
            fills << placed(figure);
        }
    }
    return fills;
}

FigureContainer *stackedSymbol(const QString &characters, float x, float y)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(500);
    return placed(new Symbol(characters, Qt::darkBlue, Qt::cyan, font, x, y));
}

FigureContainer *decorativeLine(const QString &characters, int pixels, float y)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    auto *line = new OrnamentationLine(characters, Qt::darkRed, font);
    line->toDraw_MouseDown(nullptr, QPointF(20, y));
    line->toDraw_MouseMove(nullptr, QPointF(1900, y + 20), nullptr);
    line->toDraw_MouseUp(nullptr, QPointF(1900, y + 20));
    return placed(line);
}

// Writes the page as a lesson, and its objects as one group.
void writePageAndGroup(const QString &folder, const QString &name, TPageAttr *page, bool &ok, int &written)
{
    const QList<FigureContainer *> &objects = *page->getFCList();
    if (objects.isEmpty()) {
        fprintf(stderr, "%s: nothing to write\n", qPrintable(name));
        ok = false;
        delete page;
        return;
    }
    auto *group = new FigureContainer(objects.first()->getABFList().first()->Clone());
    for (int i = 1; i < objects.size(); ++i)
        for (BaseFigure *figure : objects.at(i)->getABFList())
            group->addFigure(figure->Clone());
    group->setRect();
    ok = writeFile(folder + QStringLiteral("/edf/") + name + QStringLiteral(".edf"), objectBytes(group)) && ok;
    ok = writeFile(folder + QStringLiteral("/cdf/") + name + QStringLiteral(".cdf"), lessonBytes(page)) && ok;
    delete group;
    written += 2;
}

// Pages the board's own tools make costly to paint: the fill tool's fills
// after View > Zoom In three times (every fill half as large again each
// time), symbols of one letter carrying as many stacked marks as a symbol
// holds, and many decorative lines across the board.
int writeHostilePages(const QString &folder, bool &ok)
{
    int written = 0;
    {
        auto *page = new TPageAttr(Qt::white);
        for (FigureContainer *fc : fillToolFills())
            page->getFCList()->append(fc);
        for (int i = 0; i < 3; ++i)
            page->ZoomInForPoint(QPointF(960, 540));
        if (page->getZoomScaleValue() != 8.0f) {
            fprintf(stderr, "the page of fills did not zoom in\n");
            ok = false;
        }
        writePageAndGroup(folder, QStringLiteral("fills-zoomed-in"), page, ok, written);
    }
    {
        auto *page = new TPageAttr(Qt::white);
        QString mixed = QStringLiteral("\u2211");
        for (int i = 0; i < 31; ++i)
            mixed += QChar(char16_t(0x0300 + i % 21));
        for (int i = 0; i < 100; ++i)
            page->getFCList()->append(stackedSymbol(
                i % 2 ? mixed : QStringLiteral("O") + HostileTexts::repeatedPoint(0x0301, 31), float((i * 97) % 1500),
                float((i * 53) % 700)));
        writePageAndGroup(folder, QStringLiteral("symbols-stacked-marks"), page, ok, written);
    }
    {
        auto *page = new TPageAttr(Qt::white);
        for (int i = 0; i < 100; ++i)
            page->getFCList()->append(decorativeLine(i % 2 ? QStringLiteral("\u2605\u273f") : QStringLiteral("#~"),
                                                     100 + (i * 37) % 400, float(10 + (i * 11) % 1060)));
        writePageAndGroup(folder, QStringLiteral("decorative-lines-many"), page, ok, written);
    }
    return written;
}

// Markup for the HTML guard's target: texts as the editor writes them,
// elements at the attribute bound and just past it, written each way the
// guard once counted wrongly, and generated markup; or, `costly`, floods of
// 20,000 and 100,000 attributes and 5,000 copies of one.
int writeHtmlSeeds(const QString &folder, bool costly, bool &ok)
{
    using namespace HtmlGuardCheck;
    constexpr int bound = LessonHtml::kMaxAttributes;
    QList<QPair<QString, QByteArray>> seeds;
    if (costly) {
        seeds << qMakePair(QStringLiteral("after-quotes-20000"), afterClosingQuotes(20000))
              << qMakePair(QStringLiteral("after-quotes-100000"), afterClosingQuotes(100000))
              << qMakePair(QStringLiteral("after-quote-in-value-100000"), afterQuoteInUnquotedValue(100000))
              // Each copy is an error the parser reports, which the sanitizers
              // make costly: 5,000 of them take a fifth of a second there.
              << qMakePair(QStringLiteral("one-name-5000"), "<b" + times(" a=1", 5000) + ">x</b>");
    } else {
        seeds << qMakePair(QStringLiteral("after-quotes-at-bound"), afterClosingQuotes(bound))
              << qMakePair(QStringLiteral("after-quotes-past-bound"), afterClosingQuotes(bound + 1))
              << qMakePair(QStringLiteral("after-quote-in-value-at-bound"), afterQuoteInUnquotedValue(bound - 1))
              << qMakePair(QStringLiteral("after-quote-in-value-past-bound"), afterQuoteInUnquotedValue(bound));
        LessonTextDocument text;
        LessonHtml::buildDocument(&text,
                                  QStringLiteral("<p style=\"font-size:24pt\"><b>Bold</b> <span style=\"color:#c03020\">"
                                                 "red</span></p><ul><li>one</li><li>two</li></ul>"
                                                 "<table border=\"1\"><tr><td>a</td><td>b</td></tr></table>"),
                                  LessonHtml::Overflow::Refuse);
        seeds << qMakePair(QStringLiteral("editor"), text.toHtml().toUtf8());
        QRandomGenerator rng(20261218);
        for (int i = 0; i < 40; ++i)
            seeds << qMakePair(QStringLiteral("generated-%1").arg(i, 2, 10, QLatin1Char('0')), markup(rng));
    }
    for (const auto &[name, bytes] : seeds)
        ok = writeFile(folder + name + QStringLiteral(".html"), bytes) && ok;
    return int(seeds.size());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (!root.mkpath(QStringLiteral("cdf")) || !root.mkpath(QStringLiteral("edf")))
        return 1;
    const QString cdf = root.filePath(QStringLiteral("cdf/"));
    const QString edf = root.filePath(QStringLiteral("edf/"));
    bool ok = true;
    int written = 0;

    // Every figure kind, alone in an object file and on a lesson page.
    for (int kind : DocTest::kSampleFigureKinds) {
        FigureContainer *fc = placed(DocTest::sampleFigure(kind));
        CFileSave saver;
        ok = saver.SaveToEDF(edf + QStringLiteral("kind%1.edf").arg(kind), fc) && ok;
        TPageAttrList doc;
        auto *page = new TPageAttr(Qt::white);
        page->getFCList()->append(fc);
        doc.AddPage(page);
        ok = saveLesson(cdf + QStringLiteral("kind%1.cdf").arg(kind), doc) && ok;
        written += 2;
    }

    // Every instrument and measuring label, each a container kind of its own.
    {
        registerInstrumentKinds();
        const QColor colour(200, 40, 90);
        QList<FigureContainer *> tools;
        auto *dimension = new DimensionLabel(colour, 3, QStringLiteral("cm"), 2);
        dimension->toDraw_MouseDown(nullptr, QPointF(100, 100));
        dimension->toDraw_MouseDown(nullptr, QPointF(300, 140));
        auto *angle = new AngleLabel(colour, 2, 1);
        auto *dividers = new Dividers(colour, 4, QStringLiteral("mm"), 1, 1);
        for (const QPointF &p : {QPointF(200, 100), QPointF(100, 100), QPointF(100, 200)}) {
            angle->toDraw_MouseDown(nullptr, p);
            dividers->toDraw_MouseDown(nullptr, p);
        }
        tools << dimension << angle << dividers
              << new Ruler(colour, QStringLiteral("mm"), 1, 50, 60, 400, 80)
              << new Protractor(colour, 80, 90, 300, 150, 1)
              << new RightTriangle30(colour, QStringLiteral("cm"), 1, 60, 70, 200, RightTriangle30::PlacedHeight)
              << new RightTriangle45(colour, QStringLiteral("cm"), 1, 60, 70, 200, 200);
        TPageAttrList doc;
        auto *page = new TPageAttr(Qt::white);
        for (int i = 0; i < tools.size(); ++i) {
            tools.at(i)->setRect();
            CFileSave saver;
            ok = saver.SaveToEDF(edf + QStringLiteral("instrument%1.edf").arg(i), tools.at(i)) && ok;
            page->getFCList()->append(tools.at(i));
            ++written;
        }
        doc.AddPage(page);
        ok = saveLesson(cdf + QStringLiteral("instruments.cdf"), doc) && ok;
        ++written;
    }

    // A group: one container holding several figures.
    {
        auto *group = new FigureContainer(DocTest::sampleFigure(2));
        group->addFigure(DocTest::sampleFigure(25));
        group->addFigure(DocTest::sampleFigure(17));
        group->setRect();
        CFileSave saver;
        ok = saver.SaveToEDF(edf + QStringLiteral("group.edf"), group) && ok;
        delete group;
        ++written;
    }

    // A page of every fill style, and a lesson whose log holds every record kind.
    {
        TPageAttrList doc;
        for (int style = 0; style <= 4; ++style) {
            auto *page = new TPageAttr(Qt::white);
            fillPage(page, style);
            page->getFCList()->append(placed(DocTest::sampleFigure(10)));
            doc.AddPage(page);
        }
        ok = saveLesson(cdf + QStringLiteral("fills.cdf"), doc) && ok;
        TPageAttrList lesson;
        lesson.AddPage(DocTest::makeLessonPage(5));
        ok = saveLesson(cdf + QStringLiteral("log.cdf"), lesson) && ok;
        TPageAttrList locked;
        locked.AddPage(DocTest::makeLessonPage(4));
        ok = saveLesson(cdf + QStringLiteral("password.cdf"), locked, QStringLiteral("lesson-key")) && ok;
        written += 3;
    }
    // What a teacher draws flat: a horizontal, a vertical and a zero-length
    // line, a pencil dot, a rectangle and an ellipse dragged flat, and a
    // group of flat objects. Their frames store an infinite or undefined
    // aspect ratio, which the readers must take as written.
    {
        QList<FigureContainer *> flat;
        const QList<QPair<QPointF, QPointF>> lines{{QPointF(100, 200), QPointF(700, 200)},
                                                   {QPointF(300, 100), QPointF(300, 600)},
                                                   {QPointF(400, 400), QPointF(400, 400)}};
        for (const auto &ends : lines) {
            auto *line = new StraightLine(Qt::blue, 4, 1, 2, QStringLiteral("cm"), 1, true, 1);
            line->toDraw_MouseDown(nullptr, ends.first);
            line->toDraw_MouseMove(nullptr, ends.second, nullptr);
            line->toDraw_MouseUp(nullptr, ends.second);
            flat << placed(line);
        }
        flat << DocTest::makeStroke({QPointF(500, 500)});
        for (int style : {37, 31}) {
            auto *shape = new GeometryPlaneSolid(Qt::darkGreen, 3, style, false, 5, QStringLiteral("mm"), 1, false);
            shape->toDraw_MouseDown(nullptr, QPointF(200, 800));
            shape->toDraw_MouseMove(nullptr, QPointF(900, 800), nullptr);
            shape->toDraw_MouseUp(nullptr, QPointF(900, 800));
            flat << placed(shape);
        }
        auto *group = new FigureContainer();
        group->toCombination(flat.at(0));
        group->toCombination(flat.at(3));
        TPageAttrList doc;
        auto *page = new TPageAttr(Qt::white);
        for (int i = 0; i < flat.size(); ++i) {
            CFileSave saver;
            ok = saver.SaveToEDF(edf + QStringLiteral("flat%1.edf").arg(i), flat.at(i)) && ok;
            page->getFCList()->append(flat.at(i));
            page->getPlayWorkList()->append(new CWorkCreate(flat.at(i)));
            ++written;
        }
        CFileSave saver;
        ok = saver.SaveToEDF(edf + QStringLiteral("flatgroup.edf"), group) && ok;
        page->getFCList()->append(group);
        doc.AddPage(page);
        ok = saveLesson(cdf + QStringLiteral("flat.cdf"), doc) && ok;
        written += 2;
    }
    // The media objects: a Flash and a video placeholder and an animation,
    // whose GIF is written by the board's own GIF export.
    {
        registerMediaKinds();
        QImage frame(24, 16, QImage::Format_ARGB32);
        frame.fill(Qt::darkCyan);
        frame.setPixelColor(3, 4, Qt::yellow);
        const QString gif = root.filePath(QStringLiteral("frame.gif"));
        {
            QFile out(gif);
            ok = out.open(QIODevice::WriteOnly) && GifWriter::write(frame, &out) && ok;
        }
        QList<FigureContainer *> media{new FlashPlay(QStringLiteral("/lessons/a.swf"), 40, 50),
                                       new AudioVideoPlay(QStringLiteral("/lessons/a.avi"), 300, 200),
                                       new Animation(gif, 600, 100)};
        TPageAttrList doc;
        auto *page = new TPageAttr(Qt::white);
        for (int i = 0; i < media.size(); ++i) {
            media.at(i)->setRect();
            CFileSave saver;
            ok = saver.SaveToEDF(edf + QStringLiteral("media%1.edf").arg(i), media.at(i)) && ok;
            page->getFCList()->append(media.at(i));
            ++written;
        }
        doc.AddPage(page);
        ok = saveLesson(cdf + QStringLiteral("media.cdf"), doc) && ok;
        QFile::remove(gif);
        ++written;
    }
    // Text objects as the editor records them: the recording is what the
    // painting library replays, so the fuzzer needs real ones to change.
    {
        const QStringList texts = {
            QStringLiteral("<p>Plain text</p>"),
            QStringLiteral("<p style=\"font-family:'DejaVu Sans'; font-size:24pt\"><b>Bold</b> <i>italic</i> "
                           "<u>under</u> <s>struck</s> <span style=\"color:#c03020\">red</span></p>"
                           "<ul><li>one</li><li>two</li></ul><p align=\"right\">\u4e2d\u6587 \u7e41\u9ad4</p>"),
            QStringLiteral("<table border=\"1\"><tr><td>a</td><td style=\"background:#ffe080\">b</td></tr></table>"
                           "<hr><p>x<sup>2</sup><img src=\"missing.png\" width=\"20\" height=\"12\"></p>")};
        TPageAttrList doc;
        auto *page = new TPageAttr(Qt::white);
        for (int i = 0; i < texts.size(); ++i) {
            LessonTextDocument text;
            text.setTextWidth(300);
            LessonHtml::buildDocument(&text, texts.at(i), LessonHtml::Overflow::Refuse);
            auto *fc = placed(new StringText(text.toHtml(), TextRecording::record(&text), 40.0f + 20 * i,
                                             60.0f + 120 * i, QSize(324, 120)));
            CFileSave saver;
            ok = saver.SaveToEDF(edf + QStringLiteral("text%1.edf").arg(i), fc) && ok;
            page->getFCList()->append(fc);
            ++written;
        }
        doc.AddPage(page);
        ok = saveLesson(cdf + QStringLiteral("text.cdf"), doc) && ok;
        ++written;
    }
    // The object reader's past timeouts, which were not kept: the rectangle
    // as found, and the same in a 1- and a 10-point font, whose runs have
    // height and show.
    // Each alone in an object file and on a lesson page.
    {
        const QList<qreal> sizes{7.8e-308, 1, 10};
        for (int i = 0; i < sizes.size(); ++i) {
            FigureContainer *fc = placed(new FoundRectangle(sizes.at(i)));
            const QString path = edf + QStringLiteral("found-rectangle%1.edf").arg(i);
            CFileSave saver;
            ok = saver.SaveToEDF(path, fc) && opens(path) && ok;
            TPageAttrList doc;
            auto *page = new TPageAttr(Qt::white);
            page->getFCList()->append(fc);
            doc.AddPage(page);
            ok = saveLesson(cdf + QStringLiteral("found-rectangle%1.cdf").arg(i), doc) && ok;
            written += 2;
        }
    }
    // Every kind of picture in every place that holds one, texts of marks
    // and mixed directions, and pages of many fills.
    written += writeHeldParts(root.path(), false, ok);
    // The same made costly, kept apart: hostile/cdf and hostile/edf.
    if (!root.mkpath(QStringLiteral("hostile/cdf")) || !root.mkpath(QStringLiteral("hostile/edf")))
        return 1;
    int hostile = writeHeldParts(root.filePath(QStringLiteral("hostile")), true, ok);
    hostile += writeHostilePages(root.filePath(QStringLiteral("hostile")), ok);
    // The HTML guard's: markup as the editor writes it and as generated,
    // and floods of attributes in hostile/html.
    if (!root.mkpath(QStringLiteral("html")) || !root.mkpath(QStringLiteral("hostile/html")))
        return 1;
    written += writeHtmlSeeds(root.filePath(QStringLiteral("html/")), false, ok);
    hostile += writeHtmlSeeds(root.filePath(QStringLiteral("hostile/html/")), true, ok);
    printf("%d seeds and %d hostile seeds in %s\n", written, hostile, argv[1]);
    return ok ? 0 : 1;
}
