/*
 * Selects objects and edits them by dragging. A press asks hitTest for a code describing what lies
 * under the pointer, and that code steers the rest of the gesture: moves go to the matching Drag
 * method, and the release selects, completes the drag or opens something. Drag methods work in
 * steps from m_lastX and m_lastY, or from m_startAngle for turns, so each must advance its base
 * after use. The selection lives in m_selFigures, which clickSelect and rubberBandSelect fill.
 */
#include "engine/tools/TSelectionAction.h"
#include "instruments/MediaPlay.h"
#include "instruments/PieBar.h"

#include "document/CFileSave.h"
#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "engine/QPaintbox.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/CUIManageBase.h"
#include "ui/RUIMSG.h"

#include <QDate>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <functional>

namespace {

// Position and size are rounded separately: x 10.6 with width 20.6 becomes 11 and 21.
QRect roundedRect(const QRectF &r)
{
    return QRect(qRound(r.x()), qRound(r.y()), qRound(r.width()), qRound(r.height()));
}

// Puts the corners in order, so a drag up or to the left also gives a rectangle with a positive
// size. From (80, 50) to (30, 90) the result starts at (30, 50) and measures 50 by 40.
QRectF spanned(double x1, double y1, double x2, double y2)
{
    return QRectF(qMin(x1, x2), qMin(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1));
}

// A missing language object gives the same placeholder that is passed as the default for a missing
// text.
QString langText(const QString &key)
{
    return gLanguage ? gLanguage->getLangStr(QStringLiteral("MessageBox"), key, QStringLiteral("???"))
                     : QStringLiteral("???");
}

} // namespace

TSelectionAction::TSelectionAction()
{
    toInit();
    // The list is kept under a second pointer, so the destructor deletes the one created here even
    // if m_selFigures has been pointed at another list.
    m_ownSelList = new QList<FigureContainer *>;
    m_selFigures = m_ownSelList;
    m_uiManage = nullptr;
}

TSelectionAction::~TSelectionAction()
{
    // Frees only the list; the figures it points to are not deleted here.
    delete m_ownSelList;
}

void TSelectionAction::enterEvent(QEvent *)
{
    SetMouseTracking(true);
    toSetCanShowPopupMenu(true);
}

void TSelectionAction::leaveEvent(QEvent *) {}

void TSelectionAction::setMouseCursor()
{
    SetMyCursor(m_hitCode, 2);
}

void TSelectionAction::toDrawSelectRectF(QPainter *painter)
{
    QPen pen(Qt::black, 0.8, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_selectRect);
}

void TSelectionAction::toDraw(QPainter *painter)
{
    // Outside a left-button drag there is nothing live to draw. During one, code 0 shows the
    // selection rectangle and other codes show the selected objects.
    if (!m_leftDrag)
        return;
    if (m_hitCode == 0) {
        toDrawSelectRectF(painter);
        return;
    }
    if (!m_selFigures)
        return;
    // rubberBandSelect fills the list from the end of the page list towards its start. Walking it
    // backwards therefore draws the objects in page order and keeps their overlaps.
    for (int i = int(m_selFigures->size()) - 1; i >= 0; --i)
        m_selFigures->at(i)->toDraw(painter, true, getDrawBrush());
}

// Asks the objects from the end of the page list to its start and stops at the first non-zero
// code, so the later of two overlapping candidates wins. m_hitContainer goes with the code only
// when that is not 0: a failed search leaves it at the last object asked, or at its earlier value
// if none was asked.
void TSelectionAction::hitTest(double x, double y)
{
    m_hitCode = 0;
    if (!m_allFigures)
        return;
    for (int i = int(m_allFigures->size()) - 1; i >= 0; --i) {
        FigureContainer *c = m_allFigures->at(i);
        if (c->getSelected()) {
            m_hitCode = c->getDragType(float(x), float(y));
            m_hitContainer = c;
        }
        // A linked object answers too, so its link icon works unselected.
        if (c->getLinkStyle() > 0) {
            m_hitCode = c->getDragType(float(x), float(y));
            m_hitContainer = c;
        }
        if (m_hitCode != 0)
            break;
    }
}

