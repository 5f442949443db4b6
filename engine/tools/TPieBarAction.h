#pragma once

#include "engine/TPaintBoxAbstractAction.h"
#include "instruments/PieBar.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

class QPointF;

// What the new-chart dialog hands back once the teacher accepts it.
struct NewChartAnswers
{
    QString title;
    QString xTitle;
    QString yTitle;
    QColor back = Qt::white;
    int transparency = 0; // percent
    bool view3D = false;
    QList<TableData> rows;
};

// Pie-chart (kind 13) and bar-chart (kind 14) tool: a click opens the
// new-chart dialog and, when it is accepted, puts a 400 x 400 chart centred
// on the click.
class TPieBarAction : public TPaintBoxAbstractAction
{
public:
    static constexpr float ChartSize = 400.0f;

    // Runs the new-chart dialog for the kind (13 pie, 14 bar) and fills the
    // answers; false when the teacher cancels. The dialog lives in a library
    // above the engine, which installs its runner at start-up; tests install
    // their own so that no modal loop runs inside a click.
    using DialogRunner = std::function<bool(int kind, NewChartAnswers *answers)>;
    static void setDialogRunner(DialogRunner runner);

    TPieBarAction();

    void toDraw(QPainter *) override {}
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *) override {}
    void mouseReleaseEvent(QMouseEvent *) override {}
    void mouseDoubleClickEvent(QMouseEvent *) override {}
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *) override {}
    void setMouseCursor() override;

    // The chart the answers describe, centred on the click; null when it has
    // no items. The caller owns it.
    static PieBar *makeChart(int kind, QPointF click, const NewChartAnswers &answers);

private:
    float m_left = 0.0f;
    float m_top = 0.0f;
    float m_width = ChartSize;
    float m_height = ChartSize;
};
