/*
 * Hosts the attribute bars of the drawing tools in one frame, a stacked page per tool kind, and
 * shows the page that fits the current tool beside the main tool bar or at a given anchor. The
 * constructor registers the bars in pageList with a sort function; setShow looks up the kind,
 * sorts the bar, sizes the frame around it and places it. Messages arrive through the two
 * ReceiveMessage overloads. The recording bar can leave its page for a floating box while a
 * recording runs out of sight, which toPlaceRecordBar decides.
 */
#include "toolbars/CToolBarFrm.h"

#include "engine/TGolbalManager.h"
#include "properties/CFillToolBar.h"
#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"
#include "services/TkbNowSystemConfig.h"
#include "services/TopWindow.h"
#include "ui/CUIParameter.h"
#include "toolbars/CAttributeToolBar.h"
#include "toolbars/CEraserToolBar.h"
#include "toolbars/ToolBarCommon.h"

#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

static const int kLockSide = 20;

namespace {

// The recording bar's own window while a recording runs out of the frame's
// sight: frameless, above the other windows, never taking the keyboard, and
// dragged by its margin.
class RecordFloatBox : public QWidget
{
public:
    static const int margin = 4;

    RecordFloatBox()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                               | Qt::WindowDoesNotAcceptFocus)
    {
        setObjectName(QStringLiteral("CRecordFloat"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setCursor(Qt::SizeAllCursor);
        setAutoFillBackground(true);
    }

    // Set once the box has its first position and not reset while the box exists, so hiding and
    // showing it keeps the place it was dragged to.
    bool placed = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QColor(204, 204, 204));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is
        // shrunk to keep the right and bottom edges visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // A red mark: this window is there because a recording runs.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 40, 40));
        p.drawEllipse(QRect(width() - margin - 10, (height() - 8) / 2, 8, 8));
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            grabOffset = e->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (e->buttons() & Qt::LeftButton)
            move(e->globalPosition().toPoint() - grabOffset);
    }

private:
    QPoint grabOffset;
};

} // namespace

CToolBarFrm::CToolBarFrm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CToolBarFrm"));
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    resize(403, 62);

    pageStyle = new QStackedWidget(this);
    pageStyle->setObjectName(QStringLiteral("Page_Style"));
    pageStyle->setGeometry(0, 0, 371, 61);
    pageStyle->setCursor(Qt::ArrowCursor);
    pageStyle->setFocusPolicy(Qt::NoFocus);

    lock = ToolBarCommon::makeButton(this, QStringLiteral("TBtn_Lock"), true);
    lock->setAutoExclusive(false);
    lock->setGeometry(379, 4, kLockSide, kLockSide);
    lock->setText(QStringLiteral("..."));
    QIcon lockIcon(QStringLiteral(":/PenToolBar/Lock/ToolUnLock.png"));
    lockIcon.addFile(QStringLiteral(":/PenToolBar/Lock/ToolLock.png"), QSize(), QIcon::Normal, QIcon::On);
    lock->setIcon(lockIcon);
    lock->setIconSize(QSize(16, 16));
    connect(lock, &QToolButton::clicked, this, &CToolBarFrm::on_TBtn_Lock_clicked);

    setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    setGeometry(217, 97, 990, 70);

    pencil = addSorted(1, new CPencilToolBar, addPage("Page_Pencil"));
    addSorted(3, new CBrushPenToolBar, addPage("Page_BrushPen"));
    addSorted(2, new CPenToolBarN, addPage("Page_Pen"));
    addSorted(4, new CRowPenToolBar, addPage("Page_RowPen"));
    addSorted(5, new CRowBrushPenToolBar, addPage("Page_RowBrush"));
    addSorted(7, new CLineToolBar, addPage("Page_StraightLine"));
    geometryBar = addSorted(10, new CGeometryToolBar, addPage("Page_Shape"));
    addSorted(11, new CFunctionToolBar, addPage("Page_Function"));
    addSorted(12, new CElasticLineToolBar, addPage("Page_Elasticline"));
    tableBar = addSorted(15, new CTableToolBar, addPage("Page_Tables"));
    toolFill = addSorted(17, new CFillToolBar, addPage("Page_Fill"));
    pageFill = addSorted(16, new CFillToolBar, addPage("page_PageFill"));
    toolFill->setNowFillStyle(17);
    pageFill->setNowFillStyle(16);
    labelTool = addSorted(19, new CLabelToolToolBar, addPage("Page_LabelTool"));
    eraser = addSorted(73, new CEraserToolBar, addPage("Page_Eraser"));
    capture = addSorted(75, new CScreenCapture, addPage("Page_CaptionPic"));
    recordPageWidget = addPage("Page_VideoRecord");
    // The provided pages are looked up once, here and in addProvided, so a provider has to
    // register before the frame is built.
    recordCalls = CToolFrameLink::providedPages().value(79);
    record = addProvided(79, recordPageWidget);
    if (record && recordCalls.watchState)
        recordCalls.watchState(record, [this] { schedulePlaceRecordBar(); });
    recordWatch = new QTimer(this);
    // While a recording runs, the place is checked twice a second, which also catches changes that
    // raise no show, hide or state callback.
    recordWatch->setInterval(500);
    connect(recordWatch, &QTimer::timeout, this, &CToolBarFrm::toPlaceRecordBar);
    special = addSorted(80, new CSpecialTool, addPage("Page_SpecialTool"));
    addProvided(81, addPage("Page_CustomPrograms"));
    // Counting from Page_Pencil at 0, index 4 is Page_RowBrush; it is the current page until
    // setShow picks another.
    pageStyle->setCurrentIndex(4);
    LoadLanguage();
}

