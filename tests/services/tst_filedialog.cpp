/*
 * Tests the file dialogs of CFileSaveOpenDialog and the overwrite question CFileExistMsg without a
 * user. The dialogs block their caller, so a test first registers handlers on a ModalScript and
 * starts it, then makes the call; the handlers work the dialogs while the call waits, and the
 * script is asked afterwards whether it is done. Filters, extension rules and the proposed name
 * are tested without showing a dialog. The fixture supplies a private application folder, the
 * global gLanguage and a temporary HOME.
 */
#include "services/CFileExistMsg.h"
#include "services/CFileSaveOpenDialog.h"
#include "services/CMultiLanguage.h"
#include "services/DirFileDialog.h"
#include "tests/common/FormLanguageCheck.h"
#include "tests/common/ModalScript.h"
#include "tests/common/TestAppDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The content is a marker: overwriteQuestion reads it back to prove that the file was left
    // alone.
    f.write("old");
}

// Types a name into the shown file dialog, picks a filter and accepts.
auto typeAndAccept(const QString &name, const QString &filter = QString())
{
    // Name and filter are captured by value, because the script runs the returned function after
    // typeAndAccept has ended and its arguments are gone.
    return [name, filter](QFileDialog *d) { ModalScript::chooseFile(d, name, filter); };
}

} // namespace

class TestFileDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void filters_data();
    void filters();
    void extensionRules_data();
    void extensionRules();
    void proposedNameIsTheTime();

    void saveDialogAppendsExtensionOfFilter();
    void saveDialogCancelled();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void openDialogReturnsChosenFile();
    void openPathReturnsAFolder();
    void emptyStartFolderIsHome();

    void overwriteDialogAnswers();
    void overwriteDialogTexts();

private:
    TestAppDir *m_app = nullptr;
    QTemporaryDir *m_home = nullptr;
    QByteArray m_oldHome;
};

void TestFileDialog::init()
{
    m_app = new TestAppDir;
    QVERIFY(m_app->isValid());
    // The language object is created after the private folder and deleted before it, so the folder
    // outlives it.
    gLanguage = new CMultiLanguage;
    m_home = new QTemporaryDir;
    m_oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_home->path()));
}

void TestFileDialog::cleanup()
{
    qputenv("HOME", m_oldHome);
    delete m_home;
    delete gLanguage;
    // The global is cleared after the delete so that it does not keep pointing at a destroyed
    // object between tests.
    gLanguage = nullptr;
    delete m_app;
}

void TestFileDialog::filters_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("forOpening");
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("1 open") << 1 << true << QStringList{"CDF Files (*.cdf)"};
    QTest::newRow("1 save") << 1 << false << QStringList{"CDF Files (*.cdf)"};
    // Kind 2 offers *.gif for opening only; pictures can be saved as jpg, png or bmp.
    QTest::newRow("2 open") << 2 << true << QStringList{"Picture File (*.jpg *.png *.bmp *.gif)"};
    QTest::newRow("2 save") << 2 << false << QStringList{"Picture File (*.jpg *.png *.bmp)"};
    QTest::newRow("3 save") << 3 << false << QStringList{"Avi File (*.avi)"};
    QTest::newRow("4 open") << 4 << true << QStringList{"Swf File (*.swf)"};
    // Kind 5 lists one filter per format, so the selected filter alone settles the extension.
    // Opening has gif where saving has pdf and html.
    QTest::newRow("5 open") << 5 << true << QStringList{"*.cdf", "*.jpg", "*.png", "*.bmp", "*.gif"};
    QTest::newRow("5 save") << 5 << false
                            << QStringList{"*.cdf", "*.jpg", "*.png", "*.bmp", "*.pdf", "*.html"};
    QTest::newRow("6 open") << 6 << true
                            << QStringList{"Video File(*.avi *.mpg *.mov *.mpeg *.dat *.mp3 *.wav)"};
    QTest::newRow("6 save") << 6 << false
                            << QStringList{"Video File(*.avi *.mpg *.mov *.mpeg *.dat *.mp3 *.wav)"};
    QTest::newRow("7 open") << 7 << true << QStringList{"cof File (*.cof)"};
    QTest::newRow("8 save") << 8 << false << QStringList{"Sound File(*.mp3)"};
    // Kinds without a meaning, here 0 and 9, give an empty list and no default filter.
    QTest::newRow("0 open") << 0 << true << QStringList{};
    QTest::newRow("9 save") << 9 << false << QStringList{};
}

