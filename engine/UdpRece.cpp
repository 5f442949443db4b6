#include "engine/UdpRece.h"

#include "engine/EngineLog.h"
#include "engine/Globals.h"

#include <QNetworkDatagram>
#include <QTime>
#include <QUdpSocket>

short UdpRece::state = 0;

UdpRece::UdpRece(QObject *parent)
    : QObject(parent)
{
    Init();
}

UdpRece::~UdpRece() = default;

void UdpRece::Init()
{
    m_socket = new QUdpSocket(this);
    // Loopback only: the board service runs on this machine, and nothing
    // from the network may drive the board.
    if (!m_socket->bind(QHostAddress::LocalHost, ListenPort, QAbstractSocket::DontShareAddress))
        qCWarning(lcEngine) << "board-service link: cannot bind 127.0.0.1:" << ListenPort
                            << m_socket->errorString();
    connect(m_socket, &QUdpSocket::readyRead, this, &UdpRece::readPendingDatagrams);
    const float now = secondOfDay();
    m_saveTime = now;
    m_penTime = now;
    m_stuTime = now;
}

bool UdpRece::isListening() const
{
    return m_socket && m_socket->state() == QAbstractSocket::BoundState;
}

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

float UdpRece::secondOfDay()
{
    const QTime t = QTime::currentTime();
    return float(t.hour() * 3600 + t.minute() * 60 + t.second());
}

bool UdpRece::canDoNowEvent() const
{
    return secondOfDay() - m_penTime > 1;
}

void UdpRece::setPreTime()
{
    m_penTime = secondOfDay();
}

bool UdpRece::canDoNowStuEvent() const
{
    return secondOfDay() - m_stuTime > 1;
}

void UdpRece::setStuPreTime()
{
    m_stuTime = secondOfDay();
}

void UdpRece::readPendingDatagrams()
{
    while (m_socket->hasPendingDatagrams()) {
        const qint64 size = m_socket->pendingDatagramSize();
        if (size < 0 || size > MaxDatagramSize) {
            // Read it into nothing so that it leaves the queue.
            m_socket->readDatagram(nullptr, 0);
            continue;
        }
        const QNetworkDatagram datagram = m_socket->receiveDatagram(size);
        const QHostAddress sender = datagram.senderAddress();
        bool isV4 = false;
        const quint32 v4 = sender.toIPv4Address(&isV4);
        const bool loopback = sender.isLoopback() || (isV4 && (v4 >> 24) == 127);
        if (!loopback) {
            qCDebug(lcEngine) << "board-service link: dropped datagram from" << sender;
            continue;
        }
        Parse(datagram.data());
    }
}

void UdpRece::Parse(const QByteArray &bytes)
{
    // The text ends at the first zero byte, as a C string would.
    const int zero = bytes.indexOf('\0');
    const QString text = QString::fromUtf8(zero >= 0 ? bytes.left(zero) : bytes).trimmed();
    if (text.isEmpty())
        return;
    if (text.startsWith(QLatin1String("#KB"))) {
        ParseState(text);
        return;
    }
    // Board commands are obeyed only once every window exists; the command
    // table itself is not wired up yet, so they are dropped here.
    qCDebug(lcEngine).noquote() << "board-service link: command not handled"
                                << ('"' + printableForLog(text.left(4)) + '"');
}

void UdpRece::ParseState(const QString &text)
{
    qDebug().noquote() << "message---> " << ('"' + printableForLog(text) + '"');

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
    for (int i = 0; i < 20; ++i) {
        if (argument == QLatin1String(models[i])) {
            if (gInterfaceMag)
                gInterfaceMag->boardModel = short(i + 1);
            break;
        }
    }
}
