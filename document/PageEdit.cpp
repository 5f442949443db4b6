/*
 * Passes announcements of page changes, steps and removals to the hooks given to setHooks, and
 * does nothing for a hook that is null. An atomic count, raised and lowered in pairs, lets the
 * header's inline checks skip the call while no store shares a page.
 */
#include "document/PageEdit.h"

#include "document/BaseFigure.h"
#include "document/FigureContainer.h"

#include <typeinfo>

namespace {
PageEdit::ChangeHook changeHook = nullptr;
PageEdit::GoneHook goneHook = nullptr;
PageEdit::StepHook stepHook = nullptr;
} // namespace

void PageEdit::setHooks(ChangeHook change, GoneHook gone, StepHook stepped)
{
    changeHook = change;
    goneHook = gone;
    stepHook = stepped;
}

void PageEdit::stepped(const QList<FigureContainer *> *list, const PageStep &step)
{
    if (stepHook && list)
        stepHook(list, step);
}

std::atomic<int> PageEdit::detail::sharing{0};

void PageEdit::detail::announce(const QList<FigureContainer *> *list, const FigureContainer *object)
{
    if (changeHook)
        changeHook(list, object);
}

void PageEdit::sharingBegins()
{
    detail::sharing.fetch_add(1, std::memory_order_relaxed);
}

void PageEdit::sharingEnds()
{
    detail::sharing.fetch_sub(1, std::memory_order_relaxed);
}

void PageEdit::listGone(const QList<FigureContainer *> *list)
{
    if (goneHook && list)
        goneHook(list);
}

bool PageEdit::keepsItsRecordWhenShown(const FigureContainer *c)
{
    // The type must match exactly: a subclass of FigureContainer is refused even when it holds a
    // single pencil stroke.
    if (!c || typeid(*c) != typeid(FigureContainer) || c->getFigureCount() != 1)
        return false;
    const BaseFigure *f = c->getABFList().first();
    return f && f->getFigureType() == FigureType::Pencil;
}
