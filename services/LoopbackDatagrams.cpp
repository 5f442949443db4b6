/*
 * Empties a UDP socket's queue and hands on only what local programs sent. Size is checked before
 * a datagram is read, the sender afterwards, because the address arrives with the datagram.
 */
#include "services/LoopbackDatagrams.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

namespace LoopbackDatagrams
{
bool isLocalSender(const QHostAddress &sender)
{
    bool isV4 = false;
    const quint32 v4 = sender.toIPv4Address(&isV4);
    return sender.isLoopback() || (isV4 && (v4 >> 24) == 127);
}

void readPending(QUdpSocket *socket, qint64 maxSize,
                 const std::function<void(const QByteArray &)> &take,
                 const std::function<void(const QHostAddress &)> &dropped)
{
    while (socket->hasPendingDatagrams()) {
        // Size of the next datagram in the queue, known without reading it.
        const qint64 size = socket->pendingDatagramSize();
        if (size < 0 || size > maxSize) {
            // Read it into nothing so that it leaves the queue.
            socket->readDatagram(nullptr, 0);
            continue;
        }
        const QNetworkDatagram datagram = socket->receiveDatagram(size);
        if (!isLocalSender(datagram.senderAddress())) {
            if (dropped)
                dropped(datagram.senderAddress());
            continue;
        }
        take(datagram.data());
    }
}
} // namespace LoopbackDatagrams
