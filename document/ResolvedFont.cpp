#include "document/ResolvedFont.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

namespace {

// Past this many fonts a thread starts its set afresh: a board uses a
// handful, but tables take any font the teacher picks.
constexpr int kMaxHeld = 64;

struct Key
{
    QString description;
    int dpi;
    bool operator==(const Key &o) const { return dpi == o.dpi && description == o.description; }
};

size_t qHash(const Key &k, size_t seed = 0)
{
    return qHashMulti(seed, k.description, k.dpi);
}

} // namespace

namespace ResolvedFont {

QFont of(const QFont &font, const QPaintDevice *device)
{
    thread_local QHash<Key, QFont> held;
    // key() names everything that picks the font's engines (family, size,
    // weight, style, stretch, hinting and the rest).
    const Key key{font.key(), device ? device->logicalDpiY() : 0};
    auto it = held.constFind(key);
    if (it == held.constEnd()) {
        if (held.size() >= kMaxHeld)
            held.clear();
        QFont resolved = device ? QFont(font, device) : font;
        // Resolves the font now, so that this object holds its engines.
        QFontMetricsF(resolved).height();
        it = held.insert(key, resolved);
    }
    return *it;
}

QFont of(const QString &family, int pointSize, const QPaintDevice *device)
{
    return of(QFont(family, pointSize), device);
}

void setOn(QPainter *painter, const QFont &font)
{
    painter->setFont(of(font, painter->device()));
}

} // namespace ResolvedFont
