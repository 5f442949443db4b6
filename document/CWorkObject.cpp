/*
 * Carries out the logged edits of figure objects: every record here can be cloned, written to a
 * stream and read back, and all but CWorkCreate can also be applied to a list of FigureContainer
 * pointers. Records name figures by their index in that list, so an edit hits the intended figure
 * only when the list stands as it did when the edit was logged, which makes the order of replay
 * matter. SaveToStream writes a head and then the body, while LoadFromStream begins at the body,
 * so the head must be consumed first. The list owns its figures: applying a delete, group, ungroup
 * or replace frees the ones taken out.
 */
#include "document/CWorkObject.h"

#include "document/FigureContainer.h"
#include "document/DocStream.h"
#include "document/TCustomMath.h"

#include <QDataStream>
#include <cstring>

namespace {

// Accepts 0 up to size - 1 and refuses everything for a null list. With three figures, 0 to 2 pass
// while -1 and 3 fail, so callers need no null check of their own before indexing.
bool isIndex(QList<FigureContainer *> *list, int position)
{
    return list && position >= 0 && position < list->size();
}

// A record may name an object its page never had (changes made while the log
// was off leave indices behind, and a moved object that was not on the list
// is logged as -1): such an entry is passed over rather than taken to mean
// the nearest object.
FigureContainer *objectAt(QList<FigureContainer *> *list, int position)
{
    return isIndex(list, position) ? list->at(position) : nullptr;
}

void saveContainer(QDataStream *stream, FigureContainer *container)
{
    if (container)
        container->SaveToStream(stream);
}

// The body of ids 1 and 8 ends with a whole container record.
bool loadContainer(QDataStream *stream, float version, FigureContainer *&container)
{
    QDataStream &in = *stream;
    qint16 id = 0, zero = 0;
    in >> id;
    // The id picks the class to build, so the stream state is checked before the id is used.
    if (!DocStream::ok(stream))
        return false;
    // Stored in the caller's reference before its body is read. If the load then fails, the
    // half-read container already belongs to the record, whose destructor or next load deletes it.
    container = CBasicWork::getCreateFigure(id);
    if (!container)
        return false;
    in >> zero;
    // Both the container's own verdict and the stream state must be good, so a container that
    // reports success on a stream that has failed still fails the record.
    const bool loaded = container->LoadFromStream(stream, version);
    return loaded && DocStream::ok(stream);
}

} // namespace

// ---------------------------------------------------------------- positions

CWorkPositions::CWorkPositions(int count, const int *positions)
{
    assign(count, positions);
}

// A null array, as left by a count of 0 or less, is fine for delete[].
CWorkPositions::~CWorkPositions()
{
    delete[] m_positions;
}

// The member initializers have already set m_positions to null when the body runs, so the delete[]
// inside assign has nothing to free here.
CWorkPositions::CWorkPositions(const CWorkPositions &other)
{
    assign(other.m_count, other.m_positions);
}

CWorkPositions &CWorkPositions::operator=(const CWorkPositions &other)
{
    // assign frees the old array before it copies, so assigning an object to itself would read
    // memory just released.
    if (this != &other)
        assign(other.m_count, other.m_positions);
    return *this;
}

// Replaces the whole content with a private copy, so the caller keeps its own array. A null source
// with a positive count gives an array of -1 entries: bytes of 0xff make an int of -1, which
// isIndex refuses, so unfilled entries name no figure.
void CWorkPositions::assign(int count, const int *positions)
{
    delete[] m_positions;
    // Leaves null behind when count is 0 or less, the state in which no array is owned.
    m_positions = nullptr;
    m_count = count;
    if (count > 0) {
        m_positions = new int[count];
        if (positions)
            std::memcpy(m_positions, positions, sizeof(int) * size_t(count));
        else
            std::memset(m_positions, 0xff, sizeof(int) * size_t(count));
    }
}

// Writes the count and then that many 32-bit values. A negative count is written as it stands with
// nothing after it, and load accepts that form.
void CWorkPositions::save(QDataStream *stream) const
{
    QDataStream &out = *stream;
    out << qint32(m_count);
    for (int i = 0; i < m_count; ++i)
        out << qint32(m_positions[i]);
}

