#pragma once

#include <QColor>
#include <QWidget>

class QPixmap;
class QToolButton;
class TkbNowSystemConfig;

// The row-brush colour palette: the 40 colours for one slot of the row
// brush's colour list.
class CCustomRowBrushPenColor : public QWidget
{
    Q_OBJECT
public:
    explicit CCustomRowBrushPenColor(QWidget *parent = nullptr);

    void setNowSystemConfig(TkbNowSystemConfig *c) { config = c; }
    void setColorSelBtn(QToolButton *b) { selBtn = b; }
    void setIColor(QColor *c) { iColor = c; }
    void setICONImage(QPixmap *p) { iconImage = p; }
    void setOrd(int s) { slot = s; }
    void toSetColor(QToolButton *button);

private slots:
    void on_toolButton_Custom_clicked();

private:
    void apply(const QColor &colour);

    TkbNowSystemConfig *config = nullptr;
    QToolButton *selBtn = nullptr;
    QColor *iColor = nullptr;
    QPixmap *iconImage = nullptr;
    int slot = 0;
};
