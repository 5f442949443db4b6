/*
 * Tests the rich text editor and its font bar: measuring, formatting, HTML round trips, resizing
 * by the frame, keyboard focus, and the limits on what is opened, imported or pasted. Dialogs and
 * messages are replaced through static function hooks of CTextEditForm, so no test waits for a
 * person. Because those hooks outlast a test, init() clears some of them before each one, and the
 * tests that set the others clear them through scope guards. The tests on outside content lay out
 * and draw the document before judging it, since work put off until layout would otherwise go
 * unnoticed.
 */
#include "instruments/CFontToolBar.h"
#include "instruments/CTextEditForm.h"
#include "document/LessonHtml.h"
#include "services/OSInfo.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/UnreadableSources.h"
#include "tests/common/TestTiming.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QUrl>

#include <QFile>
#include <QPicture>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <ctime>

// The image the editor shows for an address: laid out and drawn first, so
// that whatever the text library would load, it has loaded.
static QImage shownImage(CTextEditForm &editor, const QString &src)
{
    // Drawing forces the layout, and the layout is what asks the document for its images. Asking
    // for the resource straight away could miss a load that happens only at that point.
    QTextDocument *document = editor.textEdit()->document();
    QImage canvas(200, 100, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    document->drawContents(&painter);
    painter.end();
    return qvariant_cast<QImage>(document->resource(QTextDocument::ImageResource, QUrl(src)));
}

// What the window system does with a press: the pressed window becomes the
// active one (the X11 platform and window managers activate a window when it
// is clicked). Popups are not activated.
class ClickActivates : public QObject
{
protected:
    // Installed on the application, the filter sees events for objects of many kinds, so
    // isWidgetType has to be checked before the cast. It returns false throughout, so the press
    // still reaches the widget it was meant for.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            QWidget *window = static_cast<QWidget *>(watched)->window();
            if (window->windowType() != Qt::Popup && !window->isActiveWindow())
                window->activateWindow();
        }
        return false;
    }
};

