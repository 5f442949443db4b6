#pragma once

#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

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
    // and written, with the pages done and the pages in all, so that the
    // window can stay painted through a long export.
    void setPageProgress(std::function<void(int done, int total)> progress)
    {
        pageProgress = std::move(progress);
    }

    // Document file
    void toSaveCDFHead(QDataStream *stream);
    bool toSaveCDF(QString path);
    bool toSaveCDFIndex(QString path, int index);
    bool SaveToFile(QString path);
    bool SaveToFileIndex(QString path, int index);
    bool SaveAsToTemplate(QString path);
    bool SaveAsToTemplateIndex(QString path, int index);
    bool SaveToEDF(QString path, FigureContainer *object);
    // The document file's bytes onto a device (all pages, or one when
    // onlyIndex is a page index); answers whether all of it was written.
    bool writeDocument(QIODevice *device, int onlyIndex = -1);
    // Writes a whole single-object file (what SaveToEDF saves) to a device.
    static bool writeObject(QIODevice *device, FigureContainer *object);

    // Exports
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
    QPixmap pagePicture(TPageAttr *page);

    TPageAttrList *pageList = nullptr;
    std::function<void(int, int)> pageProgress;
};
