#include "engine/tools/TEraserAction.h"

#include "document/CCommonUse.h"
#include "document/CWorkEraser.h"
#include "document/FigureContainer.h"
#include "document/FillCost.h"
#include "document/PageEdit.h"
#include "document/TPageAttr.h"
#include "services/TkbNowSystemConfig.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>

namespace {

QRectF frameBox(const FigureContainer *c)
{
    const QPointF a = c->getCirclePoint(0);
    double l = a.x(), r = a.x(), t = a.y(), b = a.y();
    for (int i = 1; i < 4; ++i) {
        const QPointF q = c->getCirclePoint(i);
        l = qMin(l, q.x());
        r = qMax(r, q.x());
        t = qMin(t, q.y());
        b = qMax(b, q.y());
    }
    return QRectF(QPointF(l, t), QPointF(r, b)).adjusted(-1, -1, 1, 1);
}

} // namespace

TEraserAction::TEraserAction()
{
    m_bMouseDown = false;
    toInit();
}

TEraserAction::~TEraserAction()
{
    delete m_tempImage;
    delete m_outline;
}

int TEraserAction::kind() const
{
    return m_config ? m_config->eraserKind : 0;
}

void TEraserAction::enterEvent(QEvent *)
{
    SetMouseTracking(false);
    toSetCanShowPopupMenu(false);
}

void TEraserAction::setMouseCursor()
{
    SetMyCursor(kind(), 3);
}

QRectF TEraserAction::squareAround(QPointF p)
{
    return QRectF(p.x() - 3, p.y() - 3, 6, 6);
}

void TEraserAction::releaseTempImage()
{
    delete m_tempImage;
    m_tempImage = nullptr;
}

void TEraserAction::CreateTempImage(bool all)
{
    releaseTempImage();
    const int w = getPaintBoxWidth();
    const int h = getPaintBoxHeight();
    m_tempImage = new QPixmap(qMax(w, 1), qMax(h, 1));
    if (!m_pageAttri)
        return;
    QList<FigureContainer *> *list = nullptr;
    switch (getPaintBoxStyle()) {
    case 1:
        m_tempImage->fill(Qt::white);
        list = m_pageAttri->getLabelFCList();
        break;
    case 2:
        m_tempImage->fill(Qt::transparent);
        list = m_pageAttri->getFCList();
        break;
    case 3:
        m_tempImage->fill(Qt::transparent);
        list = m_pageAttri->getPlayBackLabelFCList();
        break;
    case 4:
        m_tempImage->fill(Qt::transparent);
        list = m_pageAttri->getPlayAnmtLabelFCList();
        break;
    default:
        list = m_pageAttri->getFCList();
        break;
    }
    QPainter painter(m_tempImage);
    const int style = getPaintBoxStyle();
    if (style == 0 || style == 5)
        m_pageAttri->toDrawBK(&painter, QRectF(0, 0, w, h));
    if (!list)
        return;
    const FillCost::PaintBudget fills;
    for (FigureContainer *c : *list) {
        // The area erasers' picture leaves out the ink they can cut, so a
        // cut shows at once where the square passed.
        if (!all && c->isFreehandPen() && !c->getBackground())
            continue;
        c->toDraw(&painter, false, nullptr);
    }
}

int TEraserAction::stepCount(QPointF from, QPointF to, int size)
{
    const float dx = float(from.x() - to.x());
    const float dy = float(from.y() - to.y());
    const float s = float(size);
    const int n = qMax(qRound((std::fabs(dx) + s) / s), qRound((std::fabs(dy) + s) / s));
    return qMax(n, 1);
}

void TEraserAction::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    toHideSecFrm(0);
    m_bMouseDown = true;
    const QPointF p(qRound(event->position().x()), qRound(event->position().y()));
    m_press = m_last = m_current = p;
    switch (kind()) {
    case 1: case 4: m_size = 8; CreateTempImage(false); gatherInk(); break;
    case 2: case 5: m_size = 16; CreateTempImage(false); gatherInk(); break;
    case 3: case 6: m_size = 32; CreateTempImage(false); gatherInk(); break;
    case 7: ObjEraser_Press(float(p.x()), float(p.y())); break;
    case 8: AreaCircleEraser_Press(float(p.x()), float(p.y())); break;
    case 9: AreaRectEraser_Press(float(p.x()), float(p.y())); break;
    case 10: AllObjectEraser(); break;
    default: break;
    }
}

