#pragma once

#include "document/TPageAttr.h"

#include <QList>
#include <QRectF>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CFillAttributeClass;
class FigureContainer;
class RecordDigest;

// Snapshot undo of the page being edited. Each snapshot holds a copy of every
// object of the page's figure list, but an object that did not change since
// it was last copied is not copied again: the snapshots share one kept copy
// of it. Undo and redo likewise keep the page's objects that already match
// the snapshot and copy back only the others. The page never holds a kept
// copy itself: the page's objects are changed in place. At most MaxCount
// snapshots are kept.
//
// Undo never goes below the floor: the page as it was when it became the
// page being edited, recorded by toStartPage. A page with objects has it as
// its first snapshot; a blank page's floor is the state before the first
// snapshot (index -1), with nothing to copy. Once the oldest snapshot was
// dropped the oldest one kept is the floor, and a store that was never
// given one takes its first snapshot as the floor, since what the page held
// before that is unknown.
//
// The objects the page held when it was found are not copied then: until
// one of them changes (PageEdit::aboutToChange), every snapshot holds the
// page's leading run of pencil strokes as the page does, at the head of its
// list, and keeps copies of what came after them only. A change of one
// object of that run ends it there: that object and those after it are
// copied, those before it stay shared. On a page of many
// strokes that is nearly all of it, and most pages are shown and written
// on, never edited. The head is checked by its digest whenever it is relied
// on; if something changed it unannounced, the history starts again from the
// page as it is (nothing on the page is lost, only the steps before).
//
// A move or zoom of the whole page (PageEdit::PageStep) changes every
// object, but alike: an object that only took such steps since it was last
// recorded is not copied again. Its snapshot entry names the kept copy it
// came from and the steps taken since, and a copy of it is made, when one is
// wanted back, by taking those steps again on a copy of that one. Steps are
// taken again only where that gives the object exactly as the page holds
// it, which is checked, object by object, when the entry is made; the rest
// are copied as any change is. So the history of a page moved and zoomed
// holds one copy of it from before the first such step, not one after each.
//
// What belongs to the page as a whole is recorded once for the page, not in
// its objects: the background that a change of it set (each stroke's page
// colour follows from it and is set again from it at each step, never
// compared), and, when the store was started with the page, the page's zoom
// and drag state at every snapshot, so that a step back to objects as they
// were at another zoom brings that zoom back with them.
class CUnDoReDo
{
public:
    static constexpr int MaxCount = 30;

    CUnDoReDo();
    ~CUnDoReDo();
    CUnDoReDo(const CUnDoReDo &) = delete;
    CUnDoReDo &operator=(const CUnDoReDo &) = delete;

    // Starts the history of a page that has just become the one being
    // edited: forgets every snapshot and records `list` as the floor. It is
    // not a change of the document.
    void toStartPage(QList<FigureContainer *> *list);
    // The same for the page itself: its zoom and drag state is recorded with
    // every snapshot and brought back with it.
    void toStartPage(TPageAttr *page);
    void toAddOneUnDoReDo(QList<FigureContainer *> *list);
    // Whether the history held is that of the page whose list is `list`,
    // started by toStartPage and not cleared since.
    bool holdsHistoryOf(const QList<FigureContainer *> *list) const
    {
        return list && m_startedOn == list;
    }
    // A change of the page background: a snapshot of the list that also
    // remembers the new fill; `before` is the fill the page had until now.
    void toAddPageFill(QList<FigureContainer *> *list, const CFillAttributeClass *before,
                       const CFillAttributeClass *after);
    // The page background in force at a snapshot index (-1: before the
    // first), or null when no background change is on record.
    const CFillAttributeClass *fillAt(int index) const;
    // The page's zoom and drag state at a snapshot index (-1: before the
    // first), when the store was started with the page.
    std::optional<TPageAttr::ViewState> viewAt(int index) const;
    // What a step back or forward changed on the page: the area its objects
    // paint that has to be painted again, or the whole page when that cannot
    // be told (an object that is more than a plain stroke came or went, or
    // the order of the objects changed).
    struct Changed
    {
        bool wholePage = true;
        QRectF area;
    };
    bool toGetFront(QList<FigureContainer *> *list, Changed *changed = nullptr);
    bool toGetNext(QList<FigureContainer *> *list, Changed *changed = nullptr);
    bool getCanUnDo() const { return m_index > m_floor; }
    bool getCanReDo() const { return m_index < m_count - 1; }
    void getIndexRecord(int index, QList<FigureContainer *> *list, Changed *changed = nullptr);
    void toDelOneUnDoReDo(int index);
    void ClearAllUnDoReDo();

