/*
 * Shows the CMessageBox dialogs for real and checks their texts, buttons, window state and return
 * values. Showing a box blocks its caller, so a ModalScript is given its answer and started first;
 * it then acts on the box from inside the running dialog, and the test checks isDone once the call
 * returns. Button texts come from the global gLanguage, which is rebuilt for each test on a fresh
 * application folder. The last tests pass in hostile markup and check that it is neither loaded
 * nor laid out, by CPU time and by looking for red pixels in a grab of the box.
 */
#include "services/CMessageBox.h"
#include "document/LessonHtml.h"
#include <QLabel>
#include <QTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include "services/CMultiLanguage.h"
#include "tests/common/ModalScript.h"
#include "tests/common/TestAppDir.h"
#include "tests/common/TestTiming.h"
#include "tests/common/UnreadableSources.h"

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <ctime>

namespace {

// What the scripted hand saw on the box before answering it.
struct Seen
{
    QString title;
    QString text;
    QStringList labels;
    bool onTop = false;
    bool modal = false;
    QString fontFamily;
    // Kept to compare with saveButton, which shows whether Save is the default button.
    QAbstractButton *defaultButton = nullptr;
    QAbstractButton *saveButton = nullptr;
};

// clickWhich: a standard button to click, or 0 for Escape, -1 to close the box.
void answer(QMessageBox *box, int clickWhich, Seen *seen)
{
    // Everything is recorded before the answer, because the answer ends the box.
    seen->title = box->windowTitle();
    seen->text = box->text();
    for (QAbstractButton *b : box->buttons())
        seen->labels << b->text();
    seen->onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    seen->modal = box->isModal();
    seen->fontFamily = box->font().family();
    seen->defaultButton = box->defaultButton();
    seen->saveButton = box->button(QMessageBox::Save);
    if (clickWhich == 0)
        QTest::keyClick(box, Qt::Key_Escape);
    else if (clickWhich == -1)
        box->close();
    else
        box->button(QMessageBox::StandardButton(clickWhich))->click();
}

// Maps a row's kind to one call, so the data tables can cover different boxes with one test body.
// It blocks until the box is answered, so the script has to be started before.
int runBox(const QString &kind, CMessageBox &box)
{
    if (kind == "prompt")
        return box.promptMessageBox("Title", "Text");
    if (kind == "warning")
        return box.warningMessageBox("Title", "Text");
    if (kind == "link") {
        // The box takes over the document, which is why it is built here and moved in.
        auto message = std::make_unique<QTextDocument>();
        message->setPlainText(QStringLiteral("Text"));
        return box.promptLinkMessageBox("Title", std::move(message));
    }
    if (kind == "delete")
        return box.deleteMessageBox("Delete this page?");
    if (kind == "saveLabel")
        return box.saveLabelFiguresMessageBox(nullptr);
    if (kind == "save")
        return box.saveMessageBox();
    // An unknown kind shows no box and returns a value that no row expects.
    return -100;
}

} // namespace

// QtTest calls init and cleanup around each data row, so a row that rewrites a language file or
// switches the language cannot affect the next one.
class TestMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void results_data();
    void results();
    void textsOfTheFixedQuestions();
    void keepNotesBoxWithParentStaysAWindow();
    void everyBoxWithParentStaysAWindow();
    void missingKeys_data();
    void missingKeys();
    void shippedTexts_data();
    void shippedTexts();
    void linkMessageShowsItsFormatting();
    void linkMessageLivesAsLongAsItsBox();
    void otherBoxesShowPlainText();

private:
    // Owned by the test object; lives from init to cleanup.
    TestAppDir *m_dir = nullptr;
};

void TestMessageBox::init()
{
    // The folder comes before the language object, which finds its language files in it.
    m_dir = new TestAppDir;
    QVERIFY(m_dir->isValid());
    gLanguage = new CMultiLanguage;
}