void TEraserAction::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bMouseDown)
        return;
    const QPointF p(qRound(event->position().x()), qRound(event->position().y()));
    m_current = p;
    switch (kind()) {
    case 1: case 2: case 3: CircleEraser_Move(); break;
    case 4: case 5: case 6: RectEraser_Move(); break;
    case 8: AreaCircleEraser_Move(float(p.x()), float(p.y())); break;
    case 9: AreaRectEraser_Move(float(p.x()), float(p.y())); break;
    default: break;
    }
    m_last = p;
}

void TEraserAction::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || !m_bMouseDown)
        return;
    m_bMouseDown = false;
    switch (kind()) {
    case 9: AreaRectEraser_Up(); break;
    case 8: AreaCircleEraser_Up(); break;
    case 1: case 2: case 3: case 4: case 5: case 6:
        RePaintRegion1(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
        releaseTempImage();
        m_ink.clear();
        m_lateInk.clear();
        break;
    default:
        break;
    }
    addOneUnDo();
    toPageView(1);
    toSetCtlsEnabled();
}

void TEraserAction::CircleEraser_Move()
{
    areaStep(true);
}

void TEraserAction::RectEraser_Move()
{
    areaStep(false);
}

namespace {
constexpr int kCell = 64;
}

void TEraserAction::gatherInk()
{
    m_ink.clear();
    m_lateInk.clear();
    m_seen.clear();
    m_cols = qMax(1, (getPaintBoxWidth() + kCell - 1) / kCell);
    m_rows = qMax(1, (getPaintBoxHeight() + kCell - 1) / kCell);
    const int cells = m_cols * m_rows;
    m_cellStart = QList<int>(cells + 1, 0);
    m_cellItems.clear();
    if (!m_allFigures)
        return;
    // Two passes over the page (count per cell, then place) build the grid
    // in a single block: a press on a full page allocates almost nothing.
    m_ink.reserve(m_allFigures->size());
    for (FigureContainer *c : *m_allFigures) {
        if (c->isLabelTool() || !c->isFreehandPen())
            continue;
        m_ink.append({c->getMySizeRect2(), c});
        int x0, y0, x1, y1;
        cellsOf(m_ink.last().box, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                ++m_cellStart[y * m_cols + x + 1];
    }
    for (int i = 0; i < cells; ++i)
        m_cellStart[i + 1] += m_cellStart[i];
    m_cellItems = QList<int>(m_cellStart[cells]);
    QList<int> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (int k = 0; k < m_ink.size(); ++k) {
        int x0, y0, x1, y1;
        cellsOf(m_ink.at(k).box, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                m_cellItems[fill[y * m_cols + x]++] = k;
    }
    m_seen = QList<quint32>(m_ink.size(), 0);
}

void TEraserAction::cellsOf(const QRectF &box, int &x0, int &y0, int &x1, int &y1) const
{
    // Ink beyond the canvas goes to the border cells, so nothing is lost.
    x0 = qBound(0, int(std::floor(box.left() / kCell)), m_cols - 1);
    x1 = qBound(0, int(std::floor(box.right() / kCell)), m_cols - 1);
    y0 = qBound(0, int(std::floor(box.top() / kCell)), m_rows - 1);
    y1 = qBound(0, int(std::floor(box.bottom() / kCell)), m_rows - 1);
}

void TEraserAction::addInk(FigureContainer *c)
{
    if (c->isLabelTool() || !c->isFreehandPen())
        return;
    m_lateInk.append(int(m_ink.size()));
    m_ink.append({c->getMySizeRect2(), c});
    m_seen.append(0);
}

QList<int> TEraserAction::inkReaching(const QRectF &reach)
{
    QList<int> found;
    ++m_stamp;
    auto consider = [&](int index) {
        if (m_seen[index] == m_stamp)
            return;
        m_seen[index] = m_stamp;
        const Ink &ink = m_ink.at(index);
        if (ink.container && ink.box.intersects(reach))
            found.append(index);
    };
    if (!m_cellStart.isEmpty()) {
        int x0, y0, x1, y1;
        cellsOf(reach, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const int cell = y * m_cols + x;
                for (int i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i)
                    consider(m_cellItems[i]);
            }
        }
    }
    for (int index : std::as_const(m_lateInk))
        consider(index);
    // Topmost first, as the page is walked from its last object. (Each cut
    // is split in its own place, so the order changes no result.)
    std::sort(found.begin(), found.end(), std::greater<int>());
    return found;
}

void TEraserAction::splitCut(const QList<int> &cut)
{
    for (int k : cut) {
        FigureContainer *c = m_ink.at(k).container;
        const int at = c ? int(m_allFigures->indexOf(c)) : -1;
        if (at < 0)
            continue;
        if (c->getLocked()) {
            // A locked object is regrouped at the top of the page: the
            // whole-list pass knows how.
            CCommonUse::toUnCombinationDo(m_allFigures);
            gatherInk();
            return;
        }
        m_ink[k].container = nullptr;
        QList<FigureContainer *> pieces{c};
        CCommonUse::toUnCombinationDo(&pieces);
        m_allFigures->removeAt(at);
        for (int p = 0; p < pieces.size(); ++p) {
            m_allFigures->insert(at + p, pieces.at(p));
            addInk(pieces.at(p));
        }
    }
}

void TEraserAction::areaStep(bool round)
{
    if (!m_allFigures)
        return;
    const int s = m_size;
    const QPointF from = m_last;
    const QPointF to = m_current;
    const int n = stepCount(from, to, s);
    if (getCanAddPlayWorkList() && m_playWorkList)
        m_playWorkList->append(new CWorkEraser(kind(), from, to, to));
    QPointF t = from;
    const QPointF step((to.x() - from.x()) / n, (to.y() - from.y()) / n);
    QList<int> cut;
    for (int i = 0; i < n; ++i) {
        const QRectF square(t.x() - s / 2, t.y() - s / 2, s, s);
        QPainterPath path;
        path.addRect(square);
        const QRectF reach = square.adjusted(-1, -1, 1, 1);
        cut.clear();
        for (int k : inkReaching(reach)) {
            FigureContainer *c = m_ink.at(k).container;
            if (c->EraserPath(&path, true)) {
                c->setSelected(true);
                cut.append(k);
            }
        }
        if (!cut.isEmpty())
            splitCut(cut);
        const QRect area(qRound(square.x()) - 1, qRound(square.y()) - 1, qRound(double(s)) + 2,
                         qRound(double(s)) + 2);
        if (round)
            RePaintRegion5(QRegion(area, QRegion::Ellipse));
        else
            RePaintRegion4(area.x(), area.y(), area.width(), area.height());
        t += step;
    }
    m_last = to;
}

void TEraserAction::ObjEraser_Press(float x, float y)
{
    if (!m_allFigures)
        return;
    bool removed = false;
    const QPointF p(x, y);
    for (int i = int(m_allFigures->size()) - 1; i >= 0; --i) {
        FigureContainer *c = m_allFigures->at(i);
        // A plain object is hit only inside its frame, so a point outside
        // the frame's box needs no exact test; other kinds test themselves.
        if (typeid(*c) == typeid(FigureContainer) && !frameBox(c).contains(p))
            continue;
        const bool was = c->getSelected();
        c->toSelect(x, y);
        if (c->getSelected()) {
            m_allFigures->removeAt(i);
            if (m_selFigures)
                m_selFigures->removeAll(c);
            delete c;
            removed = true;
        } else {
            c->setSelected(was);
        }
    }
    CCommonUse::toUnCombinationDo(m_allFigures);
    if (getCanAddPlayWorkList() && m_playWorkList)
        m_playWorkList->append(new CWorkEraser(7, m_press, m_current, m_press));
    if (removed)
        RePaintRegion1(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
}

void TEraserAction::AllObjectEraser()
{
    if (!m_allFigures)
        return;
    PageEdit::aboutToChange(m_allFigures);
    bool removed = false;
    for (int i = int(m_allFigures->size()) - 1; i >= 0; --i) {
        FigureContainer *c = m_allFigures->at(i);
        if (c->getBackground())
            continue;
        m_allFigures->removeAt(i);
        if (m_selFigures)
            m_selFigures->removeAll(c);
        delete c;
        removed = true;
    }
    CCommonUse::toUnCombinationDo(m_allFigures);
    if (getCanAddPlayWorkList() && m_playWorkList)
        m_playWorkList->append(new CWorkEraser(10, m_press, m_current, m_current));
    if (removed)
        RePaintRegion1(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
}

void TEraserAction::AreaCircleEraser_Press(float x, float y)
{
    delete m_outline;
    m_outline = new QPainterPath(QPointF(x, y));
    m_outlinePoints.clear();
    m_outlinePoints.append(QPointF(x, y));
    CreateTempImage(true);
    m_pressSquare = m_prevSquare = m_curSquare = squareAround(QPointF(x, y));
}

void TEraserAction::AreaCircleEraser_Move(float x, float y)
{
    if (m_outline) {
        m_outline->lineTo(x, y);
        m_outlinePoints.append(QPointF(x, y));
    }
    AreaRectEraser_Move(x, y);
}

void TEraserAction::AreaRectEraser_Press(float x, float y)
{
    CreateTempImage(true);
    m_pressSquare = m_prevSquare = m_curSquare = squareAround(QPointF(x, y));
}

void TEraserAction::AreaRectEraser_Move(float x, float y)
{
    m_curSquare = squareAround(QPointF(x, y));
    const QRectF r = m_pressSquare.united(m_prevSquare).united(m_curSquare);
    RePaintRegion4(qRound(r.x()) - 1, qRound(r.y()) - 1, qRound(r.width()) + 2,
                   qRound(r.height()) + 2);
    m_prevSquare = m_curSquare;
}

void TEraserAction::enclosedErase(QPainterPath *path)
{
    if (!m_allFigures)
        return;
    for (int i = int(m_allFigures->size()) - 1; i >= 0; --i) {
        FigureContainer *c = m_allFigures->at(i);
        if (!c->EraserPath(path, false))
            continue;
        c->setSelected(true);
        if (c->isLabelTool() || c->isAnimation() || c->isAudioVideo() || c->isFlash()) {
            m_allFigures->removeAt(i);
            if (m_selFigures)
                m_selFigures->removeAll(c);
            delete c;
        }
    }
    CCommonUse::toUnCombinationDo(m_allFigures);
}

void TEraserAction::AreaCircleEraser_Up()
{
    if (!m_outline)
        return;
    if (m_outline->isEmpty() || m_outline->elementCount() < 4) {
        delete m_outline;
        m_outline = nullptr;
        m_outlinePoints.clear();
        releaseTempImage();
        return;
    }
    m_outline->closeSubpath();
    enclosedErase(m_outline);
    if (getCanAddPlayWorkList() && m_playWorkList)
        m_playWorkList->append(new CWorkEraser(m_outlinePoints));
    m_outlinePoints.clear();
    RePaintRegion1(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
    releaseTempImage();
    delete m_outline;
    m_outline = nullptr;
}

void TEraserAction::AreaRectEraser_Up()
{
    const QPointF p = m_press, q = m_current;
    QPainterPath path;
    path.addRect(QRectF(qMin(p.x(), q.x()), qMin(p.y(), q.y()), std::fabs(q.x() - p.x()),
                        std::fabs(q.y() - p.y())));
    if (getCanAddPlayWorkList() && m_playWorkList)
        m_playWorkList->append(new CWorkEraser(9, p, q, q));
    enclosedErase(&path);
    RePaintRegion1(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
    releaseTempImage();
}

void TEraserAction::AreaCircleEraser_ReDraw(QPainter *painter)
{
    if (m_tempImage)
        painter->drawPixmap(0, 0, *m_tempImage);
    if (!m_outline)
        return;
    painter->setPen(QPen(Qt::black, 0.8, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(*m_outline);
}

void TEraserAction::AreaRectEraser_ReDraw(QPainter *painter)
{
    if (m_tempImage)
        painter->drawPixmap(0, 0, *m_tempImage);
    if (!m_bMouseDown)
        return;
    const QPointF p = m_press, q = m_current;
    painter->setPen(QPen(Qt::black, 0.8, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    const QPointF pts[5] = {p, QPointF(p.x(), q.y()), q, QPointF(q.x(), p.y()), p};
    painter->drawPolyline(pts, 5);
}

void TEraserAction::toDraw(QPainter *painter)
{
    switch (kind()) {
    case 1: case 2: case 3: case 4: case 5: case 6:
        if (m_tempImage)
            painter->drawPixmap(0, 0, *m_tempImage);
        break;
    case 8: AreaCircleEraser_ReDraw(painter); break;
    case 9: AreaRectEraser_ReDraw(painter); break;
    default: break;
    }
}
