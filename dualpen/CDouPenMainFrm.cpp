#include "dualpen/CDouPenMainFrm.h"

#include "document/TPageAttr.h"
#include "dualpen/CDPStuMainToolFrm.h"
#include "dualpen/CDPStuSecToolFrm.h"
#include "dualpen/CDouPenEvent.h"
#include "dualpen/CDouPenTCP.h"
#include "dualpen/StudentPanels.h"
#include "engine/CUnDoReDo.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "engine/TGolbalManager.h"
#include "properties/CFillToolColor.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/CUIManageBase.h"
#include "toolbars/CCustomColor.h"
#include "toolbars/ToolBarCommon.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QDebug>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

namespace {
constexpr int SplitWidth = 5;
}

CDouPenMainFrm::Layout CDouPenMainFrm::layoutFor(const QSize &desktop, int splitWidth)
{
    const int w = desktop.width();
    const int h = desktop.height();
    const int half = (w - splitWidth) / 2;
    return {QRect(0, 0, half, h), QRect(half, 0, splitWidth, h), QRect(half + splitWidth, 0, half, h)};
}

CDouPenMainFrm::CDouPenMainFrm(QWidget *parent, quint16 penPort)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CDouPenMainFrm"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);

    m_split = new QFrame(this);
    m_split->setObjectName(QStringLiteral("frame_SplitLine"));
    m_split->setFrameShape(QFrame::Box);
    m_split->setFrameShadow(QFrame::Sunken);

    m_teacher = new QPaintbox(this, 0);
    m_student = new QPaintbox(this, 5);
    m_student->installEventFilter(this);

    // The student's own live tool state, starting from the settings with
    // the pencil current.
    m_stuConfig = new TkbNowSystemConfig;
    m_stuConfig->LoadKindActionIndex(1);
    m_student->getAcionCategory()->SetNowSystemConfig(m_stuConfig);

    m_stuPage = new TPageAttr(Qt::white);
    m_student->setPageAttri(m_stuPage);
    m_student->getAcionCategory()->SetPageAttri(m_stuPage);
    m_stuUndo = new CUnDoReDo;
    m_student->getAcionCategory()->SetUnDoReDo(m_stuUndo);
    if (gUIManage)
        m_student->getAcionCategory()->SetUIManage(gUIManage);

    m_stuTool = new CDPStuMainToolFrm(this);
    m_stuTool->toSetStuNowSystemConfig(m_stuConfig);
    m_stuSec = new CDPStuSecToolFrm(this);
    m_stuSec->toSetStuNowSystemConfig(m_stuConfig);

    m_stuColor = new CCustomColor(m_student);
    m_stuColor->setNowSystemConfig(m_stuConfig);
    m_stuColor->toSetCustomColorParent(m_student, m_stuTool);
    m_stuColor->toSetIsStuCall(true);
    m_stuColor->hide();
    m_stuFillColor = new CFillToolColor(m_student);
    m_stuFillColor->setNowSystemConfig(m_stuConfig);
    m_stuFillColor->toSetCustomColorParent(m_student, m_stuTool);
    // A pick sets the fill tool's fill, not the page's.
    m_stuFillColor->setNowFillStyle(17);
    m_stuFillColor->toSetIsStuCall(true);
    m_stuFillColor->hide();

    m_ctls = new QFrame(m_teacher);
    m_ctls->setObjectName(QStringLiteral("Ctls"));
    m_ctls->setFrameShape(QFrame::NoFrame);
    m_ctls->setMouseTracking(true);
    m_ctls->resize(40, 31);
    m_exit = new QToolButton(m_ctls);
    m_exit->setObjectName(QStringLiteral("BTN_Exit"));
    m_exit->setGeometry(7, 0, 28, 28);
    m_exit->setCursor(Qt::ArrowCursor);
    m_exit->setIcon(QIcon(QStringLiteral(":/Play/Exit.png")));
    m_exit->setIconSize(QSize(24, 24));
    m_exit->setAutoRaise(true);
    m_exit->setStyleSheet(ToolBarCommon::buttonStyle());
    connect(m_exit, &QToolButton::clicked, this, &QWidget::close);

    m_stuTool->setParent(m_student);
    m_stuSec->setParent(m_student);
    m_stuTool->toSetStuSectoolFrm(m_stuSec);
    m_stuTool->toSetStuPaintbox(m_student);
    m_stuTool->toSetCustomColorFrm(m_stuColor);
    m_stuTool->toSetCustomFillColorFrm(m_stuFillColor);

    StudentPanels::loadHints(m_stuTool);
    StudentPanels::loadHints(m_stuSec);

    m_link = new CDouPenTCP(this, penPort);
    // The second pen belongs to the student: it reaches the student canvas
    // and what lies on it, nothing else of the program.
    m_link->translator()->setAllowedRoot(m_student);

    QSize desktop(1920, 1080);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualGeometry().size();
    toLayout(desktop);
    // Maximised rather than merely covering the desktop: window managers
    // lift a borderless window that exactly covers the screen above every
    // other window while it has the focus, which would hide the teacher's
    // floating tool bar at the first touch on the board.
    setWindowState(Qt::WindowMaximized);
}

