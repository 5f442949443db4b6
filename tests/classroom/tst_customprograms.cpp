/*
 * Runs Qt tests over the custom-program bar, its entry editor and the two floating panels, using
 * real widgets and a private application directory. Settings helpers write program entries or tool
 * codes into SystemSetting.cof, the widgets are then built, and their geometry, icons, texts or
 * clicks are checked. The file must be written before a widget is made, and it is shared by the
 * tests, so the helpers clear their group first. Launched scripts report back through a marker
 * file, while static hooks stand in for the desktop's opener and the file chooser. Work that
 * finishes later, such as a started process or a decoded picture, is polled for.
 */
#include "services/PlainText.h"
#include "classroom/CCustomProcess.h"
#include "classroom/CEditCutomProcess.h"
#include "classroom/CProcessBtn.h"
#include "classroom/CToolBtn.h"
#include "classroom/CustomProgram.h"
#include "classroom/CustomTool.h"
#include "document/RenderQueue.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "tests/common/ModalScript.h"
#include "tests/common/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

namespace {

// A file with the given text; executable when asked.
QString writeFile(const QString &path, const QByteArray &text, bool executable)
{
    // A null string reports that the file could not be opened; callers that depend on the file
    // check for an empty path before going on.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(text);
    // Closing flushes the text and drops the write handle before the path is handed out. Linux
    // refuses to run a file that is still open for writing.
    f.close();
    // The execute bits are added to the permissions the file already has, so it stays readable,
    // which the shell needs in order to run a script.
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

// A script that writes its argument count and arguments into `marker`.
QString markerScript(const QString &path, const QString &marker)
{
    // The count comes first so that word boundaries can be checked: one and "two words" give "2
    // one two words", whereas splitting at the blank would give 3. The marker path is in single
    // quotes, so blanks in it are harmless but a quote character would end it early.
    return writeFile(path, "#!/bin/sh\necho \"$#\" \"$@\" > '" + marker.toUtf8() + "'\n", true);
}

// A marker that does not exist yet reads as an empty string, which lets a polling comparison keep
// trying until the script has run. Trimming drops the newline that echo adds.
QString readMarker(const QString &marker)
{
    QFile f(marker);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// Returns the path on success and an empty string when saving fails, as writeFile does.
QString picture(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image.save(path, "PNG") ? path : QString();
}

// A camera-sized picture of one colour, with detail in every row so that
// decoding it costs what a photograph's does.
const QColor kPhotoColour(40, 150, 90);

// Each byte has only its lowest three bits flipped, by a pattern that depends on column and row. A
// channel therefore moves by at most 7, which stays inside the tolerance of 8 in nearColour: red
// 40 becomes something from 40 to 47.
QString largePicture(const QString &path)
{
    QImage image(4000, 3000, QImage::Format_RGB888);
    // The order red, green, blue matches the byte order of Format_RGB888, so x % 3 picks the
    // channel for each byte of a row.
    const uchar base[3] = {uchar(kPhotoColour.red()), uchar(kPhotoColour.green()), uchar(kPhotoColour.blue())};
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < image.width() * 3; ++x)
            row[x] = uchar(base[x % 3] ^ (((x * 7) ^ (y * 13)) & 7));
    }
    // Stored with little compression: quick to write, and every byte still
    // read and unfiltered.
    return image.save(path, "PNG", 90) ? path : QString();
}

// The colour in the middle of what an icon shows at `side` pixels.
QColor iconCentre(const QIcon &icon, int side)
{
    // The pixmap may differ from the requested size, for instance on a high-density screen, so the
    // middle is taken from its real width and height. A null pixmap gives an invalid colour, which
    // nearColour rejects.
    const QImage shown = icon.pixmap(side, side).toImage();
    return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

// Only the first colour is tested for validity, so the measured colour belongs there and the known
// one second. An invalid QColor reads as black and could otherwise match a dark colour.
bool nearColour(const QColor &a, const QColor &b)
{
    return a.isValid() && qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8
        && qAbs(a.blue() - b.blue()) <= 8;
}

} // namespace

// Holds the tests as private slots, which QtTest finds through the meta-object. A slot ending in
// _data fills the table for the slot of the same name, which then runs once per row.
class TestCustomPrograms : public QObject
{
    Q_OBJECT
private:
    // Replaces the stored program entries; the map key is the number in the setting's name, so a
    // test can leave gaps. An entry is the command, a comma and an optional icon path. QSettings
    // quotes a string containing a comma, so it reads back whole, and the settings object writes
    // the file when it is destroyed on return.
    void writePrograms(const QMap<int, QString> &entries)
    {
        QSettings s(m_app.filePath(QStringLiteral("SystemSetting.cof")), QSettings::IniFormat);
        s.remove(CProcessBtn::programGroup());
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            s.setValue(CProcessBtn::programGroup() + QStringLiteral("/customprocedure%1").arg(it.key()), it.value());
    }
    // Replaces the stored tool codes, numbering them from 0 in list order. Removing the group
    // first keeps a longer list from an earlier row from leaving its tail behind.
    void writeTools(const QList<int> &codes)
    {
        QSettings s(m_app.filePath(QStringLiteral("SystemSetting.cof")), QSettings::IniFormat);
        s.remove(QStringLiteral("customProcessBtn"));
        for (int i = 0; i < codes.size(); ++i)
            s.setValue(QStringLiteral("customProcessBtn/customProcessBtn_Item%1").arg(i), codes.at(i));
    }
    // Collects one coordinate per widget, in the list's order and unsorted, so a comparison checks
    // the order of the widgets as well as their places.
    static QList<int> positions(const QList<QWidget *> &ws, bool x)
    {
        QList<int> out;
        for (QWidget *w : ws)
            out << (x ? w->x() : w->y());
        return out;
    }

private slots:
    // When this check fails, QtTest skips the remaining tests, so none of them runs without a
    // usable application directory.
    void initTestCase() { QVERIFY(m_app.isValid()); }

