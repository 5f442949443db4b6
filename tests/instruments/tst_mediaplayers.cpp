#include "instruments/MediaPlayers.h"
#include "services/CMultiLanguage.h"
#include "tests/common/MediaFixtures.h"
#include "tests/common/TestAppDir.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {
void drag(QWidget *w, QPoint from, QPoint by)
{
    auto send = [w](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The widget moves under the pointer: the pointer stays at the same
    // spot of the widget plus the distance still to go.
    send(QEvent::MouseMove, QPointF(from + by), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(from + by), Qt::NoButton);
}

// Set in the copy of this test that runs without a sound device.
const char *const NoSoundDevice = "LUMENTA_TEST_NO_SOUND_DEVICE";
// Where that copy finds the clips the first run made.
const char *const ClipFolder = "LUMENTA_TEST_CLIP_FOLDER";

// How a clip of the table is made: ffmpeg's own sources encoded as asked,
// then, for the damaged kinds, spoilt.
enum class Damage { None, Noise, Truncated, Missing };

QString makeClip(const QString &path, const QStringList &codecs, bool picture, bool sound, Damage damage)
{
    if (damage == Damage::Missing)
        return path;
    if (damage == Damage::Noise) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        QByteArray bytes(4000, '\0');
        quint32 x = 2463534242u; // xorshift: the same noise on every run
        for (char &c : bytes) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = char(x & 0xff);
        }
        f.write(bytes);
        return path;
    }
    QStringList sources;
    const QString lavfi = QStringLiteral("lavfi");
    if (picture)
        sources << QStringLiteral("-f") << lavfi << QStringLiteral("-i")
                << QStringLiteral("testsrc=size=64x48:rate=25:duration=1");
    if (sound)
        sources << QStringLiteral("-f") << lavfi << QStringLiteral("-i") << QStringLiteral("sine=duration=1");
    QStringList extra = codecs;
    if (picture && sound)
        extra << QStringLiteral("-shortest");
    if (MediaFixtures::make(path, sources, extra).isEmpty())
        return QString();
    if (damage == Damage::Truncated) {
        // An MP4 whose index (written last) is cut off: no stream to play.
        QFile f(path);
        if (!f.resize(qMin<qint64>(f.size(), 2000)))
            return QString();
    }
    return path;
}

// The damaged MP4 of the table, made once in the clip folder.
QString cutShortClip(const QString &root)
{
    const QString folder = root + QStringLiteral("/mp4 cut short");
    const QString path = folder + QStringLiteral("/cut.mp4");
    if (QFileInfo::exists(path))
        return path;
    if (!QDir().mkpath(folder))
        return QString();
    return makeClip(path,
                    {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                     QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")},
                    true, true, Damage::Truncated);
}

// Puts the players' load settings back however a test ends.
struct LoadSettingsGuard
{
    QList<int> patience = MediaChain::loadPatience;
    ~LoadSettingsGuard()
    {
        MediaChain::loadPatience = patience;
        MediaChain::sourceLoader = nullptr;
    }
};

// A player of the board's size on screen, its file handed over.
QMediaPlayer *showPlayer(Player &p, const QString &path)
{
    p.resize(400, 300);
    p.Init(path);
    p.show();
    return p.mediaPlayer();
}

// The clips last a few seconds; the waits are sized for a loaded machine
// that runs the whole suite in parallel, where a player takes long to start.
bool waitLoaded(QMediaPlayer *media)
{
    return QTest::qWaitFor([media] {
        return media->mediaStatus() == QMediaPlayer::LoadedMedia || media->error() != QMediaPlayer::NoError;
    }, 30000) && media->error() == QMediaPlayer::NoError;
}
} // namespace

