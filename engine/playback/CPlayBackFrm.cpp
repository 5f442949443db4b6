#include "engine/playback/CPlayBackFrm.h"

#include "document/BaseFigure.h"
#include "document/RenderQueue.h"
#include "document/StoredPicture.h"
#include "document/FigureContainer.h"
#include "document/FillCost.h"
#include "document/TPageAttr.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "engine/TGolbalManager.h"
#include "engine/playback/CPlayBackCtrl.h"
#include "engine/playback/CPlayBackMenu.h"
#include "engine/playback/CPlayBackThread.h"
#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"
#include "services/TkbNowSystemConfig.h"
#include "services/ToolButtonStyle.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QToolButton>

CPlayBackFrm::CPlayBackFrm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CPlayBackFrm"));
    // Pictures drawn meanwhile as light frames are drawn again once made.
    connect(&RenderQueue::instance(), &RenderQueue::ready, this, [this] {
        if (!m_picturesDue || m_paintMode != 0)
            return;
        m_picturesDue = false;
        m_paintMode = 1;
        update();
    });
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);

    m_bar = new QFrame(this);
    m_bar->setObjectName(QStringLiteral("PlayControl"));
    m_bar->setFrameShape(QFrame::NoFrame);
    m_bar->resize(211, 31);
    addButton("BTN_Pause", 0, QStringLiteral(":/Play/Pause.png"));
    addButton("BTN_Play", 30, QStringLiteral(":/Play/Play.png"));
    addButton("BTN_Stop", 59, QStringLiteral(":/Play/Stop.png"));
    addButton("BTN_Set", 87, QStringLiteral(":/Play/Set.png"));
    addButton("BTN_Pre", 115, QStringLiteral(":/Play/Pre.png"));
    addButton("BTN_Next", 143, QStringLiteral(":/Play/Next.png"));
    addButton("BTN_ExitFull", 171, QStringLiteral(":/Play/Exit.png"));
    m_position = new QSlider(Qt::Horizontal, this);
    m_position->setObjectName(QStringLiteral("PlayPosition"));

    QRect desktop(0, 0, 1920, 1080);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        desktop = screen->geometry();
    m_background = new QPixmap(desktop.size());
    {
        QPainter painter(m_background);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.drawRect(QRect(QPoint(0, 0), desktop.size()));
    }
    m_brush = new QBrush(*m_background);

    if (OSInfo::isLinkat() || !OSInfo::isCompositeRun())
        setGeometry(0, 0, desktop.width() - 1, desktop.height());
    else
        setGeometry(desktop);

    m_label = new QPaintbox(this, 3);
    m_label->setGeometry(0, 0, width(), height());
    m_label->installEventFilter(this);

    toSetPageCtlPos();
    m_bar->setParent(m_label);
    m_bar->show();
    m_position->setGeometry(5, height() - m_position->height() - 150, width() - 10,
                            m_position->height());
    m_position->hide();

    QMetaObject::connectSlotsByName(this);
    if (gLanguage)
        gLanguage->LoadLanguage(this, QStringLiteral("CPlayBackFrm"));
    setWindowTitle(QString());
}

CPlayBackFrm::~CPlayBackFrm()
{
    if (m_manager)
        m_manager->setPlayBackPaintBox(nullptr);
    delete m_label;
    m_label = nullptr;
    delete m_brush;
    delete m_background;
}

QToolButton *CPlayBackFrm::addButton(const char *name, int x, const QString &icon)
{
    auto *button = new QToolButton(m_bar);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, 0, 28, 28);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::ArrowCursor);
    button->setAutoRaise(true);
    button->setStyleSheet(toolButtonStyle());
    return button;
}

void CPlayBackFrm::toPaintRequest(int mode, int point)
{
    if (mode == 0)
        PaintRegion0(0, 0, width(), height());
    else if (mode == 1)
        PaintRegion1(0, 0, width(), height());
    else if (mode == 2)
        PaintRegion2(0, 0, width(), height(), point);
}

void CPlayBackFrm::PaintRegion0(int x, int y, int w, int h)
{
    m_paintMode = 0;
    update(x, y, w, h);
}

void CPlayBackFrm::PaintRegion1(int x, int y, int w, int h)
{
    m_paintMode = 1;
    update(x, y, w, h);
}

void CPlayBackFrm::PaintRegion2(int x, int y, int w, int h, int point)
{
    m_paintMode = 2;
    m_point = point;
    update(x, y, w, h);
}

void CPlayBackFrm::drawPage()
{
    // The thread changes the page only while it holds this mutex.
    QMutexLocker lock(&CPlayBackThread::ThreadMutex);
    if (!m_page)
        return;
    const StoredPicture::ShownScope shown{quintptr(this)};
    const quint64 placeholders = StoredPicture::placeholdersDrawn();
    struct Due
    {
        CPlayBackFrm *form;
        quint64 before;
        ~Due()
        {
            if (StoredPicture::placeholdersDrawn() != before)
                form->m_picturesDue = true;
        }
    } due{this, placeholders};
    QPainter painter(m_background);
    painter.setRenderHint(QPainter::Antialiasing);
    m_page->toDrawBK(&painter, QRectF(0, 0, width(), height()));
    m_brush->setTexture(*m_background);
    QList<FigureContainer *> *list = m_page->getFCList();
    if (m_paintMode == 1 || list->isEmpty()) {
        m_page->toDrawElement(&painter, 0, m_brush, false);
        return;
    }
    const FillCost::PaintBudget fills;
    for (int i = 0; i + 1 < list->size(); ++i)
        list->at(i)->toDraw(&painter, false, m_brush);
    const QList<BaseFigure *> figures = list->last()->getABFList();
    if (!figures.isEmpty())
        figures.first()->toSlowDraw(&painter, m_point);
}

