#include "engine/CUnDoReDo.h"

#include "document/CFillAttributeClass.h"
#include "document/FigureContainer.h"
#include "document/PageEdit.h"
#include "document/PageFigures.h"
#include "document/RecordDigest.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>

#include <algorithm>

namespace {

// Adds what `c` paints to the changed area when that can be told exactly
// (a plain pencil stroke); anything else asks for the whole page.
void addPainted(CUnDoReDo::Changed *changed, const FigureContainer *c)
{
    if (!changed || changed->wholePage)
        return;
    QRectF painted;
    if (!PageFigures::plainStrokeArea(c, &painted)) {
        changed->wholePage = true;
        return;
    }
    changed->area = changed->area.isNull() ? painted : changed->area.united(painted);
}

// Every store of the process, for the page edit hooks to reach. Never
// destroyed: a page or store may go in another static's destructor.
std::vector<CUnDoReDo *> &stores()
{
    static auto *all = new std::vector<CUnDoReDo *>;
    return *all;
}

int unannouncedChanges = 0;

// The stores are the board's: work on another thread (a drawing thread's
// copies, a page read aside) is none of theirs. With no application at all,
// everything is the board's.
bool offTheBoardThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() != app->thread();
}

// Steps an entry may stand for, counted back to its kept copy; a zoom is
// three, a drag of the page, however long, one. Taking a zoom again costs
// about as much as copying the object, and every record and undo past it
// pays that: past this an object is copied again, which is about once in
// two or three gestures. More steps than this between two records are not
// kept at all.
constexpr size_t kMaxReplayLength = 8;

constexpr quint64 kChainFactor = 0x9E3779B97F4A7C15ULL;

// An order-sensitive digest of a run of digests.
inline quint64 chained(quint64 sofar, quint64 next)
{
    return sofar * kChainFactor + next;
}

// The factor is odd, so chaining can be undone: with the digests of the
// last objects of a run, the digest of the run before them follows without
// digesting it again.
constexpr quint64 inverseOf(quint64 odd)
{
    quint64 inverse = odd; // right in the lowest 3 bits; each step doubles that
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - odd * inverse;
    return inverse;
}
constexpr quint64 kChainInverse = inverseOf(kChainFactor);
static_assert(kChainFactor * kChainInverse == 1);

// The digest of the first `count` objects of `list`, each one's going to
// `each` when asked for.
quint64 headDigest(const QList<FigureContainer *> &list, int count, std::vector<quint64> *each)
{
    RecordDigest digest;
    quint64 all = 0;
    for (int i = 0; i < count; ++i) {
        const quint64 one = digest.of(list.at(i));
        if (each)
            each->push_back(one);
        all = chained(all, one);
    }
    return all;
}

} // namespace

CUnDoReDo::CUnDoReDo()
{
    stores().push_back(this);
    PageEdit::setHooks(&CUnDoReDo::beforeObjectsChange, &CUnDoReDo::pageListGone, &CUnDoReDo::pageStepped);
}

