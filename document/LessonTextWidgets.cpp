#include "document/LessonTextWidgets.h"

#include "document/LessonHtml.h"
#include "document/LessonTextModel.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QVariant>

LessonTextDocument::LessonTextDocument(QObject *parent) : QTextDocument(parent) {}

QVariant LessonTextDocument::loadResource(int type, const QUrl &)
{
    // Every picture the text holds is given to the document when it is
    // built; anything else named by address (a file, a device, a pipe, a
    // web page) shows as nothing. An image must still be answered with one:
    // given none, the library opens the named file itself.
    if (type == QTextDocument::ImageResource)
        return LessonHtml::noPicture();
    return QVariant();
}

LessonTextEdit::LessonTextEdit(QWidget *parent) : QTextEdit(parent)
{
    setDocument(new LessonTextDocument(this));
}

void LessonTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    QTextDocumentFragment fragment;
    bool found = false;
    if (acceptRichText() && source->hasFormat(QStringLiteral("application/x-qrichtext"))) {
        // Qt's own rich-text copy: UTF-8 HTML without its mark.
        fragment = LessonHtml::fragment(QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />")
                                            + QString::fromUtf8(source->data(QStringLiteral("application/x-qrichtext"))),
                                        document());
        found = true;
    } else if (acceptRichText() && source->hasHtml()) {
        fragment = LessonHtml::fragment(source->html(), document());
        found = true;
    } else if (source->hasText()) {
        fragment = QTextDocumentFragment::fromPlainText(source->text().left(LessonHtml::kMaxText));
        found = true;
    }
    if (!found)
        return;
    textCursor().insertFragment(fragment);
    ensureCursorVisible();
}
