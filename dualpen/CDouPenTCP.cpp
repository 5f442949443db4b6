#include "dualpen/CDouPenTCP.h"

#include "dualpen/CDouPenEvent.h"
#include "dualpen/DouPenPeerCheck.h"

#include <QDebug>
#include <QTcpSocket>
#include <QUdpSocket>

CDouPenTCP::CDouPenTCP(QObject *parent, quint16 port, quint16 servicePort)
    : QObject(parent)
    , m_port(port)
    , m_servicePort(servicePort)
{
    // Loopback only: the board service runs on this machine.
    m_server.listen(QHostAddress::LocalHost, m_port);
    connect(&m_server, &QTcpServer::newConnection, this, &CDouPenTCP::acceptConnection);
    m_translator = new CDouPenEvent(nullptr);
    m_check = [](const QTcpSocket *socket, QString *why) { return DouPenPeerCheck::accept(socket, why); };
    sendDatagram("#KB@StartDualSplit@" + QByteArray::number(m_port));
}

CDouPenTCP::~CDouPenTCP()
{
    qDebug() << "Free CDouPenTCP Start...";
    sendDatagram("#KB@ShutDownDual" + QByteArray::number(m_port));
    delete m_translator;
    m_translator = nullptr;
    qDebug() << "Free CDouPenTCP End...";
}

void CDouPenTCP::sendDatagram(const QByteArray &text)
{
    auto *udp = new QUdpSocket;
    udp->writeDatagram(text, QHostAddress::LocalHost, m_servicePort);
    udp->deleteLater();
}

void CDouPenTCP::acceptConnection()
{
    while (m_server.hasPendingConnections()) {
        QTcpSocket *socket = m_server.nextPendingConnection();
        QString why;
        if (m_connection || !m_check(socket, &why)) {
            if (m_connection)
                why = QStringLiteral("a pen is already connected");
            const QString peer = DouPenPeerCheck::escapedForLog(
                QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort()));
            qWarning().noquote() << "Second pen: refused" << peer << "-" << why;
            emit peerRejected(why);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_connection = socket;
        connect(socket, &QTcpSocket::readyRead, this, &CDouPenTCP::updateProgress);
        connect(socket, &QAbstractSocket::errorOccurred, this, &CDouPenTCP::displayError);
        // Only a peer that passed the checks ends listening, so a stranger
        // cannot lock the board service out.
        m_server.close();
        if (socket->bytesAvailable() > 0)
            updateProgress();
    }
}

void CDouPenTCP::updateProgress()
{
    // The link may be destroyed by what a record does (the pen pressing the
    // exit button); the window is deleted later, so `this` stays valid here.
    while (m_connection && m_connection->bytesAvailable() > 0) {
        const QList<DouPenMessage> records = m_buffer.feed(m_connection->readAll());
        for (const DouPenMessage &record : records)
            getDataInfo(record);
    }
}

void CDouPenTCP::getDataInfo(const DouPenMessage &record)
{
    if (m_translator)
        m_translator->toResolveMessage(record);
    emit recordReplayed(record);
}

void CDouPenTCP::displayError(QAbstractSocket::SocketError)
{
}
