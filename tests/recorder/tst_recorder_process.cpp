#include "MediaProbe.h"
#include "recorder/VideoEncode.h"
#include "tests/common/TestAppDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QProcess>
#include <QUdpSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The board program's end of the protocol: heartbeats and notices arrive on
// 127.0.0.1:1999, commands go to 127.0.0.1:1998 from a fresh socket.
class Board
{
public:
    bool listen() { return m_rx.bind(QHostAddress::LocalHost, 1999); }

    void pump(int ms)
    {
        QElapsedTimer t;
        t.start();
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            while (m_rx.hasPendingDatagrams()) {
                const QByteArray d = m_rx.receiveDatagram().data();
                if (d.startsWith("#Con")) {
                    ++cons;
                    lastCon.start();
                } else {
                    notices << d;
                }
            }
            if (t.elapsed() < ms)
                QThread::msleep(10);
        } while (t.elapsed() < ms);
    }

    bool waitForCon(int ms)
    {
        const int before = cons;
        QElapsedTimer t;
        t.start();
        while (cons == before && t.elapsed() < ms)
            pump(20);
        return cons > before;
    }

    static void send(const QByteArray &text)
    {
        QUdpSocket s;
        s.writeDatagram(text, QHostAddress::LocalHost, 1998);
    }

    int cons = 0;
    QElapsedTimer lastCon;
    QList<QByteArray> notices;

private:
    QUdpSocket m_rx;
};

// A UDP datagram to 127.0.0.1 that claims any sender address, written with
// its own IPv4 and UDP headers on a raw socket (root or CAP_NET_RAW). The
// kernel delivers it over loopback as it is, so a foreign sender can be shown
// even where the machine has no address besides loopback.
namespace ForgedSender {

bool available()
{
    const int fd = ::socket(AF_INET, SOCK_RAW, IPPROTO_RAW);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

quint16 checksum(const QByteArray &bytes)
{
    quint32 sum = 0;
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        sum += (quint8(bytes.at(i)) << 8) | quint8(bytes.at(i + 1));
    if (bytes.size() % 2)
        sum += quint8(bytes.back()) << 8;
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return quint16(~sum);
}

void put16(QByteArray &to, int at, quint16 v)
{
    to[at] = char(v >> 8);
    to[at + 1] = char(v & 0xff);
}

void put32(QByteArray &to, int at, quint32 v)
{
    put16(to, at, quint16(v >> 16));
    put16(to, at + 2, quint16(v & 0xffff));
}

bool send(const QHostAddress &from, quint16 port, const QByteArray &payload)
{
    const quint32 src = from.toIPv4Address();
    const quint32 dst = QHostAddress(QHostAddress::LocalHost).toIPv4Address();
    const int udpLength = 8 + int(payload.size());

    QByteArray udp(8, '\0');
    put16(udp, 0, 40000);
    put16(udp, 2, port);
    put16(udp, 4, quint16(udpLength));
    udp += payload;
    QByteArray pseudo(12, '\0');
    put32(pseudo, 0, src);
    put32(pseudo, 4, dst);
    pseudo[9] = char(IPPROTO_UDP);
    put16(pseudo, 10, quint16(udpLength));
    const quint16 sum = checksum(pseudo + udp);
    put16(udp, 6, sum ? sum : 0xffff);

    QByteArray ip(20, '\0');
    ip[0] = char(0x45);
    put16(ip, 2, quint16(20 + udpLength));
    ip[8] = char(64);
    ip[9] = char(IPPROTO_UDP);
    put32(ip, 12, src);
    put32(ip, 16, dst);
    put16(ip, 10, checksum(ip));
    const QByteArray packet = ip + udp;

    const int fd = ::socket(AF_INET, SOCK_RAW, IPPROTO_RAW);
    if (fd < 0)
        return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(dst);
    const ssize_t sent = ::sendto(fd, packet.constData(), size_t(packet.size()), 0,
                                  reinterpret_cast<const sockaddr *>(&to), sizeof to);
    ::close(fd);
    return sent == packet.size();
}

} // namespace ForgedSender

QProcessEnvironment recorderEnv(const QString &appDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LUMENTA_APPDIR"), appDir);
    env.insert(QStringLiteral("LUMENTA_RECORDER_FAKE_SCREEN"), QStringLiteral("640x480"));
    env.insert(QStringLiteral("LUMENTA_RECORDER_FAKE_AUDIO"), QStringLiteral("silence"));
    return env;
}

bool startRecorder(QProcess &p, const QString &appDir)
{
    p.setProcessEnvironment(recorderEnv(appDir));
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(CAPTURO_PATH), QStringList());
    return p.waitForStarted(5000);
}

