/*
 * Saves, loads, clones and applies the logged edits that concern the page as a whole. Each record
 * writes its head and then its body, reads back only the body, and acts through a TPageAttr
 * pointer; a null page makes the call do nothing. CWorkPageFill is the one record here that owns
 * an object, while the others hold plain values or none.
 */
#include "document/CWorkPage.h"

#include "document/CFillAttributeClass.h"
#include "document/DocStream.h"
#include "document/TPageAttr.h"

#include <QDataStream>

// ---------------------------------------------------------------- 16 page fill

CWorkPageFill::CWorkPageFill(CFillAttributeClass *fill)
    : m_fill(fill ? fill->Clone() : nullptr)
{
}

CWorkPageFill::~CWorkPageFill()
{
    delete m_fill;
}

// The constructor clones the fill it is given, so the copy and the original each own one.
CBasicWork *CWorkPageFill::Clone()
{
    return new CWorkPageFill(m_fill);
}

void CWorkPageFill::SaveToStream(QDataStream *stream)
{
    writeHead(stream, WorkPageFill);
    if (m_fill) {
        m_fill->SaveToStream(stream);
    } else {
        // A record always carries a fill record; an empty one writes the defaults.
        CFillAttributeClass empty(false);
        empty.SaveToStream(stream);
    }
}

// Starts from a fresh fill object, so nothing of the earlier one survives, even when the read
// fails.
bool CWorkPageFill::LoadFromStream(QDataStream *stream, float version)
{
    delete m_fill;
    m_fill = new CFillAttributeClass(false);
    return m_fill->LoadFromStream(stream, version) && DocStream::ok(stream);
}

// The fill passed to the page is the record's own, which the record's destructor deletes.
void CWorkPageFill::toPageFill(TPageAttr *page)
{
    if (page && m_fill)
        page->toSetFillAttri(m_fill);
}

// ---------------------------------------------------------------- 17 restore

CBasicWork *CWorkPageRestore::Clone()
{
    return new CWorkPageRestore();
}

void CWorkPageRestore::SaveToStream(QDataStream *stream)
{
    writeHead(stream, WorkPageRestore);
}

// There is no body to read, so this only reports whether the stream is still good after the head.
bool CWorkPageRestore::LoadFromStream(QDataStream *stream, float)
{
    return DocStream::ok(stream);
}

void CWorkPageRestore::toRestorePage(TPageAttr *page)
{
    if (page)
        page->ZoomScaleMultiple(1.0f);
}

// ---------------------------------------------------------------- 18 zoom step

CBasicWork *CWorkPageZoomInOut::Clone()
{
    return new CWorkPageZoomInOut(m_kind, m_point);
}

void CWorkPageZoomInOut::SaveToStream(QDataStream *stream)
{
    writeHead(stream, WorkPageZoomInOut);
    *stream << qint32(m_kind) << m_point;
}

bool CWorkPageZoomInOut::LoadFromStream(QDataStream *stream, float)
{
    qint32 kind = 0;
    DocIn(stream) >> kind >> m_point;
    m_kind = kind;
    return DocStream::ok(stream);
}

// A step is dropped when the page says it cannot zoom further that way. Kind 0 zooms in; 1, or any
// other value, zooms out.
void CWorkPageZoomInOut::toZoomPage(TPageAttr *page)
{
    if (!page)
        return;
    if (m_kind == 0) {
        if (page->getCanZoomIn())
            page->ZoomInForPoint(m_point);
    } else if (page->getCanZoomOut()) {
        page->ZoomOutForPoint(m_point);
    }
}

// ---------------------------------------------------------------- 19 drag

CBasicWork *CWorkPageDrag::Clone()
{
    return new CWorkPageDrag(m_dx, m_dy);
}

void CWorkPageDrag::SaveToStream(QDataStream *stream)
{
    writeHead(stream, WorkPageDrag);
    *stream << double(m_dx) << double(m_dy);
}

// Reads two doubles, as SaveToStream writes them, and narrows them to the floats kept in memory.
bool CWorkPageDrag::LoadFromStream(QDataStream *stream, float)
{
    double dx = 0, dy = 0;
    DocIn(stream) >> dx >> dy;
    m_dx = float(dx);
    m_dy = float(dy);
    return DocStream::ok(stream);
}

void CWorkPageDrag::toDragPage(TPageAttr *page)
{
    if (page)
        page->PageMove(m_dx, m_dy, false);
}
