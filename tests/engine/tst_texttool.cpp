/*
 * Drives the board's text tool with synthetic clicks and keys, then checks the text figure on the
 * page, the undo count, the work log and the lesson read back from disk. The usual path is
 * Text_CallBack, a click that opens the editor, typing, and an end of editing that turns the
 * content into a figure. The editor is gone after that, so its size and scroll state are read
 * beforehand. The image helpers compare two renderings of one text, toDraw from its HTML and a
 * replay of its stored picture, and demand pixel equality after reopening.
 */
#include "WiredBoard.h"

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/StringText.h"
#include "document/TextRecording.h"
#include "engine/TAcionCategory.h"
#include "engine/tools/TSelectionAction.h"
#include "engine/tools/TTextEditAction.h"
#include "instruments/CFontToolBar.h"
#include "instruments/CTextEditForm.h"
#include "services/OSInfo.h"

#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

// The text as a page shows it, in a frame turned by `angle`.
QImage drawnText(StringText *text, float angle)
{
    QImage image(700, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The turn is applied to the text itself, about the centre of the 700 by 500 image. The
    // opposite turn after painting takes it back, so repeated calls do not add up their angles.
    text->toRotate(angle, QPointF(350, 250));
    QPainter painter(&image);
    text->toDraw(&painter, nullptr);
    painter.end();
    text->toRotate(-angle, QPointF(350, 250));
    return image;
}

// The editor's own recording of the text, replayed where the text is.
QImage replayedRecording(StringText *text, float angle)
{
    QImage image(700, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    text->toRotate(angle, QPointF(350, 250));
    QPainter painter(&image);
    // The recording is replayed at the origin, so the text's own frame has to supply both place
    // and angle. It is read after toRotate so that it includes the turn.
    painter.setTransform(text->localFrame());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.drawPicture(QPointF(0, 0), *text->getPicture());
    painter.end();
    text->toRotate(-angle, QPointF(350, 250));
    return image;
}

// Pixels of either picture that no pixel of the other within a pixel of it
// matches: a recording's replay puts each line's baseline on a whole pixel,
// which moves the glyphs' antialiasing, not the words.
int differing(const QImage &a, const QImage &b)
{
    // Two pixels count as alike when no colour channel differs by more than 64. White against
    // (200, 255, 255) differs by 55 and matches; against (180, 255, 255) it differs by 75 and does
    // not.
    const auto near = [](QRgb p, QRgb q) {
        return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))})
            <= 64;
    };
    int n = 0;
    // Both directions are needed. A stroke one pixel wide that only `a` has goes unnoticed from
    // `b`, where each white pixel finds a white neighbour in `a`; from `a`, its dark pixels find
    // nothing dark in `b` and are counted.
    for (const auto &[from, to] : {std::pair<const QImage *, const QImage *>{&a, &b}, {&b, &a}})
        for (int y = 0; y < from->height(); ++y)
            for (int x = 0; x < from->width(); ++x) {
                bool matched = false;
                // Searches the 3 by 3 neighbourhood and stops at the first match. The valid() test
                // keeps the search inside the other image at its borders.
                for (int dy = -1; dy <= 1 && !matched; ++dy)
                    for (int dx = -1; dx <= 1 && !matched; ++dx)
                        matched = to->valid(x + dx, y + dy) && near(from->pixel(x, y), to->pixel(x + dx, y + dy));
                n += !matched;
            }
    return n;
}

// Counts the pixels clearly darker than the white ground, which gives the scale for judging
// differing(). Pure red has a grey value of 87 and so counts as ink too.
int ink(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 160;
    return n;
}