void TestFileDialog::filters()
{
    QFETCH(int, kind);
    QFETCH(bool, forOpening);
    QFETCH(QStringList, filters);
    CFileSaveOpenDialog dialog;
    QCOMPARE(dialog.getFileFilter(short(kind), forOpening), filters);
}

void TestFileDialog::extensionRules_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("result");
    QTest::newRow("no extension") << "/d/lesson" << "*.pdf" << "/d/lesson.pdf";
    // The extension is compared without regard to case, so Lesson.PDF is not turned into
    // Lesson.PDF.pdf.
    QTest::newRow("capitalised same") << "/d/Lesson.PDF" << "*.pdf" << "/d/Lesson.PDF";
    // A different extension counts as part of the name: the filter's own is appended and nothing
    // is replaced, giving plan.txt.cdf and not plan.cdf.
    QTest::newRow("other extension kept") << "/d/plan.txt" << "CDF Files (*.cdf)" << "/d/plan.txt.cdf";
    QTest::newRow("picture name as document") << "/d/lesson.jpg" << "*.cdf" << "/d/lesson.jpg.cdf";
    QTest::newRow("document kind") << "/d/x.CDF" << "CDF Files (*.cdf)" << "/d/x.CDF";
    // The point belongs to the folder a.b; the file name has no extension and still gets one.
    QTest::newRow("point in folder only") << "/d/a.b/lesson" << "*.cdf" << "/d/a.b/lesson.cdf";
    QTest::newRow("bmp") << "/d/p" << "*.bmp" << "/d/p.bmp";
    QTest::newRow("jpg") << "/d/p" << "*.jpg" << "/d/p.jpg";
    QTest::newRow("png") << "/d/p.png" << "*.png" << "/d/p.png";
    QTest::newRow("html") << "/d/p" << "*.html" << "/d/p.html";
    QTest::newRow("avi") << "/d/r" << "Avi File (*.avi)" << "/d/r.avi";
    QTest::newRow("swf") << "/d/r.avi" << "Swf File (*.swf)" << "/d/r.avi.swf";
    QTest::newRow("cof") << "/d/settings" << "cof File (*.cof)" << "/d/settings.cof";
    // A filter with several patterns does not say which extension is wanted, so the path stays as
    // typed.
    QTest::newRow("picture kind: as typed") << "/d/p" << "Picture File (*.jpg *.png *.bmp)" << "/d/p";
    QTest::newRow("video kind: as typed")
        << "/d/v" << "Video File(*.avi *.mpg *.mov *.mpeg *.dat *.mp3 *.wav)" << "/d/v";
    // The sound filter has a single pattern, yet it leaves the path as typed too; one pattern
    // alone is not enough to have an extension added.
    QTest::newRow("sound kind: as typed") << "/d/s" << "Sound File(*.mp3)" << "/d/s";
    QTest::newRow("no filter") << "/d/s" << "" << "/d/s";
}

void TestFileDialog::extensionRules()
{
    QFETCH(QString, path);
    QFETCH(QString, filter);
    QFETCH(QString, result);
    QCOMPARE(CFileSaveOpenDialog::pathWithFilterExtension(path, filter), result);
}

void TestFileDialog::proposedNameIsTheTime()
{
    // One second of slack on either side keeps the test steady when the clock moves on during the
    // call.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString name = CFileSaveOpenDialog::proposedFileName();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    QVERIFY(QRegularExpression("^\\d{14}$").match(name).hasMatch());
    const QDateTime t = QDateTime::fromString(name, "yyyyMMddhhmmss");
    QVERIFY(t.isValid());
    // The name holds whole seconds, so the lower bound is cut to a whole second as well:
    // 10:00:04.700 becomes 10:00:04.000 before the comparison.
    QVERIFY(t >= before.addMSecs(-before.time().msec()) && t <= after);
}

