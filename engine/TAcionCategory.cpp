/*
 * Owns a canvas's drawing tools and picks the one in use. The constructor creates them and gives
 * the others the selection tool's figure list; the Set methods then hand canvas, image, page,
 * history and configuration to the tools through tools(). getAction reads mode and draw kind from
 * the configuration at each call, so switching tools needs no notice to this class.
 */
#include "engine/TAcionCategory.h"

#include "engine/tools/TEraserAction.h"
#include "engine/tools/TFillAction.h"
#include "engine/tools/TFreehandPenAction.h"
#include "engine/tools/TLineShapeActions.h"
#include "engine/tools/TMathToolAction.h"
#include "engine/tools/TPieBarAction.h"
#include "engine/tools/TTablesAction.h"
#include "engine/tools/TPageOperate.h"
#include "engine/tools/TSelectionAction.h"
#include "engine/tools/TSourceLibAction.h"
#include "engine/tools/TTextEditAction.h"
#include "services/TkbNowSystemConfig.h"

TAcionCategory::TAcionCategory()
{
    m_selection = new TSelectionAction;
    m_freehand = new TFreehandPenAction;
    m_shape = new TGeometryPlaneSolidAction;
    m_elastic = new TElasticLineAction;
    m_fill = new TFillAction;
    m_line = new TStraightLineAction;
    m_function = new TFunctionAction;
    m_mathTool = new TMathToolAction;
    m_oneRight = new TOneRightMouseAction;
    m_page = new TPageOperate;
    m_eraser = new TEraserAction;
    m_text = new TTextEditAction;
    m_sourceLib = new TSourceLibAction;
    m_char = new TCharAction;
    m_pieBar = new TPieBarAction;
    m_tables = new TTablesAction;
    // Every tool sees the selection made with the selection tool.
    for (TPaintBoxAbstractAction *t : tools()) {
        // Skipped because the list being shared is the selection tool's own.
        if (t != m_selection)
            t->setSelFiguresList(m_selection->getSelFiguresList());
    }
}

TAcionCategory::~TAcionCategory()
{
    delete m_selection;
    delete m_freehand;
    delete m_shape;
    delete m_elastic;
    delete m_fill;
    delete m_line;
    delete m_function;
    delete m_mathTool;
    delete m_oneRight;
    delete m_page;
    delete m_eraser;
    delete m_text;
    delete m_sourceLib;
    delete m_char;
    delete m_pieBar;
    delete m_tables;
}

QList<TPaintBoxAbstractAction *> TAcionCategory::tools() const
{
    // The Set methods reach the tools through this list alone. A new tool left out of it would get
    // no canvas, page, history or configuration, so it needs an entry here besides its new and
    // delete.
    return {m_selection, m_freehand, m_shape, m_elastic, m_fill, m_line,
            m_function, m_mathTool, m_oneRight, m_page, m_eraser, m_text,
            m_pieBar, m_tables, m_sourceLib, m_char};
}

TPaintBoxAbstractAction *TAcionCategory::actionFor(int mode, int drawKind) const
{
    // Tools not built yet (symbols, resource items)
    // fall back to the selection tool, as unknown kinds do.
    switch (mode) {
    // The draw kind matters in mode 1 only: mode 1 with kind 12 gives the elastic line tool, while
    // mode 3 with kind 12 still gives the eraser.
    case 1:
        switch (drawKind) {
        case 1: case 2: case 3: case 4: case 5:
            return m_freehand;
        case 7:
            return m_line;
        case 10:
            return m_shape;
        case 11:
            return m_function;
        case 12:
            return m_elastic;
        case 13: case 14:
            return m_pieBar;
        case 15:
            return m_tables;
        case 19:
            return m_mathTool;
        case 18:
            return m_sourceLib;
        case 8: case 9: case 25:
            return m_char;
        case 72:
            return m_oneRight;
        default:
            return m_selection;
        }
    case 3:
        return m_eraser;
    case 4:
        return m_text;
    case 5:
        return m_fill;
    case 6: case 7: case 8:
        return m_page;
    default:
        return m_selection;
    }
}

TPaintBoxAbstractAction *TAcionCategory::getAction() const
{
    // Before SetNowSystemConfig, or after it was given null, there is no mode to read, so
    // selection is the answer.
    if (!m_config)
        return m_selection;
    return actionFor(m_config->nowMode, m_config->lastDrawKind);
}

void TAcionCategory::SetPaintBox(QPaintbox *paintbox)
{
    for (auto *t : tools())
        t->setPaintbox(paintbox);
}

void TAcionCategory::SetShowDrawImage(QPixmap *image)
{
    for (auto *t : tools())
        t->setShowImage(image);
}

void TAcionCategory::SetUIManage(CUIManageBase *ui)
{
    for (auto *t : tools())
        t->setUIManage(ui);
}

void TAcionCategory::SetUnDoReDo(CUnDoReDo *undo)
{
    for (auto *t : tools())
        t->setUnDoReDo(undo);
}

void TAcionCategory::SetPageAttri(TPageAttr *page)
{
    for (auto *t : tools())
        t->setPageAttri(page);
}

void TAcionCategory::SetNowSystemConfig(TkbNowSystemConfig *config)
{
    // Kept here as well as passed on, because getAction and toEndElasticLineDraw read the mode
    // from it.
    m_config = config;
    for (auto *t : tools())
        t->setNowSystemConfig(config);
}

void TAcionCategory::toClearSelectObj()
{
    m_selection->CleanSelect();
}

void TAcionCategory::toEndElasticLineDraw()
{
    // The same pair that actionFor maps to m_elastic. With another tool current the call does
    // nothing, so callers need not check first.
    if (m_config && m_config->nowMode == 1 && m_config->lastDrawKind == 12)
        m_elastic->toEndElasticLineDraw();
}

void TAcionCategory::toEditTextString(FigureContainer *container)
{
    // Goes straight to the text tool, whichever tool is current: editing can start without the
    // mode being 4.
    m_text->toEditTextString(container);
}

void TAcionCategory::toEndTextEdit()
{
    m_text->toEndTextEdit();
}
