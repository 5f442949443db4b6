/*
 * Turns pointer events into straight lines, plane shapes and polylines on the page. A press builds
 * a figure from the live configuration and hands it to toStartNewObject; later events reach it
 * through m_nowContainer, with a painter on m_showImage, while toDraw paints the live preview. The
 * first two tools finish on release, whereas a polyline lives across several presses and finishes
 * when the figure reports itself complete or toEndElasticLineDraw is called. Finishing redraws the
 * figure, adds an undo step and, while recording is on, appends a CWorkCreate.
 */
#include "engine/tools/TLineShapeActions.h"

#include "document/CWorkObject.h"
#include "document/ElasticLine.h"
#include "document/FigureContainer.h"
#include "document/GeometryPlaneSolid.h"
#include "document/StraightLine.h"
#include "services/OSInfo.h"
#include "services/TkbNowSystemConfig.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

QColor toolColour(TkbNowSystemConfig *config)
{
    return TPaintBoxAbstractAction::getPenColor(config->drawColor, config->windowMode,
                                                OSInfo::isLinux());
}

// The casts drop the fraction instead of rounding, so a region at x 10.7 with width 20.9 is passed
// on as 10 and 20.
void repaintTruncated(TPaintBoxAbstractAction *tool, const QRectF &r)
{
    tool->RePaintRegion2(int(r.x()), int(r.y()), int(r.width()), int(r.height()));
}

} // namespace

// ---------------------------------------------------------------- straight line

TStraightLineAction::TStraightLineAction()
{
    toInit();
}

void TStraightLineAction::toDraw(QPainter *painter)
{
    // The preview exists only between press and release. The release clears m_bMouseDown before it
    // draws the final line, so later paints no longer add the line from here.
    if (m_bMouseDown && m_nowContainer)
        m_nowContainer->toDraw(painter, false, getDrawBrush());
}

void TStraightLineAction::mousePressEvent(QMouseEvent *event)
{
    // All checks come before any state changes, so a rejected press creates no figure and leaves
    // m_bMouseDown as it was.
    if (event->button() == Qt::RightButton || !m_config || !m_allFigures || !m_showImage)
        return;
    toHideSecFrm(0);
    m_bMouseDown = true;
    auto *line = new StraightLine(toolColour(m_config), m_config->drawWidth,
                                  m_config->lineStartArrow, m_config->lineEndArrow,
                                  m_config->lineUnit, m_config->lineDecimals,
                                  m_config->lineShowLength, m_config->lineDashStyle);
    toStartNewObject(line, event->position());
}

void TStraightLineAction::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bMouseDown || !m_nowContainer || !m_showImage)
        return;
    // The region is read before the figure changes and united with the one afterwards, so the
    // strip the line has just left is repainted as well as the one it now covers.
    const QRectF before = m_nowContainer->getDrawRegion();
    {
        // The inner block ends the painter before the repaint, because Qt allows only one active
        // painter on a paint device at a time.
        QPainter painter(m_showImage);
        m_nowContainer->toDraw_MouseMove(&painter, event->position(), nullptr);
    }
    repaintTruncated(this, before.united(m_nowContainer->getDrawRegion()));
}

void TStraightLineAction::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || !m_bMouseDown || !m_nowContainer || !m_showImage)
        return;
    m_bMouseDown = false;
    {
        QPainter painter(m_showImage);
        // The release point goes in first, so setRect and the final drawing both work on the
        // finished geometry. The undo step and the record follow later for the same reason.
        m_nowContainer->toDraw_MouseUp(&painter, event->position());
        m_nowContainer->setRect();
        m_nowContainer->toDraw(&painter, true, getDrawBrush());
    }
    addOneUnDo();
    if (getCanAddPlayWorkList() && m_playWorkList)
        m_playWorkList->append(new CWorkCreate(m_nowContainer));
    toPageView(0);
    toSetBrush();
    toSetCtlsEnabled();
}

void TStraightLineAction::enterEvent(QEvent *)
{
    SetMouseTracking(false);
    toSetCanShowPopupMenu(false);
}

void TStraightLineAction::setMouseCursor()
{
    SetMyCursor(1, 1);
}

// ---------------------------------------------------------------- plane shapes

TGeometryPlaneSolidAction::TGeometryPlaneSolidAction()
{
    toInit();
}

void TGeometryPlaneSolidAction::toDraw(QPainter *painter)
{
    // m_shaping is set on press and cleared on release before the final drawing, which limits this
    // preview to the time the shape is being pulled open.
    if (m_shaping && m_nowContainer)
        m_nowContainer->toDraw(painter, false, nullptr);
}

void TGeometryPlaneSolidAction::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || !m_config || !m_allFigures || !m_showImage)
        return;
    toHideSecFrm(0);
    m_bMouseDown = true;
    m_shaping = true;
    auto *shape = new GeometryPlaneSolid(toolColour(m_config), m_config->drawWidth,
                                         m_config->shapeStyle, m_config->shapeRightShow,
                                         m_config->polygonEdgeCount, m_config->shapeUnit,
                                         m_config->shapeDecimals, m_config->shapeShowReadout);
    toStartNewObject(shape, event->position());
}

void TGeometryPlaneSolidAction::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bMouseDown || !m_nowContainer || !m_showImage)
        return;
    {
        QPainter painter(m_showImage);
        m_nowContainer->toDraw_MouseMove(&painter, event->position(), nullptr);
    }
    repaintTruncated(this, m_nowContainer->getDrawRegion());
}