void TestFileDialog::saveDialogAppendsExtensionOfFilter()
{
    QTemporaryDir folder;
    QString title, proposed;
    QStringList nameFilters;
    bool onTop = false;
    ModalScript script;
    // The handler only records what it sees, and the checks follow once the call has returned. The
    // proposed name has to be read before typeAndAccept puts "lesson" in its place.
    script.on<QFileDialog>([&](QFileDialog *d) {
        title = d->windowTitle();
        nameFilters = d->nameFilters();
        onTop = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        proposed = d->selectedFiles().value(0);
        typeAndAccept("lesson", "*.pdf")(d);
    });
    script.start();
    CFileSaveOpenDialog dialog;
    // Kind 5 with *.pdf selected turns the typed "lesson" into lesson.pdf. The caller receives the
    // completed path, not the typed one.
    const QString path = dialog.getSaveFileName(folder.path(), 5);
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(path, folder.path() + "/lesson.pdf");
    QCOMPARE(title, QStringLiteral("Save..."));
    QCOMPARE(nameFilters, dialog.getFileFilter(5, false));
    QVERIFY(onTop);
    // The proposal is a bare 14-digit time without an extension, placed in the start folder.
    QVERIFY2(QRegularExpression("/\\d{14}$").match(proposed).hasMatch(), qPrintable(proposed));
    QCOMPARE(QFileInfo(proposed).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
}

void TestFileDialog::saveDialogCancelled()
{
    ModalScript script;
    script.on<QFileDialog>([](QFileDialog *d) { d->reject(); });
    script.start();
    CFileSaveOpenDialog dialog;
    QCOMPARE(dialog.getSaveFileName(QString(), 1), QString());
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
}

void TestFileDialog::overwriteQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("returned");
    QTest::newRow("OK") << "ok" << true;
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("closed") << "close" << false;
}

void TestFileDialog::overwriteQuestion()
{
    QFETCH(QString, answer);
    QFETCH(bool, returned);
    QTemporaryDir folder;
    // The file on disk carries the completed name. Typing plan.txt under kind 1 gives
    // plan.txt.cdf, so the question must be asked about the path after the extension was added,
    // not about the typed one.
    const QString existing = folder.filePath("plan.txt.cdf");
    touch(existing);

    ModalScript script;
    script.on<QFileDialog>(typeAndAccept("plan.txt"));
    // The second handler answers the question that follows the accepted file dialog, so the order
    // of registration matches the order of appearance.
    script.on<CFileExistMsg>([&](CFileExistMsg *msg) {
        if (answer == "ok")
            msg->findChild<QPushButton *>("btnOK")->click();
        else if (answer == "cancel")
            msg->findChild<QPushButton *>("btnCancel")->click();
        else
            msg->close();
    });
    script.start();
    CFileSaveOpenDialog dialog;
    const QString path = dialog.getSaveFileName(folder.path(), 1);
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    // Declining the question, by button or by closing it, returns the same empty path as
    // cancelling the file dialog.
    QCOMPARE(path, returned ? existing : QString());
    // Only the caller writes; the question itself leaves the file alone.
    QFile f(existing);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old"));
}

