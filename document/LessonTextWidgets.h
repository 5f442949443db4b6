#pragma once

#include "document/StoredPicture.h"

#include <QHash>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

class QMimeData;

// A text document that loads no resource: a picture not held in the text
// shows as nothing, whatever its address.
//
// The pictures it holds are laid out from their sizes alone and drawn as
// stored pictures are (StoredPicture::draw): at the size the painter shows
// them, made by the render queue while a board canvas paints, in a light
// form of their shape until then, and whole at once for any other painter.
class LessonTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit LessonTextDocument(QObject *parent = nullptr);

    // A picture the text holds, kept as its bytes; `laidOut` is the size the
    // text lays it out at.
    void holdPicture(const QUrl &name, const StoredPicture &picture, const QSizeF &laidOut);
    // The picture held under `name`; null when the text holds none of it.
    const StoredPicture *heldPicture(const QUrl &name) const;

protected:
    // Pixels at the laid-out size, for code that asks the document for a
    // picture by name; the text itself never does.
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void drawPicturesHeld();

    struct Held
    {
        StoredPicture picture;
        QSizeF laidOut;
    };
    QHash<QUrl, Held> m_pictures;
};

// A rich-text box for lesson text: its document loads no resource, and
// whatever is pasted or dropped into it is built from the model. It holds its
// text within the bounds the lesson reader holds text to
// (TextRecording::withinReaderBounds), so that what it takes always opens
// again: an entry that would pass them is not taken, whole, and
// entryRefused() is emitted for the editor to say so. Rich text pasted from
// elsewhere keeps what the model holds of it (tables nested no deeper, no
// more runs or pictures than the bounds allow); when that leaves anything
// out, entryCut() is emitted, and Undo takes the paste back.
class LessonTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit LessonTextEdit(QWidget *parent = nullptr);

signals:
    void entryRefused();
    void entryCut();

protected:
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // Whether `added` characters (and `paragraphs` paragraph breaks) put in
    // place of the selection keep the text within the reader's length bounds.
    bool roomFor(qsizetype added, int paragraphs) const;
    // Inserts the fragment as one step, and takes the step back when the
    // text then stands beyond the reader's bounds.
    bool insertWithin(const QTextDocumentFragment &fragment);
};
