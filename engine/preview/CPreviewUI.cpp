/*
 * Builds a preview cell from a paint box and a name label, then passes later changes of order,
 * selection, page and manager down to them so that the cell and its children agree.
 */
#include "engine/preview/CPreviewUI.h"

#include "engine/preview/CPageName.h"
#include "engine/preview/CPreviewPaintBox.h"

CPreviewUI::CPreviewUI(int ord, int w, int h, QPaintbox *canvas, CPreviewManage *p, QWidget *parent)
    : QWidget(parent), mainCanvas(canvas), order(ord), panel(p)
{
    paintBox = new CPreviewPaintBox(this, canvas, ord, p);
    nameLabel = new CPageName(this);
    setGeometry(10, 10, w, h);
    // The name strip takes the bottom 25 pixels: with h = 200 it starts at 175 and the picture
    // above is 175 high.
    nameLabel->setGeometry(0, h - 25, w, 25);
    paintBox->setMyGeometry(0, 0, w, h - 25);
}

void CPreviewUI::SetOrd(int ord)
{
    order = ord;
    paintBox->SetOrd(ord);
}

void CPreviewUI::SetSelected(bool on)
{
    paintBox->SetSelected(on);
}

void CPreviewUI::SetNowPageAttri(TPageAttr *page)
{
    pageAttri = page;
    paintBox->SetNowPageAttri(page);
    nameLabel->SetNowPageAttri(page);
}

void CPreviewUI::SetPreviewManage(CPreviewManage *p)
{
    panel = p;
    paintBox->SetPreviewManage(p);
}
