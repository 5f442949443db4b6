/*
 * Runs the recorder as a hidden widget steered by short text commands over local UDP. Datagrams go
 * through Parse to the matching handler. Starting a recording or a conversion sets m_busy, which
 * none of the methods here clears, so one process does one job. A "#Con" message goes out at
 * intervals meanwhile, and both kinds of job end in finish, which quits the application.
 */
#include "recorder/AVOperator.h"
#include "recorder/DecodeThread.h"
#include "recorder/RecordRectWidget.h"
#include "recorder/RecorderLog.h"
#include "recorder/RecorderPaths.h"
#include "recorder/record.h"
#include "recorder/platform/ScreenSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

AVOperator::AVOperator(QWidget *parent)
    : QWidget(parent)
{
    Init();
}

// The record goes first, since its keep-alive callback uses this object. The thread is a child
// object and must have stopped before QObject deletes it; the timer has no parent and is deleted
// by hand.
AVOperator::~AVOperator()
{
    delete m_record;
    m_record = nullptr;
    delete m_rect;
    m_rect = nullptr;
    if (m_decode)
        m_decode->wait();
    delete m_heartbeat;
}

void AVOperator::Init()
{
    hide();
    m_socket = new QUdpSocket(this);
    if (!m_socket->bind(QHostAddress::LocalHost, commandPort))
        qCWarning(lcRecorder) << "cannot bind 127.0.0.1:1998:" << m_socket->errorString();
    connect(m_socket, &QUdpSocket::readyRead, this, &AVOperator::readPendingDatagrams);
    m_heartbeat = new QTimer;
    connect(m_heartbeat, &QTimer::timeout, this, &AVOperator::sendCon);
    m_heartbeat->start(500);
    m_lastCon.start();
    m_record = nullptr;
    m_rect = nullptr;
}

void AVOperator::readPendingDatagrams()
{
    // readyRead is not emitted again while datagrams are left unread, so the loop empties the
    // socket, including datagrams of a refused size.
    while (m_socket->hasPendingDatagrams()) {
        const qint64 size = m_socket->pendingDatagramSize();
        if (size < 0 || size > maxDatagram) {
            m_socket->readDatagram(nullptr, 0); // discard
            continue;
        }
        const QNetworkDatagram dg = m_socket->receiveDatagram(size);
        // Only programs on this machine may drive the recorder.
        if (!dg.senderAddress().isLoopback())
            continue;
        QByteArray data = dg.data();
        const int zero = data.indexOf('\0');
        if (zero >= 0)
            data.truncate(zero);
        Parse(data);
    }
}

void AVOperator::Parse(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    const QString head = text.left(3);
    if (head == QLatin1String("#Re")) {
        startRecording(text);
    } else if (head == QLatin1String("#En")) {
        endRecording();
    } else if (head == QLatin1String("#St")) {
        if (m_record)
            m_record->stop();
    } else if (head == QLatin1String("#Go")) {
        if (m_record)
            m_record->goon();
    } else if (head == QLatin1String("#Tr")) {
        startConversion(text.mid(3));
    }
}

void AVOperator::startRecording(const QString &text)
{
    if (m_busy) {
        qCWarning(lcRecorder) << "ignoring a second start command";
        return;
    }
    // The leading "#Re" becomes part 0: "#Re@0@0@800@600@2@1@1" gives eight parts, read as x 0, y
    // 0, width 800, height 600, quality 2, audio 1 and mode 1.
    const QStringList parts = text.split(QLatin1Char('@'));
    if (parts.size() < 8) {
        qCWarning(lcRecorder) << "start command without its seven fields";
        return;
    }
    int v[7];
    for (int i = 0; i < 7; ++i)
        v[i] = parts.at(i + 1).toInt(); // no integer counts as 0
    const int x = v[0], y = v[1], w = v[2], h = v[3], quality = v[4], audio = v[5], mode = v[6];

    // Checked before anything is allocated: sizes come from another process.
    const QSize desk = ScreenSource::instance()->desktopSize();
    // The sums are made in 64 bits, because x = 2147483647 plus a width of 1 would overflow an
    // int. Text that is no number has become 0, so such a width, height or quality is refused
    // below.
    const bool inside = x >= 0 && y >= 0 && qint64(x) + w <= desk.width()
                        && qint64(y) + h <= desk.height();
    if (w <= 0 || h <= 0 || quality < 1 || quality > 3 || !inside) {
        qCWarning(lcRecorder).noquote() << "refusing start command" << ('"' + printableForLog(text) + '"');
        return;
    }
    m_busy = true;

    const QString path = RecorderPaths::recordFile();
    // A recording that fails must not leave the last one to be copied as its.
    QFile::remove(path);
    m_record = new Record(path, x, y, w, h, quality, audio != 0);
    // Shares m_lastCon with the heartbeat: a call 300 ms after the last "#Con" sends nothing, one
    // after 410 ms does, whichever of the two sent it.
    m_record->setKeepAlive([this] {
        if (m_lastCon.elapsed() >= 400)
            sendCon();
    });
    m_record->start();

    if (mode != 0) {
        m_rect = new RecordRectWidget;
        m_rect->Init();
        m_rect->setRect(x, y, w, h);
        m_rect->show();
        m_rect->setRect(x, y, w, h);
        connect(m_rect, &RecordRectWidget::updateRect, this, &AVOperator::updateRect);
    }
}

void AVOperator::endRecording()
{
    if (m_decode) {
        // The board sends "#En" to a converter only after "#Tok"; the
        // conversion ends the process itself.
        return;
    }
    m_busy = true; // nothing new starts during the grace period
    if (m_rect) {
        delete m_rect;
        m_rect = nullptr;
    }
    if (m_record) {
        Record *rec = m_record;
        // Cleared before the delete, so a command or updateRect that might run in the meantime
        // finds no record.
        m_record = nullptr;
        delete rec; // returns once the file is complete
    }
    QElapsedTimer grace;
    grace.start();
    // Handling events here keeps the 500 ms heartbeat going, for about four more messages, while
    // m_busy refuses new work.
    while (grace.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    finish();
}

void AVOperator::startConversion(const QString &source)
{
    if (m_busy) {
        qCWarning(lcRecorder) << "ignoring a conversion during other work";
        return;
    }
    m_busy = true;
    m_decode = new DecodeThread(source, RecorderPaths::swfFile(), this);
    // The signal is emitted in the worker thread, so Qt queues the slot to run in this object's
    // thread.
    connect(m_decode, &QThread::finished, this, &AVOperator::confirmSuccess);
    m_decode->start(QThread::InheritPriority);
}

void AVOperator::sendCon()
{
    m_lastCon.restart();
    send(QByteArrayLiteral("#Con"));
}

void AVOperator::confirmSuccess()
{
    send(QByteArrayLiteral("#Tok"));
    finish();
}

void AVOperator::updateRect()
{
    if (m_rect && m_record)
        m_record->setRect(m_rect->getX(), m_rect->getY(), m_rect->getWidth(),
                          m_rect->getHeight());
}

void AVOperator::send(const QByteArray &text)
{
    QUdpSocket sock;
    sock.writeDatagram(text, QHostAddress::LocalHost, boardPort);
}

// quit only asks the event loop to end, so control returns to the caller and the members are left
// for the destructor.
void AVOperator::finish()
{
    close();
    QCoreApplication::quit();
}
