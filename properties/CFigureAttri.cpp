/*
 * Edits the attributes of the figures selected on a page through a modal dialog built to fit that
 * selection. The selection is summed up as kind flags, the flags decide which modules are created,
 * and each module is filled from the setter. OK sends the values back through the same setter and
 * then logs the changed figures; Cancel writes nothing. A module pointer that stays null means
 * "not shown", and the layout and the write-back both rely on that. The figures belong to the
 * page, while the selection list and the helper objects belong to the dialog.
 */
#include "properties/CPieBarModule.h"
#include "properties/CTableAttribute.h"
#include "properties/CFigureAttri.h"

#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "engine/selection/CGraphicRunType.h"
#include "engine/selection/CSetFigureAttri.h"
#include "properties/CRowBrushModule.h"
#include "properties/PropertyModules.h"
#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

CFigureAttriCtlShowVars::CFigureAttriCtlShowVars(CGraphicRunType *t) : runType(t)
{
    SetAllVarValue(false);
    resolveCtlHave();
}

void CFigureAttriCtlShowVars::SetAllVarValue(bool v)
{
    showColor = showPenWidth = showAlpha = showUnit = showDigit = showDividerStyle = v;
    showPie = showBar = showWidthHeight = showRowBrush = showTable = showAny = v;
}

void CFigureAttriCtlShowVars::resolveCtlHave()
{
    // Without a run type the flags stay as the constructor cleared them, so nothing is offered.
    if (!runType)
        return;
    const CGraphicRunType &t = *runType;
    // The kinds are grouped here because the rules below share them. A rule needs a kind that has
    // the attribute and no kind that rules it out. With a pen stroke and a photograph selected,
    // colour is offered, but the photograph rules out width and transparency, and the stroke rules
    // out the size module.
    const bool strokes = t.havePencil || t.havePen || t.haveRowPen || t.haveBrushPen;
    const bool lines = t.haveStraightLine || t.haveShape || t.haveElasticLine;
    const bool labels = t.haveDimensionLabel || t.haveAngleLabel;
    const bool squares = t.haveRightTriangle45 || t.haveRightTriangle30;
    const bool drawing = t.haveRuler || t.haveProtractor || squares;
    const bool chart = t.havePieBar || t.havePie || t.haveBar;
    const bool group = t.haveCombination;
    // This only raises flags and never lowers one, so the flags must be cleared before resolving.
    // Raising showAny in the same step keeps it true exactly when some module or page is wanted.
    auto set = [this](bool &flag, bool on) {
        if (on) {
            flag = true;
            showAny = true;
        }
    };
    set(showColor, (strokes || lines || t.haveOrnamentationLine || t.haveOrnamentationRectangle || t.haveSymbol
                    || labels || t.haveDividers || drawing || group)
                       && !(t.haveRowBrush || chart || t.haveFillFigure || t.haveAnimation || t.haveFlash));
    set(showPenWidth, (strokes || t.haveRowBrush || lines || labels || group)
                          && !(t.havePhotograph || t.haveOrnamentationRectangle || t.haveSymbol || chart
                               || t.haveFillFigure || t.haveDividers || drawing || t.haveAnimation || t.haveFlash));
    set(showAlpha, (strokes || t.haveRowBrush || lines || t.haveOrnamentationLine || t.haveOrnamentationRectangle
                    || t.haveSymbol || labels || t.haveDividers || drawing || group)
                       && !(t.havePhotograph || t.haveFillFigure || t.haveAnimation || t.haveFlash));
    set(showDividerStyle, t.haveDividers
                              && !(strokes || t.haveRowBrush || lines || t.haveOrnamentationRectangle || t.haveSymbol
                                   || t.haveTables || chart || t.havePhotograph || t.haveFillFigure || labels
                                   || drawing || t.haveAnimation || t.haveFlash));
    set(showWidthHeight, (t.havePhotograph || t.haveAnimation)
                             && !(strokes || t.haveRowBrush || lines || t.haveOrnamentationRectangle || t.haveSymbol
                                  || t.haveTables || chart || t.haveFillFigure || labels || t.haveDividers || drawing
                                  || t.haveFlash));
    set(showRowBrush, t.oneSelected && t.haveRowBrush);
    // One chart or one table alone opens its own page.
    set(showPie, t.oneSelected && t.havePie);
    set(showBar, t.oneSelected && t.haveBar);
    set(showTable, t.oneSelected && t.haveTables);
}

