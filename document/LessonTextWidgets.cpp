#include "document/LessonTextWidgets.h"

#include "document/LessonHtml.h"
#include "document/LessonTextModel.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QThread>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QVariant>

LessonTextDocument::LessonTextDocument(QObject *parent) : QTextDocument(parent) {}

void LessonTextDocument::holdPicture(const QUrl &name, const StoredPicture &picture, const QSizeF &laidOut)
{
    m_pictures.insert(name, Held{picture, laidOut});
}

QVariant LessonTextDocument::loadResource(int type, const QUrl &name)
{
    // Every picture the text holds is given to the document when it is
    // built; anything else named by address (a file, a device, a pipe, a
    // web page) shows as nothing. An image must still be answered with one:
    // given none, the library opens the named file itself.
    if (type != QTextDocument::ImageResource)
        return QVariant();
    const auto held = m_pictures.constFind(name);
    if (held == m_pictures.constEnd())
        return LessonHtml::noPicture();
    // Not kept by the document (the base class would cache it): the render
    // queue holds the pixels, within its budget, and a text drawn again
    // asks again. While a board canvas waits for them, a light picture of
    // the same size stands in.
    quintptr group = 0;
    const bool defer = StoredPicture::deferred(&group) && QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    const QImage pixels = held->picture.shownPixels(held->laidOut, !defer, group);
    if (!pixels.isNull())
        return pixels;
    static const QImage waiting = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(QColor(238, 240, 243));
        return image;
    }();
    return held->picture.isNull() ? LessonHtml::noPicture() : waiting;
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
