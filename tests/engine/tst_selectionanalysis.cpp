/*
 * Tests two classes that work on a selection, each given pointers to the list of all objects and
 * the list of selected ones. CGraphicRunType fills its counts and flags while it is constructed,
 * and they are read as plain fields straight after. CSetFigureAttri reads one value for the whole
 * selection and writes a value to the objects that can take it. Figures are made by calling their
 * mouse handlers in the order down, move, up, then boxed into containers and collected in a Page.
 * After a write the tests mostly look at the figures themselves, since the getter speaks for only
 * one of them.
 */
#include "document/FigureContainer.h"
#include "document/GeometryPlaneSolid.h"
#include "document/OrnamentationFigure.h"
#include "document/BrushPen.h"
#include "document/Pencil.h"
#include "document/Photograph.h"
#include "document/StraightLine.h"
#include "document/StringText.h"
#include "engine/CUnDoReDo.h"
#include "engine/selection/CGraphicRunType.h"
#include "engine/selection/CSetFigureAttri.h"
#include "instruments/AngleLabel.h"
#include "instruments/DimensionLabel.h"
#include "instruments/Protractor.h"

#include <QPixmap>
#include <QTest>
#include <QtMath>

namespace {

// Says yes to just these two questions and is otherwise a plain container, so a test can put a
// stroke inside and see which of the two is reported.
struct Ruler : FigureContainer
{
    bool isRuler() override { return true; }
    bool isLabelTool() override { return true; }
};

// The default width is even because a stroke's width is halved when it is read through
// CSetFigureAttri.
Pencil *stroke(QColor colour = Qt::red, int width = 4)
{
    auto *p = new Pencil(width, colour, 0, 0);
    p->toDraw_MouseDown(nullptr, QPointF(10, 10));
    p->toDraw_MouseMove(nullptr, QPointF(40, 30), nullptr);
    p->toDraw_MouseUp(nullptr, QPointF(60, 50));
    return p;
}

StraightLine *line(QColor colour = Qt::blue, int width = 2)
{
    auto *l = new StraightLine(colour, width, 0, 0, "cm", 1, false, 0);
    l->toDraw_MouseDown(nullptr, QPointF(0, 0));
    l->toDraw_MouseMove(nullptr, QPointF(50, 20), nullptr);
    l->toDraw_MouseUp(nullptr, QPointF(50, 20));
    return l;
}

// Carries 2 as its digit count where line() passes 1, so a test can tell which of the two
// answered.
GeometryPlaneSolid *shape(int style)
{
    auto *g = new GeometryPlaneSolid(Qt::black, 2, style, false, 5, "cm", 2, false);
    g->toDraw_MouseDown(nullptr, QPointF(10, 10));
    g->toDraw_MouseMove(nullptr, QPointF(90, 70), nullptr);
    g->toDraw_MouseUp(nullptr, QPointF(90, 70));
    return g;
}

// One figure makes a plain object, two make a group, which the analysis treats differently. The
// selected flag set here is separate from being in the selected list.
FigureContainer *box(BaseFigure *f, BaseFigure *second = nullptr)
{
    auto *c = new FigureContainer(f);
    if (second)
        c->addFigure(second);
    c->setRect();
    c->setSelected(true);
    return c;
}

// A page whose objects are all selected, freed with it.
struct Page
{
    // Both lists hold the same pointers. Only `all` is deleted by the destructor; deleting through
    // `sel` as well would free every object twice.
    QList<FigureContainer *> all, sel;
    Page &operator<<(FigureContainer *c)
    {
        all << c;
        sel << c;
        return *this;
    }
    ~Page() { qDeleteAll(all); }
};

} // namespace

class TestSelectionAnalysis : public QObject
{
    Q_OBJECT
private slots:
    void emptySelection();
    void unselectedEntryCountsButAddsNothing();
    void groupHidesKindsAfterIt();
    void instrumentAndPairs();
    void shapeStyles_data();
    void shapeStyles();
    void backgroundNotCounted();

