#pragma once

#include <QString>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace LessonHtml {

// What to do with HTML beyond the bounds: a reader refuses it as damage, a
// paste or import keeps what fits.
enum class Overflow { Refuse, Cut };

// The one way lesson HTML enters a text document: `document` is cleared and
// built from the model. With Refuse, HTML beyond the bounds leaves the
// document empty and gives false.
bool buildDocument(QTextDocument *document, const QString &html, Overflow overflow);
// The same from a model already read (see LessonTextModel.h), as it stands.
struct Model;
void buildDocument(QTextDocument *document, const Model &model);

// Lesson HTML as a fragment to insert at a cursor (a paste), cut to the
// bounds; the pictures it holds are given to `into`, where it is inserted.
// `complete`, when given, tells whether nothing had to be cut.
QTextDocumentFragment fragment(const QString &html, QTextDocument *into = nullptr, bool *complete = nullptr);

} // namespace LessonHtml
