#pragma once

#include "document/StoredPicture.h"

#include <QHash>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

class QMimeData;

// A text document that loads no resource: a picture not held in the text
// shows as nothing, whatever its address.
class LessonTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit LessonTextDocument(QObject *parent = nullptr);

    // A picture the text holds, kept as its bytes: its pixels are made at
    // `laidOut` when the text is drawn, through the render queue.
    void holdPicture(const QUrl &name, const StoredPicture &picture, const QSizeF &laidOut);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    struct Held
    {
        StoredPicture picture;
        QSizeF laidOut;
    };
    QHash<QUrl, Held> m_pictures;
};

// A rich-text box for lesson text: its document loads no resource, and
// whatever is pasted or dropped into it is built from the model.
class LessonTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit LessonTextEdit(QWidget *parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData *source) override;
};