void TSelectionAction::mousePressEvent(QMouseEvent *event)
{
    toHideSecFrm(0);
    // Ends an open text edit before the hit test, so the test runs on the objects as the edit
    // leaves them.
    toEndTextStringEdit();
    m_bMouseDown = true;

    const QPointF p = event->position();
    m_pressX = p.x();
    m_pressY = p.y();
    // Stored for every button, so a right click also sets the place for a later paste.
    if (m_config)
        m_config->pastePos = p;
    m_firstStep = true;
    // Other buttons do not start a drag, so their moves are treated as hovering.
    if (event->button() == Qt::LeftButton)
        m_leftDrag = true;

    hitTest(m_pressX, m_pressY);
    // A press anywhere but on a link icon (code 4) closes the open link. The icon itself acts on
    // release.
    if (m_hitCode != 4 && m_paintbox)
        m_paintbox->toCloseLink();

    switch (m_hitCode) {
    // The angle of the press about the object's centre is the base for the first turning step.
    // With the centre at (100, 100), a press at (200, 100) gives 0 and a pointer at (100, 200)
    // gives a quarter turn, clockwise on screen because y grows downwards.
    case 3: {
        const QPointF c = m_hitContainer->getCenterPoint();
        m_centreX = c.x();
        m_centreY = c.y();
        m_startAngle = float(std::atan2(double(float(m_pressY)) - m_centreY,
                                        double(float(m_pressX)) - m_centreX));
        m_lastX = m_pressX;
        m_lastY = m_pressY;
        break;
    }
    case 5:
        if (m_paintbox)
            m_paintbox->toShowRightMenu();
        break;
    case 7: {
        // A slice edge turns about the pie's centre.
        m_itemDragged = false;
        const QPointF c = hitChart() ? hitChart()->getPieItemIndexCenterPoint() : QPointF();
        m_centreX = c.x();
        m_centreY = c.y();
        m_startAngle = float(std::atan2(m_pressY - m_centreY, m_pressX - m_centreX));
        break;
    }
    // Media badges need no drag state; the player opens on release.
    case 22:
    case 23:
        break;
    default:
        m_itemDragged = false;
        m_lastX = m_pressX;
        m_lastY = m_pressY;
        break;
    }
}

void TSelectionAction::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    // Without a drag each move repeats the hit test for the cursor. During a drag the code from
    // the press is kept, as otherwise the action could change whenever the pointer crossed another
    // handle.
    if (!m_leftDrag) {
        hitTest(p.x(), p.y());
        SetMyCursor(m_hitCode, 2);
        return;
    }
    m_curX = p.x();
    m_curY = p.y();
    switch (m_hitCode) {
    case 0: DragSelectRect(); break;
    case 1: DragFigureMove(); break;
    case 2: DragFigureExtend(); break;
    case 3: DragFigureRoate(); break;
    case 6: DragCenterPoint(); break;
    case 7: DragPieItemRoate(); break;
    case 8: DragBarItemMove(); break;
    case 16: DragLinesOneMove(); break;
    default: break;
    }
}

// Starts from a null rectangle, which united ignores, so the first object needs no special case.
// An empty selection gives that null rectangle back.
QRectF TSelectionAction::getCombinationRectF() const
{
    QRectF r;
    if (!m_selFigures)
        return r;
    for (FigureContainer *c : *m_selFigures)
        r = r.united(c->getOnDrawSizeRect());
    return r;
}

// The first step of a gesture goes through RePaintRegion3 and the later ones through
// RePaintRegion2. mousePressEvent sets the flag again for each gesture, so a new drag method
// should repaint through here to keep that order.
void TSelectionAction::repaintStep(const QRectF &area)
{
    const QRect r = roundedRect(area);
    if (m_firstStep) {
        m_firstStep = false;
        RePaintRegion3(r.x(), r.y(), r.width(), r.height());
    } else {
        RePaintRegion2(r.x(), r.y(), r.width(), r.height());
    }
}

// The result follows the order of the selection, with -1 for an object that is not on the page.
// Needs a non-null m_selFigures.
QList<int> TSelectionAction::selectedIndices() const
{
    QList<int> out;
    for (FigureContainer *c : *m_selFigures)
        out << (m_allFigures ? int(m_allFigures->indexOf(c)) : -1);
    return out;
}

// Shared frame for moving, stretching and turning the selection. The change runs on each selected
// object, while the record callback runs only when something is selected and recording is on, so
// it must not carry out any part of the edit. Callers work out their step beforehand, because
// m_lastX and m_lastY are moved on in here.
void TSelectionAction::dragSelection(const std::function<void(FigureContainer *)> &change,
                                     const std::function<CBasicWork *(QList<int> &)> &record)
{
    const QRectF before = getCombinationRectF();
    for (FigureContainer *c : *m_selFigures)
        change(c);
    QList<int> indices = selectedIndices();
    // One record per pointer step, so playback repeats the drag as it went.
    if (!m_selFigures->isEmpty() && getCanAddPlayWorkList() && m_playWorkList)
        m_playWorkList->append(record(indices));
    m_lastX = m_curX;
    m_lastY = m_curY;
    // Covers the area before and after the step, so the place the objects have left is repainted
    // too.
    repaintStep(before.united(getCombinationRectF()));
}

