#pragma once

#include <QtGlobal>

#include <functional>

class QByteArray;
class QHostAddress;
class QUdpSocket;

// The local peers speak to us in datagrams; only programs on this machine
// may, and a datagram too large for its protocol is never read.
namespace LoopbackDatagrams
{
// 127.0.0.0/8 and ::1, also when an IPv4 address arrives mapped into IPv6.
bool isLocalSender(const QHostAddress &sender);

// Takes every datagram waiting on socket. One larger than maxSize leaves the
// queue unread; one from another machine goes to dropped (when given); the
// bytes of the rest go to take.
void readPending(QUdpSocket *socket, qint64 maxSize,
                 const std::function<void(const QByteArray &)> &take,
                 const std::function<void(const QHostAddress &)> &dropped = {});
} // namespace LoopbackDatagrams