// Adds shortcuts for the text tool to the wired board. The editor is looked up anew at each call
// because it comes and goes with each edit; a pointer kept across the end of an edit must not be
// used.
struct Board : WiredBoard
{
    TTextEditAction *tool() { return main.getAcionCategory()->getTextEditAction(); }
    CTextEditForm *editor() { return tool()->getEditor(); }
    // Tells the two kinds of log entry apart by their dynamic type: a new text is expected to
    // leave a CWorkCreate, a changed one a CWorkReplace.
    int records(bool replace)
    {
        int n = 0;
        for (CBasicWork *w : *log())
            n += (replace ? dynamic_cast<CWorkReplace *>(w) != nullptr
                          : dynamic_cast<CWorkCreate *>(w) != nullptr);
        return n;
    }
    // The cast is unchecked: the caller must know that figure `i` exists and that its first
    // element is a StringText.
    StringText *textAt(int i)
    {
        return static_cast<StringText *>(figures()->at(i)->getABFList().first());
    }
};

// The board's lesson saved through the program's writer and read back.
bool savedAndReopened(Board &b, TPageAttrList *opened)
{
    // The directory and the file in it are deleted on return, so `opened` has to hold all that the
    // caller wants to look at.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.cdf"));
    CFileSave save;
    save.toSetPageList(b.pages());
    QString password;
    // A failed save ends the expression at once, so no read is tried on a file that was not
    // written.
    return save.toSaveCDF(path) && CFileOpen::readDocument(path, opened, &password);
}

// The text drawn from its HTML matches the editor's recording, and a
// saved and reopened copy keeps its frame, its recording and its pixels.
void drawsAsRecordedAfterReopening(Board &b, StringText *t, float angle)
{
    // This first drawing is discarded; the image kept in `before` comes from a text that has
    // already been turned and turned back once.
    drawnText(t, angle);
    const QImage before = drawnText(t, angle);
    const QImage recorded = replayedRecording(t, angle);
    // Without this check two blank images would pass the next one, as 0 <= 0 / 50 holds. A failing
    // check returns from this helper only, not from the test that called it, so the callers make
    // it their last step.
    QVERIFY(ink(recorded) > 40);
    // Allows unmatched pixels up to a fiftieth of the ink, rounded down: 500 ink pixels allow 10,
    // and fewer than 50 allow none.
    QVERIFY2(differing(before, recorded) <= ink(recorded) / 50,
             qPrintable(QStringLiteral("%1 of %2").arg(differing(before, recorded)).arg(ink(recorded))));

    TPageAttrList opened;
    QVERIFY(savedAndReopened(b, &opened));
    auto *read = static_cast<StringText *>(opened.getPageAttr(0)->getFCList()->first()->getABFList().first());
    QCOMPARE(read->getRectF(0), t->getRectF(0));
    // Compares the raw picture streams, which is stricter than comparing their bounding
    // rectangles.
    QCOMPARE(QByteArray(read->getPicture()->data(), int(read->getPicture()->size())),
             QByteArray(t->getPicture()->data(), int(t->getPicture()->size())));
    // No tolerance here, unlike the check against the recording: both images come from the same
    // toDraw path, so the reopened text has to give identical pixels.
    QCOMPARE(drawnText(read, angle), before);
}

} // namespace

// Each test function builds its own Board, so figures, undo steps and log entries from one test do
// not reach the counts of another.
class TestTextTool : public QObject
{
    Q_OBJECT
private slots:
    // Over the desktop the editor and its bar are children of the hosting
    // canvas, placed in its coordinates at the click.
    void windowModeHostsTheEditor()
    {
        Board b;
        QWidget host;
        host.setGeometry(50, 40, 900, 700);
        b.main.move(0, 0);
        // The hook is static and captures the local `host` by reference, so it is cleared below
        // before `host` goes out of scope.
        CTextEditForm::windowModeCanvas = [&host] { return &host; };
        // Hosting is the window kind of the Linkat systems.
        const bool linkat = OSInfo::FiLinuxStyle;
        // The flag is shared by the whole process; its former value is put back at the end so that
        // later tests see the system kind they started with.
        OSInfo::FiLinuxStyle = true;
        b.manager->Text_CallBack();
        b.click(QPointF(120, 80));
        QVERIFY(b.editor());
        QCOMPARE(b.editor()->parentWidget(), &host);
        QCOMPARE(b.editor()->fontToolBar()->parentWidget(), &host);
        // Canvas and host need not share an origin, so the click goes through screen coordinates.
        // With the canvas origin at (0, 0) and the host's at (50, 40), the click at (120, 80)
        // becomes (70, 40).
        QCOMPARE(b.editor()->pos(), host.mapFromGlobal(b.main.mapToGlobal(QPoint(120, 80))));
        const QRect e = b.editor()->geometry();
        const QRect bar = b.editor()->fontToolBar()->geometry();
        // QRect::bottom() is the last row inside the bar, hence the 1; the 30 is the gap to the
        // editor. A bar covering rows 0 to 39 puts the editor's top at 70.
        QCOMPARE(bar.bottom() + 1 + 30, e.top());
        // Editing ends while `host`, the parent of the editor and its bar, still exists.
        b.tool()->toEndTextEdit();
        CTextEditForm::windowModeCanvas = nullptr;
        OSInfo::FiLinuxStyle = linkat;
    }

