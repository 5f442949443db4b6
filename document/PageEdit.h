#pragma once

#include <QList>

#include <atomic>

class FigureContainer;

// The undo store shares a page's objects with the page itself for as long
// as none of them has changed since the page was found, rather than keeping
// a copy of every object of every page shown. So code that changes or
// deletes objects already on a page in place says so first, and the store
// copies what it shares before the change; a page list that is about to go
// is announced, so that nothing holds on to it. Adding objects to a page
// needs neither.
namespace PageEdit {

// `list` is the page list whose objects change, or null when it is not known.
using ChangeHook = void (*)(const QList<FigureContainer *> *list);
using GoneHook = void (*)(const QList<FigureContainer *> *list);

void setHooks(ChangeHook change, GoneHook gone);

namespace detail {
// How many undo stores share a page with their history now. Most of the
// time none does, and an announcement costs one load.
extern std::atomic<int> sharing;
void announce(const QList<FigureContainer *> *list);
} // namespace detail

// Before any object already on a page changes or leaves it; with the list,
// when the caller knows which page list it is. Asked for every object a
// selection or an eraser touches.
inline void aboutToChange(const QList<FigureContainer *> *list = nullptr)
{
    if (Q_UNLIKELY(detail::sharing.load(std::memory_order_relaxed) > 0))
        detail::announce(list);
}

// Kept by the undo store: one more, or one fewer, store shares a page.
void sharingBegins();
void sharingEnds();
// Before a page list and its objects are deleted.
void listGone(const QList<FigureContainer *> *list);

// Whether showing `c` (painting it, hit-testing it) never changes what its
// record carries, so that it can be shared while unchanged: a plain
// container of one pencil stroke, the bulk of a written page. Charts, for
// one, lay out their titles and labels again when painted.
bool keepsItsRecordWhenShown(const FigureContainer *c);

} // namespace PageEdit
