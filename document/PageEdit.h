#pragma once

#include <QList>
#include <QtGlobal>

#include <atomic>

class FigureContainer;

// The undo store shares a page's objects with the page itself for as long
// as none of them has changed since the page was found, rather than keeping
// a copy of every object of every page shown. So code that changes or
// deletes objects already on a page in place says so first, and the store
// copies what it shares before the change; a page list that is about to go
// is announced, so that nothing holds on to it. Adding objects at the end
// of a page needs neither.
namespace PageEdit {

// `list` is the page list whose objects change, or null when it is not
// known; `object` the one object that changes, or null when it is more.
using ChangeHook = void (*)(const QList<FigureContainer *> *list, const FigureContainer *object);
using GoneHook = void (*)(const QList<FigureContainer *> *list);

// One step of a move or zoom of a whole page, as each object it applies to
// takes it (TPageAttr::takeStep). Such a step changes every object of a page
// alike, so the undo store keeps the steps, not a copy of every object they
// moved, and takes them again on its copy from before them when that state
// is wanted back.
struct PageStep
{
    enum Kind : quint8 { Move, ZoomIn, ZoomOut };
    enum Which : quint8 { All, NotLabelTools, LabelToolsOnly };
    Kind kind = Move;
    Which which = All;
    float dx = 0;
    float dy = 0;
};
using StepHook = void (*)(const QList<FigureContainer *> *list, const PageStep &step);

void setHooks(ChangeHook change, GoneHook gone, StepHook stepped);
// After every object of `list` that `step` applies to took it.
void stepped(const QList<FigureContainer *> *list, const PageStep &step);

namespace detail {
// How many undo stores share a page with their history now. Most of the
// time none does, and an announcement costs one load.
extern std::atomic<int> sharing;
void announce(const QList<FigureContainer *> *list, const FigureContainer *object);
} // namespace detail

// Before objects already on a page change or leave it, or change places in
// it: every object of `list`, or of every page when the caller cannot tell
// which page list it is.
inline void aboutToChange(const QList<FigureContainer *> *list = nullptr)
{
    if (Q_UNLIKELY(detail::sharing.load(std::memory_order_relaxed) > 0))
        detail::announce(list, nullptr);
}

// Before `object` changes in place or leaves its page. Only what is named
// is copied, so an object's own changers say this rather than announcing
// the page: a click that changes nothing then copies nothing.
inline void aboutToChange(const FigureContainer *object)
{
    if (Q_UNLIKELY(detail::sharing.load(std::memory_order_relaxed) > 0) && object)
        detail::announce(nullptr, object);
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
