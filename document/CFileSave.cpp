/*
 * Turns the page list into files: the document itself, a single object, or an export as picture,
 * PDF or HTML. SaveToFile picks the route from the path's extension. Documents go through writeCdf
 * to writeDocument, which streams the head, the page count and the pages, while the exports take
 * their bitmaps from pageImage and so look alike. Finished bytes reach the disk through
 * SafeSaveFile. The page list must be set first, since all but the single-object and static
 * methods depend on it, and screen facts held for an export are used for each of its pages.
 */
#include "document/CFileSave.h"

#include "document/CCommonUse.h"
#include "document/DocStream.h"
#include "document/DocumentLog.h"
#include "document/ExportRun.h"
#include "document/FigureContainer.h"
#include "document/FillCost.h"
#include "document/GifWriter.h"
#include "document/ResolvedFont.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "document/TPageNumAttr.h"
#include "services/SafeSaveFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>

namespace {

// Streamed first in a document file as a QDataStream string, so its byte count comes before the
// characters. Single-object files do not carry it. Changing the text changes the file format.
const QString kMagic = QStringLiteral("DUZOZEDUVA_ZO");

bool isPictureExt(const QString &ext)
{
    return ext == QLatin1String("bmp") || ext == QLatin1String("jpg") || ext == QLatin1String("gif")
        || ext == QLatin1String("png");
}

QString trimmedPath(const QString &path)
{
    return path.trimmed();
}

// A template is always a document file; an empty answer means nothing to save to.
QString templatePath(const QString &path)
{
    // The extension is added, not swapped: "plan" becomes "plan.cdf" and "plan.png" becomes
    // "plan.png.cdf". A blank path stays empty, so the callers can refuse it instead of saving a
    // file called ".cdf".
    QString result = trimmedPath(path);
    if (!result.isEmpty() && CCommonUse::getFileExt(result) != QLatin1String("cdf"))
        result += QStringLiteral(".cdf");
    return result;
}

} // namespace

// ---------------------------------------------------------------- document file

void CFileSave::toSaveCDFHead(QDataStream *stream)
{
    // The fields carry no tags, so their order is the format: magic, version, password,
    // page-number settings. The page count is not part of the head; writeDocument adds it next.
    QDataStream &out = *stream;
    out << kMagic;
    out << double(DocStream::FormatVersion);
    // An unprotected document writes the empty text (count 0), never the
    // null text.
    const QString password = pageList ? pageList->getPassWord() : QString();
    // isEmpty() holds for the null text too. Streaming a null QString would write 0xFFFFFFFF as
    // its length instead of 0.
    if (password.isEmpty())
        out << quint32(0);
    else
        out << password;
    if (pageList && pageList->getPageNumAttr()) {
        pageList->getPageNumAttr()->SaveToStream(stream);
    } else {
        // A document without settings still writes a block of defaults, so the page count that
        // follows keeps its place in the layout.
        TPageNumAttr defaults;
        defaults.SaveToStream(stream);
    }
}

// A negative onlyIndex means all pages. With three pages, index 2 writes the count 1 and the third
// page, while index 3 is refused before a byte is written.
bool CFileSave::writeDocument(QIODevice *device, int onlyIndex)
{
    if (!pageList || !device)
        return false;
    if (onlyIndex >= 0 && onlyIndex >= pageList->getCount())
        return false;
    QDataStream out(device);
    DocStream::prepare(out);
    toSaveCDFHead(&out);
    if (onlyIndex >= 0) {
        out << qint32(1);
        pageList->getPageAttr(onlyIndex)->SaveToStream(&out);
    } else {
        out << qint32(pageList->getCount());
        for (int i = 0; i < pageList->getCount(); ++i)
            pageList->getPageAttr(i)->SaveToStream(&out);
    }
    // QDataStream keeps its first error until it is reset, so this one check covers the head and
    // all the pages written before it.
    return out.status() == QDataStream::Ok;
}

