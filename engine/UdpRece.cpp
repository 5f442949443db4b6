/*
 * Turns text datagrams from a loopback socket into calls on the manager. Each datagram passes
 * through readPendingDatagrams to Parse, which hands "#KB" texts to ParseState and the first four
 * letters of others to runCommand. Pen-button presses take a longer way: runCommand stores the
 * press in the shared state, a KeyThread looks at it again later, and ParseKeyThread acts on the
 * shared res. Answers leave through sendToService. Repeat guards compare readings of m_clock,
 * which setClock must have set first.
 */
#include "engine/UdpRece.h"

#include "document/ExportRun.h"
#include "engine/EngineLog.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "services/LoopbackDatagrams.h"
#include "services/TkbNowSystemConfig.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QUdpSocket>
#include <QWidget>

// Written when a button datagram is parsed and read from KeyThread::run on another thread, hence
// atomic.
std::atomic<short> UdpRece::state{0};
UdpRece::PanelFactory UdpRece::panelFactory;
std::atomic<short> KeyThread::res{0};
std::atomic<int> KeyThread::holdWindowMs{500};

namespace {
// Kind of the eraser on the floating main tool bar.
constexpr int EraserKind = 73;
// A save datagram within this time of the previous one is a repeat.
constexpr qint64 SaveRepeatMs = 1000;
// Fixed-pen datagrams are obeyed only when more than this has passed.
constexpr qint64 PenRepeatMs = 1000;
}

UdpRece::UdpRece(QObject *parent)
    : QObject(parent)
{
    Init();
}

UdpRece::~UdpRece()
{
    // A QPointer is null once its panel has been destroyed elsewhere, and deleting null does
    // nothing.
    delete m_customTool.data();
    delete m_customProgram.data();
}

qint64 UdpRece::monotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

void UdpRece::Init()
{
    m_socket = new QUdpSocket(this);
    // Loopback only: the board service runs on this machine, and nothing
    // from the network may drive the board.
    if (!m_socket->bind(QHostAddress::LocalHost, ListenPort, QAbstractSocket::DontShareAddress))
        qCWarning(lcEngine) << "board-service link: cannot bind 127.0.0.1:" << ListenPort
                            << m_socket->errorString();
    connect(m_socket, &QUdpSocket::readyRead, this, &UdpRece::readPendingDatagrams);
    m_customTool = nullptr;
    m_customProgram = nullptr;
    setClock(nullptr);
}

// An empty clock selects monotonicMs. All three marks restart at the new clock's present, so
// readings of two clocks are never subtracted. The guards therefore count from here: with the
// clock set at 5000, a fixed pen is refused at 6000 and obeyed at 6001, while a save already
// passes at 6000.
void UdpRece::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(&UdpRece::monotonicMs);
    const qint64 now = m_clock();
    m_saveTime = now;
    m_penTime = now;
    m_stuTime = now;
}

bool UdpRece::isListening() const
{
    return m_socket && m_socket->state() == QAbstractSocket::BoundState;
}

// Uses a throwaway socket, so it works without an UdpRece object. The socket is freed by
// deleteLater, which needs an event loop in the calling thread.
void UdpRece::sendToService(const QString &text, QObject *socketParent)
{
    auto *socket = new QUdpSocket(socketParent);
    socket->writeDatagram(text.toUtf8(), QHostAddress::LocalHost, ServicePort);
    socket->deleteLater();
}

void UdpRece::SendCommand(const QString &text)
{
    sendToService(text, this);
}

bool UdpRece::canDoNowEvent() const
{
    return m_clock() - m_penTime > PenRepeatMs;
}

void UdpRece::setPreTime()
{
    m_penTime = m_clock();
}

bool UdpRece::canDoNowStuEvent() const
{
    return m_clock() - m_stuTime > PenRepeatMs;
}

void UdpRece::setStuPreTime()
{
    m_stuTime = m_clock();
}

// Looked up on each use and possibly null, so callers have to check it.
TGolbalManager *UdpRece::manager() const
{
    return m_manager ? m_manager : gServiceManager;
}

void UdpRece::readPendingDatagrams()
{
    LoopbackDatagrams::readPending(
        m_socket, MaxDatagramSize, [this](const QByteArray &bytes) { Parse(bytes); },
        [](const QHostAddress &sender) {
            qCDebug(lcEngine) << "board-service link: dropped datagram from" << sender;
        });
}

