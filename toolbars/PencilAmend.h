#pragma once

#include "toolbars/CModuleBasic.h"

#include <QWidget>

class QToolButton;
class TkbNowSystemConfig;

// The pencil's shape-recognition switch.
class PencilAmend : public QWidget, public CModuleBasic
{
    Q_OBJECT
public:
    explicit PencilAmend(QWidget *parent = nullptr);

    // Also shows the configuration's flag on the switch.
    void setNowSystemConfig(TkbNowSystemConfig *c);
    void toSortCtrl(int orientation, int x, int y);
    QToolButton *button() const { return btn; }

private slots:
    void on_BTN_PencilAmend_clicked();

private:
    int orientation = 0;
    TkbNowSystemConfig *config = nullptr;
    QToolButton *btn = nullptr;
};
