/*
 * Plays sound and video through Qt Multimedia in two widgets, a panel for a page object and a
 * window of its own, and shows a plain notice where a Flash movie would play. Both players hand
 * the real work to a MediaChain, which must be built before a file is opened and released before
 * its owner is gone. Opening a file checks the path, then loads it under a watchdog timer that the
 * media object's signals extend or stop. A load that goes silent is started again, and after the
 * last attempt the notice takes the picture's place.
 */
#include "instruments/MediaPlayers.h"
#include "instruments/MediaBackend.h"

#include "services/CFileSaveOpenDialog.h"
#include "services/CMultiLanguage.h"
#include "services/FileUtility.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

namespace {

// Runs from blue at the bottom (y 1) to white at the top (y 0). There is no selector, so child
// widgets take the background too unless they set one themselves.
const char *const GradientStyle =
    "background-color: qlineargradient(spread:pad, x1:1, y1:1, x2:1, y2:0, stop:0 rgba(0, 119, 166, 255), "
    "stop:1 rgba(255, 255, 255, 255));";

// Ties a key of the "Player" language section to the English text used without a translation. Both
// strings are read as Latin-1.
struct Fallback
{
    const char *key;
    const char *text;
};

// What shows when the language file lacks a text.
const Fallback fallbacks[] = {
    {"playerTitle", "Media Player"}, {"playerLoad", "Open..."}, {"playerPlay", "Play"},
    {"playerStop", "Pause"},         {"playerExit", "Stop"},    {"playerTime", "Time:"},
    {"playerCannotPlay", "This file cannot be played."},
};

// Looks up a text in three steps: the language file, then the fallback table, then the key itself.
// A key missing from both therefore shows up under its own name instead of as an empty button.
QString playerText(const QString &key)
{
    QString fallback = key;
    for (const Fallback &f : fallbacks) {
        if (key == QLatin1String(f.key))
            fallback = QString::fromLatin1(f.text);
    }
    return gLanguage ? gLanguage->getLangStr(QStringLiteral("Player"), key, fallback) : fallback;
}

// The red text lasts until InitUIStyle runs, since a new style sheet replaces the old one as a
// whole.
void frameAsPanel(QLabel *panel)
{
    panel->setFrameStyle(QFrame::Panel);
    panel->setLineWidth(1);
    panel->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
}

} // namespace

// Pads a single digit with a zero: 7 gives "07", 12 stays "12".
QString Player::numString(int n)
{
    const QString text = QString::number(n);
    return text.size() == 1 ? QLatin1Char('0') + text : text;
}

// Splits milliseconds by whole division, so fractions of a second are cut. 3725000 gives 1 hour,
// 62 % 60 = 2 minutes and 125 % 60 = 5 seconds: "01:02:05".
QString Player::timeString(long long ms)
{
    if (ms <= 0)
        return QStringLiteral("00:00:00");
    const long long hours = ms / 3600000;
    const int minutes = int((ms / 60000) % 60);
    const int seconds = int(((ms / 1000) % 3600) % 60);
    const QString h = QString::number(hours);
    // The hours are a long long and may need more than two digits, so they are padded here and not
    // through numString, which takes an int.
    return (h.size() == 1 ? QLatin1Char('0') + h : h) + QLatin1Char(':') + numString(minutes)
        + QLatin1Char(':') + numString(seconds);
}

// --- the chain shared by both players

QString MediaChain::text(const QString &key) const
{
    return playerText(key);
}

