#pragma once

#include <QMessageBox>

#include <memory>

class QTextDocument;

// Every question and warning of the board program. A caller makes one box
// on the stack without parent, calls one operation (it runs modally) and
// reads the result. Button labels, and the texts of the fixed questions,
// come from the "MessageBox" section of the language file.
class CMessageBox : public QMessageBox
{
    Q_OBJECT
public:
    // Results of saveMessageBox().
    enum SaveAnswer { SaveAnswerSave = 54, SaveAnswerCancel = 56, SaveAnswerDiscard = 57 };

    explicit CMessageBox(QWidget *parent = nullptr);
    ~CMessageBox() override;

    bool promptMessageBox(const QString &title, const QString &text);
    bool warningMessageBox(const QString &title, const QString &text);
    // Every other box shows its text as plain text; a link's message is the
    // lesson's rich text, shown read-only as the document the lesson-text
    // reader built from it. The box keeps the document as long as it shows
    // it.
    bool promptLinkMessageBox(const QString &title, std::unique_ptr<QTextDocument> message);
    // The most a link's message field takes (a line edit's own limit).
    static constexpr int kMaxLinkMessage = 32767;
    bool deleteMessageBox(const QString &text);
    bool saveLabelFiguresMessageBox(QWidget *parent = nullptr);
    int saveMessageBox();
    // A question answered with Yes or No, the buttons labelled by the
    // caller; No is the default and Escape answers it. True only for Yes.
    bool questionMessageBox(const QString &title, const QString &text, const QString &yesText,
                            const QString &noText);

    // A text of the "MessageBox" section; "???" when the language file lacks
    // it or no language is loaded yet.
    static QString messageText(const QString &key);

private:
    // Stays on top; a box with a parent stays a window of its own.
    void setOnTopFlags(Qt::WindowFlags extra = {});
    bool oneButtonBox(const QString &title, const QString &text, StandardButton kind,
                      const QString &labelKey);
    QString directText(const QString &key) const;
    void useInterfaceFont();
};
