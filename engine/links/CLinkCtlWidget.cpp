#include "engine/links/CLinkCtlWidget.h"
#include "ui_CLinkCtlWidget.h"

#include "document/CCommonUse.h"
#include "document/FigureContainer.h"
#include "document/Photograph.h"
#include "instruments/MediaPlay.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

CLinkCtlWidget::CLinkCtlWidget(QWidget *parent)
    : QWidget(parent), ui(new Ui::CLinkCtlWidget)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(18, 18);
}

CLinkCtlWidget::~CLinkCtlWidget()
{
    delete shown;
    delete ui;
}

static int roundHalfUp(double v)
{
    return int(std::floor(v + 0.5));
}

void CLinkCtlWidget::toOpenLinkObj(FigureContainer *c)
{
    delete shown;
    shown = nullptr;
    isFlash = false;
    if (!c)
        return;

    QRectF r = c->getMySizeRect1();
    if (c->getAngle() < 0.017453292519943295) {
        r = r.normalized();
    } else {
        const QRectF d = c->getOnDrawSizeRect();
        const double w = std::fabs(r.width());
        const double h = std::fabs(r.height());
        r = QRectF(d.x() + d.width() / 2 - std::fabs(r.width() / 2),
                   d.y() + d.height() / 2 - std::fabs(r.height() / 2), w, h);
    }
    setGeometry(roundHalfUp(r.x()), roundHalfUp(r.y()), roundHalfUp(r.width()),
                roundHalfUp(r.height()));

    const QString path = c->getLinkFileWebPath();
    const int linkKind = CCommonUse::getLinkStyle(path);
    switch (linkKind) {
    case 4:
        shown = new FigureContainer(new Photograph(path, 9, 9));
        shown->setRect();
        break;
    case 3:
    case 2: {
        // The object stands only for its player, which lives in this frame.
        MediaPlay *media = linkKind == 3 ? static_cast<MediaPlay *>(new AudioVideoPlay(path, 9, 9))
                                         : new FlashPlay(path, 9, 9);
        media->setRect();
        media->toSetbLinkObj(true);
        media->setVisible(true, 10, 10);
        media->toSetParent(this);
        if (QWidget *player = media->getPlayer())
            player->show();
        shown = media;
        if (linkKind == 3)
            setMinimumSize(240, 240);
        else
            isFlash = true;
        break;
    }
    default:
        break;
    }
    setLinkFigurePos();
}

void CLinkCtlWidget::setLinkFigurePos()
{
    if (!shown)
        return;
    if (shown->isFlash() || shown->isAudioVideo()) {
        static_cast<MediaPlay *>(shown)->toSetPosAndSize(9, 9, width() - 18, height() - 18);
        return;
    }
    const QRectF r = shown->getMySizeRect1();
    shown->toExtend(float(width() - 18 - r.width()), float(height() - 18 - r.height()));
    update();
}

int CLinkCtlWidget::handleAt(int x, int y) const
{
    const int w = width();
    const int h = height();
    if (x < 0 || y < 0 || x >= w || y >= h)
        return -1;
    if (x <= 8 && y <= 8)
        return 1;
    if (x <= 8 && y >= h - 9)
        return 2;
    if (x >= w - 9 && y >= h - 9)
        return 3;
    if (x >= w - 9 && y <= 8)
        return 4;
    if (x >= 9 && x <= w - 10 && y >= 9 && y <= h - 10)
        return -1;
    return 0;
}

void CLinkCtlWidget::toSetMouseCursor(int x, int y)
{
    if (dragging)
        return;
    const int at = handleAt(x, y);
    if (at == 1 || at == 3) {
        if (!isFlash)
            setCursor(Qt::SizeFDiagCursor);
    } else if (at == 2 || at == 4) {
        if (!isFlash)
            setCursor(Qt::SizeBDiagCursor);
    } else if (at == 0) {
        setCursor(Qt::SizeAllCursor);
    } else {
        setCursor(Qt::ArrowCursor);
    }
}

void CLinkCtlWidget::toDragMove(int x, int y)
{
    const QRect g = geometry();
    const int dxp = x - pressPoint.x();
    const int dyp = y - pressPoint.y();
    const int dxl = x - lastPoint.x();
    const int dyl = y - lastPoint.y();
    if (handle == 0) {
        int nx = g.x() + dxp;
        int ny = g.y() + dyp;
        if (isFlash) {
            nx = qMax(0, nx);
            ny = qMax(0, ny);
        }
        setGeometry(nx, ny, g.width(), g.height());
        return;
    }
    if (handle < 1 || handle > 4 || isFlash)
        return;
    QRect n = g;
    switch (handle) {
    case 1: n = QRect(g.x() + dxp, g.y() + dyp, g.width() - dxp, g.height() - dyp); break;
    case 2: n = QRect(g.x() + dxp, g.y(), g.width() - dxp, g.height() + dyl); break;
    case 3: n = QRect(g.x(), g.y(), g.width() + dxl, g.height() + dyl); break;
    case 4: n = QRect(g.x(), g.y() + dyp, g.width() + dxl, g.height() - dyp); break;
    }
    if (n.width() > minimumWidth() && n.height() > minimumHeight())
        setGeometry(n);
    lastPoint = QPoint(x, y);
    setLinkFigurePos();
}

void CLinkCtlWidget::mousePressEvent(QMouseEvent *event)
{
    dragging = true;
    pressPoint = lastPoint = event->position().toPoint();
    const int at = handleAt(pressPoint.x(), pressPoint.y());
    if (at >= 0)
        handle = at;
}

void CLinkCtlWidget::mouseReleaseEvent(QMouseEvent *)
{
    dragging = false;
    handle = -1;
}

void CLinkCtlWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (dragging)
        toDragMove(p.x(), p.y());
    else
        toSetMouseCursor(p.x(), p.y());
}

void CLinkCtlWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::red);
    // A media object in link mode draws nothing: its player covers the inside.
    if (shown)
        shown->toDraw(&painter, false, nullptr);
}
