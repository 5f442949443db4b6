#include "services/CMessageBox.h"

#include "services/CMultiLanguage.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QTextDocument>
#include <QTextEdit>
#include <QPushButton>
#include <QSettings>

#include <algorithm>

QString CMessageBox::messageText(const QString &key)
{
    return gLanguage ? gLanguage->getLangStr(QStringLiteral("MessageBox"), key, QStringLiteral("???"))
                     : QStringLiteral("???");
}

CMessageBox::CMessageBox(QWidget *parent)
    : QMessageBox(parent)
{
    setModal(true);
    setOnTopFlags(Qt::WindowTitleHint);
    // Messages name files, pages and programs taken from documents and from
    // the disk: shown as plain text, so a name with markup in it is neither
    // laid out nor does it open what it names.
    setTextFormat(Qt::PlainText);
}

void CMessageBox::setOnTopFlags(Qt::WindowFlags extra)
{
    // Flags without a window type would make a box that has a parent a
    // child widget drawn inside that parent.
    const Qt::WindowFlags type = parentWidget() ? Qt::Dialog : Qt::Widget;
    setWindowFlags(type | Qt::WindowStaysOnTopHint | extra);
}

CMessageBox::~CMessageBox() = default;

// The fixed questions read their texts straight from the language file: a
// missing key shows nothing rather than the "???" mark.
QString CMessageBox::directText(const QString &key) const
{
    QSettings *file = gLanguage ? gLanguage->getSettingsPath() : nullptr;
    return file ? file->value(QStringLiteral("MessageBox/") + key).toString() : QString();
}

void CMessageBox::useInterfaceFont()
{
    if (!gLanguage)
        return;
    const QFont font(gLanguage->fontName, gLanguage->fontSize, QFont::Normal);
    setFont(font);
    const QList<QAbstractButton *> list = buttons();
    for (QAbstractButton *b : list)
        b->setFont(font);
}

bool CMessageBox::oneButtonBox(const QString &title, const QString &text, StandardButton kind,
                               const QString &labelKey)
{
    setOnTopFlags();
    setWindowTitle(title);
    setText(text);
    QPushButton *only = addButton(kind);
    only->setText(messageText(labelKey));
    exec();
    return clickedButton() == only;
}

bool CMessageBox::promptMessageBox(const QString &title, const QString &text)
{
    return oneButtonBox(title, text, Yes, QStringLiteral("yesButton"));
}

bool CMessageBox::warningMessageBox(const QString &title, const QString &text)
{
    return oneButtonBox(title, text, Yes, QStringLiteral("yesButton"));
}

bool CMessageBox::promptLinkMessageBox(const QString &title, std::unique_ptr<QTextDocument> message)
{
    if (!message)
        message = std::make_unique<QTextDocument>();
    // The message keeps the formatting the teacher typed into it, as a
    // document built by the lesson-text reader; the box's own label shows
    // nothing, so no markup of the lesson is read by it.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    auto *view = new QTextEdit(this);
    view->setObjectName(QStringLiteral("linkMessage"));
    // The view owns what it shows: the document goes with it, never before.
    QTextDocument *shown = message.release();
    shown->setParent(view);
    view->setDocument(shown);
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::NoTextInteraction);
    // Nothing arrives in it from outside either.
    view->setAcceptRichText(false);
    view->setAcceptDrops(false);
    view->setFrameShape(QFrame::NoFrame);
    view->viewport()->setAutoFillBackground(false);
    const QSizeF size = shown->size();
    view->setMinimumSize(int(std::clamp(size.width(), 120.0, 640.0)), int(std::clamp(size.height(), 24.0, 400.0)));
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(view, 0, 1);
    return oneButtonBox(title, QString(), Ok, QStringLiteral("passWordAccept"));
}

bool CMessageBox::deleteMessageBox(const QString &text)
{
    setOnTopFlags();
    setWindowTitle(directText(QStringLiteral("deleteTittle")));
    setText(text);
    QPushButton *accept = addButton(Abort);
    accept->setText(directText(QStringLiteral("acceptDelete")));
    QPushButton *cancel = addButton(Cancel);
    cancel->setText(directText(QStringLiteral("cancelDelete")));
    exec();
    return clickedButton() == accept;
}

bool CMessageBox::saveLabelFiguresMessageBox(QWidget *parent)
{
    if (parent) {
        // A parent must not turn the box into a child widget of it.
        setParent(parent, Qt::Dialog | Qt::WindowStaysOnTopHint);
    } else {
        setOnTopFlags();
    }
    setWindowTitle(directText(QStringLiteral("saveTittle")));
    setText(directText(QStringLiteral("saveLabelFigure")));
    QPushButton *save = addButton(Save);
    save->setText(directText(QStringLiteral("acceptSave")));
    setDefaultButton(save);
    QPushButton *no = addButton(No);
    no->setText(directText(QStringLiteral("cancelSave")));
    useInterfaceFont();
    return exec() == Save;
}

int CMessageBox::saveMessageBox()
{
    setOnTopFlags();
    setWindowTitle(directText(QStringLiteral("saveTittle")));
    setText(directText(QStringLiteral("saveMessage")));
    QPushButton *save = addButton(Save);
    save->setText(directText(QStringLiteral("acceptSave")));
    setDefaultButton(save);
    QPushButton *discard = addButton(Discard);
    discard->setText(directText(QStringLiteral("cancelSave")));
    QPushButton *cancel = addButton(Cancel);
    cancel->setText(directText(QStringLiteral("discardSave")));
    useInterfaceFont();
    exec();
    const QAbstractButton *clicked = clickedButton();
    if (clicked == save)
        return SaveAnswerSave;
    if (clicked == discard)
        return SaveAnswerDiscard;
    return SaveAnswerCancel;
}

bool CMessageBox::questionMessageBox(const QString &title, const QString &text, const QString &yesText,
                                     const QString &noText)
{
    setOnTopFlags();
    setWindowTitle(title);
    // The text names files, whose names are never read as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    QPushButton *yes = addButton(Yes);
    yes->setText(yesText);
    QPushButton *no = addButton(No);
    no->setText(noText);
    setDefaultButton(no);
    setEscapeButton(no);
    useInterfaceFont();
    exec();
    return clickedButton() == yes;
}
