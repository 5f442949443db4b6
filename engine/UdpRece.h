#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

class QUdpSocket;

// The link to the board service, the companion program of the board hardware:
// text datagrams in on 127.0.0.1:10000, out to 127.0.0.1:9999.
class UdpRece : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 ListenPort = 10000;
    static constexpr quint16 ServicePort = 9999;
    // No message of the board service comes near this; anything longer is
    // not one of its datagrams and is dropped unread.
    static constexpr qint64 MaxDatagramSize = 1024;

    explicit UdpRece(QObject *parent = nullptr);
    ~UdpRece() override;

    void Init();
    bool isListening() const;

    void SendCommand(const QString &text);
    // Sends one datagram to the board service from a socket made for it.
    static void sendToService(const QString &text, QObject *socketParent = nullptr);

    void Parse(const QByteArray &text);
    void ParseState(const QString &text);
    void toParseStr(const QString &text) { ParseState(text); }

    float getPreTime() const { return m_penTime; }
    bool canDoNowEvent() const;
    void setPreTime();
    bool canDoNowStuEvent() const;
    void setStuPreTime();
    void toStartDouPenWhileStart() {}

    static short state;

    static float secondOfDay();

public slots:
    void readPendingDatagrams();

private:
    QUdpSocket *m_socket = nullptr;
    float m_saveTime = 0;
    float m_penTime = 0;
    float m_stuTime = 0;
};
