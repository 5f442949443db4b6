#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class CFillAttributeClass;
class QToolButton;
class TkbNowSystemConfig;

// The pop-up palette of 40 fill colours and "More Colors...". A pick turns
// the target's fill into that colour (the page at once), stores it in the
// caller's slot and repaints the caller's button. In student mode the one
// palette of the student side is kept and only hidden.
class CFillToolColor : public QWidget
{
    Q_OBJECT
public:
    explicit CFillToolColor(QWidget *parent = nullptr);

    void setNowSystemConfig(TkbNowSystemConfig *c) { nowSystemConfig = c; }
    void setNowFillStyle(int target) { nowFillStyle = target; }
    void setColorSelBtn(QToolButton *b) { callerButton = b; }
    void setIColor(QColor *c) { callerColor = c; }
    void setICONImage(QPixmap *p) { callerPixmap = p; }
    void toSetCustomColorParent(QWidget *anchor, QWidget *reference);
    void toSetStuFillAttri(CFillAttributeClass *fill) { stuFill = fill; }
    void toSetIsStuCall(bool student);
    void toSetStuFrmPos();

    QToolButton *swatch(int i) const;
    QToolButton *customButton() const { return custom; }
    static QColor swatchColor(int i);
    // The swatch pick.
    void toSetColor(QToolButton *swatch);

private:
    void onCustomClicked();
    void pick(const QColor &colour);

    QList<QToolButton *> swatches;
    QToolButton *custom = nullptr;
    TkbNowSystemConfig *nowSystemConfig = nullptr;
    int nowFillStyle = 0;
    QToolButton *callerButton = nullptr;
    QColor *callerColor = nullptr;
    QPixmap *callerPixmap = nullptr;
    bool studentMode = false;
    QWidget *anchor = nullptr;
    QWidget *reference = nullptr;
    CFillAttributeClass *stuFill = nullptr;
};
