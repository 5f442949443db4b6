#pragma once

#include <QButtonGroup>
#include <QWidget>

class CFillGirdModule;
class CFillToolColorModule;
class CGradientModule;
class CPictureFill;
class QLabel;
class TkbNowSystemConfig;
struct CUIParameter;

// The fill attribute bar of the secondary tool frame, for the fill tool (17)
// and the page background (16): colour, gradient, hatch-grid and picture
// fills side by side. A choice for the page background fills the current
// page at once.
class CFillToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit CFillToolBar(QWidget *parent = nullptr);

    void setUIParameter(CUIParameter *p);
    void setNowSystemConfig(TkbNowSystemConfig *c);
    // 16 edits the page background's fill, 17 the fill tool's.
    void setNowFillStyle(int style);
    int getNowFillStyle() const { return nowFillStyle; }
    void toSortCtrl(int orientation);

    CFillToolColorModule *colorModule() const { return colorModuleW; }
    CGradientModule *gradientModule() const { return gradientModuleW; }
    CFillGirdModule *girdModule() const { return girdModuleW; }
    CPictureFill *pictureModule() const { return pictureModuleW; }
    QLabel *separator(int i) const;
    QButtonGroup *exclusiveGroup() { return &buttonGroup; }

private:
    QLabel *label01 = nullptr;
    QLabel *label02 = nullptr;
    QLabel *label03 = nullptr;
    int nowFillStyle = 0;
    TkbNowSystemConfig *nowSystemConfig = nullptr;
    int orientation = 0;
    int barLength = 360;
    int barThickness = 48;
    CFillToolColorModule *colorModuleW = nullptr;
    CGradientModule *gradientModuleW = nullptr;
    CFillGirdModule *girdModuleW = nullptr;
    CPictureFill *pictureModuleW = nullptr;
    QButtonGroup buttonGroup;
};
