#pragma once

#include <QWidget>

class QSpinBox;
class QToolButton;
class TkbNowSystemConfig;

// The student's pen width, 1 to 10, with a spin box and two step buttons.
class CStuPenWidthModule : public QWidget
{
    Q_OBJECT
public:
    explicit CStuPenWidthModule(QWidget *parent = nullptr);
    ~CStuPenWidthModule() override;

    void toSetStuNowSystemConfig(TkbNowSystemConfig *config) { m_config = config; }
    // Shows the configuration's pen width (as chosen, not as drawn).
    void toSetCtrlAttri();

    QSpinBox *spinBox() const { return m_spin; }
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

private slots:
    void on_spinBox_valueChanged(int value);
    void on_btnDown_clicked();
    void on_btnUp_clicked();

private:
    TkbNowSystemConfig *m_config = nullptr;
    QToolButton *m_down = nullptr;
    QSpinBox *m_spin = nullptr;
    QToolButton *m_up = nullptr;
};