bool waitForExit(QProcess &p, Board &board, int ms)
{
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < ms) {
        board.pump(20);
        p.waitForFinished(10);
    }
    // A notice sent just before the end may still be waiting unread.
    board.pump(50);
    return p.state() == QProcess::NotRunning;
}

constexpr double kSoundFrame = 1152.0 / 44100.0;

// Permission bits of a file or folder; -1 when it is missing.
int modeOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Copies that conversions work on, left in the temp folder.
QStringList conversionCopies(const TestAppDir &app)
{
    return QDir(app.filePath("temp")).entryList({QStringLiteral("convert-*")}, QDir::Files | QDir::Hidden);
}

// A video-only AVI as the recorder writes one, of `frames` pictures.
void makeVideoAvi(const QString &path, int frames)
{
    VideoEncode enc;
    enc.Init(path, 160, 120, 2);
    QImage img(160, 120, QImage::Format_RGB32);
    for (int i = 0; i < frames; ++i) {
        img.fill(qRgb(i * 30, 80, 160));
        enc.addFrame(reinterpret_cast<const char *>(img.constBits()));
    }
}

void writeFile(const QString &path, const QByteArray &bytes, int mode)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
}

} // namespace

class TestRecorderProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_board.listen(), "port 1999 is taken"); }
    void recordWithSoundThenConvert();
    void rectangleRecordingWithoutSound();
    void damagedInputLeavesNoSwf();
    void badCommandsAreIgnored();
    void writerFailureEndsWithStatusOne();
    void foreignSenderIgnored();
    void privateInAnOpenFolder();
    void conversionOfAFifoIsRefused();
    void fullDiskLeavesNoCutRecording();
    void conversionKeepsTheLastRecording_data();
    void conversionKeepsTheLastRecording();

private:
    Board m_board;
};

void TestRecorderProcess::recordWithSoundThenConvert()
{
    TestAppDir app;
    QProcess rec;
    QElapsedTimer started;
    started.start();
    QVERIFY(startRecorder(rec, app.path()));
    QVERIFY2(m_board.waitForCon(30000), "no heartbeat");
    QVERIFY(started.elapsed() >= 400);

    Board::send("#Re@0@0@320@240@2@1@0@");
    m_board.pump(1300);
    // The raw sound is as private as the pictures while it exists.
    QCOMPARE(modeOf(app.filePath("temp/tptp.raw")), 0600);
    Board::send("#St");
    m_board.pump(600);
    Board::send("#Go");
    m_board.pump(1300);
    const int consBeforeEnd = m_board.cons;
    Board::send("#En");
    QElapsedTimer ending;
    ending.start();
    QVERIFY(waitForExit(rec, m_board, 30000));
    const qint64 took = ending.elapsed();
    QCOMPARE(rec.exitStatus(), QProcess::NormalExit);
    QCOMPARE(rec.exitCode(), 0);
    // Not before the two-second grace period; how long after it depends on
    // the machine's load (the wait above bounds it).
    QVERIFY2(took >= 1900, qPrintable(QString::number(took)));
    // The heartbeat went on through the grace period.
    QVERIFY(m_board.cons >= consBeforeEnd + 3);

    const QString avi = app.filePath("temp/tt.avi");
    QCOMPARE(modeOf(app.filePath("temp")), 0700);
    QCOMPARE(modeOf(avi), 0600);
    // Nothing reads the raw sound back: it went with the recording.
    QVERIFY(!QFileInfo::exists(app.filePath("temp/tptp.raw")));
    const MediaInfo info = probeMedia(avi);
    QVERIFY(info.ok);
    QCOMPARE(info.format, QStringLiteral("avi"));
    const MediaStreamInfo video = info.streams.value(info.videoIndex());
    const MediaStreamInfo sound = info.streams.value(info.audioIndex());
    QCOMPARE(video.codec, QStringLiteral("mpeg4"));
    QCOMPARE(video.fps, 5.0);
    QCOMPARE(video.width, 320);
    QCOMPARE(video.height, 240);
    QVERIFY2(video.packets >= 8, qPrintable(QString::number(video.packets)));
    QCOMPARE(sound.codec, QStringLiteral("mp2"));
    QCOMPARE(sound.sampleRate, 44100);
    QCOMPARE(sound.channels, 2);
    QVERIFY(sound.packets > 0);
    QCOMPARE(checkInterleave(info, 0.2, kSoundFrame), QString());

    // Convert a copy of the recording, named as a user might name it.
    const QString source = app.filePath(QStringLiteral("Lesson one ü.avi"));
    QVERIFY(QFile::copy(avi, source));
    const QByteArray recording = readAll(avi);
    QProcess conv;
    QVERIFY(startRecorder(conv, app.path()));
    QVERIFY(m_board.waitForCon(30000));
    m_board.notices.clear();
    Board::send("#Tr" + source.toUtf8());
    QVERIFY(waitForExit(conv, m_board, 60000));
    QCOMPARE(conv.exitCode(), 0);
    QCOMPARE(m_board.notices, QList<QByteArray>{QByteArrayLiteral("#Tok")});
    const MediaInfo swf = probeMedia(app.filePath("temp/ll.swf"));
    QVERIFY(swf.ok);
    QCOMPARE(modeOf(app.filePath("temp/ll.swf")), 0600);
    QCOMPARE(swf.format, QStringLiteral("swf"));
    QCOMPARE(swf.streams.value(swf.videoIndex()).codec, QStringLiteral("flv1"));
    QCOMPARE(swf.streams.value(swf.videoIndex()).packets, video.packets);
    QCOMPARE(swf.streams.value(swf.audioIndex()).codec, QStringLiteral("mp3"));
    QVERIFY(decodedSoundSamples(app.filePath("temp/ll.swf")) >= decodedSoundSamples(avi));
    // The recording waiting in the folder is still the recording.
    QCOMPARE(readAll(avi), recording);
    QCOMPARE(conversionCopies(app), QStringList());
}

