#pragma once

#include <QDialog>

class QSpinBox;
class QPushButton;

// How long a black screen stays up: hours, minutes and seconds (5 minutes
// at first).
class setdisplaytime : public QDialog
{
    Q_OBJECT
public:
    explicit setdisplaytime(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    int geth() const;
    int getm() const;
    int gets() const;

    QSpinBox *spinBoxH = nullptr;
    QSpinBox *spinBoxM = nullptr;
    QSpinBox *spinBoxS = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};
