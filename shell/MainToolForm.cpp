/*
 * Builds a frameless tool bar that stays above other windows, lays its buttons out in one or two
 * columns, and turns clicks into manager commands. A table row describes each command button; its
 * click goes through one handler that records where the secondary frame belongs, runs the command,
 * has the main window re-mark its tools and updates the drawing mask. The current tool lives in
 * the shared configuration, while the last mode seen here is kept to notice changes. The bar can
 * also sit inside another window as a child, and must leave it before that window is minimized or
 * destroyed. Numbered messages from outside drive the same methods as the buttons.
 */
#include "shell/MainToolForm.h"

#include "engine/TGolbalManager.h"
#include "engine/menus/CMainToolMenu.h"
#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"
#include "services/TkbNowSystemConfig.h"
#include "services/TopWindow.h"
#include "ui/CToolButtonSettings.h"
#include "ui/CUIParameter.h"
#include "shell/MainWindow.h"
#include "shell/MenuEnableRules.h"
#include "ui_MainWindow.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegion>
#include <QToolButton>

#include <algorithm>

namespace {

// Selects the path in onButtonClicked. Tool switches to window mode when needed and checks the
// mask, Plain runs its command with only the extras its row asks for, and the other three work
// through the main window alone.
enum class Click { Tool, Plain, MarkOnly, FullScreen, ExitFullScreen };

// Side of a command button in pixels. The layout arithmetic multiplies it by the number of rows,
// and buildButtons picks the 32-pixel icon from this width upwards.
const int kToolSize = 33;
// The bar as a window of its own: frameless, above the other windows.
const Qt::WindowFlags kBarFlags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint;
const int kSmallSize = 18;

QString styleSheetText()
{
    return QStringLiteral(
        "QToolButton { border: none; background: transparent; }"
        "QToolButton:hover { border: 1px solid rgb(204, 204, 204); }"
        "QToolButton:checked { border: 1px solid rgb(204, 204, 204);"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 rgba(249, 249, 249, 255), stop:0.616915 rgba(142, 142, 142, 255),"
        " stop:1 rgba(231, 231, 233, 255)); }");
}

} // namespace

// One row per command button. The click handlers keep pointers to these rows, so the table must
// not be changed once the buttons are built.
struct MainToolForm::ButtonDef
{
    // The number stored in the saved layouts; nameForId turns it into the object name under which
    // the button is kept.
    int id;
    const char *name;
    // A checkable button can carry the mark of the current tool. Setting the mark on one that is
    // not checkable has no effect, which is the case for TBtnFunction.
    bool checkable;
    Click click;
    int frame;  // frame kind the button anchors; 0 for none
    int mode;   // last mode a tool button records
    // Null in the MarkOnly, FullScreen and ExitFullScreen rows, whose clicks are handled without a
    // command.
    void (*command)(TGolbalManager *);
    bool markMain; // the main window re-marks its tool actions afterwards
};

using M = TGolbalManager;