void TGeometryPlaneSolidAction::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || !m_bMouseDown || !m_nowContainer || !m_showImage)
        return;
    m_bMouseDown = false;
    m_shaping = false;
    {
        QPainter painter(m_showImage);
        m_nowContainer->toDraw_MouseUp(&painter, event->position());
        m_nowContainer->setRect();
        m_nowContainer->toDraw(&painter, true, nullptr);
    }
    addOneUnDo();
    RePaintRegion0(0, 0, m_showImage->width(), m_showImage->height());
    toPageView(0);
    if (getCanAddPlayWorkList() && m_playWorkList)
        m_playWorkList->append(new CWorkCreate(m_nowContainer));
    toSetCtlsEnabled();
}

void TGeometryPlaneSolidAction::enterEvent(QEvent *)
{
    SetMouseTracking(false);
    toSetCanShowPopupMenu(false);
}

void TGeometryPlaneSolidAction::setMouseCursor()
{
    SetMyCursor(1, 1);
}

// ---------------------------------------------------------------- elastic line

TElasticLineAction::TElasticLineAction()
{
    toInit();
}

void TElasticLineAction::toDraw(QPainter *painter)
{
    // m_line stays set between clicks, so the preview goes on while no button is held down.
    if (m_line && m_nowContainer)
        m_nowContainer->toDraw(painter, false, nullptr);
}

void TElasticLineAction::mousePressEvent(QMouseEvent *event)
{
    if (!m_config || !m_allFigures || !m_showImage)
        return;
    toHideSecFrm(0);
    m_bMouseDown = true;
    const QPointF p = event->position();
    // Either condition starts a new figure: m_finished is true before the first line, and m_line
    // is null once a line has been completed. The first point travels through toStartNewObject,
    // which is why this branch returns without calling toDraw_MouseDown.
    if (m_finished || !m_line) {
        // The figure keeps the number it is given; the eraser kind at the
        // start is what it has always been handed.
        m_line = new ElasticLine(toolColour(m_config), m_config->drawWidth, m_config->eraserKind);
        toStartNewObject(m_line, p);
        m_finished = m_line->isFinish();
        return;
    }
    QPainter painter(m_showImage);
    // A later press hands its point to the open figure, and the figure itself decides whether that
    // point finishes it.
    m_nowContainer->toDraw_MouseDown(&painter, p);
    m_finished = m_line->isFinish();
    if (m_finished) {
        m_nowContainer->setRect();
        m_nowContainer->toDraw(&painter, true, nullptr);
        // This painter would otherwise live to the end of the function, so it is ended by hand
        // before the repaint and the calls that follow.
        painter.end();
        RePaintRegion0(0, 0, m_showImage->width(), m_showImage->height());
        addOneUnDo();
        toPageView(0);
        if (getCanAddPlayWorkList() && m_playWorkList)
            m_playWorkList->append(new CWorkCreate(m_nowContainer));
        // Clearing the pointer makes isDrawing() false and lets the next press start a new figure.
        // The figure itself is not deleted here.
        m_line = nullptr;
        toSetCtlsEnabled();
        return;
    }
    // A line that is still open gets a move at the click point at once, so it is up to date before
    // its region is read and repainted.
    m_nowContainer->toDraw_MouseMove(&painter, p, nullptr);
    painter.end();
    repaintTruncated(this, m_nowContainer->getDrawRegion());
}

void TElasticLineAction::mouseMoveEvent(QMouseEvent *event)
{
    // The test is on m_line and not on m_bMouseDown, because the open line follows the pointer
    // with no button held. Qt sends such moves only while mouse tracking is on, which enterEvent
    // sees to.
    if (!m_line || !m_nowContainer || !m_showImage)
        return;
    {
        QPainter painter(m_showImage);
        m_nowContainer->toDraw_MouseMove(&painter, event->position(), nullptr);
    }
    repaintTruncated(this, m_nowContainer->getDrawRegion());
}

void TElasticLineAction::mouseReleaseEvent(QMouseEvent *)
{
    m_bMouseDown = false;
}

void TElasticLineAction::mouseDoubleClickEvent(QMouseEvent *)
{
    // For two quick clicks Qt sends press, release, double click, release. The first click has
    // therefore already passed through mousePressEvent, and the second only ends the line.
    toEndElasticLineDraw();
}

// Does nothing when no line is open. completeLine clears m_line, so a second call in a row returns
// at once and adds no further undo step or record.
void TElasticLineAction::toEndElasticLineDraw()
{
    if (!m_line || !m_nowContainer)
        return;
    m_line->toFinishMouseDraw();
    m_finished = m_line->isFinish();
    // Without an image only the drawing is left out; the rectangle is still set and the line is
    // still completed.
    if (m_showImage) {
        QPainter painter(m_showImage);
        m_nowContainer->setRect();
        m_nowContainer->toDraw(&painter, true, nullptr);
    } else {
        m_nowContainer->setRect();
    }
    completeLine();
}

void TElasticLineAction::completeLine()
{
    if (m_showImage)
        RePaintRegion0(0, 0, m_showImage->width(), m_showImage->height());
    addOneUnDo();
    toPageView(0);
    if (getCanAddPlayWorkList() && m_playWorkList)
        m_playWorkList->append(new CWorkCreate(m_nowContainer));
    toSetCtlsEnabled();
    // Cleared last, so isDrawing() still answers true to anything the calls above set off.
    m_line = nullptr;
}

void TElasticLineAction::enterEvent(QEvent *)
{
    SetMouseTracking(true);
    toSetCanShowPopupMenu(false);
}

void TElasticLineAction::setMouseCursor()
{
    SetMyCursor(1, 1);
}

// ---------------------------------------------------------------- function, one right click

void TFunctionAction::mousePressEvent(QMouseEvent *)
{
    toHideSecFrm(0);
    m_bMouseDown = true;
}

void TFunctionAction::mouseReleaseEvent(QMouseEvent *)
{
    m_bMouseDown = false;
}
