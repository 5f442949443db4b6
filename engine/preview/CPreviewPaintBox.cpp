#include "engine/preview/CPreviewPaintBox.h"

#include "document/CFillAttributeClass.h"
#include "document/ExportRun.h"
#include "document/FigureContainer.h"
#include "document/FillCost.h"
#include "document/PageFigures.h"
#include "document/RenderQueue.h"
#include "document/StoredPicture.h"
#include "document/TPageAttr.h"
#include "engine/QPaintbox.h"
#include "engine/TGolbalManager.h"
#include "engine/menus/CPageViewMenu.h"
#include "engine/menus/ModalRun.h"
#include "engine/preview/CPreviewManage.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/CUIManageBase.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPromise>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <memory>

static QSize screenSize()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->size();
    return QSize(1024, 768);
}

namespace {

// What a worker paints: copies of the figures over a picture made on the
// GUI thread, drawn as the page draws them (or, for the object just added,
// as the object draws itself).
struct AsideJob
{
    QImage picture;
    QTransform transform;
    // The whole page's figures, or the object just added.
    std::unique_ptr<PageFigures::PaintingCopies> page;
    QList<FigureContainer *> figures;
    ~AsideJob() { qDeleteAll(figures); }
};

QImage paintAside(AsideJob &job)
{
    QPainter painter(&job.picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setTransform(job.transform);
    const FillCost::PaintBudget fills;
    if (job.page)
        job.page->draw(&painter, nullptr);
    else
        for (FigureContainer *fc : std::as_const(job.figures))
            fc->toDraw(&painter, true, nullptr);
    painter.end();
    return job.picture;
}

} // namespace

CPreviewPaintBox::CPreviewPaintBox(QWidget *parent, QPaintbox *canvas, int ord, CPreviewManage *p)
    : QWidget(parent), mainCanvas(canvas), order(ord), panel(p)
{
    CreateViewImage(width(), height());
    frame = new QFrame(parent);
    setParent(frame);
    const QSize screen = screenSize();
    refWidth = screen.width();
    refHeight = screen.height();
    toSetScanfWH();
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setLineWidth(3);

    menuButton = new QToolButton(this);
    menuButton->setAutoRaise(true);
    menuButton->setStyleSheet(QStringLiteral("QToolButton{border:none;};"));
    const QPixmap icon(QStringLiteral(":/Other/Popicon.png"));
    menuButton->setIcon(QIcon(icon));
    menuButton->setIconSize(icon.size());
    menuButton->resize(icon.size());
    menuButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(menuButton, &QToolButton::clicked, this, qOverload<>(&CPreviewPaintBox::contextAction));
    connect(menuButton, &QWidget::customContextMenuRequested, this,
            qOverload<QPoint>(&CPreviewPaintBox::contextAction));

    connect(&RenderQueue::instance(), &RenderQueue::ready, this, [this] {
        if (!picturesDue || readyQueued)
            return;
        readyQueued = true;
        QTimer::singleShot(100, this, [this] {
            readyQueued = false;
            if (!picturesDue)
                return;
            picturesDue = false;
            toViewAll();
        });
    });
    connect(&ExportRun::instance(), &ExportRun::started, this, [this] { holding = true; });
    connect(&ExportRun::instance(), &ExportRun::ended, this, [this] {
        holding = false;
        if (paintMode != 0)
            update();
    });
}

CPreviewPaintBox::~CPreviewPaintBox()
{
    // A rendering under way owns copies of everything it paints; it ends on
    // its own and its picture is dropped.
    delete picture;
}

void CPreviewPaintBox::setMyGeometry(int x, int y, int w, int h)
{
    CreateViewImage(w - 2, h - 2);
    frame->setGeometry(x, y, w, h);
    setGeometry(2, 2, w - 4, h - 4);
    menuButton->move(width() - menuButton->width() - 3, 3);
}

// Only the current page's picture offers the page menu button.
void CPreviewPaintBox::SetSelected(bool on)
{
    selected = on;
    menuButton->setVisible(on);
    update();
}

void CPreviewPaintBox::CreateViewImage(int w, int h)
{
    delete picture;
    picture = new QPixmap(qMax(1, w), qMax(1, h));
    ++pictureStamp;
    QColor back = Qt::white;
    if (panel && panel->getGolbalManager() && panel->getGolbalManager()->getNowSystemConfig())
        back = panel->getGolbalManager()->getNowSystemConfig()->getPageAttriBackColor();
    picture->fill(back);
    drawnAt = QSizeF();
    // The page itself is drawn when the box is first painted.
    if (pageAttri)
        paintMode = 1;
}

void CPreviewPaintBox::SetNowPageAttri(TPageAttr *page)
{
    if (page != pageAttri) {
        pageAttri = page;
        ++pictureStamp;
        toViewAll();
    }
}

void CPreviewPaintBox::toSetScanfWH()
{
    if (panel && panel->getLayOutStyle() == 0 && mainCanvas) {
        refWidth = mainCanvas->width();
        refHeight = mainCanvas->height();
    }
    const QSize screen = screenSize();
    if (std::fabs(refWidth) < 10)
        refWidth = screen.width();
    if (std::fabs(refHeight) < 10)
        refHeight = screen.height();
}

void CPreviewPaintBox::toViewAll()
{
    paintMode = 1;
    update();
}

void CPreviewPaintBox::toViewLastObj()
{
    // Two additions before one paint cannot both be "the last object".
    paintMode = paintMode == 0 ? 2 : 1;
    update();
}

void CPreviewPaintBox::toViewArea(const QRectF &area)
{
    // Anything else due takes the whole page: an area adds to an area only.
    if (paintMode == 0 || paintMode == 3) {
        areaDue = areaDue.isNull() ? area : areaDue.united(area);
        paintMode = 3;
    } else {
        paintMode = 1;
    }
    update();
}

void CPreviewPaintBox::toRenderPending()
{
    if (holding)
        return;
    waitAside();
    // A page's small picture asks for its pictures at the small size, and
    // keeps them while it is shown, whichever page the board is on.
    const StoredPicture::ShownScope shown{quintptr(this)};
    const quint64 placeholders = StoredPicture::placeholdersDrawn();
    struct Due
    {
        CPreviewPaintBox *box;
        quint64 before;
        ~Due()
        {
            if (StoredPicture::placeholdersDrawn() != before)
                box->picturesDue = true;
        }
    } due{this, placeholders};
    if (paintMode == 1)
        renderAll();
    else if (paintMode == 2)
        renderLastObj();
    else if (paintMode == 3)
        renderArea();
    paintMode = 0;
    areaDue = QRectF();
}

bool CPreviewPaintBox::isRenderingAside() const
{
    return asideOn;
}

void CPreviewPaintBox::waitAside()
{
    if (!asideOn)
        return;
    aside->waitForFinished();
    asideFinished();
}

void CPreviewPaintBox::paintBackground(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    toSetScanfWH();
    const float sx = float(picture->width()) / refWidth;
    const float sy = float(picture->height()) / refHeight;
    CFillAttributeClass *fill = pageAttri->getFillAttri();
    if (fill && fill->getFillStyle() == 2) {
        SetHatchFillBack(painter, fill, sx, sy);
        painter->setTransform(QTransform::fromScale(sx, sy));
    } else {
        painter->setTransform(QTransform::fromScale(sx, sy));
        pageAttri->toDrawBK(painter, QRectF(0, 0, refWidth, refHeight));
    }
}

void CPreviewPaintBox::renderAll()
{
    if (!picture || !pageAttri)
        return;
    ++renderCount;
    picture->fill(Qt::white);
    QPainter painter(picture);
    paintBackground(&painter);
    drawnAt = QSizeF(refWidth, refHeight);
    pageAttri->toDrawElement(&painter, 0, nullptr, true);
}

bool CPreviewPaintBox::scaleKept()
{
    toSetScanfWH();
    return drawnAt == QSizeF(refWidth, refHeight);
}

void CPreviewPaintBox::renderLastObj()
{
    if (!picture || !pageAttri)
        return;
    QList<FigureContainer *> *list = pageAttri->getFCList();
    if (!list || list->isEmpty())
        return;
    // Since the board was resized, an object added at the new scale would
    // not sit among the others as they are on the page, nor as the page
    // renders when opened again.
    if (!scaleKept()) {
        renderAll();
        return;
    }
    ++renderCount;
    QPainter painter(picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    toSetScanfWH();
    painter.setTransform(QTransform::fromScale(float(picture->width()) / refWidth,
                                               float(picture->height()) / refHeight));
    list->last()->toDraw(&painter, true, nullptr);
}

void CPreviewPaintBox::renderArea()
{
    if (!picture || !pageAttri)
        return;
    if (!scaleKept()) {
        renderAll();
        return;
    }
    toSetScanfWH();
    const qreal sx = picture->width() / qreal(refWidth);
    const qreal sy = picture->height() / qreal(refHeight);
    // A pixel more on each side for what antialiasing spreads.
    const QRect pixels = QRectF(areaDue.x() * sx, areaDue.y() * sy, areaDue.width() * sx, areaDue.height() * sy)
                             .toAlignedRect()
                             .adjusted(-1, -1, 1, 1)
        & picture->rect();
    if (pixels.isEmpty())
        return;
    ++renderCount;
    QPainter painter(picture);
    // Clipped, the page's figures outside the area are passed over unpainted.
    painter.setClipRect(pixels);
    painter.fillRect(pixels, Qt::white);
    paintBackground(&painter);
    pageAttri->toDrawElement(&painter, 0, nullptr, true);
}

// A long scribble takes a good part of a second to render even this small:
// on a worker thread the window goes on answering meanwhile, showing the
// picture it had.
bool CPreviewPaintBox::renderAside()
{
    if (!picture || !pageAttri || (paintMode != 1 && paintMode != 2))
        return false;
    QList<FigureContainer *> *list = pageAttri->getFCList();
    if (!list)
        return false;
    if (paintMode == 2 && list->isEmpty())
        return false;
    // As renderLastObj: after a resize the whole page again.
    const bool wholePage = paintMode == 1 || !scaleKept();
    const QList<FigureContainer *> figures = wholePage ? *list : QList<FigureContainer *>{list->last()};
    const qint64 points = PageFigures::strokePoints(figures);
    if (points < 0 || points < PageFigures::asidePoints())
        return false;

    auto job = std::make_shared<AsideJob>();
    if (wholePage) {
        // The background as renderAll paints it, on a pixmap of the same kind.
        QPixmap back(picture->size());
        back.fill(Qt::white);
        QPainter painter(&back);
        paintBackground(&painter);
        job->transform = painter.transform();
        painter.end();
        job->picture = back.toImage();
        drawnAt = QSizeF(refWidth, refHeight);
    } else {
        toSetScanfWH();
        job->transform = QTransform::fromScale(float(picture->width()) / refWidth,
                                               float(picture->height()) / refHeight);
        job->picture = picture->toImage();
    }
    // Its own pixels: the worker never writes into what the GUI shows.
    job->picture.detach();
    if (wholePage)
        job->page = std::make_unique<PageFigures::PaintingCopies>(figures, true);
    else
        for (FigureContainer *fc : figures)
            job->figures.append(PageFigures::paintingCopy(fc));

    if (!aside) {
        aside = new QFutureWatcher<QImage>(this);
        connect(aside, &QFutureWatcher<QImage>::finished, this, [this] {
            asideFinished();
            if (paintMode != 0)
                update();
        });
    }
    auto promise = std::make_shared<QPromise<QImage>>();
    aside->setFuture(promise->future());
    promise->start();
    ++renderCount;
    asideOn = true;
    asideStamp = pictureStamp;
    paintMode = 0;
    QThreadPool::globalInstance()->start([job, promise]() mutable {
        promise->addResult(paintAside(*job));
        job.reset();
        promise->finish();
    });
    return true;
}

void CPreviewPaintBox::asideFinished()
{
    if (!aside || !asideOn || !aside->future().isFinished())
        return;
    asideOn = false;
    const QFuture<QImage> done = aside->future();
    const bool current = asideStamp == pictureStamp && picture;
    if (!current || done.resultCount() < 1) {
        // Made for a page or size no longer shown: the whole page again.
        if (pageAttri)
            paintMode = 1;
        return;
    }
    *picture = QPixmap::fromImage(done.result());
    update();
}

void CPreviewPaintBox::SetHatchFillBack(QPainter *painter, CFillAttributeClass *fill, float sx, float sy)
{
    CFillAttributeClass *clone = fill->Clone();
    const float width = (sx + sy) * fill->getPenWidth() * 0.5f;
    const int spacing = qMax(5, int(std::floor(fill->getHatchFillWidth0() * sx + 0.5f)));
    clone->setHatchFillAttri(fill->getHatchFillStyle(), fill->getHatchFillForeColor(),
                             fill->getHatchFillBackColor(), width, spacing, spacing,
                             fill->getHatchFillLineStyle());
    QPainterPath path;
    path.addRect(0, 0, picture->width(), picture->height());
    clone->toFill(painter, path);
    delete clone;
}

void CPreviewPaintBox::paintEvent(QPaintEvent *)
{
    // While a rendering runs aside, requests wait for it to end; while an
    // export runs, for the export's end.
    if (paintMode != 0 && !holding && !isRenderingAside() && !renderAside())
        toRenderPending();
    QPainter painter(this);
    if (picture)
        painter.drawPixmap(0, 0, *picture);
    if (selected) {
        painter.setPen(QPen(QBrush(Qt::blue), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawRect(0, 0, width(), height());
    }
    painter.setPen(QPen());
    const QString number = QString::asprintf("%d", order + 1);
    painter.drawText(QPointF(width() - 20 - number.size(), height() - 10), number);
}

void CPreviewPaintBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressed = true;
}

void CPreviewPaintBox::mouseReleaseEvent(QMouseEvent *)
{
    if (panel && order != panel->getNowPageOrd()) {
        panel->PreViewPaintBoxClick(order);
        panel->sendPageChangeUIMsg();
    }
    pressed = false;
}

void CPreviewPaintBox::mouseDoubleClickEvent(QMouseEvent *)
{
    if (!panel)
        return;
    if (order != panel->getNowPageOrd()) {
        panel->PreViewPaintBoxClick(order);
        panel->sendPageChangeUIMsg();
    }
    TGolbalManager *manager = panel->getGolbalManager();
    if (manager && manager->getUIManager())
        manager->getUIManager()->ReceiveMessage(1, 34, 0, 0);
}

void CPreviewPaintBox::runPageMenu()
{
    auto *menu = new CPageViewMenu(panel ? panel->getGolbalManager() : nullptr);
    menu->createAction();
    ModalRun::execMenu(menu, QCursor::pos());
    delete menu;
}

void CPreviewPaintBox::contextMenuEvent(QContextMenuEvent *)
{
    runPageMenu();
}

void CPreviewPaintBox::contextAction()
{
    runPageMenu();
}

void CPreviewPaintBox::contextAction(QPoint)
{
    runPageMenu();
}