// Table of the bar's buttons by settings id. Commands are the manager's;
// the pictures (CMainToolLink::iconForId) are the main window's own for the
// same commands.
static const QList<MainToolForm::ButtonDef> kDefs = {
    {40, "TBtnSelect", true, Click::Plain, 0, 2, [](M *m) { m->Select_CallBack(); }, true},
    {41, "TBtnRightOneClick", false, Click::Plain, 0, 0, [](M *m) { m->OneRightClick_CallBack(); }, true},
    {42, "TBtnUndo", false, Click::Plain, 0, 0, [](M *m) { m->UnDo_CallBack(); }, true},
    {43, "TBtnReDo", false, Click::Plain, 0, 0, [](M *m) { m->ReDo_CallBack(); }, true},
    {44, "TBtnPencil", true, Click::Tool, 1, 1, [](M *m) { m->Pencil_CallBack(true); }, true},
    {45, "TBtnBrushPen", true, Click::Tool, 3, 1, [](M *m) { m->BrushPen_CallBack(); }, true},
    {46, "TBtnPen", true, Click::Tool, 2, 1, [](M *m) { m->Pen_CallBack(); }, true},
    {47, "TBtnRowPen", true, Click::Tool, 4, 1, [](M *m) { m->RowPen_CallBack(); }, true},
    {48, "TBtnRowBrushPen", true, Click::Tool, 5, 1, [](M *m) { m->RowBrush_CallBack(); }, true},
    {49, "TBtnEraser", true, Click::Tool, 73, 3, [](M *m) { m->Eraser_CallBack(true); }, true},
    {410, "TBtnLine", true, Click::Tool, 7, 1, [](M *m) { m->Line_CallBack(); }, true},
    {411, "TBtnShape", true, Click::Tool, 10, 1, [](M *m) { m->Shape_CallBack(); }, true},
    {412, "TBtnFunction", false, Click::Tool, 11, 1, [](M *m) { m->Function_CallBack(); }, true},
    {413, "TBtnElasticLine", true, Click::Tool, 12, 1, [](M *m) { m->LinesCurve_CallBack(); }, true},
    {414, "TBtnPie", true, Click::Tool, 13, 1, [](M *m) { m->Pie_CallBack(); }, true},
    {415, "TBtnBar", true, Click::Tool, 14, 1, [](M *m) { m->Bar_CallBack(); }, true},
    {416, "TBtnTable", true, Click::Tool, 15, 1, [](M *m) { m->Table_CallBack(); }, true},
    {417, "TBtnText", true, Click::Tool, 16, 4, [](M *m) { m->Text_CallBack(); }, true},
    {418, "TBtnFill", true, Click::Tool, 17, 5, [](M *m) { m->Fill_CallBack(); }, true},
    {419, "TBtnLabelTool", true, Click::Tool, 19, 1, [](M *m) { m->LabelTool_CallBack(); }, true},
    {420, "TBtnHandWrite", false, Click::MarkOnly, 0, 0, nullptr, true},
    {421, "TBtnSpotlight", false, Click::Plain, 0, 0, [](M *m) { m->Spotlight_CallBack(); }, true},
    {422, "TBtnCurtain", false, Click::Plain, 0, 0, [](M *m) { m->CurtainSides_CallBack(); }, false},
    {423, "TBtnArrow", false, Click::Plain, 0, 0, [](M *m) { m->ScrenArrow_CallBack(); }, false},
    {424, "TBtnQuiet", false, Click::Plain, 0, 0, [](M *m) { m->BlackScreen_CallBack(); }, false},
    {425, "TBtnScreenCatch", false, Click::Plain, 75, 0, [](M *m) { m->ScreenCapture_CallBack(); }, false},
    {426, "TBtnRecord", false, Click::Plain, 79, 0, [](M *m) { m->Record_CallBack(); }, false},
    {428, "TBtnSpecialTool", false, Click::Plain, 80, 0, [](M *m) { m->SpecialTools_CallBack(); }, true},
    {429, "TBtnCustomPro", false, Click::Plain, 81, 0, [](M *m) { m->DefineTool_CallBack(); }, true},
    {430, "TBtnHighlights", false, Click::Plain, 0, 0, [](M *m) { m->Highlights_CallBack(); }, false},
    {431, "TBtnUpDownCurtain", false, Click::Plain, 0, 0, [](M *m) { m->CurtainUpDown_CallBack(); }, false},
    {432, "TBtnLeftRightCurtain", false, Click::Plain, 0, 0, [](M *m) { m->CurtainLeftRight_CallBack(); }, false},
    {435, "TBtnNew", false, Click::Plain, 0, 0, [](M *m) { m->NewFile_CallBack(); }, false},
    {436, "TBtnOpen", false, Click::Plain, 0, 0, [](M *m) { m->Open_CallBack(); }, false},
    {437, "TBtnSave", false, Click::Plain, 0, 0, [](M *m) { m->Save_CallBack(); }, false},
    {438, "TBtnNewPage", false, Click::Plain, 0, 0, [](M *m) { m->BlankPage_CallBack(); }, false},
    {439, "TBtnDeletePage", false, Click::Plain, 0, 0, [](M *m) { m->DeletePage_CallBack(); }, false},
    {440, "TBtnCopy", false, Click::Plain, 0, 0, [](M *m) { m->Copy_CallBack(); }, false},
    {441, "TBtnCut", false, Click::Plain, 0, 0, [](M *m) { m->Cut_CallBack(); }, false},
    {442, "TBtnPaste", false, Click::Plain, 0, 0, [](M *m) { m->Paste_CallBack(); }, false},
    {443, "TBtnEnlargePage", false, Click::Plain, 0, 0, [](M *m) { m->EnlargePage_CallBack(); }, false},
    {444, "TBtnNarrowPage", false, Click::Plain, 0, 0, [](M *m) { m->NarrowPage_CallBack(); }, false},
    {445, "TBtnRestorePage", false, Click::Plain, 0, 0, [](M *m) { m->RestorePage_CallBack(); }, false},
    {446, "TBtnReturnPage", false, Click::Plain, 0, 0, [](M *m) { m->ReturnPage_CallBack(); }, false},
    {447, "TBtnMovePage", false, Click::Plain, 0, 0, [](M *m) { m->MovePage_CallBack(); }, false},
    {448, "TBtnInsertBackGround", false, Click::Plain, 16, 0, [](M *m) { m->InsertBackground_CallBack(); }, true},
    {449, "TBtnFullScreenShow", false, Click::FullScreen, 0, 0, nullptr, false},
    {450, "TBtnCloseFullScreen", false, Click::ExitFullScreen, 0, 0, nullptr, false},
    {451, "TBtnUpPage", false, Click::Plain, 0, 0, [](M *m) { m->PrePage_CallBack(); }, false},
    {452, "TBtnNextPage", false, Click::Plain, 0, 0, [](M *m) { m->NextPage_CallBack(); }, false},
};

namespace {
const QList<MainToolForm::ButtonDef> &defs() { return kDefs; }

// Buttons outside the exclusive group, never hidden by a layout.
const QStringList kFixed = {"TBtnMin", "TBtnChangeMode", "TBtnLock", "TBtnBoardWindowChange",
                            "TBtnShowPopuMenu"};
} // namespace

// The order matters: the buttons must exist before a layout places them, and the object name must
// be set before reloadLanguage passes it on. The parent is ignored, so the bar starts as a window
// of its own.
MainToolForm::MainToolForm(QWidget *parent)
    : QWidget(nullptr)
{
    Q_UNUSED(parent);
    setObjectName(QStringLiteral("MainToolForm"));
    group.setExclusive(true);
    buildButtons();
    setWindowFlags(kBarFlags);

    const QString columns = QStringLiteral("mainToolColumnFlag");
    const bool twoColumns = CToolButtonSettings::readFlag(columns, QStringLiteral("doubleFlag"));
    const bool oneColumn = CToolButtonSettings::readFlag(columns, QStringLiteral("singleFlag"));
    // If both flags are set, both layouts run and the single column, coming last, wins. Each
    // layout starts by hiding what the previous one showed.
    if (twoColumns)
        sortDoubleMainTool();
    if (oneColumn)
        sortSingleMainTool();
    if (!twoColumns && !oneColumn) {
        // The form's own arrangement: every button, two columns.
        QList<int> left, right;
        // Even indexes go left and odd ones right, so id 40 opens the left column and id 41 the
        // right. The 50 rows of the table give 25 per column.
        for (int i = 0; i < defs().size(); ++i)
            (i % 2 ? right : left).append(defs().at(i).id);
        sortDoubleColumns(left, right);
    }

    reloadLanguage();
    QToolButton *popup = button(QStringLiteral("TBtnShowPopuMenu"));
    popup->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(popup, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint &p) {
        dragging = false;
        showFileMenu(popup->mapToGlobal(p));
    });

    button(QStringLiteral("TBtnChangeMode"))->hide();
    parentOffset = 0;
    // Nothing is selected yet. Message 4 later sets these three by the main window's rules through
    // toSetEditBtnEnabled.
    for (const char *n : {"TBtnCopy", "TBtnCut", "TBtnPaste"})
        button(QString::fromLatin1(n))->setEnabled(false);
    if (!OSInfo::isCompositeRun()) {
        for (const char *n : {"TBtnMin", "TBtnLock", "TBtnChangeMode"})
            button(QString::fromLatin1(n))->hide();
    }
}

