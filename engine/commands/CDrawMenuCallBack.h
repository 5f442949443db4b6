#pragma once

#include "engine/commands/CMenuBasicCallBack.h"

// Choosing the drawing tool: kind (and shape id or eraser type) into the live
// configuration, the tool's attribute bar, all inside the change bracket.
class CDrawMenuCallBack : public CMenuBasicCallBack
{
public:
    void setPageList(TPageAttrList *pages) override { CMenuBasicCallBack::setPageList(pages); }

    void Select_CallBack();
    void Pencil_CallBack(bool showBar = true);
    void Pen_CallBack() { chooseTool(2, 2); }
    void BrushPen_CallBack() { chooseTool(3, 3); }
    void RowPen_CallBack() { chooseTool(4, 4); }
    void RowBrush_CallBack() { chooseTool(5, 5); }

private:
    void chooseTool(int kind, int bar);
};
