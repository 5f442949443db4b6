#include "classroom/CScreenRecordToolBar.h"

#include "engine/Globals.h"
#include "instruments/MediaPlayers.h"
#include "services/CFileSaveOpenDialog.h"
#include "services/CMultiLanguage.h"
#include "services/FileUtility.h"
#include "services/LoopbackDatagrams.h"
#include "ui/CUIManageBase.h"
#include "services/ToolButtonStyle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QUdpSocket>

namespace {

const quint16 boardPort = 1999;
const quint16 recorderPort = 1998;
const qint64 waitLimitMs = 10000;
const int passMs = 50;
const qint64 maxDatagram = 512;
const int buttonSide = 25;
const int buttonStep = 27;

const char *const buttonNames[] = {"btnRecord", "btnStop", "btnPlayer", "btnSetting", "btnTrans"};
const char *const buttonIcons[] = {"Reord", "Pause", "Play", "Set", "ChangeTool"};

QRect desktopRect()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 0, 0);
}

// Reported once per run of the program, however often a bar is built.
bool bindFailureReported = false;

} // namespace

CScreenRecordToolBar::CScreenRecordToolBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CScreenRecordToolBar"));
    resize(171, 30);
    const int formX[] = {2, 30, 58, 86, 114};
    for (int i = 0; i < 5; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(buttonNames[i]));
        b->setGeometry(formX[i], 2, buttonSide, buttonSide);
        b->setIconSize(QSize(24, 24));
        b->setCheckable(true);
        b->setAutoExclusive(i >= 2);
        b->setAutoRaise(i == 2);
        b->setStyleSheet(toolButtonStyle());
        b->setIcon(QIcon(QStringLiteral(":/PenToolBar/Record/%1.png").arg(QLatin1String(buttonIcons[i]))));
        m_buttons.append(b);
    }
    m_buttons[0]->setCursor(Qt::ArrowCursor);
    connect(m_buttons[0], &QToolButton::clicked, this, &CScreenRecordToolBar::on_btnRecord_clicked);
    connect(m_buttons[1], &QToolButton::clicked, this, &CScreenRecordToolBar::on_btnStop_clicked);
    connect(m_buttons[2], &QToolButton::clicked, this, &CScreenRecordToolBar::on_btnPlayer_clicked);
    connect(m_buttons[3], &QToolButton::clicked, this, &CScreenRecordToolBar::on_btnSetting_clicked);
    connect(m_buttons[4], &QToolButton::clicked, this, &CScreenRecordToolBar::on_btnTrans_clicked);

    m_options = new QMenu;
    m_convert = new QMenu;
    m_optionActions.append(m_options->addAction(QString(), this, &CScreenRecordToolBar::setAllScreen));
    m_optionActions.append(m_options->addAction(QString(), this, &CScreenRecordToolBar::setRectScreen));
    m_options->addSeparator();
    m_optionActions.append(m_options->addAction(QString(), this, &CScreenRecordToolBar::setIncludeAudio));
    m_optionActions.append(m_options->addAction(QString(), this, &CScreenRecordToolBar::setNoAudio));
    m_options->addSeparator();
    m_qualityMenu = m_options->addMenu(QString());
    m_optionActions.append(m_qualityMenu->addAction(QString(), this, &CScreenRecordToolBar::setHigh));
    m_optionActions.append(m_qualityMenu->addAction(QString(), this, &CScreenRecordToolBar::setMiddle));
    m_optionActions.append(m_qualityMenu->addAction(QString(), this, &CScreenRecordToolBar::setLow));
    m_avi2swf = m_convert->addAction(QString(), this, &CScreenRecordToolBar::avi2swfExec);

    m_buttons[1]->setEnabled(false);
    LoadLanguage();

    m_hooks.program = QCoreApplication::applicationDirPath() + QStringLiteral("/Capturo");
    m_hooks.tempDir = CMultiLanguage::applicationFolder() + QStringLiteral("/temp");

    // The port is taken on the first recording or conversion, not here: a
    // board that never records holds no port.
    m_socket = new QUdpSocket(this);
    connect(m_socket, &QUdpSocket::readyRead, this, &CScreenRecordToolBar::readPendingDatagrams);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CScreenRecordToolBar::tick);
    m_timer->start(1000);
}

