#include "engine/commands/CInsertMenuCallBack.h"
#include "document/PageEdit.h"
#include "document/RenderQueue.h"
#include "instruments/Animation.h"
#include "instruments/MediaPlay.h"

#include "document/CFillAttributeClass.h"
#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/Photograph.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CUnDoReDo.h"
#include "engine/EngineLog.h"
#include "engine/commands/CFileMenuCallBack.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "services/CFileSaveOpenDialog.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "services/FileUtility.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/CUIManageBase.h"
#include "ui/RUIMSG.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include <functional>
#include <memory>

QString CInsertMenuCallBack::chooseFile(short kind)
{
    CFileSaveOpenDialog dialog;
    return dialog.getOpenFileName(QString(), kind);
}

int CInsertMenuCallBack::pictureFrames(const QString &path, PictureReader::Status *status)
{
    PictureReader::Kind kind = PictureReader::Kind::None;
    QByteArray bytes;
    *status = PictureReader::readFile(path, &kind, &bytes);
    if (*status != PictureReader::Status::Ok)
        return 0;
    const PictureReader::Info info = PictureReader::inspect(bytes, kind);
    *status = info.status;
    return info.status == PictureReader::Status::Ok ? info.frames : 0;
}

void CInsertMenuCallBack::showPictureRefused(const QString &path, PictureReader::Status status)
{
    if (status == PictureReader::Status::Ok)
        return;
    if (status == PictureReader::Status::NotAFile) {
        CFileMenuCallBack::showOpenFailed(path, CFileOpen::NotRegularFile);
        return;
    }
    auto text = [](const QString &key) {
        return gLanguage ? gLanguage->getLangStr(QStringLiteral("MenuCommands"), key, QStringLiteral("???"))
                         : QStringLiteral("???");
    };
    const QString key = status == PictureReader::Status::TooCostly    ? QStringLiteral("pictureTooLarge")
                      : status == PictureReader::Status::KindNotRead ? QStringLiteral("pictureKindNotRead")
                                                                     : QStringLiteral("pictureUnreadable");
    CMessageBox box(nullptr);
    box.warningMessageBox(text(QStringLiteral("pictureTitle")),
                          text(key).arg(QDir::toNativeSeparators(path)));
}

