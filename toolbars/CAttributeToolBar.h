#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

class CAlphaModule;
class CColorModule;
class CLineTypeModule;
class CModuleBasic;
class CPenwidth;
class CRowBrushColorModule;
class CShapeStyleModule;
class CTableRowColumnModule;
class PencilAmend;
class QLabel;
class TkbNowSystemConfig;
struct CUIParameter;

// The attribute bar of one drawing tool: a strip of attribute modules with
// thin grey separators, laid out as a row or a column. The ten bars differ
// only in their modules and start settings.
class CAttributeToolBar : public QWidget
{
    Q_OBJECT
public:
    void setNowSystemConfig(TkbNowSystemConfig *c);
    void setUIParameter(CUIParameter *p);
    void toSortCtrl(int orientation);
    // Makes colour the pen colour through the colour module; order -1 also
    // opens its palette in board-pen mode.
    void toSetColor(const QColor &colour, int order);
    // The transparency module is off while the desktop annotation runs.
    void toSetAlphaEnabled();

    int getOrientation() const { return orientation; }
    int longSide() const { return longLen; }
    int shortSide() const { return shortLen; }
    QList<QWidget *> modules() const;
    QLabel *separator(int n) const { return n >= 1 && n <= 4 ? labels[n - 1] : nullptr; }

    CColorModule *colorModule() const { return color; }
    CRowBrushColorModule *rowBrushColorModule() const { return rowBrushColor; }
    CPenwidth *widthModule() const { return width; }
    CAlphaModule *alphaModule() const { return alpha; }
    CLineTypeModule *lineTypeModule() const { return lineType; }
    PencilAmend *amendModule() const { return amend; }
    CShapeStyleModule *shapeModule() const { return shape; }
    CTableRowColumnModule *tableModule() const { return table; }

protected:
    CAttributeToolBar(QWidget *parent, const QString &objectName, int longSide, int shortSide);

    CColorModule *addColor(int selected);
    CRowBrushColorModule *addRowBrushColor();
    // Quick widths (2, 4, 6) and steps (0, 5, 8) when asked.
    CPenwidth *addWidth(bool quickTwoFourSix);
    CAlphaModule *addAlpha(bool quickZeroFiveEight);
    // The colour, width and transparency modules that open most bars.
    void addPenModules(int selectedColour, bool quickTwoFourSix, bool quickZeroFiveEight);
    CLineTypeModule *addLineType(int kind);
    PencilAmend *addAmend();
    CShapeStyleModule *addShape();
    CTableRowColumnModule *addTable();
    // Three-module bars end with a separator; longer bars do not.
    void setSeparatorAfterLast(bool on) { separatorAfterLast = on; }
    // The straight-line bar keeps one separator as a grey panel behind it all.
    void keepPanel(int label);

private:
    struct Entry
    {
        QWidget *widget;
        CModuleBasic *basic;
        std::function<void(TkbNowSystemConfig *)> setConfig;
        std::function<void(int, int, int)> sort;
        // The auto-amend switch sits 10 px in from the bar's edge.
        int inset;
    };
    template <class M>
    M *add(M *module, int inset = 0);

    QLabel *labels[4] = {};
    QList<Entry> entries;
    int orientation = 0;
    int longLen;
    int shortLen;
    bool separatorAfterLast = false;
    int panelLabel = 0;
    TkbNowSystemConfig *config = nullptr;
    CColorModule *color = nullptr;
    CRowBrushColorModule *rowBrushColor = nullptr;
    CPenwidth *width = nullptr;
    CAlphaModule *alpha = nullptr;
    CLineTypeModule *lineType = nullptr;
    PencilAmend *amend = nullptr;
    CShapeStyleModule *shape = nullptr;
    CTableRowColumnModule *table = nullptr;
};

class CPencilToolBar : public CAttributeToolBar
{
    Q_OBJECT
public:
    explicit CPencilToolBar(QWidget *parent = nullptr);
};

class CPenToolBarN : public CAttributeToolBar
{
    Q_OBJECT
public:
    explicit CPenToolBarN(QWidget *parent = nullptr);
};

class CBrushPenToolBar : public CAttributeToolBar
{
    Q_OBJECT
public:
    explicit CBrushPenToolBar(QWidget *parent = nullptr);
};

class CRowPenToolBar : public CAttributeToolBar
{
    Q_OBJECT
public:
    explicit CRowPenToolBar(QWidget *parent = nullptr);
};

class CRowBrushPenToolBar : public CAttributeToolBar
{
    Q_OBJECT
public:
    explicit CRowBrushPenToolBar(QWidget *parent = nullptr);
};

class CLineToolBar : public CAttributeToolBar
{
    Q_OBJECT
public:
    explicit CLineToolBar(QWidget *parent = nullptr);
};

class CGeometryToolBar : public CAttributeToolBar
{
    Q_OBJECT
public:
    explicit CGeometryToolBar(QWidget *parent = nullptr);
    void toSetMore2DShapeDefinStyler();
};

class CFunctionToolBar : public CAttributeToolBar
{
    Q_OBJECT
public:
    explicit CFunctionToolBar(QWidget *parent = nullptr);
};

class CElasticLineToolBar : public CAttributeToolBar
{
    Q_OBJECT
public:
    explicit CElasticLineToolBar(QWidget *parent = nullptr);
};

class CTableToolBar : public CAttributeToolBar
{
    Q_OBJECT
public:
    explicit CTableToolBar(QWidget *parent = nullptr);
    void changeLanguage();
};
