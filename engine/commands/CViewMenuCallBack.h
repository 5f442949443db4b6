#pragma once

#include "engine/commands/CMenuBasicCallBack.h"

// Moving between pages, the page drag and zoom tools, zoom restore and full
// screen. Page switching itself is the thumbnail panel's, driven by messages.
class CViewMenuCallBack : public CMenuBasicCallBack
{
public:
    void setPageList(TPageAttrList *pages) override { CMenuBasicCallBack::setPageList(pages); }

    void FirstPage_CallBack();
    void PrePage_CallBack();
    void NextPage_CallBack();
    void LastPage_CallBack();
    void OpenPageIndex_CallBack(int index);
    void RestorePage_CallBack();
    void MovePage_CallBack() { choosePageTool(76); }
    void EnlargePage_CallBack() { choosePageTool(77); }
    void NarrowPage_CallBack() { choosePageTool(78); }
    void FullScreenShow_CallBack() { sendUI(1, 61); }

    // Entries of the old view menu that have no effect any more.
    void ReturnPage_CallBack() {}
    void ResourcePanel_CallBack() {}
    void AnmtRuPanel_CallBack() {}
    void CommonToolBar_CallBack() {}
    void AssisToolBar_CallBack() {}
    void DrawTool_CallBack() {}
    void ScalePage_CallBack(int) {}
    void ForPage_CallBack() {}
    void AnnotationPage_CallBack() {}

private:
    void turnPage(int thumbCode, int windowCode, bool dropSelection, int index = 0);
    void choosePageTool(int kind);
};
