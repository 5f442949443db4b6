#pragma once

#include <QColor>
#include <QDialog>

class QPixmap;
class QToolButton;
class TkbNowSystemConfig;

// The pen colour palette: 40 fixed colours and "More Colors...". A pick makes
// the colour the pen colour, becomes the opener's swatch colour and picture,
// and closes the palette.
class CCustomColor : public QDialog
{
    Q_OBJECT
public:
    explicit CCustomColor(QWidget *parent = nullptr);
    ~CCustomColor() override;

    void setNowSystemConfig(TkbNowSystemConfig *c) { config = c; }
    void setColorSelBtn(QToolButton *b) { selBtn = b; }
    void setIColor(QColor *c) { iColor = c; }
    void setICONImage(QPixmap *p) { iconImage = p; }
    void setBoardColor(bool on) { boardPen = on; }
    bool isBoardColor() const { return boardPen; }
    // The student side of the dual-pen board keeps its palette: closing hides it.
    void toSetIsStuCall(bool student);
    void toSetCustomColorParent(QWidget *parent, QWidget *reference);
    void toSetStuFrmPos();
    void toSetColor(QToolButton *button);

private slots:
    void on_toolButton_Custom_clicked();

private:
    void apply(const QColor &colour);

    TkbNowSystemConfig *config = nullptr;
    QToolButton *selBtn = nullptr;
    QColor *iColor = nullptr;
    QPixmap *iconImage = nullptr;
    bool stuCall = false;
    bool boardPen = false;
    QWidget *stuParent = nullptr;
    QWidget *reference = nullptr;
};
