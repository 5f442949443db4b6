#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/Photograph.h"
#include "document/RowBrush.h"
#include "document/TPageAttr.h"
#include "instruments/Dividers.h"
#include "properties/CFigureAttri.h"
#include "properties/CRowBrushModule.h"
#include "properties/FillCommon.h"
#include "properties/PropertyModules.h"
#include "properties/CFillBackGird.h"
#include "properties/CFillGirdColor.h"
#include "properties/CFillToolColor.h"
#include "properties/QtGradientEditor.h"
#include "services/CMultiLanguage.h"
#include "tests/common/FormLanguageCheck.h"
#include "tests/common/TestAppDir.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

// The properties dialog: which modules a selection shows, what OK writes
// and logs, and the modules' own limits.
class TestFigureAttri : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void showRules_data();
    void showRules();
    void strokeLayoutAndOk();
    void groupKeepsItsColours();
    void notShownIsFreed();
    void moduleClamps();
    void rowBrushList();
    void textsInEveryLanguage();
};

namespace {
Pencil *pencil(QColor colour = Qt::red, int width = 4)
{
    auto *p = new Pencil(width, colour, 0, 0);
    p->toDraw_MouseDown(nullptr, QPointF(10, 10));
    p->toDraw_MouseMove(nullptr, QPointF(40, 30), nullptr);
    p->toDraw_MouseUp(nullptr, QPointF(60, 50));
    return p;
}

FigureContainer *box(BaseFigure *f, BaseFigure *second = nullptr, bool selected = true)
{
    auto *c = new FigureContainer(f);
    if (second)
        c->addFigure(second);
    c->setRect();
    c->setSelected(selected);
    return c;
}

FigureContainer *photo()
{
    QPixmap pm(40, 30);
    pm.fill(Qt::green);
    return box(new Photograph(pm, 0, 0));
}

FigureContainer *rowBrush()
{
    auto *r = new RowBrush({Qt::red, Qt::green, Qt::blue}, 6);
    r->toDraw_MouseDown(nullptr, QPointF(10, 10));
    r->toDraw_MouseMove(nullptr, QPointF(40, 30), nullptr);
    r->toDraw_MouseUp(nullptr, QPointF(60, 50));
    return box(r);
}

FigureContainer *compass()
{
    auto *d = new Dividers(Qt::blue, 2, QStringLiteral("cm"), 1, 0);
    d->setSelected(true);
    return d;
}

// A page that owns the objects handed to it.
struct Page
{
    TPageAttr page{Qt::white};
    Page &operator<<(FigureContainer *c)
    {
        page.getFCList()->append(c);
        return *this;
    }
};
} // namespace

void TestFigureAttri::init()
{
    FillCommon::runColorDialog = [](const QColor &, QWidget *) { return QColor(); };
    CRowBrushModule::warn = [](const QString &, const QString &) {};
}

void TestFigureAttri::showRules_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one stroke") << "pencil" << "colour width alpha";
    QTest::newRow("group") << "group" << "colour width alpha";
    QTest::newRow("one picture") << "photo" << "size";
    QTest::newRow("two pictures") << "photo photo" << "size";
    QTest::newRow("picture and stroke") << "photo pencil" << "colour";
    QTest::newRow("row brush") << "rowbrush" << "rowbrush width alpha";
    QTest::newRow("two row brushes") << "rowbrush rowbrush" << "width alpha";
    QTest::newRow("compass") << "compass" << "colour alpha compass";
    QTest::newRow("nothing selected") << "unselected" << "";
}

void TestFigureAttri::showRules()
{
    QFETCH(QString, selection);
    QFETCH(QString, shown);
    TestAppDir app;
    Page p;
    for (const QString &kind : selection.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (kind == QLatin1String("pencil"))
            p << box(pencil());
        else if (kind == QLatin1String("group"))
            p << box(pencil(Qt::red), pencil(Qt::blue));
        else if (kind == QLatin1String("photo"))
            p << photo();
        else if (kind == QLatin1String("rowbrush"))
            p << rowBrush();
        else if (kind == QLatin1String("compass"))
            p << compass();
        else
            p << box(pencil(), nullptr, false);
    }
    auto *dialog = new CFigureAttri(&p.page, nullptr);
    QStringList seen;
    if (dialog->rowBrushModule())
        seen << "rowbrush";
    if (dialog->colorModule())
        seen << "colour";
    if (dialog->widthModule())
        seen << "width";
    if (dialog->alphaModule())
        seen << "alpha";
    if (dialog->sizeModule())
        seen << "size";
    if (dialog->dividerModule())
        seen << "compass";
    QCOMPARE(seen.join(QLatin1Char(' ')), shown);
    QCOMPARE(dialog->getFigureAttri()->showAny, !shown.isEmpty());
    QCOMPARE(CFigureAttri::hasContent(&p.page), !shown.isEmpty());
    delete dialog;
}

