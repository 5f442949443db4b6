#pragma once

#include <QLabel>
#include <QPointF>
#include <QRect>
#include <QWidget>
#include <functional>

class QAudioOutput;
class QMediaPlayer;
class QUrl;
class QPushButton;
class QSlider;
class QTimer;
class QVideoWidget;

// The seek slider and the volume slider are plain sliders tied to the
// multimedia objects by hand.
class MediaChain
{
public:
    QMediaPlayer *media = nullptr;
    QAudioOutput *audio = nullptr;
    QVideoWidget *video = nullptr;
    QSlider *seek = nullptr;
    QSlider *volume = nullptr;
    QPushButton *playButton = nullptr;
    QLabel *timeLabel = nullptr;
    // Laid over the picture when the file cannot be played; hidden otherwise.
    QLabel *notice = nullptr;

    // Builds the chain with its widgets on `host`; `owner` receives the
    // finished and timer signals.
    void build(QWidget *host, QObject *owner);
    void release();
    // Loads the file, or says it cannot be played when it is no regular file.
    void open(const QString &path);
    void togglePlay();
    // Starts playback as soon as the file is loaded, also when the load has
    // to be started again.
    void playOnceLoaded();
    void rewind();
    void updateTime();
    // Shows the "cannot play" notice with the file's name, in the current
    // language; called again on a change of the language.
    void showCannotPlay();
    void retextNotice();
    bool cannotPlay() const;
    QString text(const QString &key) const;

    // GStreamer can drop the error of a file it gives up on early (a
    // demuxer failing while it is still being tried), and then keeps the
    // file loading for ever without a word. So a load that shows no sign
    // of progress for this long (milliseconds, one entry per attempt) is
    // started again; when the last attempt stalls too, the file counts as
    // one that cannot be played. A slow machine only costs a new attempt.
    static QList<int> loadPatience;
    // Hands the file to the media object in place of setSource (tests
    // stand in for a backend that never answers).
    static std::function<void(QMediaPlayer *, const QUrl &)> sourceLoader;

private:
    void startLoad();
    void loadProgressed();
    void loadSettled();
    void loadStalled();
    int patience() const;

    bool m_seekHeld = false;
    bool m_failed = false;
    QString m_path;
    QTimer *m_watchdog = nullptr;
    int m_attempts = 0;
    bool m_playAsked = false;
};

// The panel that plays the sound or video of a page object, laid over the
// board; the teacher can drag it by its frame.
class Player : public QLabel
{
    Q_OBJECT
public:
    explicit Player(QWidget *parent = nullptr);
    ~Player() override;

    void setbLink(bool on) { m_link = on; }
    void Init(const QString &path);
    void LoadLanguage();
    void InitUIStyle();

    // The time texts: "hh:mm:ss", hours not limited to two digits; nothing
    // played yet, or a time the backend cannot tell, reads "00:00:00".
    static QString numString(int n);
    static QString timeString(long long ms);

    // The rectangles of the controls for a player of this size, in the
    // order video, seek, volume, time, play, stop.
    static QList<QRect> controlRects(int width, int height);

    QMediaPlayer *mediaPlayer() const { return m_chain.media; }
    QWidget *content() const { return m_content; }
    QPushButton *playButton() const { return m_chain.playButton; }
    QPushButton *stopButton() const { return m_stop; }
    QLabel *timeLabel() const { return m_chain.timeLabel; }
    QSlider *seekSlider() const { return m_chain.seek; }
    QSlider *volumeSlider() const { return m_chain.volume; }
    QWidget *videoWidget() const;
    // The "cannot play" notice; shown only for a file that cannot be played.
    QLabel *noticeLabel() const { return m_chain.notice; }

public slots:
    void load();
    void play();
    void stop();
    void time();
    void finish();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_content = nullptr;
    QPushButton *m_stop = nullptr;
    QString m_path;
    MediaChain m_chain;
    QTimer *m_timer = nullptr;
    QPointF m_press;
    bool m_dragging = false;
    bool m_link = false;
};

// Stands where a Flash movie would play: there is no Flash runtime here,
// and the panel says so plainly, with the file's name.
class FlashPlayer : public QLabel
{
    Q_OBJECT
public:
    explicit FlashPlayer(QWidget *parent = nullptr);
    void setbLink(bool on) { m_link = on; }
    void Init(const QString &path);
    void InitUIStyle();
    bool isMouseIn() const;
    int loadCount() const { return m_loads; }
    QString message() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QLabel *m_text = nullptr;
    QPointF m_press;
    bool m_dragging = false;
    bool m_link = false;
    int m_loads = 0;
};

// A media player window of its own: the teacher opens any sound or video
// file and plays it (the recording bar opens it for its recordings).
class PhononPlayer : public QWidget
{
    Q_OBJECT
public:
    explicit PhononPlayer(QWidget *parent = nullptr);
    ~PhononPlayer() override;

    // Answers the open-file question in place of the dialog (tests).
    static std::function<QString()> filePicker;

    QMediaPlayer *mediaPlayer() const { return m_chain.media; }
    QPushButton *playButton() const { return m_chain.playButton; }
    QLabel *timeLabel() const { return m_chain.timeLabel; }
    QLabel *noticeLabel() const { return m_chain.notice; }
    void loadPath(const QString &path);

public slots:
    void load();
    void play();
    void stop();
    void time();
    void finish();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPushButton *m_load = nullptr;
    QPushButton *m_stop = nullptr;
    QLabel *m_caption = nullptr;
    MediaChain m_chain;
    QTimer *m_timer = nullptr;
};