void TestRecorderProcess::rectangleRecordingWithoutSound()
{
    TestAppDir app;
    QProcess rec;
    QVERIFY(startRecorder(rec, app.path()));
    QVERIFY(m_board.waitForCon(30000));
    Board::send("#Re@10@20@300@200@2@0@1@");
    m_board.pump(1200);
    Board::send("#En");
    QVERIFY(waitForExit(rec, m_board, 30000));
    QCOMPARE(rec.exitCode(), 0);
    const MediaInfo info = probeMedia(app.filePath("temp/tt.avi"));
    QVERIFY(info.ok);
    QCOMPARE(info.streams.size(), 1);
    QCOMPARE(info.streams[0].width, 300);
    QCOMPARE(info.streams[0].height, 200);
    QCOMPARE(info.streams[0].fps, 5.0);
    QVERIFY(info.streams[0].packets >= 4);
}

void TestRecorderProcess::damagedInputLeavesNoSwf()
{
    TestAppDir app;
    QDir().mkpath(app.filePath("temp"));
    QFile old(app.filePath("temp/ll.swf"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an earlier conversion");
    old.close();
    const QString damaged = app.filePath("broken.avi");
    QFile f(damaged);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("RIFF\x10\0\0\0AVI LIST", 16) + QByteArray(5000, '\x5a'));
    f.close();

    QProcess conv;
    QVERIFY(startRecorder(conv, app.path()));
    QVERIFY(m_board.waitForCon(30000));
    m_board.notices.clear();
    Board::send("#Tr" + damaged.toUtf8());
    QVERIFY(waitForExit(conv, m_board, 30000));
    QCOMPARE(conv.exitCode(), 0);
    QCOMPARE(m_board.notices, QList<QByteArray>{QByteArrayLiteral("#Tok")});
    QVERIFY(!QFileInfo::exists(app.filePath("temp/ll.swf")));
}

void TestRecorderProcess::badCommandsAreIgnored()
{
    TestAppDir app;
    QProcess rec;
    QVERIFY(startRecorder(rec, app.path()));
    QVERIFY(m_board.waitForCon(30000));
    // Zero size, a quality out of range, a rectangle leaving the 640 x 480
    // desktop, too few fields, a lower-case header, an oversized datagram.
    for (const QByteArray &bad :
         {QByteArray("#Re@0@0@0@240@2@1@0@"), QByteArray("#Re@0@0@320@240@4@1@0@"),
          QByteArray("#Re@400@0@320@240@2@1@0@"), QByteArray("#Re@-5@0@320@240@2@1@0@"),
          QByteArray("#Re@0@0@320@240@2@"), QByteArray("#re@0@0@320@240@2@1@0@"),
          QByteArray("#Re@0@0@320@240@2@1@0@") + QByteArray(9000, '@')})
        Board::send(bad);
    m_board.pump(800);
    QVERIFY(!QFileInfo::exists(app.filePath("temp/tt.avi")));
    QCOMPARE(rec.state(), QProcess::Running);
    // Only the first three characters count, up to a zero byte.
    Board::send(QByteArray("#Enough\0ignored", 15));
    QVERIFY(waitForExit(rec, m_board, 30000));
    QCOMPARE(rec.exitCode(), 0);
}

void TestRecorderProcess::writerFailureEndsWithStatusOne()
{
    // An application folder that cannot hold the temp folder.
    QProcess rec;
    rec.setProcessEnvironment(recorderEnv(QStringLiteral("/proc/lumenta-nowhere")));
    rec.start(QStringLiteral(CAPTURO_PATH), QStringList());
    QVERIFY(rec.waitForStarted(5000));
    QVERIFY(m_board.waitForCon(30000));
    Board::send("#Re@0@0@320@240@1@1@0@");
    QVERIFY(waitForExit(rec, m_board, 30000));
    QCOMPARE(rec.exitStatus(), QProcess::NormalExit);
    QCOMPARE(rec.exitCode(), 1);
    QVERIFY(rec.readAllStandardError().contains("Could not open '/proc/lumenta-nowhere/temp/tt.avi'"));
}

void TestRecorderProcess::foreignSenderIgnored()
{
    // A made-up outside sender reaches the port in any network, a private
    // namespace with nothing but loopback included; an outside address of
    // this machine, where there is one, is tried as well.
    const bool forging = ForgedSender::available();
    QHostAddress outsideAddress;
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            outsideAddress = a;
    QVERIFY2(forging || !outsideAddress.isNull(),
             "needs either a raw socket (root or CAP_NET_RAW) to send from an outside "
             "address, or an address besides loopback on this machine");

    TestAppDir app;
    QProcess rec;
    QVERIFY(startRecorder(rec, app.path()));
    QVERIFY(m_board.waitForCon(30000));
    const QByteArray record("#Re@0@0@320@240@2@0@0@");
    if (forging) {
        // TEST-NET-1, an address no machine has.
        QVERIFY(ForgedSender::send(QHostAddress(QStringLiteral("192.0.2.1")), 1998, record));
        QVERIFY(ForgedSender::send(QHostAddress(QStringLiteral("10.1.2.3")), 1998, record));
    }
    if (!outsideAddress.isNull()) {
        QUdpSocket outside;
        QVERIFY(outside.bind(outsideAddress, 0));
        QCOMPARE(outside.writeDatagram(record, QHostAddress::LocalHost, 1998), qint64(record.size()));
    }
    m_board.pump(800);
    QCOMPARE(rec.state(), QProcess::Running);
    QVERIFY2(!QFileInfo::exists(app.filePath("temp/tt.avi")),
             "the recorder obeyed a command from an outside address");
    // The same command from loopback, the same way: it arrives and is obeyed.
    if (forging)
        QVERIFY(ForgedSender::send(QHostAddress::LocalHost, 1998, record));
    else
        Board::send(record);
    m_board.pump(800);
    QVERIFY2(QFileInfo::exists(app.filePath("temp/tt.avi")),
             "the recorder did not obey the command from loopback");
    Board::send("#En");
    QVERIFY(waitForExit(rec, m_board, 30000));
    QCOMPARE(rec.exitCode(), 0);
}

void TestRecorderProcess::privateInAnOpenFolder()
{
    // A folder and an old recording that every local user could read.
    TestAppDir app;
    QVERIFY(QDir().mkpath(app.filePath("temp")));
    QVERIFY(::chmod(QFile::encodeName(app.filePath("temp")).constData(), 0755) == 0);
    writeFile(app.filePath("temp/tt.avi"), "an older recording", 0644);

    QProcess rec;
    QVERIFY(startRecorder(rec, app.path()));
    QVERIFY(m_board.waitForCon(30000));
    QCOMPARE(modeOf(app.filePath("temp")), 0700);
    Board::send("#Re@0@0@160@120@1@0@0@");
    m_board.pump(900);
    Board::send("#En");
    QVERIFY(waitForExit(rec, m_board, 30000));
    QCOMPARE(rec.exitCode(), 0);
    QCOMPARE(modeOf(app.filePath("temp")), 0700);
    QCOMPARE(modeOf(app.filePath("temp/tt.avi")), 0600);
    QVERIFY(probeMedia(app.filePath("temp/tt.avi")).ok);
}

void TestRecorderProcess::conversionOfAFifoIsRefused()
{
    TestAppDir app;
    QVERIFY(QDir().mkpath(app.filePath("temp")));
    writeFile(app.filePath("temp/ll.swf"), "an earlier conversion", 0600);
    writeFile(app.filePath("temp/tt.avi"), "the last recording", 0600);
    const QString fifo = app.filePath("lesson.avi");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);

    QProcess conv;
    QVERIFY(startRecorder(conv, app.path()));
    QVERIFY(m_board.waitForCon(30000));
    m_board.notices.clear();
    Board::send("#Tr" + fifo.toUtf8());
    // Ends as a failed conversion does: at once, with no result.
    QVERIFY(waitForExit(conv, m_board, 30000));
    QCOMPARE(conv.exitCode(), 0);
    QCOMPARE(m_board.notices, QList<QByteArray>{QByteArrayLiteral("#Tok")});
    QVERIFY(!QFileInfo::exists(app.filePath("temp/ll.swf")));
    // The recording waiting in the folder is not touched by a refused request.
    QFile last(app.filePath("temp/tt.avi"));
    QVERIFY(last.open(QIODevice::ReadOnly));
    QCOMPARE(last.readAll(), QByteArray("the last recording"));
}