    void clickTypeClickCreatesOneText()
    {
        Board b;
        b.manager->Text_CallBack();
        QVERIFY(b.main.getAcionCategory()->getAction() == b.tool());
        b.click(QPointF(120, 80));
        QVERIFY(b.editor());
        QVERIFY(b.editor()->isVisible());
        // On the board the editor and its bar are windows of their own.
        QVERIFY(b.editor()->isWindow());
        QVERIFY(b.editor()->fontToolBar()->isWindow());
        QVERIFY(b.editor()->fontToolBar()->windowFlags() & Qt::FramelessWindowHint);
        // Taken with the editor already open, so the later comparison measures only what typing
        // and committing add: one step for the whole text, not one for each key.
        const int undo = b.undoCount();
        b.editor()->setBold(true);
        b.editor()->setFontColor(QColor(255, 0, 0));
        QTest::keyClicks(b.editor()->textEdit(), QStringLiteral("abc"));
        // Emptied just before the closing click, so that the message looked for below can only
        // come from the commit.
        b.ui.log.clear();
        b.click(QPointF(400, 400));
        QVERIFY(!b.editor());
        QCOMPARE(b.figures()->size(), 1);
        QVERIFY(b.figures()->first()->isTextString());
        QCOMPARE(b.undoCount(), undo + 1);
        QCOMPARE(b.records(false), 1);
        QVERIFY(b.ui.log.join(QLatin1Char('|')).contains(QStringLiteral("msg 4,11,")));
        StringText *t = b.textAt(0);
        // The text sits where the opening click was, not where the closing click at (400, 400)
        // landed.
        QCOMPARE(QPointF(t->getRectF(0).topLeft()), QPointF(120, 80));
        QVERIFY(t->getHtmlStr().contains(QStringLiteral("font-weight:700")));
        QVERIFY(t->getPicture()->boundingRect().width() > 20);

        // Saved and reopened, the text keeps its formatting and its size.
        TPageAttrList opened;
        QVERIFY(savedAndReopened(b, &opened));
        FigureContainer *c = opened.getPageAttr(0)->getFCList()->first();
        QVERIFY(c->isTextString());
        auto *read = static_cast<StringText *>(c->getABFList().first());
        QCOMPARE(read->getHtmlStr(), t->getHtmlStr());
        QCOMPARE(read->getSizeEditFrm(), t->getSizeEditFrm());
        QCOMPARE(read->getPicture()->boundingRect(), t->getPicture()->boundingRect());
        // A fresh form, independent of the board's tool, loads the saved HTML. This shows that the
        // formatting survives in the editor's document and not merely in the stored string.
        CTextEditForm again;
        again.setHtmlStr(read->getHtmlStr());
        QTextCursor cursor(again.textEdit()->document());
        // charFormat() reports the character before the cursor, so position 1 reads the format of
        // the "a".
        cursor.setPosition(1);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
    }

