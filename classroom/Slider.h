#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;

// The small stay-on-top dialog through which an overlay's user picks a
// custom opacity. Every overlay holds one for its whole life and follows the
// same steps with it, which chooseOpacity() bundles.
class Slider : public QDialog
{
    Q_OBJECT
public:
    explicit Slider(QWidget *parent = nullptr);

    // Live preview: `owner`'s opacity follows the slider while it moves.
    void previewOn(QWidget *owner);
    // Opens the dialog at `remembered` (a fraction); on OK `remembered`
    // becomes the choice. Either way `owner` ends at `remembered`, which
    // undoes the preview on Cancel. Returns true on OK.
    bool chooseOpacity(QWidget *owner, double &remembered);

    double value = 0.99;
    QSlider *sliderbox = nullptr;
    QLabel *clarityvalue = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;

public slots:
    void getvalue(int position);
};