MainToolForm::~MainToolForm() = default;

// Creates the buttons once; the layouts afterwards only move, show and hide them. The fixed
// positions given here supply the y values from which the layouts count their rows.
void MainToolForm::buildButtons()
{
    setCursor(Qt::ArrowCursor);
    setMouseTracking(true);
    setStyleSheet(styleSheetText());
    setAutoFillBackground(true);

    auto make = [this](const QString &name, const QString &icon, const QSize &size) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Clicking the bar must not take the keyboard focus from the widget that has it.
        b->setFocusPolicy(Qt::NoFocus);
        if (!icon.isEmpty()) {
            b->setIcon(QIcon(icon));
            b->setIconSize(size.width() >= kToolSize ? QSize(32, 32) : QSize(16, 16));
        }
        b->resize(size);
        // Each button is kept twice: by name for lookups, and in a list that rebuildButtonGroup
        // walks.
        buttons.insert(name, b);
        allButtons.append(b);
        return b;
    };

    QToolButton *min = make(QStringLiteral("TBtnMin"), QStringLiteral(":/MainTool/Min.png"),
                            QSize(kSmallSize, kSmallSize));
    min->move(10, 8);
    connect(min, &QToolButton::clicked, this, [this] {
        // The bar has to be a window of its own before it can be minimized, so it first leaves the
        // window it may sit in. A secondary frame that follows the bar is hidden with it.
        toSetParent(nullptr, parentOffset, true);
        QWidget *frame = toolFrame ? toolFrame->frameWidget() : nullptr;
        if (frame && frame->isVisible() && uiParam && uiParam->followMainTool)
            frame->hide();
        showMinimized();
    });
    QToolButton *lock = make(QStringLiteral("TBtnLock"), QStringLiteral(":/MainTool/Lock.png"),
                             QSize(kSmallSize, kSmallSize));
    lock->move(30, 8);
    lock->setCheckable(true);
    // The flag is read in mousePressEvent, where it keeps a drag from starting.
    connect(lock, &QToolButton::toggled, this, [this](bool on) { dragLock = on; });
    QToolButton *change = make(QStringLiteral("TBtnChangeMode"), QStringLiteral(":/MainTool/ChangeMode.png"),
                               QSize(kSmallSize, kSmallSize));
    change->move(50, 8);

    QToolButton *up = make(QStringLiteral("TBtnUp"), QString(), QSize(kToolSize, kSmallSize));
    up->move(12, 35);
    up->setArrowType(Qt::UpArrow);
    connect(up, &QToolButton::clicked, this, [this] { scrollSingle(false); });
    QToolButton *down = make(QStringLiteral("TBtnDown"), QString(), QSize(kToolSize, kSmallSize));
    down->setArrowType(Qt::DownArrow);
    connect(down, &QToolButton::clicked, this, [this] { scrollSingle(true); });

    QToolButton *mode = make(QStringLiteral("TBtnBoardWindowChange"), QStringLiteral(":/MainTool/30.png"),
                             QSize(kToolSize, kToolSize));
    connect(mode, &QToolButton::clicked, this, [this] { boardWindowChange(); });
    QToolButton *popup = make(QStringLiteral("TBtnShowPopuMenu"), QStringLiteral(":/MainTool/31.png"),
                              QSize(kToolSize, kToolSize));
    connect(popup, &QToolButton::clicked, this, [this, popup] {
        showFileMenu(popup->mapToGlobal(QPoint(popup->width(), 0)));
    });

    // Command buttons start hidden, so a button that the chosen layout does not name stays out of
    // sight.
    for (const ButtonDef &def : defs()) {
        QToolButton *b = make(QString::fromLatin1(def.name), iconForId(def.id),
                              QSize(kToolSize, kToolSize));
        b->setCheckable(def.checkable);
        b->hide();
        // The handler keeps the address of the row itself. That address stays valid because the
        // table is static and constant, whereas a captured loop reference would not say so
        // plainly.
        const ButtonDef *d = &def;
        connect(b, &QToolButton::clicked, this, [this, d] { onButtonClicked(*d); });
    }
    button(QStringLiteral("TBtnPencil"))->setChecked(true);
}

// Returns null for a name no button has, the empty string included. Callers that work from a kind
// or a saved id rely on this and test the result.
QToolButton *MainToolForm::button(const QString &objectName) const
{
    return buttons.value(objectName);
}

QString MainToolForm::nameForId(int id)
{
    for (const ButtonDef &def : defs())
        if (def.id == id)
            return QString::fromLatin1(def.name);
    return QString();
}

// Looking a button up by id also shows it, which is how a layout reveals its members. Call it
// after rebuildButtonGroup, or the button is hidden again.
QToolButton *MainToolForm::getToolButton(int id)
{
    QToolButton *b = button(nameForId(id));
    if (b)
        b->show();
    return b;
}

