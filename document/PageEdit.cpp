#include "document/PageEdit.h"

namespace {
PageEdit::ChangeHook changeHook = nullptr;
PageEdit::GoneHook goneHook = nullptr;
} // namespace

void PageEdit::setHooks(ChangeHook change, GoneHook gone)
{
    changeHook = change;
    goneHook = gone;
}

void PageEdit::aboutToChange(const QList<FigureContainer *> *list)
{
    if (changeHook)
        changeHook(list);
}

void PageEdit::listGone(const QList<FigureContainer *> *list)
{
    if (goneHook && list)
        goneHook(list);
}