bool CFileSave::writeCdf(const QString &path, int onlyIndex, const FileStamp *folder, FileStamp *written)
{
    if (!pageList)
        return false;
    // Checked here as well as in writeDocument, so a bad index is refused before SafeSaveFile is
    // involved at all.
    if (onlyIndex >= 0 && onlyIndex >= pageList->getCount())
        return false;
    // A symbolic link at the name is replaced, never written through: a
    // lesson opened through a link carries the name the link led to.
    return SafeSaveFile::save(path, [&](QIODevice &file) { return writeDocument(&file, onlyIndex); },
                              folder, written);
}

// Writes the file only: unlike SaveToFile, it leaves the page list's save path and its saved flag
// alone, and it takes the path untrimmed.
bool CFileSave::toSaveCDF(QString path)
{
    return writeCdf(path, -1, nullptr, nullptr);
}

bool CFileSave::toSaveCDFIndex(QString path, int index)
{
    // Further down, a negative index stands for the whole document, so letting -1 through would
    // save all pages where one was asked for.
    if (index < 0)
        return false;
    return writeCdf(path, index, nullptr, nullptr);
}

// Only the "cdf" branch changes the page list's state. A picture shows just the current page,
// while PDF and HTML take all pages. An extension that matches no branch answers false and writes
// nothing.
bool CFileSave::SaveToFile(QString path)
{
    path = trimmedPath(path);
    if (path.isEmpty() || !pageList)
        return false;
    const QString ext = CCommonUse::getFileExt(path);
    if (ext == QLatin1String("cdf")) {
        // The document counts as saved only when the file really was written;
        // a failed save keeps the flag and the old path. Its own file is
        // written only into the folder it was read from or last saved to:
        // a folder swapped for another meanwhile is a change on disk, which
        // the caller asks about first.
        const bool ownFile = path == pageList->getSaveFilePath();
        // ownFile compares the path texts exactly, so any other spelling counts as a new target
        // and carries no folder condition. The stamp filled in here goes to the page list together
        // with the path, ready for the next save.
        FileStamp written;
        if (!writeCdf(path, -1, ownFile ? &pageList->savedFileStamp() : nullptr, &written))
            return false;
        pageList->setSaveFilePath(path, written);
        // In spite of the name, false is the value a completed save leaves behind. It is set only
        // after the write succeeded.
        pageList->setSaveed(false);
        return true;
    }
    if (isPictureExt(ext))
        return savePicture(path);
    if (ext == QLatin1String("pdf"))
        return toSavePDF(path);
    if (ext == QLatin1String("html"))
        return toSaveHtml(path);
    return false;
}

// Has to follow the export branches of SaveToFile: a format added there must be added here too.
// Document files and unknown extensions answer false.
bool CFileSave::drawsPages(const QString &path)
{
    const QString ext = CCommonUse::getFileExt(trimmedPath(path));
    return isPictureExt(ext) || ext == QLatin1String("pdf") || ext == QLatin1String("html");
}

bool CFileSave::SaveToFileIndex(QString path, int index)
{
    path = trimmedPath(path);
    if (path.isEmpty() || !pageList)
        return false;
    const QString ext = CCommonUse::getFileExt(path);
    // The file holds one page only, so the page list's save path and flag stay as they were.
    if (ext == QLatin1String("cdf"))
        return toSaveCDFIndex(path, index);
    if (isPictureExt(ext))
        return savePicture(path);
    if (ext == QLatin1String("pdf"))
        return toSaveToPDFIndex(path, index);
    return false;
}

bool CFileSave::SaveAsToTemplate(QString path)
{
    path = templatePath(path);
    if (path.isEmpty())
        return false;
    return toSaveCDF(path);
}

bool CFileSave::SaveAsToTemplateIndex(QString path, int index)
{
    path = templatePath(path);
    if (path.isEmpty())
        return false;
    return toSaveCDFIndex(path, index);
}

bool CFileSave::SaveToEDF(QString path, FigureContainer *object)
{
    if (!object)
        return false;
    // The path is used as given, and no page list is needed.
    return SafeSaveFile::save(path, [&](QIODevice &file) { return writeObject(&file, object); });
}

bool CFileSave::writeObject(QIODevice *device, FigureContainer *object)
{
    if (!device || !object)
        return false;
    QDataStream out(device);
    DocStream::prepare(out);
    // An object file starts directly with the version: no magic, password or page settings come
    // before the object.
    out << double(DocStream::FormatVersion);
    object->SaveToStream(&out);
    return out.status() == QDataStream::Ok;
}

