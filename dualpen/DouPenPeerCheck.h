#pragma once

#include <QHostAddress>
#include <QString>

class QTcpSocket;

// Who may feed the second pen: only a program of the same user on this
// machine. Anything else could steer the board.
namespace DouPenPeerCheck {

// The uid owning the TCP socket whose local end is (localAddress, localPort)
// and remote end (remoteAddress, remotePort), looked up in a /proc/net/tcp
// table; -1 when the table has no such socket.
int socketOwnerUid(const QByteArray &procNetTcp, const QHostAddress &localAddress, quint16 localPort,
                   const QHostAddress &remoteAddress, quint16 remotePort);

// Whether an accepted connection may stay; on refusal `reason` says why.
// `procNetTcp` is the table to consult (read from /proc when empty) and
// `ownUid` our uid (getuid() when negative); both are there for tests.
bool accept(const QTcpSocket *socket, QString *reason, const QByteArray &procNetTcp = {},
            long ownUid = -1);

// A peer description fit for a log line: control and non-ASCII characters
// escaped.
QString escapedForLog(const QString &text);

} // namespace DouPenPeerCheck
