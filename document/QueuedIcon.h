#pragma once

#include "document/RenderQueue.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

// The icon of an entry (a library's file, a teacher's program) made from a
// file by the render queue, off the board's thread and at icon size, once
// the entry is first shown: a grid of many entries shows at once and fills
// its icons in as they come. The key names the file as it is (its path,
// time and length), what is made of it and the size, so a file changed
// since is made again; an entry that goes (or starts over) takes back the
// work it still wanted.
class QueuedIcon : public QObject
{
    Q_OBJECT
public:
    explicit QueuedIcon(QObject *parent = nullptr);
    ~QueuedIcon() override;

    // Starts over for `path` at `size`, made by `make` (which reads the file
    // itself) once asked for; `what` tells apart icons made differently of
    // the same file. Takes the icon at once when the queue has it. False,
    // with nothing to come, when the path names no regular file.
    bool reset(const QByteArray &what, const QString &path, const QSize &size, RenderQueue::Job make);
    // Nothing to come.
    void clear();
    // Whether the icon is still to come.
    bool pending() const { return !m_key.isEmpty(); }
    // For an entry being painted: asks for the icon unless it is ready or on
    // its way.
    void request();

signals:
    // The icon came; null when nothing could be made of the file.
    void taken(const QImage &icon);

private:
    bool take();
    void ask();

    QByteArray m_key;
    RenderQueue::Job m_make;
    // Whether it was asked for since the key was set: its job may be filed
    // under this icon.
    bool m_asked = false;
};