// ---------------------------------------------------------------- page pictures

QSize CFileSave::desktopSize()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(1400, 900);
    // The virtual size spans all the screens that form one desktop: two of 1920 x 1080 side by
    // side give 3840 x 1080. Without a screen, the fixed size above stands in.
    return screen->virtualSize();
}

CFileSave::Screens CFileSave::Screens::now()
{
    Screens facts;
    facts.desktop = desktopSize();
    QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen this area matches the fallback of desktopSize(), so the page fill still
    // covers the whole picture.
    facts.screen = screen ? screen->geometry() : QRect(0, 0, 1400, 900);
    // Screen resolution, so that PDF device units are screen pixels.
    facts.dpi = screen ? int(screen->logicalDotsPerInch()) : 96;
    return facts;
}

CFileSave::Screens CFileSave::screens() const
{
    // Asked again for each page picture. Without held facts, a change of screens during a long
    // export could give later pages another size.
    return heldScreens ? *heldScreens : Screens::now();
}

QImage CFileSave::pagePicture(TPageAttr *page)
{
    const Screens facts = screens();
    const QSize size = facts.desktop;
    QImage picture(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything else. For a null page
    // this white picture is the whole result.
    picture.fill(Qt::white);
    if (!page)
        return picture;
    QPainter painter(&picture);
    page->toDrawBKOnScreen(&painter, facts.screen);
    // Must stay a named object: it then lives until the function returns, whereas an unnamed
    // temporary would be gone before the first object is drawn.
    const FillCost::PaintBudget fills;
    // Objects are painted in list order, so later ones cover earlier ones, and all of them lie
    // over the page background.
    for (FigureContainer *fc : *page->getFCList())
        fc->toDraw(&painter, false, nullptr);
    const QString maker = pageList ? pageList->getManufacturerName() : QString();
    if (!maker.isEmpty()) {
        const QColor grey(90, 90, 90, 255);
        painter.setBrush(QBrush(grey, Qt::SolidPattern));
        painter.setPen(QPen(QBrush(grey, Qt::SolidPattern), 1.0, Qt::SolidLine, Qt::SquareCap,
                            Qt::BevelJoin));
        ResolvedFont::setOn(&painter, QFont(QStringLiteral("Arial"), 20));
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Measured after the font is set, so the width belongs to that font. In a picture 3840
        // wide, a name 200 wide starts at 3840 - 25 - 200 = 3615 and ends 25 pixels from the right
        // edge. The height given is the baseline, so descenders reach below it.
        const int textWidth = painter.fontMetrics().horizontalAdvance(maker);
        painter.drawText(QPointF(size.width() - 25 - textWidth, size.height() - 25), maker);
    }
    painter.end();
    return picture;
}

int CFileSave::currentIndex() const
{
    // An empty list must leave here, because the upper bound below would be -1, under the lower
    // bound 0. Otherwise the current page is clamped: 7 in a list of 5 pages becomes 4.
    if (!pageList || pageList->getCount() == 0)
        return -1;
    return qBound(0, pageList->getCurrent(), pageList->getCount() - 1);
}

QImage CFileSave::pageImage(int index)
{
    // An index out of range, including the -1 from currentIndex(), gives a blank white picture of
    // the usual size, not a null image.
    if (!pageList || index < 0 || index >= pageList->getCount())
        return pagePicture(nullptr);
    return pagePicture(pageList->getPageAttr(index));
}

QPixmap CFileSave::toDrawBufferedImage()
{
    return QPixmap::fromImage(pageImage(currentIndex()));
}

QPixmap CFileSave::toDrawPageIndexBufferedImage(int index)
{
    return QPixmap::fromImage(pageImage(index));
}

bool CFileSave::savePicture(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty())
        return false;
    const QImage image = pageImage(currentIndex());
    // Asked after the drawing and before any writing, so a stopped export leaves an existing file
    // untouched.
    if (ExportRun::stopAsked())
        return false;
    // Qt's own image writers do not cover GIF, so this format is handled before the check for
    // supported formats, which would refuse it.
    if (suffix == QLatin1String("gif"))
        return SafeSaveFile::save(path, [&](QIODevice &file) { return GifWriter::write(image, &file); });
    const QByteArray format = suffix.toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        return false;
    return SafeSaveFile::save(path, [&](QIODevice &file) { return image.save(&file, format.constData()); });
}