// Clears the stage for a layout by hiding the buttons outside the fixed set, scroll arrows
// included. The fixed ones also stay out of the exclusive group: the lock is checkable, and
// checking it inside the group would clear the mark of the current tool.
void MainToolForm::rebuildButtonGroup()
{
    for (QToolButton *b : allButtons) {
        if (kFixed.contains(b->objectName()))
            continue;
        b->hide();
        if (!group.buttons().contains(b))
            group.addButton(b);
    }
}

// Reads the saved column in order. The whole list is returned, but from the sixteenth button on
// they are hidden, since the column shows 15 at a time.
QList<QToolButton *> MainToolForm::findSingleMainTool()
{
    QList<QToolButton *> list;
    const QList<int> ids =
        CToolButtonSettings::readIds(QStringLiteral("mainToolBtn"), QStringLiteral("mainToolBtn"));
    for (int id : ids) {
        // An id that names no button takes no place in the column.
        QToolButton *b = getToolButton(id);
        if (!b)
            continue;
        if (list.size() > 14)
            b->hide();
        list.append(b);
    }
    return list;
}

// Places the first 15 entries below the up arrow. With that arrow at y 35 and 18 high, the first
// button stands at 57 and the fifteenth at 57 + 14 * 33 = 519.
void MainToolForm::placeSingle()
{
    QToolButton *up = button(QStringLiteral("TBtnUp"));
    const int top = up->y() + up->height() - 1 + 5;
    for (int i = 0; i < singleColumn.size(); ++i) {
        QToolButton *b = singleColumn.at(i);
        if (i > 14) {
            b->hide();
            continue;
        }
        b->move(12, top + i * b->height());
        b->show();
    }
}

// Stacks the bar from top to bottom, each part placed from the one above it, so the moves must
// keep this order. The arrows appear only when there are more than 15 buttons.
void MainToolForm::sortSingleMainTool()
{
    rebuildButtonGroup();
    QToolButton *min = button(QStringLiteral("TBtnMin"));
    QToolButton *lock = button(QStringLiteral("TBtnLock"));
    QToolButton *up = button(QStringLiteral("TBtnUp"));
    QToolButton *down = button(QStringLiteral("TBtnDown"));
    min->move(10, min->y());
    lock->move(30, lock->y());
    up->move(12, up->y());

    singleColumn = findSingleMainTool();
    const int n = singleColumn.size();
    if (n > 15) {
        up->show();
        down->show();
    }
    placeSingle();

    const int upBottom = up->y() + up->height() - 1;
    // The down arrow marks the end of the column even while hidden. 15 buttons need 33 * 15 + 5 =
    // 500, so longer columns use 500 as well. With three buttons it stands at 52 + 4 + 104 = 160.
    down->move(12, upBottom + 4 + (n <= 15 ? kToolSize * n + 5 : 500));
    QToolButton *mode = button(QStringLiteral("TBtnBoardWindowChange"));
    QToolButton *popup = button(QStringLiteral("TBtnShowPopuMenu"));
    mode->move(12, down->y() + down->height() - 1 + 5);
    popup->move(12, mode->y() + mode->height() - 1 + 5);
    // The width is 18 + 18 + 22 = 58. The size must be final before toSetFrmShape, which cuts the
    // mask from it.
    setFixedSize(min->width() + lock->width() + 22, popup->y() + popup->height() + 10);
    toSetFrmShape();
}

// Scrolls by rotating the list one place, so it wraps around at both ends. With 16 buttons, one
// step down shows numbers 2 to 16, and the next shows 3 to 16 followed by 1.
void MainToolForm::scrollSingle(bool down)
{
    if (singleColumn.isEmpty())
        singleColumn = findSingleMainTool();
    // This hides the arrows too, so they are shown again below. placeSingle then brings back the
    // 15 buttons now in front.
    rebuildButtonGroup();
    button(QStringLiteral("TBtnDown"))->show();
    button(QStringLiteral("TBtnUp"))->show();
    if (!singleColumn.isEmpty()) {
        if (down)
            singleColumn.append(singleColumn.takeFirst());
        else
            singleColumn.prepend(singleColumn.takeLast());
    }
    placeSingle();
}

void MainToolForm::sortDoubleMainTool()
{
    sortDoubleColumns(
        CToolButtonSettings::readIds(QStringLiteral("leftMainToolBtn"), QStringLiteral("leftMainToolBtn")),
        CToolButtonSettings::readIds(QStringLiteral("rightMainToolBtn"), QStringLiteral("rightMainToolBtn")));
}

// Places both columns and sizes the bar by the longer one. The saved single column is dropped so
// that a later scroll does not work from an outdated list.
void MainToolForm::sortDoubleColumns(const QList<int> &left, const QList<int> &right)
{
    rebuildButtonGroup();
    singleColumn.clear();
    QToolButton *min = button(QStringLiteral("TBtnMin"));
    QToolButton *lock = button(QStringLiteral("TBtnLock"));
    min->move(60, min->y());
    lock->move(40, lock->y());

    // Only the y and height of the button above are used: 8 + 18 - 1 + 5 puts the first row at 30,
    // and each further row is 33 lower.
    auto place = [this](const QList<int> &ids, int x, QToolButton *above) {
        const int top = above->y() + above->height() - 1 + 5;
        for (int i = 0; i < ids.size(); ++i) {
            // An unknown id leaves its row empty.
            if (QToolButton *b = getToolButton(ids.at(i)))
                b->move(x, top + i * b->height());
        }
    };
    place(left, 10, min);
    place(right, 44, lock);

    const int nL = left.size(), nR = right.size();
    // The height comes from the number of ids, so rows left empty count too. With three ids left
    // and two right, y is 8 + 99 + 18 + 10 = 135 and the bar becomes 135 + 33 + 10 = 178 high.
    const int y = (nR > nL ? lock->y() + kToolSize * nR + lock->height()
                           : min->y() + kToolSize * nL + min->height()) + 10;
    QToolButton *mode = button(QStringLiteral("TBtnBoardWindowChange"));
    QToolButton *popup = button(QStringLiteral("TBtnShowPopuMenu"));
    mode->move(10, y);
    popup->move(44, y);
    setFixedSize(86, y + (nR > nL ? popup->height() : mode->height()) + 10);
    toSetFrmShape();
}

