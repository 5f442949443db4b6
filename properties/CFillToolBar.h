#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QColorDialog;
class QToolButton;
class TkbNowSystemConfig;
struct CUIParameter;

// The fill attribute bar of the secondary tool frame, for the fill tool (17)
// and the page background (16). It offers the colour fill: eight quick
// colours and the standard colour dialog. A choice for the page background
// fills the current page at once.
class CFillToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit CFillToolBar(QWidget *parent = nullptr);

    void setUIParameter(CUIParameter *p) { uiParam = p; }
    void setNowSystemConfig(TkbNowSystemConfig *c) { config = c; }
    // 16 edits the page background's fill, 17 the fill tool's.
    void setNowFillStyle(int style) { fillStyle = style; }
    int getNowFillStyle() const { return fillStyle; }
    void toSortCtrl(int orientation);
    void toSetFillColor(const QColor &colour);

    QToolButton *swatch(int i) const;
    QToolButton *moreButton() const { return more; }
    static const int swatchCount = 8;
    // Runs the colour dialog; an invalid colour means cancelled. Tests replace it.
    static std::function<QColor(QColorDialog *)> runColorDialog;

private:
    void onMore();

    QList<QToolButton *> swatches;
    QToolButton *more = nullptr;
    TkbNowSystemConfig *config = nullptr;
    CUIParameter *uiParam = nullptr;
    int fillStyle = 17;
    int orientation = 0;
};
