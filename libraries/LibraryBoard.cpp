#include "libraries/LibraryBoard.h"

#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "engine/TGolbalManager.h"
#include "engine/tools/TSourceLibAction.h"
#include "services/TkbNowSystemConfig.h"

namespace {

class ProgramBoard : public CLibraryBoard
{
public:
    TkbNowSystemConfig *config() override
    {
        return gServiceManager ? gServiceManager->getNowSystemConfig() : nullptr;
    }
    bool isInPaintbox() override { return gServiceManager && gServiceManager->isInPaintbox(); }
    void toSetMouseCurosr() override
    {
        if (gServiceManager)
            gServiceManager->toSetMouseCurosr();
    }
    void paintResource(int x, int y) override
    {
        // The main canvas's own tools do the placing, so an item dropped from
        // a library lands exactly as one placed by a press on the canvas.
        if (!gServiceManager)
            return;
        QPaintbox *canvas = gServiceManager->getMainPaintBox();
        TkbNowSystemConfig *cfg = config();
        if (!canvas || !cfg || !canvas->getAcionCategory())
            return;
        const QPointF at = canvas->mapFromGlobal(QPointF(x, y));
        TAcionCategory *tools = canvas->getAcionCategory();
        if (cfg->lastDrawKind == 18) {
            if (TSourceLibAction *lib = tools->getSourceLibAction())
                lib->InsertSourceLib(float(at.x()), float(at.y()));
        } else if (TCharAction *sym = tools->getCharAction()) {
            sym->InsertCharSourceLib(float(at.x()), float(at.y()));
        }
        gServiceManager->toSetMouseCurosr();
    }
};

ProgramBoard programBoard;
CLibraryBoard *board = nullptr;

} // namespace

CLibraryBoard *CLibraryBoard::current()
{
    return board ? board : &programBoard;
}

void CLibraryBoard::setCurrent(CLibraryBoard *b)
{
    board = b;
}
