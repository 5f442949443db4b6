/*
 * Runs the floating rich-text editor and keeps its separate format bar in step with it. Format
 * setters change the text box, and the box's signals for character format and caret position flow
 * back to the bar. Text enters as markup through setHtmlStr or from a file through loadTextFile,
 * both under the size bounds of LessonHtml, and leaves as markup, plain text or a recorded
 * picture. Mouse events on the surrounding frame arrive through eventFilter, which turns them into
 * moving or resizing the window by the zone that was pressed.
 */
#include "instruments/CTextEditForm.h"

#include "instruments/CFontToolBar.h"
#include "services/CFileSaveOpenDialog.h"
#include "services/CMessageBox.h"
#include "document/TextRecording.h"
#include "services/FileUtility.h"
#include "document/LessonHtml.h"
#include "document/TextCost.h"
#include "services/OSInfo.h"
#include "services/TkbNowSystemConfig.h"
#include "ui_CTextEditForm.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <cmath>

// Hooks shared by all editors. An empty picker or notice hook means the built-in dialog is used;
// an empty canvas hook leaves the editor a window of its own.
std::function<QColor()> CTextEditForm::colourPicker;
std::function<QString()> CTextEditForm::importFilePicker;
std::function<QWidget *()> CTextEditForm::windowModeCanvas;
std::function<void(const QString &)> CTextEditForm::notice;

CTextEditForm::CTextEditForm(QWidget *parent) : QWidget(parent), ui(new Ui::CTextEditForm)
{
    ui->setupUi(this);
    // The text box is a lesson text box: its document opens no file, device
    // or address, and what is pasted into it is sanitised.
    ui->textEdit->document()->setDefaultFont(ui->textEdit->font());
    // Not a child of this form, so the destructor has to delete it.
    m_fontBar = new CFontToolBar(nullptr);
    m_fontBar->setTextEditForm(this);
    if (CFontToolBar::liveConfig)
        m_fontBar->setFontSpinValue(CFontToolBar::liveConfig->textPointSize);
    if (OSInfo::isLinkat())
        setWindowFlags(Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint
                       | Qt::FramelessWindowHint);
    else
        setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    // Over the desktop the editor and its bar live on the annotation canvas,
    // which already stays on top.
    if (OSInfo::isLinkat() && windowModeCanvas) {
        if (QWidget *canvas = windowModeCanvas()) {
            // Setting only a parent clears the window flags chosen above and hides the widget, so
            // it becomes a plain child that must be shown again. The bar gets the same parent
            // because setFontToolBarPos places it in the editor's own coordinate system.
            setParent(canvas);
            m_fontBar->setParent(canvas);
        }
    }
    m_dragging = false;
    connect(ui->textEdit, &QTextEdit::currentCharFormatChanged, this,
            &CTextEditForm::currentCharFormatChanged);
    connect(ui->textEdit, &QTextEdit::cursorPositionChanged, this,
            &CTextEditForm::cursorPositionChanged);
    connect(ui->textEdit, &LessonTextEdit::entryRefused, this, &CTextEditForm::sayTextBoxFull);
    connect(ui->textEdit, &LessonTextEdit::entryCut, this, &CTextEditForm::sayPasteCut);
    // The frame's mouse events are watched here, since they drive moving and resizing.
    ui->frmControl->installEventFilter(this);
    setTabOrder(ui->textEdit, ui->frmControl);
    setTabOrder(ui->frmControl, this);
    ui->textEdit->setText(QString());
}

CTextEditForm::~CTextEditForm()
{
    delete m_fontBar;
    delete ui;
}

QTextEdit *CTextEditForm::textEdit() const
{
    return ui->textEdit;
}

void CTextEditForm::tell(const QString &text)
{
    // A set hook replaces the message box entirely, so nothing waits for a click.
    if (notice) {
        notice(text);
        return;
    }
    CMessageBox box;
    box.warningMessageBox(CMessageBox::messageText(QStringLiteral("Hint")), text);
}

void CTextEditForm::sayTextBoxFull()
{
    // The limit is written the way the user's locale groups digits, for instance 12000 as 12,000
    // in US English. The message text needs a place marker such as %1 to receive it.
    tell(CMessageBox::messageText(QStringLiteral("TextBoxFull")).arg(QLocale().toString(LessonHtml::kMaxText)));
}

void CTextEditForm::sayPasteCut()
{
    tell(CMessageBox::messageText(QStringLiteral("PasteCut")).arg(QLocale().toString(LessonHtml::kMaxText)));
}

void CTextEditForm::sayTextShortened(qsizetype kept)
{
    tell(CMessageBox::messageText(QStringLiteral("TextShortened")).arg(QLocale().toString(kept)));
}

