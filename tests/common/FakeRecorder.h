#pragma once

#include "classroom/CScreenRecordToolBar.h"

#include <QDir>
#include <QFile>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

// Plays Capturo's side of the protocol on 127.0.0.1:1998: heartbeats while
// alive, and on "#En" or "#Tr" writes its result, falls silent and lets the
// stand-in process end with the chosen exit code. Tests using it hold the
// recorder ports' resource lock.
class FakeRecorder : public QObject
{
public:
    bool writeResult = true;
    bool answer = true;
    QString tempDir;
    QString stopFile;
    QList<QByteArray> received;

    FakeRecorder()
    {
        bound = socket.bind(QHostAddress::LocalHost, 1998);
        connect(&socket, &QUdpSocket::readyRead, this, [this] {
            while (socket.hasPendingDatagrams()) {
                const QByteArray text = socket.receiveDatagram().data();
                received.append(text);
                if (text.startsWith("#En") && !converting)
                    finish("tt.avi", "fresh recording");
                else if (text.startsWith("#Tr")) {
                    converting = true;
                    QTimer::singleShot(100, this, [this] {
                        send("#Tok");
                        finish("ll.swf", "fresh swf");
                    });
                }
            }
        });
        connect(&beat, &QTimer::timeout, this, [this] {
            if (answer && alive)
                send("#Con");
        });
        beat.start(30);
    }
    void send(const QByteArray &text)
    {
        QUdpSocket out;
        out.writeDatagram(text, QHostAddress::LocalHost, 1999);
    }
    void finish(const char *name, const QByteArray &content)
    {
        if (writeResult) {
            QFile f(tempDir + QLatin1Char('/') + QLatin1String(name));
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(content);
        }
        alive = false;
        QFile stop(stopFile);
        stop.open(QIODevice::WriteOnly);
    }
    bool hasStart() const
    {
        for (const QByteArray &t : received)
            if (t.startsWith("#Re@"))
                return true;
        return false;
    }

    QUdpSocket socket;
    QTimer beat;
    bool bound = false;
    bool alive = true;
    bool converting = false;
};

// Points a recording bar at the fake recorder: a stand-in process that ends
// once the fake has finished, a temp folder of its own, a clock that runs a
// quarter second per look (a 10 s wait takes a fraction of a second) and
// message boxes collected instead of shown.
struct FakeRecorderRig
{
    QTemporaryDir dir;
    FakeRecorder peer;
    qint64 fakeNow = 0;
    QStringList messages;
    QString target;

    void wire(CScreenRecordToolBar &bar, int exitCode = 0)
    {
        QDir().mkpath(dir.filePath(QStringLiteral("temp")));
        peer.tempDir = dir.filePath(QStringLiteral("temp"));
        peer.stopFile = dir.filePath(QStringLiteral("stop"));
        target = dir.filePath(QStringLiteral("lesson.avi"));
        auto &h = bar.hooks();
        h.tempDir = peer.tempDir;
        h.program = QStringLiteral("/bin/sh");
        h.arguments = {QStringLiteral("-c"),
                       QStringLiteral("while [ ! -e \"$1\" ]; do sleep 0.02; done; exit %1").arg(exitCode),
                       QStringLiteral("sh"), peer.stopFile};
        h.clock = [this] { return fakeNow += 250; };
        h.message = [this](const QString &key) { messages.append(key); };
        h.saveAvi = [this] { return target; };
        h.pickRegion = [] { return QRect(); };
    }
};