bool CWorkPositions::load(QDataStream *stream)
{
    QDataStream &in = *stream;
    qint32 count = 0;
    in >> count;
    if (!DocStream::ok(stream))
        return false;
    // Tested before assign allocates, so a damaged count cannot ask for an array the stream has no
    // data for. Counts of 0 or less skip the test because nothing is read for them.
    if (count > 0 && !DocStream::countFits(stream, count, 4))
        return false;
    // Sizes the array and presets it to -1; the loop below then fills it in.
    assign(count, nullptr);
    for (int i = 0; i < count; ++i) {
        qint32 p = -1;
        in >> p;
        m_positions[i] = p;
    }
    // Entries are stored without a check on each read, so this one result covers the whole loop.
    // After false the positions are not to be relied on.
    return DocStream::ok(stream);
}

// ---------------------------------------------------------------- 1 create

CWorkCreate::CWorkCreate(FigureContainer *container)
    : m_container(container ? container->Clone() : nullptr)
{
}

CWorkCreate::~CWorkCreate()
{
    delete m_container;
}

// Gives the copy a container of its own, since each record deletes its container when destroyed.
CBasicWork *CWorkCreate::Clone()
{
    CWorkCreate *copy = new CWorkCreate();
    copy->m_container = m_container ? m_container->Clone() : nullptr;
    return copy;
}

void CWorkCreate::SaveToStream(QDataStream *stream)
{
    writeHead(stream, WorkCreate);
    saveContainer(stream, m_container);
}

// The old container goes first and the pointer is cleared, because loadContainer can return before
// it sets the reference and the destructor would then delete the same object twice.
bool CWorkCreate::LoadFromStream(QDataStream *stream, float version)
{
    delete m_container;
    m_container = nullptr;
    return loadContainer(stream, version, m_container);
}

// ---------------------------------------------------------------- 3 move

CWorkMove::CWorkMove(int count, float dx, float dy, int *positions)
    : m_positions(count, positions), m_dx(dx), m_dy(dy)
{
}

// The const_cast only fits the constructor's int pointer parameter; CWorkPositions copies from the
// array and does not write through it. The other Clone methods that pass positions rely on the
// same.
CBasicWork *CWorkMove::Clone()
{
    return new CWorkMove(m_positions.count(), m_dx, m_dy, const_cast<int *>(m_positions.data()));
}

// Offsets are floats in memory but go out as doubles, and LoadFromStream must read the same types
// in the same order: dx, dy, then the positions.
void CWorkMove::SaveToStream(QDataStream *stream)
{
    writeHead(stream, WorkMove);
    *stream << double(m_dx) << double(m_dy);
    m_positions.save(stream);
}

bool CWorkMove::LoadFromStream(QDataStream *stream, float)
{
    double dx = 0, dy = 0;
    DocIn(stream) >> dx >> dy;
    m_dx = float(dx);
    m_dy = float(dy);
    // The positions are not touched when the offsets failed to read, as their count would be
    // meaningless.
    return DocStream::ok(stream) && m_positions.load(stream);
}

// Applies the same offset to each listed figure and passes over positions outside the list. A
// position listed twice moves its figure twice: 2, 2 with dx 5 passes 5 to figure 2 two times.
void CWorkMove::toMove(QList<FigureContainer *> *list)
{
    for (int i = 0; i < m_positions.count(); ++i)
        if (FigureContainer *fc = objectAt(list, m_positions.at(i)))
            fc->toMove(m_dx, m_dy);
}

// ---------------------------------------------------------------- 4 extend

CWorkExtend::CWorkExtend(int count, float dx, float dy, int *positions)
    : m_positions(count, positions), m_dx(dx), m_dy(dy)
{
}

CBasicWork *CWorkExtend::Clone()
{
    return new CWorkExtend(m_positions.count(), m_dx, m_dy, const_cast<int *>(m_positions.data()));
}

void CWorkExtend::SaveToStream(QDataStream *stream)
{
    writeHead(stream, WorkExtend);
    *stream << double(m_dx) << double(m_dy);
    m_positions.save(stream);
}

// Mirrors SaveToStream: two doubles narrowed to float, then the position list, which is read only
// if the doubles arrived.
bool CWorkExtend::LoadFromStream(QDataStream *stream, float)
{
    double dx = 0, dy = 0;
    DocIn(stream) >> dx >> dy;
    m_dx = float(dx);
    m_dy = float(dy);
    return DocStream::ok(stream) && m_positions.load(stream);
}

