#pragma once

#include <QElapsedTimer>
#include <QWidget>

class DecodeThread;
class QTimer;
class QUdpSocket;
class Record;
class RecordRectWidget;

// The recorder's hidden control widget: it listens for the board program's
// commands on 127.0.0.1:1998, sends the heartbeat "#Con" to 127.0.0.1:1999
// every 500 ms, and runs one recording or one conversion.
class AVOperator : public QWidget
{
    Q_OBJECT
public:
    explicit AVOperator(QWidget *parent = nullptr);
    ~AVOperator() override;

    void Init();
    void Parse(const QByteArray &data);

    static constexpr quint16 commandPort = 1998;
    static constexpr quint16 boardPort = 1999;
    // Longer datagrams are no command of ours and are dropped unread.
    static constexpr qint64 maxDatagram = 8192;

public slots:
    void readPendingDatagrams();
    void sendCon();
    void updateRect();
    void confirmSuccess();

private:
    void send(const QByteArray &text);
    void startRecording(const QString &text);
    void endRecording();
    void startConversion(const QString &source);
    void finish();

    QUdpSocket *m_socket = nullptr;
    QTimer *m_heartbeat = nullptr;
    Record *m_record = nullptr;
    RecordRectWidget *m_rect = nullptr;
    DecodeThread *m_decode = nullptr;
    bool m_busy = false; // a recording or conversion was started
    QElapsedTimer m_lastCon;
};
