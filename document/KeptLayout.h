#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QtGlobal>

#include <climits>
#include <memory>

class QFont;

// A text laid out once and kept for the draws after it. A long text of
// letters no installed font has sends the painting library through every
// face's character map for each letter on each layout, so texts that would
// be laid out on every paint (a table's cells, a decorative run) keep theirs.
struct KeptLayout
{
    std::unique_ptr<QTextLayout> layout; // null: the text has length variants, which the painter picks among
    // The lines' bounds, which tell whether the painter clips them.
    qreal width = 0;
    qreal height = 0;
    qsizetype chars = 0;

    // Lays out `text` as the painter lays out a text drawn into a rectangle
    // with no flags: tabs and carriage returns as spaces, line feeds as line
    // separators, aligned left, on lines `lineWidth` wide, each placed on a
    // whole pixel below the one before, as many as it takes to fill `height`.
    // A text of one script no installed face can shape is laid out, unless
    // `asGiven`, in a font spared the font library's search (FontSearch).
    static std::shared_ptr<KeptLayout> layOut(const QString &text, const QFont &font,
                                              Qt::LayoutDirection direction, qreal lineWidth, qreal height,
                                              bool asGiven = false);
    // Draws the kept lines with the rectangle's top left corner at `topLeft`.
    void draw(QPainter *painter, const QPointF &topLeft) const;
};

// Kept layouts by key, the oldest making way first once they hold more than
// `mostChars` characters or `mostEntries` layouts.
class KeptLayouts
{
public:
    explicit KeptLayouts(qsizetype mostChars, int mostEntries = INT_MAX)
        : m_mostChars(mostChars), m_mostEntries(mostEntries)
    {
    }
    const KeptLayout *find(const QString &key) const;
    const KeptLayout *keep(const QString &key, std::shared_ptr<KeptLayout> entry);

private:
    QHash<QString, std::shared_ptr<KeptLayout>> m_kept;
    QList<QString> m_order; // oldest first
    qsizetype m_chars = 0;
    qsizetype m_mostChars;
    int m_mostEntries;
};
