/*
 * Keeps a strip of format widgets and one rich-text editor in step. setTextEditForm fills the
 * widgets from the live settings and then sends their state to the editor; after that, each format
 * slot passes a choice made on the bar to the editor, and does nothing while there is none.
 * setFontChange, setColor and setAlign work the other way, showing a given format on the bar.
 * Setting a widget from code can fire the same slot as a user's change, so m_applySize and the
 * moment m_editor is assigned matter. Keyboard focus that lands on the bar is sent back to the
 * text.
 */
#include "instruments/CFontToolBar.h"

#include "instruments/CTextEditForm.h"
#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"
#include "services/TkbNowSystemConfig.h"
#include "ui_CFontToolBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTextEdit>

// Shared by all bars and empty until set from outside, so each one is tested before it is used.
TkbNowSystemConfig *CFontToolBar::liveConfig = nullptr;
std::function<void()> CFontToolBar::screenKeyboard;
std::function<void()> CFontToolBar::handwriting;
std::function<bool()> CFontToolBar::windowMode;

CFontToolBar::CFontToolBar(QWidget *parent) : QWidget(parent), ui(new Ui::CFontToolBar)
{
    // Must come first: it creates the widgets used below and connects the on_object_signal slots
    // by name. Renaming a widget or a slot alone breaks that connection without a compile error.
    ui->setupUi(this);
    // Frameless on Linux: the bar is dragged by itself and placed just above
    // its editor; a window manager's title bar would push it out of place and
    // offer to close it in the middle of an edit.
    Qt::WindowFlags flags = Qt::WindowStaysOnTopHint;
    flags |= OSInfo::isLinkat() ? Qt::WindowMinimizeButtonHint : Qt::WindowTitleHint;
    if (OSInfo::isLinux())
        flags |= Qt::FramelessWindowHint;
    // Replaces the whole set of flags, so they are gathered first. On a widget already shown it
    // would also hide it.
    setWindowFlags(flags);
    // A label has no clicked signal, so presses on the colour swatch are caught in eventFilter.
    ui->lblFontColor->installEventFilter(this);
    m_applySize = true;
    if (gLanguage) {
        gLanguage->LoadLanguage(this, QStringLiteral("CFontToolBar"));
        ui->lblFontColor->setToolTip(gLanguage->getLangStr(
            QStringLiteral("CFontToolBar"), QStringLiteral("lblFontColor_hint"), QStringLiteral("???")));
    }
    ui->lblFontColor->setText(QString());
    m_editor = nullptr;
    m_dragging = false;
    ui->btnHandWrite->hide();
    setGeometry(0, 0, 445, 28);
    setMinimumWidth(445);
    setMaximumWidth(445);
    // Asked once, here: a later change of mode does not reach a bar that already exists.
    if (OSInfo::isLinux() && windowMode && windowMode()) {
        ui->btnKeyBoard->setEnabled(false);
        ui->btnHandWrite->setEnabled(false);
    }
    // The bar is a panel of controls for the text, never a place to type: a
    // click on it takes the keyboard (its window is activated, or it takes
    // the focus from the text beside it on the canvas), and typing would go
    // nowhere until the text was clicked again. The keyboard goes back to
    // the text once the event that moved it is done.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // now is null when the focus leaves the application, and that is left alone. With this as
        // context object, the connection ends with the bar.
        if (m_editor && now && (now == this || isAncestorOf(now)))
            QMetaObject::invokeMethod(this, &CFontToolBar::giveKeyboardToText, Qt::QueuedConnection);
    });
}

void CFontToolBar::giveKeyboardToText()
{
    // Not while a dialog of the bar's (the colour dialog) is open: the
    // keyboard comes back to the bar when it closes, and then to the text.
    QWidget *focus = QApplication::focusWidget();
    // Tested again because the call was queued: the focus may have moved on, or a dialog opened,
    // since then.
    if (!m_editor || QApplication::activeModalWidget() || !focus || !(focus == this || isAncestorOf(focus)))
        return;
    QTextEdit *text = m_editor->textEdit();
    // The text may be in another window, and setFocus only takes the keyboard once that window is
    // active.
    text->activateWindow();
    text->setFocus(Qt::OtherFocusReason);
}

CFontToolBar::~CFontToolBar()
{
    // Frees only the struct of pointers; the widgets are children of the bar and go with it.
    delete ui;
}

