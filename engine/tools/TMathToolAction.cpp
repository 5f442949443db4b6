/*
 * Places measuring instruments on the page in one of two ways. Kinds 63 to 66 are created, added
 * to the page and recorded within a single press, and the release then switches back to selection.
 * The other kinds stay in m_nowContainer with m_bFinished false, receive further presses and
 * moves, and join the page through commitLabel once a press finds them finished. Until then toDraw
 * shows them live.
 */
#include "engine/tools/TMathToolAction.h"

#include "document/CWorkObject.h"
#include "instruments/AngleLabel.h"
#include "instruments/DimensionLabel.h"
#include "instruments/Dividers.h"
#include "instruments/Protractor.h"
#include "instruments/RightTriangle.h"
#include "instruments/Ruler.h"
#include "services/OSInfo.h"
#include "services/TkbNowSystemConfig.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

TMathToolAction::TMathToolAction()
{
    m_bFinished = true;
    m_bMouseDown = false;
    toInit();
}

TMathToolAction::~TMathToolAction()
{
    // A label still waiting for clicks never reached the page list.
    if (!m_bFinished)
        delete m_nowContainer;
}

// Gives null only when there is no configuration; otherwise the caller gets a new object that is
// not yet on the page. Kinds outside 61 to 66 take the default branch, so 60 and any unknown
// number both give a length label.
FigureContainer *TMathToolAction::createInstrument(QPointF p) const
{
    if (!m_config)
        return nullptr;
    const TkbNowSystemConfig &c = *m_config;
    const QColor colour = getPenColor(c.drawColor, c.windowMode, OSInfo::isLinux());
    const float x = float(p.x()), y = float(p.y());
    switch (c.instrumentKind) {
    case 61:
        return new AngleLabel(colour, c.drawWidth, c.angleLabelDecimals);
    case 62:
        return new Dividers(colour, c.drawWidth, c.dividersUnit, c.dividersDecimals,
                            c.dividersStyle);
    case 63:
        return new Ruler(colour, c.rulerUnit, c.rulerDecimals, x, y, 420, 75);
    // A press at (350.6, 300.2) gives left 150 and top 100. With a size of 400 by 200 the middle
    // of the bottom edge is then (350, 300).
    case 64:
        // The press becomes the middle of the straight edge, in whole pixels.
        return new Protractor(colour, float(int(x) - 200), float(int(y) - 200), 400, 200,
                              c.protractorStyle);
    case 65:
        return new RightTriangle45(colour, c.triangle45Unit, c.triangle45Decimals, x, y, 242, 242);
    case 66:
        return new RightTriangle30(colour, c.triangle30Unit, c.triangle30Decimals, x, y, 242,
                                   RightTriangle30::PlacedHeight);
    default:
        return new DimensionLabel(colour, c.drawWidth, c.dimensionLabelUnit,
                                  c.dimensionLabelDecimals);
    }
}

// Needs a non-null instrument, a page list and an image. mousePressEvent checks the configuration,
// the list and the image first, and a missing configuration is the one case in which
// createInstrument gives null.
void TMathToolAction::placeWhole(FigureContainer *instrument)
{
    SetMouseTracking(false);
    m_nowContainer = instrument;
    instrument->setRect();
    m_allFigures->append(instrument);
    {
        QPainter painter(m_showImage);
        instrument->toDraw(&painter, false, nullptr);
    }
    RePaintRegion0(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
    addOneUnDo();
    toSetCtlsEnabled();
    toPageView(0);
    if (getCanAddPlayWorkList() && m_playWorkList)
        m_playWorkList->append(new CWorkCreate(instrument));
    // The switch is only noted here and carried out by mouseReleaseEvent, so the tool is not
    // changed while its press is still being handled.
    m_bBackToSelection = true;
}

// Must run once per label, since each call appends to the page list. The append comes before the
// undo step and the record, so both are made with the label already on the page.
void TMathToolAction::commitLabel()
{
    {
        QPainter painter(m_showImage);
        m_nowContainer->toDraw(&painter, true, nullptr);
    }
    RePaintRegion0(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
    m_allFigures->append(m_nowContainer);
    addOneUnDo();
    toPageView(0);
    if (getCanAddPlayWorkList() && m_playWorkList)
        m_playWorkList->append(new CWorkCreate(m_nowContainer));
    toSetCtlsEnabled();
}

void TMathToolAction::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || !m_config || !m_allFigures || !m_showImage)
        return;
    m_bMouseDown = true;
    m_bBackToSelection = false;
    const QPointF p = event->position();

    // The instrument kind is read only when nothing is being built. Changing it halfway through a
    // label therefore has no effect until the next one.
    if (m_bFinished) {
        toHideSecFrm(0);
        const int kind = m_config->instrumentKind;
        if (kind >= 63 && kind <= 66) {
            placeWhole(createInstrument(p));
            return;
        }
        SetMouseTracking(true);
        m_nowContainer = createInstrument(p);
    }
    {
        QPainter painter(m_showImage);
        // The press that creates a label also delivers its first point, so creation does not cost
        // an extra click.
        m_nowContainer->toDraw_MouseDown(&painter, p);
    }
    // The object decides how many clicks it needs; the tool only asks after each one.
    m_bFinished = m_nowContainer->isFinish();
    if (m_bFinished)
        commitLabel();
}

void TMathToolAction::mouseMoveEvent(QMouseEvent *event)
{
    // For move events Qt reports no single button, so the held buttons have to be tested here,
    // unlike in the press and release handlers.
    if (event->buttons() & Qt::RightButton)
        return;
    if (m_bFinished || !m_nowContainer || !m_showImage)
        return;
    QRectF changed;
    {
        QPainter painter(m_showImage);
        m_nowContainer->toDraw_MouseMove(&painter, event->position(), nullptr);
        changed = m_nowContainer->getDrawRegion();
    }
    RePaintRegion2(int(changed.x()), int(changed.y()), int(changed.width()),
                   int(changed.height()));
    m_bFinished = m_nowContainer->isFinish();
}

void TMathToolAction::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    m_bMouseDown = false;
    if (m_bBackToSelection) {
        m_bBackToSelection = false;
        ChangeToSelMode();
    }
}

void TMathToolAction::toDraw(QPainter *painter)
{
    if (m_bFinished || !m_nowContainer || !painter)
        return;
    // These two classes have their own method for drawing between clicks; the rest use the
    // ordinary toDraw. A new class with such a method needs its own branch here.
    if (auto *angle = dynamic_cast<AngleLabel *>(m_nowContainer))
        angle->toDraw_OnMouse(painter);
    else if (auto *compasses = dynamic_cast<Dividers *>(m_nowContainer))
        compasses->toDraw_OnMouse(painter);
    else
        m_nowContainer->toDraw(painter, false, nullptr);
}

void TMathToolAction::mouseDoubleClickEvent(QMouseEvent *) {}

void TMathToolAction::enterEvent(QEvent *)
{
    toSetCanShowPopupMenu(false);
}

void TMathToolAction::leaveEvent(QEvent *) {}

void TMathToolAction::setMouseCursor()
{
    SetMyCursor(19, 1);
}