// Rounds the corners to a radius of 6 by removing, from each 6 by 6 corner square, the part
// outside a 12 by 12 circle. The mask does not follow the size, so this must run after each change
// of it.
void MainToolForm::toSetFrmShape()
{
    const int w = width(), h = height();
    QRegion mask(0, 0, w, h);
    const QPoint squares[4] = {{0, 0}, {0, h - 6}, {w - 6, h - 6}, {w - 6, 0}};
    const QPoint ellipses[4] = {{0, 0}, {0, h - 12}, {w - 12, h - 12}, {w - 12, 0}};
    for (int i = 0; i < 4; ++i) {
        const QRegion square(squares[i].x(), squares[i].y(), 6, 6);
        const QRegion ellipse(ellipses[i].x(), ellipses[i].y(), 12, 12, QRegion::Ellipse);
        mask -= square.subtracted(ellipse);
    }
    setMask(mask);
}

void MainToolForm::reloadLanguage()
{
    if (gLanguage)
        gLanguage->LoadLanguage(this, objectName());
}

void MainToolForm::setMainForm(QWidget *mainWindow)
{
    mainForm = mainWindow;
    mainFormSet = mainWindow != nullptr;
}

// Null when no main window is set or when the widget is of another type, so callers must test it.
MainWindow *MainToolForm::mainWin() const
{
    return qobject_cast<MainWindow *>(mainForm);
}

void MainToolForm::mainSetBtnDown()
{
    if (MainWindow *w = mainWin())
        w->setBtnDown();
}

// The bar is half transparent only while the setting is on and the mouse is outside. Without a
// configuration the setting counts as off.
void MainToolForm::setOpacityFromSetting()
{
    const bool alpha = config && config->getMainToolAlpha();
    setWindowOpacity(alpha && !mouseInside ? 0.5 : 1.0);
}

// Taking over the configuration's mode as the last one keeps the next maskStep from seeing a
// change that did not happen.
void MainToolForm::setNowSystemConfig(TkbNowSystemConfig *c)
{
    config = c;
    if (config)
        lastMode = config->nowMode;
    if (!mouseInside)
        setWindowOpacity(config && config->getMainToolAlpha() ? 0.5 : 1.0);
}

namespace {
// Holds the kinds that mean the same button in each of the three lookups below. Kinds 11, 16, 17
// and 73 are left to those lookups, which do not treat them alike.
QString penKindName(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("TBtnPencil");
    case 2: return QStringLiteral("TBtnPen");
    case 3: return QStringLiteral("TBtnBrushPen");
    case 4: return QStringLiteral("TBtnRowPen");
    case 5: return QStringLiteral("TBtnRowBrushPen");
    case 7: return QStringLiteral("TBtnLine");
    case 10: return QStringLiteral("TBtnShape");
    case 12: return QStringLiteral("TBtnElasticLine");
    case 13: return QStringLiteral("TBtnPie");
    case 14: return QStringLiteral("TBtnBar");
    case 15: return QStringLiteral("TBtnTable");
    case 19: return QStringLiteral("TBtnLabelTool");
    default: return QString();
    }
}
// Mode 1 is missing because it covers many tools; there the kind decides.
QString modeName(int mode)
{
    switch (mode) {
    case 2: return QStringLiteral("TBtnSelect");
    case 3: return QStringLiteral("TBtnEraser");
    case 4: return QStringLiteral("TBtnText");
    case 5: return QStringLiteral("TBtnFill");
    default: return QString();
    }
}
} // namespace

// Finds the button beside which the secondary frame for a kind opens. An unknown kind gives an
// empty name and so no anchor.
QString MainToolForm::anchorNameForKind(int kind)
{
    switch (kind) {
    case 11: return QStringLiteral("TBtnFunction");
    case 16: return QStringLiteral("TBtnInsertBackGround");
    case 17: return QStringLiteral("TBtnFill");
    case 73: return QStringLiteral("TBtnEraser");
    case 75: return QStringLiteral("TBtnScreenCatch");
    case 79: return QStringLiteral("TBtnRecord");
    case 80: return QStringLiteral("TBtnSpecialTool");
    case 81: return QStringLiteral("TBtnCustomPro");
    default: return penKindName(kind);
    }
}

// Names the button to mark as current. Mode 3 gives TBtnEraser whatever the kind, while mode 1
// with kind 2 gives TBtnPen.
QString MainToolForm::markNameFor(int mode, int kind)
{
    if (mode != 1)
        return modeName(mode);
    if (kind == 11)
        return QStringLiteral("TBtnFunction");
    return penKindName(kind);
}

// Differs from markNameFor in mode 1: kinds 16 and 73 name the text and eraser buttons here, and
// kind 11 names none.
QString MainToolForm::boardChoiceNameFor(int mode, int kind)
{
    if (mode != 1)
        return modeName(mode);
    if (kind == 16)
        return QStringLiteral("TBtnText");
    if (kind == 73)
        return QStringLiteral("TBtnEraser");
    return penKindName(kind);
}

// Only moves the mark. setChecked does not emit clicked, so no command runs, and the exclusive
// group clears the previous mark.
void MainToolForm::setBtnDown()
{
    if (!config)
        return;
    if (QToolButton *b = button(markNameFor(config->nowMode, config->nowKind)))
        b->setChecked(true);
}

