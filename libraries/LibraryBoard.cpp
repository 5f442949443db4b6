#include "libraries/LibraryBoard.h"

#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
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
        if (gServiceManager)
            gServiceManager->paintResource(x, y);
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