void UdpRece::Parse(const QByteArray &bytes)
{
    // The text ends at the first zero byte, as a C string would.
    const int zero = bytes.indexOf('\0');
    // Trimming drops a trailing line break, so "save", a newline and a zero byte still give
    // "save". A zero byte in first place gives an empty text, which is ignored.
    const QString text = QString::fromUtf8(zero >= 0 ? bytes.left(zero) : bytes).trimmed();
    if (text.isEmpty())
        return;
    // Handled before the manager check, so "#KB" messages are answered even while the windows are
    // still being created.
    if (text.startsWith(QLatin1String("#KB"))) {
        ParseState(text);
        return;
    }
    // Board commands are obeyed only once every window exists.
    TGolbalManager *m = manager();
    if (!m || !m->getbAllUIIsCreate())
        return;
    // While an export draws the lesson on another thread the lesson stays
    // as it is, as it does for the teacher behind the export's window; the
    // board's questions are still answered.
    if (ExportRun::running()) {
        if (text.left(4) == QLatin1String("bard"))
            ParseBoard();
        return;
    }
    // Only the first four characters count. A shorter text matches no command word, as they all
    // have four letters.
    runCommand(text.left(4));
}

// Expects a manager that is not null, which Parse has checked. An unknown word does nothing.
void UdpRece::runCommand(const QString &command)
{
    TGolbalManager *m = manager();
    const auto is = [&command](const char *word) { return command == QLatin1String(word); };
    static const char *const penSlots[] = {"bpen", "rpen", "lpen", "gpen"};
    static const char *const fixedPens[] = {"bped", "rped", "lped", "gped"};
    static const QColor fixedColours[] = {QColor(0, 0, 0), QColor(255, 0, 0), QColor(0, 0, 255),
                                          QColor(0, 255, 0)};

    if (is("anew")) {
        m->BlankPage_CallBack();
    } else if (is("save")) {
        const qint64 now = m_clock();
        if (now - m_saveTime < SaveRepeatMs) {
            // A refused repeat also moves the mark, so a burst saves once however long it lasts.
            // After a save marked at 5000, requests at 5800 and 6700 are refused, and one at 7700
            // passes because 1000 is not less than 1000.
            m_saveTime = now;
            return;
        }
        m->Save_CallBack();
        // The clock is read again so that the time spent saving does not use up the repeat window.
        m_saveTime = m_clock();
    } else if (is("prev")) {
        m->PrePage_CallBack();
    } else if (is("next")) {
        m->NextPage_CallBack();
    } else if (is("mous")) {
        m->Select_CallBack();
    } else if (is("moue")) {
        if (m->getMousePosIn() == 1)
            m->Select_CallBack();
    } else if (is("eare")) {
        m->Eraser_CallBack(true);
    } else if (is("earh")) {
        if (m->getMousePosIn() == 1)
            m->setDrawStyleFrmBoardMsg(EraserKind, 1);
    } else if (is("cust")) {
        togglePanel(true);
    } else if (is("cusp")) {
        togglePanel(false);
    } else if (is("elfc")) {
        // The state must be set before startKeyThread, because the KeyThread constructor copies it
        // as the press to watch.
        state = 1;
        ParseBoard();
        startKeyThread();
    } else if (is("elfd")) {
        ParseBoard();
        // A release starts no thread; the watch begun by the press finds this value when its time
        // is up.
        state = 2;
    } else if (is("elbc")) {
        ParseBoard();
        state = 3;
        startKeyThread();
    } else if (is("elbd")) {
        ParseBoard();
        state = 4;
    } else if (is("bard")) {
        ParseBoard();
    } else if (is("pend")) {
        TkbNowSystemConfig *config = m->getNowSystemConfig();
        if (m->getMousePosIn() == 1 && config && (config->nowMode == 2 || config->nowMode == 3)) {
            m->toSetSecToolPos(1);
            m->Pencil_CallBack(false);
        }
    } else {
        // The slot number ties the three tables together: slot 1 is "rpen", "rped" and red. Their
        // order must stay the same.
        for (int slot = 0; slot < 4; ++slot) {
            if (is(penSlots[slot])) {
                m->toSetColorFromBoard(m->getBoardColor(slot), false);
                return;
            }
            if (is(fixedPens[slot])) {
                // Unlike save, a refused datagram leaves the mark alone, so a steady stream still
                // gets through once more than a second has passed.
                if (!canDoNowEvent())
                    return;
                m->getBoardColor(slot);
                m->toSetColorFromBoard(fixedColours[slot], true);
                setPreTime();
                return;
            }
        }
    }
}

void UdpRece::ParseBoard()
{
    TGolbalManager *m = manager();
    const bool inBoard = m && m->getMousePosIn() != 0;
    sendToService(inBoard ? QStringLiteral("#KB@InBoardFrm") : QStringLiteral("#KB@NotInBoardFrm"),
                  this);
}

