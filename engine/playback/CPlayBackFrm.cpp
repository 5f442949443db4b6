#include "engine/playback/CPlayBackFrm.h"

#include "document/FrameBudget.h"
#include "document/BaseFigure.h"
#include "document/RenderQueue.h"
#include "document/StoredPicture.h"
#include "document/FigureContainer.h"
#include "document/DocStream.h"
#include "document/FillCost.h"
#include "document/PageFigures.h"
#include "document/StrokeRaster.h"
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
#include <QCryptographicHash>
#include <QDataStream>
#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <memory>

CPlayBackFrm::CPlayBackFrm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CPlayBackFrm"));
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

    // Objects drawn meanwhile in a cheap form are drawn again once made.
    connect(&RenderQueue::instance(), &RenderQueue::ready, this, &CPlayBackFrm::pictureReady);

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

void CPlayBackFrm::setPageAttri(TPageAttr *page)
{
    if (page == m_page)
        return;
    // The work asked for the page left is taken back; nothing kept of it
    // may be taken for the next page, which may lie at the same address.
    if (m_page)
        RenderQueue::instance().dropGroup(quintptr(m_page));
    m_page = page;
    m_keptCount = -1;
    m_kept = QImage();
    m_textKeys.clear();
    m_textBounds.clear();
    m_waiting.clear();
}

void CPlayBackFrm::notePageChanged(bool appendedOnly)
{
    if (!appendedOnly)
        ++m_changes;
}

namespace {

// A text is laid out and drawn into its picture off the board's thread; its
// drawing keeps no state shared between threads.
bool isPlainText(FigureContainer *fc)
{
    const QList<BaseFigure *> figures = fc->getABFList();
    if (figures.isEmpty())
        return false;
    for (BaseFigure *f : figures)
        if (!f || f->getFigureType() != FigureType::StringText)
            return false;
    return true;
}

QByteArray digestOf(FigureContainer *fc)
{
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    DocStream::prepare(out);
    fc->SaveToStream(&out);
    return QCryptographicHash::hash(record, QCryptographicHash::Sha1).toHex();
}

} // namespace

QByteArray CPlayBackFrm::textKey(FigureContainer *fc, QRect *bounds)
{
    auto it = m_textKeys.constFind(fc);
    if (it != m_textKeys.constEnd()) {
        *bounds = m_textBounds.value(fc);
        return *it;
    }
    // Room for the link icon beside the text; only what the window shows is
    // made.
    const QRect shown = fc->getOnDrawSizeRect().adjusted(-32, -32, 32, 32).toAlignedRect() & rect();
    const QByteArray key = "playback-text:" + digestOf(fc) + ':' + QByteArray::number(shown.x()) + ','
        + QByteArray::number(shown.y()) + ',' + QByteArray::number(shown.width()) + 'x'
        + QByteArray::number(shown.height());
    m_textKeys.insert(fc, key);
    m_textBounds.insert(fc, shown);
    *bounds = shown;
    return key;
}