// The media and audio objects get no parent and live until release(). The connections use `owner`
// as context but their lambdas capture this chain, so the chain has to live as long as the owner
// does; both players hold it as a member.
void MediaChain::build(QWidget *host, QObject *owner)
{
    // Has to stay ahead of the QMediaPlayer: Qt settles on its multimedia backend when the first
    // such object is made.
    MediaBackend::choose();
    media = new QMediaPlayer;
    video = new QVideoWidget(host);
    video->setAspectRatioMode(Qt::KeepAspectRatio);
    media->setVideoOutput(video);
    audio = new QAudioOutput;
    media->setAudioOutput(audio);
    // The picture is a native window of its own that would cover a label
    // laid over it: the notice takes its place instead.
    notice = new QLabel(host);
    // The notice names the lesson's file, shown as it is named.
    notice->setTextFormat(Qt::PlainText);
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    notice->setStyleSheet(QStringLiteral("background: transparent; color: rgb(255, 0, 0);"));
    notice->hide();
    // A reported error ends the load at once, without a new attempt. Attempts are repeated for
    // silence, not for errors.
    QObject::connect(media, &QMediaPlayer::errorOccurred, owner, [this] {
        loadSettled();
        showCannotPlay();
    });
    // The second way to learn of a load's end. States that are neither a failure nor a loaded
    // file, such as LoadingMedia, count as a sign of life and extend the wait.
    QObject::connect(media, &QMediaPlayer::mediaStatusChanged, owner, [this](QMediaPlayer::MediaStatus s) {
        switch (s) {
        case QMediaPlayer::InvalidMedia:
            loadSettled();
            showCannotPlay();
            break;
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferingMedia:
        case QMediaPlayer::BufferedMedia:
        case QMediaPlayer::EndOfMedia:
            loadSettled();
            break;
        default:
            loadProgressed();
            break;
        }
    });
    // Single shot, so it fires once per attempt; startLoad arms it again for the next one.
    m_watchdog = new QTimer(owner);
    m_watchdog->setSingleShot(true);
    QObject::connect(m_watchdog, &QTimer::timeout, owner, [this] { loadStalled(); });
    // What a file that is really being read tells on its way to being
    // loaded: its streams, length and tags.
    const auto progressed = [this] { loadProgressed(); };
    // These signals go on during playback too, but loadProgressed ignores them once the watchdog
    // has stopped.
    QObject::connect(media, &QMediaPlayer::durationChanged, owner, progressed);
    QObject::connect(media, &QMediaPlayer::tracksChanged, owner, progressed);
    QObject::connect(media, &QMediaPlayer::hasAudioChanged, owner, progressed);
    QObject::connect(media, &QMediaPlayer::hasVideoChanged, owner, progressed);
    QObject::connect(media, &QMediaPlayer::metaDataChanged, owner, progressed);
    QObject::connect(media, &QMediaPlayer::seekableChanged, owner, progressed);
    QObject::connect(media, &QMediaPlayer::bufferProgressChanged, owner, progressed);
    QObject::connect(media, &QMediaPlayer::positionChanged, owner, progressed);
    volume = new QSlider(Qt::Horizontal, host);
    volume->setRange(0, 100);
    // Set before valueChanged is connected, so the starting value is not written back. The slider
    // counts in percent: a volume of 0.5 shows as 50.
    volume->setValue(qRound(audio->volume() * 100));
    volume->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    QObject::connect(volume, &QSlider::valueChanged, owner, [this](int v) { audio->setVolume(float(v) / 100.0f); });
    seek = new QSlider(Qt::Horizontal, host);
    seek->setRange(0, 0);
    // The slider counts in milliseconds, capped at INT_MAX because QSlider holds an int. A new
    // range can shift the slider's value, which would seek without the blocker.
    QObject::connect(media, &QMediaPlayer::durationChanged, owner, [this](qint64 d) {
        const QSignalBlocker quiet(seek);
        seek->setRange(0, int(qMin<qint64>(d, INT_MAX)));
    });
    // Follows the playback. Without the blocker each step would come back through valueChanged as
    // a seek, and without the m_seekHeld test the handle would be pulled away from under the
    // mouse.
    QObject::connect(media, &QMediaPlayer::positionChanged, owner, [this](qint64 p) {
        if (m_seekHeld)
            return;
        const QSignalBlocker quiet(seek);
        seek->setValue(int(qMin<qint64>(p, INT_MAX)));
    });
    // A click on the groove seeks at once; a dragged handle seeks where it
    // is let go.
    QObject::connect(seek, &QSlider::sliderPressed, owner, [this] { m_seekHeld = true; });
    // The flag is cleared first, so that position changes caused by this seek move the handle
    // again.
    QObject::connect(seek, &QSlider::sliderReleased, owner, [this] {
        m_seekHeld = false;
        media->setPosition(seek->value());
    });
    QObject::connect(seek, &QSlider::valueChanged, owner, [this](int v) {
        if (!m_seekHeld)
            media->setPosition(v);
    });
    playButton = new QPushButton(host);
    timeLabel = new QLabel(QStringLiteral("00:00:00/00:00:00"), host);
}

