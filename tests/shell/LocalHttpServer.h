#pragma once

#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP/1.0 server on the loopback address for tests: a path maps
// to a status, a type and a body; every other path is 404. It listens on a
// free port, so tests using it need no port lock.
class LocalHttpServer : public QTcpServer
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray type = "application/octet-stream";
    };
    QHash<QString, Answer> answers;
    QStringList requested;

    LocalHttpServer() { listen(QHostAddress::LocalHost, 0); }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            const QByteArray request = socket->readAll();
            const QList<QByteArray> words = request.split(' ');
            const QString path = words.size() > 1 ? QString::fromLatin1(words.at(1)) : QString();
            requested << path;
            const Answer a = answers.value(path, Answer{404, "not here", "text/plain"});
            socket->write("HTTP/1.0 " + QByteArray::number(a.status) + " X\r\nContent-Type: " + a.type
                          + "\r\nContent-Length: " + QByteArray::number(a.body.size())
                          + "\r\nConnection: close\r\n\r\n" + a.body);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};
