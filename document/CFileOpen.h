#pragma once

#include <QList>
#include <QString>

class QDataStream;
class QImage;
class QIODevice;
class FigureContainer;
class TPageAttr;
class TPageAttrList;
class TPageNumAttr;
struct DocumentHead;

// Reads documents (".cdf") and single objects (".edf"). A file that is cut or
// damaged anywhere opens as nothing: the document stays as it was and the
// reader answers false (or null), so the caller can show its message.
class CFileOpen
{
public:
    CFileOpen() = default;
    void toSetPageList(TPageAttrList *list) { pageList = list; }
    TPageAttrList *getPageList() const { return pageList; }

    // Why the last OpenCdfFile(), InsertCdfFile() or OpenEdfFile() answered
    // false, so the caller can say so. Refused: the password was wrong (the
    // reader has said so) or the user cancelled.
    enum OpenError { NoError, NotRegularFile, CannotRead, Damaged, Refused };
    OpenError lastError() const { return m_error; }

    bool OpenCdfFile(QString path);
    bool InsertCdfFile(QString path);
    bool OpenCdfFile(QString path, QImage *image);
    // The first page of the document at the path, the one OpenCdfFile(path,
    // image) draws; null when the head or that page is damaged. The caller
    // owns it.
    static TPageAttr *readFirstPage(const QString &path);
    FigureContainer *OpenEdfFile(QString path);
    // Whether the document at the path is one of ours and carries a
    // password; reads only the file's head.
    static bool isProtectedDocument(const QString &path);
    bool CheckPassword(QString stored);

    // The part of a document file after the password: page-number settings,
    // page count, pages. Each answers whether all of it was read.
    bool LoadFormStream(QDataStream *stream, float version);
    bool LoadFormStream(QDataStream *stream, float version, bool insert);
    bool LoadFormStream(QDataStream *stream, float version, QImage *image);

    // Reads a whole document file into the given document without asking
    // for the password; for tools and tests that handle the password themselves.
    static bool readDocument(const QString &path, TPageAttrList *into, QString *storedPassword);
    static bool readDocument(QIODevice *device, TPageAttrList *into, QString *storedPassword);
    // Reads a whole single-object file; null when it is damaged.
    static FigureContainer *readObject(QIODevice *device);

    // The animation object lives in the media library, which registers here
    // how a loaded animation is made invisible (Animation::setVisible(false)).
    using AnimationHider = void (*)(FigureContainer *);
    static void setAnimationHider(AnimationHider hider);

private:
    struct Pages
    {
        TPageNumAttr *numAttr = nullptr;
        QList<TPageAttr *> pages;
        ~Pages();
    };
    // Reads settings, count and pages into fresh objects; maxPages < 0 reads all.
    static bool readPages(QDataStream *stream, float version, Pages &out, int maxPages);

    // Reads the head of a document file and answers whether its pages may
    // be read: m_error says why not.
    bool openHead(DocumentHead &head, const QString &path);

    TPageAttrList *pageList = nullptr;
    OpenError m_error = NoError;
};
