#include "WiredBoard.h"

#include "document/CFileSave.h"
#include "document/ExportRun.h"
#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/TGolbalManager.h"
#include "instruments/Tables.h"
#include "services/CMultiLanguage.h"
#include "tests/common/DensePage.h"
#include "tests/common/DrawCostLessons.h"
#include "tests/common/ModalScript.h"
#include "tests/document/SampleFigures.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// A lesson of two pages that take a while to draw: the first holds one
// object of every stored kind over many strokes, the second strokes alone.
void fillLesson(WiredBoard &b)
{
    TPageAttr *first = b.manager->getBoardPageAttri();
    DensePage::fill(first, 2500, 200, DensePage::Kind::Scribble);
    for (int kind : DocTest::kSampleFigureKinds) {
        FigureContainer *fc = DrawCost::placed(DocTest::sampleFigure(kind));
        fc->toMove(150.0f + 60.0f * (first->getFCList()->size() % 20), 200.0f);
        first->getFCList()->append(fc);
    }
    auto *table = new Tables(Qt::black, 2, 3, 3);
    table->toDraw_MouseDown(nullptr, QPointF(1000, 500));
    table->toDraw_MouseMove(nullptr, QPointF(1600, 900), nullptr);
    table->toDraw_MouseUp(nullptr, QPointF(1600, 900));
    table->setItemString(0, 0, QStringLiteral("Monday"));
    table->setItemString(1, 2, QStringLiteral("Reading \u6559\u5b66"));
    auto *grid = new FigureContainer(table);
    grid->setSelected(false);
    first->getFCList()->append(grid);
    auto *second = new TPageAttr(Qt::white);
    DensePage::fill(second, 2500, 200, DensePage::Kind::Scribble, 6, 777);
    b.pages()->AddPage(second);
    b.pages()->setCurrent(0);
    b.manager->SetNowPageAttri(first);
}

// Picks the file type of the name's suffix, as the teacher does.
void choose(QFileDialog *dialog, const QString &path)
{
    ModalScript::chooseFile(dialog, path, QStringLiteral("*.") + QFileInfo(path).suffix());
}

int pdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray all = file.readAll();
    return int(all.count("/Type /Page\n") + all.count("/Type /Page "));
}

// Counts the board thread's timer ticks that come while an export runs.
struct Ticks
{
    Ticks()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (!ExportRun::running())
                return;
            ++during;
            if (onTick)
                onTick();
        });
        timer.start();
    }
    QTimer timer;
    int during = 0;
    std::function<void()> onTick;
};

} // namespace

class TestExportAside : public QObject
{
    Q_OBJECT

private slots:
    // Through the commands a teacher uses: the file is what a page picture
    // drawn on the board's thread makes, and the board's thread went on
    // handling its events while the pages were drawn.
    void exportDrawsAsideWithTheSameOutput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("currentPageOnly");
        QTest::addColumn<int>("pages");
        QTest::newRow("picture") << "board.png" << false << 1;
        QTest::newRow("PDF of the lesson") << "lesson.pdf" << false << 2;
        QTest::newRow("PDF of the page") << "page.pdf" << true << 1;
        QTest::newRow("HTML of the lesson") << "lesson.html" << false << 2;
    }
    void exportDrawsAsideWithTheSameOutput()
    {
        QFETCH(QString, name);
        QFETCH(bool, currentPageOnly);
        QFETCH(int, pages);
        WiredBoard b(WiredBoard::WithLanguage);
        fillLesson(b);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        Ticks ticks;
        ModalScript script;
        script.on<QFileDialog>([path](QFileDialog *d) { choose(d, path); });
        script.start();
        if (currentPageOnly)
            b.manager->SaveNowPage_CallBack();
        else
            b.manager->SaveAs_CallBack();
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
        QVERIFY(!ExportRun::running());
        // Between pages alone the thread would have come round once a page.
        QVERIFY2(ticks.during > pages + 2, qPrintable(QString::number(ticks.during)));

        CFileSave direct;
        direct.toSetPageList(b.pages());
        if (name.endsWith(QLatin1String(".png"))) {
            const QImage written(path);
            QVERIFY(!written.isNull());
            QCOMPARE(written.convertToFormat(QImage::Format_RGB32),
                     direct.pageImage(0).convertToFormat(QImage::Format_RGB32));
        } else if (name.endsWith(QLatin1String(".pdf"))) {
            QCOMPARE(pdfPages(path), pages);
        } else {
            QVERIFY(QFile::exists(path));
            const QDir folder(dir.filePath(CFileSave::htmlFolderName(path)));
            const QStringList pictures = folder.entryList({QStringLiteral("*.jpg")}, QDir::Files);
            QCOMPARE(int(pictures.size()), pages);
            const QImage page(folder.filePath(pictures.first()));
            QCOMPARE(page.size(), direct.pageImage(0).size());
        }
        // The lesson was left as it was, and still counts as changed.
        QCOMPARE(b.pages()->getCount(), 2);
        QVERIFY(b.pages()->getSaveFilePath().isEmpty());
    }

    // A target that cannot be written is reported, with the reason the
    // worker met, as for a save on the board's thread.
    void failedExportIsReported()
    {
        WiredBoard b(WiredBoard::WithLanguage);
        fillLesson(b);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gone/lesson.pdf"));
        QString warning;
        ModalScript script;
        script.on<QFileDialog>([path](QFileDialog *d) { choose(d, path); });
        script.on<QMessageBox>([&warning](QMessageBox *box) {
            warning = box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        script.start();
        b.manager->SaveAs_CallBack();
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
        const QString missing = gLanguage->getLangStr(QStringLiteral("MenuCommands"),
                                                      QStringLiteral("saveFailedFolderMissing"), QStringLiteral("???"));
        QVERIFY(!missing.contains(QStringLiteral("???")));
        QVERIFY2(warning.startsWith(missing.arg(QDir::toNativeSeparators(path),
                                                QDir::toNativeSeparators(dir.filePath(QStringLiteral("gone"))))),
                 qPrintable(warning));
        QVERIFY(!QFile::exists(path));
    }

    // The program's end stops an export under way (as closing the main
    // window asks it to): nothing is written under the name, no temporary
    // file stays, and nothing is reported.
    void stoppedExportLeavesNoFile()
    {
        WiredBoard b(WiredBoard::WithLanguage);
        fillLesson(b);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lesson.pdf"));
        Ticks ticks;
        ticks.onTick = [] { ExportRun::instance().askToStop(); };
        bool asked = false;
        ModalScript script;
        script.on<QFileDialog>([path](QFileDialog *d) { choose(d, path); });
        script.start();
        // A message box would be a step the script does not have: it
        // would stay open until the test's end.
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&asked] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = true;
                box->reject();
            }
        });
        watch.start();
        b.manager->SaveAs_CallBack();
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
        QVERIFY(ticks.during > 0);
        QVERIFY(!asked);
        QVERIFY(!ExportRun::running());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_MAIN(TestExportAside)
#include "tst_exportaside.moc"
