#pragma once

#include <QColor>
#include <QDialog>
#include <QRect>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The small dialog in which one chart item is entered or changed: name,
// value, transparency in percent and colour. It changes nothing outside its
// own widgets; its creator reads the values back after an accepted run.
class CPieBarEditDataModule : public QDialog
{
    Q_OBJECT
public:
    explicit CPieBarEditDataModule(QWidget *parent = nullptr);
    ~CPieBarEditDataModule() override;

    void setPieBarName(const QString &name);
    void setPieBarValue(int value);
    void setPieBarAlpha(int percent);
    void setPieBarColor(QColor colour);
    QString getPieBarName() const;
    int getPieBarValue() const;
    int getPieBarAlpha() const;
    QColor getPieBarColor() const;

    QLineEdit *edtTitle = nullptr;
    QLineEdit *edtValue = nullptr;
    QSpinBox *spinAlpha = nullptr;
    QPushButton *btnColorPaintBox = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_btnColorPaintBox_clicked();
};

// Shows a colour on a colour button the way every chart and table dialog
// does (style sheet without alpha) and remembers it opaque for reading back.
void showButtonColour(QPushButton *button, QColor colour);
QColor buttonColour(const QPushButton *button);
// Form pieces the chart and table pages share: a label right-aligned beside
// its input, and a transparency box of 0 to 99 percent.
QLabel *rightLabel(QWidget *parent, const char *name, const QString &text, QRect geometry);
QSpinBox *percentSpin(QWidget *parent, const char *name, QRect geometry);
// Runs a stay-on-top colour dialog without preset; an invalid colour when
// it is cancelled.
QColor pickColour();