    int getIndex() const { return m_index; }
    int getCount() const { return m_count; }
    // The objects of the snapshot at an index, for inspection (empty for an
    // index out of range); the store keeps ownership.
    QList<FigureContainer *> getSnapshot(int index) const;

    // How many objects at the head of the page the snapshots still share
    // with the page (0 once any of them was copied).
    int sharedWithPage() const { return m_shared; }
    // How many copies of objects the store holds now, for all its snapshots.
    qsizetype keptCopies() const { return m_keptInUse; }
    // How many snapshot entries stand for an object by the page's moves and
    // zooms taken again on a kept copy, rather than by a copy of their own.
    qsizetype replayedObjects() const { return m_replayedInUse; }
    // How often, in this process, a history started again because its
    // shared objects had changed unannounced.
    static int restartsAfterUnannouncedChange();

private:
    // One kept copy, shared by the snapshots that hold it and by the page
    // object it was made from (m_page).
    struct Kept
    {
        FigureContainer *copy = nullptr;
        // RecordDigest of the copy, taken at its first comparison (0 until
        // then): a page's first record copies every object, and a page
        // left before its next change never needs them.
        quint64 digest = 0;
        int refs = 0;
        // During a rebuild: the index of a page object alike. (An int keeps
        // the record at 24 bytes: a dense page holds one per object.)
        int onPage = -1;
    };
    // The page's moves and zooms taken since a kept copy was made: `steps`
    // after those of `before`. Shared by every entry made by one record from
    // one kept state.
    struct Replay
    {
        // Held by this one.
        Replay *before = nullptr;
        std::vector<PageEdit::PageStep> steps;
        // Steps in the whole chain, `before` included.
        size_t length = 0;
        // The entries and later chains that hold it.
        int holders = 0;
    };
    // An entry whose copy is made by taking `replay` on `root`'s (always a
    // kept copy of its own). Both are held by it. Told from a Kept by its
    // null copy; a record makes one for nearly every object of a moved page,
    // so they come from blocks of their own as Kept records do.
    struct Replayed final : Kept
    {
        Kept *root = nullptr;
        Replay *replay = nullptr;
    };
    // What one record does with the page's steps since the last.
    struct ReplayPlan;
    using Snapshot = QList<Kept *>;
    // A page object as last recorded or restored, and the kept copy it
    // matched then (the page is one holder of it).
    struct PageObject
    {
        FigureContainer *object;
        Kept *kept;
    };
    class PageFinder;

    void start(QList<FigureContainer *> *list, TPageAttr *page);
    // Gives the page the zoom and drag state of snapshot `index`, when
    // `list` is that page's; true when that changed it.
    bool restoreView(int index, const QList<FigureContainer *> *list);
    // `headChecked`: the shared head was just found intact.
    void record(QList<FigureContainer *> *list, bool headChecked = false);
    void rebuildObjects(int index, QList<FigureContainer *> *list, Changed *changed);
    void rebuild(QList<FigureContainer *> *list, const QList<Kept *> &target, Changed *changed);
    // Whether the first m_shared objects of `list` are still those the page
    // was found with; their digests go to `digests` when asked for.
    bool sharedIntact(const QList<FigureContainer *> *list, std::vector<quint64> *digests = nullptr) const;
    // Sets m_shared, keeping count of the stores that share a page.
    void setShared(int count);
    // Copies the shared objects from index `from` on into every snapshot,
    // before they change; those before it stay shared.
    void stopSharingFrom(int from);
    // The index of `object` among the shared objects, or -1.
    int sharedIndexOf(const FigureContainer *object);
    // Starts again from the page as it is, after an unannounced change.
    void restartFrom(QList<FigureContainer *> *list);
    static void beforeObjectsChange(const QList<FigureContainer *> *list, const FigureContainer *object);
    static void pageListGone(const QList<FigureContainer *> *list);
    Kept *newKept(FigureContainer *copy);
    void newKeptBlock();
    void dropKeptBlocks();
    // Drops one holder of `kept`; true when it was the last, its copy then
    // deleted and the record free.
    static bool letGo(Kept *kept);
    void release(Kept *kept);
    // A new copy of what `kept` stands for.
    static FigureContainer *copyOf(const Kept *kept);
    static FigureContainer *replayed(const Kept *root, const Replay &replay);
    // An entry for page object `c` (whose digest is `digestOfC`), last
    // recorded as `kept`, made by taking the plan's steps again; null where
    // that does not give `c` exactly.
    Kept *replayedEntry(Kept *kept, FigureContainer *c, quint64 digestOfC, ReplayPlan &plan,
                        RecordDigest &digest);
    Replayed *newReplayed();
    static void letGoOf(Replay *replay);
    static void pageStepped(const QList<FigureContainer *> *list, const PageEdit::PageStep &step);
    void forgetSteps();
    static quint64 digestOf(Kept *kept, RecordDigest &digest);
    // Whether the page object `c` still carries what `kept` was made from.
    // `*digestOfC` is the digest of `c` when it was taken, else 0.
    static bool stillMatches(Kept *kept, FigureContainer *c, RecordDigest &digest,
                             quint64 *digestOfC = nullptr);
    // Makes `page` the page as last seen, each entry holding its kept copy,
    // and lets go of the one before.
    void setPage(std::vector<PageObject> &&page);
    void forgetPage();

