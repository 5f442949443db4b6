/*
 * Reads saved documents and single saved objects back into memory. For a document, DocumentHead
 * checks the magic text and takes the version and the stored password, which leaves the stream at
 * the page data; readPages then builds the pages inside a Pages holder. Pages reach the page list
 * only after all of them were read, so a damaged file leaves the open document as it was. Opening
 * and inserting ask for the password and leave a reason in m_error, while the preview and the
 * readDocument calls just report success or failure.
 */
#include "document/CFileOpen.h"

#include "document/CBasicWork.h"
#include "document/CComparisonPassWord.h"
#include "document/CCommonUse.h"
#include "document/DocStream.h"
#include "document/DocumentLog.h"
#include "document/DocumentPassword.h"
#include "document/FigureContainer.h"
#include "document/FileReadDevice.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "document/TPageNumAttr.h"
#include "services/CMessageBox.h"
#include "services/FileStamp.h"
#include "services/FileUtility.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

const QString kMagic = QStringLiteral("DUZOZEDUVA_ZO");
// The smallest page record: name, four doubles, a fill record, position,
// picture flag and three counts.
constexpr qint64 kMinPageBytes = 64;

} // namespace

// An open document file positioned after its password.
struct DocumentHead
{
    // Declared before the stream, so it is destroyed after the stream that reads from it.
    FileReadDevice file;
    QDataStream stream;

    explicit DocumentHead(const QString &path = QString()) : file(path) {}
    float version = 0.0f;
    QString password;

    bool open(const QString &path)
    {
        if (CCommonUse::getFileExt(path) != QLatin1String("cdf"))
            return false;
        if (!file.open(QIODevice::ReadOnly))
            return false;
        return read(&file);
    }

    // The order is fixed by the file: magic, version, password. Success leaves the stream at the
    // page data, which must be read with the version found here.
    bool read(QIODevice *device)
    {
        stream.setDevice(device);
        DocStream::prepare(stream);
        QString magic;
        stream >> magic;
        if (stream.status() != QDataStream::Ok || magic != kMagic)
            return false;
        DocIn(&stream) >> DocStream::version(version) >> password;
        if (stream.status() != QDataStream::Ok)
            return false;
        // A field that claims to be a digest in another form than ours is
        // damage; no password could open it.
        return !DocumentPassword::isDamaged(password);
    }
};

namespace {

// Shared by all readers; while it is null, animations are left as loaded.
CFileOpen::AnimationHider gAnimationHider = nullptr;

// A library item that is an animation starts hidden until it is placed.
void hideAnimation(FigureContainer *object)
{
    if (object && object->isAnimation() && gAnimationHider)
        gAnimationHider(object);
}

} // namespace

void CFileOpen::setAnimationHider(AnimationHider hider)
{
    gAnimationHider = hider;
}

// Frees whatever was not handed on. Code that passes the objects to a page list must null numAttr
// and empty pages afterwards, or they would be deleted twice.
CFileOpen::Pages::~Pages()
{
    delete numAttr;
    qDeleteAll(pages);
}

// A negative maxPages reads every page. On failure the objects read so far stay in `out`, whose
// destructor frees them.
bool CFileOpen::readPages(QDataStream *stream, float version, Pages &out, int maxPages)
{
    out.numAttr = new TPageNumAttr();
    if (!out.numAttr->LoadFormStream(stream, version))
        return false;
    qint32 count = 0;
    *stream >> count;
    // The count comes from the file, so it is checked against the smallest record size before the
    // loop allocates: 1000 pages would take at least 64,000 bytes.
    if (!DocStream::ok(stream) || count < 0 || !DocStream::countFits(stream, count, kMinPageBytes))
        return false;
    const int toRead = maxPages < 0 ? count : qMin<qint32>(count, maxPages);
    for (int i = 0; i < toRead; ++i) {
        TPageAttr *page = new TPageAttr(Qt::white);
        // Appended before it is loaded, so that a page failing halfway is still freed with the
        // holder.
        out.pages.append(page);
        if (!page->LoadFormStream(stream, version) || !DocStream::ok(stream))
            return false;
    }
    return true;
}