void TestRecorderProcess::fullDiskLeavesNoCutRecording()
{
    // A short recording stays inside the writer's buffer until its end, so
    // the disk, "full" past 4 KiB here, refuses the last write.
    TestAppDir app;
    QProcess rec;
    rec.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fsize{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &fsize);
    });
    QVERIFY(startRecorder(rec, app.path()));
    QVERIFY(m_board.waitForCon(30000));
    Board::send("#Re@0@0@160@120@3@0@0@");
    m_board.pump(700);
    Board::send("#En");
    QVERIFY(waitForExit(rec, m_board, 30000));
    QCOMPARE(rec.exitStatus(), QProcess::NormalExit);
    QCOMPARE(rec.exitCode(), 1);
    QVERIFY(!QFileInfo::exists(app.filePath("temp/tt.avi")));
}

// Any local program may send "#Tr" with a file of its choice; whatever it
// names, the last recording in the temp folder stays as the recorder made it
// until the board program has taken it.
void TestRecorderProcess::conversionKeepsTheLastRecording_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("pictures");
    QTest::newRow("another recording") << QStringLiteral("other.avi") << 6;
    QTest::newRow("the last recording itself") << QStringLiteral("temp/tt.avi") << 3;
    QTest::newRow("a file that is no recording") << QStringLiteral("notes.txt") << -1;
}

