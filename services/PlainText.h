#pragma once

#include <QString>
#include <QTextDocument>

// Text from a file or a file's name, shown where Qt would guess rich text
// (a tool tip has no text format of its own): written so that markup in it
// shows as typed and nothing it names is ever opened.
namespace PlainText {

inline QString toolTip(const QString &text)
{
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap);
}

} // namespace PlainText