namespace {

// Runs `work` off the board's thread and waits for it: the board goes on
// painting and answering the window system while a large photograph is
// decoded and encoded, and what the teacher does meanwhile waits for the
// end, as during a save, so that nothing changes under the work.
void waitAside(const std::function<void()> &work)
{
    const bool gui = RenderQueue::onBoardThread()
        && qobject_cast<const QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    RenderQueue::instance().runAsideAndWait(work);
    if (gui)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

StoredPicture CInsertMenuCallBack::readPicture(const QString &path, PictureReader::Status *status)
{
    StoredPicture picture;
    PictureReader::Status found = PictureReader::Status::Unreadable;
    waitAside([&picture, &found, path] { picture = StoredPicture::importFile(path, &found); });
    *status = found;
    return picture;
}

Photograph *CInsertMenuCallBack::importPhotograph(const QString &path, float x, float y,
                                                  PictureReader::Status *status)
{
    StoredPicture picture = readPicture(path, status);
    return picture.isNull() ? nullptr : new Photograph(std::move(picture), x, y);
}

FigureContainer *CInsertMenuCallBack::makePictureObject(const QString &path, PictureReader::Status *status)
{
    // An animation (Ok with more than one frame) goes to an animation object.
    int frames = 0;
    StoredPicture picture;
    PictureReader::Status found = PictureReader::Status::Unreadable;
    waitAside([&frames, &picture, &found, path] {
        frames = pictureFrames(path, &found);
        if (frames > 1 || found == PictureReader::Status::NotAFile)
            return;
        picture = StoredPicture::importFile(path, &found);
    });
    *status = found;
    if (picture.isNull())
        return nullptr;
    return new FigureContainer(new Photograph(std::move(picture), 0, 0));
}

void CInsertMenuCallBack::insertObject(FigureContainer *container)
{
    QList<FigureContainer *> *figures = getAllFiguresList();
    if (!figures) {
        delete container;
        return;
    }
    container->setRect();
    figures->append(container);
    toAddPlayWork(new CWorkCreate(container));
    toAddUnDoSnapshot(figures);
    RePaint1();
    sendUI(7, 7);
    sendUI(4, 11);
}

void CInsertMenuCallBack::InsertPicture_CallBack()
{
    toDoChangeStart(true, true, true, true);
    const QString path = chooseFile(2);
    if (path.isEmpty())
        return;
    // A pipe or device would block the picture reader or never end.
    if (!FileUtility::isRegularFile(path)) {
        CFileMenuCallBack::showOpenFailed(path, QFileInfo::exists(path) ? CFileOpen::NotRegularFile
                                                                        : CFileOpen::CannotRead);
        return;
    }
    PictureReader::Status status = PictureReader::Status::Unreadable;
    if (FigureContainer *picture = makePictureObject(path, &status)) {
        insertObject(picture);
        return;
    }
    if (status != PictureReader::Status::Ok) {
        showPictureRefused(path, status);
        return;
    }
    // An animated picture plays in an animation object. A file without a
    // single readable frame would be an invisible, empty object: say so.
    auto *animation = new Animation(path, 0, 0);
    if (animation->pictureStatus() != PictureReader::Status::Ok
        || (animation->getFoLabel() && animation->getFoLabel()->size().isEmpty())) {
        const PictureReader::Status why = animation->pictureStatus() == PictureReader::Status::Ok
                                              ? PictureReader::Status::Unreadable
                                              : animation->pictureStatus();
        delete animation;
        showPictureRefused(path, why);
        return;
    }
    insertObject(animation);
}

void CInsertMenuCallBack::InsertFlash_CallBack()
{
    toDoChangeStart(true, true, true, true);
    const QString path = chooseFile(4);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    insertObject(new FlashPlay(path, 0, 0));
}

void CInsertMenuCallBack::InsertVideo_CallBack()
{
    toDoChangeStart(true, true, true, true);
    const QString path = chooseFile(6);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    insertObject(new AudioVideoPlay(path, 0, 0));
}

void CInsertMenuCallBack::BlankPage_CallBack()
{
    if (!m_pageList)
        return;
    toEndAnmtViewPlay();
    toCleanSelect();
    SetMouseCurosr();

    const QColor colour = m_config ? m_config->getPageAttriBackColor() : QColor(Qt::white);
    const QString picture = m_config ? m_config->getPageAttriBackPicPath() : QString();
    auto *page = new TPageAttr(colour, picture);
    setNowPageAttri(page);
    m_pageList->InsertPage(m_pageList->getCurrent() + 1, page);
    if (m_uiManage) {
        RUIMSG add(4, 10, 1, 0, page);
        m_uiManage->ReceiveMessage(add);
    }

    toShowNewPage(page);
    sendUI(1, 19);
    sendUI(7, 19);
}

void CInsertMenuCallBack::InsertBackground_CallBack()
{
    toDoChangeStart(true, true, false, true);
    // The fill bar sets the page fill through the manager.
    sendUI(3, 8, 16);
    sendUI(4, 11);
}

void CInsertMenuCallBack::CancelBackground_CallBack()
{
    toDoChangeStart(true, true, false, true);
    std::unique_ptr<CFillAttributeClass> before;
    bool fillChanged = false;
    if (m_nowPage) {
        if (m_nowPage->getFillAttri())
            before.reset(m_nowPage->getFillAttri()->Clone());
        // Cancelling sets a plain white fill and nothing else: the fill
        // changed unless it was that already. (Writing the fills out to
        // compare them would read a picture fill's every byte.)
        fillChanged = before
            && (before->getFillStyle() != 1 || before->getColorFillColor() != QColor(Qt::white));
        m_nowPage->toCancelBK();
        // The objects' page colour follows the plain page, as it does after
        // any background change and as redo sets it again.
        if (fillChanged)
            m_nowPage->toSetFillAttri(m_nowPage->getFillAttri());
    }
    toCleanSelect();
    bool removed = false;
    QList<FigureContainer *> *figures = getAllFiguresList();
    if (figures) {
        // Each background object is named as it goes, so that undo copies
        // only what it has to, not every stroke of the page.
        for (qsizetype i = figures->size() - 1; i >= 0; --i) {
            FigureContainer *c = figures->at(i);
            if (!c->getBackground())
                continue;
            PageEdit::aboutToChange(c);
            figures->removeAt(i);
            delete c;
            removed = true;
        }
    }
    // One step for the command, kept as a background change (the page's
    // fill once, no copy of its objects) when the fill changed.
    bool recorded = false;
    if (fillChanged && m_unDoReDo && !isWindowMode() && figures == m_nowPage->getFCList()) {
        m_unDoReDo->toAddPageFill(figures, before.get(), m_nowPage->getFillAttri());
        recorded = true;
    } else if (removed) {
        toAddUnDoSnapshot(figures);
        recorded = true;
    }
    RePaint1();
    sendUI(4, 12);
    if (recorded)
        sendEditState();
}

void CInsertMenuCallBack::ObjectAttribute_CallBack()
{
    toEndAnmtViewPlay();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (selected && selected->size() == 1 && selected->first()->isTextString()) {
        QPaintbox *canvas = isWindowMode() && m_winPaintBox ? m_winPaintBox : m_paintBox;
        if (canvas)
            canvas->toEditTextString(selected->first());
        return;
    }
    // The properties dialog records its own changes.
    sendUI(6, 14);
}