bool CScreenRecordToolBar::ensureBound()
{
    if (!m_bound)
        m_bound = m_socket->bind(QHostAddress::LocalHost, boardPort);
    if (!m_bound && !bindFailureReported) {
        bindFailureReported = true;
        showMessage(QStringLiteral("portBusy"));
    }
    return m_bound;
}

CScreenRecordToolBar::~CScreenRecordToolBar()
{
    CloseCapturo();
    delete m_options;
    delete m_convert;
    delete m_progress;
    delete m_player;
}

QString CScreenRecordToolBar::text(const QString &key) const
{
    return gLanguage ? gLanguage->getLangStr(QStringLiteral("Record"), key, QStringLiteral("???")) : key;
}

void CScreenRecordToolBar::LoadLanguage()
{
    m_buttons[0]->setToolTip(text(QStringLiteral("btnRecord")));
    m_buttons[1]->setToolTip(text(QStringLiteral("btnStop")));
    m_buttons[2]->setToolTip(text(QStringLiteral("btnPlayer")));
    m_buttons[3]->setToolTip(text(QStringLiteral("btnSetting")));
    m_buttons[4]->setToolTip(text(QStringLiteral("btnTrans")));
    const char *const keys[] = {"allScreen", "rectScreen", "includeAudio", "noAudio", "high", "middle", "low"};
    for (int i = 0; i < m_optionActions.size(); ++i)
        m_optionActions[i]->setText(text(QLatin1String(keys[i])));
    m_qualityMenu->setTitle(text(QStringLiteral("videoFrameRate")));
    m_avi2swf->setText(text(QStringLiteral("avi2swf")));
}

void CScreenRecordToolBar::toSortCtrl(int orientation)
{
    m_orientation = orientation;
    if (orientation == 0)
        setGeometry(0, 0, 150, 28);
    else
        setGeometry(0, 0, 28, 150);
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int along = 2 + i * buttonStep;
        m_buttons[i]->move(orientation == 0 ? QPoint(along, 2) : QPoint(2, along));
    }
}

void CScreenRecordToolBar::ReceiveRecordMessage(int code, int value)
{
    if (code == 62) {
        switch (value) {
        case 1: on_btnRecord_clicked(); break;
        case 2: on_btnStop_clicked(); break;
        case 3: on_btnPlayer_clicked(); break;
        case 6: avi2swfExec(); break;
        default: break;
        }
    } else if (code == 63) {
        const std::function<void()> setters[] = {
            [this] { setAllScreen(); }, [this] { setRectScreen(); }, [this] { setIncludeAudio(); },
            [this] { setNoAudio(); },   [this] { setHigh(); },       [this] { setMiddle(); },
            [this] { setLow(); }};
        if (value >= 0 && value < 7)
            setters[value]();
    }
}

void CScreenRecordToolBar::uiMessage(int code, int value)
{
    if (gUIManage)
        gUIManage->ReceiveMessage(1, code, value, 0);
}

void CScreenRecordToolBar::setAllScreen() { m_regionMode = 0; uiMessage(63, 0); }
void CScreenRecordToolBar::setRectScreen() { m_regionMode = 1; uiMessage(63, 1); }
void CScreenRecordToolBar::setIncludeAudio() { m_sound = 1; uiMessage(63, 2); }
void CScreenRecordToolBar::setNoAudio() { m_sound = 0; uiMessage(63, 3); }
void CScreenRecordToolBar::setHigh() { m_quality = 1; uiMessage(63, 4); }
void CScreenRecordToolBar::setMiddle() { m_quality = 2; uiMessage(63, 5); }
void CScreenRecordToolBar::setLow() { m_quality = 3; uiMessage(63, 6); }

void CScreenRecordToolBar::markOptions()
{
    const bool chosen[] = {m_regionMode == 0, m_regionMode == 1, m_sound != 0, m_sound == 0,
                           m_quality == 1,    m_quality == 2,    m_quality == 3};
    for (int i = 0; i < m_optionActions.size(); ++i) {
        m_optionActions[i]->setCheckable(chosen[i]);
        m_optionActions[i]->setChecked(chosen[i]);
    }
}