void MainToolForm::toPencilClick()
{
    button(QStringLiteral("TBtnPencil"))->click();
}

// Picks a tool by a real click, so its command, the secondary frame's place and the mask are all
// handled as if the user had pressed it. A pair that names no button does nothing.
void MainToolForm::toChangeDrawStyleFromBaord(int kind, int mode)
{
    if (isMinimized())
        setVisible(true);
    if (QToolButton *b = button(boardChoiceNameFor(mode, kind)))
        b->click();
}

// Writes into the shared layout record where the secondary frame belongs. With fromButton the
// anchor is looked up from the kind; otherwise the last anchor is used again and the kind is
// ignored, as after a drag.
void MainToolForm::toSetSecAttri(int kind, bool fromButton)
{
    if (fromButton) {
        anchor = button(anchorNameForKind(kind));
        if (!anchor)
            return;
    }
    if (!anchor || !uiParam)
        return;
    uiParam->orientation = 1;
    int y = this->y() + anchor->y();
    if (config && config->windowMode)
        y += 24;
    // The frame goes to the side nearer the anchor. In the 86-wide bar the left column gives 10 <
    // 76 and so the bar's left edge; the right column gives 44 < 42, which is false, and so the
    // point just past the right edge.
    const int x = anchor->x() < width() - anchor->x() ? this->x() : this->x() + width() + 1;
    uiParam->anchorPos = QPoint(x, y);
    // The coordinates are relative to the bar's parent, or to the screen without one, so the
    // parent is recorded with them.
    uiParam->parentWidget = parentWidget();
    uiParam->followMainTool = true;
    uiParam->mainToolX = this->x();
    uiParam->mainToolY = this->y();
    uiParam->mainToolWidth = width();
    uiParam->mainToolHeight = height();
}

// Runs a table row. The layout record is filled before the command, so a frame opened by the
// command finds the current position, and marks and mask come after it because they depend on the
// mode it leaves.
void MainToolForm::onButtonClicked(const ButtonDef &def)
{
    switch (def.click) {
    case Click::Tool: {
        anchor = button(QString::fromLatin1(def.name));
        toSetSecAttri(def.frame, true);
        toChangeWindowMode();
        // The mode expected from the command. If the eraser's command leaves mode 3, maskStep has
        // nothing to do; if it leaves another mode, the mask is set for that one.
        lastMode = def.mode;
        if (mgr() && def.command)
            def.command(mgr());
        mainSetBtnDown();
        maskStep();
        return;
    }
    case Click::MarkOnly:
        mainSetBtnDown();
        return;
    case Click::FullScreen:
        if (MainWindow *w = mainWin())
            if (QAction *a = w->form()->action_FullScreenShowMenu)
                a->trigger();
        return;
    case Click::ExitFullScreen:
        if (MainWindow *w = mainWin())
            w->on_BTN_ExitFull_clicked();
        return;
    case Click::Plain:
        break;
    }
    // Among the Plain rows only TBtnSelect records a mode, so the others leave lastMode and the
    // mask alone.
    if (def.mode == 2)
        lastMode = 2;
    if (def.frame)
        toSetSecAttri(def.frame, true);
    if (mgr() && def.command)
        def.command(mgr());
    if (def.markMain)
        mainSetBtnDown();
    if (def.mode == 2)
        maskStep();
}

// Prepares drawing over the desktop and returns at once while the main window is on screen. Qt
// counts a minimized window as visible, so both tests are needed to recognise that case.
void MainToolForm::toChangeWindowMode()
{
    QWidget *main = mainForm;
    if (main && main->isVisible() && !main->isMinimized())
        return;
    if (!mgr())
        return;
    const bool windowMode = config && config->windowMode;
    // Only when window mode is already on and the main window is hidden or absent is setting the
    // mask enough. A minimized main window takes the first branch even in window mode, but then
    // the icon stays as it is.
    if (!windowMode || (main && main->isVisible())) {
        if (!windowMode)
            toSetBoardWindowICO(false);
        mgr()->toOpenOrCloseWindowMode(true, false);
        mgr()->toSetWindowFocus();
        mgr()->toSetWindowMask(true, true);
    } else {
        mgr()->toSetWindowMask(true, false);
    }
    mgr()->toShowOrHideWMMouseFrm(true);
}

// Acts only when the configuration's mode differs from the last one seen, then remembers it, so
// repeated calls do not set the mask again. The first argument is false for mode 2 and true for
// the others.
void MainToolForm::maskStep()
{
    if (!config)
        return;
    if (config->nowMode != lastMode) {
        if (mgr())
            mgr()->toSetWindowMask(config->nowMode != 2, true);
        lastMode = config->nowMode;
    }
}

void MainToolForm::toSetMainToolWMBtnWnabled(bool enabled)
{
    for (const char *n : {"TBtnNew", "TBtnOpen", "TBtnSave", "TBtnNewPage", "TBtnDeletePage",
                          "TBtnEnlargePage", "TBtnNarrowPage", "TBtnMovePage", "TBtnInsertBackGround",
                          "TBtnFullScreenShow", "TBtnCloseFullScreen", "TBtnUpPage", "TBtnNextPage",
                          "TBtnReturnPage"})
        button(QString::fromLatin1(n))->setEnabled(enabled);
    // Restoring the page needs one condition more: it stays disabled in window mode even when the
    // rest are enabled.
    button(QStringLiteral("TBtnRestorePage"))->setEnabled(enabled && !(config && config->windowMode));
}

// Keeps the icon and the page and file buttons in step: true stands for the board, with those
// buttons usable, and false for window mode.
void MainToolForm::toSetBoardWindowICO(bool board)
{
    button(QStringLiteral("TBtnBoardWindowChange"))
        ->setIcon(QIcon(board ? QStringLiteral(":/MainTool/30.png") : QStringLiteral(":/MainTool/29.png")));
    toSetMainToolWMBtnWnabled(board);
}

