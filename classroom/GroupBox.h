#pragma once

#include <QGroupBox>

class QPushButton;

// Two image buttons an overlay puts on itself: its menu (pushButton) and its
// close (pushButton_2). The owner wires both.
class GroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit GroupBox(QWidget *parent);

    // Puts the box in the owner's bottom-right corner, `width` wide and
    // 21 high, its last pixel on the owner's last pixel.
    void placeBottomRight(int width = 41);

    QPushButton *pushButton = nullptr;
    QPushButton *pushButton_2 = nullptr;
};