// Before build() the path is merely remembered. An empty path leaves the present file as it is and
// shows no notice, while a path that is no regular file clears the source and shows it.
void MediaChain::open(const QString &path)
{
    m_path = path;
    if (!media)
        return;
    // Ends the watch over the previous file and drops its wish to play, so that neither carries
    // over to the new one.
    loadSettled();
    // Only a regular file is handed to the decoder: a pipe or a device
    // would keep it waiting.
    if (!FileUtility::isRegularFile(path)) {
        if (!path.isEmpty()) {
            media->setSource(QUrl());
            showCannotPlay();
        }
        return;
    }
    // A notice from an earlier file is taken back here, and the new file gets its full number of
    // attempts.
    m_failed = false;
    notice->hide();
    video->show();
    m_attempts = 0;
    m_playAsked = false;
    startLoad();
}

// The wish is kept in m_playAsked because the media object may not report PlayingState while it
// loads. loadStalled reads the flag to ask for playback again after a restart.
void MediaChain::playOnceLoaded()
{
    m_playAsked = true;
    media->play();
}

// The length of the list is also the number of attempts. With these values a file that stays
// silent throughout is given up after 4 + 8 + 16 = 28 seconds.
QList<int> MediaChain::loadPatience = {4000, 8000, 16000};
std::function<void(QMediaPlayer *, const QUrl &)> MediaChain::sourceLoader;

// Counts the attempt before asking for patience(), which takes its list index from that count.
void MediaChain::startLoad()
{
    ++m_attempts;
    // Armed first: a backend that answers at once stops it again.
    m_watchdog->start(patience());
    const QUrl url = QUrl::fromLocalFile(m_path);
    if (sourceLoader)
        sourceLoader(media, url);
    else
        media->setSource(url);
}

// Attempt 1 reads entry 0, attempt 2 entry 1. An index beyond the list, such as when the list is
// empty, gives 4000 ms.
int MediaChain::patience() const
{
    return loadPatience.value(qMax(0, m_attempts - 1), 4000);
}

// Gives the running attempt its whole waiting time again. An inactive timer stays off, so a signal
// that comes after the load has ended cannot start a new watch.
void MediaChain::loadProgressed()
{
    if (m_watchdog && m_watchdog->isActive())
        m_watchdog->start(patience());
}

// Called when the load has ended, well or badly. The timer may still be null, since open() and the
// signals are wired up independently of it.
void MediaChain::loadSettled()
{
    m_playAsked = false;
    if (m_watchdog)
        m_watchdog->stop();
}

// Runs when the watchdog expires. With three patience entries, counts of 1 and 2 start another
// load and a count of 3 leads to the notice.
void MediaChain::loadStalled()
{
    if (!media || m_failed)
        return;
    // Read before the source is cleared, because clearing it stops playback and the state would be
    // lost.
    const bool wanted = m_playAsked || media->playbackState() == QMediaPlayer::PlayingState;
    // The same source again would be ignored: it is cleared first.
    media->setSource(QUrl());
    if (m_attempts < loadPatience.size()) {
        startLoad();
        // startLoad can fail at once and show the notice, in which case play must not follow.
        if (wanted && !m_failed)
            media->play();
        return;
    }
    showCannotPlay();
}

// Swaps the picture for the notice and sets the button back to "Play". m_failed has to be set
// before retextNotice, which does nothing without it.
void MediaChain::showCannotPlay()
{
    if (!notice)
        return;
    m_failed = true;
    retextNotice();
    video->hide();
    notice->show();
    if (playButton)
        playButton->setText(text(QStringLiteral("playerPlay")));
}