void TSelectionAction::DragFigureMove()
{
    const float dx = float(m_curX - m_lastX);
    const float dy = float(m_curY - m_lastY);
    dragSelection([&](FigureContainer *c) { c->toMove(dx, dy); },
                  [&](QList<int> &i) { return new CWorkMove(int(i.size()), dx, dy, i.data()); });
}

void TSelectionAction::DragFigureExtend()
{
    const float dx = float(m_curX - m_lastX);
    const float dy = float(m_curY - m_lastY);
    dragSelection([&](FigureContainer *c) { c->toExtend(dx, dy); },
                  [&](QList<int> &i) { return new CWorkExtend(int(i.size()), dx, dy, i.data()); });
}

void TSelectionAction::DragFigureRoate()
{
    const float angle = float(std::atan2(m_curY - m_centreY, m_curX - m_centreX));
    const float step = angle - m_startAngle;
    // Each step is the turn since the previous move. If the base stayed at the press angle, the
    // turn made so far would be added again on every move.
    m_startAngle = angle;
    dragSelection([&](FigureContainer *c) { c->toRotate(step); },
                  [&](QList<int> &i) { return new CWorkRotate(int(i.size()), step, i.data()); });
}

// The isPieBar test is what makes the cast valid: it is applied only to the first figure of a
// chart container. Callers have to handle null.
PieBar *TSelectionAction::hitChart() const
{
    if (!m_hitContainer || !m_hitContainer->isPieBar())
        return nullptr;
    return static_cast<PieBar *>(m_hitContainer->getABFList().first());
}

// Frame for changes to a single slice or bar. m_itemDragged is set only after a chart was really
// changed, and the release uses it to decide whether the chart's new state has to be recorded.
void TSelectionAction::chartStep(const std::function<void(PieBar *)> &change)
{
    PieBar *chart = hitChart();
    if (!chart)
        return;
    const QRectF before = m_hitContainer->getOnDrawSizeRect();
    change(chart);
    m_itemDragged = true;
    m_lastX = m_curX;
    m_lastY = m_curY;
    repaintStep(before.united(m_hitContainer->getOnDrawSizeRect()));
}

void TSelectionAction::DragPieItemRoate()
{
    const float angle = float(std::atan2(m_curY - m_centreY, m_curX - m_centreX));
    // Going from 3.1 to -3.1 gives a raw step of -6.2; adding a full turn makes it about 0.08, the
    // small movement the pointer really made.
    float step = angle - m_startAngle;
    // Across the line where atan2 jumps, take the short way round.
    if (step > float(M_PI))
        step -= float(2 * M_PI);
    else if (step < -float(M_PI))
        step += float(2 * M_PI);
    m_startAngle = angle;
    chartStep([step](PieBar *chart) { chart->toRoatePieItem(step); });
}

void TSelectionAction::DragBarItemMove()
{
    const float dx = float(m_curX - m_lastX);
    const float dy = float(m_curY - m_lastY);
    chartStep([dx, dy](PieBar *chart) { chart->toMovePieItemOrBarItem(dx, dy); });
}

void TSelectionAction::DragCenterPoint()
{
    if (!m_hitContainer)
        return;
    const float dx = float(m_curX - m_lastX);
    const float dy = float(m_curY - m_lastY);
    // Only the centre mark is repainted, as a 20 by 20 square around it. A centre at (50, 60)
    // gives x from 40 to 60 and y from 50 to 70, and the old and new squares are united below.
    auto square = [](QPointF c) { return QRectF(c.x() - 10, c.y() - 10, 20, 20); };
    const QRectF before = square(m_hitContainer->getCenterPoint());
    m_hitContainer->toMoveCenterPoint(dx, dy);
    m_lastX = m_curX;
    m_lastY = m_curY;
    repaintStep(before.united(square(m_hitContainer->getCenterPoint())));
}