    void bar_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QList<int>>("at");
        QTest::addColumn<int>("settingsAt");
        QTest::addColumn<QSize>("page");
        // Slots start at 10 and are 25 apart, the settings button follows the last one, and the
        // page ends 35 past its start. Three entries give 10 + 3 * 25 = 85 for the settings button
        // and 85 + 35 = 120 for the length.
        QTest::newRow("three in a row") << QList<int>{0, 1, 2} << 0 << QList<int>{10, 35, 60} << 85 << QSize(120, 45);
        QTest::newRow("three in a column") << QList<int>{0, 1, 2} << 1 << QList<int>{10, 35, 60} << 85
                                           << QSize(45, 120);
        // Two keys: positions 0 and 1 are read; 1 is missing, 2 is never read.
        QTest::newRow("gap") << QList<int>{0, 2} << 0 << QList<int>{10} << 60 << QSize(95, 45);
        // Without entries the settings button moves into the first slot at 10, and the page
        // shrinks to 10 + 35 = 45.
        QTest::newRow("none") << QList<int>{} << 0 << QList<int>{} << 10 << QSize(45, 45);
    }
    void bar()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, orientation);
        QFETCH(QList<int>, at);
        QFETCH(int, settingsAt);
        QFETCH(QSize, page);
        QMap<int, QString> entries;
        for (int k : keys)
            entries[k] = QStringLiteral("/bin/true%1,").arg(k);
        // The entries must be stored before the bar is built and sorted, since its buttons come
        // from the settings file.
        writePrograms(entries);
        CCustomProcess bar;
        bar.toSortCtrl(orientation);
        QList<QWidget *> buttons;
        for (CProcessBtn *b : bar.buttons())
            buttons << b;
        QCOMPARE(positions(buttons, orientation == 0), at);
        // The settings button is placed by the number of stored keys, not of visible buttons. The
        // gap row shows one button, yet the settings button sits at 10 + 2 * 25 = 60.
        const QRect s = bar.settingsButton()->geometry();
        QCOMPARE(orientation == 0 ? s.x() : s.y(), settingsAt);
        QCOMPARE(bar.size(), page);
        // The other orientation rebuilds the same slots.
        bar.toSortCtrl(1 - orientation);
        // The count is compared with the expected positions rather than the keys, because the gap
        // row has two keys but only one button.
        QCOMPARE(bar.buttons().size(), at.size());
    }

    void clickOpensTheDocument()
    {
        QTemporaryDir dir;
        // The file has no execute permission, so the click has to pass it to the opener as a
        // document instead of starting it.
        const QString lesson = writeFile(dir.filePath(QStringLiteral("lesson.pdf")), "%PDF-1.4\n", false);
        writePrograms({{0, lesson + QStringLiteral(",/nowhere/icon.png")}});
        CCustomProcess bar;
        bar.toSortCtrl(0);
        QList<QUrl> opened;
        // The hook is static and the lambda refers to a local list, so it is cleared right after
        // the click, before that list goes away.
        CProcessBtn::opener = [&](const QUrl &u) {
            opened << u;
            return true;
        };
        bar.buttons().first()->click();
        CProcessBtn::opener = nullptr;
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(lesson)});
        // An entry without a comma has no icon part, and iconOf answers with an empty string.
        QCOMPARE(CProcessBtn::iconOf(QStringLiteral("/a/b")), QString());
    }

    // Programs start themselves, with no shell in between and without the
    // desktop's opener (which refuses to run them).
    void executablesStartDirectly_data()
    {
        QTest::addColumn<QString>("scriptName");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("written");
        QTest::newRow("script") << "run.sh" << QString() << "0";
        // This path is stored without quotes, so the whole text has to be recognised as one
        // existing file before it is split at blanks.
        QTest::newRow("space in the path") << "my programs/run me.sh" << QString() << "0";
        QTest::newRow("with arguments") << "run.sh" << " one \"two words\""
                                        << "2 one two words";
        QTest::newRow("shell words stay words") << "run.sh" << " \";\" \"$(touch x)\" \"|\""
                                                << "3 ; $(touch x) |";
    }
    void executablesStartDirectly()
    {
        QFETCH(QString, scriptName);
        QFETCH(QString, arguments);
        QFETCH(QString, written);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("my programs")));
        const QString marker = dir.filePath(QStringLiteral("marker"));
        const QString script = markerScript(dir.filePath(scriptName), marker);
        QVERIFY(!script.isEmpty());
        // With arguments the path is quoted, which marks where the program ends. The two-argument
        // form of arg() substitutes in a single pass, so a percent sign in the path cannot be
        // taken for a placeholder.
        const QString entry = arguments.isEmpty() ? script : QStringLiteral("\"%1\"%2").arg(script, arguments);
        writePrograms({{0, entry + QLatin1Char(',')}});
        CCustomProcess bar;
        bar.toSortCtrl(0);
        int opened = 0;
        CProcessBtn::opener = [&](const QUrl &) {
            ++opened;
            return true;
        };
        // A message box would block the click, so a step stands by to reject one. The step staying
        // undone at the end is the proof that no box appeared.
        ModalScript noBox(500);
        noBox.on<CMessageBox>([](CMessageBox *box) { box->reject(); });
        noBox.start();
        bar.buttons().first()->click();
        CProcessBtn::opener = nullptr;
        // The script runs as a separate process and may finish after click() returns, so the
        // marker is polled instead of read once.
        QTRY_COMPARE(readMarker(marker), written);
        QCOMPARE(opened, 0);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x"))));
        QVERIFY(!noBox.isDone()); // no message: the step found no box
    }

    // When nothing can open an entry, the teacher is told so, in the
    // board's language, with the entry's path.
    void unopenableEntriesSaySo_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("launch");
        QTest::addColumn<QString>("key");
        QTest::newRow("missing file") << "missing" << int(CProcessBtn::Launch::NotFound) << "notFound";
        QTest::newRow("unknown command") << "command" << int(CProcessBtn::Launch::NotFound) << "notFound";
        QTest::newRow("no program for the document") << "document" << int(CProcessBtn::Launch::NoOpener)
                                                      << "noOpener";
        QTest::newRow("executable that cannot run") << "broken" << int(CProcessBtn::Launch::NotStarted)
                                                    << "notStarted";
    }
    void unopenableEntriesSaySo()
    {
        QFETCH(QString, kind);
        QFETCH(int, launch);
        QFETCH(QString, key);
        QTemporaryDir dir;
        QString entry;
        if (kind == QLatin1String("missing"))
            entry = dir.filePath(QStringLiteral("gone/program"));
        else if (kind == QLatin1String("command"))
            entry = QStringLiteral("no-such-program-here --help");
        else if (kind == QLatin1String("document"))
            entry = writeFile(dir.filePath(QStringLiteral("notes.xyz")), "notes", false);
        else
            entry = writeFile(dir.filePath(QStringLiteral("broken")), "\x01\x02 not a program", true);
        QVERIFY(!entry.isEmpty());
        // This opener refuses whatever it is given, which is how the document row arrives at
        // NoOpener.
        CProcessBtn::opener = [](const QUrl &) { return false; };
        // The result code is checked directly first. The same entry is then stored and clicked, so
        // the message is shown to match that code.
        QCOMPARE(int(CProcessBtn::launch(entry)), launch);

        writePrograms({{0, entry + QLatin1Char(',')}});
        for (int language : {1033, 2052, 1028}) {
            // The language object has to exist before the bar is made and the expected text is
            // looked up; it is replaced on each pass so that the texts follow the new id.
            gLanguage = new CMultiLanguage;
            gLanguage->setLangID(language);
            // The question marks are the fallback for a missing text. Finding them in the message
            // or title later means the language has no entry for that key.
            const QString expected = gLanguage->getLangStr(QStringLiteral("CCustomProcess"), key, QStringLiteral("???"))
                                         .arg(QDir::toNativeSeparators(entry));
            CCustomProcess bar;
            bar.toSortCtrl(0);
            QString title, text;
            ModalScript script;
            script.on<CMessageBox>([&](CMessageBox *box) {
                title = box->windowTitle();
                text = box->text();
                box->accept();
            });
            // The step is started before the click because the click does not return until the
            // message box has been closed.
            script.start();
            bar.buttons().first()->click();
            QVERIFY2(script.isDone(), qPrintable(script.failure()));
            QCOMPARE(text, expected);
            QVERIFY(text.contains(entry));
            QVERIFY(!text.contains(QStringLiteral("???")));
            QVERIFY(!title.isEmpty() && !title.contains(QStringLiteral("???")));
            delete gLanguage;
            gLanguage = nullptr;
        }
        CProcessBtn::opener = nullptr;
    }

    // Every entry shows a button a teacher can see and name: a command line
    // is named by its program, and an entry whose file is gone still shows
    // an icon (in the bar, in the settings list and in the editor's preview).
    void entriesShowANameAndAnIcon_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::newRow("script") << "run.sh" << "run.sh";
        QTest::newRow("script with arguments") << "run.sh one \"two words\"" << "run.sh";
        // The name must come from the program and not from the text after the last slash, which
        // would give notes.txt here.
        QTest::newRow("argument with a folder") << "run.sh /tmp/lesson/notes.txt" << "run.sh";
        QTest::newRow("program on the search path") << "sh -c true" << "sh";
        QTest::newRow("file that is gone") << "gone/notes.txt" << "notes.txt";
        QTest::newRow("command that is gone") << "gone/tool --help" << "tool";
    }
    void entriesShowANameAndAnIcon()
    {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(!markerScript(dir.filePath(QStringLiteral("run.sh")), dir.filePath(QStringLiteral("m"))).isEmpty());
        // The sh row stays bare so that it is looked up on the search path; the other rows become
        // paths inside the temporary folder, with any arguments left at the end.
        if (!entry.startsWith(QLatin1String("sh ")))
            entry = dir.filePath(entry);
        CProcessBtn button(nullptr, entry + QLatin1Char(','));
        // Shown as typed: the tip is the name as plain text.
        QCOMPARE(button.toolTip(), PlainText::toolTip(name));
        QVERIFY(!button.icon().pixmap(33, 33).isNull());

        CEditCutomProcess editor;
        // The editor is given the entry without the trailing comma, so a command line with
        // arguments also has to yield a picture.
        editor.setIcon(entry);
        QVERIFY(!editor.preview().isNull());
        const QImage shown = editor.preview().toImage();
        // A pixmap can be non-null and still fully transparent, so the image is searched until one
        // pixel with some opacity is found.
        bool drawn = false;
        for (int y = 0; y < shown.height() && !drawn; ++y)
            for (int x = 0; x < shown.width() && !drawn; ++x)
                drawn = qAlpha(shown.pixel(x, y)) > 0;
        QVERIFY2(drawn, "the preview is blank");
    }

    // A teacher's picture for an entry may be a large photograph: the
    // button shows its program's icon at once and the picture when the
    // render queue has made it at icon size, the board's thread ticking
    // meanwhile. The program's own resource pictures show at once; a file
    // that does not decode leaves the program's icon.
    void entryPictureComesOffTheBoardsThread_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("shown"); // picture, resource or program
        QTest::newRow("large picture") << "large.png" << "picture";
        QTest::newRow("resource") << ":/userCustom/27.png" << "resource";
        QTest::newRow("damaged picture") << "cut.png" << "program";
        QTest::newRow("not a picture") << "run.sh" << "program";
    }
    void entryPictureComesOffTheBoardsThread()
    {
        QFETCH(QString, icon);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        const QString program = markerScript(dir.filePath(QStringLiteral("run.sh")), dir.filePath(QStringLiteral("m")));
        QVERIFY(!program.isEmpty());
        const QString iconPath = icon.startsWith(QLatin1String(":/")) ? icon : dir.filePath(icon);
        if (icon == QLatin1String("large.png"))
            QVERIFY(!largePicture(iconPath).isEmpty());
        if (icon == QLatin1String("cut.png")) {
            QVERIFY(!largePicture(iconPath).isEmpty());
            QFile cut(iconPath);
            // Half the file keeps the PNG header, so it still looks like a picture and fails only
            // once its pixels are being decoded.
            QVERIFY(cut.resize(cut.size() / 2));
        }
        // The icon without a picture is the reference for the rows below, both for what shows at
        // once and for what remains after a failed decode.
        const QImage programIcon = CProcessBtn::entryIcon(program, QString()).pixmap(33, 33).toImage();
        QVERIFY(!programIcon.isNull());

        int ticks = 0;
        QTimer tick;
        tick.setInterval(10);
        connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start();
        // The timer is already running when the button is made, so a decode that held up this
        // thread would show as missing ticks.
        CProcessBtn button(nullptr, program + QLatin1Char(',') + iconPath);
        // No event loop runs between making the button and reading its icon, so this is what a
        // teacher sees first.
        const QImage atOnce = button.icon().pixmap(33, 33).toImage();
        if (shown == QLatin1String("resource")) {
            QCOMPARE(atOnce, QIcon(icon).pixmap(33, 33).toImage());
            return;
        }
        QCOMPARE(atOnce, programIcon);
        if (shown == QLatin1String("program")) {
            // The comparison is worth something only after the decode has been tried. The queue is
            // drained first, then pending events are handled, so a wrong late picture would have
            // reached the button by now.
            QVERIFY(RenderQueue::instance().waitForIdle(60000));
            QCoreApplication::processEvents();
            QCOMPARE(button.icon().pixmap(33, 33).toImage(), programIcon);
            return;
        }
        // The colour is compared with a tolerance because the picture carries small variations and
        // is scaled down.
        QTRY_VERIFY_WITH_TIMEOUT(nearColour(iconCentre(button.icon(), 33), kPhotoColour), 60000);
        tick.stop();
        QVERIFY2(ticks >= 3, qPrintable(QStringLiteral("the board's loop ticked %1 times").arg(ticks)));
        // Made at the size the button shows, not kept at the file's.
        const QList<QSize> sizes = button.icon().availableSizes();
        QCOMPARE(sizes.size(), 1);
        QVERIFY2(sizes.first().width() <= 33 * button.devicePixelRatioF(),
                 qPrintable(QStringLiteral("%1 wide").arg(sizes.first().width())));
    }

    // The entry editor shows the button's picture and returns what was chosen.
    void entryEditorPreview()
    {
        QTemporaryDir dir;
        const QString small = picture(dir.filePath(QStringLiteral("small.png")), QSize(16, 12));
        const QString large = picture(dir.filePath(QStringLiteral("large.png")), QSize(300, 150));
        const QString script = markerScript(dir.filePath(QStringLiteral("run.sh")), dir.filePath(QStringLiteral("m")));
        CEditCutomProcess editor;
        auto *label = editor.findChild<QLabel *>(QStringLiteral("labIcon"));
        QVERIFY(label);
        QCOMPARE(label->geometry(), QRect(120, 5, 71, 66));
        QCOMPARE(editor.size(), QSize(281, 165));

        // A row's picture fills the preview.
        // A picture file is decoded off the board's thread and comes in.
        editor.setIcon(small);
        // The point lies near the middle of the 71 by 66 label, far outside the picture's own 16
        // by 12 pixels, so it is red only once the picture has been enlarged.
        QTRY_COMPARE(editor.preview().toImage().pixelColor(35, 30), QColor(Qt::red));
        QCOMPARE(editor.preview().size(), label->size());
        QCOMPARE(editor.getIcon(), small);
        // No picture: the path is still the row's icon path.
        editor.setIcon(script);
        QCOMPARE(editor.getIcon(), script);
        editor.setString(script);
        QCOMPARE(editor.getOrder(), script);

        // Chosen pictures show at their own size, a large one whole.
        QString answer = small;
        // The hook returns the current value of answer through a reference, so changing the
        // variable changes what the next click chooses.
        CEditCutomProcess::chooseFile = [&answer] { return answer; };
        editor.findChild<QPushButton *>(QStringLiteral("pbtIcon"))->click();
        QTRY_COMPARE(editor.preview().size(), QSize(16, 12));
        QCOMPARE(editor.getIcon(), small);
        answer = large;
        editor.findChild<QPushButton *>(QStringLiteral("pbtIcon"))->click();
        // The picture is fitted by width with its proportions kept: 300 by 150 becomes 71 wide and
        // 150 * 71 / 300 = 35 high, rounded down.
        QTRY_COMPARE(editor.preview().size(), QSize(71, 35));
        // Whatever file is chosen is the icon path, picture or not.
        answer = script;
        editor.findChild<QPushButton *>(QStringLiteral("pbtIcon"))->click();
        QCOMPARE(editor.getIcon(), script);
        // The program chooser fills the command; cancelling keeps both.
        answer = small;
        editor.findChild<QPushButton *>(QStringLiteral("pbtOrder"))->click();
        QCOMPARE(editor.getOrder(), small);
        // An empty path is what a cancelled chooser returns. The command and the icon hold
        // different values at this point, so a mix-up between the two would show.
        answer.clear();
        editor.findChild<QPushButton *>(QStringLiteral("pbtOrder"))->click();
        editor.findChild<QPushButton *>(QStringLiteral("pbtIcon"))->click();
        QCOMPARE(editor.getOrder(), small);
        QCOMPARE(editor.getIcon(), script);
        CEditCutomProcess::chooseFile = nullptr;
    }

    void entryEditorTexts()
    {
        for (int language : {1033, 2052, 1028}) {
            gLanguage = new CMultiLanguage;
            gLanguage->setLangID(language);
            CEditCutomProcess editor;
            QVERIFY(!editor.windowTitle().isEmpty());
            // The buttons are found by type, so a button added to the editor later is covered
            // without changing the test.
            for (QPushButton *b : editor.findChildren<QPushButton *>()) {
                QVERIFY2(!b->text().isEmpty() && !b->text().contains(QStringLiteral("???")),
                         qPrintable(QStringLiteral("%1 in %2").arg(b->objectName()).arg(language)));
            }
            delete gLanguage;
            gLanguage = nullptr;
        }
    }

    void unquotedEntriesRead()
    {
        // A file edited by hand: the comma makes the value a list.
        writePrograms({});
        {
            // The raw line goes in after writePrograms has cleared the group and closed its
            // settings. The inner block closes the file, so the text is on disk before it is read.
            QFile f(m_app.filePath(QStringLiteral("SystemSetting.cof")));
            QVERIFY(f.open(QIODevice::Append));
            f.write("\n[" + CProcessBtn::programGroup().toLatin1() + "]\ncustomprocedure0=/bin/true,/x/icon.png\n");
        }
        // QSettings splits an unquoted value at its commas, so readEntries has to join the parts
        // again to give back the entry as written.
        QCOMPARE(CProcessBtn::readEntries(), QList<QString>{QStringLiteral("/bin/true,/x/icon.png")});
    }

    void programsPanel()
    {
        writePrograms({{0, QStringLiteral("/bin/true,")}, {1, QStringLiteral("/bin/false,")}});
        CustomProgram panel;
        QCOMPARE(panel.geometry(), QRect(0, 0, 90, 45));
        // Buttons here are 35 apart, starting at 10, and the width is 2 * 35 + 20 = 90. The search
        // covers every descendant widget, so an extra child in the panel would fail this
        // comparison.
        QCOMPARE(positions(panel.findChildren<QWidget *>(), true), (QList<int>{10, 45}));
        QVERIFY(panel.windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void toolsPanel_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("three") << QList<int>{517, 519, 526} << QList<int>{517, 519, 526};
        // Codes without an icon still take up a button; only the picture is missing.
        QTest::newRow("unknown codes") << QList<int>{51, 600} << QList<int>{51, 600};
        // Positions 0..10 come in text order: 0, 1, 10, 2, ...
        QTest::newRow("eleven") << QList<int>{50, 52, 53, 54, 55, 56, 57, 58, 59, 510, 511}
                                << QList<int>{50, 52, 511, 53, 54, 55, 56, 57, 58, 59, 510};
    }
    void toolsPanel()
    {
        QFETCH(QList<int>, codes);
        QFETCH(QList<int>, shown);
        writeTools(codes);
        CustomTool panel;
        // Three codes give 35 * 3 + 20 = 125 and eleven give 405, whether or not the codes are
        // known.
        QCOMPARE(panel.size(), QSize(35 * int(codes.size()) + 20, 45));
        const auto buttons = panel.findChildren<CToolBtn *>();
        QList<int> got;
        for (CToolBtn *b : buttons) {
            // The number of codes collected so far is the index of the current button, so this
            // also checks that the buttons are created from left to right.
            QCOMPARE(b->x(), 35 * int(got.size()) + 10);
            got << b->code();
            QCOMPARE(b->icon().isNull(), CToolBtn::iconOf(b->code()).isEmpty());
        }
        QCOMPARE(got, shown);
    }

    void unknownCodesRunNothing()
    {
        // An empty path marks a code without a picture, and toolsPanel relies on this to decide
        // which buttons may have a null icon.
        QVERIFY(CToolBtn::iconOf(51).isEmpty());
        QVERIFY(CToolBtn::iconOf(600).isEmpty());
        QCOMPARE(CToolBtn::iconOf(526), QStringLiteral(":/userCustom/27.png"));
        QVERIFY(!QIcon(CToolBtn::iconOf(519)).isNull());
    }

private:
    // Lives as long as the test object, so the tests share one settings file and have to set up
    // the group they read.
    TestAppDir m_app;
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included after
// the class because Q_OBJECT is used in a source file rather than a header.
QTEST_MAIN(TestCustomPrograms)
#include "tst_customprograms.moc"