static int execFigureAttri(CFigureAttri *dialog)
{
    return dialog->exec();
}

// Callers go through this replaceable function, so runOn can be driven without a real modal loop.
std::function<int(CFigureAttri *)> CFigureAttri::runDialog = execFigureAttri;

// Answers the question runOn asks first, from the same flags, but without building a dialog. The
// run type is a local that outlives the temporary flags object, which keeps a pointer to it.
bool CFigureAttri::hasContent(TPageAttr *page)
{
    if (!page || !page->getFCList())
        return false;
    QList<FigureContainer *> chosen;
    for (FigureContainer *c : std::as_const(*page->getFCList()))
        if (c && c->getSelected())
            chosen << c;
    CGraphicRunType runType(page->getFCList(), &chosen);
    return CFigureAttriCtlShowVars(&runType).showAny;
}

int CFigureAttri::runOn(TPageAttr *page)
{
    // The dialog is set to delete itself on close, so a plain pointer would dangle after the run.
    // QPointer turns null at that moment, which is what the check after the run depends on.
    QPointer<CFigureAttri> dialog = new CFigureAttri(page, nullptr);
    if (!dialog->getFigureAttri()->showAny) {
        delete dialog;
        return 0;
    }
    // The result is taken as a plain number because the dialog may already be gone on the next
    // line; asking the dialog for it later would touch a dead object.
    const int result = runDialog(dialog);
    // It deletes itself when it closes; one that never closed goes here.
    if (dialog && !dialog->isVisible())
        delete dialog;
    return result == QDialog::Accepted ? 1 : 0;
}

CFigureAttri::CFigureAttri(TPageAttr *p, QWidget *parent) : QDialog(parent), page(p)
{
    setObjectName(QStringLiteral("CFigureAttri"));
    setFixedSize(480, 330);
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(false);
    if (!OSInfo::isMac())
        setWindowFlags(Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose, true);
    backFrame = new QFrame(this);
    backFrame->setObjectName(QStringLiteral("BackFrame"));
    backFrame->setGeometry(10, 8, 461, 251);
    backFrame->setAutoFillBackground(true);
    backFrame->setFrameShape(QFrame::StyledPanel);
    backFrame->setFrameShadow(QFrame::Raised);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setGeometry(290, 290, 151, 32);
    // Qt calls slots in the order they were connected, so the values are written while the dialog
    // is still open and only then does accept() close it.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CFigureAttri::on_buttonBox_accepted);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    figures = page ? page->getFCList() : nullptr;
    // The steps from here depend on each other: the list must be filled before the run type
    // examines it, the flags need the run type, and the modules need both the flags and the
    // setter.
    selected = new QList<FigureContainer *>;
    getSelFigureList();
    runType = new CGraphicRunType(figures, selected);
    showVars = new CFigureAttriCtlShowVars(runType);
    setter = new CSetFigureAttri(figures, selected, nullptr);
    toCreateModule();
    toSetModulePosition();
    toSetAlphaEnable();
    // Centring waits until the modules exist, because a chart or table page changes the dialog's
    // size. A 480 by 330 dialog on a 1920 by 1080 screen at the origin lands at (720, 375).
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->geometry();
        move(desk.x() + desk.width() / 2 - width() / 2, desk.y() + desk.height() / 2 - height() / 2);
    }
    // The standard buttons get their object names before the language loader is handed the dialog.
    buttonBox->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttonBox->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    if (gLanguage) {
        gLanguage->LoadLanguage(this, objectName());
        // The chart panel keeps the texts of its own section.
        if (chartPageW)
            gLanguage->LoadLanguage(chartPageW, QStringLiteral("CPieBarModule"));
    }
}

