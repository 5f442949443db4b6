#include "classroom/Blank.h"
#include "classroom/GroupBox.h"
#include "classroom/customtext.h"
#include "classroom/setdisplaytime.h"
#include "services/CMultiLanguage.h"
#include "tests/common/TestAppDir.h"
#include "tests/common/TestTiming.h"
#include "tests/common/X11PrivateScreen.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <X11/extensions/XI2.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

// The black screen's boxes under a real window manager: a click on the cover
// beside an open box leaves the box above the cover with the keyboard, and
// the cover answers again once the box is answered. On a screen of its own
// under openbox (see X11PrivateScreen.h); clicks and keys go through XTest.

using namespace X11PrivateScreen;

namespace {

QPoint centreOf(const QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

// Counts the pointer buttons let go over this program's windows. A click on
// a window goes to the window manager first (it focuses and raises on a
// press), and reaches the program only once the window manager has done so.
// Qt takes the pointer through the input extension where the server has it.
class ButtonsSeen : public QAbstractNativeEventFilter
{
public:
    ButtonsSeen()
    {
        int event = 0, error = 0;
        if (!XQueryExtension(display(), "XInputExtension", &m_input, &event, &error))
            m_input = -1;
        qApp->installNativeEventFilter(this);
    }
    ~ButtonsSeen() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const int kind = event->response_type & ~0x80;
        if (kind == XCB_BUTTON_RELEASE)
            ++released;
        if (kind == XCB_GE_GENERIC) {
            const auto *generic = static_cast<const xcb_ge_generic_event_t *>(message);
            if (generic->extension == m_input && generic->event_type == XI_ButtonRelease)
                ++released;
        }
        return false;
    }
    int released = 0;

private:
    int m_input = -1;
};

// What the test saw while the box was open.
struct Seen
{
    QPointer<QWidget> box;
    QString kind;
    bool boxAboveAtFirst = false;
    bool boxAboveAfterClick = false;
    bool keyboardInBoxAfterClick = false;
    bool coverStillOpen = false;
    bool closedByEscape = false;
    QString failure;
};

} // namespace

class TestBlankX11 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_app.isValid());
        QVERIFY(display());
        gLanguage = new CMultiLanguage;
        // The board's own window is there, as in class: the cover and its
        // boxes belong to the same program.
        m_board.setWindowTitle(QStringLiteral("Board"));
        m_board.resize(800, 600);
        m_board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_board));
    }
    void cleanupTestCase()
    {
        delete gLanguage;
        gLanguage = nullptr;
    }

    void clickBesideBoxKeepsItAbove_data();
    void clickBesideBoxKeepsItAbove();

private:
    TestAppDir m_app;
    QWidget m_board;
};

void TestBlankX11::clickBesideBoxKeepsItAbove_data()
{
    QTest::addColumn<QString>("box");
    // The cover as it opens, and gone full screen (after a display time or
    // a font was chosen once).
    QTest::addColumn<bool>("fullScreen");
    for (const bool full : {false, true}) {
        const char *state = full ? "full screen" : "as opened";
        QTest::addRow("own text, cover %s", state) << "text" << full;
        QTest::addRow("display time, cover %s", state) << "time" << full;
    }
}

