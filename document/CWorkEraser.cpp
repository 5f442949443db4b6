/*
 * Replays one recorded eraser step on a list of figure containers. toEraser stores the list and
 * picks a method by kind: kinds 1 to 6 stamp squares along a line, 7 removes what a point selects,
 * 8 and 9 erase within an area, and 10 clears all but the background. Containers removed from the
 * list are deleted here, so the list must own them. Each of these methods ends its work with
 * CCommonUse::toUnCombinationDo.
 */
#include "document/CWorkEraser.h"

#include "document/CCommonUse.h"
#include "document/FigureContainer.h"
#include "document/DocStream.h"

#include <QDataStream>
#include <QPainterPath>
#include <cmath>

namespace {

// A pointer step spans at most a few screens; a stored step that would need
// more stamps than this comes from a damaged file and must not stall playback.
constexpr int kMaxStamps = 10000;

} // namespace

CWorkEraser::CWorkEraser(int kind, QPointF point1, QPointF point2, QPointF point3)
    : m_kind(kind), m_point1(point1), m_point2(point2), m_point3(point3)
{
}

// An outline belongs to kind 8 only, so the kind is fixed here and the three points stay at the
// origin.
CWorkEraser::CWorkEraser(QList<QPointF> outline)
    : m_kind(8), m_outline(outline)
{
}

CBasicWork *CWorkEraser::Clone()
{
    CWorkEraser *copy = new CWorkEraser(m_kind, m_point1, m_point2, m_point3);
    copy->m_outline = m_outline;
    return copy;
}

void CWorkEraser::SaveToStream(QDataStream *stream)
{
    // The head goes first; LoadFromStream starts after it, at the kind.
    writeHead(stream, WorkEraser);
    QDataStream &out = *stream;
    out << qint32(m_kind) << m_point1 << m_point2 << m_point3;
    out << qint32(m_outline.size());
    for (const QPointF &p : m_outline)
        out << p;
}

bool CWorkEraser::LoadFromStream(QDataStream *stream, float)
{
    QDataStream &in = *stream;
    qint32 kind = 0;
    DocIn(stream) >> kind >> m_point1 >> m_point2 >> m_point3;
    m_kind = kind;
    // Written as a signed number but read as unsigned, so a stored -1 becomes 4294967295 and is
    // far too large for the size check below. A point takes 16 bytes, as two doubles.
    quint32 count = 0;
    in >> count;
    m_outline.clear();
    if (!DocStream::ok(stream) || !DocStream::countFits(stream, qint64(count), 16))
        return false;
    m_outline.reserve(int(count));
    DocIn points(stream);
    // The status is tested each round, so a stream that fails midway ends the loop at once.
    for (quint32 i = 0; i < count && DocStream::ok(stream); ++i) {
        QPointF p;
        points >> p;
        m_outline.append(p);
    }
    return DocStream::ok(stream);
}

int CWorkEraser::getEraserSize() const
{
    switch (m_kind) {
    case 2:
    case 5: return 16;
    case 3:
    case 6: return 32;
    default: return 8;
    }
}

void CWorkEraser::toEraser(QList<FigureContainer *> *list)
{
    // Kept for the methods below, which use it without a null check and so must be reached through
    // here.
    m_currentList = list;
    if (!list)
        return;
    switch (m_kind) {
    case 1:
    case 2:
    case 3: CircleEraser_Move(); break;
    case 4:
    case 5:
    case 6: RectEraser_Move(); break;
    case 7: ObjEraser(); break;
    case 8: AreaCircleEraser(); break;
    case 9: AreaRectEraser(); break;
    case 10: AllObjectEraser(); break;
    default: break;
    }
}