void CPlayBackFrm::paintEvent(QPaintEvent *event)
{
    if (m_paintMode == 1 || m_paintMode == 2)
        drawPage();
    // A later repaint (the window uncovered) shows the same picture again.
    m_paintMode = 0;
    QPainter painter(this);
    painter.drawPixmap(event->rect(), *m_background, event->rect());
}

void CPlayBackFrm::closeEvent(QCloseEvent *event)
{
    event->accept();
}

bool CPlayBackFrm::eventFilter(QObject *watched, QEvent *event)
{
    // A pen put down on the canvas pauses the replay; the press goes on to
    // the canvas, so the label starts at once.
    if (watched == m_label && event->type() == QEvent::MouseButtonPress && m_ctrl)
        m_ctrl->toPause();
    return QWidget::eventFilter(watched, event);
}

void CPlayBackFrm::toSetGolbalManager(TGolbalManager *manager)
{
    m_manager = manager;
    if (!manager)
        return;
    TAcionCategory *actions = m_label->getAcionCategory();
    actions->SetUIManage(gUIManage ? gUIManage : manager->getUIManager());
    actions->SetNowSystemConfig(manager->getNowSystemConfig());
    m_label->setServicManager(manager);
    manager->setPlayBackPaintBox(m_label);
    m_label->setMouseCursor();
    toSetPageCtlPos();
    manager->Select_CallBack();
}

void CPlayBackFrm::setLabelPaintboxPageAttri(TPageAttr *page)
{
    m_label->setPageAttri(page);
    m_label->getAcionCategory()->SetPageAttri(page);
}

void CPlayBackFrm::toSetPageCtlPos()
{
    if (!m_manager || !m_manager->getNowSystemConfig())
        return;
    const int corner = m_manager->getNowSystemConfig()->playBackPosition;
    const int W = m_label->width();
    const int H = m_label->height();
    const int w = m_bar->width();
    const int h = m_bar->height();
    switch (corner) {
    case 0:
        m_bar->move(50, 50);
        break;
    case 1:
        m_bar->move(50, H - h - 50);
        break;
    case 2:
        m_bar->move(W - w, H - h - 50);
        break;
    case 3:
        m_bar->move(W - w, 50);
        break;
    default:
        break;
    }
    m_bar->raise();
}

void CPlayBackFrm::toSetBtnEnabled()
{
    if (!m_ctrl)
        return;
    m_bar->findChild<QToolButton *>(QStringLiteral("BTN_Pre"))->setEnabled(m_ctrl->toGetCanPre());
    m_bar->findChild<QToolButton *>(QStringLiteral("BTN_Next"))->setEnabled(m_ctrl->toGetCanNext());
}

void CPlayBackFrm::toSaveLabelFigure()
{
    if (m_ctrl)
        m_ctrl->toSaveLabelFigure();
}

void CPlayBackFrm::afterPage(void (CPlayBackCtrl::*goOn)())
{
    if (!m_ctrl)
        return;
    if (m_ctrl->getbExit()) {
        if (m_manager)
            m_manager->OnePlayBackFinished_CallBack();
    } else {
        (m_ctrl->*goOn)();
    }
}

void CPlayBackFrm::PlayFinishedToNext_CallBack()
{
    afterPage(&CPlayBackCtrl::toNextPage);
}

void CPlayBackFrm::PlayLoopPlayFinished_CallBack()
{
    afterPage(&CPlayBackCtrl::toLoopPlayOnePlayFinish);
}

void CPlayBackFrm::on_BTN_Pause_clicked()
{
    if (m_ctrl)
        m_ctrl->toPause();
}

void CPlayBackFrm::on_BTN_Play_clicked()
{
    if (m_ctrl)
        m_ctrl->toPlay();
}

void CPlayBackFrm::on_BTN_Stop_clicked()
{
    if (m_ctrl)
        m_ctrl->toStop();
    // Hidden only: the UI manager deletes the window once playback has ended.
    hide();
}

void CPlayBackFrm::on_BTN_ExitFull_clicked()
{
    on_BTN_Stop_clicked();
}

void CPlayBackFrm::on_BTN_Pre_clicked()
{
    if (m_ctrl)
        m_ctrl->toPrePage();
}

void CPlayBackFrm::on_BTN_Next_clicked()
{
    if (m_ctrl)
        m_ctrl->toNextPage();
}

void CPlayBackFrm::on_BTN_Set_clicked()
{
    if (!m_manager)
        return;
    CPlayBackMenu menu(m_manager);
    if (m_ctrl) {
        menu.toSetFirstPage_Enabled(m_ctrl->toGetCanFirst());
        menu.toSetPrePage_Enabled(m_ctrl->toGetCanPre());
        menu.toSetNextPage_Enabled(m_ctrl->toGetCanNext());
        menu.toSetLastPage_Enabled(m_ctrl->toGetCanLast());
    }
    menu.showMenu();
}
