#pragma once

#include <QDialog>
#include <QList>

#include <functional>

class CalphaModuleAttri;
class CPieBarModule;
class CTableAttribute;
class CColorAttriModule;
class CDigitModule;
class CDividerStyle;
class CGraphicRunType;
class CPenWidthModule;
class CRowBrushModule;
class CSetFigureAttri;
class CShowDigitUnitModule;
class CUnitModule;
class CWidthHeightModule;
class FigureContainer;
class QDialogButtonBox;
class QFrame;
class TPageAttr;

// Which property modules a selection calls for.
class CFigureAttriCtlShowVars
{
public:
    explicit CFigureAttriCtlShowVars(CGraphicRunType *runType);
    void resolveCtlHave();
    void SetAllVarValue(bool value);

    CGraphicRunType *runType = nullptr;
    bool showColor = false;
    bool showPenWidth = false;
    bool showAlpha = false;
    bool showUnit = false;
    bool showDigit = false;
    bool showDividerStyle = false;
    bool showPie = false;
    bool showBar = false;
    bool showWidthHeight = false;
    bool showRowBrush = false;
    bool showTable = false;
    bool showAny = false;
};

// The properties dialog: changes colour, width, transparency, size, compass
// style and row-brush colours of the objects selected on a page. It writes
// on OK only, and logs one replacement record per selected object.
class CFigureAttri : public QDialog
{
    Q_OBJECT
public:
    CFigureAttri(TPageAttr *page, QWidget *parent = nullptr);
    ~CFigureAttri() override;

    CFigureAttriCtlShowVars *getFigureAttri() const { return showVars; }
    // Builds the dialog on the page's selection and runs it when the
    // selection offers something to edit; 1 when accepted (and applied).
    // A dialog with nothing to show is freed here.
    static int runOn(TPageAttr *page);
    static bool hasContent(TPageAttr *page);
    // Runs the dialog modally. Tests replace it.
    static std::function<int(CFigureAttri *)> runDialog;

    CColorAttriModule *colorModule() const { return colorModuleW; }
    CPenWidthModule *widthModule() const { return widthModuleW; }
    CalphaModuleAttri *alphaModule() const { return alphaModuleW; }
    CWidthHeightModule *sizeModule() const { return sizeModuleW; }
    CDividerStyle *dividerModule() const { return dividerModuleW; }
    CRowBrushModule *rowBrushModule() const { return rowBrushModuleW; }
    QDialogButtonBox *buttons() const { return buttonBox; }
    CPieBarModule *chartPage() const { return chartPageW; }
    CTableAttribute *tablePage() const { return tablePageW; }

    void on_buttonBox_accepted();

private:
    void getSelFigureList();
    void toCreateModule();
    void toSetModulePosition();
    void toSetAlphaEnable();
    void toAddPlayWorkList();

    TPageAttr *page = nullptr;
    QList<FigureContainer *> *figures = nullptr;
    QList<FigureContainer *> *selected = nullptr;
    CGraphicRunType *runType = nullptr;
    CFigureAttriCtlShowVars *showVars = nullptr;
    CSetFigureAttri *setter = nullptr;
    CColorAttriModule *colorModuleW = nullptr;
    CPenWidthModule *widthModuleW = nullptr;
    CalphaModuleAttri *alphaModuleW = nullptr;
    CWidthHeightModule *sizeModuleW = nullptr;
    CShowDigitUnitModule *showUnitModuleW = nullptr;
    CUnitModule *unitModuleW = nullptr;
    CDigitModule *digitModuleW = nullptr;
    CDividerStyle *dividerModuleW = nullptr;
    CRowBrushModule *rowBrushModuleW = nullptr;
    CPieBarModule *chartPageW = nullptr;
    CTableAttribute *tablePageW = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    QFrame *backFrame = nullptr;
};
