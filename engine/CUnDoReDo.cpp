#include "engine/CUnDoReDo.h"

#include "document/CFillAttributeClass.h"
#include "document/FigureContainer.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"

CUnDoReDo::CUnDoReDo() = default;

CUnDoReDo::~CUnDoReDo()
{
    ClearAllUnDoReDo();
}

void CUnDoReDo::toAddOneUnDoReDo(QList<FigureContainer *> *list)
{
    if (m_count >= MaxCount)
        toDelOneUnDoReDo(0);

    auto *snapshot = new QList<FigureContainer *>;
    if (list) {
        snapshot->reserve(list->size());
        for (FigureContainer *c : *list)
            snapshot->append(c->Clone());
    }
    // A new change goes to the end even after undos: the undone states stay
    // reachable behind it.
    m_snapshots.append(snapshot);
    m_fills.append(nullptr);
    m_count = int(m_snapshots.size());
    m_index = m_count - 1;

    if (gServiceManager)
        gServiceManager->toSetPageListNeedSave(true);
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

bool CUnDoReDo::toGetFront(QList<FigureContainer *> *list)
{
    if (m_index < 0)
        return false;
    --m_index;
    getIndexRecord(m_index, list);
    return m_index >= 0;
}

bool CUnDoReDo::toGetNext(QList<FigureContainer *> *list)
{
    if (m_index >= m_count - 1)
        return false;
    ++m_index;
    getIndexRecord(m_index, list);
    return m_index < m_count - 1;
}

void CUnDoReDo::getIndexRecord(int index, QList<FigureContainer *> *list)
{
    if (!list)
        return;
    qDeleteAll(*list);
    list->clear();
    if (index < 0 || index >= m_count)
        return;
    // Fresh copies every time: the page never shares objects with the store.
    for (FigureContainer *c : *m_snapshots.at(index))
        list->append(c->Clone());
}

void CUnDoReDo::toDelOneUnDoReDo(int index)
{
    if (index < 0 || index >= m_count)
        return;
    QList<FigureContainer *> *snapshot = m_snapshots.takeAt(index);
    qDeleteAll(*snapshot);
    delete snapshot;
    // The oldest change leaving the store: its background becomes the one
    // in force before the remaining changes.
    CFillAttributeClass *fill = m_fills.takeAt(index);
    if (fill && index == 0) {
        delete m_baseFill;
        m_baseFill = fill;
    } else {
        delete fill;
    }
    if (m_index >= index)
        --m_index;
    m_count = int(m_snapshots.size());
}

void CUnDoReDo::ClearAllUnDoReDo()
{
    while (!m_snapshots.isEmpty())
        toDelOneUnDoReDo(0);
    delete m_baseFill;
    m_baseFill = nullptr;
    m_index = -1;
    m_count = 0;
}

const QList<FigureContainer *> *CUnDoReDo::getSnapshot(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    return m_snapshots.at(index);
}
