#pragma once

#include <QColor>
#include <QDialog>
#include <QIcon>
#include <QPen>

class CColorNameCombo;
class QComboBox;
class QPushButton;
class QSpinBox;

// Sets up the page background's hatch grid: line and background colour,
// line width, spacing (in steps of 50 page pixels) and line style, with a
// preview of the selected hatch kind.
class CFillBackGird : public QDialog
{
    Q_OBJECT
public:
    explicit CFillBackGird(QWidget *parent = nullptr);

    // The preview's hatch kind, 0 to 5; the next change of a control redraws.
    void pushButton(int kind) { previewKind = kind; }
    void setFrontColor(const QString &name);
    void setBackColor(const QString &name);
    void setFrontColor(const QColor &colour);
    void setBackColor(const QColor &colour);
    QColor frontColor() const;
    QColor backColor() const;
    void setLineWidth(int width);
    int lineWidth() const;
    void setLineSpace(int spacing);
    int lineSpace() const;
    void setLineStyle(int style);
    int lineStyle() const;
    QIcon createLineStyle(int style) const;
    void painterGird(int kind);
    QPixmap previewPixmap() const { return preview; }

    QSpinBox *lineWidthBox() const { return width; }
    QSpinBox *lineSpaceBox() const { return space; }
    QComboBox *lineStyleBox() const { return style; }
    QPushButton *okButton() const { return ok; }

private:
    void drawWidgetGird(const QPen &pen, int spacing, int kind);
    void redraw() { painterGird(previewKind); }

    QWidget *girdWidget = nullptr;
    CColorNameCombo *front = nullptr;
    CColorNameCombo *back = nullptr;
    QSpinBox *width = nullptr;
    QSpinBox *space = nullptr;
    QComboBox *style = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    QPixmap preview;
    int previewKind = 0;
};