    // The tests above are about CGraphicRunType, those from here on about CSetFigureAttri. Except
    // in undoSnapshots it is given no undo object, and setters that end in an undo flag are passed
    // false.
    void colourFirstReadAllWritten();
    void widthDoubledForStrokes();
    void onlyPictures();
    void transparencyKinds();
    void unitsAndDigits();
    void instrumentsAnswerForThemselves();
    void pictureResizeKeepsCentreAndAngle();
    void undoSnapshots();
    void links();
};

void TestSelectionAnalysis::emptySelection()
{
    QList<FigureContainer *> all, sel;
    CGraphicRunType a(&all, &sel);
    QCOMPARE(a.selectedCount, 0);
    // haveUnlocked is not simply the opposite of a locked flag: it needs an object that is
    // unlocked, so with nothing selected it is false too.
    QVERIFY(!a.oneSelected && !a.haveUnlocked && !a.haveCenterHidden && !a.haveShape);
}

void TestSelectionAnalysis::unselectedEntryCountsButAddsNothing()
{
    Page p;
    p << box(stroke());
    // The object stays in the selected list while its own flag is cleared. The count and
    // oneSelected go by the list; the kind and lock flags need the object's flag.
    p.all.first()->setSelected(false);
    CGraphicRunType a(&p.all, &p.sel);
    QVERIFY(a.oneSelected);
    QCOMPARE(a.selectedCount, 1);
    QVERIFY(!a.havePencil && !a.haveUnlocked);
}

void TestSelectionAnalysis::groupHidesKindsAfterIt()
{
    {
        Page p;
        // The order matters: the stroke comes before the group and is noted, the line comes after
        // it and is not.
        p << box(stroke()) << box(stroke(), line()) << box(line());
        CGraphicRunType a(&p.all, &p.sel);
        QVERIFY(a.havePencil && a.haveCombination);
        QVERIFY(!a.haveStraightLine);
    }
    {
        Page p;
        // With the group last, both kinds have been noted by the time it is reached.
        p << box(line()) << box(stroke()) << box(stroke(), line());
        CGraphicRunType a(&p.all, &p.sel);
        QVERIFY(a.havePencil && a.haveStraightLine && a.haveCombination);
    }
    {
        Page p;
        // A group's own members are never reported as kinds, only the group.
        p << box(stroke(), line());
        CGraphicRunType a(&p.all, &p.sel);
        QVERIFY(a.haveCombination && !a.havePencil && !a.haveStraightLine);
    }
}

void TestSelectionAnalysis::instrumentAndPairs()
{
    Page p;
    auto *r = new Ruler;
    // The stroke inside must not show up as a pencil: the ruler is reported instead.
    r->addFigure(stroke());
    r->setRect();
    r->setSelected(true);
    auto *locked = box(new StringText);
    locked->setLocked(true);
    locked->setShowCenterPoint(true);
    locked->setLinkAttri(1, "http://example.org", 0, "");
    p << r << locked;
    CGraphicRunType a(&p.all, &p.sel);
    QVERIFY(a.haveRuler && !a.havePencil);
    // Each pair is true on both sides because the two objects differ: the ruler is unlocked with
    // its centre hidden, the text is locked with its centre shown.
    QVERIFY(a.haveLocked && a.haveUnlocked && a.haveCenterShown && a.haveCenterHidden);
    QVERIFY(a.haveLink);
    // A text figure is of no kind the editors care for.
    QVERIFY(!a.haveShape && !a.haveStraightLine && !a.havePhotograph);
}

void TestSelectionAnalysis::shapeStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("flag");
    // The flag's number need not be the style's: 38 is reported under 36 and 49 under 31, while 39
    // has a flag of its own.
    QTest::newRow("trapezoid") << 38 << "36";
    QTest::newRow("ellipsoid") << 49 << "31";
    QTest::newRow("pentagon") << 39 << "39";
    // Styles 30 and 56 fall outside the range, so haveShape stays false although the figure is a
    // GeometryPlaneSolid.
    QTest::newRow("below range") << 30 << "";
    QTest::newRow("above range") << 56 << "";
}

