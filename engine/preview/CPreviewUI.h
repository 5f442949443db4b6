/*
 * Declares the widget that ties a page to its picture and its name; order, canvas and manager come
 * in through the constructor, the page only later through SetNowPageAttri.
 */
#pragma once

#include <QWidget>

class QPaintbox;
class TPageAttr;
class CPreviewManage;
class CPreviewPaintBox;
class CPageName;

// One thumbnail cell: the page's picture above its name.
class CPreviewUI : public QWidget
{
    Q_OBJECT
public:
    CPreviewUI(int order, int width, int height, QPaintbox *canvas, CPreviewManage *panel,
               QWidget *parent);

    CPreviewPaintBox *getPreviewPaintbox() const { return paintBox; }
    CPageName *getPageNameLabel() const { return nameLabel; }
    int getOrd() const { return order; }
    void SetOrd(int ord);
    void SetSelected(bool on);
    void SetNowPageAttri(TPageAttr *page);
    TPageAttr *getPageAttri() const { return pageAttri; }
    void SetPreviewManage(CPreviewManage *p);

private:
    // Stays null until SetNowPageAttri is called, so getPageAttri can return null on a new cell.
    TPageAttr *pageAttri = nullptr;
    CPreviewPaintBox *paintBox = nullptr;
    CPageName *nameLabel = nullptr;
    QPaintbox *mainCanvas = nullptr;
    int order = 0;
    CPreviewManage *panel = nullptr;
};
