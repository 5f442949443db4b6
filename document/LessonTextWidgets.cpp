#include "document/LessonTextWidgets.h"

#include "document/LessonHtml.h"
#include "document/LessonTextModel.h"
#include "document/RenderQueue.h"
#include "document/TextRecording.h"

#include <QAbstractTextDocumentLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintDevice>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextObjectInterface>
#include <QUrl>
#include <QVariant>

namespace {

// Lays the pictures a lesson text holds out from their sizes, and draws them
// as stored pictures: building or laying the text out never needs their
// pixels, and drawing it makes them at the size shown, on the board through
// the render queue.
class HeldPictures : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit HeldPictures(QObject *parent) : QObject(parent) {}

    QSizeF intrinsicSize(QTextDocument *doc, int, const QTextFormat &format) override
    {
        // Sized as Qt's own picture handler sizes a picture, from the size
        // the walk found in place of decoded pixels; a picture the text does
        // not hold stands for one transparent pixel, as it is given.
        const QTextImageFormat image = format.toImageFormat();
        const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
        const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
        QSize size(qRound(image.width()), qRound(image.height()));
        const auto *lesson = qobject_cast<const LessonTextDocument *>(doc);
        const StoredPicture *held = lesson ? lesson->heldPicture(QUrl(image.name())) : nullptr;
        const QSize natural = held ? held->size() : QSize(1, 1);
        if (!hasWidth || !hasHeight) {
            if (!hasWidth)
                size.setWidth(hasHeight ? qRound(size.height() * (natural.width() / qreal(natural.height())))
                                        : natural.width());
            if (!hasHeight)
                size.setHeight(hasWidth ? qRound(size.width() * (natural.height() / qreal(natural.width())))
                                        : natural.height());
        }
        if (const QPaintDevice *device = doc->documentLayout()->paintDevice())
            size *= qreal(device->logicalDpiY()) / 96.0;
        return QSizeF(size);
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int, const QTextFormat &format) override
    {
        const auto *lesson = qobject_cast<const LessonTextDocument *>(doc);
        if (const StoredPicture *held = lesson ? lesson->heldPicture(QUrl(format.toImageFormat().name())) : nullptr)
            held->draw(painter, rect);
    }
};

} // namespace

LessonTextDocument::LessonTextDocument(QObject *parent) : QTextDocument(parent)
{
    // The layout is made when first asked for (after the text is built, as
    // a rule): it takes the handler as it comes.
    connect(this, &QTextDocument::documentLayoutChanged, this, &LessonTextDocument::drawPicturesHeld);
}

void LessonTextDocument::drawPicturesHeld()
{
    QAbstractTextDocumentLayout *layout = documentLayout();
    layout->registerHandler(QTextFormat::ImageObject, new HeldPictures(layout));
}

void LessonTextDocument::holdPicture(const QUrl &name, const StoredPicture &picture, const QSizeF &laidOut)
{
    m_pictures.insert(name, Held{picture, laidOut});
}

const StoredPicture *LessonTextDocument::heldPicture(const QUrl &name) const
{
    const auto held = m_pictures.constFind(name);
    return held == m_pictures.constEnd() ? nullptr : &held->picture;
}

QVariant LessonTextDocument::loadResource(int type, const QUrl &name)
{
    // Every picture the text holds is given to the document when it is
    // built; anything else named by address (a file, a device, a pipe, a
    // web page) shows as nothing. An image must still be answered with one:
    // given none, the library opens the named file itself. The text's own
    // layout and drawing never ask (HeldPictures).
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
    const bool defer = StoredPicture::deferred(&group) && RenderQueue::onBoardThread();
    const QImage pixels = held->picture.shownPixels(held->laidOut, !defer, group);
    if (!pixels.isNull())
        return pixels;
    static const QImage waiting = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(StoredPicture::placeholderColour());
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
    bool complete = true;
    bool rich = true;
    if (acceptRichText() && source->hasFormat(QStringLiteral("application/x-qrichtext"))) {
        // Qt's own rich-text copy: UTF-8 HTML without its mark.
        fragment = LessonHtml::fragment(QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />")
                                            + QString::fromUtf8(source->data(QStringLiteral("application/x-qrichtext"))),
                                        document(), &complete);
    } else if (acceptRichText() && source->hasHtml()) {
        fragment = LessonHtml::fragment(source->html(), document(), &complete);
    } else if (source->hasText()) {
        rich = false;
        const QString text = source->text();
        // Paragraph breaks are no text to the reader; the whole check
        // follows the insertion.
        complete = text.size() - text.count(QLatin1Char('\n')) <= LessonHtml::kMaxText;
        if (complete)
            fragment = QTextDocumentFragment::fromPlainText(text);
    } else {
        return;
    }
    // Plain text is taken whole or not at all; rich text as the model holds
    // it, within the bounds all together. Nothing is cut without a word.
    if ((!complete && !rich) || !insertWithin(fragment)) {
        emit entryRefused();
        return;
    }
    ensureCursorVisible();
    if (!complete)
        emit entryCut();
}

bool LessonTextEdit::roomFor(qsizetype added, int paragraphs) const
{
    const QTextDocument *d = document();
    const QTextCursor cursor = textCursor();
    // Every paragraph ends in a mark the reader does not count as text.
    const qsizetype text = d->characterCount() - d->blockCount();
    const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
    return text - selected + added <= LessonHtml::kMaxText && d->blockCount() + paragraphs <= LessonHtml::kMaxBlocks;
}

bool LessonTextEdit::insertWithin(const QTextDocumentFragment &fragment)
{
    if (fragment.isEmpty())
        return true;
    QTextDocument *d = document();
    const int before = d->availableUndoSteps();
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertFragment(fragment);
    cursor.endEditBlock();
    setTextCursor(cursor);
    if (TextRecording::withinReaderBounds(d))
        return true;
    // The paste's own step, and only it, is taken back; the text is as it
    // was, and nothing is left to redo.
    if (d->availableUndoSteps() > before)
        d->undo();
    d->clearUndoRedoStacks(QTextDocument::RedoStack);
    return false;
}

void LessonTextEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool paragraph = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keys that edit or move (Backspace, Delete, Escape) bring control
    // characters, and shortcuts modifiers; neither adds text.
    const bool typed = !isReadOnly() && !text.isEmpty()
        && (paragraph || text.at(0) == QLatin1Char('\t') || text.at(0).category() != QChar::Other_Control)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (typed && !roomFor(paragraph ? 0 : text.size(), paragraph ? 1 : 0)) {
        event->accept();
        emit entryRefused();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void LessonTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!isReadOnly() && !event->commitString().isEmpty() && !roomFor(event->commitString().size(), 0)) {
        event->accept();
        emit entryRefused();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

#include "LessonTextWidgets.moc"
