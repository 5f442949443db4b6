#include "classroom/CWindowModeTwo.h"

#include "classroom/AnnotationShared.h"
#include "classroom/DesktopGrab.h"
#include "classroom/ScreenToolTexts.h"
#include "document/CWorkPage.h"
#include "document/TPageAttr.h"
#include "engine/CUnDoReDo.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "engine/TGolbalManager.h"
#include "services/TkbNowSystemConfig.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QToolButton>

CWindowModeTwo::CWindowModeTwo(TGolbalManager *manager, QWidget *parent) : AnnotationWindow(manager, parent)
{
    setObjectName(QStringLiteral("CWindowModeTwo"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    const QRect desk = DesktopGrab::desktopRect();
    setGeometry(0, 0, desk.width() + 1, desk.height() + 1);
    m_canvas = new QPaintbox(this, 0);
    m_canvas->setGeometry(0, 0, width(), height());
    snapshotPage();

    m_panel = AnnotationShared::makePanel(
        this, [this] { on_btn_Save_clicked(); }, [this] { on_btn_Clear_clicked(); },
        [this] { on_btn_Close_clicked(); });
    m_panel->move(width() - m_panel->width(), height() - m_panel->height() - 45);
    m_panel->show();
    m_panel->raise();
    setWindowTitle(QString());
}

CWindowModeTwo::~CWindowModeTwo()
{
    toDestroyVarCtl();
}

void CWindowModeTwo::toDestroyVarCtl()
{
    AnnotationShared::discard(m_manager, m_canvas, m_page);
}

void CWindowModeTwo::snapshotPage()
{
    AnnotationShared::endEdits(m_canvas);
    const QImage shot = AnnotationShared::desktopStill(m_manager);
    m_page = AnnotationShared::newPage(m_manager);
    // The still moves 24 px up: the desktop's top bar is left out.
    QImage shifted = shot.convertToFormat(QImage::Format_ARGB32);
    {
        QPainter p(&shifted);
        p.drawImage(QPoint(0, -24), shot);
    }
    m_page->setImageBKBmp(shifted, QPoint(0, 0));
    m_page->getPlayWorkList()->append(new CWorkPageFill(m_page->getFillAttri()));
    AnnotationShared::bind(m_manager, m_canvas, m_page);
    m_canvas->PaintRegion1(0, 0, m_canvas->width(), m_canvas->height());
}

void CWindowModeTwo::on_btn_Save_clicked()
{
    if (m_manager && m_page)
        m_manager->toSaveWindowModePage(m_page->Clone());
}

void CWindowModeTwo::on_btn_Clear_clicked()
{
    AnnotationShared::clearInk(m_manager, m_canvas, m_page);
    m_page->setImageBKBmp(AnnotationShared::desktopStill(m_manager), QPoint(0, 0));
    m_canvas->PaintRegion1(0, 0, m_canvas->width(), m_canvas->height());
}

void CWindowModeTwo::on_btn_Close_clicked()
{
    if (m_closing)
        return;
    m_closing = true;
    AnnotationShared::endEdits(m_canvas);
    AnnotationShared::leave(m_manager, this);
}