class TestMediaPlayers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_clipRoot = qEnvironmentVariable(ClipFolder);
        if (m_clipRoot.isEmpty())
            m_clipRoot = m_clips.path();
    }

    void numString_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "00";
        QTest::newRow("9") << 9 << "09";
        QTest::newRow("10") << 10 << "10";
        QTest::newRow("100") << 100 << "100";
    }
    void numString()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(Player::numString(n), text);
    }

    void timeString_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00:00";
        QTest::newRow("negative") << qint64(-1) << "00:00:00";
        QTest::newRow("under a second") << qint64(999) << "00:00:00";
        QTest::newRow("61 s") << qint64(61000) << "00:01:01";
        QTest::newRow("65 s") << qint64(65000) << "00:01:05";
        QTest::newRow("just under an hour") << qint64(3599999) << "00:59:59";
        QTest::newRow("an hour") << qint64(3600000) << "01:00:00";
        QTest::newRow("two hours") << qint64(7200000) << "02:00:00";
        QTest::newRow("a day") << qint64(86400000) << "24:00:00";
        QTest::newRow("a hundred hours") << qint64(360000000) << "100:00:00";
    }
    void timeString()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(Player::timeString(ms), text);
    }

    // Narrow players drop the volume slider, then the time label; the time
    // label moves to the middle once there is room.
    void layoutThresholds_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QRect>("volume");
        QTest::addColumn<QRect>("time");
        const int H = 200;
        QTest::newRow("319") << 319 << QRect() << QRect();
        QTest::newRow("320") << 320 << QRect(10, H - 55, 130, 30) << QRect();
        QTest::newRow("469") << 469 << QRect(10, H - 55, 130, 30) << QRect();
        QTest::newRow("470") << 470 << QRect(10, H - 55, 130, 30) << QRect(150, H - 55, 130, 30);
        QTest::newRow("569") << 569 << QRect(10, H - 55, 130, 30) << QRect(150, H - 55, 130, 30);
        QTest::newRow("570") << 570 << QRect(10, H - 55, 130, 30) << QRect(215, H - 55, 130, 30);
    }
    void layoutThresholds()
    {
        QFETCH(int, width);
        QFETCH(QRect, volume);
        QFETCH(QRect, time);
        Player p;
        p.Init(QString());
        p.show(); // a hidden widget hears of its size only when shown
        p.resize(width, 200);
        QCOMPARE(p.volumeSlider()->geometry().size().isEmpty(), volume.isNull());
        if (!volume.isNull())
            QCOMPARE(p.volumeSlider()->geometry(), volume);
        QCOMPARE(p.timeLabel()->geometry().size().isEmpty(), time.isNull());
        if (!time.isNull())
            QCOMPARE(p.timeLabel()->geometry(), time);
        // The rows that never change with the width.
        QCOMPARE(p.videoWidget()->geometry(), QRect(5, 10, width - 30, 100));
        QCOMPARE(p.seekSlider()->geometry(), QRect(0, 110, width - 25, 40));
        QCOMPARE(p.playButton()->geometry(), QRect(width - 185, 145, 90, 30));
        QCOMPARE(p.stopButton()->geometry(), QRect(width - 90, 145, 60, 30));
    }

    void initialState()
    {
        Player p;
        p.Init(QStringLiteral("/no/such/file.avi"));
        QCOMPARE(p.minimumSize(), QSize(200, 200));
        QCOMPARE(p.timeLabel()->text(), QStringLiteral("00:00:00/00:00:00"));
        QCOMPARE(p.playButton()->text(), QStringLiteral("Play"));
        QCOMPARE(p.stopButton()->text(), QStringLiteral("Stop"));
        // Nothing playable: the button does nothing.
        p.playButton()->click();
        QCOMPARE(p.mediaPlayer()->playbackState(), QMediaPlayer::StoppedState);
        QCOMPARE(p.playButton()->text(), QStringLiteral("Play"));
    }

    // A Flash panel never goes above or left of the board; a player may.
    // In link mode neither moves.
    void dragging_data()
    {
        QTest::addColumn<bool>("flash");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("player to negative") << false << false << QPoint(-31, -5) << QPoint(-1, 15);
        QTest::newRow("flash to -1 stays") << true << false << QPoint(-31, 0) << QPoint(30, 20);
        QTest::newRow("flash to 0") << true << false << QPoint(-30, -20) << QPoint(0, 0);
        QTest::newRow("player in link mode") << false << true << QPoint(40, 40) << QPoint(30, 20);
        QTest::newRow("flash in link mode") << true << true << QPoint(40, 40) << QPoint(30, 20);
    }
    void dragging()
    {
        QFETCH(bool, flash);
        QFETCH(bool, link);
        QFETCH(QPoint, by);
        QFETCH(QPoint, expected);
        QWidget board;
        board.resize(800, 600);
        QLabel *panel = nullptr;
        if (flash) {
            auto *f = new FlashPlayer(&board);
            f->setbLink(link);
            f->Init(QStringLiteral("/x/a.swf"));
            panel = f;
        } else {
            auto *p = new Player(&board);
            p->setbLink(link);
            p->Init(QString());
            panel = p;
        }
        panel->setGeometry(30, 20, 300, 250);
        drag(panel, QPoint(2, 2), by);
        QCOMPARE(panel->pos(), expected);
    }

    void flashPanelSaysWhy()
    {
        FlashPlayer f;
        f.Init(QStringLiteral("/lessons/plants.swf"));
        QVERIFY(f.message().contains(QStringLiteral("cannot be played")));
        QVERIFY(f.message().contains(QStringLiteral("plants.swf")));
        QVERIFY(!f.message().contains(QStringLiteral("???")));
    }

    // Play, pause, a click on the seek groove, stop while paused halfway,
    // and the end of the media: the made files really play.
    void playsMadeMedia_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("wav") << "wav";
        QTest::newRow("avi") << "avi";
    }
    void playsMadeMedia()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = kind == QLatin1String("wav")
                                 ? MediaFixtures::toneWav(dir.filePath(QStringLiteral("tone.wav")))
                                 : MediaFixtures::smallAvi(dir.filePath(QStringLiteral("clip.avi")));
        QVERIFY(!path.isEmpty());
        Player p;
        p.resize(400, 300);
        p.Init(path);
        QMediaPlayer *media = p.mediaPlayer();
        QVERIFY(waitLoaded(media));
        QCOMPARE(media->playbackState(), QMediaPlayer::StoppedState); // loaded, not started
        QTRY_VERIFY_WITH_TIMEOUT(media->duration() > 800, 30000);
        QTRY_COMPARE(p.timeLabel()->text(), QStringLiteral("00:00:00/00:00:01"));

        p.playButton()->click();
        QCOMPARE(p.playButton()->text(), QStringLiteral("Pause"));
        QTRY_VERIFY_WITH_TIMEOUT(media->position() > 0, 10000);
        p.playButton()->click();
        QCOMPARE(p.playButton()->text(), QStringLiteral("Play"));
        QTRY_COMPARE_WITH_TIMEOUT(media->playbackState(), QMediaPlayer::PausedState, 30000);

        p.seekSlider()->setValue(500);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(media->position() - 500) < 200, 30000);
        p.stopButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(media->position() < 100, 30000);
        QCOMPARE(media->playbackState(), QMediaPlayer::PausedState);
        QCOMPARE(p.playButton()->text(), QStringLiteral("Play"));

        // Played to the end: rewound and paused.
        p.playButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(p.playButton()->text() == QStringLiteral("Play"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(media->position() < 100, 30000);
        QVERIFY(media->playbackState() != QMediaPlayer::PlayingState);
    }

    // Each container and codec a teacher may insert, played to its end in a
    // real player, and damaged files, which show the notice in each language
    // instead. None may end the program, with a sound device or without one
    // (the second run of this table, below).
    void playsEachKind_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("codecs");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<int>("damage");
        QTest::addColumn<bool>("plays");
        const auto c = [](const char *v, const char *a) {
            QStringList l;
            if (v)
                l << QStringLiteral("-c:v") << QString::fromLatin1(v);
            if (a)
                l << QStringLiteral("-c:a") << QString::fromLatin1(a);
            return l;
        };
        const int none = int(Damage::None);
        QTest::newRow("avi mpeg4 mp2") << "clip.avi" << c("mpeg4", "mp2") << true << true << none << true;
        QTest::newRow("avi mpeg4 mp3") << "clip.avi" << c("mpeg4", "libmp3lame") << true << true << none << true;
        QTest::newRow("mp4 h264 aac") << "clip.mp4" << (c("libx264", "aac") << QStringLiteral("-pix_fmt")
                                                                            << QStringLiteral("yuv420p"))
                                      << true << true << none << true;
        QTest::newRow("wmv") << "clip.wmv" << c("wmv2", "wmav2") << true << true << none << true;
        QTest::newRow("mov mpeg4 aac") << "clip.mov" << c("mpeg4", "aac") << true << true << none << true;
        QTest::newRow("mpg mpeg1 mp2") << "clip.mpg" << c("mpeg1video", "mp2") << true << true << none << true;
        QTest::newRow("ogv theora vorbis") << "clip.ogv" << c("libtheora", "libvorbis") << true << true << none
                                           << true;
        QTest::newRow("ogv theora silent") << "clip.ogv" << c("libtheora", nullptr) << true << false << none
                                           << true;
        QTest::newRow("mp3") << "tone.mp3" << c(nullptr, "libmp3lame") << false << true << none << true;
        QTest::newRow("wav") << "tone.wav" << c(nullptr, "pcm_s16le") << false << true << none << true;
        QTest::newRow("noise named avi") << "noise.avi" << QStringList() << false << false << int(Damage::Noise)
                                         << false;
        QTest::newRow("mp4 cut short") << "cut.mp4" << (c("libx264", "aac") << QStringLiteral("-pix_fmt")
                                                                             << QStringLiteral("yuv420p"))
                                       << true << true << int(Damage::Truncated) << false;
        QTest::newRow("missing file") << "gone.avi" << QStringList() << false << false << int(Damage::Missing)
                                      << false;
    }
    void playsEachKind()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, codecs);
        QFETCH(bool, picture);
        QFETCH(bool, sound);
        QFETCH(int, damage);
        QFETCH(bool, plays);
        if (qEnvironmentVariableIsSet(NoSoundDevice))
            QVERIFY2(QMediaDevices::audioOutputs().isEmpty(), "a sound device is still there");
        TestAppDir app;
        QVERIFY(app.isValid());
        CMultiLanguage language;
        gLanguage = &language;
        const auto restore = qScopeGuard([] { gLanguage = nullptr; });
        language.setLangID(1033);
        // One folder a row: the file keeps the name the notice shows.
        const QString folder = m_clipRoot + QLatin1Char('/') + QString::fromUtf8(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(folder));
        QString path = folder + QLatin1Char('/') + file;
        if (!QFileInfo::exists(path))
            path = makeClip(path, codecs, picture, sound, Damage(damage));
        QVERIFY2(!path.isEmpty(), "ffmpeg could not make the clip");

        Player p;

        QMediaPlayer *media = showPlayer(p, path);
        if (plays) {
            QVERIFY(waitLoaded(media));
            bool ended = false;
            connect(media, &QMediaPlayer::mediaStatusChanged, this, [&ended](QMediaPlayer::MediaStatus s) {
                ended = ended || s == QMediaPlayer::EndOfMedia;
            });
            p.playButton()->click();
            QCOMPARE(p.playButton()->text(), QStringLiteral("Pause"));
            QTRY_VERIFY_WITH_TIMEOUT(ended, 60000);
            QTRY_COMPARE(p.playButton()->text(), QStringLiteral("Play"));
            QVERIFY(!p.noticeLabel()->isVisible());
            QVERIFY(p.videoWidget()->isVisible());
            QCOMPARE(media->error(), QMediaPlayer::NoError);
            return;
        }
        QTRY_VERIFY2_WITH_TIMEOUT(p.noticeLabel()->isVisible(),
                                  qPrintable(QStringLiteral("status %1, state %2, error %3")
                                                 .arg(int(media->mediaStatus()))
                                                 .arg(int(media->playbackState()))
                                                 .arg(int(media->error()))),
                                  60000);
        // The notice takes the picture's place.
        QVERIFY(!p.videoWidget()->isVisible());
        QCOMPARE(p.noticeLabel()->geometry(), p.videoWidget()->geometry());
        p.playButton()->click();
        QVERIFY(media->playbackState() != QMediaPlayer::PlayingState);
        QCOMPARE(p.playButton()->text(), QStringLiteral("Play"));
        QSet<QString> texts;
        for (int id : {1033, 2052, 1028}) {
            language.setLangID(id);
            p.LoadLanguage();
            const QString said = language.getLangStr(QStringLiteral("Player"), QStringLiteral("playerCannotPlay"),
                                                     QStringLiteral("???"));
            QVERIFY2(said != QLatin1String("???"), qPrintable(QString::number(id)));
            QCOMPARE(p.noticeLabel()->text(), said + QLatin1Char('\n') + file);
            texts.insert(said);
        }
        QCOMPARE(texts.size(), 3);
    }

    // A backend that takes a file and never says a word about it (GStreamer
    // does so now and then with a damaged file): the load is started again,
    // and when no attempt answers the player says the file cannot be played.
    // A file that does answer on a later attempt plays, or is refused by
    // the backend itself.
    void unansweredLoad_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("patience");
        QTest::addColumn<int>("unanswered");
        QTest::addColumn<bool>("plays");
        QTest::addColumn<int>("attempts");
        QTest::newRow("never answered") << "wav" << QList<int>{200, 300, 400} << 99 << false << 3;
        QTest::newRow("valid file answered the second time") << "wav" << QList<int>{200, 60000} << 1 << true << 2;
        QTest::newRow("damaged file answered the third time") << "cut" << QList<int>{200, 200, 5000} << 2 << false
                                                              << 3;
    }
    void unansweredLoad()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, patience);
        QFETCH(int, unanswered);
        QFETCH(bool, plays);
        QFETCH(int, attempts);
        QTemporaryDir dir;
        const QString path = kind == QLatin1String("wav")
                                 ? MediaFixtures::toneWav(dir.filePath(QStringLiteral("tone.wav")))
                                 : cutShortClip(m_clipRoot);
        QVERIFY(!path.isEmpty());
        const LoadSettingsGuard guard;
        MediaChain::loadPatience = patience;
        int calls = 0;
        MediaChain::sourceLoader = [&calls, unanswered](QMediaPlayer *media, const QUrl &url) {
            if (++calls > unanswered)
                media->setSource(url);
        };
        Player p;
        QMediaPlayer *media = showPlayer(p, path);
        if (plays) {
            QVERIFY(waitLoaded(media));
            QVERIFY(!p.noticeLabel()->isVisible());
            p.playButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(media->position() > 0, 10000);
        } else {
            QTRY_VERIFY2_WITH_TIMEOUT(p.noticeLabel()->isVisible(),
                                      qPrintable(QStringLiteral("status %1, attempts %2")
                                                     .arg(int(media->mediaStatus()))
                                                     .arg(calls)),
                                      60000);
            QVERIFY(p.noticeLabel()->text().endsWith(QFileInfo(path).fileName()));
            p.playButton()->click();
            QVERIFY(media->playbackState() != QMediaPlayer::PlayingState);
        }
        QCOMPARE(calls, attempts);
        // Nothing more is tried once the question is settled.
        QTest::qWait(2 * patience.first());
        QCOMPARE(calls, attempts);
    }

    // The window of its own starts a chosen file at once: it still plays
    // when the first load went unanswered.
    void standaloneWindowAfterUnansweredLoad()
    {
        QTemporaryDir dir;
        const QString wav = MediaFixtures::toneWav(dir.filePath(QStringLiteral("tone.wav")));
        QVERIFY(!wav.isEmpty());
        const LoadSettingsGuard guard;
        MediaChain::loadPatience = {200, 60000};
        int calls = 0;
        MediaChain::sourceLoader = [&calls](QMediaPlayer *media, const QUrl &url) {
            if (++calls > 1)
                media->setSource(url);
        };
        PhononPlayer w;
        w.show();
        w.loadPath(wav);
        QTRY_VERIFY_WITH_TIMEOUT(w.mediaPlayer()->position() > 0, 30000);
        QCOMPARE(calls, 2);
        QVERIFY(!w.noticeLabel()->isVisible());
        QCOMPARE(w.playButton()->text(), QStringLiteral("Pause"));
    }

    // The real backend, again and again, on the damaged file it sometimes
    // leaves unanswered (mostly without a sound device): every time the
    // notice comes.
    void damagedFileAlwaysSaysSo()
    {
        const QString path = cutShortClip(m_clipRoot);
        QVERIFY(!path.isEmpty());
        for (int round = 0; round < 6; ++round) {
            Player p;
            QMediaPlayer *media = showPlayer(p, path);
            QTRY_VERIFY2_WITH_TIMEOUT(p.noticeLabel()->isVisible(),
                                      qPrintable(QStringLiteral("round %1: status %2, state %3, error %4")
                                                     .arg(round)
                                                     .arg(int(media->mediaStatus()))
                                                     .arg(int(media->playbackState()))
                                                     .arg(int(media->error()))),
                                      60000);
        }
    }

    // The same table in a copy of this program whose sound server cannot be
    // reached: no sound device at all.
    void playsEachKindWithoutSoundDevice()
    {
        if (qEnvironmentVariableIsSet(NoSoundDevice))
            QSKIP("this is the copy without a sound device");
        QTemporaryDir runtime;
        QProcess copy;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(NoSoundDevice), QStringLiteral("1"));
        env.insert(QString::fromLatin1(ClipFolder), m_clipRoot);
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + runtime.filePath(QStringLiteral("none")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        copy.setProcessEnvironment(env);
        copy.setProcessChannelMode(QProcess::MergedChannels);
        copy.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("playsEachKind"), QStringLiteral("damagedFileAlwaysSaysSo")});
        QVERIFY(copy.waitForStarted());
        QVERIFY(copy.waitForFinished(240000));
        const QByteArray out = copy.readAll();
        // The copy's failures with their places, not the players' chatter.
        QByteArray failures;
        const QList<QByteArray> lines = out.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines.at(i).startsWith("FAIL!"))
                continue;
            for (int j = i; j < lines.size() && j <= i + 3; ++j)
                failures += lines.at(j) + '\n';
        }
        QVERIFY2(copy.exitStatus() == QProcess::NormalExit, out.right(4000).constData());
        QVERIFY2(copy.exitCode() == 0, failures.isEmpty() ? out.right(4000).constData() : failures.constData());
    }

    // A file that cannot be played, then one that can: the window's notice
    // goes again and the second file plays.
    void standaloneWindowAfterDamagedFile()
    {
        QTemporaryDir dir;
        const QString noise = makeClip(dir.filePath(QStringLiteral("noise.avi")), {}, false, false, Damage::Noise);
        // Long enough to be still playing when a loaded machine gets round
        // to looking at the button.
        const QString wav = MediaFixtures::toneWav(dir.filePath(QStringLiteral("tone.wav")), 10);
        QVERIFY(!noise.isEmpty() && !wav.isEmpty());
        PhononPlayer w;
        w.show();
        w.loadPath(noise);
        QTRY_VERIFY_WITH_TIMEOUT(w.noticeLabel()->isVisible(), 15000);
        QCOMPARE(w.playButton()->text(), QStringLiteral("Play"));
        QVERIFY(w.noticeLabel()->text().endsWith(QStringLiteral("noise.avi")));
        w.loadPath(wav);
        QVERIFY(!w.noticeLabel()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(w.mediaPlayer()->position() > 0, 10000);
        QCOMPARE(w.playButton()->text(), QStringLiteral("Pause"));
    }

    // The window of its own: a chosen file plays at once; a cancelled
    // dialog lets it play on; closing rewinds it.
    void standaloneWindow()
    {
        QTemporaryDir dir;
        const QString wav = MediaFixtures::toneWav(dir.filePath(QStringLiteral("tone.wav")));
        QVERIFY(!wav.isEmpty());
        PhononPlayer w;
        QCOMPARE(w.size(), QSize(650, 500));
        QCOMPARE(w.timeLabel()->text(), QStringLiteral("00:00:00/00:00:00"));
        QString answer = wav;
        PhononPlayer::filePicker = [&answer] { return answer; };
        w.load();
        QCOMPARE(w.playButton()->text(), QStringLiteral("Pause"));
        QTRY_VERIFY_WITH_TIMEOUT(w.mediaPlayer()->position() > 0, 10000);
        answer.clear();
        w.load();
        QCOMPARE(w.mediaPlayer()->playbackState(), QMediaPlayer::PlayingState);
        w.close();
        QCOMPARE(w.playButton()->text(), QStringLiteral("Play"));
        QTRY_VERIFY_WITH_TIMEOUT(w.mediaPlayer()->position() < 100, 30000);
        QVERIFY(w.mediaPlayer()->playbackState() != QMediaPlayer::PlayingState);
        PhononPlayer::filePicker = nullptr;
    }

private:
    QTemporaryDir m_clips;
    QString m_clipRoot;
};

QTEST_MAIN(TestMediaPlayers)
#include "tst_mediaplayers.moc"
