// Hyperlinks of objects: the dialog that sets them, what is stored, and how
// the board opens a page, message, web, file or picture link.

#include "PanelBoard.h"

#include "document/FigureContainer.h"
#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/TPageAttrList.h"
#include "document/Pencil.h"
#include "engine/CEngineWindowHost.h"
#include "engine/links/CFrmLinkSet.h"
#include "engine/links/CLinkCtlWidget.h"
#include "instruments/MediaPlay.h"
#include "engine/menus/ModalRun.h"
#include "tests/common/ModalScript.h"
#include "tests/common/TestAppDir.h"

#include <QAudioFormat>
#include <QBuffer>
#include <QDataStream>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <QtMath>

namespace {

// Draws a pencil stroke from the top left of the area through its centre to the bottom right,
// wraps it in a container and appends it to the board's figures. The stroke must be complete
// before setRect(), which takes no size from the caller. Objects are selected by default because
// the link dialog writes only to selected ones; pass false for an object the dialog should leave
// alone.
FigureContainer *object(WiredBoard &b, QRectF area, bool selected = true)
{
    auto *p = new Pencil(4, Qt::red, 0, 0);
    p->toDraw_MouseDown(nullptr, area.topLeft());
    p->toDraw_MouseMove(nullptr, area.center(), nullptr);
    p->toDraw_MouseUp(nullptr, area.bottomRight());
    auto *c = new FigureContainer(p);
    c->setRect();
    c->setSelected(selected);
    b.figures()->append(c);
    return c;
}

// Looks a widget up by its object name, so the names in the dialog are part of what these tests
// rely on. A renamed widget, or one of another type, stops a debug build at the assertion.
template <class T>
T *child(QWidget *w, const char *name)
{
    T *found = w->findChild<T *>(QLatin1String(name));
    Q_ASSERT(found);
    return found;
}

// A short silent WAV, made here so the preview has a real file to play.
QString makeWav(const QString &dir)
{
    const QString path = dir + QStringLiteral("/ding.wav");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // 8000 samples of two bytes make 16000 bytes, which is one second at the rate written below.
    const quint32 samples = 8000, bytes = samples * 2;
    QDataStream s(&f);
    // QDataStream writes big-endian by default, while the numbers in a RIFF file are
    // little-endian. The tags go through writeRawData because the stream operator for a C string
    // would put a length in front of them.
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of headers plus 16000 of sound give
    // 16036, in a file of 16044 bytes.
    s << quint32(36 + bytes);
    s.writeRawData("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, 8000 samples and 16000 bytes a second,
    // 2 bytes a frame, 16 bits a sample. The casts fix the width of each field, so a plain int
    // here would shift everything after it.
    s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
      << quint16(16);
    s.writeRawData("data", 4);
    s << bytes;
    for (quint32 i = 0; i < samples; ++i)
        s << qint16(0);
    // The file is flushed and closed as f goes out of scope, so the caller gets the path of a
    // finished file.
    return path;
}

} // namespace

class TestLinks : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test and each data row, also when a check failed and the test
    // returned early. Both hooks are static and would outlive the test that set them; the chooser
    // in soundPreview even holds a reference to a local string.
    void cleanup()
    {
        ModalRun::setDialogRunner({});
        CFrmLinkSet::fileChooser = {};
    }

    // An object without a link has style 0, yet the dialog opens on the address kind. Accepting it
    // untouched therefore stores style 1 with an empty address, and that counts as one undo step.
    void newObjectShowsAnEmptyAddress()
    {
        WiredBoard b(WiredBoard::WithLanguage);
        FigureContainer *c = object(b, QRectF(10, 10, 50, 40));
        CFrmLinkSet dialog(b.manager->getBoardPageAttri(), nullptr);
        QVERIFY(child<QRadioButton>(&dialog, "rdoBtnFileOrUrl")->isChecked());
        QCOMPARE(child<QStackedWidget>(&dialog, "Widget_LinkInfo")->currentIndex(), 0);
        QCOMPARE(dialog.size(), QSize(511, 350));
        QVERIFY(child<QPushButton>(&dialog, "btnPlaySound")->text().isEmpty());
        // The dialog is never shown, so isVisible() would be false for every widget in it.
        // isHidden() tells whether the button itself was hidden.
        QVERIFY(child<QPushButton>(&dialog, "btnStopSound")->isHidden());
        const int undoBefore = b.undoCount();
        dialog.toSetFigureLinkAttri();
        QCOMPARE(c->getLinkStyle(), 1);
        QCOMPARE(c->getLinkFileWebPath(), QString());
        QCOMPARE(b.undoCount(), undoBefore + 1);
    }