CToolBarFrm::~CToolBarFrm()
{
    // The bar belongs to its page, wherever it is shown.
    dockRecordBar();
    // The box has no parent, so nothing else deletes it. The bar must have been docked before, or
    // it would be destroyed along with the box as its child.
    delete recordBox;
}

void CToolBarFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    schedulePlaceRecordBar();
}

void CToolBarFrm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    schedulePlaceRecordBar();
}

void CToolBarFrm::schedulePlaceRecordBar()
{
    // Showing a page hides and shows the frame; only the outcome counts.
    if (recordPlacePending)
        return;
    recordPlacePending = true;
    // Running from the event loop lets several show and hide events end in one placement. With the
    // frame as context, the call is dropped if the frame is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before placing, so that an event raised by the placement itself can queue
        // another run.
        recordPlacePending = false;
        toPlaceRecordBar();
    });
}

void CToolBarFrm::dockRecordBar()
{
    if (!record || record->parentWidget() == recordPageWidget)
        return;
    record->setParent(recordPageWidget);
    // The bar was laid out with orientation 0 in the box, so it is sorted again for the frame's
    // own orientation.
    if (recordCalls.sort)
        recordCalls.sort(record, orientation);
    // Changing the parent hides a widget, so it has to be shown again.
    record->show();
    if (recordBox)
        recordBox->hide();
}

void CToolBarFrm::toPlaceRecordBar()
{
    if (!record)
        return;
    const bool running = recordCalls.state && recordCalls.state(record) != 0;
    // The page counts as in sight when the frame is visible, its window is not minimized and the
    // recording page is the current one.
    const bool pageInSight = isVisible() && !window()->isMinimized() && pageStyle->currentWidget() == recordPageWidget;
    if (running)
        recordWatch->start();
    else
        recordWatch->stop();
    if (!running || pageInSight) {
        dockRecordBar();
        return;
    }
    // The object stored in recordBox below is a RecordFloatBox, which makes this cast valid and
    // placed reachable.
    auto *box = static_cast<RecordFloatBox *>(recordBox);
    if (!box) {
        box = new RecordFloatBox;
        recordBox = box;
        textRecordFloat();
    }
    // Moving the bar just when its parent changes keeps the repeated timer calls from laying it
    // out again.
    if (record->parentWidget() != box) {
        record->setParent(box);
        if (recordCalls.sort)
            recordCalls.sort(record, 0);
        // Room on the right for the recording mark.
        record->move(RecordFloatBox::margin, RecordFloatBox::margin);
        record->show();
        // The extra width is 22 px. For a bar 100 wide the box is 122: the bar covers 4 to 104 and
        // the mark starts at 108, clear of it.
        box->setFixedSize(record->width() + 3 * RecordFloatBox::margin + 10,
                          record->height() + 2 * RecordFloatBox::margin);
    }
    if (!box->placed) {
        // Top centre of the screen, clear of the floating tool bar at the
        // side; where the teacher drags it, it stays for this run.
        QScreen *primary = QGuiApplication::primaryScreen();
        const QRect screen = primary ? primary->availableGeometry() : QRect(0, 0, 1024, 768);
        // On a screen 1920 wide, a box of 300 lands at x = 810.
        box->move(screen.x() + (screen.width() - box->width()) / 2, screen.y());
        box->placed = true;
    }
    if (!box->isVisible()) {
        box->show();
        box->raise();
    }
}