void TSelectionAction::DragLinesOneMove()
{
    if (!m_hitContainer)
        return;
    const float dx = float(m_curX - m_lastX);
    const float dy = float(m_curY - m_lastY);
    const QRectF before = m_hitContainer->getOnDrawSizeRect();
    m_hitContainer->toMoveElasticLinePoint(dx, dy);
    m_lastX = m_curX;
    m_lastY = m_curY;
    repaintStep(before.united(m_hitContainer->getOnDrawSizeRect()));
}

void TSelectionAction::DragSelectRect()
{
    const QRectF previous = m_selectRect;
    m_selectRect = spanned(m_pressX, m_pressY, m_curX, m_curY);
    // The margin of 3 takes in the width of the dashed outline, and the previous rectangle is
    // included so that its outline disappears when the band shrinks.
    const QRectF area = previous.adjusted(-3, -3, 3, 3).united(m_selectRect.adjusted(-3, -3, 3, 3));
    RePaintRegion2(int(area.x()), int(area.y()), int(area.width()), int(area.height()));
}

// Selects at most one object: the old selection is cleared, and the search from the end of the
// page list stops at the first object that accepts the point. A click on nothing leaves the
// selection empty.
void TSelectionAction::clickSelect(double x, double y)
{
    CleanSelect();
    if (!m_allFigures)
        return;
    for (int i = int(m_allFigures->size()) - 1; i >= 0; --i) {
        FigureContainer *c = m_allFigures->at(i);
        c->toSelect(float(x), float(y));
        if (c->getSelected()) {
            m_hitContainer = c;
            m_selFigures->append(c);
            break;
        }
    }
}

// Works in two passes. The first offers the band and the press point to toContain and ends with
// the first object that becomes selected. Only if none does, the second pass collects every object
// that toSurround selects.
void TSelectionAction::rubberBandSelect()
{
    CleanSelect();
    if (!m_allFigures)
        return;
    const QRectF band = spanned(m_pressX, m_pressY, m_curX, m_curY);
    const QPointF press(m_pressX, m_pressY);
    for (int i = int(m_allFigures->size()) - 1; i >= 0; --i) {
        FigureContainer *c = m_allFigures->at(i);
        c->toContain(band, press);
        if (c->getSelected()) {
            m_hitContainer = c;
            m_selFigures->append(c);
            return;
        }
    }
    for (int i = int(m_allFigures->size()) - 1; i >= 0; --i) {
        FigureContainer *c = m_allFigures->at(i);
        c->toSurround(band);
        if (c->getSelected()) {
            m_hitContainer = c;
            m_selFigures->append(c);
        }
    }
}

void TSelectionAction::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    m_curX = p.x();
    m_curY = p.y();
    m_bMouseDown = false;

    if (m_leftDrag) {
        switch (m_hitCode) {
        // Codes 4, 5, 22 and 23 return before finalSteps, so each has to clear m_leftDrag itself;
        // otherwise later moves would still count as a drag.
        case 4:
            if (m_paintbox)
                m_paintbox->toOpenLink(m_hitContainer);
            m_leftDrag = false;
            return;
        case 5:
            m_leftDrag = false;
            return;
        case 22:
        case 23:
            // A click on the badge opens the object's player over it.
            if (m_hitContainer && (m_hitContainer->isAudioVideo() || m_hitContainer->isFlash()))
                static_cast<MediaPlay *>(m_hitContainer)->setVisible(true, float(m_curX), float(m_curY));
            m_leftDrag = false;
            return;
        default:
            break;
        }
        bool thumbnail = true;
        // Up to 3 pixels in both directions still counts as a click, so 3 across and 2 down
        // selects, while 4 across completes a drag.
        if (std::fabs(m_curX - m_pressX) <= 3 && std::fabs(m_curY - m_pressY) <= 3) {
            clickSelect(m_curX, m_curY);
        } else {
            switch (m_hitCode) {
            case 0:
                rubberBandSelect();
                // Cleared so that the next band does not start with this one as its previous
                // rectangle.
                m_selectRect = QRectF();
                break;
            case 1:
                if (isMainPaintbox() && toSaveToFavorite()) {
                    // The object went to the favourites: the selection goes
                    // back to where the drag started.
                    m_curX = m_pressX;
                    // With the current point set back to the press, the next step is the press
                    // minus the last point, the whole drag reversed: pressed at 100 and last at
                    // 160 gives -60. It runs as an ordinary move, so it is also recorded and
                    // playback ends in the same place. No undo step is added, since the objects
                    // are back where they were.
                    m_curY = m_pressY;
                    DragFigureMove();
                    m_leftDrag = false;
                    RePaintRegion1(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
                    return;
                }
                addOneUnDo();
                break;
            case 7: case 8:
                addOneUnDo();
                // Item drags have no record of their own: the chart's new
                // state replaces the old one when the page is played back.
                if (m_itemDragged && m_hitContainer && getCanAddPlayWorkList() && m_playWorkList
                    && m_allFigures) {
                    const int at = int(m_allFigures->indexOf(m_hitContainer));
                    // An index of -1 means the chart is no longer on the page, so there is no
                    // position to replace.
                    if (at >= 0)
                        m_playWorkList->append(new CWorkReplace(at, m_hitContainer));
                }
                m_itemDragged = false;
                break;
            case 2: case 3: case 6: case 9: case 16:
                addOneUnDo();
                break;
            // Codes without a case of their own have changed nothing, so the page view is left
            // alone.
            default:
                thumbnail = false;
                break;
            }
        }
        if (thumbnail)
            toPageView(1);
    }
    finalSteps();
}