void CScreenRecordToolBar::on_btnSetting_clicked()
{
    markOptions();
    m_options->exec(m_buttons[3]->mapToGlobal(QPoint(25, 25)));
}

void CScreenRecordToolBar::on_btnTrans_clicked()
{
    m_convert->exec(m_buttons[4]->mapToGlobal(QPoint(25, 25)));
}

void CScreenRecordToolBar::on_btnPlayer_clicked()
{
    // One player window for the bar's life; each press shows it again, with
    // whatever it had loaded paused where closing left it.
    if (!m_player)
        m_player = new PhononPlayer(nullptr);
    m_player->setVisible(true);
    m_player->raise();
}

qint64 CScreenRecordToolBar::now() const
{
    if (m_hooks.clock)
        return m_hooks.clock();
    static QElapsedTimer monotonic;
    if (!monotonic.isValid())
        monotonic.start();
    return monotonic.elapsed();
}

void CScreenRecordToolBar::tick()
{
    const qint64 t = now();
    if (t - m_lastTick < 1000)
        return;
    m_lastTick = t;
    checkState();
}

void CScreenRecordToolBar::checkState()
{
    if (m_heartbeats < 1)
        m_connected = 0;
    m_heartbeats = 0;
}

void CScreenRecordToolBar::readPendingDatagrams()
{
    // Only a program on this machine may speak for the recorder.
    LoopbackDatagrams::readPending(m_socket, maxDatagram, [this](QByteArray data) {
        const int zero = data.indexOf('\0');
        if (zero >= 0)
            data.truncate(zero);
        Parse(data);
    });
}

void CScreenRecordToolBar::Parse(const QByteArray &text)
{
    if (text.startsWith("#Con")) {
        // A heartbeat counts only while the recorder we started runs.
        if (!recorderRunning())
            return;
        m_connected = 1;
        if (m_heartbeats < SHRT_MAX)
            ++m_heartbeats;
    } else if (text.startsWith("#Tok")) {
        // Finished outside the socket's own signal, whose datagrams the
        // wait for silence must go on reading.
        if (m_conversionPending && m_progress) {
            m_conversionPending = false;
            QTimer::singleShot(0, this, &CScreenRecordToolBar::conversionFinished);
        }
    }
}

void CScreenRecordToolBar::send(const QByteArray &text)
{
    QUdpSocket sock;
    sock.writeDatagram(text, QHostAddress::LocalHost, recorderPort);
}

QByteArray CScreenRecordToolBar::startDatagram() const
{
    return QStringLiteral("#Re@%1@%2@%3@%4@%5@%6@%7@")
        .arg(m_region.x()).arg(m_region.y()).arg(m_region.width()).arg(m_region.height())
        .arg(m_quality).arg(m_sound).arg(m_regionMode)
        .toUtf8();
}

QString CScreenRecordToolBar::withAviExtension(const QString &path)
{
    return path.endsWith(QLatin1String(".avi")) ? path : path + QStringLiteral(".avi");
}

bool CScreenRecordToolBar::regionLargeEnough(const QRect &region)
{
    return region.width() >= 50 && region.height() >= 50;
}

bool CScreenRecordToolBar::recorderRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

void CScreenRecordToolBar::LoadCapturo()
{
    CloseCapturo();
    m_process = new QProcess;
    m_runStarted = QDateTime::currentDateTime();
    m_before.clear();
    for (const char *name : {"tt.avi", "ll.swf"}) {
        const QFileInfo old(m_hooks.tempDir + QLatin1Char('/') + QLatin1String(name));
        if (old.exists())
            m_before.insert(old.fileName(), qMakePair(old.lastModified(), old.size()));
    }
    m_process->start(m_hooks.program, m_hooks.arguments, QIODevice::ReadWrite);
    m_process->waitForStarted(3000);
}

void CScreenRecordToolBar::CloseCapturo()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(3000);
    }
    delete m_process;
    m_process = nullptr;
    m_connected = 0;
    m_heartbeats = 0;
}

