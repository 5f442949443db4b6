#pragma once

#include <QTextEdit>

class QMimeData;

// A text box for a name or a line of the teacher's own: it holds plain text
// only. Pasting or dropping takes the plain text of what arrives; HTML and
// Markdown on the clipboard are never read, so nothing they name (a picture,
// a pipe, a device) is opened and no table or nesting is laid out.
class PlainTextBox : public QTextEdit
{
    Q_OBJECT
public:
    explicit PlainTextBox(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