void TestMessageBox::cleanup()
{
    // Deletes whatever language object is current, which in missingKeys is the replacement. It
    // goes before the folder it was built on, and the pointers are cleared so that no stale one is
    // left between tests.
    delete gLanguage;
    gLanguage = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

void TestMessageBox::results_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("click");
    QTest::addColumn<int>("result");
    // The two special values understood by answer.
    const int escape = 0, close = -1;
    QTest::newRow("prompt: yes") << "prompt" << int(QMessageBox::Yes) << 1;
    // The prompt has a single button, so Escape gives the same 1 as clicking it.
    QTest::newRow("prompt: escape") << "prompt" << escape << 1;
    QTest::newRow("warning: yes") << "warning" << int(QMessageBox::Yes) << 1;
    QTest::newRow("warning: escape") << "warning" << escape << 1;
    QTest::newRow("link: ok") << "link" << int(QMessageBox::Ok) << 1;
    QTest::newRow("link: escape") << "link" << escape << 1;
    // The accepting button of the delete box is the standard Abort button, not Yes or Ok.
    QTest::newRow("delete: accept") << "delete" << int(QMessageBox::Abort) << 1;
    QTest::newRow("delete: cancel") << "delete" << int(QMessageBox::Cancel) << 0;
    // Escape counts as refusing, so nothing is deleted or kept by accident.
    QTest::newRow("delete: escape") << "delete" << escape << 0;
    QTest::newRow("keep notes: save") << "saveLabel" << int(QMessageBox::Save) << 1;
    QTest::newRow("keep notes: no") << "saveLabel" << int(QMessageBox::No) << 0;
    QTest::newRow("keep notes: escape") << "saveLabel" << escape << 0;
    // The save box has three outcomes and returns codes of its own: 54 for save, 57 for discard
    // and 56 for cancel. Escape and closing the window both count as cancel, so callers must not
    // treat the result as a bool.
    QTest::newRow("save: save") << "save" << int(QMessageBox::Save) << 54;
    QTest::newRow("save: discard") << "save" << int(QMessageBox::Discard) << 57;
    QTest::newRow("save: cancel") << "save" << int(QMessageBox::Cancel) << 56;
    QTest::newRow("save: escape") << "save" << escape << 56;
    QTest::newRow("save: closed") << "save" << close << 56;
}

void TestMessageBox::results()
{
    QFETCH(QString, kind);
    QFETCH(int, click);
    QFETCH(int, result);
    Seen seen;
    ModalScript script;
    script.on<QMessageBox>([&](QMessageBox *box) { answer(box, click, &seen); });
    script.start();
    CMessageBox box;
    const int got = runBox(kind, box);
    // Checked before the result: if the script gave up, the value returned does not come from the
    // intended answer.
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(got, result);
    QVERIFY(seen.onTop);
    QVERIFY(seen.modal);
}

void TestMessageBox::textsOfTheFixedQuestions()
{
    // Has to happen before the box is shown, as the Chinese texts expected below belong to this
    // language.
    gLanguage->setLangID(2052);
    Seen seen;
    ModalScript script;
    script.on<QMessageBox>([&](QMessageBox *box) { answer(box, QMessageBox::Cancel, &seen); });
    script.start();
    CMessageBox box;
    QCOMPARE(box.saveMessageBox(), 56);
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(seen.title, QStringLiteral("保存"));
    QCOMPARE(seen.text, QStringLiteral("当前文档有未保存的修改，是否保存？"));
    QCOMPARE(seen.labels.size(), 3);
    QVERIFY(seen.labels.contains(QStringLiteral("保存")));
    QVERIFY(seen.labels.contains(QStringLiteral("不保存")));
    QVERIFY(seen.labels.contains(QStringLiteral("取消")));
    QCOMPARE(seen.defaultButton, seen.saveButton);
    QCOMPARE(seen.fontFamily, gLanguage->fontName);

    // A fresh Seen is needed because answer appends to labels; reusing the first would mix the
    // buttons of both boxes.
    Seen prompt;
    ModalScript second;
    second.on<QMessageBox>([&](QMessageBox *b) { answer(b, QMessageBox::Yes, &prompt); });
    second.start();
    CMessageBox other;
    QVERIFY(other.promptMessageBox("我的标题", "我的内容"));
    QVERIFY2(second.isDone(), qPrintable(second.failure()));
    QCOMPARE(prompt.title, QStringLiteral("我的标题"));
    QCOMPARE(prompt.text, QStringLiteral("我的内容"));
    // Comparing the whole list also proves that the prompt has just one button.
    QCOMPARE(prompt.labels, QStringList{QStringLiteral("确定")});
}