void TestFigureAttri::strokeLayoutAndOk()
{
    TestAppDir app;
    Page p;
    p << box(pencil()) << box(pencil(), nullptr, false) << box(pencil()) << box(pencil());
    auto *dialog = new CFigureAttri(&p.page, nullptr);
    QCOMPARE(dialog->size(), QSize(480, 330));
    const auto at = [dialog](QWidget *m) { return m->mapTo(dialog, QPoint(0, 0)); };
    QCOMPARE(at(dialog->colorModule()), QPoint(80, 20));
    QCOMPARE(at(dialog->widthModule()), QPoint(80, 63));
    QCOMPARE(at(dialog->alphaModule()), QPoint(80, 102));
    QCOMPARE(dialog->buttons()->geometry().bottom(), 330 - 12 - 1);
    dialog->colorModule()->setColor(QColor(0, 128, 255));
    dialog->widthModule()->setPenWidth(7);
    dialog->alphaModule()->setAlpha(40);
    dialog->buttons()->button(QDialogButtonBox::Ok)->click();
    for (int i : {0, 2, 3}) {
        auto *stroke = static_cast<Pencil *>(p.page.getFCList()->at(i)->getABFList().at(0));
        QCOMPARE(stroke->getPenColor().rgb(), QColor(0, 128, 255).rgb());
        QCOMPARE(stroke->getPenAlpha(), 40);
    }
    QCOMPARE(static_cast<Pencil *>(p.page.getFCList()->at(1)->getABFList().at(0))->getPenColor(), QColor(Qt::red));
    // One replacement per selected object, highest index first.
    QList<int> positions;
    for (CBasicWork *w : *p.page.getPlayWorkList())
        if (auto *r = dynamic_cast<CWorkReplace *>(w))
            positions << r->getPosition();
    QCOMPARE(positions, (QList<int>{3, 2, 0}));
    delete dialog;
}

void TestFigureAttri::groupKeepsItsColours()
{
    TestAppDir app;
    Page p;
    p << box(pencil(Qt::red, 3), pencil(Qt::blue, 5));
    bool asked = false;
    FillCommon::runColorDialog = [&asked](const QColor &, QWidget *) {
        asked = true;
        return QColor(Qt::green);
    };
    auto *dialog = new CFigureAttri(&p.page, nullptr);
    QVERIFY(!dialog->colorModule()->isEnabled());
    QVERIFY(!dialog->widthModule()->isEnabled());
    QTest::mouseClick(dialog->colorModule()->swatch(), Qt::LeftButton);
    QVERIFY(!asked);
    dialog->buttons()->button(QDialogButtonBox::Ok)->click();
    FigureContainer *group = p.page.getFCList()->first();
    QCOMPARE(static_cast<Pencil *>(group->getABFList().at(0))->getPenColor(), QColor(Qt::red));
    QCOMPARE(static_cast<Pencil *>(group->getABFList().at(1))->getPenColor(), QColor(Qt::blue));
    QCOMPARE(p.page.getPlayWorkList()->size(), 1);
    delete dialog;
}