// Merges only the properties set in the format, so making text bold leaves its size and colour
// alone. With a selection the selected text changes; without one, the editor's current format
// changes and applies to what is typed next. The word around the caret is not picked up.
void CTextEditForm::mergeFormatOnWordOrSelection(const QTextCharFormat &format)
{
    QTextCursor cursor = ui->textEdit->textCursor();
    cursor.mergeCharFormat(format);
    ui->textEdit->mergeCurrentCharFormat(format);
}

void CTextEditForm::setFontName(const QString &family)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    mergeFormatOnWordOrSelection(f);
}

void CTextEditForm::setFontSize(float size)
{
    // Zero or a negative size is ignored and the text keeps the size it has.
    if (size <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(size);
    mergeFormatOnWordOrSelection(f);
}

void CTextEditForm::setBold(bool on)
{
    QTextCharFormat f;
    // Off is written as an explicit normal weight: a merge leaves unset properties untouched, so
    // an empty format could not remove the bold.
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormatOnWordOrSelection(f);
}

void CTextEditForm::setItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormatOnWordOrSelection(f);
}

void CTextEditForm::setUnderLine(bool on)
{
    QTextCharFormat f;
    f.setUnderlineStyle(on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
    mergeFormatOnWordOrSelection(f);
}

void CTextEditForm::setStrikeOut(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeFormatOnWordOrSelection(f);
}

void CTextEditForm::setFontColor(const QColor &colour)
{
    QTextCharFormat f;
    f.setForeground(QBrush(colour));
    mergeFormatOnWordOrSelection(f);
    m_fontBar->setColor(colour);
}

void CTextEditForm::setAlignLeft()
{
    // AlignAbsolute keeps this the physical left; without it Qt mirrors left and right in
    // right-to-left paragraphs.
    ui->textEdit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
}

void CTextEditForm::setAlignClient()
{
    ui->textEdit->setAlignment(Qt::AlignHCenter);
}

void CTextEditForm::setAlignRight()
{
    ui->textEdit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
}

// Turns the bullet of the current paragraph on or off by giving it a new list. Off does not take
// the paragraph out of lists: it gets one with an undefined style and no indent. The edit block
// makes all of it a single undo step.
void CTextEditForm::setCode(bool on)
{
    QTextCursor cursor = ui->textEdit->textCursor();
    cursor.beginEditBlock();
    QTextBlockFormat block = cursor.blockFormat();
    QTextListFormat list;
    if (cursor.currentList()) {
        list = cursor.currentList()->format();
    } else {
        list.setIndent(block.indent() + 1);
        // The paragraph's own indent would add to that of the list, so it is cleared first.
        block.setIndent(0);
        cursor.setBlockFormat(block);
    }
    list.setStyle(on ? QTextListFormat::ListDisc : QTextListFormat::ListStyleUndefined);
    // Decides the final indent, 1 or 0, whichever branch above prepared the format.
    list.setIndent(on ? 1 : 0);
    cursor.createList(list);
    cursor.endEditBlock();
}

void CTextEditForm::setColor()
{
    QColor colour;
    if (colourPicker) {
        colour = colourPicker();
    } else {
        QColorDialog dialog;
        dialog.setWindowFlags(Qt::WindowStaysOnTopHint);
        dialog.setModal(true);
        if (dialog.exec() == QDialog::Accepted)
            colour = dialog.selectedColor();
    }
    // A cancelled dialog leaves the colour invalid, and a hook can cancel in the same way; the
    // text is then unchanged.
    if (colour.isValid())
        setFontColor(colour);
}

void CTextEditForm::setLoadText()
{
    QString path;
    if (importFilePicker) {
        path = importFilePicker();
    } else {
        CFileSaveOpenDialog dialog;
        path = dialog.getOpenFileName(QString(), 0);
    }
    if (!path.isEmpty())
        loadTextFile(path);
}

// Replaces the editor's content with a file, read as rich text if it looks like markup and as
// plain text otherwise. False means the file could not be read or its text was refused; only a
// text beyond the bounds brings up a message.
bool CTextEditForm::loadTextFile(const QString &path)
{
    if (!FileUtility::isRegularFile(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QByteArray bytes = file.readAll();
    // A byte-order mark or a declared charset decides; anything else is read
    // as UTF-8, the encoding every text here is written in.
    const std::optional<QStringConverter::Encoding> found = QStringConverter::encodingForHtml(bytes);
    QStringDecoder decoder(found.value_or(QStringConverter::Utf8));
    const QString text = decoder.decode(bytes);
    // A file longer or deeper than a text box holds is not taken, and the
    // teacher is told; what it costs to lay out is paid where it is shown.
    if (Qt::mightBeRichText(text)) {
        // Built in a scratch document first, so a refused file leaves the editor's text as it was.
        // It takes over the editor's default font and text width because the layout, and with it
        // the bounds check, depends on them.
        LessonTextDocument built;
        built.setDefaultFont(ui->textEdit->document()->defaultFont());
        built.setTextWidth(ui->textEdit->document()->textWidth());
        if (!LessonHtml::buildDocument(&built, text, LessonHtml::Overflow::Refuse)
            || !TextRecording::withinReaderBounds(&built)) {
            sayTextBoxFull();
            return false;
        }
        return LessonHtml::buildDocument(ui->textEdit->document(), text, LessonHtml::Overflow::Refuse);
    }
    QString plain = text;
    if (!found) {
        // Without a detected encoding the text ends at the first zero byte: the bytes "ab", zero,
        // "cd" give "ab".
        const int zero = bytes.indexOf('\0');
        plain = QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
    }
    plain = TextCost::streamSafe(plain);
    // Measured after streamSafe, on the very string that will be shown. A text of exactly kMaxText
    // is still accepted.
    if (plain.size() > LessonHtml::kMaxText) {
        sayTextBoxFull();
        return false;
    }
    ui->textEdit->setPlainText(plain);
    return true;
}

void CTextEditForm::setHtmlStr(const QString &html)
{
    QTextDocument *document = ui->textEdit->document();
    // The reader refuses text beyond the bounds; whatever else asks for it
    // gets an empty editor rather than a frozen one.
    LessonHtml::buildDocument(document, html, LessonHtml::Overflow::Refuse);
    const QString plain = document->toPlainText();
    // Two leading line breaks mean two empty paragraphs at the top, and one of them is removed:
    // "\n\nHi" becomes "\nHi". A single leading break stays.
    if (plain.size() >= 2 && plain.at(0) == QLatin1Char('\n') && plain.at(1) == QLatin1Char('\n')) {
        QTextCursor cursor = ui->textEdit->textCursor();
        cursor.setPosition(0);
        ui->textEdit->setTextCursor(cursor);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        // The Delete key acts at the editor's own caret, hence the cursor set to position 0
        // before. sendEvent returns only after the key has been handled, so the cursor read below
        // already reflects the deletion.
        QCoreApplication::sendEvent(ui->textEdit, &press);
        QCoreApplication::sendEvent(ui->textEdit, &release);
        cursor = ui->textEdit->textCursor();
        cursor.movePosition(QTextCursor::End);
        ui->textEdit->setTextCursor(cursor);
    }
}

QString CTextEditForm::getHtmlStr(bool reload)
{
    QTextDocument *document = ui->textEdit->document();
    bool cut = false;
    const QString html = TextRecording::boundedHtml(document, &cut);
    // Only a text made larger after it was entered (a bigger size, a
    // narrower box) comes here beyond the bounds: the teacher hears of it.
    if (cut)
        sayTextShortened(document->toPlainText().size());
    // With reload the editor is rebuilt from the markup being returned, so both hold the same
    // text.
    if (reload)
        LessonHtml::buildDocument(document, html, LessonHtml::Overflow::Refuse);
    return html;
}

QString CTextEditForm::getTextStr() const
{
    return ui->textEdit->document()->toPlainText();
}

QSize CTextEditForm::tightSize(QTextDocument *document)
{
    return TextRecording::tightSize(document);
}

QPicture *CTextEditForm::recordPicture(QTextDocument *document)
{
    return TextRecording::record(document);
}

QSize CTextEditForm::getSize() const
{
    return tightSize(ui->textEdit->document());
}

QPicture *CTextEditForm::getPic() const
{
    return recordPicture(ui->textEdit->document());
}

void CTextEditForm::setFontToolBarPos()
{
    const QRect g = geometry();
    // Client geometry, not move(): a window frame must not shift the bar.
    m_fontBar->setGeometry(g.left() + g.width() / 2 - m_fontBar->width() / 2,
                           g.top() - m_fontBar->height() - 30, m_fontBar->width(),
                           m_fontBar->height());
    m_fontBar->show();
}

void CTextEditForm::setVerticalScrollBarStart()
{
    QScrollBar *bar = ui->textEdit->verticalScrollBar();
    bar->setValue(bar->minimum());
}

void CTextEditForm::toInitFontToolAttri()
{
    m_fontBar->setTextEditForm(this);
}

// Names the part of the 9-pixel border under a point: 1 top left, 2 bottom left, 3 bottom right, 4
// top right, 0 the rest of the border, -1 anything else. Corners are tested first because the
// border test would also match them. At 400 by 300, (395, 4) gives 4, (200, 4) gives 0 and (200,
// 150) gives -1. Points come from frmControl but are measured against the form's size, so the
// frame has to fill the form.
int CTextEditForm::zoneAt(int x, int y) const
{
    const int w = width();
    const int h = height();
    auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    if (in(x, 0, 8) && in(y, 0, 8))
        return 1;
    if (in(x, 0, 8) && in(y, h - 9, h - 1))
        return 2;
    if (in(x, w - 9, w - 1) && in(y, h - 9, h - 1))
        return 3;
    if (in(x, w - 9, w - 1) && in(y, 0, 8))
        return 4;
    if (in(x, 0, w - 1) && in(y, 0, h - 1) && !(in(x, 9, w - 10) && in(y, 9, h - 10)))
        return 0;
    return -1;
}

void CTextEditForm::toSetMouseCursor(int x, int y)
{
    // Indexed by the zone number, so the order must match zoneAt; opposite corners share a
    // diagonal.
    static const Qt::CursorShape shapes[] = {Qt::SizeAllCursor, Qt::SizeFDiagCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                             Qt::SizeBDiagCursor};
    const int zone = zoneAt(x, y);
    ui->frmControl->setCursor(zone < 0 ? Qt::ArrowCursor : shapes[zone]);
}

void CTextEditForm::toMouseDown(int x, int y)
{
    m_dragging = true;
    // The press point stays fixed during a drag, while the previous point follows the pointer;
    // toDragMove needs both.
    m_pressX = m_prevX = x;
    m_pressY = m_prevY = y;
    const int zone = zoneAt(x, y);
    if (zone >= 0)
        m_zone = zone;
}

// Coordinates are relative to the window, which itself moves. When the left or top edge is
// dragged, the origin follows the pointer, so the offset is taken from the press point: pressed at
// x = 4 and moved to -6, the window grows by 10 and the pointer is at 4 again. When the right or
// bottom edge is dragged, the origin stays, so only the step since the previous event counts: from
// 395 to 405 adds 10, then on to 407 adds 2.
void CTextEditForm::toDragMove(int x, int y)
{
    const int dxp = x - m_pressX, dyp = y - m_pressY;
    const int dxl = x - m_prevX, dyl = y - m_prevY;
    int left = geometry().left(), top = geometry().top();
    int w = width(), h = height();
    switch (m_zone) {
    case 0:
        move(left + dxp, top + dyp);
        return;
    case 1:
        left += dxp; w -= dxp; top += dyp; h -= dyp;
        break;
    case 2:
        left += dxp; w -= dxp; h += dyl;
        break;
    case 3:
        w += dxl; h += dyl;
        break;
    case 4:
        top += dyp; h -= dyp; w += dxl;
        break;
    default:
        return;
    }
    // A step that would bring either side down to its minimum or below is dropped whole, position
    // included, so a left or top edge cannot shift without the size changing too.
    if (w > minimumWidth() && h > minimumHeight())
        setGeometry(left, top, w, h);
    m_prevX = x;
    m_prevY = y;
}

void CTextEditForm::toMouseMove(int x, int y)
{
    if (m_dragging)
        toDragMove(x, y);
    else
        toSetMouseCursor(x, y);
}

void CTextEditForm::toMouseUp(int, int)
{
    m_dragging = false;
}

bool CTextEditForm::eventFilter(QObject *watched, QEvent *event)
{
    // The events are only observed: the base class result is returned, so the frame still receives
    // them. Only the left button starts a drag, but the release of any button ends it. Qt sends
    // moves without a pressed button only to widgets with mouse tracking, which the hover cursor
    // depends on.
    if (watched == ui->frmControl) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
            toMouseMove(p.x(), p.y());
            break;
        }
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        case QEvent::MouseButtonPress: {
            auto *m = static_cast<QMouseEvent *>(event);
            if (m->button() == Qt::LeftButton)
                toMouseDown(m->position().toPoint().x(), m->position().toPoint().y());
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The editor swallows its own mouse events so that they never reach a parent
// canvas in window mode.
void CTextEditForm::mousePressEvent(QMouseEvent *) {}
void CTextEditForm::mouseReleaseEvent(QMouseEvent *) {}
void CTextEditForm::mouseMoveEvent(QMouseEvent *) {}

void CTextEditForm::currentCharFormatChanged(const QTextCharFormat &format)
{
    m_fontBar->setFontChange(format.font());
    // Text without a colour of its own has a default brush, whose colour is black, so the bar then
    // shows black.
    m_fontBar->setColor(format.foreground().color());
}

void CTextEditForm::cursorPositionChanged()
{
    // Alignment belongs to the paragraph and not to the character format, so it is read again
    // whenever the caret moves.
    m_fontBar->setAlign(ui->textEdit->alignment());
}