bool CScreenRecordToolBar::waitFor(const std::function<bool()> &done)
{
    m_waiting = true;
    const qint64 start = now();
    while (now() - start < waitLimitMs) {
        QEventLoop pass;
        QTimer::singleShot(passMs, &pass, &QEventLoop::quit);
        connect(m_socket, &QUdpSocket::readyRead, &pass, &QEventLoop::quit);
        pass.exec();
        tick();
        if (done())
            break;
    }
    m_waiting = false;
    return done();
}

bool CScreenRecordToolBar::recorderEndedCleanly()
{
    if (!m_process)
        return false;
    if (m_process->state() != QProcess::NotRunning)
        waitFor([this] { return m_process->state() == QProcess::NotRunning; });
    return m_process->state() == QProcess::NotRunning && m_process->exitStatus() == QProcess::NormalExit
           && m_process->exitCode() == 0;
}

bool CScreenRecordToolBar::freshResult(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return false;
    // File times have whole-second resolution on some file systems, so a
    // file left from before the start must also have changed since.
    if (info.lastModified() < m_runStarted.addMSecs(-m_runStarted.time().msec()))
        return false;
    const auto old = m_before.constFind(info.fileName());
    return old == m_before.constEnd() || old->first != info.lastModified() || old->second != info.size();
}

void CScreenRecordToolBar::showMessage(const QString &key)
{
    m_lastMessage = key;
    const QString shown = text(key);
    if (m_hooks.message) {
        m_hooks.message(key);
        return;
    }
    QMessageBox box(QMessageBox::Information, text(QStringLiteral("prompt")),
                    shown + QString(10, QLatin1Char(' ')), QMessageBox::Ok);
    if (QAbstractButton *ok = box.button(QMessageBox::Ok))
        ok->setText(text(QStringLiteral("ok")));
    box.exec();
}

bool CScreenRecordToolBar::play()
{
    if (m_regionMode == 1) {
        if (m_hooks.pickRegion) {
            const QRect r = m_hooks.pickRegion();
            if (!r.isNull())
                m_region = r;
            else
                m_region = QRect(m_picker.getX(), m_picker.getY(), m_picker.getWidth(), m_picker.getHeight());
        } else {
            m_picker.updatePixmap();
            m_picker.repaint();
            m_picker.showFullScreen();
            m_picker.exec();
            m_region = QRect(m_picker.getX(), m_picker.getY(), m_picker.getWidth(), m_picker.getHeight());
        }
    } else {
        const QRect desk = desktopRect();
        m_region = QRect(0, 0, desk.width(), desk.height());
    }
    if (!regionLargeEnough(m_region))
        return false;
    QString file;
    if (m_hooks.saveAvi) {
        file = m_hooks.saveAvi();
    } else {
        CFileSaveOpenDialog dialog;
        file = dialog.getSaveFileName(QString(), 3);
    }
    if (file.isEmpty())
        return false;
    m_target = withAviExtension(file);
    return true;
}