void TestRecorderProcess::conversionKeepsTheLastRecording()
{
    QFETCH(QString, source);
    QFETCH(int, pictures);
    TestAppDir app;
    QVERIFY(QDir().mkpath(app.filePath("temp")));
    makeVideoAvi(app.filePath("temp/tt.avi"), 3);
    makeVideoAvi(app.filePath("other.avi"), 6);
    writeFile(app.filePath("notes.txt"), "plain text, readable by anyone", 0644);
    const QByteArray last = readAll(app.filePath("temp/tt.avi"));

    QProcess conv;
    QVERIFY(startRecorder(conv, app.path()));
    QVERIFY(m_board.waitForCon(30000));
    m_board.notices.clear();
    // Sent from a local socket of its own, as any local program could.
    QUdpSocket sender;
    QVERIFY(sender.bind(QHostAddress::LocalHost, 0));
    sender.writeDatagram("#Tr" + app.filePath(source).toUtf8(), QHostAddress::LocalHost, 1998);
    QVERIFY(waitForExit(conv, m_board, 60000));
    QCOMPARE(conv.exitCode(), 0);
    QCOMPARE(m_board.notices, QList<QByteArray>{QByteArrayLiteral("#Tok")});
    QCOMPARE(readAll(app.filePath("temp/tt.avi")), last);
    QCOMPARE(conversionCopies(app), QStringList());
    const MediaInfo swf = probeMedia(app.filePath("temp/ll.swf"));
    if (pictures < 0) {
        QVERIFY(!QFileInfo::exists(app.filePath("temp/ll.swf")));
    } else {
        QVERIFY(swf.ok);
        QCOMPARE(swf.streams.value(swf.videoIndex()).packets, pictures);
        QCOMPARE(modeOf(app.filePath("temp/ll.swf")), 0600);
    }
}

QTEST_GUILESS_MAIN(TestRecorderProcess)
#include "tst_recorder_process.moc"
