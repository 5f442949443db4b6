#pragma once

#include "classroom/ScreenWidget.h"

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QProcess;
class QProgressDialog;
class QTimer;
class QToolButton;
class QUdpSocket;

// The recording bar: drives the recorder program Capturo over loopback
// datagrams (ours on 127.0.0.1:1999, its on 1998) and copies its recording or
// conversion from the shared temp/ folder to the file the user chose.
class CScreenRecordToolBar : public QWidget
{
    Q_OBJECT
public:
    // Everything that would open a dialog, start a program or read the time,
    // so that tests can drive the bar without a nested event loop.
    struct Hooks
    {
        std::function<QRect()> pickRegion;       // null rect: cancelled
        std::function<QString()> saveAvi;        // empty: cancelled
        std::function<QString()> openAvi;
        std::function<QString()> saveSwf;
        std::function<void(const QString &)> message;
        std::function<qint64()> clock;           // monotonic milliseconds
        QString program;                         // the recorder
        QStringList arguments;
        QString tempDir;                         // where tt.avi and ll.swf appear
    };

    explicit CScreenRecordToolBar(QWidget *parent = nullptr);
    ~CScreenRecordToolBar() override;

    Hooks &hooks() { return m_hooks; }

    void toSortCtrl(int orientation);
    void LoadLanguage();
    // UI messages 62 (commands) and 63 (options) from the main window's menu.
    void ReceiveRecordMessage(int code, int value);

    int state() const { return m_state; }
    bool isConnected() const { return m_connected != 0; }
    bool isBound() const { return m_bound; }
    // Takes the board's recorder port if not yet held; a failure is
    // reported once per run of the program.
    bool ensureBound();
    QToolButton *button(int index) const { return m_buttons.value(index); }
    int regionMode() const { return m_regionMode; }
    int quality() const { return m_quality; }
    bool soundOn() const { return m_sound != 0; }
    QString targetPath() const { return m_target; }
    // The media player window the player button opens, once it was pressed.
    QWidget *player() const { return m_player; }
    QString lastMessage() const { return m_lastMessage; }
    // The text of the start datagram for the current options and region.
    QByteArray startDatagram() const;
    // Appends ".avi" unless the name already ends in it (exact case).
    static QString withAviExtension(const QString &path);
    static bool regionLargeEnough(const QRect &region);

public slots:
    void on_btnRecord_clicked();
    void on_btnStop_clicked();
    void on_btnPlayer_clicked();
    void on_btnSetting_clicked();
    void on_btnTrans_clicked();
    void avi2swfExec();
    void setAllScreen();
    void setRectScreen();
    void setIncludeAudio();
    void setNoAudio();
    void setHigh();
    void setMiddle();
    void setLow();
    void checkState();

signals:
    // Idle (0), recording (1) or paused (2); whoever shows the bar keeps a
    // way to stop in sight while it is not idle.
    void stateChanged(int state);

private slots:
    void readPendingDatagrams();

private:
    void Parse(const QByteArray &text);
    void send(const QByteArray &text);
    bool play();
    void LoadCapturo();
    void CloseCapturo();
    bool recorderRunning() const;
    // Runs passes of at most 50 ms until `done` or 10 s by the clock.
    bool waitFor(const std::function<bool()> &done);
    // Waits for our recorder to end on its own; true on a clean exit.
    bool recorderEndedCleanly();
    bool freshResult(const QString &path) const;
    void conversionFinished();
    void toIdle();
    void setState(quint16 state);
    void showMessage(const QString &key);
    void uiMessage(int code, int value);
    void markOptions();
    qint64 now() const;
    void tick();
    QString text(const QString &key) const;

    Hooks m_hooks;
    QList<QToolButton *> m_buttons;
    QMenu *m_options = nullptr;
    QMenu *m_convert = nullptr;
    QMenu *m_qualityMenu = nullptr;
    QList<QAction *> m_optionActions;
    QAction *m_avi2swf = nullptr;
    QWidget *m_player = nullptr;
    int m_orientation = 0;
    qint16 m_regionMode = 0;
    quint8 m_sound = 1;
    qint16 m_quality = 1;
    QRect m_region;
    QString m_target;
    quint16 m_state = 0;
    QProgressDialog *m_progress = nullptr;
    ScreenWidget m_picker;
    QUdpSocket *m_socket = nullptr;
    bool m_bound = false;
    QProcess *m_process = nullptr;
    QDateTime m_runStarted;
    // The results as they were when the recorder started: an unchanged one is stale.
    QHash<QString, QPair<QDateTime, qint64>> m_before;
    bool m_conversionPending = false;
    bool m_waiting = false;
    quint16 m_connected = 0;
    QTimer *m_timer = nullptr;
    qint16 m_heartbeats = 0;
    qint64 m_lastTick = 0;
    QString m_lastMessage;
};