// Delivers what a click left queued: window activations and what follows
// them. The offscreen platform queues them all at once, so a few rounds
// deliver everything whatever the machine's load.
static void deliverQueued()
{
    // Handling one event can post further ones, so a later round picks up what an earlier round
    // left behind.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

class TestTextEditForm : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test and each data row. The members are static and may still
    // point at a local of the test before: liveSettingsReachTheEditor, for one, leaves liveConfig
    // aimed at its own config, which is gone once it returns.
    void init()
    {
        CFontToolBar::liveConfig = nullptr;
        CTextEditForm::importFilePicker = nullptr;
        CTextEditForm::colourPicker = nullptr;
    }

    // An empty text has no ink to measure, yet its size must not be zero; the picture made from it
    // has to agree with getSize. The caller owns that picture, hence the scoped pointer.
    void emptyDocumentMeasuresElevenSquare()
    {
        CTextEditForm editor;
        QCOMPARE(editor.getSize(), QSize(11, 11));
        QScopedPointer<QPicture> picture(editor.getPic());
        QCOMPARE(picture->boundingRect(), QRect(0, 0, 11, 11));
    }

    void tightSizeGrowsWithTheInk()
    {
        CTextEditForm editor;
        // The editor is wide enough for the short text typed here to stay on one line, so more
        // text shows up as more width while the height may stay as it is.
        editor.resize(600, 200);
        editor.show();
        QTest::keyClicks(editor.textEdit(), QStringLiteral("Hello"));
        const QSize one = editor.getSize();
        QVERIFY(one.width() > 20 && one.height() > 15);
        QTest::keyClicks(editor.textEdit(), QStringLiteral(" world, and more"));
        QVERIFY(editor.getSize().width() > one.width());
        QVERIFY(editor.getSize().height() >= one.height());
    }

    void keepsFormattingThroughHtml()
    {
        CTextEditForm editor;
        editor.setBold(true);
        editor.setFontColor(QColor(200, 0, 0));
        QTest::keyClicks(editor.textEdit(), QStringLiteral("Bold"));
        editor.setBold(false);
        QTest::keyClicks(editor.textEdit(), QStringLiteral(" plain"));
        const QString html = editor.getHtmlStr(true);
        // Bold is weight 700 in the written HTML, and the red of 200 is c8 in hexadecimal.
        QVERIFY(html.contains(QStringLiteral("font-weight:700")));
        QVERIFY(html.contains(QStringLiteral("#c80000")));

        CTextEditForm again;
        again.setHtmlStr(html);
        QCOMPARE(again.getTextStr(), QStringLiteral("Bold plain"));
        QTextCursor c(again.textEdit()->document());
        // A cursor reports the format of the character before it, so position 2 looks at the o of
        // Bold and position 8 at the a of plain.
        c.setPosition(2);
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(c.charFormat().foreground().color(), QColor(200, 0, 0));
        c.setPosition(8);
        // Bold off is the normal weight, not a thin one.
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Normal));
    }

    void leadingLineBreaks_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("cursorAtEnd");
        // One leading break is dropped only if another follows it; a single one is part of the
        // text. The cursor is checked only for the row that loses a break.
        QTest::newRow("two breaks lose one") << QStringLiteral("\n\nabc") << QStringLiteral("\nabc") << true;
        QTest::newRow("one break stays") << QStringLiteral("\nabc") << QStringLiteral("\nabc") << false;
    }
    void leadingLineBreaks()
    {
        QFETCH(QString, plain);
        QFETCH(QString, expected);
        QFETCH(bool, cursorAtEnd);
        QTextDocument source;
        source.setPlainText(plain);
        CTextEditForm editor;
        editor.setHtmlStr(source.toHtml());
        QCOMPARE(editor.getTextStr(), expected);
        if (cursorAtEnd)
            QCOMPARE(editor.textEdit()->textCursor().position(),
                     editor.textEdit()->document()->characterCount() - 1);
    }

    // Zero and negative sizes are ignored and not clamped: the 31 set before them has to survive
    // both calls.
    void fontSizeZeroIgnored()
    {
        CTextEditForm editor;
        editor.setFontSize(31);
        editor.setFontSize(0);
        editor.setFontSize(-4);
        QCOMPARE(editor.textEdit()->currentCharFormat().fontPointSize(), 31.0);
    }

    // Turning bullets off does not take the paragraph out of its list. It stays in one with no
    // mark style and no indent, so code that asks for currentList still gets a list afterwards.
    void bulletsOffKeepsAListWithoutMarks()
    {
        CTextEditForm editor;
        QTest::keyClicks(editor.textEdit(), QStringLiteral("item"));
        editor.setCode(true);
        QTextList *list = editor.textEdit()->textCursor().currentList();
        QVERIFY(list);
        QCOMPARE(list->format().style(), QTextListFormat::ListDisc);
        editor.setCode(false);
        list = editor.textEdit()->textCursor().currentList();
        QVERIFY(list);
        QCOMPARE(list->format().style(), QTextListFormat::ListStyleUndefined);
        QCOMPARE(list->format().indent(), 0);
    }

    void zones_data()
    {
        // The points sit on the edges of the zones. With 9 pixel bands in 224 x 104, the right one
        // starts at x = 215 and the lower one at y = 95, so (8, 8) is the last pixel of its corner
        // and (0, 95) is in the first row of another.
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<int>("zone");
        // 224 x 104: the corner squares and the band are 9 pixels wide.
        QTest::newRow("upper-left") << QPoint(8, 8) << 1;
        QTest::newRow("lower-left") << QPoint(0, 95) << 2;
        QTest::newRow("lower-right") << QPoint(215, 103) << 3;
        QTest::newRow("upper-right") << QPoint(223, 0) << 4;
        QTest::newRow("band top") << QPoint(100, 8) << 0;
        QTest::newRow("band right") << QPoint(215, 50) << 0;
        QTest::newRow("inside keeps previous") << QPoint(100, 50) << 3;
    }
    void zones()
    {
        QFETCH(QPoint, press);
        QFETCH(int, zone);
        CTextEditForm editor;
        editor.setGeometry(100, 100, 224, 104);
        editor.toMouseDown(220, 100); // lower-right, the zone an inside press keeps
        editor.toMouseUp(0, 0);
        editor.toMouseDown(press.x(), press.y());
        // A press in the middle starts a drag as well, although it changes no zone.
        QVERIFY(editor.isDragging());
        QCOMPARE(editor.grabbedZone(), zone);
    }

    void resizeFloorAndCornerFollowsPointer()
    {
        CTextEditForm editor;
        editor.setGeometry(100, 100, 224, 104);
        // Lower-right corner: the corner stays under the pointer.
        editor.toMouseDown(220, 100);
        // Positions are relative to the editor. The press was 4 pixels short of the right and
        // lower edges and that distance is kept, so a pointer at (240, 130) gives 244 x 134.
        editor.toMouseMove(240, 130);
        QCOMPARE(editor.geometry(), QRect(100, 100, 244, 134));
        // A step down to width 120 changes neither dimension.
        editor.toMouseMove(116, 140);
        QCOMPARE(editor.geometry(), QRect(100, 100, 244, 134));
        editor.toMouseUp(0, 0);
        QVERIFY(!editor.isDragging());

        // Upper-left corner: left and top follow the press point.
        editor.toMouseDown(2, 2);
        // The pointer went 10 right and 20 down from the press, so left and top move by that much
        // and the size shrinks to match. The lower right corner stays where it was: 110 + 234 and
        // 100 + 244 are both 344.
        editor.toMouseMove(12, 22);
        QCOMPARE(editor.geometry(), QRect(110, 120, 234, 114));
        editor.toMouseUp(0, 0);

        // The band moves without resizing.
        editor.toMouseDown(100, 3);
        editor.toMouseMove(130, 13);
        QCOMPARE(editor.geometry(), QRect(140, 130, 234, 114));
    }

    // The bar is centred on the editor: its middle is at 300 + 112 and half of 445, rounded down,
    // is 222. QRect::bottom is the last row inside the rectangle, so a bottom of 369 leaves 30
    // free rows above the editor's top at 400.
    void fontBarPlacedAbove()
    {
        CTextEditForm editor;
        editor.setGeometry(300, 400, 224, 104);
        editor.setFontToolBarPos();
        const QRect bar = editor.fontToolBar()->geometry();
        QCOMPARE(bar.size(), QSize(445, 28));
        QCOMPARE(bar.left(), 300 + 112 - 222);
        QCOMPARE(bar.bottom(), 400 - 31);
    }

    void liveSettingsReachTheEditor()
    {
        // Declared before the editor, so the settings outlive the object that reads them through
        // the static pointer.
        TkbNowSystemConfig config;
        config.textPointSize = 27;
        config.textBold = true;
        config.textItalic = false;
        config.textColor = QColor(0, 0, 255, 128);
        // The value 2 stands for right alignment, as the check on the paragraph below shows.
        config.textAlignment = 2;
        CFontToolBar::liveConfig = &config;
        CTextEditForm editor;
        // The construction empties the document last; the text tool then
        // loads the settings again, which brings the paragraph alignment.
        editor.toInitFontToolAttri();
        const QTextCharFormat f = editor.textEdit()->currentCharFormat();
        QCOMPARE(f.fontPointSize(), 27.0);
        QCOMPARE(f.fontWeight(), int(QFont::Bold));
        QVERIFY(!f.fontItalic());
        QCOMPARE(f.foreground().color(), QColor(0, 0, 255, 128));
        QVERIFY(editor.textEdit()->alignment() & Qt::AlignRight);
        // The swatch shows the colour without its alpha.
        QCOMPARE(editor.fontToolBar()->colourStyle(), QStringLiteral("background-color: rgb(0, 0, 255);"));
    }

    void colourDialogSeam()
    {
        CTextEditForm editor;
        // An invalid colour is what a cancelled colour dialog returns; the text colour has to stay
        // black then.
        CTextEditForm::colourPicker = [] { return QColor(); };
        editor.setColor();
        QCOMPARE(editor.textEdit()->currentCharFormat().foreground().color(), QColor(Qt::black));
        CTextEditForm::colourPicker = [] { return QColor(0, 128, 0); };
        editor.setColor();
        QCOMPARE(editor.textEdit()->currentCharFormat().foreground().color(), QColor(0, 128, 0));
        QCOMPARE(editor.fontToolBar()->colourStyle(), QStringLiteral("background-color: rgb(0, 128, 0);"));
    }

    // A teacher types, picks a format on the bar and types on: the text keeps
    // the keyboard after every control of the bar, whether the bar is a
    // window of its own or beside the editor on the window-mode canvas.
    void typingGoesOnAfterTheFontBar_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("onCanvas");
        // These are object names, which the test looks up with findChild, so renaming a control in
        // the bar breaks its two rows here. Eight controls in two settings make sixteen rows.
        const char *controls[] = {"btnFontBold", "btnFontItalic", "btnUnderline", "btnAlignClient",
                                  "btnCode",     "lblFontColor",  "spinFontSize", "comFontName"};
        for (const bool onCanvas : {false, true}) {
            for (const char *control : controls)
                QTest::newRow(qPrintable(QString::fromLatin1(control) + (onCanvas ? ", on the canvas" : ", own window")))
                    << QString::fromLatin1(control) << onCanvas;
        }
    }
    void typingGoesOnAfterTheFontBar()
    {
        QFETCH(QString, control);
        QFETCH(bool, onCanvas);
        // The canvas comes before the editor, so it is destroyed after it. In the other order a
        // canvas that had become the editor's parent would delete an object living on the stack.
        QWidget canvas;
        canvas.setGeometry(0, 0, 1000, 700);
        ClickActivates activates;
        const bool linkat = OSInfo::FiLinuxStyle;
        // A failed check returns from the function at once, so the filter, the style flag and the
        // canvas hook are put back by a guard and not by code at the end.
        auto restore = qScopeGuard([&] {
            qApp->removeEventFilter(&activates);
            OSInfo::FiLinuxStyle = linkat;
            CTextEditForm::windowModeCanvas = nullptr;
        });
        if (onCanvas) {
            // Both are set before the editor is constructed, so that it finds the window-mode
            // settings from its first line on.
            OSInfo::FiLinuxStyle = true;
            CTextEditForm::windowModeCanvas = [&canvas] { return &canvas; };
        }
        CTextEditForm::colourPicker = [] { return QColor(0, 128, 0); };
        CTextEditForm editor;
        editor.setGeometry(300, 300, 300, 120);
        editor.show();
        editor.setFontToolBarPos();
        CFontToolBar *bar = editor.fontToolBar();
        QCOMPARE(bar->isWindow(), !onCanvas);
        if (onCanvas)
            canvas.show();
        // The top-level window is what can be activated; for an editor placed inside another
        // widget that is not the editor itself.
        QWidget *typing = editor.window();
        typing->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(typing, kWindowWaitMs));
        QTextEdit *text = editor.textEdit();
        text->setFocus();
        // Checked before the click, so a later failure can be put down to the control and not to a
        // text that never had the keyboard.
        QCOMPARE(QApplication::focusWidget(), text);
        QTest::keyClicks(text, QStringLiteral("x"));
        qApp->installEventFilter(&activates);

        QWidget *widget = bar->findChild<QWidget *>(control);
        QVERIFY(widget);
        const auto *size = bar->findChild<QSpinBox *>(QStringLiteral("spinFontSize"));
        const int sizeBefore = size->value();
        QString family;
        if (control == QLatin1String("spinFontSize")) {
            // The option is filled in by hand because the spin box keeps its own initStyleOption
            // protected. Only the style knows where the up arrow lies, and a click in the middle
            // of the control would land in the number field.
            QStyleOptionSpinBox option;
            option.initFrom(widget);
            option.frame = true;
            option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp
                               | QStyle::SC_SpinBoxDown;
            option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
            const QRect up = widget->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, widget);
            QTest::mouseClick(widget, Qt::LeftButton, {}, up.center());
            QCOMPARE(size->value(), sizeBefore + 1);
        } else if (control == QLatin1String("comFontName")) {
            // The list opens on a press; a family is picked from it.
            auto *combo = static_cast<QComboBox *>(widget);
            QVERIFY(combo->count() > 1);
            // Takes the family after the current one and wraps at the end, so with more than one
            // entry the pick is always a real change.
            const int pick = (combo->currentIndex() + 1) % combo->count();
            family = combo->itemText(pick);
            QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
            QAbstractItemView *list = combo->view();
            QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), kWindowWaitMs);
            const QModelIndex index = list->model()->index(pick, combo->modelColumn(), list->rootIndex());
            // An entry scrolled out of view has a rectangle outside the viewport, where a click
            // would hit nothing.
            list->scrollTo(index);
            // The list takes no release within a double-click time of opening.
            QTest::qWait(QApplication::doubleClickInterval() + 100);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), kWindowWaitMs);
            QCOMPARE(combo->currentText(), family);
        } else {
            QTest::mouseClick(widget, Qt::LeftButton);
        }
        // Activation and focus changes caused by the click may still be queued. Without this the
        // focus could be read before the bar has handed it back.
        deliverQueued();

        // Typing goes where the window system sends keys: the focus widget.
        QWidget *typedInto = QApplication::focusWidget();
        QVERIFY2(typedInto == text, typedInto ? typedInto->metaObject()->className() : "nothing has the keyboard");
        QTest::keyClicks(typedInto, QStringLiteral("ab"));
        // The x was typed before the click and ab after it, so this also shows that the control
        // neither replaced nor dropped text.
        QCOMPARE(editor.getTextStr(), QStringLiteral("xab"));
        QTextCursor typed(text->document());
        // Position 3 reports the format of the b, a character typed after the click, which proves
        // that the choice carried over to new text. Alignment belongs to the paragraph and is read
        // from the editor instead.
        typed.setPosition(3);
        const QTextCharFormat f = typed.charFormat();
        if (control == QLatin1String("btnFontBold"))
            QCOMPARE(f.fontWeight(), int(QFont::Bold));
        else if (control == QLatin1String("btnFontItalic"))
            QVERIFY(f.fontItalic());
        else if (control == QLatin1String("btnUnderline"))
            QVERIFY(f.fontUnderline());
        else if (control == QLatin1String("btnAlignClient"))
            QVERIFY(text->alignment() & Qt::AlignHCenter);
        else if (control == QLatin1String("btnCode"))
            QVERIFY(typed.currentList());
        else if (control == QLatin1String("lblFontColor"))
            QCOMPARE(f.foreground().color(), QColor(0, 128, 0));
        else if (control == QLatin1String("spinFontSize"))
            QCOMPARE(f.fontPointSize(), qreal(sizeBefore + 1));
        else
            QVERIFY2(f.fontFamilies().toStringList().contains(family), qPrintable(family));
    }

    void importKeepsEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString umlauts = QStringLiteral("Gr\u00f6\u00dfe \u4e2d\u6587");
        QTest::newRow("utf-8 without mark") << umlauts.toUtf8() << umlauts;
        // Built by hand in little-endian order after the mark ff fe: the low byte goes first, so
        // U+4E2D becomes 2d 4e.
        QByteArray utf16("\xff\xfe", 2);
        for (QChar ch : umlauts) {
            utf16.append(char(ch.unicode() & 0xff));
            utf16.append(char(ch.unicode() >> 8));
        }
        QTest::newRow("utf-16 with mark") << utf16 << umlauts;
        QTest::newRow("html declares latin-1")
            << QByteArray("<html><head><meta charset=\"iso-8859-1\"></head><body><b>Gr\xf6\xdf" "e</b></body></html>")
            << QStringLiteral("Gr\u00f6\u00dfe");
    }
    void importKeepsEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // The file is called in.txt for the HTML row too, so the kind of content has to be found
        // from the bytes and not from the name.
        const QString path = dir.filePath(QStringLiteral("in.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        CTextEditForm editor;
        // Text already in the editor must be replaced by the import, not added to.
        QTest::keyClicks(editor.textEdit(), QStringLiteral("old"));
        CTextEditForm::importFilePicker = [path] { return path; };
        editor.setLoadText();
        QCOMPARE(editor.getTextStr(), expected);
    }

    void importOfMissingFileKeepsContent()
    {
        CTextEditForm editor;
        QTest::keyClicks(editor.textEdit(), QStringLiteral("old"));
        QVERIFY(!editor.loadTextFile(QStringLiteral("/nonexistent/file.txt")));
        // Opening this device would succeed and give no bytes, so the refusal cannot depend on a
        // failed open alone. Taking it as an empty file would wipe the text.
        QVERIFY(!editor.loadTextFile(QStringLiteral("/dev/null")));
        // An empty path stands for a file dialog that was cancelled.
        CTextEditForm::importFilePicker = [] { return QString(); };
        editor.setLoadText();
        QCOMPARE(editor.getTextStr(), QStringLiteral("old"));
    }

    // Lesson text and imported files name no file the editor opens: a
    // picture beside the lesson, a device or a pipe stay missing images.
    void editorLoadsNoResource()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const UnreadableSources unreadable(dir.path(), 30);
        QVERIFY(unreadable.made());
        const QString png = unreadable.picture, fifo = unreadable.pipe;
        // The sources differ in what loading them would do: the first is an ordinary picture file,
        // while reading /dev/zero never comes to an end and opening a pipe can block.
        for (const QString &src : {png, QStringLiteral("/dev/zero"), fifo}) {
            CTextEditForm editor;
            const QString html = QStringLiteral("<p>a<img src=\"%1\">b</p>").arg(src);
            editor.setHtmlStr(html);
            // The image stays in the text as one placeholder character between a and b, so nothing
            // is removed from the lesson; it is just not loaded.
            QCOMPARE(editor.getTextStr().size(), 3);
            // A size of 1 x 1 is what the editor gives for an image it does not load.
            QCOMPARE(shownImage(editor, src).size(), QSize(1, 1));
            QScopedPointer<QPicture> picture(editor.getPic());
            QVERIFY(picture);
            // The same through an imported HTML file.
            const QString file = dir.filePath(QStringLiteral("import.html"));
            // Written anew for each source under the same name, hence Truncate.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(("<html><body>" + html + "</body></html>").toUtf8());
            out.close();
            QVERIFY(editor.loadTextFile(file));
            QCOMPARE(shownImage(editor, src).size(), QSize(1, 1));
        }
    }

    // HTML nested or sized far beyond the editor's own is neither laid out
    // on opening nor taken from a file, and the teacher is told; a text made
    // beyond the bounds without the editor is kept as much as the reader
    // takes, with a word, so that what is written opens again.
    void textBeyondTheBounds()
    {
        QStringList notices;
        // The hook keeps a reference to the local list, so it must be unset before that list goes.
        // The guard is declared after the list and therefore runs first.
        CTextEditForm::notice = [&](const QString &text) { notices << text; };
        const auto unset = qScopeGuard([] { CTextEditForm::notice = nullptr; });
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Three ways to be too large: tables nested 5000 deep, 100000 open blocks, and two million
        // copies of a code point that has no character assigned.
        const QStringList hostile = {QStringLiteral("<table><tr><td>").repeated(5000),
                                     QStringLiteral("<div>").repeated(100000), QString(2000000, QChar(0x0378))};
        for (const QString &html : hostile) {
            // Measures processor time and not time on the clock, so a busy machine does not fail
            // the test. One budget covers opening the text and importing it from a file.
            CpuTimer clock;
            CTextEditForm editor;
            editor.setHtmlStr(html);
            QVERIFY(editor.getTextStr().isEmpty());
            const QString file = dir.filePath(QStringLiteral("big.html"));
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(html.toUtf8());
            out.close();
            // Counted after setHtmlStr, so the check below concerns the import alone: it must give
            // exactly one notice.
            const qsizetype told = notices.size();
            QVERIFY(!editor.loadTextFile(file));
            QCOMPARE(notices.size(), told + 1);
            QVERIFY2(clock.elapsed() < 2000 * kSanitizedSlowdown, qPrintable(QString::number(clock.elapsed())));
        }
        CTextEditForm editor;
        // Writes to the text widget directly and so goes past the checks in setHtmlStr and
        // loadTextFile. That leaves getHtmlStr as the place where the bounds have to be kept.
        editor.textEdit()->setPlainText(QString(100000, QLatin1Char('x')));
        const qsizetype told = notices.size();
        const QString written = editor.getHtmlStr(true);
        QVERIFY(LessonHtml::withinBounds(written));
        // Staying within the bounds by writing next to nothing would not do: a good part of the
        // text must remain.
        QVERIFY(editor.getTextStr().size() > 1000);
        QCOMPARE(notices.size(), told + 1);
    }

    // What is pasted into the editor passes the sanitiser at once: a paste
    // of tables nested thousands deep, or naming files, neither nests nor
    // loads, while the formatting of an ordinary paste is kept. A paste
    // beyond the bounds is not taken, and the teacher is told.
    void pasteIsSanitised()
    {
        QStringList notices;
        CTextEditForm::notice = [&](const QString &text) { notices << text; };
        const auto unset = qScopeGuard([] { CTextEditForm::notice = nullptr; });
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const UnreadableSources unreadable(dir.path(), 30);
        QVERIFY(unreadable.made());
        // Finds the deepest nesting of tables with a list of frames still to visit. It does not
        // recurse, so a document nested thousands deep cannot exhaust the stack. Only tables add
        // to the depth; other frames pass on that of their parent.
        auto tableDepth = [](QTextDocument *document) {
            int deepest = 0;
            QList<QPair<QTextFrame *, int>> todo{{document->rootFrame(), 0}};
            while (!todo.isEmpty()) {
                // Bound by value, because the loop below appends to the list and may move its
                // storage.
                const auto [frame, depth] = todo.takeLast();
                deepest = std::max(deepest, depth);
                for (QTextFrame *child : frame->childFrames())
                    todo.append({child, depth + (qobject_cast<QTextTable *>(child) ? 1 : 0)});
            }
            return deepest;
        };
        struct Paste
        {
            QString format;
            QString data;
        };
        // The first paste has unbalanced quotes around its tags as well as deep nesting, the
        // second uses the format Qt gives its own rich text, and the last is small but names
        // files, both in images and as a table background.
        const QList<Paste> pastes = {
            {QStringLiteral("text/html"), QStringLiteral("<p x'>") + QStringLiteral("<table><tr><td>").repeated(5000)
                                              + QStringLiteral("<p y'>deep")},
            {QStringLiteral("application/x-qrichtext"), QStringLiteral("<table><tr><td>").repeated(5000)},
            {QStringLiteral("text/html"), QStringLiteral("<ul>") + QStringLiteral("<li><b>").repeated(50000)},
            {QStringLiteral("text/html"), QStringLiteral("<embed>").repeated(100000)},
            {QStringLiteral("text/html"), QStringLiteral("a<img src=\"%1\"><img src=\"%2\">b<table background=\"%1\"><tr><td>c</td></tr></table>")
                                              .arg(unreadable.picture, unreadable.pipe)},
        };
        for (const Paste &paste : pastes) {
            CTextEditForm editor;
            // The clipboard takes ownership in setMimeData, so the object is neither deleted here
            // nor used again for the next paste.
            auto *mime = new QMimeData;
            mime->setData(paste.format, paste.data.toUtf8());
            QGuiApplication::clipboard()->setMimeData(mime);
            // Makes sure that the clipboard really offers the format; otherwise the paste would do
            // nothing and the checks would pass without meaning.
            QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(paste.format));
            timespec t0{}, t1{};
            // The measured stretch includes a full drawing, because a paste can look quick while
            // its cost waits for the layout. Processor time of this process is used, so time spent
            // waiting is not counted.
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
            editor.textEdit()->paste();
            QTextDocument *document = editor.textEdit()->document();
            QImage canvas(300, 200, QImage::Format_ARGB32);
            QPainter painter(&canvas);
            document->drawContents(&painter);
            painter.end();
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
            const double cpu = double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9;
            QVERIFY2(cpu < 5.0, qPrintable(QString::number(cpu)));
            QVERIFY(tableDepth(document) <= LessonHtml::kMaxTableDepth);
            // The picture and the pipe lie in this directory, so its path in the HTML would mean
            // that a reference to one of them was kept.
            QVERIFY(!editor.getHtmlStr(false).contains(dir.path()));
            QCOMPARE(shownImage(editor, unreadable.picture).size(), QSize(1, 1));
        }
        // An ordinary paste keeps its formatting.
        CTextEditForm editor;
        auto *mime = new QMimeData;
        mime->setHtml(QStringLiteral("plain <b>bold</b> <i>italic</i>"));
        QGuiApplication::clipboard()->setMimeData(mime);
        editor.textEdit()->paste();
        QCOMPARE(editor.getTextStr(), QStringLiteral("plain bold italic"));
        QTextCursor at(editor.textEdit()->document());
        // Position 8 is within bold and position 14 within italic; each reports the character
        // before it, so neither sits on the edge of its word.
        at.setPosition(8);
        QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
        at.setPosition(14);
        QVERIFY(at.charFormat().fontItalic());
        // The list runs through all six pastes so far. Four notices match the four that repeat a
        // tag thousands of times, so the small paste naming files and the ordinary one were taken
        // without a word.
        QCOMPARE(notices.size(), 4);
        // Plain text beyond the bounds is not taken, not cut.
        mime = new QMimeData;
        mime->setText(QString(200000, QLatin1Char('x')));
        QGuiApplication::clipboard()->setMimeData(mime);
        CTextEditForm plain;
        plain.textEdit()->paste();
        // The editor stays empty: a paste that is too long is refused as a whole, unlike text
        // already in the editor, which getHtmlStr writes as far as the bounds allow.
        QVERIFY(plain.getTextStr().isEmpty());
        QCOMPARE(notices.size(), 5);
    }
};

QTEST_MAIN(TestTextEditForm)
#include "tst_texteditform.moc"
