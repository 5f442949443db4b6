#include "engine/commands/CFileMenuCallBack.h"

#include "document/CCommonUse.h"
#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CUnDoReDo.h"
#include "services/CFileSaveOpenDialog.h"
#include "services/CMessageBox.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/CUIManageBase.h"
#include "ui/RUIMSG.h"

CFileMenuCallBack::CFileMenuCallBack()
    : m_fileSave(new CFileSave)
    , m_fileOpen(new CFileOpen)
{
}

CFileMenuCallBack::~CFileMenuCallBack()
{
    delete m_fileSave;
    delete m_fileOpen;
}

void CFileMenuCallBack::setPageList(TPageAttrList *pages)
{
    CMenuBasicCallBack::setPageList(pages);
    m_fileSave->toSetPageList(pages);
    m_fileOpen->toSetPageList(pages);
}

int CFileMenuCallBack::closeFileToSave()
{
    if (!m_pageList)
        return 0;
    // Text still open in the editor belongs to the document being saved.
    toEndTextEdit();
    if (!m_pageList->getSaveed())
        return 0;
    CMessageBox box(nullptr);
    const int answer = box.saveMessageBox();
    if (answer == CMessageBox::SaveAnswerDiscard)
        return 2;
    if (answer != CMessageBox::SaveAnswerSave)
        return 3;
    QString path = m_pageList->getSaveFilePath();
    if (path.trimmed().isEmpty()) {
        CFileSaveOpenDialog dialog;
        path = dialog.getSaveFileName(QString(), 5);
        if (path.isEmpty())
            return 3;
    } else if (!mayReplaceOwnFile()) {
        // The file on disk is kept; the document is still unsaved, so the
        // command that asked must not go on and lose it.
        return 3;
    }
    // Only the document file itself keeps the work: an export or a failed
    // write leaves the document unsaved, so the command must not go on. A
    // failed write may still end saved elsewhere through Save As.
    writeDocument(path);
    return m_pageList->getSaveed() ? 3 : 0;
}

bool CFileMenuCallBack::NewFile_CallBack(bool ask)
{
    toDoChangeStart(true, true, true, true);
    if (!m_pageList)
        return true;
    if (ask && closeFileToSave() == 3)
        return false;
    if (m_uiManage) {
        RUIMSG clear(4, 27);
        m_uiManage->ReceiveMessage(clear);
        RUIMSG title(1, 45);
        m_uiManage->ReceiveMessage(title);
    }
    m_pageList->ClearItem();
    m_pageList->setSaveFilePath(QString());
    return true;
}

bool CFileMenuCallBack::Open_CallBack()
{
    if (closeFileToSave() == 3)
        return false;
    toDoChangeStart(true, true, true, true);
    CFileSaveOpenDialog dialog;
    return Open_CallBack1(dialog.getOpenFileName(QString(), 1));
}

bool CFileMenuCallBack::Open_CallBack1(const QString &path)
{
    if (path.isEmpty() || !m_pageList)
        return false;
    // A file that could not be read leaves the document on the board as it
    // was, and the user is told why.
    if (!m_fileOpen->OpenCdfFile(path)) {
        showOpenFailed(path, m_fileOpen->lastError());
        return false;
    }
    if (m_unDoReDo)
        m_unDoReDo->ClearAllUnDoReDo();
    if (m_uiManage) {
        RUIMSG clear(4, 27);
        m_uiManage->ReceiveMessage(clear);
    }
    QString title;
    if (m_pageList->getCount() > 0) {
        for (int i = 0; i < m_pageList->getCount(); ++i) {
            if (m_uiManage) {
                RUIMSG add(4, 10, 0, 0, m_pageList->getPageAttr(i));
                m_uiManage->ReceiveMessage(add);
            }
        }
        m_pageList->setCurrent(0);
        m_nowPage = m_pageList->getPageAttr(0);
        title = CCommonUse::getFileName_User(path);
    } else {
        auto *page = new TPageAttr(m_config ? m_config->getPageAttriBackColor() : QColor(Qt::white));
        m_pageList->AddPage(page);
        m_nowPage = page;
        if (m_uiManage) {
            RUIMSG add(4, 10, 0, 0, page);
            m_uiManage->ReceiveMessage(add);
        }
        sendUI(1, 50);
    }
    // The page as opened is as far as undo goes.
    if (m_unDoReDo && m_nowPage)
        m_unDoReDo->toStartPage(m_nowPage);
    if (m_uiManage) {
        RUIMSG msg(1, 46);
        msg.text = title;
        m_uiManage->ReceiveMessage(msg);
    }
    return true;
}

void CFileMenuCallBack::Quit_CallBack()
{
    sendUI(1, 29);
}

void CFileMenuCallBack::ClickOpen_CallBack()
{
    sendUI(1, 51);
    sendUI(7, 51);
}
