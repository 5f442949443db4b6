#include "document/QueuedIcon.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

// The icons alive, all on the board's thread. Never destroyed: an icon may go
// in another static's destructor.
std::vector<QueuedIcon *> &liveIcons()
{
    static auto *all = new std::vector<QueuedIcon *>;
    return *all;
}

} // namespace

QueuedIcon::QueuedIcon(QObject *parent)
    : QObject(parent)
{
    liveIcons().push_back(this);
    connect(&RenderQueue::instance(), &RenderQueue::ready, this, [this](const QByteArray &key) {
        // Made, but its memory went to newer pictures before it could be
        // taken: asked for again.
        if (!m_key.isEmpty() && key == m_key && !take() && m_asked)
            ask();
    });
}

QueuedIcon::~QueuedIcon()
{
    auto &all = liveIcons();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // An icon not yet made for an entry that goes is not wanted.
    clear();
}

bool QueuedIcon::reset(const QByteArray &what, const QString &path, const QSize &size, RenderQueue::Job make)
{
    clear();
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    m_key = what + ':' + path.toUtf8() + ':' + QByteArray::number(file.lastModified().toMSecsSinceEpoch()) + ':'
        + QByteArray::number(file.size()) + '@' + QByteArray::number(size.width()) + 'x'
        + QByteArray::number(size.height());
    m_make = std::move(make);
    take();
    return true;
}

void QueuedIcon::clear()
{
    const QByteArray key = m_key;
    const bool asked = m_asked;
    m_key.clear();
    m_make = nullptr;
    m_asked = false;
    if (!asked)
        return;
    RenderQueue::instance().dropGroup(quintptr(this));
    // The queue files a job under the first entry that asked for it: another
    // entry still waiting for the same icon asks again, or would wait for
    // good.
    for (QueuedIcon *other : liveIcons())
        if (other != this && other->m_asked && other->m_key == key)
            other->ask();
}

bool QueuedIcon::take()
{
    RenderQueue &queue = RenderQueue::instance();
    if (m_key.isEmpty() || !queue.contains(m_key))
        return false;
    const QImage icon = queue.find(m_key);
    // Its job is over: nothing of it is left to take back.
    m_asked = false;
    clear();
    emit taken(icon);
    return true;
}

void QueuedIcon::request()
{
    if (m_key.isEmpty() || take())
        return;
    ask();
}

void QueuedIcon::ask()
{
    m_asked = true;
    RenderQueue::instance().request(m_key, m_make, quintptr(this));
}