// These four share one path: the format written follows the path's suffix, not the method that was
// called.
bool CFileSave::toSaveToBMP(QString path) { return savePicture(path); }
bool CFileSave::toSaveToJPG(QString path) { return savePicture(path); }
bool CFileSave::toSaveToGIF(QString path) { return savePicture(path); }
bool CFileSave::toSaveToPNG(QString path) { return savePicture(path); }

// ---------------------------------------------------------------- PDF

QRectF CFileSave::pdfPictureRect(const QRectF &page, const QSizeF &picture, qreal maxScale)
{
    // Keeps the divisions below away from a zero width or height; the answer is then the whole
    // page.
    if (picture.isEmpty() || page.isEmpty())
        return page;
    // The smaller ratio makes both sides fit. A 1000 x 500 picture on a 1000 x 700 page gives
    // min(1, 1.4) = 1 and lands at (0, 100). With maxScale 0.5 it becomes 500 x 250 at (250, 225).
    // A huge maxScale such as 1e9 sets no limit in practice.
    const qreal scale = qMin(maxScale, qMin(page.width() / picture.width(),
                                            page.height() / picture.height()));
    const QSizeF size = picture * scale;
    return QRectF(page.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

bool CFileSave::writePdf(const QString &path, const QList<int> &indexes, bool halfSize)
{
    if (!pageList || indexes.isEmpty())
        return false;
    // Read once for the whole file, so resolution, orientation and target rectangle agree with
    // each other on all pages.
    const Screens facts = screens();
    const QSize desktop = facts.desktop;
    return SafeSaveFile::save(path, [&](QIODevice &file) {
        QPdfWriter writer(&file);
        // Screen resolution, so that device units are screen pixels.
        writer.setResolution(facts.dpi);
        // A wide board on landscape paper: the picture keeps its proportions.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         desktop.width() > desktop.height()
                                             ? QPageLayout::Landscape
                                             : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        // Declared after the writer, so an early return destroys the painter before the device it
        // paints on.
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        // One page is shown at half its pixel size where that fits.
        const QRectF target = pdfPictureRect(QRectF(0, 0, writer.width(), writer.height()),
                                             QSizeF(desktop), halfSize ? 0.5 : 1e9);
        // Each page is drawn, written and let go before the next: a lesson
        // of hundreds of pages never holds more than one picture.
        for (int i = 0; i < indexes.size(); ++i) {
            // A stopped export writes no file.
            if (ExportRun::stopAsked())
                return false;
            const QImage picture = pageImage(indexes.at(i));
            painter.drawImage(target, picture, QRectF(picture.rect()));
            if (pageProgress)
                pageProgress(i + 1, int(indexes.size()));
            // The writer already starts on a first page, so a new one is begun only between
            // pictures. Doing it after the last one would leave a blank page at the end.
            if (i + 1 < indexes.size() && !writer.newPage())
                return false;
        }
        // Ending the painter completes the PDF, so its result decides whether the save counts as
        // successful.
        return painter.end();
    });
}

QList<int> CFileSave::allPageIndexes() const
{
    // Uses the page list without a check; callers must have made sure that it is set.
    QList<int> indexes;
    for (int i = 0; i < pageList->getCount(); ++i)
        indexes.append(i);
    return indexes;
}

bool CFileSave::toSavePDF(QString path)
{
    if (!pageList)
        return false;
    // A document without pages gives an empty index list, which writePdf refuses, so no file is
    // written.
    return writePdf(path, allPageIndexes(), false);
}

bool CFileSave::toSaveToPDFIndex(QString path, int index)
{
    if (!pageList || index < 0 || index >= pageList->getCount())
        return false;
    return writePdf(path, QList<int>{index}, true);
}

// ---------------------------------------------------------------- HTML

void CFileSave::toGetHtmlHead(QStringList &lines)
{
    // Leaves the head open: writeHtml follows with the title and the closing HEAD tag, so only
    // head content may be appended here.
    lines << QStringLiteral("<!DOCTYPE HTML PUBLIC ") + QStringLiteral("-//W3C//DTD HTML 4.0 Transitional//EN")
                 + QStringLiteral(">") + QStringLiteral("\n");
    lines << QStringLiteral("<HTML>") + QStringLiteral("\n");
    lines << QStringLiteral("<META  name=") + QStringLiteral("GENERATOR") + QStringLiteral(" content=")
                 + QStringLiteral("Quillmere 4.0") + QStringLiteral(">") + QStringLiteral("\n");
    lines << QStringLiteral("<META http-equiv=") + QStringLiteral("Content-Type")
                 + QStringLiteral(" content=") + QStringLiteral("text/html; charset=unicode")
                 + QStringLiteral(" >") + QStringLiteral("\n");
}

QString CFileSave::htmlFolderName(const QString &path)
{
    // "unit.3.html" gives "unit.files", because baseName() stops at the first point.
    return QFileInfo(path).baseName() + QStringLiteral(".files");
}

bool CFileSave::writeHtml(const QString &path, const QList<int> &indexes, bool singlePage)
{
    if (!pageList)
        return false;
    QStringList lines;
    toGetHtmlHead(lines);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    lines << QStringLiteral("<TITLE>") + stamp + QStringLiteral("</TITLE></HEAD>") + QStringLiteral("\n");
    lines << QStringLiteral("<BODY>") + QStringLiteral("\n");

    const QFileInfo info(path);
    const QString folderName = htmlFolderName(path);
    const QString folder = info.absolutePath() + QLatin1Char('/') + folderName;
    // mkdir() also answers false when the folder already exists, so its result is ignored and the
    // check below decides. It creates one level only; the parent folder must exist.
    QDir().mkdir(folder);
    bool ok = QFileInfo(folder).isDir();

    // The pictures are written before the HTML page, and the first failure ends the loop, so a
    // page is never saved that refers to a picture that could not be written.
    for (int i = 0; ok && i < indexes.size(); ++i) {
        if (ExportRun::stopAsked())
            return false;
        // Several pages get the stamp plus their position in the export: stamp0, stamp1 and so on.
        // A single page uses the stamp alone.
        const QString name = singlePage ? stamp : stamp + QString::number(i);
        const QImage image = pageImage(indexes.at(i));
        ok = SafeSaveFile::save(folder + QLatin1Char('/') + name + QStringLiteral(".jpg"),
                                [&](QIODevice &file) { return image.save(&file, "JPG"); });
        // The address is relative to the HTML file, so the file and its folder can be moved
        // together. A line added after a failed picture does no harm, as the text is then dropped.
        lines << QStringLiteral("<img width=") + QString::number(image.width()) + QStringLiteral(" ")
                     + QStringLiteral("height=") + QString::number(image.height()) + QStringLiteral(" ")
                     + QStringLiteral("align=middle ") + QStringLiteral("border=0 ") + QStringLiteral("src=")
                     + QStringLiteral("\"") + QStringLiteral("./") + folderName + QStringLiteral("/") + name
                     + QStringLiteral(".jpg") + QStringLiteral("\"") + QStringLiteral(">")
                     + QStringLiteral("</p>") + QStringLiteral("\n");
        if (pageProgress)
            pageProgress(i + 1, int(indexes.size()));
    }
    if (!ok)
        return false;
    lines << QStringLiteral("</BODY>") + QStringLiteral("\n");
    lines << QStringLiteral("</HTML>") + QStringLiteral("\n");
    // Each entry already ends in its own newline, so they are joined with nothing between them.
    const QByteArray text = lines.join(QString()).toUtf8();
    return SafeSaveFile::saveBytes(path, text);
}

bool CFileSave::toSaveHtml(QString path)
{
    if (!pageList)
        return false;
    return writeHtml(path, allPageIndexes(), false);
}

bool CFileSave::toSaveToHtmlIndex(QString path, int index)
{
    // The range is checked here because writeHtml does not: pageImage would answer a bad index
    // with a blank picture and the export would seem to succeed.
    if (!pageList || index < 0 || index >= pageList->getCount())
        return false;
    return writeHtml(path, QList<int>{index}, true);
}