CUnDoReDo::~CUnDoReDo()
{
    ClearAllUnDoReDo();
    auto &all = stores();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void CUnDoReDo::beforeObjectsChange(const QList<FigureContainer *> *list, const FigureContainer *object)
{
    // The drawing threads change copies of their own, never a page.
    if (offTheBoardThread())
        return;
    for (CUnDoReDo *store : stores()) {
        if (!store->m_shared)
            continue;
        if (object) {
            // A copy, or an object past the shared run, is no concern.
            const int at = store->sharedIndexOf(object);
            if (at >= 0)
                store->stopSharingFrom(at);
        } else if (!list || store->m_startedOn == list) {
            store->stopSharingFrom(0);
        }
    }
}

int CUnDoReDo::sharedIndexOf(const FigureContainer *object)
{
    if (!m_shared || !m_startedOn)
        return -1;
    // Only a plain stroke is ever shared: anything else is told at once.
    if (!PageEdit::keepsItsRecordWhenShown(object))
        return -1;
    if (object == m_lastOutside)
        return -1;
    // Walks cost a pass over the run each; past a few, the table pays.
    constexpr int kWalksBeforeTable = 16;
    if (m_sharedByAddress.empty() && m_walks < kWalksBeforeTable) {
        ++m_walks;
        const int count = qMin(m_shared, int(m_startedOn->size()));
        for (int i = 0; i < count; ++i)
            if (m_startedOn->at(i) == object)
                return i;
        m_lastOutside = object;
        return -1;
    }
    if (m_sharedByAddress.empty()) {
        const int count = qMin(m_shared, int(m_startedOn->size()));
        m_sharedByAddress.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            m_sharedByAddress.emplace_back(m_startedOn->at(i), i);
        std::sort(m_sharedByAddress.begin(), m_sharedByAddress.end());
    }
    const auto it = std::lower_bound(m_sharedByAddress.begin(), m_sharedByAddress.end(),
                                     std::make_pair(object, -1));
    if (it == m_sharedByAddress.end() || it->first != object || it->second >= m_shared)
        return -1;
    // The page may have moved it unannounced: then the whole run is in doubt.
    const int at = it->second;
    if (at >= m_startedOn->size() || m_startedOn->at(at) != object)
        return 0;
    return at;
}

void CUnDoReDo::pageListGone(const QList<FigureContainer *> *list)
{
    // A page read and dropped off the board's thread (a template's picture)
    // was never the history's, and the stores are the board's to walk.
    if (offTheBoardThread())
        return;
    for (CUnDoReDo *store : stores())
        if (store->m_startedOn == list)
            store->ClearAllUnDoReDo();
}

void CUnDoReDo::pageStepped(const QList<FigureContainer *> *list, const PageEdit::PageStep &step)
{
    if (offTheBoardThread())
        return;
    for (CUnDoReDo *store : stores()) {
        if (store->m_startedOn != list || store->m_tooManySteps)
            continue;
        std::vector<PageEdit::PageStep> &steps = store->m_steps;
        // The moves of a drag come as many small ones; taken again as their
        // sum they give the same objects wherever adding them up is exact,
        // which the record checks.
        if (step.kind == PageEdit::PageStep::Move && !steps.empty()
            && steps.back().kind == PageEdit::PageStep::Move && steps.back().which == step.which) {
            steps.back().dx += step.dx;
            steps.back().dy += step.dy;
            continue;
        }
        if (steps.size() >= kMaxReplayLength) {
            store->m_tooManySteps = true;
            steps.clear();
            continue;
        }
        steps.push_back(step);
    }
}

void CUnDoReDo::forgetSteps()
{
    m_steps.clear();
    m_tooManySteps = false;
}

void CUnDoReDo::setShared(int count)
{
    if (count > 0 && m_shared == 0)
        PageEdit::sharingBegins();
    else if (count == 0 && m_shared > 0)
        PageEdit::sharingEnds();
    m_shared = count;
    if (!count)
        m_sharedByAddress = {};
    m_walks = 0;
    m_lastOutside = nullptr;
}

int CUnDoReDo::restartsAfterUnannouncedChange()
{
    return unannouncedChanges;
}

bool CUnDoReDo::sharedIntact(const QList<FigureContainer *> *list, std::vector<quint64> *digests) const
{
    if (!list || list != m_startedOn || list->size() < m_shared)
        return false;
    return headDigest(*list, m_shared, digests) == m_sharedDigest;
}

void CUnDoReDo::restartFrom(QList<FigureContainer *> *list)
{
    ++unannouncedChanges;
    qWarning("Undo: objects the history shared with the page changed unannounced;"
             " the history starts again from the page as it is");
    start(list, m_viewPage && m_viewPage->getFCList() == list ? m_viewPage : nullptr);
}

void CUnDoReDo::stopSharingFrom(int from)
{
    if (from < 0 || from >= m_shared)
        return;
    QList<FigureContainer *> *list = m_startedOn;
    if (!list || list->size() < m_shared) {
        restartFrom(list);
        return;
    }
    // The objects that are copied are digested; the digest of those that
    // stay shared follows from them. Were one of the copied objects changed
    // unannounced, the run left would no longer match its digest, and the
    // next step would start again as it would have now.
    const int count = m_shared - from;
    std::vector<quint64> digests(static_cast<size_t>(count));
    quint64 rest = 0;
    quint64 undo = 1;
    {
        RecordDigest digest;
        for (int i = 0; i < count; ++i) {
            digests[size_t(i)] = digest.of(list->at(from + i));
            rest = chained(rest, digests[size_t(i)]);
            undo *= kChainInverse;
        }
    }
    const quint64 before = (m_sharedDigest - rest) * undo;
    if (from == 0 && before != 0) {
        restartFrom(list);
        if (m_shared)
            stopSharingFrom(0);
        return;
    }
    // Copying may announce changes of its own (a copy's selection is set):
    // from here on the store shares only what stays shared.
    setShared(from);
    m_sharedDigest = before;
    // Each copy is held by every snapshot and by the page.
    Snapshot head;
    head.reserve(count);
    std::vector<PageObject> page;
    page.reserve(size_t(count) + m_page.size());
    for (int i = 0; i < count; ++i) {
        FigureContainer *c = list->at(from + i);
        Kept *kept = newKept(c->Clone());
        kept->digest = digests[size_t(i)];
        kept->refs = m_count + 1;
        head.append(kept);
        page.push_back({c, kept});
    }
    for (Snapshot *snapshot : std::as_const(m_snapshots)) {
        Snapshot whole = head;
        whole.append(*snapshot);
        *snapshot = std::move(whole);
    }
    page.insert(page.end(), m_page.begin(), m_page.end());
    m_page = std::move(page);
}

void CUnDoReDo::newKeptBlock()
{
    // Blocks grow with the page, from a few dozen records to 4,096.
    const qsizetype size = qBound(qsizetype(64), m_keptInUse, qsizetype(4096));
    m_keptBlocks.emplace_back(new Kept[size]);
    m_nextKept = m_keptBlocks.back().get();
    m_keptBlockEnd = m_nextKept + size;
}

inline CUnDoReDo::Kept *CUnDoReDo::newKept(FigureContainer *copy)
{
    Kept *kept;
    if (!m_freeKept.empty()) {
        kept = m_freeKept.back();
        m_freeKept.pop_back();
    } else {
        if (m_nextKept == m_keptBlockEnd)
            newKeptBlock();
        kept = m_nextKept++;
    }
    *kept = Kept{copy, 0, 0};
    ++m_keptInUse;
    return kept;
}

bool CUnDoReDo::letGo(Kept *kept)
{
    if (--kept->refs > 0)
        return false;
    if (kept->copy) {
        delete kept->copy;
        return true;
    }
    // Only when the whole store goes: its records go with their blocks.
    auto *entry = static_cast<Replayed *>(kept);
    letGoOf(entry->replay);
    letGo(entry->root);
    return false;
}

void CUnDoReDo::letGoOf(Replay *replay)
{
    while (replay && --replay->holders == 0) {
        Replay *before = replay->before;
        delete replay;
        replay = before;
    }
}

void CUnDoReDo::release(Kept *kept)
{
    if (!kept->copy) {
        if (--kept->refs > 0)
            return;
        auto *entry = static_cast<Replayed *>(kept);
        Kept *root = entry->root;
        // A copy shown for inspection goes with the entry it was made for.
        if (!m_inspected.empty())
            m_inspected.erase(std::remove_if(m_inspected.begin(), m_inspected.end(),
                                             [kept](const auto &made) { return made.first == kept; }),
                              m_inspected.end());
        letGoOf(entry->replay);
        *entry = Replayed();
        if (--m_replayedInUse == 0) {
            m_freeReplayed = {};
            m_replayedBlocks.clear();
            m_nextReplayed = m_replayedBlockEnd = nullptr;
        } else {
            m_freeReplayed.push_back(entry);
        }
        release(root);
        return;
    }
    if (!letGo(kept))
        return;
    if (--m_keptInUse == 0)
        dropKeptBlocks();
    else
        m_freeKept.push_back(kept);
}

CUnDoReDo::Replayed *CUnDoReDo::newReplayed()
{
    Replayed *entry;
    if (!m_freeReplayed.empty()) {
        entry = m_freeReplayed.back();
        m_freeReplayed.pop_back();
    } else {
        if (m_nextReplayed == m_replayedBlockEnd) {
            const qsizetype size = qBound(qsizetype(64), m_replayedInUse, qsizetype(4096));
            m_replayedBlocks.emplace_back(new Replayed[size]);
            m_nextReplayed = m_replayedBlocks.back().get();
            m_replayedBlockEnd = m_nextReplayed + size;
        }
        entry = m_nextReplayed++;
    }
    ++m_replayedInUse;
    return entry;
}

FigureContainer *CUnDoReDo::copyOf(const Kept *kept)
{
    if (kept->copy)
        return kept->copy->Clone();
    const auto *entry = static_cast<const Replayed *>(kept);
    return replayed(entry->root, *entry->replay);
}

FigureContainer *CUnDoReDo::replayed(const Kept *root, const Replay &replay)
{
    const Replay *chain[kMaxReplayLength];
    size_t count = 0;
    for (const Replay *r = &replay; r && count < kMaxReplayLength; r = r->before)
        chain[count++] = r;
    FigureContainer *copy = root->copy->Clone();
    while (count > 0)
        for (const PageEdit::PageStep &step : chain[--count]->steps)
            TPageAttr::takeStep(copy, step);
    return copy;
}

struct CUnDoReDo::ReplayPlan
{
    ~ReplayPlan()
    {
        // Chains no entry took go again.
        for (const auto &m : made)
            if (m.second->holders == 0)
                delete m.second;
    }
    std::vector<PageEdit::PageStep> steps;
    // The chain made after each chain an entry came from (null: a kept
    // copy).
    std::vector<std::pair<const Replay *, Replay *>> made;
    int passed = 0;
    int failed = 0;

    Replay *after(Replay *before)
    {
        for (const auto &m : made)
            if (m.first == before)
                return m.second;
        auto *replay = new Replay;
        replay->before = before;
        replay->steps = steps;
        replay->length = (before ? before->length : 0) + steps.size();
        made.emplace_back(before, replay);
        return replay;
    }
    // Where taking the steps again keeps failing (moves whose sum is not
    // exact for these objects), the rest are copied at once.
    bool givenUp() const { return failed >= 32 && failed > 4 * passed; }
};

CUnDoReDo::Kept *CUnDoReDo::replayedEntry(Kept *kept, FigureContainer *c, quint64 digestOfC,
                                           ReplayPlan &plan, RecordDigest &digest)
{
    if (plan.givenUp())
        return nullptr;
    Kept *root = kept;
    Replay *before = nullptr;
    if (!kept->copy) {
        auto *entry = static_cast<Replayed *>(kept);
        root = entry->root;
        before = entry->replay;
    }
    Replay *replay = plan.after(before);
    if (replay->length > kMaxReplayLength)
        return nullptr;
    const std::unique_ptr<FigureContainer> again(replayed(root, *replay));
    const quint64 made = digest.of(again.get());
    if (made != (digestOfC ? digestOfC : digest.of(c))) {
        ++plan.failed;
        return nullptr;
    }
    ++plan.passed;
    if (replay->holders++ == 0 && before)
        ++before->holders;
    Replayed *entry = newReplayed();
    entry->digest = made;
    entry->root = root;
    entry->replay = replay;
    ++root->refs;
    return entry;
}

void CUnDoReDo::dropKeptBlocks()
{
    m_freeKept = {};
    m_keptBlocks.clear();
    m_nextKept = m_keptBlockEnd = nullptr;
    m_keptInUse = 0;
}

quint64 CUnDoReDo::digestOf(Kept *kept, RecordDigest &digest)
{
    if (!kept->digest)
        kept->digest = digest.of(kept->copy);
    return kept->digest;
}

inline bool CUnDoReDo::stillMatches(Kept *kept, FigureContainer *c, RecordDigest &digest,
                                    quint64 *digestOfC)
{
    // Moves and zooms leave the selection as it was: a replayed entry has
    // its kept copy's.
    const Kept *copied = kept->copy ? kept : static_cast<const Replayed *>(kept)->root;
    if (RecordDigest::selectionDiffers(copied->copy, c))
        return false;
    if (kept->digest) {
        const quint64 now = digest.of(c);
        if (digestOfC)
            *digestOfC = now;
        return kept->digest == now;
    }
    // At its first comparison the copy's bytes are laid beside the object's:
    // one digest taken, not two, and only when they are alike.
    quint64 both = 0;
    if (!digest.alike(kept->copy, c, &both))
        return false;
    kept->digest = both;
    return true;
}

// Finds the entry of a page object as the page was last recorded or
// restored. The objects mostly come in the order they had then, so the one
// after the last found is tried first, inline; one out of that order
// (added, moved, or after one that left) is looked up by address, in an
// index made the first time one is.
class CUnDoReDo::PageFinder
{
public:
    explicit PageFinder(std::vector<PageObject> &page) : m_page(page) {}

    PageObject *operator()(const FigureContainer *c)
    {
        if (Q_LIKELY(m_next < m_page.size()) && m_page[m_next].object == c)
            return &m_page[m_next++];
        return lookUp(c);
    }

private:
    Q_NEVER_INLINE PageObject *lookUp(const FigureContainer *c)
    {
        if (m_page.empty())
            return nullptr;
        if (!m_indexed) {
            m_index.reserve(qsizetype(m_page.size()));
            for (size_t i = 0; i < m_page.size(); ++i)
                m_index.insert(m_page[i].object, i);
            m_indexed = true;
        }
        const auto it = m_index.constFind(c);
        if (it == m_index.constEnd())
            return nullptr;
        m_next = *it + 1;
        return &m_page[*it];
    }

    std::vector<PageObject> &m_page;
    size_t m_next = 0;
    bool m_indexed = false;
    QHash<const FigureContainer *, size_t> m_index;
};

void CUnDoReDo::setPage(std::vector<PageObject> &&page)
{
    // The new entries took their holds first: a copy both hold stays. An
    // entry whose hold moved to the new page has none left.
    for (const PageObject &seen : m_page)
        if (seen.kept)
            release(seen.kept);
    m_page = std::move(page);
    // Steps are taken from the page as last seen.
    forgetSteps();
}

void CUnDoReDo::forgetPage()
{
    setPage({});
}

void CUnDoReDo::toStartPage(QList<FigureContainer *> *list)
{
    start(list, nullptr);
}

void CUnDoReDo::toStartPage(TPageAttr *page)
{
    start(page ? page->getFCList() : nullptr, page);
}

void CUnDoReDo::start(QList<FigureContainer *> *list, TPageAttr *page)
{
    ClearAllUnDoReDo();
    m_startedOn = list;
    m_viewPage = page;
    if (!list || list->isEmpty()) {
        m_floor = -1;
        if (page)
            m_floorView = page->getViewState();
        return;
    }
    // The floor is the page itself, shared until one of its objects changes:
    // its leading run of objects that showing the page leaves alone. What
    // follows is copied, as any change is.
    int shared = 0;
    while (shared < list->size() && PageEdit::keepsItsRecordWhenShown(list->at(shared)))
        ++shared;
    setShared(shared);
    m_sharedDigest = headDigest(*list, m_shared, nullptr);
    record(list, true);
    m_floor = 0;
}

void CUnDoReDo::toAddOneUnDoReDo(QList<FigureContainer *> *list)
{
    record(list);
    if (gServiceManager)
        gServiceManager->toSetPageListNeedSave(true);
}

void CUnDoReDo::record(QList<FigureContainer *> *list, bool headChecked)
{
    if (m_shared && !headChecked && !sharedIntact(list)) {
        restartFrom(list);
        return;
    }
    if (m_count >= MaxCount)
        toDelOneUnDoReDo(0);

    auto *snapshot = new Snapshot;
    std::vector<PageObject> page;
    // The page's moves and zooms since the last record are taken again on
    // what was recorded then, for the objects they changed.
    ReplayPlan plan;
    if (!m_page.empty())
        plan.steps = std::move(m_steps);
    forgetSteps();
    if (list) {
        // The shared head is held as the page holds it: only what follows
        // it is recorded.
        const auto after = list->cbegin() + m_shared;
        const auto end = list->cend();
        snapshot->resize(list->size() - m_shared);
        page.resize(size_t(list->size() - m_shared));
        Kept **into = snapshot->data();
        PageObject *seen = page.data();
        if (m_page.empty()) {
            // Nothing is known of this page: every object is copied, with
            // no look-up and no comparison to pay for.
            for (auto it = after; it != end; ++it) {
                FigureContainer *c = *it;
                Kept *kept = newKept(c->Clone());
                kept->refs += 2; // the snapshot and the page
                *into++ = kept;
                *seen++ = {c, kept};
            }
        } else {
            PageFinder find(m_page);
            RecordDigest digest;
            for (auto it = after; it != end; ++it) {
                FigureContainer *c = *it;
                // An object unchanged since its last copy shares that copy; a
                // changed or new one is copied. Objects can change in many
                // ways (moved, recoloured, partly erased, a picture painted
                // over), so what it carries is compared rather than each
                // change tracked.
                PageObject *was = find(c);
                Kept *kept = was ? was->kept : nullptr;
                quint64 digestOfC = 0;
                if (kept && stillMatches(kept, c, digest, &digestOfC)) {
                    // The page's hold moves to the new entry.
                    was->kept = nullptr;
                    ++kept->refs;
                } else if (Kept *again = kept && !plan.steps.empty()
                                             ? replayedEntry(kept, c, digestOfC, plan, digest)
                                             : nullptr) {
                    kept = again;
                    kept->refs += 2;
                } else {
                    kept = newKept(c->Clone());
                    kept->refs += 2;
                }
                *into++ = kept;
                *seen++ = {c, kept};
            }
        }
    }
    setPage(std::move(page));

    // A new change goes to the end even after undos: the undone states stay
    // reachable behind it.
    m_snapshots.append(snapshot);
    m_fills.append(nullptr);
    if (m_viewPage && list == m_viewPage->getFCList())
        m_views.append(m_viewPage->getViewState());
    else
        m_views.append(std::nullopt);
    m_count = int(m_snapshots.size());
    m_index = m_count - 1;
}

void CUnDoReDo::toAddPageFill(QList<FigureContainer *> *list, const CFillAttributeClass *before,
                              const CFillAttributeClass *after)
{
    // The first background change on record also records what it replaced,
    // so undoing it can bring that back.
    if (!m_baseFill && !fillAt(m_count - 1) && before)
        m_baseFill = before->Clone();
    toAddOneUnDoReDo(list);
    if (after && !m_fills.isEmpty())
        m_fills.last() = after->Clone();
}

const CFillAttributeClass *CUnDoReDo::fillAt(int index) const
{
    for (int i = qMin(index, int(m_fills.size()) - 1); i >= 0; --i)
        if (m_fills.at(i))
            return m_fills.at(i);
    return m_baseFill;
}

std::optional<TPageAttr::ViewState> CUnDoReDo::viewAt(int index) const
{
    if (index < 0)
        return m_floorView;
    return index < m_views.size() ? m_views.at(index) : std::nullopt;
}

bool CUnDoReDo::restoreView(int index, const QList<FigureContainer *> *list)
{
    if (!m_viewPage || !list || list != m_viewPage->getFCList())
        return false;
    const std::optional<TPageAttr::ViewState> view = viewAt(index);
    if (!view || *view == m_viewPage->getViewState())
        return false;
    m_viewPage->setViewState(*view);
    return true;
}

bool CUnDoReDo::toGetFront(QList<FigureContainer *> *list, Changed *changed)
{
    if (m_index <= m_floor)
        return false;
    --m_index;
    getIndexRecord(m_index, list, changed);
    return m_index > m_floor;
}

bool CUnDoReDo::toGetNext(QList<FigureContainer *> *list, Changed *changed)
{
    if (m_index >= m_count - 1)
        return false;
    ++m_index;
    getIndexRecord(m_index, list, changed);
    return m_index < m_count - 1;
}

void CUnDoReDo::getIndexRecord(int index, QList<FigureContainer *> *list, Changed *changed)
{
    rebuildObjects(index, list, changed);
    // The objects came back as they were at that zoom and offset: the page
    // takes them again, and the background picture moves with them.
    if (restoreView(index, list) && changed)
        changed->wholePage = true;
}

void CUnDoReDo::rebuildObjects(int index, QList<FigureContainer *> *list, Changed *changed)
{
    if (changed)
        *changed = Changed();
    if (!list)
        return;
    if (m_shared) {
        if (!sharedIntact(list)) {
            restartFrom(list);
            return;
        }
        // The shared head stays as it is; what follows it is rebuilt.
        QList<FigureContainer *> after = list->mid(m_shared);
        list->resize(m_shared);
        if (index < 0 || index >= m_count) {
            qDeleteAll(after);
            forgetPage();
            return;
        }
        rebuild(&after, *m_snapshots.at(index), changed);
        list->append(after);
        return;
    }
    if (index < 0 || index >= m_count) {
        qDeleteAll(*list);
        list->clear();
        forgetPage();
        return;
    }
    rebuild(list, *m_snapshots.at(index), changed);
}

void CUnDoReDo::rebuild(QList<FigureContainer *> *list, const QList<Kept *> &target, Changed *changed)
{
    // Each page object that still carries what its kept copy was made from
    // marks that copy; the others are filed by digest.
    QList<Kept *> marked;
    QMultiHash<quint64, qsizetype> loose;
    RecordDigest digest;
    PageFinder find(m_page);
    for (qsizetype i = 0; i < list->size(); ++i) {
        FigureContainer *c = list->at(i);
        const PageObject *was = find(c);
        Kept *kept = was ? was->kept : nullptr;
        quint64 digestOfC = 0;
        if (kept && kept->onPage < 0 && stillMatches(kept, c, digest, &digestOfC)) {
            kept->onPage = int(i);
            marked.append(kept);
        } else {
            loose.insert(digestOfC ? digestOfC : digest.of(c), i);
        }
    }

    // Each object of the snapshot is a page object that carries the same
    // (moved into place) or, failing one, a new copy of the kept one.
    if (changed)
        changed->wholePage = false;
    // Objects kept on the page must keep their order for the area of what
    // came and went to be all that changed.
    qsizetype lastKept = -1;
    QList<FigureContainer *> rebuilt;
    rebuilt.reserve(target.size());
    for (Kept *kept : target) {
        qsizetype i = kept->onPage;
        kept->onPage = -1;
        if (i < 0 && !loose.isEmpty()) {
            auto it = loose.find(digestOf(kept, digest));
            if (it != loose.end()) {
                i = *it;
                loose.erase(it);
            }
        }
        if (i >= 0) {
            if (changed && i < lastKept)
                changed->wholePage = true;
            lastKept = i;
            rebuilt.append(list->at(i));
            (*list)[i] = nullptr;
        } else {
            rebuilt.append(copyOf(kept));
            addPainted(changed, rebuilt.last());
        }
    }
    for (Kept *kept : std::as_const(marked))
        kept->onPage = -1;

    // What the snapshot does not hold leaves the page.
    for (FigureContainer *c : std::as_const(*list)) {
        if (!c)
            continue;
        addPainted(changed, c);
        delete c;
    }
    *list = std::move(rebuilt);
    std::vector<PageObject> page(size_t(list->size()));
    for (qsizetype i = 0; i < list->size(); ++i) {
        ++target.at(i)->refs;
        page[size_t(i)] = {list->at(i), target.at(i)};
    }
    setPage(std::move(page));
}

void CUnDoReDo::toDelOneUnDoReDo(int index)
{
    if (index < 0 || index >= m_count)
        return;
    Snapshot *snapshot = m_snapshots.takeAt(index);
    for (Kept *kept : std::as_const(*snapshot))
        release(kept);
    delete snapshot;
    // The oldest change leaving the store: its background becomes the one
    // in force before the remaining changes.
    m_views.removeAt(index);
    CFillAttributeClass *fill = m_fills.takeAt(index);
    if (fill && index == 0) {
        delete m_baseFill;
        m_baseFill = fill;
    } else {
        delete fill;
    }
    // The state before the first snapshot is reached only through it.
    if (index == 0)
        m_floor = 0;
    if (m_index >= index)
        --m_index;
    m_count = int(m_snapshots.size());
}

void CUnDoReDo::ClearAllUnDoReDo()
{
    // Every record goes: each copy when its last holder lets go of it, the
    // records themselves with their blocks, none of them listed as free.
    for (const PageObject &seen : m_page)
        letGo(seen.kept);
    m_page.clear();
    for (Snapshot *snapshot : std::as_const(m_snapshots)) {
        for (Kept *kept : std::as_const(*snapshot))
            letGo(kept);
        delete snapshot;
    }
    m_snapshots.clear();
    m_inspected.clear();
    m_freeReplayed = {};
    m_replayedBlocks.clear();
    m_nextReplayed = m_replayedBlockEnd = nullptr;
    m_replayedInUse = 0;
    forgetSteps();
    qDeleteAll(m_fills);
    m_fills.clear();
    dropKeptBlocks();
    delete m_baseFill;
    m_baseFill = nullptr;
    m_views.clear();
    m_floorView.reset();
    m_viewPage = nullptr;
    m_startedOn = nullptr;
    setShared(0);
    m_sharedDigest = 0;
    m_floor = 0;
    m_index = -1;
    m_count = 0;
}

QList<FigureContainer *> CUnDoReDo::getSnapshot(int index) const
{
    QList<FigureContainer *> objects;
    if (index < 0 || index >= m_count)
        return objects;
    if (m_shared)
        objects = m_startedOn->mid(0, m_shared);
    for (const Kept *kept : std::as_const(*m_snapshots.at(index))) {
        if (kept->copy) {
            objects.append(kept->copy);
            continue;
        }
        auto made = std::find_if(m_inspected.begin(), m_inspected.end(),
                                 [kept](const auto &m) { return m.first == kept; });
        if (made == m_inspected.end()) {
            m_inspected.emplace_back(kept, std::unique_ptr<FigureContainer>(copyOf(kept)));
            made = m_inspected.end() - 1;
        }
        objects.append(made->second.get());
    }
    return objects;
}