void CDouPenMainFrm::toLayout(const QSize &desktop)
{
    setGeometry(0, 0, desktop.width(), desktop.height());
    layoutHalves(desktop);
}

void CDouPenMainFrm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A maximised window may get the work area rather than the whole desktop.
    if (event->size() != event->oldSize())
        layoutHalves(event->size());
}

void CDouPenMainFrm::layoutHalves(const QSize &desktop)
{
    const Layout l = layoutFor(desktop, SplitWidth);
    m_teacher->setGeometry(l.teacher);
    m_split->setGeometry(l.split);
    m_student->setGeometry(l.student);
    // The student's bar: right edge on the desktop's right edge, bottom
    // 25 px above the desktop's bottom.
    const QPoint corner(desktop.width() - m_stuTool->width(), desktop.height() - m_stuTool->height());
    m_stuTool->move(m_student->mapFrom(this, corner) - QPoint(0, 25));
    m_stuTool->show();
    m_stuTool->raise();
    m_stuSec->hide();
    m_ctls->move(50, m_teacher->height() - m_ctls->height() - 50);
    m_ctls->raise();
}

CDouPenMainFrm::~CDouPenMainFrm()
{
    qDebug() << "CDouPenMainFrm Free Start...";
    if (m_manager) {
        m_manager->SetTeaPaintBox(nullptr);
        m_manager->SetStuPaintBox(nullptr);
    }
    delete m_link;
    m_link = nullptr;
    delete m_stuColor;
    m_stuColor = nullptr;
    delete m_stuFillColor;
    m_stuFillColor = nullptr;
    delete m_stuTool;
    m_stuTool = nullptr;
    delete m_stuSec;
    m_stuSec = nullptr;
    delete m_teacher;
    m_teacher = nullptr;
    delete m_student;
    m_student = nullptr;
    delete m_stuConfig;
    delete m_stuUndo;
    delete m_stuPage;
    // The teacher wrote on the lesson itself; the main board shows it again.
    if (m_manager) {
        if (QPaintbox *main = m_manager->getMainPaintBox()) {
            main->toDrawInDrawImage();
            main->update();
        }
    }
    qDebug() << "CDouPenMainFrm Free End...";
}

void CDouPenMainFrm::SetGolbalManager(TGolbalManager *manager)
{
    m_manager = manager;
    if (!manager)
        return;
    m_teacher->setServicManager(manager);
    m_student->setServicManager(manager);
    TAcionCategory *teacher = m_teacher->getAcionCategory();
    teacher->SetNowSystemConfig(manager->getNowSystemConfig());
    teacher->SetUnDoReDo(manager->getUnDoReDo());
    TPageAttr *page = manager->getNowPageAttri();
    m_teacher->setPageAttri(page);
    teacher->SetPageAttri(page);
    m_teacher->setMouseCursor();
    manager->SetTeaPaintBox(m_teacher);
    manager->SetStuPaintBox(m_student);
    // The canvas paints from its back buffer: render what the lesson page
    // already holds, or the teacher half starts blank until the next stroke.
    m_teacher->toDrawInDrawImage();
    m_teacher->update();
}

void CDouPenMainFrm::ReceiveMessage(int code, int a, int b)
{
    Q_UNUSED(a);
    Q_UNUSED(b);
    if (code == 88)
        m_stuTool->toShowLine_LineStyleFrm();
    else if (code == 87)
        m_stuTool->toShowShapeStyleFrm();
}

bool CDouPenMainFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Any press on the student canvas closes the picker; the canvas still
    // gets the press.
    if (watched == m_student && event->type() == QEvent::MouseButtonPress && m_stuSec)
        m_stuSec->toHide();
    return QWidget::eventFilter(watched, event);
}

void CDouPenMainFrm::closeEvent(QCloseEvent *event)
{
    if (gUIManage)
        gUIManage->ReceiveMessage(0, 90, 0, 0);
    event->accept();
}