void CFontToolBar::setTextEditForm(CTextEditForm *editor)
{
    // Without live settings the bar falls back to 18 points, left-aligned, black, with every style
    // off.
    const TkbNowSystemConfig *c = liveConfig;
    const QString family = c ? c->textFontFamily : QString();
    const int size = c ? c->textPointSize : 18;
    ui->comFontName->setCurrentFont(QFont(family, size));
    ui->spinFontSize->setValue(size);
    ui->btnFontBold->setChecked(c && c->textBold);
    ui->btnFontItalic->setChecked(c && c->textItalic);
    ui->btnUnderline->setChecked(c && c->textUnderline);
    const int align = c ? c->textAlignment : 0;
    if (align == 1)
        ui->btnAlignClient->setChecked(true);
    else if (align == 2)
        ui->btnAlignRight->setChecked(true);
    else
        ui->btnAlignLeft->setChecked(true);
    ui->btnCode->setChecked(c && c->textListFlag);
    const QColor colour = c && c->textColor.isValid() ? c->textColor : QColor(Qt::black);
    setColor(colour);
    // Assigned only after the widgets are filled, so their change signals do not reach the new
    // editor; the calls below send it the format. A null editor leaves the bar filled but its
    // format slots idle.
    m_editor = editor;
    if (!m_editor)
        return;
    // Read back from the widgets, so that the editor gets what the bar really shows, such as a
    // size the spin box has limited to its range.
    m_editor->setFontName(ui->comFontName->currentText());
    m_editor->setFontSize(float(ui->spinFontSize->value()));
    // Only a style that is on is sent; one that is off leaves the editor as it is. Strike-out has
    // no button here and comes straight from the settings.
    if (ui->btnFontBold->isChecked())
        m_editor->setBold(true);
    if (ui->btnFontItalic->isChecked())
        m_editor->setItalic(true);
    if (ui->btnUnderline->isChecked())
        m_editor->setUnderLine(true);
    m_editor->setStrikeOut(c && c->textStrikeOut);
    if (ui->btnAlignLeft->isChecked())
        m_editor->setAlignLeft();
    else if (ui->btnAlignClient->isChecked())
        m_editor->setAlignClient();
    else if (ui->btnAlignRight->isChecked())
        m_editor->setAlignRight();
    m_editor->setFontColor(colour);
    m_editor->setCode(c && c->textListFlag);
}

void CFontToolBar::setFontSpinValue(int value)
{
    // A changed value also reaches the editor through the spin box's slot, since m_applySize stays
    // set; an equal value emits nothing.
    ui->spinFontSize->setValue(value);
}

void CFontToolBar::setFontChange(const QFont &font)
{
    // Holds back the size slot while the bar follows the text. Otherwise the rounded size would be
    // written back: 10.5 points shows as 11, and the text would become 11.
    m_applySize = false;
    const QString family = QFontInfo(font).family();
    ui->comFontName->setCurrentIndex(ui->comFontName->findText(family, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui->spinFontSize->setValue(int(font.pointSizeF() + 0.5));
    // Any weight above normal counts as bold, and below any slant counts as italic. setChecked
    // does not emit clicked, so these buttons need no guard.
    ui->btnFontBold->setChecked(font.weight() > QFont::Normal);
    ui->btnFontItalic->setChecked(font.style() != QFont::StyleNormal);
    ui->btnUnderline->setChecked(font.underline());
    m_applySize = true;
}

QString CFontToolBar::colourStyle() const
{
    return ui->lblFontColor->styleSheet();
}

void CFontToolBar::setColor(const QColor &colour)
{
    ui->lblFontColor->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                                        .arg(colour.red())
                                        .arg(colour.green())
                                        .arg(colour.blue()));
}

void CFontToolBar::setAlign(Qt::Alignment alignment)
{
    // The first match wins; an alignment with none of these flags, such as justified, leaves the
    // buttons unchanged.
    if (alignment & Qt::AlignLeft)
        ui->btnAlignLeft->setChecked(true);
    else if (alignment & Qt::AlignHCenter)
        ui->btnAlignClient->setChecked(true);
    else if (alignment & Qt::AlignRight)
        ui->btnAlignRight->setChecked(true);
}

bool CFontToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->lblFontColor && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_editor)
        m_editor->setColor();
    // The press is passed on even after the colour was asked for.
    return QWidget::eventFilter(watched, event);
}

void CFontToolBar::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    m_pressPoint = event->position().toPoint();
}

void CFontToolBar::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void CFontToolBar::mouseMoveEvent(QMouseEvent *event)
{
    // Both points are in the bar's own coordinates, so the pressed point stays under the pointer:
    // pressed at (10, 5) and now at (13, 5), the bar moves 3 to the right.
    if (m_dragging)
        move(pos() + event->position().toPoint() - m_pressPoint);
}

void CFontToolBar::on_comFontName_editTextChanged(const QString &text)
{
    if (m_editor)
        m_editor->setFontName(text);
}

void CFontToolBar::on_spinFontSize_valueChanged(int value)
{
    if (m_editor && m_applySize)
        m_editor->setFontSize(float(value));
}

void CFontToolBar::on_btnFontBold_clicked()
{
    if (m_editor)
        m_editor->setBold(ui->btnFontBold->isChecked());
}

void CFontToolBar::on_btnFontItalic_clicked()
{
    if (m_editor)
        m_editor->setItalic(ui->btnFontItalic->isChecked());
}

void CFontToolBar::on_btnUnderline_clicked()
{
    if (m_editor)
        m_editor->setUnderLine(ui->btnUnderline->isChecked());
}

void CFontToolBar::on_btnAlignLeft_clicked()
{
    if (m_editor)
        m_editor->setAlignLeft();
}

void CFontToolBar::on_btnAlignClient_clicked()
{
    if (m_editor)
        m_editor->setAlignClient();
}

void CFontToolBar::on_btnAlignRight_clicked()
{
    if (m_editor)
        m_editor->setAlignRight();
}

void CFontToolBar::on_btnCode_clicked()
{
    if (m_editor)
        m_editor->setCode(ui->btnCode->isChecked());
}

void CFontToolBar::on_btnImport_clicked()
{
    if (m_editor)
        m_editor->setLoadText();
}

void CFontToolBar::on_btnKeyBoard_clicked()
{
    // Calling an empty std::function throws, so a program that was not handed in makes the button
    // do nothing.
    if (screenKeyboard)
        screenKeyboard();
}

void CFontToolBar::on_btnHandWrite_clicked()
{
    if (handwriting)
        handwriting();
}