void CScreenRecordToolBar::setState(quint16 state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void CScreenRecordToolBar::toIdle()
{
    setState(0);
    uiMessage(62, 0);
    m_buttons[1]->setEnabled(false);
    m_buttons[0]->setChecked(false);
    m_buttons[0]->setDown(false);
    m_buttons[0]->setToolTip(text(QStringLiteral("btnRecord")));
    m_buttons[1]->setChecked(false);
    m_buttons[1]->setDown(false);
    m_buttons[1]->setToolTip(text(QStringLiteral("btnStop")));
}

void CScreenRecordToolBar::on_btnRecord_clicked()
{
    if (m_waiting)
        return;
    if (m_state == 0) {
        if (!play()) {
            m_buttons[0]->setChecked(false);
            return;
        }
        if (!ensureBound()) {
            m_buttons[0]->setChecked(false);
            return;
        }
        setState(1);
        m_connected = 0;
        m_heartbeats = 0;
        LoadCapturo();
        if (!waitFor([this] { return m_connected != 0; })) {
            CloseCapturo();
            toIdle();
            showMessage(QStringLiteral("noRecorder"));
            return;
        }
        send(startDatagram());
        uiMessage(62, 1);
        m_buttons[1]->setEnabled(true);
        m_buttons[0]->setChecked(true);
        m_buttons[0]->setDown(true);
        m_buttons[0]->setToolTip(text(QStringLiteral("btnOver")));
        m_buttons[1]->setChecked(false);
        m_buttons[1]->setDown(false);
        m_buttons[1]->setToolTip(text(QStringLiteral("btnStop")));
        return;
    }

    send(QByteArrayLiteral("#En"));
    if (!waitFor([this] { return m_connected != 1; })) {
        // Still recording: the user may try again.
        m_buttons[0]->setChecked(true);
        return;
    }
    const QString recording = m_hooks.tempDir + QStringLiteral("/tt.avi");
    const bool ok = recorderEndedCleanly() && freshResult(recording)
                    && FileUtility::copyFile(recording, m_target);
    // Once in the teacher's file the working copy is not needed any more;
    // after a failed copy it stays, the only copy of the recording.
    if (ok)
        QFile::remove(recording);
    CloseCapturo();
    toIdle();
    if (!ok)
        showMessage(QStringLiteral("recordFailed"));
}

void CScreenRecordToolBar::on_btnStop_clicked()
{
    if (m_waiting)
        return;
    if (m_state == 1) {
        send(QByteArrayLiteral("#St"));
        setState(2);
        uiMessage(62, 2);
        m_buttons[1]->setChecked(true);
        m_buttons[1]->setDown(true);
        m_buttons[1]->setToolTip(text(QStringLiteral("btnContinue")));
    } else if (m_state == 2) {
        send(QByteArrayLiteral("#Go"));
        setState(1);
        uiMessage(62, 1);
        m_buttons[1]->setChecked(false);
        m_buttons[1]->setDown(false);
        m_buttons[1]->setToolTip(text(QStringLiteral("btnStop")));
    } else {
        m_buttons[1]->setChecked(false);
    }
}

void CScreenRecordToolBar::avi2swfExec()
{
    if (m_waiting || m_conversionPending)
        return;
    // A conversion would end the recorder of a running recording.
    if (m_state != 0)
        return;
    QString source;
    QString target;
    if (m_hooks.openAvi) {
        source = m_hooks.openAvi();
    } else {
        CFileSaveOpenDialog dialog;
        source = dialog.getOpenFileName(QString(), 3);
    }
    if (source.isEmpty())
        return;
    if (m_hooks.saveSwf) {
        target = m_hooks.saveSwf();
    } else {
        CFileSaveOpenDialog dialog;
        target = dialog.getSaveFileName(QString(), 4);
    }
    if (target.isEmpty())
        return;
    m_target = target;
    if (!ensureBound())
        return;
    m_connected = 0;
    m_heartbeats = 0;
    LoadCapturo();
    if (!waitFor([this] { return m_connected != 0; })) {
        CloseCapturo();
        showMessage(QStringLiteral("noRecorder"));
        return;
    }
    send(QByteArrayLiteral("#Tr") + source.toUtf8());
    m_conversionPending = true;
    delete m_progress;
    m_progress = new QProgressDialog;
    m_progress->setWindowTitle(text(QStringLiteral("nowChange")));
    m_progress->setLabelText(text(QStringLiteral("nowChange")));
    m_progress->setCancelButton(nullptr);
    m_progress->setMaximum(1000);
    m_progress->setValue(999);
    m_progress->setWindowModality(Qt::ApplicationModal);
    m_progress->adjustSize();
    const QRect desk = desktopRect();
    m_progress->move((desk.width() - m_progress->width()) / 2, (desk.height() - m_progress->height()) / 2);
    // Shown without a nested event loop: the end of the conversion arrives
    // as an ordinary datagram.
    m_progress->show();
}

void CScreenRecordToolBar::conversionFinished()
{
    if (m_progress)
        m_progress->hide();
    send(QByteArrayLiteral("#En"));
    waitFor([this] { return m_connected != 1; });
    const QString result = m_hooks.tempDir + QStringLiteral("/ll.swf");
    // The recorder says "#Tok" even when it wrote nothing.
    const bool ok = m_connected != 1 && recorderEndedCleanly() && freshResult(result)
                    && FileUtility::copyFile(result, m_target);
    if (ok)
        QFile::remove(result);
    CloseCapturo();
    showMessage(ok ? QStringLiteral("changeSuccess") : QStringLiteral("changeFailed"));
}
