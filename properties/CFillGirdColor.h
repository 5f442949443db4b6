/*
 * Declares a dialog whose state lives in its two combos, with setters that take either a name or a
 * colour.
 */
#pragma once

#include <QColor>
#include <QDialog>

class CColorNameCombo;
class QLabel;
class QPushButton;

// Picks the line and background colours of the fill tool's hatch fill.
class CFillGirdColor : public QDialog
{
    Q_OBJECT
public:
    explicit CFillGirdColor(QWidget *parent = nullptr);

    void setFrontColor(const QString &name);
    void setBackColor(const QString &name);
    void setFrontColor(const QColor &colour);
    void setBackColor(const QColor &colour);
    QColor frontColor() const;
    QColor backColor() const;
    // The accessors hand out live child widgets that the dialog owns, so the pointers must not be
    // used after it is deleted.
    CColorNameCombo *frontCombo() const { return front; }
    CColorNameCombo *backCombo() const { return back; }
    QPushButton *okButton() const { return ok; }
    QPushButton *cancelButton() const { return cancel; }

private:
    CColorNameCombo *front = nullptr;
    CColorNameCombo *back = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};