void TestSelectionAnalysis::shapeStyles()
{
    QFETCH(int, style);
    QFETCH(QString, flag);
    Page p;
    p << box(shape(style));
    CGraphicRunType a(&p.all, &p.sel);
    QCOMPARE(a.haveShape, !flag.isEmpty());
    if (flag == "36")
        QVERIFY(a.haveShape36);
    if (flag == "31")
        QVERIFY(a.haveShape31 && !a.haveShape36);
    if (flag == "39")
        QVERIFY(a.haveShape39);
}

void TestSelectionAnalysis::backgroundNotCounted()
{
    Page p;
    p << box(stroke());
    p.all.first()->setBackground(true);
    CGraphicRunType a(&p.all, &p.sel);
    // A background object drops out of foregroundCount but still counts as selected.
    QCOMPARE(a.foregroundCount, 0);
    QCOMPARE(a.selectedCount, 1);
}

void TestSelectionAnalysis::colourFirstReadAllWritten()
{
    Page p;
    p << box(stroke(Qt::red)) << box(line(Qt::blue));
    CSetFigureAttri s(&p.all, &p.sel, nullptr);
    // Two colours are selected and the first object's is the answer; the write after it reaches
    // both.
    QCOMPARE(s.getPenColor(), QColor(Qt::red));
    s.setPenColor(Qt::green, false);
    QCOMPARE(static_cast<Pencil *>(p.all[0]->getABFList().first())->getPenColor(), QColor(Qt::green));
    QCOMPARE(static_cast<StraightLine *>(p.all[1]->getABFList().first())->getPenColor(),
             QColor(Qt::green));
}

void TestSelectionAnalysis::widthDoubledForStrokes()
{
    Page p;
    p << box(stroke()) << box(stroke()) << box(line());
    CSetFigureAttri s(&p.all, &p.sel, nullptr);
    // Read afresh from the figure at each call. The casts rely on the order of filling: 0 and 1
    // are strokes, 2 is the line.
    auto pencilWidth = [&](int i) {
        return static_cast<Pencil *>(p.all[i]->getABFList().first())->getPenWidth();
    };
    auto lineWidth = [&] {
        return static_cast<StraightLine *>(p.all[2]->getABFList().first())->getPenWidth();
    };
    // A stroke stores twice the width asked for, 3 becoming 6, while a line stores 3 as it is.
    // Reading halves the stroke's 6 again, so the caller gets back what was set.
    s.setPenWidth(3, false);
    QCOMPARE(pencilWidth(0), 6);
    QCOMPARE(pencilWidth(1), 6);
    QCOMPARE(lineWidth(), 3);
    QCOMPARE(s.getPenWidth(), 3);
    // Width 1 is the exception: the stroke keeps 1 instead of 2, and reading gives 1 where halving
    // would give 0.
    s.setPenWidth(1, false);
    QCOMPARE(pencilWidth(0), 1);
    QCOMPARE(lineWidth(), 1);
    QCOMPARE(s.getPenWidth(), 1);

    Page odd;
    // An odd stored width is rounded down: 3 / 2 gives 1.
    odd << box(stroke(Qt::red, 3));
    QCOMPARE(CSetFigureAttri(&odd.all, &odd.sel, nullptr).getPenWidth(), 1);
}

void TestSelectionAnalysis::onlyPictures()
{
    Page p;
    QPixmap pm(40, 20);
    pm.fill(Qt::gray);
    p << box(new Photograph(pm, 0, 0));
    CSetFigureAttri s(&p.all, &p.sel, nullptr);
    // A picture has none of these attributes, so the getters give their defaults: opaque black,
    // zeros and no unit. Only the picture's width is a real reading.
    QCOMPARE(s.getPenColor(), QColor(0, 0, 0, 255));
    QCOMPARE(s.getPenAlpha(), 0);
    QCOMPARE(s.getPenWidth(), 0);
    QCOMPARE(s.getDigit(), 0);
    QCOMPARE(s.getUnit(), QString());
    QCOMPARE(s.getPicWidth(), 40.0f);
}