// In Qt, a widget with a parent is a separate window only while its flags say so. Setting the
// stay-on-top flag alone would drop the window type and embed the box in its owner. Here the owner
// arrives as an argument of the call.
void TestMessageBox::keepNotesBoxWithParentStaysAWindow()
{
    QWidget owner;
    owner.show();
    bool wasWindow = false;
    ModalScript script;
    script.on<QMessageBox>([&](QMessageBox *box) {
        // Read while the box is up, since this is the state the user sees.
        wasWindow = box->isWindow() && box->parentWidget() == &owner;
        box->button(QMessageBox::Save)->click();
    });
    script.start();
    CMessageBox box;
    QVERIFY(box.saveLabelFiguresMessageBox(&owner));
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QVERIFY(wasWindow);
}

// The same rule for an owner given to the constructor; the stay-on-top flag must hold together
// with the window type.
void TestMessageBox::everyBoxWithParentStaysAWindow()
{
    QWidget owner;
    owner.show();
    bool wasWindow = false;
    ModalScript script;
    script.on<QMessageBox>([&](QMessageBox *box) {
        wasWindow = box->isWindow() && box->parentWidget() == &owner
                    && box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Ends the box without depending on which buttons it has; the return value is not looked
        // at.
        box->accept();
    });
    script.start();
    CMessageBox box(&owner);
    box.warningMessageBox(QStringLiteral("t"), QStringLiteral("x"));
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QVERIFY(wasWindow);
}

void TestMessageBox::missingKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("click");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::newRow("save: save") << "save" << int(QMessageBox::Save) << 54 << "" << "";
    QTest::newRow("save: discard") << "save" << int(QMessageBox::Discard) << 57 << "" << "";
    QTest::newRow("save: escape") << "save" << 0 << 56 << "" << "";
    // The prompt's text is the caller's own, so it survives; only the button label has to come
    // from the file.
    QTest::newRow("prompt") << "prompt" << int(QMessageBox::Yes) << 1 << "Text" << "???";
}

// A language file without the box texts: the fixed questions show nothing
// where a text is missing, the others the "???" mark; answers still count.
void TestMessageBox::missingKeys()
{
    QFETCH(QString, kind);
    QFETCH(int, click);
    QFETCH(int, result);
    QFETCH(QString, text);
    QFETCH(QString, label);
    // The language object made by init was built on the complete file, so it is dropped and a new
    // one created after the file has been cut down.
    delete gLanguage;
    QFile ini(m_dir->filePath("Language/1033/language.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Only the save title remains, so the button labels of both boxes and the save question are
    // missing.
    ini.write("[MessageBox]\nsaveTittle=Save\n");
    ini.close();
    gLanguage = new CMultiLanguage;

    Seen seen;
    ModalScript script;
    script.on<QMessageBox>([&](QMessageBox *box) { answer(box, click, &seen); });
    script.start();
    CMessageBox box;
    QCOMPARE(runBox(kind, box), result);
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(seen.text, text);
    for (const QString &l : seen.labels)
        QCOMPARE(l, label);
}

void TestMessageBox::shippedTexts_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("key");
    // Key names must match the language files letter for letter, including the spelling "Tittle".
    const QStringList keys = {
        "MessageBox/yesButton", "MessageBox/passWordAccept", "MessageBox/deleteTittle",
        "MessageBox/acceptDelete", "MessageBox/cancelDelete", "MessageBox/saveTittle",
        "MessageBox/saveMessage", "MessageBox/saveLabelFigure", "MessageBox/acceptSave",
        "MessageBox/cancelSave", "MessageBox/discardSave"};
    // Three languages times eleven keys give 33 rows, with names such as "1033
    // MessageBox/yesButton", so a failure names both the file and the key.
    for (const char *id : {"1033", "2052", "1028"})
        for (const QString &key : keys)
            QTest::newRow(qPrintable(QString(id) + " " + key)) << QString(id) << key;
}

void TestMessageBox::shippedTexts()
{
    QFETCH(QString, id);
    QFETCH(QString, key);
    // Reads the shipped file directly, not the test folder or gLanguage, so the data itself is
    // tested without any fallback text in between.
    QSettings ini(TestAppDir::shippedDataPath() + "/Language/" + id + "/language.ini",
                  QSettings::IniFormat);
    // A missing key gives an invalid QVariant, which fails the type check below just as a list
    // does.
    const QVariant value = ini.value(key);
    // A list here means an unquoted comma split the text.
    QCOMPARE(value.metaType().id(), int(QMetaType::QString));
    QVERIFY(!value.toString().trimmed().isEmpty());
}

namespace {

// CPU time used by the whole process, not time on the clock, so waiting for other programs on a
// loaded machine does not count against the limits. For example, 1 s and 500000000 ns give 1.5.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Looks for exact pure red, which the tests take as the sign that the picture was loaded and
// painted. The conversion to RGB32 makes pixels opaque, so they can equal qRgb, whose alpha is
// 255.
bool anyRed(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) == qRgb(255, 0, 0))
                return true;
    return false;
}

} // namespace

