/*
 * Declares the logged edits of figure objects, one class for each kind of edit, all derived from
 * CBasicWork. A record is filled by its constructor or by LoadFromStream, saved with SaveToStream
 * under the id that getWorkId returns, and applied through its own method that takes the figure
 * list. Figures are named by list index, held in CWorkPositions where an edit can cover several of
 * them. Records with a figure own a private clone of it, so they do not depend on the list's
 * figures staying alive.
 */
#pragma once

#include "document/CBasicWork.h"

#include <QList>

class FigureContainer;

// A list of figure-list positions as the object records store it: a count
// and an owned array (none when the count is 0 or less).
class CWorkPositions
{
public:
    CWorkPositions() = default;
    // Copies the array, so the caller keeps ownership of its own. A null array with a positive
    // count gives entries of -1.
    CWorkPositions(int count, const int *positions);
    ~CWorkPositions();
    CWorkPositions(const CWorkPositions &other);
    CWorkPositions &operator=(const CWorkPositions &other);

    int count() const { return m_count; }
    // Makes no range check: i must lie between 0 and count() - 1.
    int at(int i) const { return m_positions[i]; }
    // Null when the count is 0 or less. The array stays owned by this object, and the pointer is
    // dead after a load or an assignment.
    const int *data() const { return m_positions; }
    void save(QDataStream *stream) const;
    bool load(QDataStream *stream);

private:
    void assign(int count, const int *positions);
    int *m_positions = nullptr;
    // Can be negative when such a count was passed in or read; loops from 0 up to it then do not
    // run.
    int m_count = 0;
};

// Id 1: an object placed on the page; the playback appends a clone of it.
class CWorkCreate : public CBasicWork
{
public:
    CWorkCreate() = default;
    // Clones the figure, so the caller keeps its own. Null is accepted and leaves the record
    // without a figure.
    explicit CWorkCreate(FigureContainer *container);
    ~CWorkCreate() override;
    CBasicWork *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint16 getWorkId() const override { return WorkCreate; }
    // Still owned by the record, so it must not be deleted by the caller; null if nothing was
    // loaded or given.
    FigureContainer *getFigure() const { return m_container; }

private:
    // Owned and deleted by the destructor. Duplicate records with Clone, as a plain member copy
    // would give one container two owners.
    FigureContainer *m_container = nullptr;
};

// Ids 3 and 4 share their body: an offset and positions.
class CWorkMove : public CBasicWork
{
public:
    CWorkMove() = default;
    CWorkMove(int count, float dx, float dy, int *positions);
    CBasicWork *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint16 getWorkId() const override { return WorkMove; }
    // Changes the figures in the list, not the record, so each further call shifts them again.
    void toMove(QList<FigureContainer *> *list);
    int getCount() const { return m_positions.count(); }
    const int *getPositions() const { return m_positions.data(); }
    float getDx() const { return m_dx; }
    float getDy() const { return m_dy; }

private:
    CWorkPositions m_positions;
    float m_dx = 0.0f;
    float m_dy = 0.0f;
};

// Holds the same data as CWorkMove, but its offset is passed to each figure's toExtend instead of
// toMove.
class CWorkExtend : public CBasicWork
{
public:
    CWorkExtend() = default;
    CWorkExtend(int count, float dx, float dy, int *positions);
    CBasicWork *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint16 getWorkId() const override { return WorkExtend; }
    void toExtend(QList<FigureContainer *> *list);
    int getCount() const { return m_positions.count(); }
    const int *getPositions() const { return m_positions.data(); }
    float getDx() const { return m_dx; }
    float getDy() const { return m_dy; }

private:
    CWorkPositions m_positions;
    float m_dx = 0.0f;
    float m_dy = 0.0f;
};

// One angle for all listed figures, each turned by its own toRotate.
class CWorkRotate : public CBasicWork
{
public:
    CWorkRotate() = default;
    CWorkRotate(int count, float angle, int *positions);
    CBasicWork *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint16 getWorkId() const override { return WorkRotate; }
    void toRotate(QList<FigureContainer *> *list);
    int getCount() const { return m_positions.count(); }
    const int *getPositions() const { return m_positions.data(); }
    float getAngle() const { return m_angle; }

private:
    CWorkPositions m_positions;
    float m_angle = 0.0f;
};

// Removes a single figure from the list and frees it.
class CWorkDelete : public CBasicWork
{
public:
    CWorkDelete() = default;
    explicit CWorkDelete(int position) : m_position(position) {}
    CBasicWork *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint16 getWorkId() const override { return WorkDelete; }
    void toDelete(QList<FigureContainer *> *list);
    int getPosition() const { return m_position; }

private:
    // The default of -1 is never a valid index, so a record that was not filled deletes nothing.
    int m_position = -1;
};

// Moves one figure to another index in the list, which changes the indexes of the figures between
// the two places as well.
class CWorkMoveLevel : public CBasicWork
{
public:
    CWorkMoveLevel() = default;
    CWorkMoveLevel(int oldLevel, int newLevel) : m_oldLevel(oldLevel), m_newLevel(newLevel) {}
    CBasicWork *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint16 getWorkId() const override { return WorkMoveLevel; }
    void toMoveLevel(QList<FigureContainer *> *list);
    int getOldLevel() const { return m_oldLevel; }
    int getNewLevel() const { return m_newLevel; }

private:
    // Both levels are list indexes. The default pair 0, 0 moves a figure onto its own place and so
    // changes nothing.
    int m_oldLevel = 0;
    int m_newLevel = 0;
};