// Hands the raw offsets to each figure, which decides itself how they change its size. The list's
// order and length stay the same, so the positions hold throughout the loop.
void CWorkExtend::toExtend(QList<FigureContainer *> *list)
{
    for (int i = 0; i < m_positions.count(); ++i)
        if (FigureContainer *fc = objectAt(list, m_positions.at(i)))
            fc->toExtend(m_dx, m_dy);
}

// ---------------------------------------------------------------- 5 rotate

CWorkRotate::CWorkRotate(int count, float angle, int *positions)
    : m_positions(count, positions), m_angle(angle)
{
}

CBasicWork *CWorkRotate::Clone()
{
    return new CWorkRotate(m_positions.count(), m_angle, const_cast<int *>(m_positions.data()));
}

void CWorkRotate::SaveToStream(QDataStream *stream)
{
    writeHead(stream, WorkRotate);
    *stream << double(m_angle);
    m_positions.save(stream);
}

// The body is one double and the position list, so it is shorter than that of move and extend by
// one value.
bool CWorkRotate::LoadFromStream(QDataStream *stream, float)
{
    double angle = 0;
    DocIn(stream) >> angle;
    m_angle = float(angle);
    return DocStream::ok(stream) && m_positions.load(stream);
}

// Each figure gets the same angle in its own toRotate call; the group of listed figures is not
// turned as one.
void CWorkRotate::toRotate(QList<FigureContainer *> *list)
{
    for (int i = 0; i < m_positions.count(); ++i)
        if (FigureContainer *fc = objectAt(list, m_positions.at(i)))
            fc->toRotate(m_angle);
}

// ---------------------------------------------------------------- 6 delete

CBasicWork *CWorkDelete::Clone()
{
    return new CWorkDelete(m_position);
}

void CWorkDelete::SaveToStream(QDataStream *stream)
{
    writeHead(stream, WorkDelete);
    *stream << qint32(m_position);
}

// The position is stored before the stream is checked, so after a false result the record must not
// be applied.
bool CWorkDelete::LoadFromStream(QDataStream *stream, float)
{
    qint32 p = -1;
    *stream >> p;
    m_position = p;
    return DocStream::ok(stream);
}

void CWorkDelete::toDelete(QList<FigureContainer *> *list)
{
    if (!isIndex(list, m_position))
        return;
    // takeAt removes the pointer from the list and returns it for deletion, so no dangling entry
    // remains. Figures behind it move down by one, which later records must already allow for.
    delete list->takeAt(m_position);
}

// ---------------------------------------------------------------- 7 restack

CBasicWork *CWorkMoveLevel::Clone()
{
    return new CWorkMoveLevel(m_oldLevel, m_newLevel);
}

void CWorkMoveLevel::SaveToStream(QDataStream *stream)
{
    writeHead(stream, WorkMoveLevel);
    *stream << qint32(m_oldLevel) << qint32(m_newLevel);
}

bool CWorkMoveLevel::LoadFromStream(QDataStream *stream, float)
{
    qint32 oldLevel = 0, newLevel = 0;
    *stream >> oldLevel >> newLevel;
    m_oldLevel = oldLevel;
    m_newLevel = newLevel;
    return DocStream::ok(stream);
}

// Both ends must exist, as QList::move requires valid indexes. Moving 0 to 2 in A, B, C, D gives
// B, C, A, D: the new level is the index the figure has after the move.
void CWorkMoveLevel::toMoveLevel(QList<FigureContainer *> *list)
{
    if (isIndex(list, m_oldLevel) && isIndex(list, m_newLevel))
        list->move(m_oldLevel, m_newLevel);
}

// ---------------------------------------------------------------- 8 replace

CWorkReplace::CWorkReplace(int position, FigureContainer *container)
    : m_position(position), m_container(container ? container->Clone() : nullptr)
{
}

CWorkReplace::~CWorkReplace()
{
    delete m_container;
}

// Passing m_container on is enough for a deep copy, since the constructor clones what it is given.
CBasicWork *CWorkReplace::Clone()
{
    return new CWorkReplace(m_position, m_container);
}

void CWorkReplace::SaveToStream(QDataStream *stream)
{
    writeHead(stream, WorkReplace);
    *stream << qint32(m_position);
    saveContainer(stream, m_container);
}

