#include "engine/TAcionCategory.h"

#include "engine/tools/TFreehandPenAction.h"
#include "engine/tools/TMathToolAction.h"
#include "engine/tools/TSelectionAction.h"
#include "services/TkbNowSystemConfig.h"

TAcionCategory::TAcionCategory()
{
    m_selection = new TSelectionAction;
    m_freehand = new TFreehandPenAction;
    m_mathTool = new TMathToolAction;
    // Every tool sees the selection made with the selection tool.
    m_freehand->setSelFiguresList(m_selection->getSelFiguresList());
    m_mathTool->setSelFiguresList(m_selection->getSelFiguresList());
}

TAcionCategory::~TAcionCategory()
{
    delete m_selection;
    delete m_freehand;
    delete m_mathTool;
}

QList<TPaintBoxAbstractAction *> TAcionCategory::tools() const
{
    return {m_selection, m_freehand, m_mathTool};
}

TPaintBoxAbstractAction *TAcionCategory::actionFor(int mode, int drawKind) const
{
    // Tools whose kinds are listed below but which are not built yet fall
    // back to the selection tool, as unknown kinds do.
    switch (mode) {
    case 1:
        switch (drawKind) {
        case 1: case 2: case 3: case 4: case 5:
            return m_freehand;
        case 19:
            return m_mathTool;
        default:
            return m_selection;
        }
    default:
        return m_selection;
    }
}

TPaintBoxAbstractAction *TAcionCategory::getAction() const
{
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
    // The elastic-line tool finishes its line here once it exists.
}

void TAcionCategory::toEditTextString(FigureContainer *)
{
    // In-place text editing belongs to the text tool, not built yet.
}

void TAcionCategory::toEndTextEdit()
{
}