// An empty stored password means an unprotected document and shows no dialog. Otherwise there is
// one attempt: cancelling and a wrong entry both answer false, but only the wrong entry brings up
// a message.
bool CFileOpen::CheckPassword(QString stored)
{
    if (stored.isEmpty())
        return true;
    CComparisonPassWord *dialog = new CComparisonPassWord(nullptr);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    const QString entered = dialog->getPassWord();
    delete dialog;
    if (!accepted)
        return false;
    if (DocumentPassword::verify(entered, stored))
        return true;
    CMessageBox box;
    box.warningMessageBox(CMessageBox::messageText(QStringLiteral("passWordTittle")),
                          CMessageBox::messageText(QStringLiteral("pwerror")));
    return false;
}

bool CFileOpen::LoadFormStream(QDataStream *stream, float version)
{
    if (!pageList || !stream)
        return false;
    Pages read;
    if (!readPages(stream, version, read, -1))
        return false;
    // The old pages go only now, after the whole file was read.
    pageList->ClearItem();
    pageList->setPageNumAttr(read.numAttr);
    // The list has taken the object over; clearing the pointer keeps the holder from deleting it.
    read.numAttr = nullptr;
    for (TPageAttr *page : read.pages)
        pageList->AddPage(page);
    read.pages.clear();
    return true;
}

// The unnamed bool only selects this overload, which adds the pages after the current one instead
// of replacing the list.
bool CFileOpen::LoadFormStream(QDataStream *stream, float version, bool)
{
    if (!pageList || !stream)
        return false;
    Pages read;
    if (!readPages(stream, version, read, -1))
        return false;
    pageList->setPageNumAttr(read.numAttr);
    read.numAttr = nullptr;
    // With current page 2, three new pages go in at 3, 4 and 5; an empty list gives -1, so they
    // start at 0.
    const int current = pageList->getCount() > 0 ? pageList->getCurrent() : -1;
    for (int i = 0; i < read.pages.size(); ++i)
        pageList->InsertPage(current + 1 + i, read.pages.at(i));
    read.pages.clear();
    return true;
}

// Loads just the first page and paints it on the caller's image; the page list is not involved,
// and the page is freed on return.
bool CFileOpen::LoadFormStream(QDataStream *stream, float version, QImage *image)
{
    if (!stream || !image)
        return false;
    Pages read;
    if (!readPages(stream, version, read, 1) || read.pages.isEmpty())
        return false;
    QPainter painter(image);
    read.pages.first()->toDrawCanvas(&painter);
    return true;
}

namespace {

// The file a lesson's name leads to, links of the name and of its folders
// resolved: a lesson opened through a link (a desktop link to a shared
// lesson) is saved into that file, not in the link's place. A name whose
// file is not a lesson file by its own name stays as given, so that saving
// never writes a lesson under a name of another kind.
QString documentFileOf(const QString &path)
{
    // Empty when the path leads to no existing file; the given name then stands.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty() || CCommonUse::getFileExt(resolved) != QLatin1String("cdf"))
        return path;
    return resolved;
}

// Replaces the pages of `into` with the document after `head`, which then
// carries the document's stored password too.
bool readAfterHead(DocumentHead &head, TPageAttrList *into, QString *storedPassword)
{
    // A temporary reader borrows the replacing LoadFormStream. The stored password is set only
    // after it succeeds, so a failure changes neither the list nor storedPassword.
    CFileOpen reader;
    reader.toSetPageList(into);
    if (!reader.LoadFormStream(&head.stream, head.version))
        return false;
    into->setStoredPassWord(head.password);
    if (storedPassword)
        *storedPassword = head.password;
    return true;
}
} // namespace

// Leaves any password check to the caller, who gets the stored form through storedPassword. The
// given name must itself end in cdf, even if it is a link.
bool CFileOpen::readDocument(const QString &path, TPageAttrList *into, QString *storedPassword)
{
    if (CCommonUse::getFileExt(path) != QLatin1String("cdf"))
        return false;
    const QString file = documentFileOf(path);
    const FileStamp stamp = FileStamp::of(file);
    DocumentHead head(file);
    if (!into || !head.open(file) || !readAfterHead(head, into, storedPassword))
        return false;
    into->setSaveFilePath(file, stamp);
    return true;
}

// Reads from the caller's device, leaving the head's own file unopened. No save path is set, as
// there is no file name to remember.
bool CFileOpen::readDocument(QIODevice *device, TPageAttrList *into, QString *storedPassword)
{
    DocumentHead head;
    if (!into || !device || !head.read(device))
        return false;
    return readAfterHead(head, into, storedPassword);
}

