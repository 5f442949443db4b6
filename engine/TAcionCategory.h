/*
 * Declares the set of drawing tools behind one canvas. A caller first supplies canvas, image,
 * page, history and configuration through the Set methods, which pass them to the tools, and then
 * asks getAction for the tool to use. The other getters return one particular tool whatever the
 * current mode is.
 */
#pragma once

#include <QObject>

// Only pointers are held here, so forward declarations are enough. Code that calls a method on a
// returned tool must include that tool's own header.
class TPaintBoxAbstractAction;
class TSelectionAction;
class TFreehandPenAction;
class TGeometryPlaneSolidAction;
class TElasticLineAction;
class TFillAction;
class TStraightLineAction;
class TFunctionAction;
class TOneRightMouseAction;
class TPageOperate;
class TEraserAction;
class TMathToolAction;
class TTextEditAction;
class TSourceLibAction;
class TCharAction;
class TPieBarAction;
class TTablesAction;
class QPaintbox;
class QPixmap;
class CUIManageBase;
class CUnDoReDo;
class TPageAttr;
class TkbNowSystemConfig;
class FigureContainer;

// One per canvas: one instance of each drawing tool, bound to that canvas,
// so that canvases never disturb each other's stroke or selection. The
// current tool follows the live configuration's mode and draw kind.
class TAcionCategory : public QObject
{
    Q_OBJECT
public:
    TAcionCategory();
    ~TAcionCategory() override;

    // Worked out anew at each call, so a result kept across a change of mode or draw kind may no
    // longer be the current tool.
    TPaintBoxAbstractAction *getAction() const;
    // The tools returned here and below stay owned by this object and die with it; callers must
    // not delete them.
    TSelectionAction *getSelectionAction() const { return m_selection; }
    TFreehandPenAction *getFreehandPenAction() const { return m_freehand; }
    TElasticLineAction *getElasticLineAction() const { return m_elastic; }
    TEraserAction *getEraserAction() const { return m_eraser; }
    TMathToolAction *getMathToolAction() const { return m_mathTool; }
    TTextEditAction *getTextEditAction() const { return m_text; }
    TSourceLibAction *getSourceLibAction() const { return m_sourceLib; }
    TCharAction *getCharAction() const { return m_char; }
    TPieBarAction *getPieBarAction() const { return m_pieBar; }
    TTablesAction *getTablesAction() const { return m_tables; }

    void SetPaintBox(QPaintbox *paintbox);
    void SetShowDrawImage(QPixmap *image);
    void SetUIManage(CUIManageBase *ui);
    void SetUnDoReDo(CUnDoReDo *undo);
    void SetPageAttri(TPageAttr *page);
    void SetNowSystemConfig(TkbNowSystemConfig *config);
    // Null until SetNowSystemConfig has been called.
    TkbNowSystemConfig *getNowSystemConfig() const { return m_config; }

    void toClearSelectObj();
    void toEndElasticLineDraw();
    void toEditTextString(FigureContainer *container);
    void toEndTextEdit();

    // The tool for a (mode, draw kind) pair; exposed so that the mapping can
    // be checked without a configuration.
    TPaintBoxAbstractAction *actionFor(int mode, int drawKind) const;

private:
    // The one list the Set methods walk, built from the members at each call.
    QList<TPaintBoxAbstractAction *> tools() const;

    // Not owned: the destructor leaves it alone, and whoever deletes the configuration must not
    // let getAction run on it afterwards.
    TkbNowSystemConfig *m_config = nullptr;
    // Created in the constructor and deleted in the destructor, like the tools below.
    TSelectionAction *m_selection = nullptr;
    TFreehandPenAction *m_freehand = nullptr;
    TGeometryPlaneSolidAction *m_shape = nullptr;
    TElasticLineAction *m_elastic = nullptr;
    TFillAction *m_fill = nullptr;
    TStraightLineAction *m_line = nullptr;
    TFunctionAction *m_function = nullptr;
    TOneRightMouseAction *m_oneRight = nullptr;
    TPageOperate *m_page = nullptr;
    TEraserAction *m_eraser = nullptr;
    TMathToolAction *m_mathTool = nullptr;
    TTextEditAction *m_text = nullptr;
    TSourceLibAction *m_sourceLib = nullptr;
    TCharAction *m_char = nullptr;
    TPieBarAction *m_pieBar = nullptr;
    TTablesAction *m_tables = nullptr;
};