// Runs at the end of each release that did not return early, after the selection is settled,
// because the messages sent depend on whether it is empty. The full repaint removes what the drag
// left on screen.
void TSelectionAction::finalSteps()
{
    if (!m_selFigures || m_selFigures->isEmpty()) {
        if (m_paintbox)
            m_paintbox->toDrawInDrawImage();
        sendUI(10, 72);
        sendUI(17, 0);
        toSetWidgetObjVisibled(false);
    } else {
        sendUI(11, 72);
        sendUI(16, 0);
        if (getPaintBoxStyle() != 5) {
            sendUI(7, 15);
            sendUI(1, 15);
        }
    }
    RePaintRegion1(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
    m_leftDrag = false;
    sendUI(7, 7);
}

void TSelectionAction::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt hands the second press of two quick clicks over only as a double
    // click. On a media object's badge that press is the click that opens
    // its player: selecting the object with a click on its badge and
    // clicking the badge again at once must open it too.
    if (event && event->button() == Qt::LeftButton) {
        const QPointF p = event->position();
        // The code is worked out afresh, since the first click may have changed the selection and
        // with it what the objects answer.
        hitTest(p.x(), p.y());
        if (m_hitCode == 22 || m_hitCode == 23) {
            // Handling this as a press sets m_leftDrag and the hit code again. The release that Qt
            // sends after the double click then finds code 22 or 23 and opens the player.
            mousePressEvent(event);
            return;
        }
    }
    // The hit container must still be the selected object: commands may
    // have replaced the page's objects since it was hit.
    if (m_selFigures && m_selFigures->size() == 1 && m_selFigures->first() == m_hitContainer
        && m_hitContainer->isTextString())
        toEditTextStringParent(m_hitContainer);
}

// Returns the first free name for today, counting from 0: with 0 and 1 taken it gives 2, and a
// number freed by deletion is used again. It only looks for existing files and creates none.
QString TSelectionAction::favoriteFilePath(const QString &folder)
{
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    for (int n = 0;; ++n) {
        const QString path = folder + QLatin1Char('/') + date + QLatin1Char('-')
            + QString::number(n) + QStringLiteral(".edf");
        if (!QFileInfo::exists(path))
            return path;
    }
}

// Asks the user interface whether the drop landed on the favourites and, if so, saves the object.
// True means the file was written, and the caller then takes the drag back; any false leaves the
// drop an ordinary move.
bool TSelectionAction::toSaveToFavorite()
{
    if (!m_uiManage)
        return false;
    RUIMSG msg(1, 43);
    // Starts as false, so a message that no receiver answers counts as a refusal. A receiver that
    // accepts sets it and supplies the folder in msg.text.
    msg.flag = false;
    m_uiManage->ReceiveMessage(msg);
    if (!msg.flag || !m_selFigures || m_selFigures->isEmpty())
        return false;
    const QString path = favoriteFilePath(msg.text);
    CFileSave save;
    if (!save.SaveToEDF(path, m_selFigures->first())) {
        // Nothing was stored, so the drop stays an ordinary move rather
        // than pretending the object went to the favourites.
        // No parent: the box's own flags would make it a child of the canvas.
        CMessageBox box(nullptr);
        box.warningMessageBox(langText(QStringLiteral("Hint")),
                              langText(QStringLiteral("FavoriteSaveFailed")));
        return false;
    }
    sendUI(1, 44);
    return true;
}

void TSelectionAction::toOpenLink()
{
    if (m_paintbox && m_hitContainer)
        m_paintbox->toOpenLink(m_hitContainer);
}