// Puts a clone of the stored figure in place of the one at m_position, whose old object is
// deleted.
class CWorkReplace : public CBasicWork
{
public:
    CWorkReplace() = default;
    CWorkReplace(int position, FigureContainer *container);
    ~CWorkReplace() override;
    CBasicWork *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint16 getWorkId() const override { return WorkReplace; }
    void toReplace(QList<FigureContainer *> *list);
    int getPosition() const { return m_position; }
    // The record's own figure, not the one placed in the list by toReplace, which is a separate
    // clone.
    FigureContainer *getFigure() const { return m_container; }

private:
    int m_position = -1;
    FigureContainer *m_container = nullptr;
};

// Base of the records whose body is only a position list (ids 9-12, 14).
class CWorkPositionRecord : public CBasicWork
{
public:
    CWorkPositionRecord() = default;
    // Derived kinds take this constructor over with a using declaration, which gives cloneAs the
    // signature it needs.
    CWorkPositionRecord(int count, int *positions) : m_positions(count, positions) {}
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    int getCount() const { return m_positions.count(); }
    const int *getPositions() const { return m_positions.data(); }

protected:
    // A copy of this record as the concrete kind T.
    template <typename T>
    CBasicWork *cloneAs() const
    {
        // T must have a constructor taking a count and an int pointer. The array is copied there,
        // so the original and the copy share nothing.
        return new T(m_positions.count(), const_cast<int *>(m_positions.data()));
    }

    // Protected so that the derived kinds can walk the positions directly while applying
    // themselves.
    CWorkPositions m_positions;
};

// Merges several figures into one. It declares its own constructor instead of inheriting one,
// because a count below 1 is turned into 0.
class CWorkCombination : public CWorkPositionRecord
{
public:
    CWorkCombination() = default;
    CWorkCombination(int count, int *positions);
    CBasicWork *Clone() override;
    qint16 getWorkId() const override { return WorkCombination; }
    void toCombination(QList<FigureContainer *> *list);
};

// Breaks figures up into their pieces; the list can grow, and the pieces end up behind the figures
// already there.
class CWorkUnCombination : public CWorkPositionRecord
{
public:
    using CWorkPositionRecord::CWorkPositionRecord;
    CBasicWork *Clone() override;
    qint16 getWorkId() const override { return WorkUnCombination; }
    void toUnCombination(QList<FigureContainer *> *list);
};

// Sets the lock flag on the listed figures and leaves the list itself as it is.
class CWorkSetFigureLock : public CWorkPositionRecord
{
public:
    using CWorkPositionRecord::CWorkPositionRecord;
    CBasicWork *Clone() override;
    qint16 getWorkId() const override { return WorkSetFigureLock; }
    void toSetFigureLock(QList<FigureContainer *> *list);
};

// Clears the lock flag; separate from locking because each has its own id in the stream and the
// body carries no flag.
class CWorkSetFigureUnLock : public CWorkPositionRecord
{
public:
    using CWorkPositionRecord::CWorkPositionRecord;
    CBasicWork *Clone() override;
    qint16 getWorkId() const override { return WorkSetFigureUnLock; }
    void toSetFigureUnLock(QList<FigureContainer *> *list);
};

// Marks figures as background and changes their place in the list too, so positions held by later
// records refer to the new order.
class CWorkSetFigureBackGround : public CWorkPositionRecord
{
public:
    using CWorkPositionRecord::CWorkPositionRecord;
    CBasicWork *Clone() override;
    qint16 getWorkId() const override { return WorkSetFigureBackGround; }
    void toCWorkSetFigureBackGround(QList<FigureContainer *> *list);
    // Static because it depends on the list alone and on nothing in the record.
    static int toFindInsertBackGroundIndex(QList<FigureContainer *> *list);
};

// Flips figures along one of their own axes: m_leftRight true works on the width, false on the
// height.
class CWorkTurnHV : public CBasicWork
{
public:
    CWorkTurnHV() = default;
    CWorkTurnHV(int count, int *positions, bool leftRight);
    CBasicWork *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint16 getWorkId() const override { return WorkTurnHV; }
    void toTurnHV(QList<FigureContainer *> *list);
    // Works only from its arguments, so it can flip a figure without the record's positions or
    // list. A null figure is ignored.
    void ObjectFilp(bool leftRight, FigureContainer *fc);
    int getCount() const { return m_positions.count(); }
    const int *getPositions() const { return m_positions.data(); }
    bool getLeftRight() const { return m_leftRight; }

private:
    CWorkPositions m_positions;
    bool m_leftRight = true;
    QList<FigureContainer *> *m_currentList = nullptr;
};

// Lines the listed figures up with each other. Kind 0 goes to toAlignCenter, and any other value
// to toAlign, which acts on 1 to 4.
class CWorkAlign : public CBasicWork
{
public:
    CWorkAlign() = default;
    CWorkAlign(int count, int *positions, int kind);
    CBasicWork *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint16 getWorkId() const override { return WorkAlign; }
    void toAlignFigure(QList<FigureContainer *> *list);
    // This method and toAlign need the list that toAlignFigure stores; called before it, they
    // return without moving anything.
    void toAlignCenter();
    void toAlign();
    int getKind() const { return m_kind; }
    int getCount() const { return m_positions.count(); }
    const int *getPositions() const { return m_positions.data(); }

private:
    FigureContainer *containerAt(int i) const;
    int m_kind = 0;
    CWorkPositions m_positions;
    // Borrowed from the last toAlignFigure call, not owned, and neither saved nor copied by Clone.
    QList<FigureContainer *> *m_currentList = nullptr;
};
