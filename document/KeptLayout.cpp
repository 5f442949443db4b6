/*
 * Lays a text out into placed lines once and keeps the result by key for later draws. layOut makes
 * an entry, keep stores it and find returns it, or null for a key not held.
 */
#include "document/KeptLayout.h"

#include "document/FontSearch.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <QtMath>

std::shared_ptr<KeptLayout> KeptLayout::layOut(const QString &text, const QFont &font,
                                               Qt::LayoutDirection direction, qreal lineWidth, qreal height,
                                               bool asGiven)
{
    auto entry = std::make_shared<KeptLayout>();
    // Set before the early return, so an entry without a layout still counts towards the character
    // limit.
    entry->chars = text.size();
    // U+009C splits a text into length variants: the painter picks among them.
    if (text.contains(QChar(0x9c)))
        return entry;
    QString run = text;
    run.replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QChar::LineSeparator);
    // A text of a script no installed face can shape is laid out without
    // the font library's search through every face, which finds none.
    auto layout = std::make_unique<QTextLayout>(run, asGiven ? font : FontSearch::layoutFont(font, run));
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    const qreal leading = QFontMetricsF(font).leading();
    qreal bottom = -leading;
    qreal width = 0;
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        bottom = qCeil(bottom + leading);
        line.setPosition(QPointF(0, bottom));
        bottom += line.ascent() + line.descent();
        width = qMax(width, line.naturalTextWidth());
        // Tested after placing a line, so the last one may reach below the height.
        if (bottom >= height)
            break;
    }
    layout->endLayout();
    entry->width = width;
    entry->height = bottom;
    entry->layout = std::move(layout);
    return entry;
}

// Needs a layout: entries for texts with length variants have none.
void KeptLayout::draw(QPainter *painter, const QPointF &topLeft) const
{
    for (int i = 0; i < layout->lineCount(); ++i)
        layout->lineAt(i).draw(painter, topLeft);
}

const KeptLayout *KeptLayouts::find(const QString &key) const
{
    const auto found = m_kept.constFind(key);
    return found == m_kept.cend() ? nullptr : found.value().get();
}

// Expects a key not yet held, since m_order gains it unconditionally. The returned pointer belongs
// to the cache and may dangle once a later call evicts the entry.
const KeptLayout *KeptLayouts::keep(const QString &key, std::shared_ptr<KeptLayout> entry)
{
    // With a limit of 100, entries of 60 and 30 and a new one of 50, only the 60 goes. An entry
    // over the limit by itself empties the cache and is still kept.
    while (!m_order.isEmpty() && (m_chars + entry->chars > m_mostChars || m_kept.size() >= m_mostEntries))
        m_chars -= m_kept.take(m_order.takeFirst())->chars;
    m_chars += entry->chars;
    m_order.append(key);
    return m_kept.insert(key, std::move(entry)).value().get();
}
