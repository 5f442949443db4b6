#pragma once

#include "engine/commands/CMenuBasicCallBack.h"

// The page clipboard: copy or cut the current page, then paste it after, or
// move it to, the page that is current at the paste.
class CPageMenuCallBack : public CMenuBasicCallBack
{
public:
    void setPageList(TPageAttrList *pages) override { CMenuBasicCallBack::setPageList(pages); }

    void pageCopyCallBack();
    void pageCutCallBack();
    void pagePasteCallBack();

    // Keeps the clipboard valid: a page about to be deleted is forgotten,
    // and a replaced document empties the clipboard.
    void toForgetPage(TPageAttr *page);
    void toClearPageClipboard();

    // 2 nothing copied yet, 0 copy, 1 cut.
    int getClipboardMode() const { return m_mode; }
    TPageAttr *getCopiedPage() const { return m_copiedPage; }
    int getCutIndex() const { return m_cutIndex; }

private:
    TPageAttr *m_copiedPage = nullptr;
    // The cut page is kept by identity as well as by index: pages inserted or
    // removed between cut and paste must not make the paste move another page.
    TPageAttr *m_cutPage = nullptr;
    int m_cutIndex = -1;
    int m_pastePos = -1;
    int m_mode = 2;
};
