/*
 * Checks the covers laid over the desktop: the opacity dialog, the black screen with its lock,
 * display time and own texts, the highlight cover whose holes are drawn with the mouse, and the
 * curtain pulled open by handles. Mouse gestures are built by hand and sent straight to the
 * widget. Dialogs are answered in two ways: a runner set in ModalRun returns the result itself,
 * while a ModalScript acts on the box as it is shown. Stored choices are read back from the
 * settings or language file, for the covers after closing them.
 */
#include "classroom/Blank.h"
#include "classroom/COutScreen.h"
#include "classroom/CPullScreen.h"
#include "classroom/DesktopGrab.h"
#include "classroom/Slider.h"
#include "classroom/customtext.h"
#include "engine/menus/ModalRun.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "services/SafeSaveFile.h"
#include "tests/common/ModalScript.h"
#include "tests/common/TestAppDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTextEdit>
#include <QWindow>
#include <QtTest>

namespace {
// Sends one event directly, without the window system. As Qt expects, a move names no button of
// its own but reports the left one as held, and a release reports none held.
void mouse(QWidget *w, QEvent::Type type, const QPoint &at, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    // sendEvent() returns after the widget has handled the event, so the effect can be checked on
    // the next line.
    QApplication::sendEvent(w, &e);
}

// The first point is the press, the last the release and those between are moves: 5 points give 1
// press, 3 moves and 1 release. The path must not be empty, and a gesture with separate ends needs
// two points.
void drag(QWidget *w, const QList<QPoint> &path)
{
    mouse(w, QEvent::MouseButtonPress, path.first());
    // Leaves out both ends, which are sent as press and release.
    for (int i = 1; i < path.size() - 1; ++i)
        mouse(w, QEvent::MouseMove, path.at(i));
    mouse(w, QEvent::MouseButtonRelease, path.last());
}

// A closed square outline of `n` recorded points (press, moves, release).
QList<QPoint> square(const QRect &r, int n)
{
    const QList<QPoint> corners{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    QList<QPoint> path;
    // The corners are gone round again as long as points are needed: with n = 5 the last index is
    // 4, and 4 % 4 = 0 ends at the top left where the outline began; 11 points end at the bottom
    // right.
    for (int i = 0; i < n; ++i)
        path << corners.at(i % 4);
    return path;
}
} // namespace

// The tests share one application folder, so a cover closed in one of them can leave settings for
// the next. A test that depends on a stored value writes or removes it first.
class TestCovers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_app.isValid());
        gLanguage = new CMultiLanguage;
        // The covers fill the desktop, so expected places are worked out from its size instead of
        // fixed numbers.
        m_W = DesktopGrab::desktopRect().width();
        m_H = DesktopGrab::desktopRect().height();
    }
    // The runners capture locals of their test by reference; one left installed would use them
    // after they are gone.
    void cleanup() { ModalRun::setDialogRunner({}); }

    // The opacity dialog, as every cover uses it.
    void opacityDialog_data()
    {
        QTest::addColumn<double>("remembered");
        QTest::addColumn<int>("dragTo"); // -1: untouched
        QTest::addColumn<bool>("accept");
        QTest::addColumn<double>("after");
        QTest::addColumn<int>("opensAt");
        // The slider works in hundredths, so 0.99 opens it at 99; left alone, it must give the
        // same value back.
        QTest::newRow("0.99, OK untouched") << 0.99 << -1 << true << 0.99 << 99;
        QTest::newRow("0.57 opens at 57") << 0.57 << -1 << true << 0.57 << 57;
        QTest::newRow("left end") << 0.99 << 20 << true << 0.20 << 99;
        // The window is previewed at 0.30 before the cancel, so both the value and the window have
        // to return to 0.75.
        QTest::newRow("cancel restores") << 0.75 << 30 << false << 0.75 << 75;
    }
    void opacityDialog()
    {
        QFETCH(double, remembered);
        QFETCH(int, dragTo);
        QFETCH(bool, accept);
        QFETCH(double, after);
        QFETCH(int, opensAt);
        QWidget owner;
        Slider slider;
        // From here on, moving the slider changes the opacity of this window at once.
        slider.previewOn(&owner);
        double previewed = -1;
        QString label;
        ModalRun::setDialogRunner([&](QDialog *) {
            // The check macros return without a value and cannot be used in this lambda. A wrong
            // opening place is answered with 0 instead, which the accepting rows then report as a
            // mismatch.
            if (slider.sliderbox->value() != opensAt)
                return 0;
            if (dragTo >= 0) {
                slider.sliderbox->setValue(dragTo);
                // Read while the dialog still runs, as the opacity afterwards is the final one and
                // not the preview.
                previewed = owner.windowOpacity();
                label = slider.clarityvalue->text();
            }
            return accept ? 1 : 0;
        });
        // Goes in as the remembered opacity and comes out as the chosen one; after a cancel it is
        // unchanged.
        double value = remembered;
        QCOMPARE(slider.chooseOpacity(&owner, value), accept);
        QVERIFY(qFuzzyCompare(value, after));
        // Qt keeps a window's opacity in steps of 1/255, so 0.99 reads back as about 0.988 and
        // needs the tolerance.
        QVERIFY(qAbs(owner.windowOpacity() - after) < 0.01);
        if (dragTo == 20) {
            QVERIFY(qAbs(previewed - 0.2) < 0.01);
            // The label counts the other way round from the slider: 100 - 20 = 80.
            QCOMPARE(label, QStringLiteral("80"));
        }
        // Dragged to the right end the label reads 0, not 1.
        slider.sliderbox->setValue(50);
        // The step to 50 before this makes 99 a real change; a slider already at 99 would send no
        // signal and leave the label as it was.
        slider.sliderbox->setValue(99);
        QCOMPARE(slider.clarityvalue->text(), QStringLiteral("0"));
    }

    void blankStoredOpacity_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("opacity");
        // An invalid QVariant means that the key is not written, which must give the default of
        // 0.99.
        QTest::newRow("missing") << QVariant() << 0.99;
        QTest::newRow("kept") << QVariant(0.5) << 0.5;
        // Stored values are held between 0.2 and 1.0: 0.01 is raised to the lower bound and 7.0 in
        // the next row cut to the upper.
        QTest::newRow("too low") << QVariant(0.01) << 0.2;
        QTest::newRow("too high") << QVariant(7.0) << 1.0;
    }
    void blankStoredOpacity()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, opacity);
        const QString file = m_app.filePath(QStringLiteral("SystemSetting.ini"));
        {
            // The block ends this QSettings before the cover is created, so that the cover finds
            // the values in the file.
            QSettings s(file, QSettings::IniFormat);
            // Clears what the previous row left; otherwise the row without an opacity would find
            // the old one.
            s.remove(QStringLiteral("blank"));
            s.setValue(QStringLiteral("blank/flagvalue"), true);
            s.setValue(QStringLiteral("blank/textvalue"), QStringLiteral("Eyes on me"));
            s.setValue(QStringLiteral("blank/backgroundpicturevalue"), QString());
            if (stored.isValid())
                s.setValue(QStringLiteral("blank/clarityvalue"), stored);
        }
        // On the heap, because a cover deletes itself when closed; it is not touched after close()
        // below.
        auto *cover = new Blank;
        QCOMPARE(cover->rememberedOpacity(), opacity);
        QCOMPARE(cover->text(), QStringLiteral("Eyes on me"));
        // The text origin checked below depends on this size: "Eyes on me" has 10 characters, 10 *
        // 30 = 300, so the text starts 150 left of the middle.
        QCOMPARE(cover->textFont().pointSize(), 30);
        QCOMPARE(cover->geometry(), DesktopGrab::desktopRect());
        // The text is placed as if every character were a point size wide.
        QCOMPARE(cover->textOrigin(), QPoint(m_W / 2 - (30 * 10) / 2, m_H / 2));
        cover->setblue();
        QVERIFY(cover->close());
        QSettings s(file, QSettings::IniFormat);
        // The corrected opacity is stored, not the one found: 7.0 in the file has become 1.0.
        QCOMPARE(s.value(QStringLiteral("blank/clarityvalue")).toDouble(), opacity);
        QCOMPARE(s.value(QStringLiteral("blank/backgroundcolorvalue")).value<QColor>(), QColor(0, 125, 250));
    }

    void blankClicksAndLock()
    {
        // The QPointer becomes null when the cover deletes itself, which is how the test sees that
        // it is gone.
        QPointer<Blank> cover = new Blank;
        cover->show();
        // A right click does not close; a left click does.
        mouse(cover, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::RightButton);
        QVERIFY(cover->isVisible());

        cover->startLock(60000);
        // The same left click that would close an unlocked cover must do nothing during the lock.
        mouse(cover, QEvent::MouseButtonRelease, QPoint(10, 10));
        QVERIFY(cover && cover->isVisible());
        // Alt makes every later close request fail ...
        QTest::keyClick(cover, Qt::Key_Alt, Qt::AltModifier);
        // Refusing to close is a state of its own beside the lock: it makes even a direct close()
        // return false.
        QVERIFY(cover->refusesClose());
        QVERIFY(!cover->close());
        QVERIFY(cover->isVisible());
        // ... until Control+Alt+E.
        QTest::keyClick(cover, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
        // The cover is hidden at once, but its deletion waits for the event loop, hence the
        // retrying check that follows.
        QVERIFY(!cover->isVisible());
        QTRY_VERIFY(cover.isNull());
    }

    void blankTimeRunsOut()
    {
        QPointer<Blank> cover = new Blank;
        cover->show();
        // Answers the display-time box with zero in its number fields and 1, which means accepted.
        ModalRun::setDialogRunner([](QDialog *d) {
            const auto spins = d->findChildren<QSpinBox *>();
            for (QSpinBox *s : spins)
                s->setValue(0);
            return 1;
        });
        cover->settime();
        QVERIFY(cover->isLocked());
        QTest::keyClick(cover, Qt::Key_F4);
        // The cover now has both the lock and the refusal to close, and the end of the time must
        // get past the two of them.
        QVERIFY(cover->refusesClose());
        // A zero time ends at the first idle moment, lock or not.
        QTRY_VERIFY(cover.isNull());
    }

    void blankCancelledTimeLocksNothing()
    {
        Blank cover;
        // The cover is a local object here, so deleting itself on close would free memory that is
        // not on the heap.
        cover.setAttribute(Qt::WA_DeleteOnClose, false);
        // The display-time box is the cover's, as its own-text box is:
        // above it and modal to it.
        QWidget *parent = nullptr;
        bool onTop = false;
        Qt::WindowModality modality = Qt::NonModal;
        // The box's properties are noted inside the runner, while the box is certain to exist.
        ModalRun::setDialogRunner([&](QDialog *d) {
            parent = d->parentWidget();
            onTop = d->isWindow() && d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            modality = d->windowModality();
            return 0;
        });
        cover.settime();
        QVERIFY(!cover.isLocked());
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(parent, static_cast<QWidget *>(&cover));
        QVERIFY(onTop);
        QCOMPARE(modality, Qt::WindowModal);
    }

    void blankCustomTexts()
    {
        QSettings *lang = gLanguage->getSettingsPath();
        // Edited as the program edits it: never from memory over the file.
        QVERIFY(SafeSaveFile::saveSettings(lang->fileName(), [](QSettings &ini) {
            ini.remove(QStringLiteral("blank/customtexti"));
        }));
        // The entry was removed through the file, so the language's own QSettings has to read it
        // again to see that.
        lang->sync();
        QVERIFY(!lang->contains(QStringLiteral("blank/customtexti")));
        // Every other text of the language, as the file holds it.
        const auto otherTexts = [](QSettings *from) {
            // The "blank/customtext" prefix covers the numbered texts and the index "customtexti",
            // the entries this test changes.
            QVariantMap texts;
            for (const QString &key : from->allKeys())
                if (!key.startsWith(QLatin1String("blank/customtext")))
                    texts.insert(key, from->value(key));
            return texts;
        };
        const QVariantMap before = otherTexts(lang);
        // Guards the comparison at the end, which would also pass with two empty maps.
        QVERIFY(before.size() > 100);
        Blank cover;
        cover.setAttribute(Qt::WA_DeleteOnClose, false);
        const QStringList texts{"one", "two", "three", "four"};
        QList<int> rings;
        for (const QString &t : texts) {
            // The runner presses the box's own button, so its acceptance code runs, and passes on
            // the result that leaves behind.
            ModalRun::setDialogRunner([t](QDialog *d) {
                static_cast<customtext *>(d)->textEdit->setPlainText(t);
                static_cast<customtext *>(d)->pushButton->click();
                return d->result();
            });
            cover.setcustomtext();
            QCOMPARE(cover.text(), t);
            rings << lang->value(QStringLiteral("blank/customtexti")).toInt();
        }
        // The index counts modulo 3. The third text, at index 0, is kept in customtext3, and the
        // fourth, at index 1, in customtext1, so the store holds three texts and then starts over.
        QCOMPARE(rings, (QList<int>{1, 2, 0, 1}));
        QCOMPARE(lang->value(QStringLiteral("blank/customtext1")).toString(), QStringLiteral("four"));
        QCOMPARE(lang->value(QStringLiteral("blank/customtext3")).toString(), QStringLiteral("three"));
        // Written to the file, beside every other text.
        QFile raw(lang->fileName());
        // The bytes are read directly as well, because QSettings objects on one file in the same
        // process can share values not yet written.
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(raw.readAll().contains("customtext1=four"));
        QSettings onDisk(lang->fileName(), QSettings::IniFormat);
        QCOMPARE(onDisk.value(QStringLiteral("blank/customtext1")).toString(), QStringLiteral("four"));
        QCOMPARE(otherTexts(&onDisk), before);
    }

    // The cover keeps itself on top of every window: its own-text box
    // belongs to it, above it and modal to it, and answering the box in any
    // way leaves the cover open. Closing the cover meanwhile takes the box.
    void blankCustomTextBoxAboveCover_data()
    {
        // `shown` is the text expected on the cover afterwards; empty means that the text from
        // before stays.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("OK") << "ok" << "Quiet please";
        QTest::newRow("Cancel") << "cancel" << "";
        QTest::newRow("Escape") << "escape" << "";
        QTest::newRow("window closed") << "close" << "";
        QTest::newRow("cover closed meanwhile") << "cover" << "";
    }
    void blankCustomTextBoxAboveCover()
    {
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        QPointer<Blank> cover = new Blank;
        cover->show();
        // The cover needs its native window before the box opens, or there would be nothing to be
        // transient for.
        QVERIFY(QTest::qWaitForWindowExposed(cover.data()));
        const QString before = cover->text();
        QPointer<customtext> box;
        QWidget *parent = nullptr;
        bool window = false, onTop = false, visible = false, blocksCover = false, transientForCover = false;
        Qt::WindowModality modality = Qt::NonModal;
        // A script instead of a runner, because the box must really be shown to be visible, active
        // and tied to the cover's window.
        ModalScript script;
        script.on<customtext>([&](customtext *d) {
            // Tells later whether the box still exists, whichever of the two windows went first.
            box = d;
            parent = d->parentWidget();
            window = d->isWindow();
            onTop = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            visible = d->isVisible();
            modality = d->windowModality();
            // Being the active modal widget is what keeps input from the cover while the box is
            // open.
            blocksCover = QApplication::activeModalWidget() == d;
            transientForCover = d->windowHandle() && d->windowHandle()->transientParent() == cover->windowHandle();
            d->textEdit->setPlainText(QStringLiteral("Quiet please"));
            if (answer == QLatin1String("ok"))
                d->pushButton->click();
            else if (answer == QLatin1String("cancel"))
                d->pushButton_2->click();
            else if (answer == QLatin1String("escape"))
                QTest::keyClick(d, Qt::Key_Escape);
            else if (answer == QLatin1String("close"))
                d->close();
            else
                cover->close();
        });
        script.start();
        cover->setcustomtext();
        // Comes before the noted values: if no box had appeared, they would still hold their
        // initial values and mislead.
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
        QCOMPARE(parent, static_cast<QWidget *>(cover.data()));
        QVERIFY(window);
        QVERIFY(onTop);
        QVERIFY(visible);
        QCOMPARE(modality, Qt::WindowModal);
        QVERIFY(blocksCover);
        QVERIFY(transientForCover);
        // Here the cover was closed from inside its own setcustomtext() call, which had to return
        // normally all the same; the box is deleted with its parent.
        if (answer == QLatin1String("cover")) {
            QTRY_VERIFY(cover.isNull());
            QVERIFY(box.isNull());
            return;
        }
        // Carries out waiting deletions now, so a cover that had been closed by mistake would be
        // found missing in the next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(cover);
        QVERIFY(cover->isVisible());
        // An answered box is hidden but still exists; it goes with the cover, as the last check of
        // this test shows.
        QVERIFY(box && !box->isVisible());
        QCOMPARE(cover->text(), shown.isEmpty() ? before : shown);
        cover->close();
        QTRY_VERIFY(cover.isNull());
        QVERIFY(box.isNull());
    }

    void customTextLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("accepted");
        // 37 characters are the most accepted and 38 the first length refused; an empty text is
        // allowed.
        QTest::newRow("37") << 37 << true;
        QTest::newRow("38") << 38 << false;
        QTest::newRow("empty") << 0 << true;
    }
    void customTextLength()
    {
        QFETCH(int, length);
        QFETCH(bool, accepted);
        customtext dialog;
        dialog.textEdit->setPlainText(QString(length, QLatin1Char('x')));
        // The message box is expected in the refusing row alone, so the accepting rows register no
        // answer for it.
        ModalScript script;
        if (!accepted)
            script.on<CMessageBox>([](CMessageBox *box) { box->accept(); });
        script.start();
        // The dialog is not run; the click alone triggers the length check, and result() shows
        // whether it accepted.
        dialog.pushButton->click();
        if (!accepted)
            QVERIFY2(script.isDone(), qPrintable(script.failure()));
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        // A refused text is cleared from the field, so 38 characters leave it empty, while 37 stay
        // in place.
        QCOMPARE(dialog.textEdit->toPlainText().isEmpty(), !accepted || length == 0);
    }

    void highlightHoles_data()
    {
        QTest::addColumn<bool>("contiguous");
        QTest::addColumn<int>("firstPoints");
        QTest::addColumn<int>("secondPoints");
        QTest::addColumn<bool>("firstHole");
        QTest::addColumn<bool>("secondHole");
        // Single: 11 points replace the hole, 10 or fewer leave it.
        QTest::newRow("single, 11 then 11") << false << 11 << 11 << false << true;
        QTest::newRow("single, 11 then 10") << false << 11 << 10 << true << false;
        // In this mode 5 points are enough for a hole, and the first hole stays when the second is
        // made.
        QTest::newRow("contiguous adds up") << true << 5 << 5 << true << true;
    }
    void highlightHoles()
    {
        QFETCH(bool, contiguous);
        QFETCH(int, firstPoints);
        QFETCH(int, secondPoints);
        QFETCH(bool, firstHole);
        QFETCH(bool, secondHole);
        COutScreen cover;
        cover.setAttribute(Qt::WA_DeleteOnClose, false);
        cover.show();
        if (contiguous)
            cover.setcontiguouslyLight();
        else
            cover.setsingalLight();
        // The squares lie apart, with 150 pixels between them from left to right, so one hole
        // cannot uncover the other's centre.
        const QRect a(50, 50, 100, 100), b(300, 200, 100, 100);
        drag(&cover, square(a, firstPoints));
        drag(&cover, square(b, secondPoints));
        // A hole is a place missing from the window's mask, hence the negation. Both squares are
        // checked after the second drag, because that one may close the first hole.
        QCOMPARE(!cover.mask().contains(a.center()), firstHole);
        QCOMPARE(!cover.mask().contains(b.center()), secondHole);
        // This point lies in neither square. An empty mask contains no point at all and would pass
        // for two holes above; this line rules that out.
        QVERIFY(cover.mask().contains(QPoint(250, 100)));
        // The outline is wiped once the hole is made.
        QCOMPARE(cover.outlineImage().pixelColor(a.topLeft()), QColor(0, 0, 0));
        cover.setcancelLight();
        // An empty mask means that the window is not cut at all, so it counts as covered too.
        QVERIFY(cover.mask().isEmpty() || cover.mask().contains(a.center()));
        // Makes a hole and a mode different from the default, so that setdefault() has both to
        // undo.
        cover.setcontiguouslyLight();
        drag(&cover, square(a, 5));
        cover.setdefault();
        QVERIFY(!cover.isContiguous());
        QVERIFY(cover.mask().contains(a.center()));
        QCOMPARE(cover.rememberedOpacity(), 0.99);
    }

    void coverSettingsGoThroughTheSafeSave_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("key");
        // The second column is an entry the cover itself writes on closing, as proof that it saved
        // at all.
        QTest::newRow("blank screen") << "blank" << "blank/flagvalue";
        QTest::newRow("highlight") << "highlight" << "screenlight/Opacity";
    }
    // A cover's settings replace the settings file as a whole: a link at its
    // name is replaced, never written through, the other groups survive and
    // no temporary file stays.
    void coverSettingsGoThroughTheSafeSave()
    {
        QFETCH(QString, tool);
        QFETCH(QString, key);
        const QString file = m_app.filePath(QStringLiteral("SystemSetting.ini"));
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString shared = elsewhere.filePath(QStringLiteral("shared.ini"));
        // A group no cover uses, to show whether foreign entries get lost in the save.
        const QByteArray sharedBytes("[other]\nkept=5\n");
        {
            QFile f(shared);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(sharedBytes) == sharedBytes.size());
        }
        // QFile::link() does not replace an existing file, so the one left by an earlier test has
        // to go first.
        QFile::remove(file);
        QVERIFY(QFile::link(shared, file));
        // Taken with the link in place: replacing it by a file of the same name leaves the list
        // equal, while a leftover temporary file, even a hidden one, would change it.
        const QStringList before = QDir(m_app.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        QWidget *cover = tool == QLatin1String("blank") ? static_cast<QWidget *>(new Blank) : new COutScreen;
        // Leaves the deletion to the test, so the cover is completely gone before the files are
        // examined.
        cover->setAttribute(Qt::WA_DeleteOnClose, false);
        cover->show();
        QVERIFY(cover->close());
        delete cover;

        QVERIFY(!QFileInfo(file).isSymLink());
        QVERIFY(QFileInfo(file).isFile());
        QFile f(shared);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Writing through the link would have changed these bytes in the other folder.
        QCOMPARE(f.readAll(), sharedBytes);
        QSettings s(file, QSettings::IniFormat);
        // The value came from the linked file, so the old contents were read through the link and
        // carried into the new file.
        QCOMPARE(s.value(QStringLiteral("other/kept")).toInt(), 5);
        QVERIFY(s.contains(key));
        QCOMPARE(QDir(m_app.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }

    void highlightOpensBlackAndStoresChoices()
    {
        const QString file = m_app.filePath(QStringLiteral("SystemSetting.ini"));
        {
            QSettings s(file, QSettings::IniFormat);
            s.setValue(QStringLiteral("screenlight/BackgroundColor"), QColor(Qt::yellow));
            s.setValue(QStringLiteral("screenlight/gBool_LightFlag"), true);
        }
        auto *cover = new COutScreen;
        cover->show();
        // The stored yellow is ignored at opening, while the stored drawing mode in the next check
        // is respected.
        QCOMPARE(cover->colour(), QColor(0, 0, 0));
        QVERIFY(cover->isContiguous());
        cover->setsingalLight();
        QVERIFY(cover->close());
        QSettings s(file, QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("screenlight/gBool_LightFlag")).toBool(), false);
    }

    void curtainBands_data()
    {
        QTest::addColumn<int>("style");
        // Handles travel as plain numbers and are cast back in the test, so the enum needs no
        // metatype.
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QRect>("opening"); // empty: closed
        const int W = DesktopGrab::desktopRect().width(), H = DesktopGrab::desktopRect().height();
        // The opening already has one row, H / 2 - 1, before the handle moves. With H = 1080, 40
        // up gives rows 499 to 539, which are 41.
        QTest::newRow("upper up 40") << 1 << int(CPullScreen::Upper) << QPoint(0, -40)
                                     << QRect(0, H / 2 - 41, W, 41);
        QTest::newRow("upper not moved") << 1 << int(CPullScreen::Upper) << QPoint(0, 0)
                                         << QRect(0, H / 2 - 1, W, 1);
        QTest::newRow("upper into lower") << 1 << int(CPullScreen::Upper) << QPoint(0, 30) << QRect();
        // The lower band stops 64 pixels before the edge. With H = 1080 the opening starts at 539
        // and is 477 high, so it ends just before 1016 = 1080 - 64.
        QTest::newRow("lower past the edge") << 1 << int(CPullScreen::Lower) << QPoint(0, H)
                                             << QRect(0, H / 2 - 1, W, H - 64 - H / 2 + 1);
        QTest::newRow("right by 100") << 0 << int(CPullScreen::Right) << QPoint(100, 0)
                                      << QRect(W / 2 - 1, 0, 101, H);
        // The opening starts at column 63, however far the handle is pulled, and runs to the
        // middle: with W = 1920 it covers columns 63 to 959.
        QTest::newRow("left past the edge") << 0 << int(CPullScreen::Left) << QPoint(-W, 0)
                                            << QRect(63, 0, W / 2 - 63, H);
    }
    void curtainBands()
    {
        QFETCH(int, style);
        QFETCH(int, handle);
        QFETCH(QPoint, by);
        QFETCH(QRect, opening);
        CPullScreen curtain;
        curtain.setAttribute(Qt::WA_DeleteOnClose, false);
        curtain.style = style;
        curtain.show();
        curtain.setGeometry(DesktopGrab::desktopRect());
        // Comes after the style and the geometry, so that bands and handles are laid out for both.
        curtain.initStyle();
        const auto h = CPullScreen::Handle(handle);
        const QPoint grip = curtain.box(h).center();
        mouse(&curtain, QEvent::MouseButtonPress, grip);
        // The band follows the distance from the press, so gripping the handle in its centre adds
        // no offset.
        mouse(&curtain, QEvent::MouseMove, grip + by);
        mouse(&curtain, QEvent::MouseButtonRelease, grip + by);
        const QRegion whole(curtain.rect());
        // What the mask leaves out is the opening. A closed curtain must have a mask over the
        // whole window here; an empty mask would count as fully open.
        QCOMPARE(whole.subtracted(curtain.mask()), opening.isEmpty() ? QRegion() : QRegion(opening));
        // QRect::bottom() is the last row inside, so + 1 gives the first row below: the handles
        // touch without overlapping.
        if (opening.isEmpty())
            QCOMPARE(curtain.box(CPullScreen::Upper).bottom() + 1, curtain.box(CPullScreen::Lower).top());
    }

    void curtainFourSides()
    {
        CPullScreen curtain;
        curtain.setAttribute(Qt::WA_DeleteOnClose, false);
        curtain.style = 2;
        curtain.show();
        curtain.setGeometry(DesktopGrab::desktopRect());
        curtain.initStyle();
        // Handles are 64 pixels square and centred on their edge; with a width of 1920 this one
        // starts at 928.
        QCOMPARE(curtain.box(CPullScreen::Upper), QRect(m_W / 2 - 32, 0, 64, 64));
        QCOMPARE(curtain.box(CPullScreen::Right), QRect(m_W - 64, m_H / 2 - 32, 64, 64));
        const QPoint grip = curtain.box(CPullScreen::Upper).center();
        mouse(&curtain, QEvent::MouseButtonPress, grip);
        mouse(&curtain, QEvent::MouseMove, grip + QPoint(0, 100));
        mouse(&curtain, QEvent::MouseButtonRelease, grip + QPoint(0, 100));
        // In this style a handle pulls in its own edge: 100 down takes 100 from the top and leaves
        // the other sides alone.
        QCOMPARE(curtain.cover(), QRect(0, 100, m_W, m_H - 100));
        QVERIFY(!curtain.mask().contains(QPoint(5, 50)));
        // The handle's place is asked for again, since the first pull changed the area it belongs
        // to.
        const QPoint side = curtain.box(CPullScreen::Left).center();
        mouse(&curtain, QEvent::MouseButtonPress, side);
        mouse(&curtain, QEvent::MouseMove, side + QPoint(80, 0));
        mouse(&curtain, QEvent::MouseButtonRelease, side + QPoint(80, 0));
        // The second pull adds to the first: 80 off the left side, with the top still at 100.
        QCOMPARE(curtain.cover(), QRect(80, 100, m_W - 80, m_H - 100));
        // Pushing the top edge into the bottom one changes nothing.
        const QPoint top = curtain.box(CPullScreen::Upper).center();
        mouse(&curtain, QEvent::MouseButtonPress, top);
        mouse(&curtain, QEvent::MouseMove, top + QPoint(0, m_H));
        // Checked before the button is released, so the covered area must hold still during the
        // pull as well.
        QCOMPARE(curtain.cover(), QRect(80, 100, m_W - 80, m_H - 100));
        QCOMPARE(curtain.box(CPullScreen::Upper).bottom() + 1, curtain.box(CPullScreen::Lower).top());
        mouse(&curtain, QEvent::MouseButtonRelease, top + QPoint(0, m_H));
        // A double click goes to the next style and closes the curtain.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(400, 400), curtain.mapToGlobal(QPointF(400, 400)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&curtain, &dbl);
        // The styles go round: after 2 comes 0.
        QCOMPARE(curtain.style, 0);
        QVERIFY(curtain.mask().isEmpty());
        // Style 0 opens to the sides with the left and right handles, so it has no upper one.
        QVERIFY(curtain.box(CPullScreen::Upper).isNull());
    }

private:
    // Holds SystemSetting.ini, through which the tests hand stored values to the covers and read
    // them back.
    TestAppDir m_app;
    int m_W = 0;
    int m_H = 0;
};

QTEST_MAIN(TestCovers)
#include "tst_covers.moc"
