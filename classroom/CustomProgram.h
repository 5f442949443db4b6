#pragma once

#include <QWidget>

// The floating custom-programs panel the board's hardware button opens: a
// row of the registered programs' buttons.
class CustomProgram : public QWidget
{
    Q_OBJECT
public:
    explicit CustomProgram(QWidget *parent = nullptr);
    void createProcessBtn();
    void createProcessBtn(const QString &value, int slot);
};