// Reads the position, then the container. The old container is dropped before the stream check, so
// a failed load leaves none from the earlier content and toReplace cannot use a stale one.
bool CWorkReplace::LoadFromStream(QDataStream *stream, float version)
{
    qint32 p = -1;
    *stream >> p;
    m_position = p;
    delete m_container;
    m_container = nullptr;
    if (!DocStream::ok(stream))
        return false;
    return loadContainer(stream, version, m_container);
}

// Swaps the figure at one index without shifting the others. The list receives a clone and the
// record keeps its own container, so the record can be applied again and the two are freed
// independently.
void CWorkReplace::toReplace(QList<FigureContainer *> *list)
{
    if (!m_container || !isIndex(list, m_position))
        return;
    delete list->at(m_position);
    (*list)[m_position] = m_container->Clone();
}

// ---------------------------------------------------------------- position-list records

void CWorkPositionRecord::SaveToStream(QDataStream *stream)
{
    // getWorkId is virtual, so this one body writes the right id for each derived kind.
    writeHead(stream, getWorkId());
    m_positions.save(stream);
}

bool CWorkPositionRecord::LoadFromStream(QDataStream *stream, float)
{
    return m_positions.load(stream);
}

// 9 group
CWorkCombination::CWorkCombination(int count, int *positions)
    : CWorkPositionRecord(count < 1 ? 0 : count, positions)
{
}

CBasicWork *CWorkCombination::Clone()
{
    return cloneAs<CWorkCombination>();
}

// Merges the listed figures into the first one that can be combined; the others are absorbed,
// deleted and taken off the list. With positions 4, 2, 0 on A, B, C, D, E, the group is E, which
// takes in C and then A, leaving B, D, E. Positions are looked up in the shrinking list, and
// removing a figure shifts those above it down, so the descending order in this example keeps the
// remaining positions true.
void CWorkCombination::toCombination(QList<FigureContainer *> *list)
{
    if (m_positions.count() < 1 || !list)
        return;
    FigureContainer *group = nullptr;
    for (int i = 0; i < m_positions.count(); ++i) {
        const int pos = m_positions.at(i);
        if (!isIndex(list, pos))
            continue;
        FigureContainer *fc = list->at(pos);
        if (!fc->isCanCombination())
            continue;
        // The first figure that qualifies stays in the list as the group and is not merged with
        // itself.
        if (!group) {
            group = fc;
            continue;
        }
        // A damaged log may name the group's own place twice.
        if (fc == group || !group->isCanCombination())
            continue;
        // The figure is deleted right after this call, so the group must have taken over what it
        // needs by the time it returns.
        group->toCombination(fc);
        group->setSelected(false);
        delete fc;
        list->removeAt(pos);
    }
    if (group)
        group->toSetElasticLineSel(false);
}

// 10 ungroup
CBasicWork *CWorkUnCombination::Clone()
{
    return cloneAs<CWorkUnCombination>();
}

// Replaces a figure by the pieces it breaks into, which go to the end of the list. Ungrouping G at
// 1 in A, G, B with pieces p0, p1 gives A, B, p1, p0. A figure that yields no pieces stays where
// it is.
void CWorkUnCombination::toUnCombination(QList<FigureContainer *> *list)
{
    if (!list)
        return;
    for (int i = 0; i < m_positions.count(); ++i) {
        const int pos = m_positions.at(i);
        if (!isIndex(list, pos))
            continue;
        FigureContainer *fc = list->at(pos);
        if (!fc->isBasicFigure())
            continue;
        QList<FigureContainer *> pieces = fc->toUnCombination();
        if (pieces.isEmpty())
            continue;
        // Appending leaves the indexes in front untouched, so pos still names fc when it is
        // removed below. The pieces are added last to first.
        for (int k = pieces.size() - 1; k >= 0; --k)
            list->append(pieces.at(k));
        // The pieces are in the list by now and outlive fc, so they must not depend on it.
        delete fc;
        list->removeAt(pos);
    }
}

// 11 lock
CBasicWork *CWorkSetFigureLock::Clone()
{
    return cloneAs<CWorkSetFigureLock>();
}

// Only a flag changes, so applying the record twice gives the same result as once.
void CWorkSetFigureLock::toSetFigureLock(QList<FigureContainer *> *list)
{
    for (int i = 0; i < m_positions.count(); ++i)
        if (FigureContainer *fc = objectAt(list, m_positions.at(i)))
            fc->setLocked(true);
}