void TestFileDialog::openDialogReturnsChosenFile()
{
    QTemporaryDir folder;
    touch(folder.filePath("photo.png"));
    QString dir;
    QStringList nameFilters;
    ModalScript script;
    script.on<QFileDialog>([&](QFileDialog *d) {
        dir = d->directory().absolutePath();
        nameFilters = d->nameFilters();
        typeAndAccept("photo.png")(d);
    });
    script.start();
    CFileSaveOpenDialog dialog;
    QCOMPARE(dialog.getOpenFileName(folder.path(), 2), folder.filePath("photo.png"));
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(dir, QFileInfo(folder.path()).absoluteFilePath());
    QCOMPARE(nameFilters, QStringList{"Picture File (*.jpg *.png *.bmp *.gif)"});

    // The same dialog object is used again with a new script: a cancelled call must return an
    // empty path, not the photo chosen before.
    ModalScript cancel;
    cancel.on<QFileDialog>([](QFileDialog *d) { d->reject(); });
    cancel.start();
    QCOMPARE(dialog.getOpenFileName(folder.path(), 2), QString());
    QVERIFY2(cancel.isDone(), qPrintable(cancel.failure()));
}

void TestFileDialog::openPathReturnsAFolder()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("programs"));
    ModalScript script;
    script.on<QFileDialog>([](QFileDialog *d) {
        // The folder choice has to come from DirFileDialog. The cast gives null for a plain
        // QFileDialog, which fails the check.
        QVERIFY(qobject_cast<DirFileDialog *>(d));
        typeAndAccept("programs")(d);
    });
    script.start();
    CFileSaveOpenDialog dialog;
    QCOMPARE(dialog.getOpenPath(folder.path(), 0), folder.filePath("programs"));
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
}

void TestFileDialog::emptyStartFolderIsHome()
{
    QString openDir, saveDir;
    ModalScript script;
    // Two handlers for the same dialog type are used up in turn: the first serves the open call,
    // the second the save call.
    script.on<QFileDialog>([&](QFileDialog *d) {
        openDir = d->directory().absolutePath();
        d->reject();
    });
    script.on<QFileDialog>([&](QFileDialog *d) {
        saveDir = d->directory().absolutePath();
        d->reject();
    });
    script.start();
    CFileSaveOpenDialog dialog;
    // Kind 0 has no filters, but the dialog must still appear, or the first handler would be left
    // waiting.
    dialog.getOpenFileName(QString(), 0);
    dialog.getSaveFileName(QString(), 7);
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    // The dialogs report absolute paths, so HOME is brought to the same form before comparing.
    const QString home = QFileInfo(m_home->path()).absoluteFilePath();
    QCOMPARE(openDir, home);
    QCOMPARE(saveDir, home);
}

void TestFileDialog::overwriteDialogAnswers()
{
    CFileExistMsg msg;
    // The answer starts as no, so a dialog that goes away without a click on OK does not permit
    // overwriting.
    QVERIFY(!msg.overwriteAccepted);
    QVERIFY(msg.isModal());
    QCOMPARE(msg.size(), QSize(409, 104));
    // show() returns at once, unlike exec(), so the test can press the buttons itself and needs no
    // script.
    msg.show();
    msg.findChild<QPushButton *>("btnOK")->click();
    QVERIFY(msg.overwriteAccepted);
    QVERIFY(!msg.isVisible());
    msg.show();
    // The dialog is shown again with the earlier yes still stored; Cancel has to reset it.
    msg.findChild<QPushButton *>("btnCancel")->click();
    QVERIFY(!msg.overwriteAccepted);
    QVERIFY(!msg.isVisible());
}

void TestFileDialog::overwriteDialogTexts()
{
    {
        CFileExistMsg msg;
        QCOMPARE(msg.windowTitle(), QStringLiteral("File Exists"));
        QCOMPARE(msg.findChild<QLabel *>("lblFileExistMsg")->text(),
                 QStringLiteral("The file already exists. Do you want to replace it?"));
    }
    const QStringList missing =
        FormLanguageCheck::checkBuilt(gLanguage, [] { return new CFileExistMsg; });
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    CFileExistMsg msg;
    // Runs after checkBuilt, so a dialog made at this point must still show the complete set of
    // texts. An empty list means success; otherwise the entries are printed one per line.
    const QStringList again = FormLanguageCheck::check(gLanguage, &msg, "CFileExistMsg");
    QVERIFY2(again.isEmpty(), qPrintable(again.join('\n')));
}

QTEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