    // Spaces and a paragraph break alone make no figure, and closing such an editor leaves neither
    // an undo step nor a create entry.
    void blankTextIsDropped()
    {
        Board b;
        b.manager->Text_CallBack();
        b.click(QPointF(120, 80));
        const int undo = b.undoCount();
        QTest::keyClicks(b.editor()->textEdit(), QStringLiteral("  "));
        QTest::keyClick(b.editor()->textEdit(), Qt::Key_Return);
        QTest::keyClicks(b.editor()->textEdit(), QStringLiteral(" "));
        b.click(QPointF(300, 300));
        QVERIFY(!b.editor());
        QCOMPARE(b.figures()->size(), 0);
        QCOMPARE(b.undoCount(), undo);
        QCOMPARE(b.records(false), 0);
    }

    void anotherToolCommitsTheText()
    {
        Board b;
        b.manager->Text_CallBack();
        b.click(QPointF(50, 50));
        QTest::keyClicks(b.editor()->textEdit(), QStringLiteral("x"));
        // Nothing is clicked on the canvas here: choosing the ruler has to end the edit by itself
        // and keep the typed text.
        b.manager->Ruler_CallBack();
        QVERIFY(!b.editor());
        QCOMPARE(b.figures()->size(), 1);
    }

    void doubleClickEditsAgainAndKeepsRotation()
    {
        Board b;
        b.manager->Text_CallBack();
        b.click(QPointF(100, 100));
        QTest::keyClicks(b.editor()->textEdit(), QStringLiteral("one"));
        b.click(QPointF(500, 500));
        FigureContainer *c = b.figures()->first();
        // The figure is turned first and its rectangle refreshed, then the angle is read back, so
        // the final check compares the container's own value before and after the edit.
        c->toRotate(0.5f);
        c->setRect();
        const float angle = c->getAngle();
        const int width = int(b.textAt(0)->getPicture()->boundingRect().width());

        // The selection tool opens the editor on a double click of the text.
        b.manager->Select_CallBack();
        const QPointF centre = c->getCenterPoint();
        b.click(centre);
        QCOMPARE(b.selection()->size(), 1);
        b.send(QEvent::MouseButtonDblClick, centre);
        QVERIFY(b.editor());
        QCOMPARE(b.editor()->getTextStr(), QStringLiteral("one"));
        // The caret is moved to the end explicitly, so the new words follow "one" wherever the
        // reopened editor had placed it.
        QTextCursor end = b.editor()->textEdit()->textCursor();
        end.movePosition(QTextCursor::End);
        b.editor()->textEdit()->setTextCursor(end);
        QTest::keyClicks(b.editor()->textEdit(), QStringLiteral(" two three"));
        // Counted after typing, so the one further step expected below belongs to the commit. The
        // edit replaces the existing figure: the page still holds one, and the log gains a replace
        // entry.
        const int undo = b.undoCount();
        b.manager->toEndTextEdit();
        QVERIFY(!b.editor());
        QCOMPARE(b.figures()->size(), 1);
        QCOMPARE(b.textAt(0)->getHtmlStr().contains(QStringLiteral("one two three")), true);
        QVERIFY(b.textAt(0)->getPicture()->boundingRect().width() > width);
        QCOMPARE(c->getAngle(), angle);
        QCOMPARE(b.undoCount(), undo + 1);
        QCOMPARE(b.records(true), 1);
    }