// Switches between the board and the desktop, judging the direction by whether the main window is
// on screen. Without a main window neither branch runs and the bar is merely brought back.
void MainToolForm::boardWindowChange()
{
    bool intoWindowMode = false;
    // A child would vanish together with its host window, so the bar becomes a window of its own
    // before anything is minimized.
    toSetParent(nullptr, parentOffset, true);
    MainWindow *main = mainWin();
    if (main && (main->isMinimized() || !main->isVisible())) {
        if (mgr()) {
            mgr()->toEndTextEdit();
            mgr()->toOpenOrCloseWindowMode(false, false);
            mgr()->toSetFlashMaskPos(1);
            mgr()->toSetPlayerObjVisibled(false);
        }
        // Changing the flags hides the window, so showMaximized has to come after it.
        main->setWindowFlags(main->windowFlags() | Qt::FramelessWindowHint);
        main->toChangeFullScreen(1);
        main->showMaximized();
        toSetBoardWindowICO(true);
    } else if (main) {
        if (mgr()) {
            mgr()->toOpenOrCloseWindowMode(false, false);
            mgr()->toEndTextEdit();
        }
        toSetBoardWindowICO(false);
        main->showMinimized();
        if (mgr())
            mgr()->toSetPlayerObjVisibled(false);
        intoWindowMode = true;
    }
    // Flags set again would hide and show the bar: the window manager may
    // then drop its stay-on-top state (TopWindow).
    TopWindow::setFlags(this, kBarFlags);
    show();
    setFocus();
    // This must wait until the main window is minimized, because toChangeWindowMode does nothing
    // while that window is on screen.
    if (intoWindowMode)
        drawWithShownTool();
}

void MainToolForm::drawWithShownTool()
{
    // The bar still shows the tool chosen last. Over the desktop it must
    // draw as it shows, at once, as when it is chosen: otherwise strokes
    // leave nothing until the same button is pressed again.
    if (!config || !mgr())
        return;
    QToolButton *shown = button(markNameFor(config->nowMode, config->nowKind));
    if (!shown || !shown->isChecked())
        return;
    const auto def = std::find_if(defs().cbegin(), defs().cend(), [shown](const ButtonDef &d) {
        return shown->objectName() == QLatin1String(d.name);
    });
    // Select and the other Plain buttons need no preparation for drawing and stop here. With mode
    // 1 and kind 1 the row found is TBtnPencil, a Tool row, and the method goes on.
    if (def == defs().cend() || def->click != Click::Tool)
        return;
    toChangeWindowMode();
    maskStep();
    mgr()->toSetMouseCurosr();
}

// One-way form of boardWindowChange for message 66: it only brings the board back, and does
// nothing if the board is already on screen.
void MainToolForm::toChangeToBoardMode()
{
    MainWindow *main = mainWin();
    if (!main || (main->isVisible() && !main->isMinimized()))
        return;
    if (mgr())
        mgr()->toOpenOrCloseWindowMode(false, true);
    main->setWindowFlags(main->windowFlags() | Qt::FramelessWindowHint);
    main->toChangeFullScreen(1);
    main->showMaximized();
    toSetBoardWindowICO(true);
}

void MainToolForm::toSetParent(QWidget *parent, int offset, bool useOffset)
{
    // The bar's own state counts, not its window's: inside a window that is
    // already hidden the bar is not visible, yet it must still come out, or
    // it goes when that window is destroyed.
    if (isHidden())
        return;
    // Without useOffset the offset stored by the last move is applied again.
    reparent(parent, useOffset ? offset : parentOffset);
}

// Moves the bar into a window or back to the desktop, correcting its height by the offset. With an
// offset of 40, a bar at y 300 goes in at 260 and comes out at 300 again. Asking for the present
// parent changes nothing, not even the stored offset.
void MainToolForm::reparent(QWidget *parent, int off)
{
    QWidget *current = parentWidget();
    if (!current) {
        if (!parent)
            return;
        move(x(), y() - off);
    } else {
        if (parent == current)
            return;
        move(x(), y() + off);
    }
    parentOffset = off;
    // setParent hides the widget and loses its position, so the position is saved first, then set
    // again before the bar is shown.
    const QPoint at = pos();
    // Back on the desktop the bar is a frameless window on top again.
    setParent(parent, parent ? Qt::WindowFlags(Qt::Widget) : kBarFlags);
    move(at);
    show();
    watchHost(parent);
    // A frame that follows the bar must share its parent, since its recorded position is relative
    // to it. The change hides the frame, so it is shown again only if it was visible.
    if (uiParam && uiParam->followMainTool && toolFrame && toolFrame->frameWidget()) {
        QWidget *frame = toolFrame->frameWidget();
        const bool wasVisible = frame->isVisible();
        frame->setParent(parent);
        TopWindow::setFlags(frame, Qt::SplashScreen | Qt::WindowStaysOnTopHint);
        if (wasVisible)
            frame->show();
    }
}

// Connections to former hosts are dropped first; otherwise the end of a window the bar has already
// left would still move it.
void MainToolForm::watchHost(QWidget *parent)
{
    for (const QMetaObject::Connection &c : std::as_const(hostWatch))
        disconnect(c);
    hostWatch.clear();
    // A widget announces its end before it deletes its children: the bar
    // (and the frame that follows it) leave then, whichever of the widgets
    // above the bar goes first and whether or not the bar was handed back.
    for (QWidget *w = parent; w; w = w->parentWidget())
        hostWatch << connect(w, &QObject::destroyed, this, &MainToolForm::leaveDyingHost);
}

