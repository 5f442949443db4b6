#include "classroom/CWindowMode.h"

#include "classroom/AnnotationShared.h"
#include "classroom/DesktopGrab.h"
#include "classroom/ScreenToolTexts.h"
#include "document/CWorkPage.h"
#include "document/TPageAttr.h"
#include "engine/QPaintbox.h"
#include "engine/TGolbalManager.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/RUIMSG.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QPixmap>

CWindowMode::CWindowMode(TGolbalManager *manager, QWidget *parent) : AnnotationWindow(manager, parent)
{
    setObjectName(QStringLiteral("CWindowMode"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint);
    m_panel = AnnotationShared::makePanel(
        this, [this] { on_btn_Save_clicked(); }, [this] { on_btn_Clear_clicked(); },
        [this] { on_btn_Close_clicked(); });
    toInit();
    installEventFilter(this);
    m_barPlaced = false;
    m_masked = false;
    setWindowTitle(ScreenToolTexts::text(objectName(), QStringLiteral("title")));
}

CWindowMode::~CWindowMode()
{
    toDestroyVarCtl();
}

void CWindowMode::toInit()
{
    // A canvas and page from an earlier round must not stay registered or
    // owned by nobody.
    toDestroyVarCtl();
    m_canvas = new QPaintbox(this, 2);
    setAttribute(Qt::WA_TranslucentBackground);
    m_panel->setAttribute(Qt::WA_TranslucentBackground);
    m_canvas->installEventFilter(this);
    m_page = AnnotationShared::newPage(m_manager);
    AnnotationShared::bind(m_manager, m_canvas, m_page);
    const QRect desk = DesktopGrab::desktopRect();
    setGeometry(0, 0, desk.width(), desk.height());
    m_canvas->setGeometry(0, 0, width(), height());
    m_canvas->show();
    toSetWindowCtlAndPos(false);
    m_showMain = false;
}

void CWindowMode::toSetWindowCtlAndPos(bool inPlace)
{
    m_panel->setParent(this);
    if (inPlace)
        return;
    m_panel->move(width() - m_panel->width(), height() - m_panel->height() - 50);
    m_panel->show();
    m_panel->raise();
}

void CWindowMode::toDestroyVarCtl()
{
    if (m_panel)
        m_panel->setParent(this);
    AnnotationShared::discard(m_manager, m_canvas, m_page);
}

void CWindowMode::placeBarInCanvas()
{
    if (m_manager && m_canvas)
        m_manager->toSetMainToolFrmParent(m_canvas, y(), true);
}

void CWindowMode::releaseBar()
{
    if (m_manager)
        m_manager->toSetMainToolFrmParent(nullptr, y(), true);
}

void CWindowMode::toSetMask(bool moveBar)
{
    if (m_masked || !m_canvas)
        return;
    if (moveBar)
        releaseBar();
    QRegion shape;
    if (const QPixmap *ink = m_canvas->getPaintImage())
        shape = QRegion(ink->mask());
    setMask(shape.united(m_panel->geometry()));
    m_masked = true;
}

void CWindowMode::toClearMask(bool moveBar)
{
    if (!m_masked)
        return;
    if (moveBar)
        placeBarInCanvas();
    clearMask();
    m_masked = false;
}

bool CWindowMode::isMouseInForm() const
{
    if (!m_masked)
        return true;
    const QPoint at = m_panel->mapFromGlobal(QCursor::pos());
    return at.x() >= 0 && at.x() <= m_panel->width() && at.y() >= 0 && at.y() <= m_panel->height();
}

void CWindowMode::ReceiveMessage(RUIMSG &msg)
{
    if (msg.code == 77)
        msg.flag = isMouseInForm();
}

bool CWindowMode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this)
        return false;
    switch (event->type()) {
    case QEvent::Move:
        if (!m_barPlaced && y() > 0) {
            placeBarInCanvas();
            m_barPlaced = true;
        }
        return false;
    case QEvent::Show:
        if (!m_barPlaced && y() > 0)
            placeBarInCanvas();
        return false;
    case QEvent::Resize:
        event->ignore();
        return false;
    case QEvent::WindowStateChange:
        event->ignore();
        return true;
    default:
        return false;
    }
}

void CWindowMode::on_btn_Save_clicked()
{
    if (!m_page)
        return;
    AnnotationShared::endEdits(m_canvas);
    // The still must show the desktop, not this window's ink or its panel.
    hide();
    const QImage desktop = AnnotationShared::desktopStill(m_manager);
    show();
    TPageAttr *copy = m_page->Clone();
    copy->setImageBKBmp(desktop, QPoint(0, 0));
    // A replay of the saved page starts by putting the desktop back.
    copy->getPlayWorkList()->prepend(new CWorkPageFill(copy->getFillAttri()));
    if (m_manager)
        m_manager->toSaveWindowModePage(copy);
    else
        delete copy;
    TkbNowSystemConfig *config = m_manager ? m_manager->getNowSystemConfig() : nullptr;
    if (config && config->nowMode == 2) {
        m_masked = true;
        releaseBar();
    } else {
        placeBarInCanvas();
        m_masked = false;
    }
}

void CWindowMode::on_btn_Clear_clicked()
{
    if (m_page)
        AnnotationShared::clearInk(m_manager, m_canvas, m_page);
    if (m_manager)
        m_manager->toCleanSelect();
}

void CWindowMode::on_btn_Close_clicked()
{
    if (m_closing)
        return;
    m_closing = true;
    AnnotationShared::endEdits(m_canvas);
    releaseBar();
    if (m_manager)
        m_manager->toCleanSelect();
    toSetWindowCtlAndPos(true);
    AnnotationShared::leave(m_manager, this);
}
