/*
 * Declares the logged edits of the page itself: its fill, its zoom and its position. Each class
 * derives from CBasicWork for cloning and streaming and adds one method that applies the edit to a
 * TPageAttr. None of them refers to figures or list positions.
 */
#pragma once

#include "document/CBasicWork.h"

#include <QPointF>

class CFillAttributeClass;
class TPageAttr;

// Id 16: the page given a new background fill.
class CWorkPageFill : public CBasicWork
{
public:
    CWorkPageFill() = default;
    // Clones the fill, so the caller keeps its own; null is accepted.
    explicit CWorkPageFill(CFillAttributeClass *fill);
    ~CWorkPageFill() override;
    CBasicWork *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint16 getWorkId() const override { return WorkPageFill; }
    void toPageFill(TPageAttr *page);
    // Owned by the record and replaced by LoadFromStream, so do not delete the pointer or keep it
    // past a load.
    CFillAttributeClass *getFill() const { return m_fill; }

private:
    CFillAttributeClass *m_fill = nullptr;
};

// Id 17: the page zoom restored to 100%.
class CWorkPageRestore : public CBasicWork
{
public:
    CWorkPageRestore() = default;
    // With no fields to copy, a clone is simply a new record.
    CBasicWork *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint16 getWorkId() const override { return WorkPageRestore; }
    void toRestorePage(TPageAttr *page);
};

// Id 18: one zoom step; kind 0 zooms in, any other kind zooms out.
class CWorkPageZoomInOut : public CBasicWork
{
public:
    CWorkPageZoomInOut() = default;
    CWorkPageZoomInOut(int kind, QPointF point) : m_kind(kind), m_point(point) {}
    CBasicWork *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint16 getWorkId() const override { return WorkPageZoomInOut; }
    void toZoomPage(TPageAttr *page);
    int getKind() const { return m_kind; }
    QPointF getPoint() const { return m_point; }

private:
    int m_kind = 0;
    // The point handed to the page's zoom call in either direction.
    QPointF m_point;
};

// Id 19: one drag step of the whole page.
class CWorkPageDrag : public CBasicWork
{
public:
    CWorkPageDrag() = default;
    CWorkPageDrag(float dx, float dy) : m_dx(dx), m_dy(dy) {}
    CBasicWork *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint16 getWorkId() const override { return WorkPageDrag; }
    void toDragPage(TPageAttr *page);
    float getDx() const { return m_dx; }
    float getDy() const { return m_dy; }

private:
    // Offsets for this step only, so replaying a longer drag takes its records one after another.
    float m_dx = 0.0f;
    float m_dy = 0.0f;
};
