#include "dualpen/DouPenPeerCheck.h"

#include <QFile>
#include <QTcpSocket>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace DouPenPeerCheck {

namespace {

// /proc/net/tcp writes an IPv4 address as the 32-bit value in host (little
// endian) order and the port big endian, both in upper-case hex.
QByteArray procEndpoint(const QHostAddress &address, quint16 port)
{
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    if (!ok)
        return {};
    const quint32 swapped = ((v4 & 0xff) << 24) | ((v4 & 0xff00) << 8) | ((v4 >> 8) & 0xff00) | (v4 >> 24);
    return QByteArray::number(swapped, 16).rightJustified(8, '0').toUpper() + ':'
           + QByteArray::number(port, 16).rightJustified(4, '0').toUpper();
}

} // namespace

int socketOwnerUid(const QByteArray &procNetTcp, const QHostAddress &localAddress, quint16 localPort,
                   const QHostAddress &remoteAddress, quint16 remotePort)
{
    const QByteArray local = procEndpoint(localAddress, localPort);
    const QByteArray remote = procEndpoint(remoteAddress, remotePort);
    if (local.isEmpty() || remote.isEmpty())
        return -1;
    const QList<QByteArray> lines = procNetTcp.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines.at(i).simplified().split(' ');
        // sl local rem st tx:rx tr:when retrnsmt uid ...
        if (f.size() < 8)
            continue;
        if (f.at(1).toUpper() == local && f.at(2).toUpper() == remote) {
            bool ok = false;
            const int uid = f.at(7).toInt(&ok);
            return ok ? uid : -1;
        }
    }
    return -1;
}

bool accept(const QTcpSocket *socket, QString *reason, const QByteArray &procNetTcp, long ownUid)
{
    const QHostAddress peer = socket->peerAddress();
    if (!peer.isLoopback()) {
        if (reason)
            *reason = QStringLiteral("not a loopback peer");
        return false;
    }
#ifdef Q_OS_LINUX
    QByteArray table = procNetTcp;
    if (table.isEmpty()) {
        QFile file(QStringLiteral("/proc/net/tcp"));
        if (file.open(QIODevice::ReadOnly))
            table = file.readAll();
    }
    if (ownUid < 0)
        ownUid = long(getuid());
    // The peer's own socket has its address pair the other way round.
    const int uid = socketOwnerUid(table, peer, socket->peerPort(), socket->localAddress(),
                                   socket->localPort());
    if (uid < 0) {
        if (reason)
            *reason = QStringLiteral("owner of the peer socket not found");
        return false;
    }
    if (uid != ownUid) {
        if (reason)
            *reason = QStringLiteral("peer socket belongs to uid %1").arg(uid);
        return false;
    }
#else
    Q_UNUSED(procNetTcp);
    Q_UNUSED(ownUid);
#endif
    return true;
}

QString escapedForLog(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != QLatin1Char('\\'))
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

} // namespace DouPenPeerCheck