CPlayBackFrm::Drawn CPlayBackFrm::drawWhole(QPainter *painter, FigureContainer *fc, const QElapsedTimer &clock)
{
    if (isPlainText(fc)) {
        QRect bounds;
        const QByteArray key = textKey(fc, &bounds);
        if (bounds.isEmpty())
            return Drawn::Whole;
        RenderQueue &queue = RenderQueue::instance();
        const QImage picture = queue.find(key);
        if (!picture.isNull()) {
            painter->drawImage(bounds.topLeft(), picture);
            ++m_work.fromPicture;
            return Drawn::Whole;
        }
        // A text that draws nothing made an empty picture.
        if (queue.contains(key))
            return Drawn::Whole;
        if (m_waiting.contains(key))
            return Drawn::Not;
        // The job draws a copy: the thread may change the page's own object.
        std::shared_ptr<FigureContainer> copy(fc->Clone());
        if (!copy)
            return Drawn::Whole;
        m_waiting.insert(key);
        queue.request(key,
                      [copy, bounds]() -> QImage {
                          QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
                          image.fill(Qt::transparent);
                          QPainter p(&image);
                          p.setRenderHint(QPainter::Antialiasing);
                          p.translate(-bounds.topLeft());
                          copy->toDraw(&p, false, nullptr);
                          return image;
                      },
                      quintptr(m_page));
        return Drawn::Not;
    }
    if (clock.elapsed() >= DrawBudgetMs)
        return Drawn::Not;
    // A picture not made yet, or a costly object beyond the frame's budget,
    // draws a cheap form of itself and is made off the board's thread.
    const quint64 placeholders = StoredPicture::placeholdersDrawn();
    const FrameBudget::Frame *frame = FrameBudget::Frame::current();
    const int waiting = frame ? frame->waiting() : 0;
    fc->toDraw(painter, false, m_brush);
    if (StoredPicture::placeholdersDrawn() != placeholders || (frame && frame->waiting() != waiting)) {
        ++m_work.cheap;
        return Drawn::Cheap;
    }
    ++m_work.drawn;
    return Drawn::Whole;
}

void CPlayBackFrm::drawCheap(QPainter *painter, FigureContainer *fc)
{
    // Where the object will be, until it is drawn.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(QColor(170, 170, 170), 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(fc->getOnDrawSizeRect());
    painter->restore();
    ++m_work.cheap;
}

bool CPlayBackFrm::mayDrawCheap(FigureContainer *fc)
{
    // A text waits for its picture drawing nothing, and a plain stroke is
    // always drawn in full; anything else may show a picture or be costly.
    StrokeRaster::Polyline line;
    return !isPlainText(fc) && !PageFigures::plainStroke(fc, true, false, &line);
}

QRect CPlayBackFrm::areaOf(FigureContainer *fc) const
{
    // Where the object draws, with room for its edges and link icon.
    const QRectF drawn = fc->getOnDrawSizeRect().united(fc->getDrawRegion());
    return drawn.adjusted(-32, -32, 32, 32).toAlignedRect() & m_canvas.rect();
}