QWidget *CToolBarFrm::addPage(const char *name)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    page->setCursor(Qt::PointingHandCursor);
    pageStyle->addWidget(page);
    return page;
}

// Puts the bar on its page and registers it. The bar has to stay a child of that page, because
// setShow finds the page through the bar's parent. The lambda hides the concrete type, so pageList
// can sort bars that share no common toSortCtrl.
template <class T>
T *CToolBarFrm::addSorted(int kind, T *object, QWidget *page)
{
    object->setParent(page);
    pageList.append({kind, object, [object](int o) { object->toSortCtrl(o); }});
    // Bars derived from CAttributeToolBar also go into bars, through which they receive the UI
    // parameter and the configuration together.
    if constexpr (std::is_base_of_v<CAttributeToolBar, T>)
        bars.append(object);
    return object;
}

QWidget *CToolBarFrm::addProvided(int kind, QWidget *page)
{
    const CToolFramePage provided = CToolFrameLink::providedPages().value(kind);
    // Without a provider the page stays empty and no entry is made, so setShow for this kind
    // returns before it changes the page.
    if (!provided.create)
        return nullptr;
    QWidget *object = provided.create();
    object->setParent(page);
    pageList.append({kind, object, [object, provided](int o) {
                         if (provided.sort)
                             provided.sort(object, o);
                     }});
    return object;
}

const CToolBarFrm::Page *CToolBarFrm::pageOf(int kind) const
{
    for (const Page &p : pageList) {
        if (p.kind == kind)
            return &p;
    }
    return nullptr;
}

QWidget *CToolBarFrm::pageObject(int kind) const
{
    const Page *p = pageOf(kind);
    return p ? p->object : nullptr;
}

CAttributeToolBar *CToolBarFrm::drawingBar(int kind) const
{
    // The cast gives null both for an unknown kind and for a page object that is not an attribute
    // bar.
    return qobject_cast<CAttributeToolBar *>(pageObject(kind));
}

void CToolBarFrm::LoadLanguage()
{
    if (gLanguage)
        setWindowTitle(gLanguage->getLangStr(QStringLiteral("CToolBarFrm"), QStringLiteral("CToolBarFrm"),
                                             QStringLiteral("???")));
    textRecordFloat();
    if (record && recordCalls.reloadLanguage)
        recordCalls.reloadLanguage(record);
}

void CToolBarFrm::textRecordFloat()
{
    if (gLanguage && recordBox)
        recordBox->setToolTip(gLanguage->getLangStr(QStringLiteral("CToolBarFrm"), QStringLiteral("recordFloat"),
                                                    QStringLiteral("???")));
}

void CToolBarFrm::setUIParameter(CUIParameter *param)
{
    uiParam = param;
    for (CAttributeToolBar *bar : bars)
        bar->setUIParameter(param);
    toolFill->setUIParameter(param);
    pageFill->setUIParameter(param);
}

void CToolBarFrm::setNowSystemConfig(TkbNowSystemConfig *c)
{
    config = c;
    for (CAttributeToolBar *bar : bars)
        bar->setNowSystemConfig(c);
    eraser->setNowSystemConfig(c);
    labelTool->setNowSystemConfig(c);
    capture->setNowSystemConfig(c);
    toolFill->setNowSystemConfig(c);
    pageFill->setNowSystemConfig(c);
}