    QList<Snapshot *> m_snapshots;
    // The page's objects as last recorded or restored, in their order then,
    // each with the kept copy it matched; whether it still matches is
    // decided by comparing what it carries.
    std::vector<PageObject> m_page;
    // Kept records come from blocks of the store's own: a first record
    // makes one for every object of the page, and the allocator's cost and
    // header for each came to more than the record. Records are taken from
    // the newest block in turn; freed ones are listed in m_freeKept and
    // taken first. The blocks go when no record is in use.
    std::vector<std::unique_ptr<Kept[]>> m_keptBlocks;
    Kept *m_nextKept = nullptr;
    Kept *m_keptBlockEnd = nullptr;
    std::vector<Kept *> m_freeKept;
    qsizetype m_keptInUse = 0;
    std::vector<std::unique_ptr<Replayed[]>> m_replayedBlocks;
    Replayed *m_nextReplayed = nullptr;
    Replayed *m_replayedBlockEnd = nullptr;
    std::vector<Replayed *> m_freeReplayed;
    qsizetype m_replayedInUse = 0;
    // The page's moves and zooms since its objects were last recorded or
    // restored (m_page), adjacent moves of the same objects as one; none
    // are kept past as many as an entry may stand for, and then the next
    // record copies.
    std::vector<PageEdit::PageStep> m_steps;
    bool m_tooManySteps = false;
    // Copies made of replayed entries for getSnapshot, until they go.
    mutable std::vector<std::pair<const Kept *, std::unique_ptr<FigureContainer>>> m_inspected;
    // Parallel to m_snapshots: the page background set by that change, or
    // null when the change left it alone. m_baseFill is the background in
    // force before the oldest snapshot, once one change has set it.
    QList<CFillAttributeClass *> m_fills;
    CFillAttributeClass *m_baseFill = nullptr;
    // The page started with (null when only its list was given), and,
    // parallel to m_snapshots, its zoom and drag state at each; m_floorView
    // is that of a page started blank, before its first snapshot.
    TPageAttr *m_viewPage = nullptr;
    QList<std::optional<TPageAttr::ViewState>> m_views;
    std::optional<TPageAttr::ViewState> m_floorView;
    QList<FigureContainer *> *m_startedOn = nullptr;
    // The objects at the head of m_startedOn that every snapshot holds as
    // the page does, and the digest of them all, in order.
    int m_shared = 0;
    quint64 m_sharedDigest = 0;
    // The shared objects by address, with their index: made when one object
    // is first named as changing, so that a selection or an eraser touching
    // many finds each without a walk of the page. Entries at or past
    // m_shared no longer count.
    std::vector<std::pair<const FigureContainer *, int>> m_sharedByAddress;
    // Until then, a few objects are looked for by a walk of the run: a new
    // stroke is named as it is set up, and is never in the run, so an
    // ordinary stroke need not pay for the table. The last object found
    // outside the run is remembered, as its setters name it in turn.
    int m_walks = 0;
    const FigureContainer *m_lastOutside = nullptr;
    // The lowest index undo may reach: -1 only for a page started blank.
    int m_floor = 0;
    int m_index = -1;
    int m_count = 0;
};

// Empty; kept beside the undo store for the constants that never came.
class OperateConstant
{
public:
    OperateConstant() {}
};