// The thread has no parent and deletes itself after finishing. ParseKeyThread reads the static res
// and not the thread object, so it does not matter which of the two happens first.
void UdpRece::startKeyThread()
{
    auto *thread = new KeyThread(nullptr);
    // Queued: the slot runs on this (the GUI) thread once the watch is over.
    connect(thread, &QThread::finished, this, &UdpRece::ParseKeyThread, Qt::QueuedConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void UdpRece::ParseKeyThread()
{
    TGolbalManager *m = manager();
    if (!m)
        return;
    TkbNowSystemConfig *config = m->getNowSystemConfig();
    const int mode = config ? config->nowMode : 0;
    const bool windowMode = config && config->windowMode;
    // In cases 3 and 4 windowMode decides what blocks the action: outside it a minimised or hidden
    // main window does, while inside it only case 3 is blocked, by a pointer position of 0.
    switch (KeyThread::res.load()) {
    case 1:
        if (mode != 2)
            m->Select_CallBack();
        break;
    case 2:
        if (!windowMode)
            m->MovePage_CallBack();
        break;
    case 3:
        if (!windowMode && m->isMainFrmMinOrHide())
            break;
        if (windowMode && m->getMousePosIn() == 0)
            break;
        // Without a configuration mode is 0, so the else branch runs and draws with kind 1.
        if (mode == 1)
            m->setDrawStyleFrmBoardMsg(EraserKind, 3);
        else
            m->setDrawStyleFrmBoardMsg(config ? config->lastDrawKind : 1, 1);
        break;
    case 4:
        if (windowMode || !m->isMainFrmMinOrHide())
            m->setDrawStyleFrmBoardMsg(EraserKind, 3);
        break;
    default:
        break;
    }
}

QWidget *UdpRece::openPanel(bool tools)
{
    if (!panelFactory)
        return nullptr;
    QWidget *panel = panelFactory(tools);
    if (!panel)
        return nullptr;
    panel->show();
    // Centred along the bottom fifth of the whole desktop.
    QRect desktop;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualGeometry();
    // Multiplying before dividing keeps the integer result exact to a pixel: a 600 wide panel on a
    // 1920 by 1080 desktop goes to x 660, y 864.
    panel->setGeometry((desktop.width() - panel->width()) / 2, 4 * desktop.height() / 5,
                       panel->width(), panel->height());
    return panel;
}

// The other panel is closed first, so the two are not open together. The same command a second
// time closes its own panel.
void UdpRece::togglePanel(bool tools)
{
    QPointer<QWidget> &mine = tools ? m_customTool : m_customProgram;
    QPointer<QWidget> &other = tools ? m_customProgram : m_customTool;
    delete other.data();
    other = nullptr;
    if (mine) {
        delete mine.data();
        mine = nullptr;
    } else {
        mine = openPanel(tools);
    }
}

// Rebuilds an open panel through the factory; a closed one stays closed.
void UdpRece::refresh()
{
    if (m_customProgram) {
        delete m_customProgram.data();
        m_customProgram = openPanel(false);
    }
    if (m_customTool) {
        delete m_customTool.data();
        m_customTool = openPanel(true);
    }
}

void UdpRece::ParseState(const QString &text)
{
    qDebug().noquote() << "message---> " << ('"' + printableForLog(text) + '"');

    // "#KB@A@B" gives command "A" and argument "B". With no second '@' both hold the same text, so
    // "#KB@StyleET" also reaches the model search.
    const int at = text.indexOf(QLatin1Char('@'));
    const QString rest = at >= 0 ? text.mid(at + 1) : text;
    const int at2 = rest.indexOf(QLatin1Char('@'));
    const QString command = at2 >= 0 ? rest.left(at2) : rest;
    const QString argument = at2 >= 0 ? rest.mid(at2 + 1) : rest;

    if (command == QLatin1String("IsStart"))
        sendToService(QStringLiteral("#KB@Start"));

    static const char *const models[] = {
        "StyleET",  "StyleETD",  "StyleETP", "StyleETPD",  "StylePS",
        "StylePSG", "StylePSD",  "StylePSDG", "StyleIR",    "StyleIRG",
        "StyleIRD", "StyleIRDG", "StyleIRXG", "StyleIRXDG", "StyleUI",
        "StyleLT",  "StyleLTFD", "StyleLTTD", "StyleDVT",   "StyleOI"};
    // The stored model is the table position plus one, from 1 for StyleET to 20 for StyleOI, so
    // reordering the table changes the numbers. The bound must match its length.
    for (int i = 0; i < 20; ++i) {
        if (argument == QLatin1String(models[i])) {
            if (gInterfaceMag)
                gInterfaceMag->boardModel = short(i + 1);
            break;
        }
    }
}

KeyThread::KeyThread(QObject *parent)
    : QThread(parent)
    , m_start(UdpRece::state.load())
{
}

// Runs on its own thread and touches only atomics and its own m_start. An unchanged state means
// held, the matching release means clicked: pressed with 1 and released after 200 ms, the state
// reads 2 at 500 ms and res becomes 2.
void KeyThread::run()
{
    const short start = m_start;
    QThread::msleep(holdWindowMs.load());
    const short end = UdpRece::state.load();
    if (start == 1 && (end == 1 || end == 2))
        res = end == 1 ? 1 : 2;
    else if (start == 3 && (end == 3 || end == 4))
        res = end == 3 ? 3 : 4;
}
