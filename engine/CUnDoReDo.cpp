#include "engine/CUnDoReDo.h"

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
    m_count = int(m_snapshots.size());
    m_index = m_count - 1;

    if (gServiceManager)
        gServiceManager->toSetPageListNeedSave(true);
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
    if (m_index >= index)
        --m_index;
    m_count = int(m_snapshots.size());
}

void CUnDoReDo::ClearAllUnDoReDo()
{
    while (!m_snapshots.isEmpty())
        toDelOneUnDoReDo(0);
    m_index = -1;
    m_count = 0;
}

const QList<FigureContainer *> *CUnDoReDo::getSnapshot(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    return m_snapshots.at(index);
}
