// Pictures given to the covers (black screen, spotlight, curtain) and to the
// fill bar's picture fill: each is read through the picture reader, as its
// name says, and refused with the words Insert Picture uses; a drawing that
// names a FIFO never blocks any of them; the spotlight decodes its picture
// once, not at every opening.
#include "classroom/Blank.h"
#include "classroom/CPullScreen.h"
#include "classroom/CSpotLight.h"
#include "classroom/ScreenOverlay.h"
#include "engine/menus/ModalRun.h"
#include "properties/CFillToolBar.h"
#include "properties/CPictureFill.h"
#include "properties/FillCommon.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "document/CFillAttributeClass.h"
#include "tests/common/HostilePictures.h"
#include "tests/common/ModalScript.h"
#include "tests/common/TestAppDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPalette>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace HostilePictures;

namespace {

// One value for a place that takes a picture; give() turns it into calls on the widget behind it.
enum Route { BlackScreen, Spotlight, Curtain, PictureFill };

// Gives `path` to one route as a teacher would choose it; true when the route
// took a picture.
bool give(Route route, const QString &path)
{
    // Both choosers are replaced whichever route runs, so no file dialog opens. The lambdas hold
    // their own copy of the path because they stay installed after this call, until cleanup()
    // replaces them.
    ScreenOverlay::pickPicture = [path] { return path; };
    FillCommon::runOpenPicture = [path] { return path; };
    switch (route) {
    case BlackScreen: {
        Blank cover;
        cover.backgroundpicture();
        // A taken picture shows as a texture in the background brush; without the automatic fill
        // Qt would not paint that brush.
        return cover.autoFillBackground() && !cover.palette().brush(cover.backgroundRole()).textureImage().isNull();
    }
    case Spotlight: {
        CSpotLight cover;
        cover.show(); // the spotlight paints its picture into a buffer it makes when shown
        QCoreApplication::processEvents();
        cover.backgroundpicture();
        const QImage shown = cover.pictureBuffer();
        // Opaque white at this one point counts as not painted, so a picture given to this route
        // must not be white there.
        return !shown.isNull() && shown.pixel(shown.width() / 4, shown.height() / 2) != 0xFFFFFFFFu;
    }
    case Curtain: {
        CPullScreen cover;
        // The curtain may have a texture before it is given one, so finding a texture proves
        // nothing; a changed cache key does.
        const qint64 before = cover.palette().brush(cover.backgroundRole()).textureImage().cacheKey();
        cover.backgroundpicture();
        const QImage ground = cover.palette().brush(cover.backgroundRole()).textureImage();
        return !ground.isNull() && ground.cacheKey() != before;
    }
    case PictureFill: {
        // Declared before the bar, which is given its address, so that it is destroyed after the
        // bar.
        TkbNowSystemConfig config;
        CFillToolBar bar;
        bar.setNowSystemConfig(&config);
        bar.setNowFillStyle(17);
        bar.pictureModule()->moreButton()->click();
        // The result is read from the configuration, which is where the bar puts the chosen fill.
        return config.toolFillAttri.getFillStyle() == 3 && config.toolFillAttri.getPicFillImage()
            && !config.toolFillAttri.getPicFillImage()->isNull();
    }
    }
    return false;
}

QString insertPictureText(const char *key, const QString &path)
{
    return gLanguage->getLangStr(QStringLiteral("MenuCommands"), QLatin1String(key), QStringLiteral("???"))
        .arg(QDir::toNativeSeparators(path));
}

// Gives `path` to `route` and answers the box it shows; the box's text, or
// an empty text when no box was shown.
QString refusal(Route route, const QString &path, bool *took)
{
    QString said;
    ModalScript script;
    // The text is copied out before the box is accepted, since the box need not outlive its
    // answer.
    script.on<CMessageBox>([&said](CMessageBox *box) {
        said = box->text();
        box->accept();
    });
    // Started before give(), because the box runs inside that call and holds it until somebody
    // answers.
    script.start();
    *took = give(route, path);
    return said;
}

// Opening for writing empties an existing file, so rows that use the same name in the shared
// folder start afresh.
QByteArray file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return bytes;
}

} // namespace

// Lets QTest columns and QFETCH carry a Route; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Route)

class TestCoverPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_app.isValid());
        QVERIFY(m_dir.isValid());
        gLanguage = new CMultiLanguage;
    }
    void cleanup()
    {
        // Runs after each row, failed ones too, so that no answer given for one row serves the
        // next.
        ModalRun::setDialogRunner({});
        ScreenOverlay::pickPicture = {};
        FillCommon::runOpenPicture = [] { return QString(); };
    }

    // Shared rows. Qt Test does not run slots ending in "_data" as tests, so this one needs no
    // partner.
    void routes_data()
    {
        QTest::addColumn<Route>("route");
        QTest::newRow("black screen") << BlackScreen;
        QTest::newRow("spotlight") << Spotlight;
        QTest::newRow("curtain") << Curtain;
        QTest::newRow("picture fill") << PictureFill;
    }

    // Runs first: a child forked after Qt's scaling threads have started
    // would wait for them for ever.
    void drawingNamingAFifo_data() { routes_data(); }
    // Opening a FIFO for reading waits until a writer comes, and none does here. The route
    // therefore runs in a forked child while the parent watches the clock. The child's exit code
    // tells the outcome: 10 for a refusal in the right words, 20 for a picture taken, 21 for other
    // words.
    void drawingNamingAFifo()
    {
        QFETCH(Route, route);
        const QString fifo = m_dir.filePath(QStringLiteral("pipe"));
        // The first row makes the FIFO and the later rows find it there, where a second mkfifo
        // would fail.
        if (!QFileInfo::exists(fifo))
            QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QString drawing = m_dir.filePath(QStringLiteral("drawing.png"));
        file(drawing, svgNaming(fifo));
        // The refusal must name the drawing the user chose, not the FIFO inside it.
        const QString expected = insertPictureText("pictureKindNotRead", drawing);
        QElapsedTimer clock;
        clock.start();
        const pid_t child = fork();
        if (child == 0) {
            // Ends the child by itself if the parent is gone; 60 seconds is past the parent's 30,
            // so normally the parent decides.
            alarm(60);
            bool took = true;
            const QString said = refusal(route, drawing, &took);
            // _exit() leaves without running the exit handlers and static destructors copied from
            // the parent.
            _exit(took ? 20 : said == expected ? 10 : 21);
        }
        int status = 0;
        pid_t done = 0;
        // With WNOHANG the result is 0 while the child runs and its process id once it has ended.
        while ((done = waitpid(child, &status, WNOHANG)) == 0 && clock.elapsed() < 30000)
            usleep(5000);
        if (done == 0) {
            // The killed child is waited for so that no zombie stays; `done` remains 0, and the
            // check below reports the hang.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        QVERIFY2(done != 0, "the route opened the FIFO the drawing names");
        // A child that died from a signal has no exit code, so this comes before the code is read.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 10);
    }

    // Every route says why, in Insert Picture's words.
    void refusalsSayWhy_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("key");
        const struct
        {
            const char *name;
            Route route;
        } routes[] = {{"black screen", BlackScreen}, {"spotlight", Spotlight}, {"curtain", Curtain},
                      {"picture fill", PictureFill}};
        for (const auto &r : routes) {
            // The first 100 bytes keep the PNG signature (8 bytes) and the header chunk (25
            // bytes), so the file still looks like a PNG although its pixel data is cut off.
            QTest::addRow("%s: broken png", r.name)
                << r.route << QStringLiteral("broken.png") << encoded(photo(), "png").left(100)
                << QStringLiteral("pictureUnreadable");
            // 20000 by 20000 is 400 million pixels, or 1.6 GB at four bytes a pixel.
            QTest::addRow("%s: past the pixel bound", r.name)
                << r.route << QStringLiteral("huge.png") << pngDeclaring(20000, 20000)
                << QStringLiteral("pictureTooLarge");
            // The length 16 is given because the bytes contain zeros; without it the array would
            // end at the first one.
            QTest::addRow("%s: webp", r.name) << r.route << QStringLiteral("photo.webp")
                                             << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16)
                                             << QStringLiteral("pictureKindNotRead");
        }
    }
    void refusalsSayWhy()
    {
        QFETCH(Route, route);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        const QString path = m_dir.filePath(name);
        file(path, bytes);
        bool took = true;
        const QString said = refusal(route, path, &took);
        QVERIFY(!took);
        QCOMPARE(said, insertPictureText(key.toLatin1().constData(), path));
        QVERIFY(!said.contains(QStringLiteral("???")));
    }

    // A picture of each kind read is taken, with no box.
    void picturesAreTaken_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("name");
        for (Route route : {BlackScreen, Spotlight, Curtain, PictureFill})
            for (const char *name : {"p.png", "p.jpg", "p.bmp"})
                QTest::addRow("%d %s", int(route), name) << route << QString::fromLatin1(name);
    }
    void picturesAreTaken()
    {
        QFETCH(Route, route);
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name);
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        // A null format makes QImage choose by the suffix, here for .png and .bmp.
        QVERIFY(picture.save(path, name.endsWith(QLatin1String("jpg")) ? "JPEG" : nullptr));
        bool took = false;
        const QString said = refusal(route, path, &took);
        QVERIFY2(said.isEmpty(), qPrintable(said));
        QVERIFY(took);
    }

    // The spotlight paints its picture at every opening and decodes it once;
    // a changed file is read again.
    void spotlightDecodesOnce()
    {
        const QString path = m_dir.filePath(QStringLiteral("spot.png"));
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        QVERIFY(picture.save(path));
        {
            // The braces end this QSettings, and so write the file, before the spotlight is
            // created.
            QSettings settings(m_app.filePath(QStringLiteral("SystemSetting.cof")), QSettings::IniFormat);
            settings.setValue(QStringLiteral("spotlight/backgroundpicturevalue"), path);
        }
        CSpotLight cover;
        for (int opening = 0; opening < 3; ++opening) {
            cover.show();
            QCoreApplication::processEvents();
            cover.hide();
        }
        // Three openings, one decode.
        QCOMPARE(cover.pictureDecodes(), 1);
        QCOMPARE(cover.pictureBuffer().pixelColor(10, 10), QColor(Qt::darkRed));
        QTest::qWait(1100); // a file time of another second
        picture.fill(Qt::darkBlue);
        QVERIFY(picture.save(path));
        cover.show();
        QCoreApplication::processEvents();
        cover.hide();
        // The path in the settings is the same as before; the rewritten file alone raises the
        // count from 1 to 2.
        QCOMPARE(cover.pictureDecodes(), 2);
        QCOMPARE(cover.pictureBuffer().pixelColor(10, 10), QColor(Qt::darkBlue));
    }

private:
    TestAppDir m_app;
    // Lives as long as the test object, so files of earlier rows stay until the end.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestCoverPictures)
#include "tst_coverpictures.moc"