void MediaChain::retextNotice()
{
    if (m_failed && notice)
        notice->setText(text(QStringLiteral("playerCannotPlay")) + QLatin1Char('\n')
                        + FileUtility::getNameFromPath(m_path));
}

bool MediaChain::cannotPlay() const
{
    return m_failed;
}

// The watchdog goes first so that it cannot fire on a deleted media object, and the media object
// goes before the audio output it uses. The null pointers make later calls such as updateTime
// return early. The widgets stay with their parent.
void MediaChain::release()
{
    delete m_watchdog;
    m_watchdog = nullptr;
    delete media;
    media = nullptr;
    delete audio;
    audio = nullptr;
}

// Pausing works whenever something plays; starting needs a loaded file without an error.
void MediaChain::togglePlay()
{
    if (!media)
        return;
    if (media->playbackState() == QMediaPlayer::PlayingState) {
        media->pause();
        playButton->setText(text(QStringLiteral("playerPlay")));
        return;
    }
    // While the file loads or cannot be played the button does nothing.
    const QMediaPlayer::MediaStatus status = media->mediaStatus();
    const bool ready = status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia
        || status == QMediaPlayer::EndOfMedia;
    if (!ready || m_failed || media->error() != QMediaPlayer::NoError)
        return;
    media->play();
    // The label names what the next click does. The key "playerStop" stands for "Pause" in the
    // fallback table, and "playerExit" for "Stop".
    playButton->setText(text(QStringLiteral("playerStop")));
}

// Serves the stop button, the end of the file and the closing of the window. It pauses at the
// start instead of stopping, so the file stays loaded and the next click plays from the beginning.
void MediaChain::rewind()
{
    if (media) {
        media->pause();
        media->setPosition(0);
        media->pause();
    }
    if (playButton)
        playButton->setText(text(QStringLiteral("playerPlay")));
}

// Polled by the players' 50 ms timers. One minute five into a file of 3:20 reads
// "00:01:05/00:03:20".
void MediaChain::updateTime()
{
    if (media && timeLabel)
        timeLabel->setText(Player::timeString(media->position()) + QLatin1Char('/')
                           + Player::timeString(media->duration()));
}

// The lambda keeps its own copy of `finish`, as the caller's temporary is gone by the time the
// signal comes.
static void connectEnd(QMediaPlayer *media, QObject *owner, const std::function<void()> &finish)
{
    QObject::connect(media, &QMediaPlayer::mediaStatusChanged, owner, [finish](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia)
            finish();
    });
}

// --- Player

Player::Player(QWidget *parent) : QLabel(parent)
{
    frameAsPanel(this);
    // Just the frame and an empty content widget exist until Init, so methods that may run earlier
    // have to allow for null controls.
    m_content = new QWidget(this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_content, 0, 0);
}

// The media objects and the timer have no parent, so they are deleted by hand. Without an Init the
// pointers are null and deleting them does nothing.
Player::~Player()
{
    m_chain.release();
    delete m_timer;
}

QWidget *Player::videoWidget() const
{
    return m_chain.video;
}

// Works once: a later call returns at the first test and keeps the first file. A second chain
// would leave the first one's objects without an owner.
void Player::Init(const QString &path)
{
    if (m_chain.media)
        return;
    m_path = path;
    setMinimumSize(200, 200);
    m_chain.build(m_content, this);
    m_stop = new QPushButton(m_content);
    load();
    connect(m_chain.playButton, &QPushButton::clicked, this, &Player::play);
    connect(m_stop, &QPushButton::clicked, this, &Player::stop);
    connectEnd(m_chain.media, this, [this] { finish(); });
    m_timer = new QTimer;
    connect(m_timer, &QTimer::timeout, this, &Player::time);
    m_timer->start(50);
    InitUIStyle();
    LoadLanguage();
    // Place the controls for the size the player already has.
    QResizeEvent resize(size(), size());
    resizeEvent(&resize);
}

