#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDataStream;
class QIODevice;
class FigureContainer;
class TPageAttr;
class TPageAttrList;
struct FileStamp;

// Writes documents (".cdf"), single objects (".edf") and the exports. Every
// file goes through a temporary file that replaces the target only when all
// of it was written, so a failed save leaves the previous file as it was; the
// writers answer whether the file was written.
class CFileSave
{
public:
    CFileSave() = default;
    void toSetPageList(TPageAttrList *list) { pageList = list; }
    TPageAttrList *getPageList() const { return pageList; }
    // Called after each page an export of many pages (PDF, HTML) has drawn
    // and written, with the pages done and the pages in all, on the thread
    // the export runs on.
    void setPageProgress(std::function<void(int done, int total)> progress)
    {
        pageProgress = std::move(progress);
    }

    // Document file
    void toSaveCDFHead(QDataStream *stream);
    bool toSaveCDF(QString path);
    bool toSaveCDFIndex(QString path, int index);
    bool SaveToFile(QString path);
    // Whether SaveToFile writes `path` as an export that draws pages
    // (pictures, PDF, HTML) rather than as a document file.
    static bool drawsPages(const QString &path);
    bool SaveToFileIndex(QString path, int index);
    bool SaveAsToTemplate(QString path);
    bool SaveAsToTemplateIndex(QString path, int index);
    bool SaveToEDF(QString path, FigureContainer *object);
    // The document file's bytes onto a device (all pages, or one when
    // onlyIndex is a page index); answers whether all of it was written.
    bool writeDocument(QIODevice *device, int onlyIndex = -1);
    // Writes a whole single-object file (what SaveToEDF saves) to a device.
    static bool writeObject(QIODevice *device, FigureContainer *object);

    // What the exports take from the screens: the whole desktop's size (every
    // page picture's), the default screen's area (which the page fill
    // covers) and the resolution of PDF device units. Only the board's thread
    // may ask the screens: an export drawn on another thread is handed what
    // they said when it started (holdScreens) and keeps it until let go.
    struct Screens
    {
        QSize desktop;
        QRect screen;
        int dpi = 96;
        static Screens now();
    };
    void holdScreens(const Screens &screens) { heldScreens = screens; }
    void letGoScreens() { heldScreens.reset(); }

    // Exports. The page pictures are made as images, which any thread may
    // draw; the pixmaps are for the board's thread.
    QImage pageImage(int index);
    QPixmap toDrawBufferedImage();
    QPixmap toDrawPageIndexBufferedImage(int index);
    bool toSaveToBMP(QString path);
    bool toSaveToJPG(QString path);
    bool toSaveToGIF(QString path);
    bool toSaveToPNG(QString path);
    bool toSavePDF(QString path);
    bool toSaveToPDFIndex(QString path, int index);
    bool toSaveHtml(QString path);
    bool toSaveToHtmlIndex(QString path, int index);
    void toGetHtmlHead(QStringList &lines);
    void toSaveToTIF(QString) {}
    void toSaveToEMF(QString) {}
    void toSaveToWMF(QString) {}
    void toSaveHistoryLog(QString, QString) {}
    QRectF toGetPageObjectRect(TPageAttr *) { return QRectF(0, 0, 0, 0); }

    // The folder of pictures beside an HTML export: the file name up to its
    // first point, followed by ".files".
    static QString htmlFolderName(const QString &path);
    // The size of the whole desktop; every page picture has this size.
    static QSize desktopSize();
    // Where a page picture goes on a PDF page: its proportions kept, scaled
    // to fit the page but never above maxScale, centred.
    static QRectF pdfPictureRect(const QRectF &page, const QSizeF &picture, qreal maxScale);

private:
    // `folder`, when given, is where the file must go (see SafeSaveFile);
    // `written` receives what was written.
    bool writeCdf(const QString &path, int onlyIndex, const FileStamp *folder, FileStamp *written);
    QList<int> allPageIndexes() const;
    bool savePicture(const QString &path);
    bool writeHtml(const QString &path, const QList<int> &indexes, bool singlePage);
    bool writePdf(const QString &path, const QList<int> &indexes, bool halfSize);
    QImage pagePicture(TPageAttr *page);
    Screens screens() const;
    int currentIndex() const;

    TPageAttrList *pageList = nullptr;
    std::optional<Screens> heldScreens;
    std::function<void(int, int)> pageProgress;
};