// 12 unlock
CBasicWork *CWorkSetFigureUnLock::Clone()
{
    return cloneAs<CWorkSetFigureUnLock>();
}

// The counterpart of toSetFigureLock; it clears the flag whatever its state was before, without
// restoring an earlier one.
void CWorkSetFigureUnLock::toSetFigureUnLock(QList<FigureContainer *> *list)
{
    for (int i = 0; i < m_positions.count(); ++i)
        if (FigureContainer *fc = objectAt(list, m_positions.at(i)))
            fc->setLocked(false);
}

// 14 make background
CBasicWork *CWorkSetFigureBackGround::Clone()
{
    return cloneAs<CWorkSetFigureBackGround>();
}

// Finds the index of the first figure that is not background. The result is 0 for a null or empty
// list and also when every figure is background.
int CWorkSetFigureBackGround::toFindInsertBackGroundIndex(QList<FigureContainer *> *list)
{
    if (!list)
        return 0;
    for (int i = 0; i < list->size(); ++i)
        if (!list->at(i)->getBackground())
            return i;
    return 0;
}

// Flags each listed figure and moves it to the index found for it. With position 3 in bg, A, B, C,
// figure C is flagged, the search returns 1, and the list becomes bg, C, A, B. The pointer is only
// moved within the list, so nothing is deleted.
void CWorkSetFigureBackGround::toCWorkSetFigureBackGround(QList<FigureContainer *> *list)
{
    if (!list || list->isEmpty())
        return;
    for (int i = 0; i < m_positions.count(); ++i) {
        const int index = m_positions.at(i);
        if (!isIndex(list, index))
            continue;
        FigureContainer *fc = list->at(index);
        fc->setBackground(true);
        // Searched after the flag is set and before the removal, so fc no longer counts as a
        // foreground figure but still takes up its place in the numbering.
        const int insertAt = toFindInsertBackGroundIndex(list);
        list->removeAt(index);
        // The int cast gives qMin two arguments of one type, whatever type the list's size() has.
        list->insert(qMin(insertAt, int(list->size())), fc);
    }
}

// ---------------------------------------------------------------- 13 mirror

CWorkTurnHV::CWorkTurnHV(int count, int *positions, bool leftRight)
    : m_positions(count, positions), m_leftRight(leftRight)
{
}

// m_currentList is not carried over; the copy gets its list when toTurnHV is called on it.
CBasicWork *CWorkTurnHV::Clone()
{
    return new CWorkTurnHV(m_positions.count(), const_cast<int *>(m_positions.data()), m_leftRight);
}

void CWorkTurnHV::SaveToStream(QDataStream *stream)
{
    writeHead(stream, WorkTurnHV);
    *stream << m_leftRight;
    m_positions.save(stream);
}

// The direction precedes the positions in the body, in the order SaveToStream writes them.
bool CWorkTurnHV::LoadFromStream(QDataStream *stream, float)
{
    bool leftRight = true;
    *stream >> leftRight;
    m_leftRight = leftRight;
    return DocStream::ok(stream) && m_positions.load(stream);
}

// Mirrors one figure by extending it by a negative amount and moving it by half that amount the
// other way. The turn is undone first and put back last, so that the size is measured and changed
// along the figure's own axes.
void CWorkTurnHV::ObjectFilp(bool leftRight, FigureContainer *fc)
{
    if (!fc)
        return;
    const float a = fc->getAngle();
    fc->toRotate(-a);
    // Measured only after the figure is turned back, since the width and height of a turned figure
    // could not be used for the steps below.
    const QRectF r = fc->getMySizeRect1();
    if (leftRight) {
        // Whole units only: a width of 50.7 gives 101, so toExtend gets -101 and toMove 50.5. A
        // protractor uses its width once, giving 50 and 25.
        const int e = fc->isProtractor() ? int(r.width()) : int(2 * r.width());
        fc->toExtend(float(-e), 0.0f);
        fc->toMove(float(e * 0.5), 0.0f);
    } else {
        const int e = int(2 * r.height());
        fc->toExtend(0.0f, float(-e));
        fc->toMove(0.0f, float(e * 0.5));
    }
    fc->toRotate(a);
}

// Positions outside the list are passed over, and a figure listed twice is flipped twice.
void CWorkTurnHV::toTurnHV(QList<FigureContainer *> *list)
{
    m_currentList = list;
    if (!list)
        return;
    for (int i = 0; i < m_positions.count(); ++i) {
        const int pos = m_positions.at(i);
        if (isIndex(list, pos))
            ObjectFilp(m_leftRight, list->at(pos));
    }
}