// Goes through the same steps as DocumentHead::open, but records which one failed and asks for the
// password last, once the head is known to be intact. `path` serves the extension test and the
// log; the file opened is the one `head` was built with, which may be a link's target.
bool CFileOpen::openHead(DocumentHead &head, const QString &path)
{
    m_error = NoError;
    if (CCommonUse::getFileExt(path) != QLatin1String("cdf")) {
        m_error = Damaged;
        return false;
    }
    if (!head.file.open(QIODevice::ReadOnly)) {
        m_error = head.file.notRegularFile() ? NotRegularFile : CannotRead;
        return false;
    }
    if (!head.read(&head.file)) {
        qCWarning(lcDocument) << "damaged document head" << path;
        m_error = Damaged;
        return false;
    }
    if (!CheckPassword(head.password)) {
        m_error = Refused;
        return false;
    }
    return true;
}

bool CFileOpen::OpenCdfFile(QString path)
{
    // Read from the file that is then remembered, and described before it
    // is read: a change from here on makes Save ask first.
    const QString file = documentFileOf(path);
    const FileStamp stamp = FileStamp::of(file);
    DocumentHead head(file);
    if (!pageList) {
        m_error = CannotRead;
        return false;
    }
    if (!openHead(head, path))
        return false;
    if (!LoadFormStream(&head.stream, head.version)) {
        qCWarning(lcDocument) << "damaged document" << path;
        m_error = Damaged;
        return false;
    }
    // Password and save path change only after the pages were replaced, so a failed open keeps the
    // previous document's save target.
    pageList->setStoredPassWord(head.password);
    pageList->setSaveFilePath(file, stamp);
    return true;
}

// The list keeps its own stored password and save path; those of the inserted file are not taken
// over.
bool CFileOpen::InsertCdfFile(QString path)
{
    DocumentHead head(path);
    if (!pageList) {
        m_error = CannotRead;
        return false;
    }
    if (!openHead(head, path))
        return false;
    if (!LoadFormStream(&head.stream, head.version, true)) {
        qCWarning(lcDocument) << "damaged document" << path;
        m_error = Damaged;
        return false;
    }
    return true;
}

// Fills a preview image and leaves m_error untouched.
bool CFileOpen::OpenCdfFile(QString path, QImage *image)
{
    DocumentHead head(path);
    if (!head.open(path))
        return false;
    return LoadFormStream(&head.stream, head.version, image);
}

TPageAttr *CFileOpen::readFirstPage(const QString &path)
{
    DocumentHead head(path);
    if (!head.open(path))
        return nullptr;
    Pages read;
    if (!readPages(&head.stream, head.version, read, 1) || read.pages.isEmpty())
        return nullptr;
    // Taken out of the holder, so the caller owns the page.
    return read.pages.takeFirst();
}

// False also covers a file that cannot be read or has a damaged head.
bool CFileOpen::isProtectedDocument(const QString &path)
{
    DocumentHead head(path);
    return head.open(path) && !head.password.isEmpty();
}

FigureContainer *CFileOpen::OpenEdfFile(QString path)
{
    m_error = NoError;
    QFile file;
    bool notRegular = false;
    if (!FileUtility::openRegularFile(file, path, &notRegular)) {
        m_error = notRegular ? NotRegularFile : CannotRead;
        return nullptr;
    }
    // Set ahead of the read, so the failure return below already carries its reason; success
    // resets it.
    m_error = Damaged;
    FigureContainer *object = readObject(&file);
    if (!object) {
        qCWarning(lcDocument) << "damaged object file" << path;
        return nullptr;
    }
    m_error = NoError;
    hideAnimation(object);
    return object;
}

// The stream holds version, type id, a 16-bit value that is read but not used, then the object's
// own data. The caller owns the result; animations are not hidden here, as OpenEdfFile does that.
FigureContainer *CFileOpen::readObject(QIODevice *device)
{
    if (!device)
        return nullptr;
    QDataStream in(device);
    DocStream::prepare(in);
    float version = 0;
    qint16 id = 0, zero = 0;
    DocIn(&in) >> DocStream::version(version) >> id;
    if (in.status() != QDataStream::Ok)
        return nullptr;
    // The id decides which class is created; without an object there is nothing that could read
    // the rest.
    FigureContainer *object = CBasicWork::getCreateFigure(id);
    if (!object)
        return nullptr;
    in >> zero;
    const bool loaded = object->LoadFromStream(&in, version);
    // The stream status is tested as well as the load's own answer, so data that ends early is
    // refused.
    if (!loaded || in.status() != QDataStream::Ok) {
        delete object;
        return nullptr;
    }
    return object;
}