CFigureAttri::~CFigureAttri()
{
    // The helpers go in the reverse order of their creation, so the list they were given outlives
    // them. Deleting the list frees only the list, not the figures in it, and the widgets are
    // freed by their Qt parents.
    delete setter;
    delete showVars;
    delete runType;
    delete selected;
}

void CFigureAttri::getSelFigureList()
{
    if (!figures)
        return;
    // Null entries are skipped, and the selection keeps the order of the page's list.
    for (FigureContainer *c : std::as_const(*figures))
        if (c && c->getSelected())
            selected->append(c);
}

// Creates just the modules the flags ask for and loads each with the setter's current value. For a
// group, the colour, width and transparency modules are shown but disabled.
void CFigureAttri::toCreateModule()
{
    const bool group = runType->haveCombination;
    if (showVars->showColor) {
        colorModuleW = new CColorAttriModule(backFrame);
        colorModuleW->setColor(setter->getPenColor());
        colorModuleW->setSwatchClickAllowed(!group);
        colorModuleW->setEnabled(!group);
    }
    if (showVars->showPenWidth) {
        widthModuleW = new CPenWidthModule(backFrame);
        widthModuleW->setPenWidth(setter->getPenWidth());
        widthModuleW->setEnabled(!group);
    }
    if (showVars->showAlpha) {
        alphaModuleW = new CalphaModuleAttri(backFrame);
        alphaModuleW->setAlpha(setter->getPenAlpha());
        alphaModuleW->setEnabled(!group);
    }
    if (showVars->showWidthHeight) {
        sizeModuleW = new CWidthHeightModule(backFrame);
        sizeModuleW->setWidth(int(setter->getPicWidth()));
        sizeModuleW->setHeight(int(setter->getPicHeight()));
    }
    if (showVars->showUnit) {
        showUnitModuleW = new CShowDigitUnitModule(backFrame);
        showUnitModuleW->setShowDigitUnit(setter->getIsShowUnitDigit());
        unitModuleW = new CUnitModule(backFrame);
        unitModuleW->setUnit(setter->getUnit());
    }
    if (showVars->showDigit) {
        digitModuleW = new CDigitModule(backFrame);
        digitModuleW->setDigit(setter->getDigit());
    }
    if (showVars->showDividerStyle) {
        dividerModuleW = new CDividerStyle(backFrame);
        dividerModuleW->setStyle(setter->getDivedersStyle());
    }
    if (showVars->showRowBrush) {
        rowBrushModuleW = new CRowBrushModule(backFrame);
        rowBrushModuleW->setRowBrushColor(setter->getRowBrushPenColor());
    }
    // A chart or a table is edited on its own page, which takes the frame.
    if ((showVars->showPie || showVars->showBar) && setter->getPieBar()) {
        // A chart wins over a table, so at most one page exists. The page is told 0 for a pie and
        // 1 for a bar.
        chartPageW = new CPieBarModule(backFrame, setter->getPieBar());
        chartPageW->pieBarHadSet(showVars->showPie ? 0 : 1);
    } else if (showVars->showTable && setter->getTables()) {
        tablePageW = new CTableAttribute(backFrame, setter->getTables());
    }
    if (QWidget *page = chartPageW ? static_cast<QWidget *>(chartPageW) : tablePageW) {
        // The frame keeps a margin of 2 pixels around the page, and the dialog follows the frame.
        // A 400 by 300 page gives a 404 by 304 frame and a 424 by 364 dialog.
        backFrame->resize(page->width() + 4, page->height() + 4);
        page->move(2, 2);
        setFixedSize(backFrame->width() + 20, backFrame->height() + 60);
    }
}

