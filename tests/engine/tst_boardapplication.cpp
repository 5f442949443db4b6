#include "engine/BoardApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileOpenEvent>
#include <QTest>

// The application object keeps the document the desktop hands over.
class TestBoardApplication : public QObject
{
    Q_OBJECT
private slots:
    void fileOpenEventIsKept()
    {
        auto *app = static_cast<BoardApplication *>(qApp);
        QVERIFY(app->getFileOpenPath().isEmpty());
        QFileOpenEvent first(QStringLiteral("/tmp/lesson one.cdf"));
        QVERIFY(QCoreApplication::sendEvent(app, &first));
        QCOMPARE(app->getFileOpenPath(), QStringLiteral("/tmp/lesson one.cdf"));
        // A later one only replaces the path.
        QFileOpenEvent second(QStringLiteral("/tmp/other.cdf"));
        QCoreApplication::sendEvent(app, &second);
        QCOMPARE(app->getFileOpenPath(), QStringLiteral("/tmp/other.cdf"));
    }

    void documentFromArguments()
    {
        QTemporaryDir dir;
        const QString lesson = dir.filePath(QStringLiteral("a lesson.cdf"));
        QFile f(lesson);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString program = QStringLiteral("Lumenta_Software");
        QCOMPARE(BoardApplication::documentFromArguments({program}), QString());
        QCOMPARE(BoardApplication::documentFromArguments({program, "-platform", "xcb"}), QString());
        QCOMPARE(BoardApplication::documentFromArguments({program, "-platform", "xcb", lesson}),
                 lesson);
        QCOMPARE(BoardApplication::documentFromArguments({program, dir.filePath("missing.cdf")}),
                 QString());
        QDir::setCurrent(dir.path());
        QCOMPARE(BoardApplication::documentFromArguments({program, "a lesson.cdf"}),
                 QFileInfo(lesson).absoluteFilePath());
    }
};

int main(int argc, char **argv)
{
    BoardApplication app(argc, argv);
    TestBoardApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_boardapplication.moc"
