#pragma once

#include <QWidget>

class QToolButton;
class TkbNowSystemConfig;

// The student's six erasers: three squares, whole object, drawn outline and
// everything.
class CStuEraserModule : public QWidget
{
    Q_OBJECT
public:
    static const int buttonCount = 6;
    // The eraser type each button chooses, in button order.
    static int eraserType(int button);

    explicit CStuEraserModule(QWidget *parent = nullptr);
    ~CStuEraserModule() override;

    // Stores the configuration and marks its eraser; a type the student
    // cannot choose becomes the middle square.
    void toSetStuNowSystemConfig(TkbNowSystemConfig *config);

    QToolButton *button(int i) const { return m_buttons[i]; }

private slots:
    void on_ColorBtn01_clicked() { choose(0); }
    void on_ColorBtn02_clicked() { choose(1); }
    void on_ColorBtn03_clicked() { choose(2); }
    void on_ColorBtn04_clicked() { choose(3); }
    void on_ColorBtn05_clicked() { choose(4); }
    void on_ColorBtn06_clicked() { choose(5); }

private:
    void choose(int button);

    TkbNowSystemConfig *m_config = nullptr;
    QToolButton *m_buttons[buttonCount] = {};
};