    // The board draws a text from its HTML, laid out as the editor laid it
    // out: at its text area's width, less the scroll bar that a text taller
    // than the area brings. Drawn so, it shows what the editor recorded, and
    // saved and reopened it draws the same pixels in the same frame.
    void editorTextDrawsAsRecordedBeforeAndAfterReopening_data()
    {
        QTest::addColumn<QSize>("editor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<float>("angle");
        const QString lines = QStringLiteral("First line\nsecond line\nthird line\nand a fourth");
        const QString paragraph = QStringLiteral("A paragraph long enough to wrap inside the editor several times over, "
                                                 "word after word after word.");
        // The row names are part of the test: those containing "scroll bar" are the ones expected
        // to show it. An empty QSize() is invalid and leaves the editor at its default size.
        QTest::newRow("one word") << QSize() << QStringLiteral("abc") << false << 0.0f;
        QTest::newRow("lines past the area, scroll bar") << QSize() << lines << false << 0.0f;
        QTest::newRow("wrapped paragraph, scroll bar") << QSize(300, 120) << paragraph << false << 0.0f;
        QTest::newRow("wrapped paragraph, room, turned") << QSize(380, 400) << paragraph << false << 0.6f;
        QTest::newRow("centred lines") << QSize(420, 300) << lines << true << 0.0f;
        QTest::newRow("centred lines, scroll bar") << QSize(260, 90) << lines << true << 0.0f;
    }

    void editorTextDrawsAsRecordedBeforeAndAfterReopening()
    {
        QFETCH(QSize, editor);
        QFETCH(QString, typed);
        QFETCH(bool, centred);
        QFETCH(float, angle);
        Board b;
        b.manager->Text_CallBack();
        b.click(QPointF(60, 50));
        QVERIFY(b.editor());
        if (editor.isValid())
            b.editor()->resize(editor);
        if (centred)
            b.editor()->setAlignClient();
        for (const QString &line : typed.split(QLatin1Char('\n'))) {
            // Return is pressed ahead of each line but the first, so four lines take three
            // presses. The first line is recognised by its text, so no later line in the data may
            // repeat it.
            if (line != typed.split(QLatin1Char('\n')).first())
                QTest::keyClick(b.editor()->textEdit(), Qt::Key_Return);
            QTest::keyClicks(b.editor()->textEdit(), line);
        }
        // The editor settles its scroll bar and layout in its event loop.
        QTest::qWait(50);
        QCoreApplication::processEvents();
        // Frame size and scroll bar state are read now because the click that commits the text
        // also ends the editor.
        const QSize frame = b.editor()->size();
        QTextEdit *edit = b.editor()->textEdit();
        const bool scrolled = edit->verticalScrollBar()->isVisible();
        // Makes sure that the row really exercises the layout its name promises before the widths
        // are compared.
        QCOMPARE(scrolled, QString(QTest::currentDataTag()).contains(QStringLiteral("scroll bar")));
        // The reader's view of the editor's geometry.
        QCOMPARE(int(edit->document()->textWidth()), scrolled ? TextRecording::textWidthInFrameScrolled(frame.width())
                                                              : TextRecording::textWidthInFrame(frame.width()));
        if (!scrolled)
            QCOMPARE(edit->viewport()->height(), TextRecording::textHeightInFrame(frame.height()));
        b.click(QPointF(600, 450));
        QVERIFY(!b.editor());
        QCOMPARE(b.figures()->size(), 1);
        StringText *t = b.textAt(0);
        // The figure has to remember the whole editor's size, not that of its text area, since the
        // layout width is derived from the frame.
        QCOMPARE(t->getSizeEditFrm(), frame);

        drawsAsRecordedAfterReopening(b, t, angle);
    }

    // Dropped text keeps its recording's size as its edit frame and draws
    // the same after reopening.
    void droppedTextDrawsAsRecordedAfterReopening()
    {
        Board b;
        const QString html = QStringLiteral("<p align=\"center\">A dropped text long enough to wrap once or twice at the width "
                                            "dropped text is laid out at, and <b>bold</b>.</p><p>Second.</p>");
        // Inserts the HTML directly, with no editor opened, so the edit frame cannot come from a
        // widget and is checked against the figure's own width and height.
        b.manager->toInsertOneStrObj(html, QPoint(30, 40));
        QCOMPARE(b.figures()->size(), 1);
        StringText *t = b.textAt(0);
        QCOMPARE(QSizeF(t->getSizeEditFrm()), QSizeF(t->getFrameWidth(), t->getFrameHeight()));
        drawsAsRecordedAfterReopening(b, t, 0);
    }
};

// The tests create widgets and send them key events, so they need the full application object that
// this macro sets up, unlike a test without a GUI.
QTEST_MAIN(TestTextTool)
#include "tst_texttool.moc"
