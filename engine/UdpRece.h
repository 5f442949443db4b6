#pragma once

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <functional>

class QUdpSocket;
class TGolbalManager;

// The link to the board service, the companion program of the board hardware:
// text datagrams in on 127.0.0.1:10000, out to 127.0.0.1:9999. The service
// cannot be changed and speaks no authentication, so the link accepts only
// loopback senders and only the fixed command words below.
class UdpRece : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 ListenPort = 10000;
    static constexpr quint16 ServicePort = 9999;
    // No message of the board service comes near this; anything longer is
    // not one of its datagrams and is dropped unread.
    static constexpr qint64 MaxDatagramSize = 1024;

    // Milliseconds on a monotonic clock; tests replace it.
    using Clock = std::function<qint64()>;
    // Opens a custom panel (true: custom tools, false: custom programs).
    using PanelFactory = std::function<QWidget *(bool tools)>;

    explicit UdpRece(QObject *parent = nullptr);
    ~UdpRece() override;

    void Init();
    bool isListening() const;

    void SendCommand(const QString &text);
    // Sends one datagram to the board service from a socket made for it.
    static void sendToService(const QString &text, QObject *socketParent = nullptr);

    void Parse(const QByteArray &text);
    void ParseState(const QString &text);
    void ParseBoard();
    void toParseStr(const QString &text) { ParseState(text); }
    void refresh();

    bool canDoNowEvent() const;
    void setPreTime();
    bool canDoNowStuEvent() const;
    void setStuPreTime();
    void toStartDouPenWhileStart() {}

    void setClock(Clock clock);
    static qint64 monotonicMs();
    // The manager the commands act on; gServiceManager unless a test sets one.
    void setManager(TGolbalManager *manager) { m_manager = manager; }
    static PanelFactory panelFactory;
    QWidget *customToolPanel() const { return m_customTool; }
    QWidget *customProgramPanel() const { return m_customProgram; }

    // Last pen-button message: 1 first pressed, 2 first released, 3 second
    // pressed, 4 second released.
    static std::atomic<short> state;

public slots:
    void readPendingDatagrams();
    void ParseKeyThread();

private:
    TGolbalManager *manager() const;
    void runCommand(const QString &command);
    void startKeyThread();
    void togglePanel(bool tools);
    QWidget *openPanel(bool tools);

    QUdpSocket *m_socket = nullptr;
    Clock m_clock;
    qint64 m_saveTime = 0;
    qint64 m_penTime = 0;
    qint64 m_stuTime = 0;
    TGolbalManager *m_manager = nullptr;
    QPointer<QWidget> m_customTool;
    QPointer<QWidget> m_customProgram;
};

// Tells a held pen button from a clicked one: the button state is read at
// the press and again half a second later.
class KeyThread : public QThread
{
    Q_OBJECT
public:
    explicit KeyThread(QObject *parent = nullptr);

    // 1 first button held, 2 first clicked, 3 second held, 4 second clicked.
    static std::atomic<short> res;
    // How long a press is watched; tests shorten it.
    static std::atomic<int> holdWindowMs;

protected:
    void run() override;

private:
    // Taken when the press arrives, so a quick release cannot overtake the
    // thread's start.
    short m_start = 0;
};
