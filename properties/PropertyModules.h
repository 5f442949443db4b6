#pragma once

#include <QColor>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The properties dialog's modules: one small widget per attribute, loaded
// once by a setter and read once on OK. Their texts come from the dialog's
// language section under each widget's object name.

// Colour: a swatch and a Change button that open the colour dialog.
class CColorAttriModule : public QWidget
{
    Q_OBJECT
public:
    explicit CColorAttriModule(QWidget *parent = nullptr);
    void setSwatchClickAllowed(bool allowed) { swatchClicks = allowed; }
    void setColor(const QColor &colour);
    QColor getColor() const { return colour; }
    void ChangeColor();
    QLabel *swatch() const { return lblColorPaintBox; }
    QPushButton *changeButton() const { return btnChangeColor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool swatchClicks = true;
    QColor colour = Qt::black;
    QLabel *lblColorPaintBox = nullptr;
    QPushButton *btnChangeColor = nullptr;
};

// A labelled spin box clamped to its range: the base of the number modules.
class CSpinAttriModule : public QWidget
{
    Q_OBJECT
public:
    CSpinAttriModule(QWidget *parent, const char *name, QSize size, const char *label, QRect labelGeometry,
                     const char *spin, QRect spinGeometry, int minimum, int maximum);
    QSpinBox *spinBox() const { return spin; }

protected:
    void setValue(int v);
    int value() const;
    QSpinBox *spin = nullptr;
};

class CPenWidthModule : public CSpinAttriModule
{
    Q_OBJECT
public:
    explicit CPenWidthModule(QWidget *parent = nullptr);
    void setPenWidth(int w) { setValue(w); }
    int getPenWidth() const { return value(); }
};

class CalphaModuleAttri : public CSpinAttriModule
{
    Q_OBJECT
public:
    explicit CalphaModuleAttri(QWidget *parent = nullptr);
    void setAlpha(int percent) { setValue(percent); }
    int getAlpha() const { return value(); }
};

class CDigitModule : public CSpinAttriModule
{
    Q_OBJECT
public:
    explicit CDigitModule(QWidget *parent = nullptr);
    void setDigit(int d) { setValue(d); }
    int getDigit() const { return value(); }
};

// Width and height of pictures and GIFs.
class CWidthHeightModule : public QWidget
{
    Q_OBJECT
public:
    explicit CWidthHeightModule(QWidget *parent = nullptr);
    void setWidth(int w);
    void setHeight(int h);
    int getWidth() const;
    int getHeight() const;

private:
    QSpinBox *spinWidth = nullptr;
    QSpinBox *spinHeight = nullptr;
};

// The unit text of a measurement readout, at most four characters.
class CUnitModule : public QWidget
{
    Q_OBJECT
public:
    explicit CUnitModule(QWidget *parent = nullptr);
    void setUnit(const QString &unit);
    QString getUnit() const;
    QComboBox *combo() const { return comUnit; }

private:
    void on_comUnit_editTextChanged(const QString &text);
    QComboBox *comUnit = nullptr;
};

class CShowDigitUnitModule : public QWidget
{
    Q_OBJECT
public:
    explicit CShowDigitUnitModule(QWidget *parent = nullptr);
    void setShowDigitUnit(bool show);
    bool getShowDigitUnit() const;

private:
    QCheckBox *chkShowDigitUnit = nullptr;
};

// The drawing style of a compass: 0 sector, 1 arc.
class CDividerStyle : public QWidget
{
    Q_OBJECT
public:
    explicit CDividerStyle(QWidget *parent = nullptr);
    void setStyle(int style);
    int getStyle() const;

private:
    QComboBox *comDividerStyle = nullptr;
};
