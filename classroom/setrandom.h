#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

// The random picker's settings: the largest number (1 to 49) and how many
// numbers a draw gives (1 to 7). Opens at 49 and 7 every time.
class setrandom : public QDialog
{
    Q_OBJECT
public:
    explicit setrandom(QWidget *parent = nullptr);

    // The fields read as typed; an emptied field reads 0.
    int getnumber() const;
    int getmax() const;

    QSpinBox *maxspinBox = nullptr;
    QSpinBox *numberspinBox = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};
