#include "properties/ChartDialogsInstall.h"

#include "engine/tools/TPieBarAction.h"
#include "properties/CPieBarModule.h"

void installChartDialogs()
{
    TPieBarAction::setDialogRunner([](int kind, NewChartAnswers *answers) {
        CPieBar dialog(nullptr);
        dialog.pieBarModule->pieBarHadSet(kind != 13);
        dialog.setModal(true);
        if (dialog.exec() != 1)
            return false;
        *answers = dialog.answers(kind);
        return true;
    });
}
