#include "engine/tools/TFillAction.h"

#include "document/CCommonUse.h"
#include "document/CFillAttributeClass.h"
#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/FillCost.h"
#include "document/FillFigure.h"
#include "document/GeometryPlaneSolid.h"
#include "instruments/PieBar.h"
#include "instruments/Tables.h"
#include "services/TkbNowSystemConfig.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

TFillAction::TFillAction()
{
    m_bMouseDown = false;
    toInit();
}

void TFillAction::enterEvent(QEvent *)
{
    SetMouseTracking(false);
    setMouseCursor();
    toSetCanShowPopupMenu(false);
}

void TFillAction::setMouseCursor()
{
    SetMyCursor(1, 5);
}

void TFillAction::mousePressEvent(QMouseEvent *event)
{
    toHideSecFrm(0);
    if (!(event->buttons() & Qt::LeftButton) || !m_config || !m_allFigures)
        return;
    m_bMouseDown = true;
    const QPointF p = event->position();
    if (fillObjectAt(float(p.x()), float(p.y())))
        return;
    seedFillAt(int(p.x()), int(p.y()));
}

bool TFillAction::fillObjectAt(float x, float y)
{
    CFillAttributeClass *fill = &m_config->toolFillAttri;
    // A chart takes only a plain colour (one slice, bar or its background);
    // with any other fill style it is passed over like any other object.
    const bool chartsTakeFill = fill->getFillStyle() == 1;
    for (int i = int(m_allFigures->size()) - 1; i >= 0; --i) {
        FigureContainer *c = m_allFigures->at(i);
        const bool shape = c->isGeometry();
        const bool table = c->isTables();
        const bool chart = chartsTakeFill && c->isPieBar();
        const bool region = c->isFillFigure();
        if (!shape && !table && !chart && !region)
            continue;
        c->toSelect(x, y);
        if (!c->getSelected())
            continue;
        c->setSelected(false);
        BaseFigure *figure = c->getABFList().first();
        CBasicWork *record = nullptr;
        if (shape) {
            static_cast<GeometryPlaneSolid *>(figure)->set2DFillAttri(fill);
            record = new CWorkReplace(i, c);
        } else if (table) {
            static_cast<Tables *>(figure)->setFillAttribute(fill);
            record = new CWorkReplace(i, c);
        } else if (chart) {
            static_cast<PieBar *>(figure)->FillItem(fill->getColorFillColor(), x, y);
            record = new CWorkReplace(i, c);
        } else if (fill->getFillStyle() != 0) {
            static_cast<FillFigure *>(figure)->setFillAttriObj(fill);
            record = new CWorkCreate(c);
        } else {
            m_allFigures->removeAt(i);
            if (m_selFigures)
                m_selFigures->removeAll(c);
            delete c;
            record = new CWorkDelete(i);
        }
        addOneUnDo();
        RePaintRegion1(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
        toPageView(1);
        if (getCanAddPlayWorkList() && m_playWorkList)
            m_playWorkList->append(record);
        else
            delete record;
        return true;
    }
    return false;
}

QPainterPath *TFillAction::findRegion(QImage &objects, int x, int y)
{
    if (x < 0 || y < 0 || x >= objects.width() || y >= objects.height())
        return nullptr;
    const QColor seed = objects.pixelColor(x, y);
    const QColor marker = seed.rgb() == qRgb(0, 0, 255) ? QColor(255, 0, 0) : QColor(0, 0, 255);
    QPainterPath *path = new QPainterPath;
    QVector<QPoint> seeds{QPoint(x, y)};
    CCommonUse::seedFill(seeds, path, objects, marker, seed);
    return path;
}

void TFillAction::seedFillAt(int x, int y)
{
    if (!m_showImage)
        return;
    QImage objects(m_showImage->size(), QImage::Format_ARGB32);
    objects.fill(QColor(255, 255, 255, 255));
    {
        QPainter painter(&objects);
        const FillCost::PaintBudget fills;
        for (FigureContainer *c : *m_allFigures)
            c->toDraw(&painter, true, nullptr);
    }
    QPainterPath *path = findRegion(objects, x, y);
    if (!path)
        return;
    auto *figure = new FillFigure(*path, &m_config->toolFillAttri);
    delete path;
    if (figure->getEmpty()) {
        delete figure;
        return;
    }
    auto *c = new FigureContainer(figure);
    c->setRect();
    m_allFigures->append(c);
    {
        QPainter painter(m_showImage);
        c->toDraw(&painter, true, nullptr);
    }
    addOneUnDo();
    RePaintRegion0(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
    toPageView(1);
}