void TestBlankX11::clickBesideBoxKeepsItAbove()
{
    QFETCH(QString, box);
    QFETCH(bool, fullScreen);
    QPointer<Blank> cover = new Blank;
    cover->show();
    QVERIFY(QTest::qWaitForWindowExposed(cover.data()));
    if (fullScreen) {
        cover->showFullScreen();
        QVERIFY(QTest::qWaitFor([&] { return cover->windowState().testFlag(Qt::WindowFullScreen); },
                                kWindowWaitMs));
        QTest::qWait(300);
    }

    // Acts while the box runs; whatever happens, the box is answered in the
    // end, so the test never hangs on it.
    Seen seen;
    QTimer::singleShot(0, cover.data(), [&] {
        const bool shown = QTest::qWaitFor(
            [&] {
                QWidget *modal = QApplication::activeModalWidget();
                return modal && modal != cover && modal->isVisible() && modal->windowHandle()
                    && modal->windowHandle()->isExposed() && stackingIndex(modal) >= 0;
            },
            kWindowWaitMs);
        seen.box = QApplication::activeModalWidget();
        if (!shown || !seen.box) {
            seen.failure = QStringLiteral("no box came up");
        } else {
            seen.kind = QString::fromLatin1(seen.box->metaObject()->className());
            QTest::qWait(300);
            seen.boxAboveAtFirst = stackingIndex(seen.box) > stackingIndex(cover);
            // Beside the box, clear of the cover's buttons: at the left edge
            // halfway down. Once the click has come through the window
            // manager, the box comes (or stays) above with the keyboard.
            ButtonsSeen buttons;
            realClick(QPoint(cover->geometry().left() + 40, cover->geometry().center().y()), 1, 0);
            const auto boxAbove = [&] { return seen.box && stackingIndex(seen.box) > stackingIndex(cover); };
            const auto keyboardInBox = [&] {
                return seen.box && QGuiApplication::focusWindow() == seen.box->windowHandle();
            };
            if (!QTest::qWaitFor([&] { return buttons.released > 0; }, kWindowWaitMs)) {
                seen.failure = QStringLiteral("the click never came through the window manager");
            } else {
                (void)QTest::qWaitFor([&] { return boxAbove() && keyboardInBox(); }, kWindowWaitMs);
                seen.boxAboveAfterClick = boxAbove();
                seen.keyboardInBoxAfterClick = keyboardInBox();
            }
            seen.coverStillOpen = cover && cover->isVisible();
            realKey(XK_Escape, 0);
            seen.closedByEscape =
                QTest::qWaitFor([&] { return !seen.box || !seen.box->isVisible(); }, kWindowWaitMs);
        }
        if (seen.box && seen.box->isVisible())
            static_cast<QDialog *>(seen.box.data())->reject();
    });
    if (box == QLatin1String("text"))
        cover->setcustomtext();
    else
        cover->settime();

    QVERIFY2(seen.failure.isEmpty(), qPrintable(seen.failure));
    QCOMPARE(seen.kind, box == QLatin1String("text") ? QStringLiteral("customtext")
                                                     : QStringLiteral("setdisplaytime"));
    QVERIFY(seen.boxAboveAtFirst);
    QVERIFY(seen.coverStillOpen);
    QVERIFY2(seen.boxAboveAfterClick, "the click beside the box put the cover over it");
    QVERIFY2(seen.keyboardInBoxAfterClick, "the click beside the box left the keyboard with the blocked cover");
    QVERIFY2(seen.closedByEscape, "Escape did not reach the box");
    QVERIFY(cover && cover->isVisible());
    QVERIFY(!cover->isLocked());

    // The cover answers again: its menu button opens the menu, Escape
    // closes it, and its close button closes the cover.
    bool menuOpened = false;
    QTimer watch;
    watch.setInterval(50);
    connect(&watch, &QTimer::timeout, cover.data(), [&] {
        QWidget *menu = QApplication::activePopupWidget();
        if (!qobject_cast<QMenu *>(menu) || !menu->isVisible())
            return;
        watch.stop();
        menuOpened = true;
        QTest::qWait(200);
        realKey(XK_Escape);
        if (QWidget *still = QApplication::activePopupWidget())
            still->close();
    });
    watch.start();
    realClick(centreOf(cover->buttonBox()->pushButton));
    QVERIFY(QTest::qWaitFor([&] { return menuOpened && !QApplication::activePopupWidget(); }, kWindowWaitMs));
    watch.stop();
    QVERIFY(cover && cover->isVisible());
    realClick(centreOf(cover->buttonBox()->pushButton_2));
    QTRY_VERIFY_WITH_TIMEOUT(cover.isNull(), kWindowWaitMs);
}

int main(int argc, char **argv)
{
    if (!inPrivateScreen())
        return runOnPrivateScreen(argc, argv);
    QApplication app(argc, argv);
    TestBlankX11 tests;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_blank_x11.moc"
