#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

// Asks for the screen arrow's angle: 0 points left, 90 up, 180 right,
// 270 down.
class CSelectArrow : public QDialog
{
    Q_OBJECT
public:
    explicit CSelectArrow(QWidget *parent = nullptr);
    void setAngle(int angle);
    int getangle() const;

    QSpinBox *spinBox = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *cancel = nullptr;
};