void TestMessageBox::linkMessageShowsItsFormatting()
{
    // A message link shows the formatting the teacher typed into it, as the
    // lesson-text reader builds it: bold stays bold, while a picture naming a
    // file or tables nested thousands deep neither load nor nest, and no
    // label of the box reads the message as markup.
    QTemporaryDir dir;
    const UnreadableSources unreadable(dir.path(), 40);
    QVERIFY(unreadable.made());
    struct Case
    {
        QString message;
        // A null string means the full text is not compared; then only the start of the message is
        // checked.
        QString plain;
    };
    const QList<Case> cases = {
        {QStringLiteral("<b>Remember:</b> bring books"), QStringLiteral("Remember: bring books")},
        {QStringLiteral("<b>Remember:</b><img src=\"%1\"><img src=\"%2\">").arg(unreadable.picture, unreadable.pipe),
         QStringLiteral("Remember:\uFFFC\uFFFC")},
        {QStringLiteral("<b title=\"/dev/zero\">Remember:</b> <span title=\"%1\">pipe</span>").arg(unreadable.pipe),
         QStringLiteral("Remember: pipe")},
        {QStringLiteral("<b>Remember:</b>") + QStringLiteral("<table><tr><td>").repeated(5000) + QStringLiteral("deep"),
         QString()},
        {QStringLiteral("<b>Remember:</b>") + QString(100000, QChar(0x0378)), QString()},
    };
    for (const Case &c : cases) {
        QString shown;
        QString viewText;
        bool readOnly = false;
        bool richLabel = false;
        QImage drawn;
        ModalScript script;
        script.on<QMessageBox>([&](QMessageBox *box) {
            shown = box->text();
            // Any label with text that is not set to plain text counts, so automatic detection is
            // refused as well.
            for (QLabel *label : box->findChildren<QLabel *>())
                richLabel = richLabel || (label->textFormat() != Qt::PlainText && !label->text().isEmpty());
            if (auto *view = box->findChild<QTextEdit *>(QStringLiteral("linkMessage"))) {
                viewText = view->toPlainText();
                readOnly = view->isReadOnly();
            }
            // Grabbing paints the box, which forces the layout to happen inside the measured time.
            drawn = box->grab().toImage();
            box->button(QMessageBox::Ok)->click();
        });
        script.start();
        // Taken before the document is built, so parsing, layout and painting all share the 5
        // seconds.
        const double start = cpuSeconds();
        CMessageBox box;
        auto owned = std::make_unique<LessonTextDocument>();
        // The pointer is moved into the box below; this reference remains usable because box
        // outlives the checks and keeps the document.
        LessonTextDocument &message = *owned;
        // The message is cut to at most kMaxLinkMessage characters first, which may fall in the
        // middle of the markup.
        LessonHtml::buildDocument(&message, c.message.left(CMessageBox::kMaxLinkMessage), LessonHtml::Overflow::Cut);
        QVERIFY(box.promptLinkMessageBox(QStringLiteral("Title"), std::move(owned)));
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
        QVERIFY2(cpuSeconds() - start < 5.0, qPrintable(QString::number(cpuSeconds() - start)));
        // The box's own text stays empty, because the message is shown in the separate read-only
        // view.
        QVERIFY(shown.isEmpty());
        QVERIFY(!richLabel);
        QVERIFY(readOnly);
        if (!c.plain.isNull())
            QCOMPARE(viewText, c.plain);
        QVERIFY(viewText.startsWith(QStringLiteral("Remember:")));
        QTextCursor cursor(&message);
        // A cursor's format is that of the character before it, so position 2 tests the second
        // letter of "Remember:".
        cursor.setPosition(2);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
        // The title attribute from the markup must not turn into a tooltip.
        QVERIFY(cursor.charFormat().toolTip().isEmpty());
        QVERIFY(!anyRed(drawn));
    }
}