void TestSelectionAnalysis::transparencyKinds()
{
    Page p;
    auto *brush = new BrushPen(QColor(10, 20, 30, 255), 4);
    brush->toDraw_MouseDown(nullptr, QPointF(0, 0));
    brush->toDraw_MouseMove(nullptr, QPointF(30, 30), nullptr);
    brush->toDraw_MouseUp(nullptr, QPointF(30, 30));
    auto *orn = new OrnamentationLine("~", Qt::black, QFont());
    p << box(brush) << box(orn);
    CSetFigureAttri s(&p.all, &p.sel, nullptr);
    // Neither reports its transparency, so nothing applies.
    QCOMPARE(s.getPenAlpha(), 0);
    // Writing reaches further than reading: the ornament takes the 50 although the getter gave 0,
    // while the brush keeps the alpha of 255 its colour came with.
    s.setPenAlpha(50, false);
    QCOMPARE(brush->getPenColor().alpha(), 255);
    QCOMPARE(orn->getPenAlpha(), 50);
}

void TestSelectionAnalysis::unitsAndDigits()
{
    Page p;
    p << box(shape(33)) << box(line());
    CSetFigureAttri s(&p.all, &p.sel, nullptr);
    // The shape comes first and answers with its 2 digits, not the line's 1.
    QCOMPARE(s.getUnit(), QString("cm"));
    QCOMPARE(s.getDigit(), 2);
    s.setUnit("mm", false);
    s.setDigit(0, false);
    s.setIsShowUnitDigit(true, false);
    // The second object is checked, to show that the writes did not stop at the one the getters
    // read.
    auto *l = static_cast<StraightLine *>(p.all[1]->getABFList().first());
    QCOMPARE(l->getUnit(), QString("mm"));
    QCOMPARE(l->getDigit(), 0);
    QVERIFY(s.getIsShowUnitDigit());
    QVERIFY(l->getShowUnitAndDigit());
}

void TestSelectionAnalysis::instrumentsAnswerForThemselves()
{
    auto *protractor = new Protractor(Qt::red, 0, 0, 400, 200, 0);
    auto *length = new DimensionLabel(Qt::blue, 3, "mm", 1);
    auto *angle = new AngleLabel(Qt::blue, 3, 1);
    Page p;
    // The instruments are containers themselves, so they go in without box() and hold no boxed
    // figure to ask; the values have to come from the instrument.
    p << protractor << length << angle << box(line(Qt::black, 2));
    CSetFigureAttri s(&p.all, &p.sel, nullptr);
    // The protractor has a colour but no width and no digits.
    QCOMPARE(s.getPenColor(), QColor(Qt::red));
    // The protractor is first in the list but has no width, so the search goes on to the length
    // label and finds 3. Digits and unit come from there too.
    QCOMPARE(s.getPenWidth(), 3);
    QCOMPARE(s.getDigit(), 1);
    QCOMPARE(s.getUnit(), QString("mm"));
    s.setPenWidth(5, false);
    s.setPenColor(Qt::green, false);
    s.setDigit(2, false);
    s.setUnit("cm", false);
    QCOMPARE(protractor->getPenColor(), QColor(Qt::green));
    QCOMPARE(length->getPenWidth(), 5);
    QCOMPARE(angle->getPenWidth(), 5);
    QCOMPARE(length->getDigit(), 2);
    QCOMPARE(angle->getDigit(), 2);
    QCOMPARE(length->getUnit(), QString("cm"));
    QCOMPARE(s.getProtractorStyle(), 0);
    s.setProtractorStyle(1, false);
    QCOMPARE(protractor->getStyle(), 1);
    // Figures of other objects still follow.
    QCOMPARE(static_cast<StraightLine *>(p.all[3]->getABFList().first())->getUnit(), QString("cm"));
}