// ---------------------------------------------------------------- 15 align

CWorkAlign::CWorkAlign(int count, int *positions, int kind)
    : m_kind(kind), m_positions(count, positions)
{
}

CBasicWork *CWorkAlign::Clone()
{
    return new CWorkAlign(m_positions.count(), const_cast<int *>(m_positions.data()), m_kind);
}

void CWorkAlign::SaveToStream(QDataStream *stream)
{
    writeHead(stream, WorkAlign);
    *stream << qint32(m_kind);
    m_positions.save(stream);
}

bool CWorkAlign::LoadFromStream(QDataStream *stream, float)
{
    qint32 kind = 0;
    *stream >> kind;
    m_kind = kind;
    return DocStream::ok(stream) && m_positions.load(stream);
}

// Takes an index into the record's positions, not into the figure list, and returns null when the
// position found there is outside the current list.
FigureContainer *CWorkAlign::containerAt(int i) const
{
    const int pos = m_positions.at(i);
    return isIndex(m_currentList, pos) ? m_currentList->at(pos) : nullptr;
}

// The entry point for aligning: it stores the list first because toAlignCenter, toAlign and
// containerAt take no list argument and read m_currentList.
void CWorkAlign::toAlignFigure(QList<FigureContainer *> *list)
{
    m_currentList = list;
    if (!list)
        return;
    if (m_kind == 0)
        toAlignCenter();
    else
        toAlign();
}

void CWorkAlign::toAlignCenter()
{
    const int n = m_positions.count();
    if (n < 1 || !m_currentList)
        return;
    QList<QRectF> rects;
    for (int i = 0; i < n - 1; ++i)
        if (FigureContainer *fc = containerAt(i))
            rects.append(fc->getOnDrawSizeRect());
    const QRectF r = TCustomMath::getCombinationRectFArr(rects);
    const QPointF m(r.x() + 0.5 * r.width(), r.y() + 0.5 * r.height());
    for (int i = 0; i < n; ++i) {
        FigureContainer *fc = containerAt(i);
        if (!fc)
            continue;
        const QPointF p = fc->getCenterPoint();
        // The offset is the target centre less the figure's own: a centre at x 30 with the target
        // at 50 moves by +20.
        fc->toMove(-float(p.x() - m.x()), -float(p.y() - m.y()));
    }
}

// Lines figures up on one edge in three passes: find each figure's extreme coordinate, pick the
// best of these, then move each figure by the difference. Kind 1 uses the smallest y, 2 the
// largest y, 3 the smallest x and 4 the largest x. For kind 3 with left edges at 10, 25 and 40,
// the best is 10 and the moves are 0, -15 and -30.
void CWorkAlign::toAlign()
{
    const int n = m_positions.count();
    // Kinds other than 1-4 find no edge and move nothing.
    if (n < 2 || !m_currentList || m_kind < 1 || m_kind > 4)
        return;
    const bool smallest = (m_kind == 1 || m_kind == 3);
    const bool vertical = (m_kind == 1 || m_kind == 2);
    const float start = smallest ? 3.4e38f : 0.0f;
    QVector<float> v(n, start);
    for (int i = 0; i < n; ++i) {
        FigureContainer *fc = containerAt(i);
        if (!fc)
            continue;
        // The extreme is taken over the figure's four points rather than from one fixed point.
        for (int k = 0; k < 4; ++k) {
            const QPointF q = fc->getCirclePoint(k);
            const float c = float(vertical ? q.y() : q.x());
            if (smallest ? c < v[i] : c > v[i])
                v[i] = c;
        }
    }
    float best = start;
    for (int i = 0; i < n; ++i) {
        if (!containerAt(i))
            continue;
        if (smallest ? v[i] < best : v[i] > best)
            best = v[i];
    }
    // Runs apart from the pass above because no move is known until all figures are compared. Each
    // figure moves along one axis only.
    for (int i = 0; i < n; ++i) {
        FigureContainer *fc = containerAt(i);
        if (!fc)
            continue;
        if (vertical)
            fc->toMove(0.0f, -(v[i] - best));
        else
            fc->toMove(-(v[i] - best), 0.0f);
    }
}
