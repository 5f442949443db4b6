/*
 * Owns the document's pages and its page-number settings, and deletes both when they are cleared
 * or replaced. Methods that add or drop pages refresh the cached count, which changes made
 * directly through getPageList() bypass. Adding, inserting, deleting and swapping also move the
 * current index.
 */
#include "document/TPageAttrList.h"

#include "document/DocumentPassword.h"
#include "document/TPageAttr.h"
#include "document/TPageNumAttr.h"

TPageAttrList::TPageAttrList()
    : pages(new QList<TPageAttr *>()), pageNumAttr(new TPageNumAttr())
{
}

TPageAttrList::~TPageAttrList()
{
    ClearItem();
    delete pages;
    delete pageNumAttr;
}

void TPageAttrList::AddPage(TPageAttr *page)
{
    if (!page)
        return;
    pages->append(page);
    syncCount();
    current = pageCount - 1;
}

void TPageAttrList::InsertPage(int index, TPageAttr *page)
{
    if (!page || index < 0)
        return;
    // An index past the end appends: with 3 pages, 7 becomes 3.
    if (index > pages->size())
        index = int(pages->size());
    pages->insert(index, page);
    syncCount();
    current = index;
}

void TPageAttrList::DeletePage(int index)
{
    if (index < 0 || index >= pages->size())
        return;
    delete pages->takeAt(index);
    syncCount();
    // Selects the page before the deleted one: deleting 3 selects 2, while deleting 0 stays on 0
    // if pages remain.
    current = (index == 0 && pageCount > 0) ? 0 : index - 1;
}

void TPageAttrList::ReMoveAtItem(int index)
{
    if (index < 0 || index >= pages->size())
        return;
    // The page is not deleted, so the caller must hold its pointer and now owns it.
    pages->removeAt(index);
    syncCount();
}

void TPageAttrList::MovePage(int from, int to)
{
    if (from < 0 || from >= pages->size() || to < 0 || to >= pages->size())
        return;
    // Exchanges two pages without shifting those between: A B C with 0 and 2 becomes C B A.
    pages->swapItemsAt(from, to);
    current = to;
}

void TPageAttrList::ClearItem()
{
    while (!pages->isEmpty())
        delete pages->takeFirst();
    syncCount();
    password.clear();
    delete pageNumAttr;
    // A fresh object keeps the pointer valid for later callers and the destructor.
    pageNumAttr = new TPageNumAttr();
}

bool TPageAttrList::CloseFile()
{
    ClearItem();
    needsSave = false;
    setSaveFilePath(QString());
    return true;
}

void TPageAttrList::toDrawCanvas(int index, QPainter *painter)
{
    if (index < 0 || index >= pages->size())
        return;
    pages->at(index)->toDrawCanvas(painter);
}

void TPageAttrList::setPassWord(QString text)
{
    // Typed text is hashed whatever it looks like, a digest included.
    if (text.isEmpty())
        password.clear();
    else
        password = DocumentPassword::makeDigest(text);
}

void TPageAttrList::setStoredPassWord(const QString &field)
{
    // Hashing a digest again would make the real password fail.
    if (DocumentPassword::isDigest(field))
        password = field;
    else
        setPassWord(field);
}

bool TPageAttrList::checkPassWord(const QString &entered) const
{
    return DocumentPassword::verify(entered, password);
}

void TPageAttrList::setPageNumAttr(TPageNumAttr *attr)
{
    // Passing the object already held must do nothing, or it would be deleted and then kept.
    if (!attr || attr == pageNumAttr)
        return;
    delete pageNumAttr;
    pageNumAttr = attr;
}
