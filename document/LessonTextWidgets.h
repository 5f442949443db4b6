#pragma once

#include <QTextDocument>
#include <QTextEdit>

class QMimeData;

// A text document that loads no resource: a picture not held in the text
// shows as nothing, whatever its address.
class LessonTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit LessonTextDocument(QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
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
