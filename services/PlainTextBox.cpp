#include "services/PlainTextBox.h"

#include <QMimeData>
#include <QTextDocumentFragment>

PlainTextBox::PlainTextBox(QWidget *parent) : QTextEdit(parent)
{
    // Refusing rich text alone is not enough: the base class still imports
    // Markdown when it is the first format offered. The overrides below
    // decide for every paste and drop.
    setAcceptRichText(false);
}

bool PlainTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText() && !source->text().isEmpty();
}

void PlainTextBox::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly() || !source->hasText())
        return;
    const QString text = source->text();
    if (text.isEmpty())
        return;
    textCursor().insertFragment(QTextDocumentFragment::fromPlainText(text));
    ensureCursorVisible();
}
