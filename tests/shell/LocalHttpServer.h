#pragma once

#include <QHash>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

// A small HTTP server on the loopback address for tests: a path maps
// to a status, a type and a body; every other path is 404. It listens on a
// free port, so tests using it need no port lock.
//
// It also stands in for other machines: made the process's HTTP proxy
// (`QNetworkProxy::setApplicationProxy`), it receives every plain-http
// request, and an answer keyed by a full address
// ("http://mirror.example/a.zip") is what that "remote" host serves. `useTls()` makes it an https server with a test certificate for
// 127.0.0.1 that `trustTestCertificate()` makes the process accept.
class LocalHttpServer : public QTcpServer
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray type = "application/octet-stream";
        QByteArray location;    // a Location header, for redirects
        int delayMs = 0;        // the answer waits this long
        bool withLength = true; // without, the body ends when the connection closes
    };
    QHash<QString, Answer> answers;
    QStringList requested;

    LocalHttpServer() { listen(QHostAddress::LocalHost, 0); }

    QString url(const QString &path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(tls ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(serverPort())
            .arg(path);
    }

    void useTls() { tls = true; }

    static QSslCertificate testCertificate()
    {
        // Self-signed for 127.0.0.1 and localhost, valid 2000 to 2100; used
        // by tests only, never by the program.
        return QSslCertificate(QByteArrayLiteral(
            "-----BEGIN CERTIFICATE-----\n"
            "MIIBZzCCAQ2gAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w\n"
            "LjEwIBcNMDAwMTAxMDAwMDAwWhgPMjEwMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM\n"
            "CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABBb1OYkHUakJFsET\n"
            "4jVr2w/w1VR/YNIyzXWW8aMq0/p5sOjV5/ZI+Y6rb/6FYanChMXLTcLJxiqUtwQA\n"
            "QccVOg2jTjBMMBoGA1UdEQQTMBGHBH8AAAGCCWxvY2FsaG9zdDAPBgNVHRMBAf8E\n"
            "BTADAQH/MB0GA1UdDgQWBBRuZpGBIx4B7RivkFyndvDVVV0/NDAKBggqhkjOPQQD\n"
            "AgNIADBFAiEAjkUOrH0e2slcVHVdc2ohBVTs9wLKJ9FyViz68hqgdIoCICtGrrps\n"
            "TnjKNZsAsI9YZBAKgxhr75h5JDLinNJ9G8jC\n"
            "-----END CERTIFICATE-----\n"));
    }
    static QSslKey testKey()
    {
        return QSslKey(QByteArrayLiteral(
                           "-----BEGIN PRIVATE KEY-----\n"
                           "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg2LaY1nHMtxuD2VBQ\n"
                           "VQgcjg86RLRvZQMO2UbJlBIwCNahRANCAAQW9TmJB1GpCRbBE+I1a9sP8NVUf2DS\n"
                           "Ms11lvGjKtP6ebDo1ef2SPmOq2/+hWGpwoTFy03CycYqlLcEAEHHFToN\n"
                           "-----END PRIVATE KEY-----\n"),
                       QSsl::Ec);
    }
    static void trustTestCertificate()
    {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.addCaCertificate(testCertificate());
        QSslConfiguration::setDefaultConfiguration(conf);
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        QTcpSocket *socket = nullptr;
        if (tls) {
            auto *ssl = new QSslSocket(this);
            ssl->setSocketDescriptor(handle);
            ssl->setLocalCertificate(testCertificate());
            ssl->setPrivateKey(testKey());
            ssl->startServerEncryption();
            socket = ssl;
        } else {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(handle);
        }
        // Answers with a length keep the connection open, as HTTP/1.1
        // servers do: a client that follows a redirect may ask again on it.
        auto pending = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, pending] {
            pending->append(socket->readAll());
            int end;
            while ((end = pending->indexOf("\r\n\r\n")) >= 0) {
                const QByteArray request = pending->left(end);
                pending->remove(0, end + 4);
                answer(socket, request);
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void answer(QTcpSocket *socket, const QByteArray &request)
    {
        const QList<QByteArray> words = request.split(' ');
        QString path = words.size() > 1 ? QString::fromLatin1(words.at(1)) : QString();
        // A proxied request names the whole address; one for this server
        // itself is looked up by its path.
        const QUrl asked(path);
        if (asked.scheme() == QLatin1String("http") && asked.host() == QLatin1String("127.0.0.1")
            && asked.port() == serverPort())
            path = asked.path();
        requested << path;
        const Answer a = answers.value(path, Answer{404, "not here", "text/plain"});
        auto send = [socket, a] {
            QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: " + a.type + "\r\n";
            if (a.withLength)
                head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
            else
                head += "Connection: close\r\n";
            if (!a.location.isEmpty())
                head += "Location: " + a.location + "\r\n";
            socket->write(head + "\r\n");
            socket->write(a.body);
            if (!a.withLength)
                socket->disconnectFromHost();
        };
        if (a.delayMs > 0)
            QTimer::singleShot(a.delayMs, socket, send);
        else
            send();
    }

    bool tls = false;
};
