#include "document/QueuedIcon.h"

#include <QDateTime>
#include <QFileInfo>

QueuedIcon::QueuedIcon(QObject *parent)
    : QObject(parent)
{
    connect(&RenderQueue::instance(), &RenderQueue::ready, this, [this](const QByteArray &key) {
        if (!m_key.isEmpty() && key == m_key)
            take();
    });
}

QueuedIcon::~QueuedIcon()
{
    // An icon not yet made for an entry that goes is not wanted.
    RenderQueue::instance().dropGroup(quintptr(this));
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
    m_key.clear();
    m_make = nullptr;
}

bool QueuedIcon::take()
{
    RenderQueue &queue = RenderQueue::instance();
    if (m_key.isEmpty() || !queue.contains(m_key))
        return false;
    const QImage icon = queue.find(m_key);
    clear();
    emit taken(icon);
    return true;
}

void QueuedIcon::request()
{
    if (m_key.isEmpty() || take())
        return;
    RenderQueue::instance().request(m_key, m_make, quintptr(this));
}
