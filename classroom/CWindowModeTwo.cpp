#include "classroom/CWindowModeTwo.h"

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

std::function<QImage()> CWindowModeTwo::takeStill;

CWindowModeTwo::CWindowModeTwo(TGolbalManager *manager, QWidget *parent) : QWidget(parent), m_manager(manager)
{
    setObjectName(QStringLiteral("CWindowModeTwo"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    const QRect desk = DesktopGrab::desktopRect();
    setGeometry(0, 0, desk.width() + 1, desk.height() + 1);
    m_canvas = new QPaintbox(this, 0);
    m_canvas->setGeometry(0, 0, width(), height());
    snapshotPage();

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("WindowModeCtls"));
    m_panel->resize(80, 30);
    const QString section = QStringLiteral("CWindowMode");
    auto button = [&](const char *name, const char *picture, int x) {
        auto *b = new QToolButton(m_panel);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 2, 25, 25);
        b->setAutoRaise(true);
        b->setIcon(QIcon(QStringLiteral(":/WindowMode/%1.png").arg(QLatin1String(picture))));
        b->setIconSize(QSize(25, 25));
        b->setCursor(Qt::PointingHandCursor);
        b->setToolTip(ScreenToolTexts::text(section, QLatin1String(name)));
        return b;
    };
    connect(button("btn_Save", "Save", 0), &QToolButton::clicked, this, &CWindowModeTwo::on_btn_Save_clicked);
    connect(button("btn_Clear", "Clear", 23), &QToolButton::clicked, this, &CWindowModeTwo::on_btn_Clear_clicked);
    connect(button("btn_Close", "Close", 46), &QToolButton::clicked, this, &CWindowModeTwo::on_btn_Close_clicked);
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
    // The manager must not keep a canvas or page that is about to go, and
    // the shared undo store must not hold this page's states: an undo on the
    // board would put the annotation's strokes onto the lesson's page.
    if (m_manager) {
        m_manager->SetWinModePaintBox(nullptr);
        m_manager->SetWinModeAttri(nullptr);
        if (CUnDoReDo *undo = m_manager->getUnDoReDo()) {
            undo->ClearAllUnDoReDo();
            if (TPageAttr *board = m_manager->getBoardPageAttri())
                undo->toAddOneUnDoReDo(board->getFCList());
        }
    }
    delete m_canvas;
    m_canvas = nullptr;
    delete m_page;
    m_page = nullptr;
}

QImage CWindowModeTwo::still()
{
    if (takeStill)
        return takeStill();
    if (m_manager)
        m_manager->toSetFrmVisibleWhenCatchScreen(false);
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QImage shot = DesktopGrab::grab();
    if (m_manager)
        m_manager->toSetFrmVisibleWhenCatchScreen(true);
    return shot;
}

void CWindowModeTwo::snapshotPage()
{
    m_canvas->toEndTextEdit();
    if (TAcionCategory *actions = m_canvas->getAcionCategory())
        actions->toEndElasticLineDraw();
    const QImage shot = still();
    TkbNowSystemConfig *config = m_manager ? m_manager->getNowSystemConfig() : nullptr;
    m_page = config ? new TPageAttr(config->getPageAttriBackColor(), config->getPageAttriBackPicPath())
                    : new TPageAttr(QColor(Qt::white));
    // The still moves 24 px up: the desktop's top bar is left out.
    QImage shifted = shot.convertToFormat(QImage::Format_ARGB32);
    {
        QPainter p(&shifted);
        p.drawImage(QPoint(0, -24), shot);
    }
    m_page->setImageBKBmp(shifted, QPoint(0, 0));
    m_page->getPlayWorkList()->append(new CWorkPageFill(m_page->getFillAttri()));
    CUnDoReDo *undo = m_manager ? m_manager->getUnDoReDo() : nullptr;
    if (undo) {
        undo->ClearAllUnDoReDo();
        undo->toAddOneUnDoReDo(m_page->getFCList());
    }
    m_canvas->setPageAttri(m_page);
    m_canvas->setServicManager(m_manager);
    if (TAcionCategory *actions = m_canvas->getAcionCategory()) {
        actions->SetUIManage(gUIManage);
        actions->SetPageAttri(m_page);
        actions->SetUnDoReDo(undo);
        actions->SetNowSystemConfig(config);
    }
    if (m_manager) {
        m_manager->SetWinModePaintBox(m_canvas);
        m_manager->SetWinModeAttri(m_page);
    }
    m_canvas->PaintRegion1(0, 0, m_canvas->width(), m_canvas->height());
}

void CWindowModeTwo::on_btn_Save_clicked()
{
    if (m_manager && m_page)
        m_manager->toSaveWindowModePage(m_page->Clone());
}

void CWindowModeTwo::on_btn_Clear_clicked()
{
    m_canvas->toEndTextEdit();
    if (TAcionCategory *actions = m_canvas->getAcionCategory())
        actions->toEndElasticLineDraw();
    m_page->CleanFigures();
    if (CUnDoReDo *undo = m_manager ? m_manager->getUnDoReDo() : nullptr) {
        undo->ClearAllUnDoReDo();
        undo->toAddOneUnDoReDo(m_page->getFCList());
    }
    m_canvas->PaintRegion1(0, 0, m_canvas->width(), m_canvas->height());
    m_page->setImageBKBmp(still(), QPoint(0, 0));
    m_canvas->PaintRegion1(0, 0, m_canvas->width(), m_canvas->height());
}

void CWindowModeTwo::on_btn_Close_clicked()
{
    if (m_closing)
        return;
    m_closing = true;
    hide();
    if (m_manager)
        m_manager->toOpenOrCloseWindowMode(false, false);
}

void CWindowModeTwo::closeEvent(QCloseEvent *event)
{
    // Closed by the window system: leave window mode as the close button does.
    on_btn_Close_clicked();
    event->accept();
}