void CPlayBackFrm::drawPage()
{
    // The thread changes the page only while it holds this mutex.
    QMutexLocker lock(&CPlayBackThread::ThreadMutex);
    m_work = PaintWork();
    if (!m_page)
        return;
    // Each step is painted within one frame's budget, as the board is, and
    // the work asked for belongs to the page: leaving it takes the work back.
    const FrameBudget::Frame frame{quintptr(m_page)};
    if (m_canvas.size() != m_background->size())
        m_canvas = m_background->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const StoredPicture::ShownScope shown{quintptr(m_page)};
    const FrameBudget::WaitingNoted due{frame, &m_picturesDue};
    QList<FigureContainer *> *list = m_page->getFCList();
    const bool partStroke = m_paintMode == 2 && !list->isEmpty();
    // Drawn whole: every object, or all but the stroke being drawn point by point.
    const int whole = partStroke ? int(list->size()) - 1 : int(list->size());

    if (m_changes != m_keptChanges) {
        // Objects changed in place: the pictures' names are worked out again.
        m_textKeys.clear();
        m_textBounds.clear();
        m_keptCount = -1;
    }
    QElapsedTimer clock;
    clock.start();
    int from = 0;
    {
        QPainter painter(&m_canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_keptCount >= 0 && m_keptCount <= whole && m_kept.size() == m_canvas.size()) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, m_kept);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            from = m_keptCount;
            m_work.kept = m_keptCount;
        } else {
            const quint64 placeholders = StoredPicture::placeholdersDrawn();
            m_page->toDrawBK(&painter, QRectF(0, 0, width(), height()));
            painter.end();
            // A background picture shown in its cheap form is drawn again,
            // with everything over it, once a picture is made.
            m_backgroundCheap = StoredPicture::placeholdersDrawn() != placeholders;
            m_backgroundOnly = m_canvas.copy();
            m_brush->setTextureImage(m_backgroundOnly);
            m_keptCount = 0;
            m_kept = m_backgroundOnly;
            m_keptChanges = m_changes;
        }
    }
    const FillCost::PaintBudget fills;
    int i = from;
    // Whether the object at i stopped the run in a cheap form of its own,
    // and what lay where it drew before it did.
    bool cheap = false;
    QImage under;
    QPoint underAt;
    {
        QPainter painter(&m_canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        for (; i < whole; ++i) {
            FigureContainer *fc = list->at(i);
            const QRect area = mayDrawCheap(fc) ? areaOf(fc) : QRect();
            const QImage before = area.isEmpty() ? QImage() : m_canvas.copy(area);
            const Drawn drawn = drawWhole(&painter, fc, clock);
            if (drawn == Drawn::Whole)
                continue;
            if (drawn == Drawn::Cheap) {
                cheap = true;
                under = before;
                underAt = area.topLeft();
            }
            break;
        }
    }
    // What is drawn whole so far is kept: the next step starts from it. A
    // cheap form is never kept, or its object would not be drawn again when
    // its picture is made.
    if (i > m_keptCount) {
        m_kept = m_canvas.copy();
        if (cheap && !under.isNull()) {
            QPainter keep(&m_kept);
            keep.setCompositionMode(QPainter::CompositionMode_Source);
            keep.drawImage(underAt, under);
        }
        m_keptCount = i;
    }
    m_again = false;
    {
        QPainter painter(&m_canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        // The object at i was not drawn whole (or shows its own cheap form
        // until its picture is made); those after it may be.
        if (cheap)
            ++i;
        for (bool first = !cheap; i < whole; ++i, first = false) {
            FigureContainer *fc = list->at(i);
            if (!first && drawWhole(&painter, fc, clock) != Drawn::Not)
                continue;
            drawCheap(&painter, fc);
            // A text's picture brings its own paint when it is made.
            if (!isPlainText(fc))
                m_again = true;
        }
        if (partStroke) {
            const QList<BaseFigure *> figures = list->last()->getABFList();
            if (!figures.isEmpty())
                figures.first()->toSlowDraw(&painter, m_point);
        }
    }
}

void CPlayBackFrm::pictureReady(const QByteArray &key)
{
    {
        QMutexLocker lock(&CPlayBackThread::ThreadMutex);
        const bool text = m_waiting.remove(key);
        if (!text && !m_picturesDue)
            return;
        m_picturesDue = false;
        if (m_backgroundCheap)
            m_keptCount = -1;
    }
    // A paint already asked for draws the page anew; otherwise the page is
    // drawn again as it was last asked for, now with what was made.
    if (m_paintMode == 0)
        toPaintRequest(m_lastMode, m_lastPoint);
}

void CPlayBackFrm::paintEvent(QPaintEvent *event)
{
    if (m_paintMode == 1 || m_paintMode == 2) {
        m_lastMode = m_paintMode;
        m_lastPoint = m_point;
        drawPage();
        // What the budget left undrawn is drawn in the next paints.
        if (m_again)
            QTimer::singleShot(0, this, [this] { toPaintRequest(m_lastMode, m_lastPoint); });
    }
    // A later repaint (the window uncovered) shows the same picture again.
    m_paintMode = 0;
    QPainter painter(this);
    if (!m_canvas.isNull())
        painter.drawImage(event->rect(), m_canvas, event->rect());
    else
        painter.drawPixmap(event->rect(), *m_background, event->rect());
}

void CPlayBackFrm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The background is drawn to the window's size, and the texts' pictures
    // are cut to it: nothing drawn for the size before is kept.
    QMutexLocker lock(&CPlayBackThread::ThreadMutex);
    m_textKeys.clear();
    m_textBounds.clear();
    m_keptCount = -1;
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