// One column of modules on the back frame, the row-brush list first. The
// positions are the dialog's: the frame sits at (10, 8).
void CFigureAttri::toSetModulePosition()
{
    int y = 20;
    const QPoint frame = backFrame->pos();
    auto place = [&](QWidget *m) {
        if (!m)
            return;
        // The column is counted in dialog coordinates, but a child moves relative to its frame, so
        // the frame's position is subtracted: the first module, at (80, 20), goes to (70, 12).
        // Absent modules return early and leave no gap.
        m->move(QPoint(80, y) - frame);
        y += m->height() + 10;
    };
    place(rowBrushModuleW);
    place(colorModuleW);
    place(widthModuleW);
    place(alphaModuleW);
    place(sizeModuleW);
    place(showUnitModuleW);
    place(unitModuleW);
    place(digitModuleW);
    place(dividerModuleW);
    QRect box = buttonBox->geometry();
    // The buttons follow the final height, 12 pixels above the bottom edge. At a height of 330 a
    // 32 pixel box starts at 286, below the frame's end at 259.
    box.moveTop(height() - box.height() - 12);
    buttonBox->setGeometry(box);
}

void CFigureAttri::toSetAlphaEnable()
{
    // Disabling does more than grey the module out: the OK handler skips disabled modules, so
    // transparency is not written in window mode. This must follow toCreateModule, which sets the
    // enabled state too.
    if (alphaModuleW && gServiceManager && gServiceManager->getIsWindowMode())
        alphaModuleW->setEnabled(false);
}

// A disabled module (a group is selected) only shows the first object's
// value: writing it back would flatten every object of the group to it.
void CFigureAttri::on_buttonBox_accepted()
{
    // An absent module and a disabled one are treated alike, so neither writes a value.
    auto live = [](QWidget *m) { return m && m->isEnabled(); };
    if (live(colorModuleW))
        setter->setPenColor(colorModuleW->getColor(), false);
    if (live(widthModuleW))
        setter->setPenWidth(widthModuleW->getPenWidth(), false);
    if (live(alphaModuleW))
        setter->setPenAlpha(alphaModuleW->getAlpha(), false);
    if (live(sizeModuleW)) {
        setter->setPicWidth(float(sizeModuleW->getWidth()), false);
        setter->setPicHeight(float(sizeModuleW->getHeight()), false);
    }
    if (live(showUnitModuleW))
        setter->setIsShowUnitDigit(showUnitModuleW->getShowDigitUnit(), false);
    if (live(unitModuleW))
        setter->setUnit(unitModuleW->getUnit(), false);
    if (live(digitModuleW))
        setter->setDigit(digitModuleW->getDigit(), false);
    if (live(dividerModuleW))
        setter->setDividersStyle(dividerModuleW->getStyle(), false);
    if (live(rowBrushModuleW)) {
        setter->setRowBrushPenColor(rowBrushModuleW->getRowBrushColor(), false);
        // Transparency is written once more after the row-brush colours, so its module has the
        // last word.
        if (live(alphaModuleW))
            setter->setPenAlpha(alphaModuleW->getAlpha(), false);
    }
    if (chartPageW)
        applyChartPage(setter->getPieBar(), chartPageW);
    if (tablePageW)
        applyTablePage(setter->getTables(), tablePageW);
    // Logging comes last, so the records are made from figures that already carry their new
    // values.
    toAddPlayWorkList();
}

// Walks the page's list, not the selection list, because a record needs the figure's index on the
// page. The highest index is logged first: with figures 1 and 4 selected, the record for 4
// precedes the one for 1. Without a page or a log the edits stay applied and nothing is recorded.
void CFigureAttri::toAddPlayWorkList()
{
    QList<CBasicWork *> *log = page ? page->getPlayWorkList() : nullptr;
    if (!log || !figures)
        return;
    for (int i = int(figures->size()) - 1; i >= 0; --i) {
        FigureContainer *c = figures->at(i);
        if (c && c->getSelected())
            log->append(new CWorkReplace(i, c));
    }
}