void TestMessageBox::linkMessageLivesAsLongAsItsBox()
{
    // The box shows the message until the box itself goes (it may still be
    // painted after its run): the message is the box's, not the caller's.
    // Without a message the box shows an empty one.
    for (const bool given : {true, false}) {
        // QPointer turns null when its object is destroyed, so the lifetimes can be checked
        // without touching freed memory.
        QPointer<QTextDocument> message;
        QPointer<QTextEdit> view;
        {
            ModalScript script;
            script.on<QMessageBox>([&](QMessageBox *box) {
                view = box->findChild<QTextEdit *>(QStringLiteral("linkMessage"));
                box->button(QMessageBox::Ok)->click();
            });
            script.start();
            CMessageBox box;
            std::unique_ptr<QTextDocument> owned;
            if (given) {
                owned = std::make_unique<LessonTextDocument>();
                LessonHtml::buildDocument(owned.get(), QStringLiteral("<b>Remember</b>"), LessonHtml::Overflow::Cut);
            }
            // Noted before the move, after which owned is empty; it stays null when no message is
            // given.
            message = owned.get();
            QVERIFY(box.promptLinkMessageBox(QStringLiteral("Title"), std::move(owned)));
            QVERIFY2(script.isDone(), qPrintable(script.failure()));
            QVERIFY(view);
            QVERIFY(view->document());
            QCOMPARE(view->toPlainText(), given ? QStringLiteral("Remember") : QString());
            if (given) {
                QVERIFY(message);
                // The view shows the very document that was passed in, not a copy.
                QCOMPARE(view->document(), message.data());
            }
            // Paints once more after the run, when a document already freed would be used.
            QVERIFY(!box.grab().isNull());
        }
        // The inner scope has ended and taken the box with it, so the view and the message must be
        // gone too.
        QVERIFY(view.isNull());
        QVERIFY(message.isNull());
    }
}

void TestMessageBox::otherBoxesShowPlainText()
{
    // Messages name files and pages from documents and the disk: a name
    // with markup shows as typed, is not laid out and opens nothing.
    QTemporaryDir dir;
    const UnreadableSources unreadable(dir.path(), 40);
    QVERIFY(unreadable.made());
    // Read as rich text, this name would load a picture and nest 5000 tables; as plain text it is
    // just a long string.
    const QString name = QStringLiteral("<b>x</b><img src=\"%1\">%2 is damaged")
                             .arg(unreadable.picture, QStringLiteral("<table><tr><td>").repeated(5000));
    for (const QString &kind : {QStringLiteral("prompt"), QStringLiteral("warning"), QStringLiteral("delete"),
                                QStringLiteral("question")}) {
        // Starts with a value the test rejects, so the check passes only if the box really
        // reported plain text.
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        QImage drawn;
        ModalScript script;
        script.on<QMessageBox>([&](QMessageBox *box) {
            format = box->textFormat();
            shown = box->text();
            drawn = box->grab().toImage();
            // Closes the box the same way for each kind, whatever its buttons are.
            box->reject();
        });
        script.start();
        const double start = cpuSeconds();
        CMessageBox box;
        if (kind == QLatin1String("prompt"))
            box.promptMessageBox(QStringLiteral("Title"), name);
        else if (kind == QLatin1String("warning"))
            box.warningMessageBox(QStringLiteral("Title"), name);
        else if (kind == QLatin1String("delete"))
            box.deleteMessageBox(name);
        else
            box.questionMessageBox(QStringLiteral("Title"), name, QStringLiteral("Yes"), QStringLiteral("No"));
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
        QVERIFY2(cpuSeconds() - start < 5.0, qPrintable(kind));
        QCOMPARE(format, Qt::PlainText);
        // The name must arrive complete, with its tags neither escaped nor removed.
        QCOMPARE(shown, name);
        QVERIFY2(!anyRed(drawn), qPrintable(kind));
    }
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