// Calls reparent directly because toSetParent refuses a hidden bar. As reparent shows the bar, the
// hidden state is read beforehand and put back.
void MainToolForm::leaveDyingHost()
{
    const bool hidden = isHidden();
    reparent(nullptr, parentOffset);
    if (hidden)
        hide();
}

// Tests the cursor against the bar's rectangle with both edges included, so the rounded corners
// cut off by the mask count as inside.
bool MainToolForm::isMouseInForm()
{
    if (isMinimized() || !isVisible())
        return false;
    const QPoint p = mapFromGlobal(QCursor::pos());
    return p.x() >= 0 && p.x() <= width() && p.y() >= 0 && p.y() <= height();
}

// Only the value 1 turns the transparency on; other values turn it off. A bar under the mouse
// stays opaque until leaveEvent.
void MainToolForm::toSetFrmAlpha(int on)
{
    if (on == 1) {
        if (config)
            config->setMainToolAlpha(true);
        setWindowOpacity(mouseInside ? 1.0 : 0.5);
    } else {
        if (config)
            config->setMainToolAlpha(false);
        setWindowOpacity(1.0);
    }
}

void MainToolForm::toSetEditBtnEnabled()
{
    // The same rules as the main window's object menus.
    MainWindow *main = mainWin();
    if (!main)
        return;
    const MenuEnableRules rules = main->currentFigureRules();
    button(QStringLiteral("TBtnCopy"))->setEnabled(rules.copyCutCloneDelete);
    button(QStringLiteral("TBtnCut"))->setEnabled(rules.copyCutCloneDelete);
    button(QStringLiteral("TBtnPaste"))->setEnabled(rules.paste);
}

void MainToolForm::showFileMenu(const QPoint &globalPos)
{
    if (!mgr())
        return;
    // exec returns only when the menu is closed, so the menu can live on the stack.
    CMainToolMenu menu(nullptr, mgr());
    menu.createAction();
    menu.exec(globalPos);
}

void MainToolForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (dragLock)
            return;
        dragging = true;
        // The press point is kept in the bar's own coordinates, which is what mouseMoveEvent
        // compares against.
        pressX = event->position().toPoint().x();
        pressY = event->position().toPoint().y();
        // A frame that follows the bar is closed for the drag. mouseReleaseEvent opens it again
        // only if it is locked.
        QWidget *frame = toolFrame ? toolFrame->frameWidget() : nullptr;
        if (frame && frame->isVisible() && uiParam && uiParam->followMainTool)
            frame->close();
    } else {
        dragging = false;
    }
}

void MainToolForm::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging)
        return;
    const QPoint p = event->position().toPoint();
    // The bar moves under the cursor, so the difference is always taken from the press point and
    // never added up. Pressed at (20, 10) and now at (25, 12), it shifts by 5 and 2, after which
    // the cursor is over the press point again.
    setGeometry(geometry().normalized().translated(p.x() - pressX, p.y() - pressY));
}

void MainToolForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (!dragging)
        return;
    dragging = false;
    // The record is refreshed from the last anchor before the frame is shown, so the frame opens
    // at the bar's new place.
    if (uiParam && uiParam->locked && uiParam->followMainTool && toolFrame) {
        toSetSecAttri(0, false);
        toolFrame->setShow(uiParam->nowToolKind, 0);
    }
}

void MainToolForm::enterEvent(QEnterEvent *event)
{
    mouseInside = true;
    if (config && config->getMainToolAlpha())
        setWindowOpacity(1.0);
    QWidget::enterEvent(event);
}

void MainToolForm::leaveEvent(QEvent *event)
{
    mouseInside = false;
    if (config && config->getMainToolAlpha())
        setWindowOpacity(0.5);
    QWidget::leaveEvent(event);
}

// Dispatches the numbered messages; a and b matter only for codes 65 and 76. Unknown codes are
// ignored, and the result is 0 in each case.
int MainToolForm::ReceiveMessage(int code, int a, int b)
{
    auto undoRedo = [this] {
        if (!mgr())
            return;
        button(QStringLiteral("TBtnUndo"))->setEnabled(mgr()->getCanUnDo());
        button(QStringLiteral("TBtnReDo"))->setEnabled(mgr()->getCanReDo());
    };
    switch (code) {
    case 4:
        undoRedo();
        toSetEditBtnEnabled();
        break;
    case 5:
    case 19:
    case 21:
        undoRedo();
        break;
    // Marks selection without running its command. Setting lastMode as well keeps maskStep from
    // taking mode 2 for a change.
    case 15:
        button(QStringLiteral("TBtnSelect"))->setChecked(true);
        lastMode = 2;
        break;
    case 29:
        close();
        break;
    case 51:
        setBtnDown();
        break;
    case 65:
        toSetFrmAlpha(a);
        break;
    case 66:
        toChangeToBoardMode();
        break;
    case 68:
        toChangeWindowMode();
        maskStep();
        break;
    case 69:
        // The test keeps a hidden bar hidden, since show would otherwise bring it up.
        if (isVisible()) {
            TopWindow::setFlags(this, windowFlags() | Qt::WindowStaysOnTopHint);
            show();
        }
        break;
    case 74:
        button(QStringLiteral("TBtnPencil"))->click();
        break;
    // Here a is the kind and b the mode, in the order toChangeDrawStyleFromBaord takes them.
    case 76:
        toChangeDrawStyleFromBaord(a, b);
        break;
    default:
        break;
    }
    return 0;
}

// Handles the messages that carry a record. Code 37 writes its answer into msg.flag, while code 70
// reads that same field as the choice between the given offset and the stored one. Other codes
// leave the record untouched.
void MainToolForm::ReceiveMessage(RUIMSG &msg)
{
    if (msg.code == 37)
        msg.flag = isMouseInForm();
    else if (msg.code == 70)
        toSetParent(msg.widget, msg.param1, msg.flag);
}
