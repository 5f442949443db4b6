#pragma once

#include <QList>

class CFillAttributeClass;
class FigureContainer;

// Snapshot undo of the page being edited: each snapshot is a deep copy of the
// page's figure list. Memory is bounded by keeping at most MaxCount of them.
class CUnDoReDo
{
public:
    static constexpr int MaxCount = 30;

    CUnDoReDo();
    ~CUnDoReDo();
    CUnDoReDo(const CUnDoReDo &) = delete;
    CUnDoReDo &operator=(const CUnDoReDo &) = delete;

    void toAddOneUnDoReDo(QList<FigureContainer *> *list);
    // A change of the page background: a snapshot of the list that also
    // remembers the new fill; `before` is the fill the page had until now.
    void toAddPageFill(QList<FigureContainer *> *list, const CFillAttributeClass *before,
                       const CFillAttributeClass *after);
    // The page background in force at a snapshot index (-1: before the
    // first), or null when no background change is on record.
    const CFillAttributeClass *fillAt(int index) const;
    bool toGetFront(QList<FigureContainer *> *list);
    bool toGetNext(QList<FigureContainer *> *list);
    bool getCanUnDo() const { return m_index >= 0; }
    bool getCanReDo() const { return m_index < m_count - 1; }
    void getIndexRecord(int index, QList<FigureContainer *> *list);
    void toDelOneUnDoReDo(int index);
    void ClearAllUnDoReDo();

    int getIndex() const { return m_index; }
    int getCount() const { return m_count; }
    // The snapshot at an index, for inspection; the store keeps ownership.
    const QList<FigureContainer *> *getSnapshot(int index) const;

private:
    QList<QList<FigureContainer *> *> m_snapshots;
    // Parallel to m_snapshots: the page background set by that change, or
    // null when the change left it alone. m_baseFill is the background in
    // force before the oldest snapshot, once one change has set it.
    QList<CFillAttributeClass *> m_fills;
    CFillAttributeClass *m_baseFill = nullptr;
    int m_index = -1;
    int m_count = 0;
};

// Empty; kept beside the undo store for the constants that never came.
class OperateConstant
{
public:
    OperateConstant() {}
};
