#pragma once

#include <QWidget>

// The floating custom-tools panel the board's hardware button opens: a row
// of the tools chosen in the settings dialog.
class CustomTool : public QWidget
{
    Q_OBJECT
public:
    explicit CustomTool(QWidget *parent = nullptr);
    void createProcessBtn();
    void createProcessBtn(int code, int index);
};