    // Each row pairs a radio button with the kind stored in the object and the page of the stack
    // it brings up. The kind is the stack page plus one.
    void kindsAreStoredAndReopened_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("stackPage");
        QTest::newRow("address") << "rdoBtnFileOrUrl" << 1 << 0;
        QTest::newRow("page") << "rdoBoardPage" << 2 << 1;
        QTest::newRow("message") << "rdoMsgInfo" << 3 << 2;
    }
    void kindsAreStoredAndReopened()
    {
        QFETCH(QString, radio);
        QFETCH(int, kind);
        QFETCH(int, stackPage);
        WiredBoard b(WiredBoard::WithLanguage);
        // Four added pages and the one the board starts with make five, which the page box must
        // show as its maximum at the end.
        for (int i = 1; i < 5; ++i)
            b.manager->BlankPage_CallBack();
        FigureContainer *first = object(b, QRectF(10, 10, 50, 40));
        FigureContainer *second = object(b, QRectF(100, 10, 50, 40));
        FigureContainer *other = object(b, QRectF(200, 10, 50, 40), false);
        {
            // This dialog is gone before the objects are checked, so the one opened at the end can
            // take its values only from the objects.
            CFrmLinkSet dialog(b.manager->getBoardPageAttri(), nullptr);
            child<QRadioButton>(&dialog, qPrintable(radio))->click();
            QCOMPARE(child<QStackedWidget>(&dialog, "Widget_LinkInfo")->currentIndex(), stackPage);
            // The address loses its surrounding blanks when it is stored, while the message
            // further down keeps its own; the checks below tell the two apart.
            child<QLineEdit>(&dialog, "edtFileOrLink")->setText(QStringLiteral("  https://example.org/a  "));
            child<QSpinBox>(&dialog, "spinPageNum")->setValue(3);
            child<QLineEdit>(&dialog, "edtMsgInfo")->setText(QStringLiteral(" Well done! "));
            dialog.toSetFigureLinkAttri();
        }
        // Every selected object gets all four values, whatever the kind.
        for (FigureContainer *c : {first, second}) {
            QCOMPARE(c->getLinkStyle(), kind);
            QCOMPARE(c->getLinkFileWebPath(), QStringLiteral("https://example.org/a"));
            QCOMPARE(c->getLinkPageNum(), 3);
            QCOMPARE(c->getLinkMsgInfo(), QStringLiteral(" Well done! "));
        }
        // The third object was not selected and keeps style 0.
        QCOMPARE(other->getLinkStyle(), 0);

        // Saved in a lesson and read back, the link is the same.
        QBuffer file;
        file.open(QIODevice::ReadWrite);
        CFileSave writer;
        writer.toSetPageList(b.pages());
        QVERIFY(writer.writeDocument(&file));
        // Writing leaves the buffer positioned at its end, so without this step the reader would
        // find no data.
        file.seek(0);
        TPageAttrList back;
        QString password;
        QVERIFY(CFileOpen::readDocument(&file, &back, &password));
        // The objects lie on whichever page was current after the blank ones were added, so the
        // same index is used in the list read back.
        QList<FigureContainer *> *readList = back.getPageAttr(b.pages()->getCurrent())->getFCList();
        QCOMPARE(readList->size(), 3);
        // The order of the objects survives the file: object() appends, so the first one read is
        // the first one made, which has the link.
        FigureContainer *read = readList->first();
        QCOMPARE(read->getLinkStyle(), kind);
        QCOMPARE(read->getLinkFileWebPath(), QStringLiteral("https://example.org/a"));
        QCOMPARE(read->getLinkPageNum(), 3);
        QCOMPARE(read->getLinkMsgInfo(), QStringLiteral(" Well done! "));

        // The dialog opened again shows it.
        CFrmLinkSet again(b.manager->getBoardPageAttri(), nullptr);
        QVERIFY(child<QRadioButton>(&again, qPrintable(radio))->isChecked());
        QCOMPARE(child<QStackedWidget>(&again, "Widget_LinkInfo")->currentIndex(), stackPage);
        QCOMPARE(child<QSpinBox>(&again, "spinPageNum")->value(), 3);
        QCOMPARE(child<QSpinBox>(&again, "spinPageNum")->maximum(), 5);
    }

    // Both runs fill in the dialog the same way and differ only in the result, 0 for rejected and
    // 1 for accepted. The host must pass that result on and write to the object only for 1.
    void hostAppliesOnlyWhenAccepted()
    {
        WiredBoard b(WiredBoard::WithLanguage);
        FigureContainer *c = object(b, QRectF(10, 10, 50, 40));
        CEngineWindowHost host;
        // The runner stands in for the modal loop: it gets the dialog, works its widgets as a user
        // would, and its return value becomes the dialog's result.
        ModalRun::setDialogRunner([](QDialog *d) {
            child<QRadioButton>(d, "rdoMsgInfo")->click();
            child<QLineEdit>(d, "edtMsgInfo")->setText(QStringLiteral("hello"));
            return 0;
        });
        QCOMPARE(host.runLinkSet(b.manager->getBoardPageAttri()), 0);
        QCOMPARE(c->getLinkStyle(), 0);
        ModalRun::setDialogRunner([](QDialog *d) {
            child<QRadioButton>(d, "rdoMsgInfo")->click();
            child<QLineEdit>(d, "edtMsgInfo")->setText(QStringLiteral("hello"));
            return 1;
        });
        QCOMPARE(host.runLinkSet(b.manager->getBoardPageAttri()), 1);
        QCOMPARE(c->getLinkStyle(), 3);
        QCOMPARE(c->getLinkMsgInfo(), QStringLiteral("hello"));
    }

    // Play and stop take turns: exactly one of them is hidden at each check, in step with
    // isSoundPlaying().
    void soundPreview()
    {
        QTemporaryDir dir;
        const QString wav = makeWav(dir.path());
        WiredBoard b(WiredBoard::WithLanguage);
        object(b, QRectF(10, 10, 50, 40));
        CFrmLinkSet dialog(b.manager->getBoardPageAttri(), nullptr);
        auto *play = child<QPushButton>(&dialog, "btnPlaySound");
        auto *stop = child<QPushButton>(&dialog, "btnStopSound");

        // Nothing chosen: play stays.
        play->click();
        QVERIFY(!play->isHidden());
        QVERIFY(!dialog.isSoundPlaying());

        // A sound browsed for is kept and previewed.
        CFrmLinkSet::fileChooser = [&wav](short kind) { return kind == 8 ? wav : QString(); };
        // The chooser gives the path only for kind 8 and an empty string otherwise, so the path
        // arriving in the field also proves which kind the sound button asks for.
        child<QPushButton>(&dialog, "btnSetSoundFile")->click();
        QCOMPARE(child<QLineEdit>(&dialog, "edtSoundFilePath")->text(), wav);
        play->click();
        QVERIFY(play->isHidden());
        QVERIFY(!stop->isHidden());
        QVERIFY(dialog.isSoundPlaying());
        stop->click();
        QVERIFY(!dialog.isSoundPlaying());
        QVERIFY(!play->isHidden());
        QVERIFY(stop->isHidden());

        // A cancelled browse changes nothing.
        CFrmLinkSet::fileChooser = [](short) { return QString(); };
        child<QPushButton>(&dialog, "btnSetFileOrLink")->click();
        QCOMPARE(child<QLineEdit>(&dialog, "edtFileOrLink")->text().trimmed(), QString());
        // The sound is stored along with the link although no address was entered and no other
        // kind was picked.
        dialog.toSetFigureLinkAttri();
        QCOMPARE(b.figures()->first()->getLinkSoundPath(), wav);
    }

    // The step a link records holds the sound the dialog set with it: undo
    // brings back the link before, sound and all, and redo the sound set.
    void linkStepHoldsItsSound()
    {
        WiredBoard b(WiredBoard::WithLanguage);
        object(b, QRectF(10, 10, 50, 40), false);
        // Found on the page, as an opened lesson's objects are.
        b.manager->getUnDoReDo()->toStartPage(b.manager->getBoardPageAttri());
        // The object is looked up and selected anew for each link instead of being held in a
        // pointer, so the test does not depend on undo and redo keeping the same object on the
        // page.
        const auto setLink = [&b](const QString &message, const QString &sound) {
            b.figures()->first()->setSelected(true);
            CFrmLinkSet dialog(b.manager->getBoardPageAttri(), nullptr);
            child<QRadioButton>(&dialog, "rdoMsgInfo")->click();
            child<QLineEdit>(&dialog, "edtMsgInfo")->setText(message);
            child<QLineEdit>(&dialog, "edtSoundFilePath")->setText(sound);
            dialog.toSetFigureLinkAttri();
        };
        const auto shows = [&b](int kind, const QString &message, const QString &sound) {
            const FigureContainer *c = b.figures()->first();
            return c->getLinkStyle() == kind && c->getLinkMsgInfo() == message && c->getLinkSoundPath() == sound;
        };
        // The sound paths are only stored and compared here, never played, so no such files need
        // to exist.
        setLink(QStringLiteral("first"), QStringLiteral("/sounds/bell.wav"));
        setLink(QStringLiteral("second"), QStringLiteral("/sounds/gong.wav"));
        QVERIFY(shows(3, QStringLiteral("second"), QStringLiteral("/sounds/gong.wav")));
        b.manager->UnDo_CallBack();
        QVERIFY(shows(3, QStringLiteral("first"), QStringLiteral("/sounds/bell.wav")));
        b.manager->UnDo_CallBack();
        // Two links made two steps, so after two undos the history is back at the page as it was
        // handed to toStartPage.
        QVERIFY(!b.manager->getCanUnDo());
        QCOMPARE(b.figures()->first()->getLinkStyle(), 0);
        QVERIFY(b.figures()->first()->getLinkSoundPath().trimmed().isEmpty());
        b.manager->ReDo_CallBack();
        QVERIFY(shows(3, QStringLiteral("first"), QStringLiteral("/sounds/bell.wav")));
        b.manager->ReDo_CallBack();
        QVERIFY(shows(3, QStringLiteral("second"), QStringLiteral("/sounds/gong.wav")));
    }

    void pageLinkTurnsThePage()
    {
        PanelBoard b(3);
        // Starting from the first page makes sure that the link really has to turn the page.
        b.manager->FirstPage_CallBack();
        FigureContainer *c = object(b, QRectF(10, 10, 50, 40));
        c->setLinkAttri(2, QString(), 3, QString());
        b.main.toOpenLink(c);
        // Links count pages from 1 and the page list from 0, so page 3 is index 2.
        QCOMPARE(b.pages()->getCurrent(), 2);
        b.verifyMatchesDocument();
    }

    void missingPageAndMessageLinksTellTheTeacher()
    {
        WiredBoard b(WiredBoard::WithLanguage);
        FigureContainer *c = object(b, QRectF(10, 10, 50, 40));
        QString title;
        // What the box shows: its text, or the message document it was
        // given, as HTML written from that document.
        auto answer = [&b, c, &title](int kind, int page, const QString &message) {
            QString shown;
            ModalScript script;
            script.on<QMessageBox>([&shown, &title](QMessageBox *box) {
                shown = box->text();
                // A box with a linkMessage view is read through that view's document, so
                // formatting can be checked as well. Other boxes, such as the one for a missing
                // page, give their plain text.
                if (auto *view = box->findChild<QTextEdit *>(QStringLiteral("linkMessage")))
                    shown = view->document()->toHtml();
                title = box->windowTitle();
                box->accept();
            });
            // The script has to be running before the link is opened, because the box comes up
            // inside toOpenLink and is answered there. By the time that call returns, shown and
            // title are filled.
            script.start();
            c->setLinkAttri(kind, QString(), page, message);
            b.main.toOpenLink(c);
            // QVERIFY2 leaves its function with a plain return, which a lambda returning QString
            // does not allow, so it sits in a lambda of its own. A failure is recorded, but
            // answer() still carries on and returns its text.
            [&] { QVERIFY2(script.isDone(), qPrintable(script.failure())); }();
            return shown;
        };
        // The board has a single page, so page 7 does not exist and the link must lead to a
        // message.
        const QString missing = answer(2, 7, QString());
        QVERIFY(!missing.isEmpty());
        QVERIFY(!missing.contains(QStringLiteral("???")));
        // A message keeps the formatting typed into it.
        QTextDocument message;
        // Parsing the HTML again lets the checks below ask for text and weight without depending
        // on how the markup is written.
        message.setHtml(answer(3, 0, QStringLiteral("Look at the <b>second</b> figure.")));
        QCOMPARE(message.toPlainText(), QStringLiteral("Look at the second figure."));
        QTextCursor at(&message);
        // A cursor reports the format of the character before it. "Look at the " is 12 characters
        // long, so position 14 reports on the "e" of "second", and position 4 below on the "k" of
        // "Look".
        at.setPosition(14);
        QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
        at.setPosition(4);
        QCOMPARE(at.charFormat().fontWeight(), int(QFont::Normal));
        // And what it names is not loaded: no address reaches the box.
        QVERIFY(!answer(3, 0, QStringLiteral("<img src=\"/dev/zero\">x")).contains(QStringLiteral("/dev/zero")));
        // The teacher's message shares its title with the password warnings:
        // the title must suit both, in every language.
        QCOMPARE(title, gLanguage->getLangStr("MessageBox", "passWordTittle", "???"));
        const QList<QPair<int, QString>> passwordWords{
            {1033, QStringLiteral("password")}, {2052, QStringLiteral("密码")}, {1028, QStringLiteral("密碼")}};
        for (const auto &[id, word] : passwordWords) {
            // The shipped language files are read directly, so three languages can be checked
            // without loading each into the board.
            QSettings texts(TestAppDir::shippedDataPath() + QStringLiteral("/Language/%1/language.ini").arg(id),
                            QSettings::IniFormat);
            const QString shared = texts.value(QStringLiteral("MessageBox/passWordTittle")).toString();
            QVERIFY2(!shared.isEmpty() && !shared.contains(word, Qt::CaseInsensitive),
                     qPrintable(QStringLiteral("%1: %2").arg(id).arg(shared)));
        }
        // The link to page 7 has left the current page as it was.
        QCOMPARE(b.pages()->getCurrent(), 0);
    }

    void webLinkGoesToTheWindowAsWebAddress()
    {
        WiredBoard b;
        FigureContainer *c = object(b, QRectF(10, 10, 50, 40));
        c->setLinkAttri(1, QStringLiteral("https://example.org/lesson"), 0, QString());
        b.main.toOpenLink(c);
        QCOMPARE(b.ui.records.last().code, 81);
        QCOMPARE(b.ui.records.last().text, QStringLiteral("https://example.org/lesson"));

        // Nothing but http and https leaves the board from a document.
        const int before = b.ui.records.size();
        c->setLinkAttri(1, QStringLiteral("javascript:alert(1)"), 0, QString());
        b.main.toOpenLink(c);
        QCOMPARE(b.ui.records.size(), before);
    }

    void pictureLinkOpensOverTheObject()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("map.png"));
        // The file must hold a real image, since the link window has to load and show it.
        QImage img(64, 32, QImage::Format_RGB32);
        img.fill(Qt::green);
        QVERIFY(img.save(png));
        WiredBoard b;
        FigureContainer *c = object(b, QRectF(100, 50, 200, 100));
        c->setLinkAttri(1, png, 0, QString());
        b.main.toOpenLink(c);
        auto *window = b.main.findChild<CLinkCtlWidget *>();
        QVERIFY(window);
        // A child of a hidden window never counts as visible, so visibility is demanded only when
        // the main window is showing.
        QVERIFY(window->isVisible() || !b.main.isVisible());
        const QRectF r = c->getMySizeRect1().normalized();
        // Edges are rounded to the nearest pixel with halves going up, so 12.5 becomes 13.
        // Position and size are rounded separately.
        QCOMPARE(window->geometry(), QRect(qFloor(r.x() + 0.5), qFloor(r.y() + 0.5),
                                           qFloor(r.width() + 0.5), qFloor(r.height() + 0.5)));
        QVERIFY(window->getShownObject());
        const QRectF pic = window->getShownObject()->getMySizeRect1().normalized();
        // The frame takes 9 pixels on each side, so a window 200 wide leaves 182 for the picture.
        QCOMPARE(pic.size(), QSizeF(window->width() - 18, window->height() - 18));

        // The next link, or a command, closes it.
        b.main.toCloseLink();
        // The window must be gone when toCloseLink returns. One that only waited for deleteLater
        // would still be found here, as no event loop runs in between.
        QVERIFY(!b.main.findChild<CLinkCtlWidget *>());
    }

    // Sound, video and Flash targets play in their own player inside the
    // frame; closing the link ends the player.
    void mediaLinkOpensItsPlayer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("flash");
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("video") << "clip.avi" << false << QSize(240, 240);
        QTest::newRow("sound") << "tone.wav" << false << QSize(240, 240);
        QTest::newRow("flash") << "movie.swf" << true << QSize(18, 18);
    }
    void mediaLinkOpensItsPlayer()
    {
        QFETCH(QString, name);
        QFETCH(bool, flash);
        QFETCH(QSize, minimum);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // The temporary QFile creates the file and closes it at the end of the statement. The
        // files in all rows are empty, so the kind of player can follow only from the name.
        QFile(path).open(QIODevice::WriteOnly);
        WiredBoard b;
        // The object is larger than 240 by 240, so the minimum size of the sound and video windows
        // does not stretch the link window.
        FigureContainer *c = object(b, QRectF(100, 50, 300, 260));
        c->setLinkAttri(1, path, 0, QString());
        b.main.toOpenLink(c);
        auto *window = b.main.findChild<CLinkCtlWidget *>();
        QVERIFY(window);
        QCOMPARE(window->minimumSize(), minimum);
        QCOMPARE(window->getIsFlash(), flash);
        // The cast is not checked at run time. It holds because each row opens a media target; for
        // a picture link the shown object is of another kind.
        auto *media = static_cast<MediaPlay *>(window->getShownObject());
        QVERIFY(media);
        QCOMPARE(media->isFlash(), flash);
        // The guarded pointer turns null when the widget is destroyed, which is how the last line
        // sees that closing the link deleted the player at once.
        QPointer<QWidget> player = media->getPlayer();
        QVERIFY(player);
        QCOMPARE(player->parentWidget(), window);
        QCOMPARE(player->geometry(), QRect(9, 9, window->width() - 18, window->height() - 18));
        b.main.toCloseLink();
        QVERIFY(!player);
    }

    void linkWindowMovesAndResizes()
    {
        CLinkCtlWidget w(nullptr);
        w.setGeometry(100, 100, 200, 100);
        // Sends press, move and release in window coordinates. The global point of the move is
        // worked out before the window shifts, so it differs from that of the press by exactly to
        // minus from. The release is mapped after the shift, and a window that also moved on
        // release would end up too far along.
        auto drag = [&w](QPoint from, QPoint to) {
            QMouseEvent press(QEvent::MouseButtonPress, from, w.mapToGlobal(from), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&w, &press);
            QMouseEvent move(QEvent::MouseMove, to, w.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(&w, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, to, w.mapToGlobal(to), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&w, &release);
        };
        // The inner area never moves the window.
        drag(QPoint(100, 50), QPoint(130, 70));
        QCOMPARE(w.geometry(), QRect(100, 100, 200, 100));
        // The frame moves it.
        drag(QPoint(100, 3), QPoint(120, 13));
        // From (100, 3) to (120, 13) is 20 right and 10 down, so the origin goes from (100, 100)
        // to (120, 110) and the size stays.
        QCOMPARE(w.geometry(), QRect(120, 110, 200, 100));
        // The bottom-right corner resizes it.
        drag(QPoint(197, 97), QPoint(217, 87));
        // The grip lies 3 pixels inside both edges of the 200 by 100 window. A step of 20 right
        // and 10 up gives 220 by 90, with the top left corner fixed.
        QCOMPARE(w.geometry(), QRect(120, 110, 220, 90));
        // Not below the minimum: the step is refused.
        drag(QPoint(217, 87), QPoint(10, 87));
        // This step of 207 to the left would leave a width of 13. The size stays at 220 instead of
        // shrinking as far as the minimum allows.
        QCOMPARE(w.geometry(), QRect(120, 110, 220, 90));
        // The points are taken in the window as it now is, 220 by 90. Corners have numbers of
        // their own: 1 at the top left, 2 at the bottom left, 4 at the top right. The rest of the
        // frame, which moves the window, gives 0 and the inside gives -1.
        QCOMPARE(w.handleAt(2, 2), 1);
        QCOMPARE(w.handleAt(2, 87), 2);
        QCOMPARE(w.handleAt(217, 2), 4);
        QCOMPARE(w.handleAt(50, 4), 0);
        QCOMPARE(w.handleAt(50, 40), -1);
    }
};

// The test class is declared in a .cpp file, so the output of moc has to be included below, after
// the class is complete.
QTEST_MAIN(TestLinks)
#include "tst_links.moc"