// Prepares the frame for a tool kind and shows it. The steps depend on their order: parent and
// window flags first, then the bar's layout, then its size, from which the frame's geometry
// follows. An unknown kind is still recorded as the current one, but the frame is not laid out or
// shown.
void CToolBarFrm::setShow(int kind, int flag)
{
    if (!uiParam)
        return;
    const int lockWidth = lock->width();
    orientation = uiParam->orientation;
    // A change of parent hides the frame; both placement branches below show it again.
    setParent(uiParam->parentWidget);
    if (uiParam->followMainTool) {
        // Not setWindowFlags: a quick hide and show may cost the frame its
        // stay-on-top state (TopWindow).
        if (config && config->windowMode && !OSInfo::isCompositeRun())
            TopWindow::setFlags(this, Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint | Qt::FramelessWindowHint);
        else
            TopWindow::setFlags(this, Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    }
    setAutoFillBackground(true);
    showKind = kind;
    uiParam->nowToolKind = kind;

    if (kind == 79)
        dockRecordBar();
    const Page *page = pageOf(kind);
    if (!page)
        return;
    if (kind == 10) {
        // The shape page becomes current before the polygon command runs, so the command already
        // finds its bar on the current page.
        pageStyle->setCurrentWidget(page->object->parentWidget());
        if (flag == 1)
            geometryBar->toSetMore2DShapeDefinStyler();
    }
    // Sorting can change the bar's size, so width and height are read after it.
    page->sort(orientation);
    if (kind == 15)
        tableBar->changeLanguage();
    pageStyle->setCurrentWidget(page->object->parentWidget());

    const int w = page->object->width();
    const int h = page->object->height();
    if (uiParam->followMainTool) {
        // Here the lock gets a strip below the bar, in the other branch one beside it. With a 20
        // px lock, a bar of 200 x 50 makes the frame 200 x 70 here and 220 x 50 there.
        toReSetPosWhileMainToolCall(w, h + lockWidth);
    } else {
        setGeometry(uiParam->anchorPos.x() + 1, uiParam->anchorPos.y() + 1, w + lockWidth, h);
        pageStyle->setGeometry(0, 0, w, h + 20);
        lock->move(w, 0);
        toSetFrmShape();
        show();
        raise();
    }
    // Stored last, so that it holds the final position after any shift away from the main tool
    // bar.
    uiParam->frameRect = geometry();
}

void CToolBarFrm::toReSetPosWhileMainToolCall(int w, int h)
{
    if (!uiParam || !uiParam->followMainTool)
        return;
    int x = uiParam->anchorPos.x();
    int y = uiParam->anchorPos.y();
    const int mx = uiParam->mainToolX, my = uiParam->mainToolY;
    const int mw = uiParam->mainToolWidth, mh = uiParam->mainToolHeight;
    const int dw = ToolBarCommon::desktopWidth(), dh = ToolBarCommon::desktopHeight();
    // The right edge lies within the main tool bar, so the frame moves left by its full width.
    // With the tool bar from 1000 to 1060, a frame 200 wide at x = 850 would end at 1050 and moves
    // to 650.
    if (mx < x + w && x + w < mx + mw)
        x -= w;
    // A frame taller than the main tool bar is centred on it: with my = 200, mh = 60 and h = 100,
    // y becomes 180. Otherwise a frame that hangs over the lower end is aligned with it.
    if (mh < h)
        y = my + mh / 2 - h / 2;
    else if (my + mh < y + h)
        y = my + mh - h;
    // At the left screen edge the frame goes to the right of the main tool bar; if that runs past
    // the right edge, the next test puts it on the left.
    if (x <= 0)
        x = mx + mw;
    if (x + w > dw)
        x = mx - w;
    // These limits come after the alignment with the main tool bar, so they override it near the
    // top or bottom of the desktop.
    if (y < 0)
        y = 0;
    if (y + h > dh)
        y = dh - h;
    setGeometry(x, y, w, h);
    pageStyle->setGeometry(0, 0, w, h - lock->height());
    lock->move(w - lock->width(), h - lock->height());
    // The mask is computed from the frame's current size, so the new geometry must be set first.
    toSetFrmShape();
    show();
}

void CToolBarFrm::toSetFrmShape()
{
    const int w = width(), h = height();
    QRegion mask(0, 0, w, h);
    // Each corner loses what lies outside a circle of radius 4.
    const QPoint corners[4] = {QPoint(0, 0), QPoint(w - 4, 0), QPoint(0, h - 4), QPoint(w - 4, h - 4)};
    const QPoint ellipses[4] = {QPoint(0, 0), QPoint(w - 8, 0), QPoint(0, h - 8), QPoint(w - 8, h - 8)};
    for (int i = 0; i < 4; ++i) {
        // For a frame 100 wide the right-hand squares start at 96 and their circles at 92, so each
        // square covers the outer quarter of its circle, and the part outside the circle is cut
        // off.
        const QRegion square(QRect(corners[i], QSize(4, 4)));
        const QRegion round(QRect(ellipses[i], QSize(8, 8)), QRegion::Ellipse);
        mask -= square.subtracted(round);
    }
    setMask(mask);
}

bool CToolBarFrm::isMouseInForm()
{
    if (isMinimized() || !isVisible())
        return false;
    const QPoint p = mapFromGlobal(QCursor::pos());
    // The upper limits are exclusive: in a frame 100 wide, x = 99 is inside and x = 100 is not.
    return p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() < height();
}

void CToolBarFrm::toSetPenColor(RUIMSG msg)
{
    // Read before toClickPencil, which can change the mode; the cursor is set again just when the
    // mode really differs afterwards.
    const int modeBefore = config ? config->nowMode : 0;
    TGolbalManager *m = ToolBarCommon::manager();
    if (m)
        m->toClickPencil();
    pencil->toSetColor(msg.color, msg.flag ? -1 : -2);
    if (m && config && config->nowMode != modeBefore)
        m->toSetMouseCurosr();
    if (!isVisible())
        show();
}

void CToolBarFrm::toSetAlphaModuleEnabled()
{
    // The writing brush keeps its transparency in every mode.
    for (CAttributeToolBar *bar : bars) {
        if (!qobject_cast<CBrushPenToolBar *>(bar))
            bar->toSetAlphaEnabled();
    }
}

void CToolBarFrm::toSetEraserToolBtnDown()
{
    eraser->toSetBtnDown();
}

void CToolBarFrm::toSetLabelToolBtnDown()
{
    labelTool->toSetBtnDown();
}

void CToolBarFrm::on_TBtn_Lock_clicked()
{
    if (uiParam)
        uiParam->locked = lock->isChecked();
}

int CToolBarFrm::ReceiveMessage(int code, int a, int b)
{
    switch (code) {
    case 8:
        setShow(a, b);
        break;
    case 9:
        // A value of 1 in a hides the frame even when it is locked; any other value respects the
        // lock. Without a UI parameter the frame counts as unlocked.
        if (isVisible() && (a == 1 || !(uiParam && uiParam->locked)))
            hide();
        break;
    case 26:
        toSetAlphaModuleEnabled();
        break;
    case 59:
        toSetLabelToolBtnDown();
        break;
    case 60:
        toSetEraserToolBtnDown();
        break;
    case 62:
    case 63: {
        // Both codes go to the recording bar with the code itself and a; b is not passed on.
        if (record && recordCalls.message)
            recordCalls.message(record, code, a);
        break;
    }
    default:
        break;
    }
    return 0;
}

void CToolBarFrm::ReceiveMessage(RUIMSG &msg)
{
    switch (msg.code) {
    case 41:
        toSetPenColor(msg);
        break;
    case 40:
        // The answer goes back to the sender through the message, which is why it is taken by
        // reference.
        msg.flag = isMouseInForm();
        break;
    case 8:
        // Flag 0 shows the tool's page without starting the polygon command.
        setShow(msg.param1, 0);
        break;
    default:
        break;
    }
}