void Player::load()
{
    m_chain.open(m_path);
}

void Player::LoadLanguage()
{
    if (m_chain.playButton)
        m_chain.playButton->setText(m_chain.text(QStringLiteral("playerPlay")));
    if (m_stop)
        m_stop->setText(m_chain.text(QStringLiteral("playerExit")));
    m_chain.retextNotice();
}

void Player::InitUIStyle()
{
    setStyleSheet(QString::fromLatin1(GradientStyle));
}

void Player::play() { m_chain.togglePlay(); }
void Player::stop() { m_chain.rewind(); }
void Player::finish() { m_chain.rewind(); }
void Player::time() { m_chain.updateTime(); }

// A control without room gets an empty rectangle instead of being hidden. Volume needs a width of
// 320; time sits at x 150 from 470 and around the middle from 570. At 600 x 400 the video gets (5,
// 10, 570, 300), time starts at x 230, play at 415 and stop at 510, all three at y 345.
QList<QRect> Player::controlRects(int W, int H)
{
    const QRect none(0, 0, 0, 0);
    const QRect row(10, H - 55, 130, 30);
    QRect volume = W < 320 ? none : row;
    QRect time = none;
    if (W >= 570)
        time = QRect(W / 2 - 70, H - 55, 130, 30);
    else if (W >= 470)
        time = QRect(150, H - 55, 130, 30);
    return {QRect(5, 10, W - 30, H - 100), QRect(0, H - 90, W - 25, 40), volume, time,
            QRect(W - 185, H - 55, 90, 30), QRect(W - 90, H - 55, 60, 30)};
}

// Returns early until Init has built the controls, which is why Init sends this event itself.
void Player::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (!m_chain.media)
        return;
    const QList<QRect> r = controlRects(width(), height());
    // The order must match the list returned by controlRects.
    QWidget *controls[] = {m_chain.video, m_chain.seek, m_chain.volume, m_chain.timeLabel, m_chain.playButton, m_stop};
    for (int i = 0; i < 6; ++i)
        controls[i]->setGeometry(r.at(i));
    m_chain.notice->setGeometry(r.at(0));
}

void Player::mousePressEvent(QMouseEvent *event)
{
    if (m_link)
        return;
    m_press = event->position();
    m_dragging = true;
}

void Player::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // m_press is in the panel's own coordinates and stays fixed, because the panel moves along
    // with the mouse. Pressed at (20, 20) and now at (25, 18), it moves by (5, -2), which puts the
    // mouse back over (20, 20).
    const QPointF d = event->position() - m_press;
    move(x() + qRound(d.x()), y() + qRound(d.y()));
}

void Player::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

// --- FlashPlayer

FlashPlayer::FlashPlayer(QWidget *parent) : QLabel(parent)
{
    frameAsPanel(this);
    m_text = new QLabel(this);
    // The notice names the lesson's file, shown as it is named.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    // Lets presses on the text reach the panel, which handles the drag.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The panel's gradient shows through; the label would repeat it.
    m_text->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_text, 0, 0);
}

QString FlashPlayer::message() const
{
    return m_text->text();
}

// Sets the text anew on each call and counts the calls; the movie itself is not opened.
void FlashPlayer::Init(const QString &path)
{
    ++m_loads;
    const QString notice = gLanguage
        ? gLanguage->getLangStr(QStringLiteral("Player"), QStringLiteral("flashNotSupported"),
                                QStringLiteral("Flash movies cannot be played on this system."))
        : QStringLiteral("Flash movies cannot be played on this system.");
    m_text->setText(notice + QLatin1Char('\n') + FileUtility::getNameFromPath(path));
    setFocus(Qt::OtherFocusReason);
    InitUIStyle();
}

void FlashPlayer::InitUIStyle()
{
    setStyleSheet(QString::fromLatin1(GradientStyle));
}

