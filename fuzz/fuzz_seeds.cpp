// Writes the seed corpus of the reader fuzz targets with the program's own
// writer, so that no binary seed lives in the repository:
//   fuzz_seeds <folder>   makes <folder>/cdf and <folder>/edf.
#include "document/CFileSave.h"
#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "tests/document/DocTestPages.h"
#include "instruments/AngleLabel.h"
#include "instruments/DimensionLabel.h"
#include "instruments/Dividers.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/Protractor.h"
#include "instruments/RightTriangle.h"
#include "instruments/Ruler.h"
#include "tests/document/SampleFigures.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

namespace {

FigureContainer *placed(BaseFigure *figure)
{
    auto *fc = new FigureContainer(figure);
    fc->setRect();
    return fc;
}

void fillPage(TPageAttr *page, int style)
{
    CFillAttributeClass fill(false);
    fill.setFillStyle(style);
    switch (style) {
    case 1:
        fill.setColorFillColor(QColor(250, 240, 200));
        break;
    case 2:
        fill.setHatchFillAttri(5, Qt::darkBlue, Qt::white, 2.0f, 10, 6, 1);
        break;
    case 3: {
        QImage tile(6, 4, QImage::Format_ARGB32);
        tile.fill(Qt::darkYellow);
        tile.setPixelColor(1, 1, Qt::blue);
        fill.setPicFillImage(tile);
        break;
    }
    case 4: {
        QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
        QList<float> positions{0.0f, 0.4f, 1.0f};
        fill.setGradientFillAttri(1, &colours, &positions, 3);
        break;
    }
    default:
        break;
    }
    page->toSetFillAttri(&fill);
}

bool saveLesson(const QString &path, TPageAttrList &doc, const QString &password = QString())
{
    if (!password.isEmpty())
        doc.setPassWord(password);
    CFileSave saver;
    saver.toSetPageList(&doc);
    return saver.toSaveCDF(path);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (!root.mkpath(QStringLiteral("cdf")) || !root.mkpath(QStringLiteral("edf")))
        return 1;
    const QString cdf = root.filePath(QStringLiteral("cdf/"));
    const QString edf = root.filePath(QStringLiteral("edf/"));
    bool ok = true;
    int written = 0;

    // Every figure kind, alone in an object file and on a lesson page.
    for (int kind : DocTest::kSampleFigureKinds) {
        FigureContainer *fc = placed(DocTest::sampleFigure(kind));
        CFileSave saver;
        ok = saver.SaveToEDF(edf + QStringLiteral("kind%1.edf").arg(kind), fc) && ok;
        TPageAttrList doc;
        auto *page = new TPageAttr(Qt::white);
        page->getFCList()->append(fc);
        doc.AddPage(page);
        ok = saveLesson(cdf + QStringLiteral("kind%1.cdf").arg(kind), doc) && ok;
        written += 2;
    }

    // Every instrument and measuring label, each a container kind of its own.
    {
        registerInstrumentKinds();
        const QColor colour(200, 40, 90);
        QList<FigureContainer *> tools;
        auto *dimension = new DimensionLabel(colour, 3, QStringLiteral("cm"), 2);
        dimension->toDraw_MouseDown(nullptr, QPointF(100, 100));
        dimension->toDraw_MouseDown(nullptr, QPointF(300, 140));
        auto *angle = new AngleLabel(colour, 2, 1);
        auto *dividers = new Dividers(colour, 4, QStringLiteral("mm"), 1, 1);
        for (const QPointF &p : {QPointF(200, 100), QPointF(100, 100), QPointF(100, 200)}) {
            angle->toDraw_MouseDown(nullptr, p);
            dividers->toDraw_MouseDown(nullptr, p);
        }
        tools << dimension << angle << dividers
              << new Ruler(colour, QStringLiteral("mm"), 1, 50, 60, 400, 80)
              << new Protractor(colour, 80, 90, 300, 150, 1)
              << new RightTriangle30(colour, QStringLiteral("cm"), 1, 60, 70, 200, RightTriangle30::PlacedHeight)
              << new RightTriangle45(colour, QStringLiteral("cm"), 1, 60, 70, 200, 200);
        TPageAttrList doc;
        auto *page = new TPageAttr(Qt::white);
        for (int i = 0; i < tools.size(); ++i) {
            tools.at(i)->setRect();
            CFileSave saver;
            ok = saver.SaveToEDF(edf + QStringLiteral("instrument%1.edf").arg(i), tools.at(i)) && ok;
            page->getFCList()->append(tools.at(i));
            ++written;
        }
        doc.AddPage(page);
        ok = saveLesson(cdf + QStringLiteral("instruments.cdf"), doc) && ok;
        ++written;
    }

    // A group: one container holding several figures.
    {
        auto *group = new FigureContainer(DocTest::sampleFigure(2));
        group->addFigure(DocTest::sampleFigure(25));
        group->addFigure(DocTest::sampleFigure(17));
        group->setRect();
        CFileSave saver;
        ok = saver.SaveToEDF(edf + QStringLiteral("group.edf"), group) && ok;
        delete group;
        ++written;
    }

    // A page of every fill style, and a lesson whose log holds every record kind.
    {
        TPageAttrList doc;
        for (int style = 0; style <= 4; ++style) {
            auto *page = new TPageAttr(Qt::white);
            fillPage(page, style);
            page->getFCList()->append(placed(DocTest::sampleFigure(10)));
            doc.AddPage(page);
        }
        ok = saveLesson(cdf + QStringLiteral("fills.cdf"), doc) && ok;
        TPageAttrList lesson;
        lesson.AddPage(DocTest::makeLessonPage(5));
        ok = saveLesson(cdf + QStringLiteral("log.cdf"), lesson) && ok;
        TPageAttrList locked;
        locked.AddPage(DocTest::makeLessonPage(4));
        ok = saveLesson(cdf + QStringLiteral("password.cdf"), locked, QStringLiteral("lesson-key")) && ok;
        written += 3;
    }
    printf("%d seeds in %s\n", written, argv[1]);
    return ok ? 0 : 1;
}