QList<QRectF> CWorkEraser::stampRects() const
{
    QList<QRectF> rects;
    if (m_kind < 1 || m_kind > 6)
        return rects;
    const int s = getEraserSize();
    const float dx = float(m_point1.x() - m_point2.x());
    const float dy = float(m_point1.y() - m_point2.y());
    // With point 1 and both differences finite, point 2 is finite as well.
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(m_point1.x()) || !std::isfinite(m_point1.y()))
        return rects;
    const float fs = float(s);
    // Chooses enough stamps to leave no gap. With size 8, from (0, 0) to (20, 0), this gives
    // floor(28 / 8 + 0.5) = 4 across and 1 down, so 4 stamps are centred at x 0, 5, 10 and 15.
    const float nx = std::floor((std::fabs(dx) + fs) / fs + 0.5f);
    const float ny = std::floor((std::fabs(dy) + fs) / fs + 0.5f);
    const float nf = std::max(std::max(nx, ny), 1.0f);
    // Compared while still a float, because converting a float beyond the range of int is
    // undefined.
    const int n = nf > float(kMaxStamps) ? kMaxStamps : int(nf);
    const float stepX = -dx / float(n);
    const float stepY = -dy / float(n);
    float x = float(m_point1.x());
    float y = float(m_point1.y());
    const int half = s / 2;
    for (int i = 0; i < n; ++i) {
        rects.append(QRectF(double(x) - half, double(y) - half, s, s));
        x += stepX;
        y += stepY;
    }
    return rects;
}

void CWorkEraser::stampAlongPath()
{
    const QList<QRectF> stamps = stampRects();
    // Each square is applied to the whole list before the next one, in the order of the stroke.
    for (const QRectF &r : stamps) {
        QPainterPath path;
        path.addRect(r);
        for (int i = m_currentList->size() - 1; i >= 0; --i) {
            FigureContainer *fc = m_currentList->at(i);
            if (fc->isLabelTool() || !fc->isFreehandPen())
                continue;
            if (fc->EraserPath(&path, true))
                fc->setSelected(true);
        }
        CCommonUse::toUnCombinationDo(m_currentList);
    }
}

void CWorkEraser::CircleEraser_Move()
{
    // The replay cuts with the same square as the square eraser of that size.
    stampAlongPath();
}

void CWorkEraser::RectEraser_Move()
{
    stampAlongPath();
}

void CWorkEraser::ObjEraser()
{
    const float x = float(m_point3.x());
    const float y = float(m_point3.y());
    // Walks backwards, so removing an entry does not shift those still to be visited.
    for (int i = m_currentList->size() - 1; i >= 0; --i) {
        FigureContainer *fc = m_currentList->at(i);
        // toSelect serves as the hit test and may change the selected flag, so the old value is
        // put back on containers that stay.
        const bool wasSelected = fc->getSelected();
        fc->toSelect(x, y);
        if (fc->getSelected()) {
            m_currentList->removeAt(i);
            delete fc;
        } else {
            fc->setSelected(wasSelected);
        }
    }
    CCommonUse::toUnCombinationDo(m_currentList);
}

void CWorkEraser::eraseWithArea(const QPainterPath &area)
{
    // EraserPath takes a pointer to a path it may modify, so it gets a copy.
    QPainterPath path = area;
    for (int i = m_currentList->size() - 1; i >= 0; --i) {
        FigureContainer *fc = m_currentList->at(i);
        if (!fc->EraserPath(&path, false))
            continue;
        fc->setSelected(true);
        // These kinds are removed whole once the area touches them; others stay in the list,
        // marked as selected.
        if (fc->isLabelTool() || fc->isAnimation() || fc->isAudioVideo() || fc->isFlash()) {
            m_currentList->removeAt(i);
            delete fc;
        }
    }
    CCommonUse::toUnCombinationDo(m_currentList);
}

void CWorkEraser::AreaCircleEraser()
{
    if (m_outline.size() < 2)
        return;
    QPainterPath path(m_outline.first());
    for (int i = 1; i < m_outline.size(); ++i)
        path.lineTo(m_outline.at(i));
    // Joins the last point to the first, so that the outline encloses an area.
    path.closeSubpath();
    eraseWithArea(path);
}

void CWorkEraser::AreaRectEraser()
{
    // The corners may come in any order: (50, 40) and (10, 90) give a rectangle at (10, 40), 40
    // wide and 50 high.
    const double left = qMin(m_point1.x(), m_point2.x());
    const double top = qMin(m_point1.y(), m_point2.y());
    QPainterPath path;
    path.addRect(QRectF(left, top, std::fabs(m_point2.x() - m_point1.x()),
                        std::fabs(m_point2.y() - m_point1.y())));
    eraseWithArea(path);
}

void CWorkEraser::AllObjectEraser()
{
    for (int i = m_currentList->size() - 1; i >= 0; --i) {
        FigureContainer *fc = m_currentList->at(i);
        if (!fc->getBackground()) {
            m_currentList->removeAt(i);
            delete fc;
        }
    }
    CCommonUse::toUnCombinationDo(m_currentList);
}
