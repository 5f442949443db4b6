/*
 * Puts a new chart on the page in response to a click. The installed dialog runner collects the
 * answers, makeChart turns them into a PieBar, and the press handler wraps that in a
 * FigureContainer and adds it to the page. A cancelled dialog or a chart without items leaves the
 * page as it was. No chart can appear until setDialogRunner has been called.
 */
#include "engine/tools/TPieBarAction.h"

#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "services/TkbNowSystemConfig.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {
// The static is built on the first call, so a runner can be installed early without depending on
// the initialisation order of other source files. Until then it is empty, and the press handler
// treats that like a cancelled dialog.
TPieBarAction::DialogRunner &dialogRunner()
{
    static TPieBarAction::DialogRunner runner;
    return runner;
}
} // namespace

void TPieBarAction::setDialogRunner(DialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

TPieBarAction::TPieBarAction()
{
    m_bMouseDown = false;
    toInit();
}

PieBar *TPieBarAction::makeChart(int kind, QPointF click, const NewChartAnswers &a)
{
    // A click at (500, 300) gives left 300 and top 100, which centres the 400 by 400 chart on it.
    const float left = float(click.x()) - ChartSize / 2;
    const float top = float(click.y()) - ChartSize / 2;
    QColor back = a.back;
    back.setAlpha(PieBar::alphaFromTransparency(a.transparency));
    // Kind 13 alone means a pie; every other value gives a bar chart.
    const bool pie = kind == 13;
    auto *chart = new PieBar(a.title, pie ? 0 : 1, left, top, ChartSize, ChartSize, back, a.view3D, 1);
    if (pie) {
        chart->setXTitleString(QStringLiteral("X Axes"));
        chart->setYTitleString(QStringLiteral("Y Axes"));
    } else {
        chart->setXTitleString(a.xTitle);
        chart->setYTitleString(a.yTitle);
    }
    for (const TableData &row : a.rows)
        chart->AddPieItemOrBarItem(pie ? 0 : 1, float(row.itemValue), row.itemColor, row.itemName);
    chart->setTitleLegondValue(0);
    // Can be asked only after the rows have been added. An empty chart is deleted here, so the
    // caller has nothing to free when it gets null.
    if (chart->getEmpty()) {
        delete chart;
        return nullptr;
    }
    return chart;
}

void TPieBarAction::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || !m_config || !m_allFigures)
        return;
    toHideSecFrm(0);
    // Kind and position are fixed before the dialog opens, so the chart matches the click even if
    // the configuration changes meanwhile.
    const int kind = m_config->lastDrawKind;
    const QPointF click = event->position();
    m_left = float(click.x()) - m_width / 2;
    m_top = float(click.y()) - m_height / 2;
    NewChartAnswers answers;
    if (!dialogRunner() || !dialogRunner()(kind, &answers))
        return;
    PieBar *chart = makeChart(kind, click, answers);
    if (!chart)
        return;
    m_nowContainer = new FigureContainer(chart);
    m_nowContainer->toSetWindowMode(m_config->windowMode);
    m_allFigures->append(m_nowContainer);
    m_nowContainer->setRect();
    if (m_showImage) {
        QPainter painter(m_showImage);
        m_nowContainer->toDraw(&painter, true, nullptr);
    }
    addOneUnDo();
    toSetCtlsEnabled();
    RePaintRegion0(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
    toPageView(0);
    if (getCanAddPlayWorkList() && m_playWorkList)
        m_playWorkList->append(new CWorkCreate(m_nowContainer));
}

void TPieBarAction::enterEvent(QEvent *)
{
    SetMouseTracking(false);
    toSetCanShowPopupMenu(false);
}

void TPieBarAction::setMouseCursor()
{
    SetMyCursor(13, 1);
}
