#pragma once

#include "dualpen/DouPenRecord.h"

#include <QAbstractSocket>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

class QTcpSocket;
class CDouPenEvent;

// The second pen's link to the board service: a one-connection TCP server on
// the loopback address, announced to (and later signed off from) the board
// service by datagram. Every complete record read is replayed at once.
class CDouPenTCP : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 9998;
    static constexpr quint16 BoardServicePort = 9999;

    explicit CDouPenTCP(QObject *parent = nullptr, quint16 port = DefaultPort,
                        quint16 servicePort = BoardServicePort);
    ~CDouPenTCP() override;

    CDouPenEvent *translator() const { return m_translator; }
    bool isListening() const { return m_server.isListening(); }
    bool isConnected() const { return m_connection != nullptr; }
    // Bytes of a record not complete yet.
    int bufferedBytes() const { return m_buffer.pendingBytes(); }
    quint16 port() const { return m_port; }
    // Replaces the peer check (tests); returns true to accept.
    void setPeerCheck(std::function<bool(const QTcpSocket *, QString *)> check) { m_check = std::move(check); }

    void getDataInfo(const DouPenMessage &record);

signals:
    // Every record handed to the translator, in order (for observers).
    void recordReplayed(const DouPenMessage &record);
    void peerRejected(const QString &why);

private slots:
    void acceptConnection();
    void updateProgress();
    void displayError(QAbstractSocket::SocketError error);

private:
    void sendDatagram(const QByteArray &text);

    QTcpServer m_server;
    QPointer<QTcpSocket> m_connection;
    DouPenRecordBuffer m_buffer;
    CDouPenEvent *m_translator = nullptr;
    quint16 m_port;
    quint16 m_servicePort;
    std::function<bool(const QTcpSocket *, QString *)> m_check;
};