// Compares in screen coordinates, so it tests the panel's rectangle alone, even where another
// window covers it.
bool FlashPlayer::isMouseIn() const
{
    return QRect(mapToGlobal(QPoint(0, 0)), size()).contains(QCursor::pos());
}

void FlashPlayer::mousePressEvent(QMouseEvent *event)
{
    if (m_link)
        return;
    m_press = event->position();
    m_dragging = true;
}

void FlashPlayer::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPointF d = event->position() - m_press;
    const int nx = x() + qRound(d.x());
    const int ny = y() + qRound(d.y());
    // Never above or left of the board: the move is dropped, not clamped.
    if (nx < 0 || ny < 0)
        return;
    move(nx, ny);
}

void FlashPlayer::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

// --- PhononPlayer

std::function<QString()> PhononPlayer::filePicker;

PhononPlayer::PhononPlayer(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(playerText(QStringLiteral("playerTitle")));
    // The window is still hidden, so Qt holds the resize event back until it is shown. By then the
    // controls that resizeEvent uses without a null test exist.
    resize(650, 500);
    setMinimumSize(650, 500);
    m_chain.build(this, this);
    m_load = new QPushButton(playerText(QStringLiteral("playerLoad")), this);
    m_chain.playButton->setText(playerText(QStringLiteral("playerPlay")));
    m_stop = new QPushButton(playerText(QStringLiteral("playerExit")), this);
    connect(m_load, &QPushButton::clicked, this, &PhononPlayer::load);
    connect(m_chain.playButton, &QPushButton::clicked, this, &PhononPlayer::play);
    connect(m_stop, &QPushButton::clicked, this, &PhononPlayer::stop);
    m_timer = new QTimer;
    connect(m_timer, &QTimer::timeout, this, &PhononPlayer::time);
    m_timer->start(50);
    m_caption = new QLabel(playerText(QStringLiteral("playerTime")), this);
    connectEnd(m_chain.media, this, [this] { finish(); });
}

PhononPlayer::~PhononPlayer()
{
    m_chain.release();
    delete m_timer;
}

void PhononPlayer::load()
{
    const QString path = filePicker ? filePicker() : CFileSaveOpenDialog().getOpenFileName(QString(), 6);
    // An empty answer means no file was chosen, and the present one goes on.
    if (path.isEmpty())
        return;
    loadPath(path);
}

void PhononPlayer::loadPath(const QString &path)
{
    m_chain.open(path);
    // A path that is no regular file fails inside open(), so the button keeps "Play". A failure
    // that comes later sets it back through showCannotPlay.
    if (m_chain.cannotPlay())
        return;
    m_chain.playOnceLoaded();
    m_chain.playButton->setText(playerText(QStringLiteral("playerStop")));
}

void PhononPlayer::play() { m_chain.togglePlay(); }
void PhononPlayer::stop() { m_chain.rewind(); }
void PhononPlayer::finish() { m_chain.rewind(); }
void PhononPlayer::time() { m_chain.updateTime(); }

void PhononPlayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int W = width(), H = height(), M = W / 2;
    // The notice shares the video's rectangle because one replaces the other. The row below uses
    // fixed offsets from the left, the middle and the right, which count on the minimum width of
    // 650.
    m_chain.video->setGeometry(0, 0, W, H - 70);
    m_chain.notice->setGeometry(0, 0, W, H - 70);
    m_chain.seek->setGeometry(0, H - 70, W, 40);
    m_chain.volume->setGeometry(10, H - 40, 130, 30);
    m_caption->setGeometry(M - 130, H - 40, 70, 30);
    m_chain.timeLabel->setGeometry(M - 65, H - 40, 140, 30);
    m_load->setGeometry(W - 260, H - 40, 80, 30);
    m_chain.playButton->setGeometry(W - 185, H - 40, 110, 30);
    m_stop->setGeometry(W - 80, H - 40, 70, 30);
}

// Closing a widget normally just hides it, so the sound would go on without this.
void PhononPlayer::closeEvent(QCloseEvent *event)
{
    m_chain.rewind();
    QWidget::closeEvent(event);
}