void TestFigureAttri::notShownIsFreed()
{
    TestAppDir app;
    Page p;
    p << box(pencil(), nullptr, false);
    int ran = 0;
    CFigureAttri::runDialog = [&ran](CFigureAttri *) { return ++ran, 1; };
    QCOMPARE(CFigureAttri::runOn(&p.page), 0);
    QCOMPARE(ran, 0);
    const int before = int(QApplication::topLevelWidgets().size());
    p.page.getFCList()->first()->setSelected(true);
    CFigureAttri::runDialog = [&ran](CFigureAttri *d) {
        ++ran;
        d->buttons()->button(QDialogButtonBox::Cancel)->click();
        return 0;
    };
    QCOMPARE(CFigureAttri::runOn(&p.page), 0);
    QCOMPARE(ran, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(int(QApplication::topLevelWidgets().size()), before);
    QVERIFY(p.page.getPlayWorkList()->isEmpty());
}

void TestFigureAttri::moduleClamps()
{
    CPenWidthModule width;
    width.setPenWidth(0);
    QCOMPARE(width.getPenWidth(), 1);
    width.setPenWidth(25);
    QCOMPARE(width.getPenWidth(), 10);
    CalphaModuleAttri alpha;
    alpha.setAlpha(-5);
    QCOMPARE(alpha.getAlpha(), 0);
    alpha.setAlpha(130);
    QCOMPARE(alpha.getAlpha(), 100);
    CDigitModule digits;
    digits.setDigit(7);
    QCOMPARE(digits.getDigit(), 3);
    CUnitModule unit;
    unit.setUnit(QStringLiteral("metres"));
    QCOMPARE(unit.getUnit(), QStringLiteral("metr"));
    unit.combo()->setEditText(QStringLiteral("abcde"));
    QCOMPARE(unit.getUnit(), QStringLiteral("abcd"));
    CWidthHeightModule size;
    size.setWidth(20000);
    QCOMPARE(size.getWidth(), 10000);
    CColorAttriModule colour;
    colour.setColor(QColor(255, 0, 0, 128));
    QVERIFY(colour.swatch()->styleSheet().contains(QStringLiteral("rgb(255, 0, 0)")));
    QCOMPARE(colour.getColor(), QColor(255, 0, 0, 128));
    FillCommon::runColorDialog = [](const QColor &, QWidget *) { return QColor(1, 2, 3, 40); };
    colour.changeButton()->click();
    QCOMPARE(colour.getColor(), QColor(1, 2, 3));
}

void TestFigureAttri::rowBrushList()
{
    QStringList warnings;
    CRowBrushModule::warn = [&warnings](const QString &, const QString &text) { warnings << text; };
    CRowBrushModule list;
    list.setRowBrushColor({Qt::red, QColor(), Qt::green});
    // An invalid colour is skipped, the rest is kept.
    QCOMPARE(list.getRowBrushColor(), (QList<QColor>{Qt::red, Qt::green}));
    list.deleteButton()->click();
    list.editButton()->click();
    QCOMPARE(warnings, (QStringList{"rowBrushSelect", "rowBrushSelect"}));
    list.list()->setCurrentCell(0, 0);
    list.deleteButton()->click();
    QCOMPARE(warnings.last(), QStringLiteral("miniRowBrushCount"));
    FillCommon::runColorDialog = [](const QColor &, QWidget *) { return QColor(10, 20, 30); };
    for (int i = 0; i < 4; ++i)
        list.addButton()->click();
    QCOMPARE(list.getRowBrushColor().size(), 6);
    list.addButton()->click();
    QCOMPARE(warnings.last(), QStringLiteral("maxRowBrushCount"));
    QCOMPARE(list.getRowBrushColor().size(), 6);
    list.list()->setCurrentCell(1, 0);
    FillCommon::runColorDialog = [](const QColor &, QWidget *) { return QColor(200, 100, 50); };
    list.editButton()->click();
    QCOMPARE(list.getRowBrushColor().at(1), QColor(200, 100, 50));
    list.deleteButton()->click();
    QCOMPARE(list.getRowBrushColor().size(), 5);
    QCOMPARE(list.getRowBrushColor().at(1), QColor(10, 20, 30));
}

void TestFigureAttri::textsInEveryLanguage()
{
    TestAppDir app;
    gLanguage = new CMultiLanguage;
    Page p;
    p << box(pencil()) << rowBrush() << compass() << photo();
    QStringList bad = FormLanguageCheck::checkBuilt(gLanguage, [] { return new CFillGirdColor; });
    bad << FormLanguageCheck::checkBuilt(gLanguage, [] { return new CFillBackGird; });
    bad << FormLanguageCheck::checkBuilt(gLanguage, [] { return new CFillToolColor; });
    bad << FormLanguageCheck::checkBuilt(gLanguage, [] {
        QLinearGradient g(0, 0, 22, 0);
        return new lumenta::QtGradientEditor(nullptr, &g);
    });
    // Every module, each selection on its own.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            p.page.getFCList()->at(j)->setSelected(i == j);
        bad << FormLanguageCheck::checkBuilt(gLanguage, [&p] {
            auto *d = new CFigureAttri(&p.page, nullptr);
            d->setAttribute(Qt::WA_DeleteOnClose, false);
            return d;
        });
    }
    // The property modules that no selection shows yet.
    bad << FormLanguageCheck::checkBuilt(gLanguage, [] {
        auto *holder = new QWidget;
        holder->setObjectName(QStringLiteral("CFigureAttri"));
        new CUnitModule(holder);
        new CDigitModule(holder);
        new CShowDigitUnitModule(holder);
        gLanguage->LoadLanguage(holder, QStringLiteral("CFigureAttri"));
        holder->setWindowTitle(QStringLiteral("-"));
        return holder;
    });
    const int original = gLanguage->getLangID();
    for (int id : FormLanguageCheck::languageIds()) {
        gLanguage->setLangID(id);
        for (const char *key : {"rowBrushTittle", "maxRowBrushCount", "miniRowBrushCount", "rowBrushSelect"})
            if (gLanguage->getLangStr(QStringLiteral("MessageBox"), QString::fromLatin1(key), QStringLiteral("???"))
                == QStringLiteral("???"))
                bad << QStringLiteral("%1: MessageBox/%2").arg(id).arg(QLatin1String(key));
        const QString tip = gLanguage->getLangStr(QStringLiteral("ColorPalette"), QStringLiteral("toolButton_17_hint"),
                                                  QStringLiteral("???"));
        if (id == 1033 && tip != QStringLiteral("Red"))
            bad << QStringLiteral("1033: swatch tip %1").arg(tip);
    }
    gLanguage->setLangID(original);
    delete gLanguage;
    gLanguage = nullptr;
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestFigureAttri)
#include "tst_figureattri.moc"