void TestSelectionAnalysis::pictureResizeKeepsCentreAndAngle()
{
    Page p;
    QPixmap pm(100, 60);
    pm.fill(Qt::gray);
    auto *c = box(new Photograph(pm, 200, 200));
    p << c;
    // toRotate takes radians; 30 degrees is about 0.524.
    c->toRotate(float(qDegreesToRadians(30.0)));
    const QPointF centre = c->getCenterPoint();
    CSetFigureAttri s(&p.all, &p.sel, nullptr);
    s.setPicWidth(200, false);
    QCOMPARE(qRound(s.getPicWidth()), 200);
    // This is the width of the picture itself, not of an upright box around it, which at 30
    // degrees would measure about 173 plus half the picture's height.
    QCOMPARE(qRound(c->getMySizeRect1().width()), 200);
    // Half a unit is allowed because growing a turned picture and putting its centre back goes
    // through rounding.
    QVERIFY(qAbs(c->getCenterPoint().x() - centre.x()) < 0.5);
    QVERIFY(qAbs(c->getCenterPoint().y() - centre.y()) < 0.5);
    QVERIFY(qAbs(qRadiansToDegrees(double(c->getAngle())) - 30.0) < 0.01);
    // Setting the same size again leaves it as it is.
    const QRectF before = c->getMySizeRect1();
    s.setPicWidth(200, false);
    QVERIFY(qAbs(c->getMySizeRect1().width() - before.width()) < 0.01);

    // A group holding a picture reports its size but is not resized.
    Page g;
    auto *group = box(new Photograph(pm, 0, 0), stroke());
    g << group;
    CSetFigureAttri gs(&g.all, &g.sel, nullptr);
    const float h = gs.getPicHeight();
    QCOMPARE(h, 60.0f);
    const QRectF frame = group->getMySizeRect1();
    gs.setPicHeight(120, false);
    QCOMPARE(group->getMySizeRect1(), frame);
}

void TestSelectionAnalysis::undoSnapshots()
{
    CUnDoReDo undo;
    QList<FigureContainer *> all, sel;
    CSetFigureAttri s(&all, &sel, &undo);
    // A colour change asked for with undo records a snapshot even though nothing is selected.
    s.setPenColor(Qt::green, true);
    QCOMPARE(undo.getCount(), 1);
    // The link setter gets the same true flag with the same empty selection and adds no snapshot:
    // the count stays at 1.
    s.setLinkAttri(1, "x", 0, "", true);
    QCOMPARE(undo.getCount(), 1);
}

void TestSelectionAnalysis::links()
{
    Page p;
    p << box(stroke()) << box(stroke());
    p.all[1]->setLinkAttri(2, "", 3, "");
    CSetFigureAttri s(&p.all, &p.sel, nullptr);
    // The first object answers with its 0, although the second one has a link of style 2.
    QCOMPARE(s.getLinkStyle(), 0);
    s.setLinkAttri(3, "", 0, "hello", false);
    // The sound path is set by a call of its own, without an undo flag, after the link's other
    // values.
    s.setLinkSoundPath("/tmp/a.wav");
    QCOMPARE(p.all[1]->getLinkStyle(), 3);
    QCOMPARE(p.all[1]->getLinkMsgInfo(), QString("hello"));
    QCOMPARE(s.getLinkSoundPath(), QString("/tmp/a.wav"));
    QList<FigureContainer *> none;
    // The full list holds objects with links by now; with an empty selection the answer is still
    // 0.
    QCOMPARE(CSetFigureAttri(&p.all, &none, nullptr).getLinkStyle(), 0);
}

// The application object created by this macro has to exist before the tests build any QPixmap.
QTEST_MAIN(TestSelectionAnalysis)
#include "tst_selectionanalysis.moc"
