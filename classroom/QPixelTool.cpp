#include "classroom/QPixelTool.h"

#include "classroom/DesktopGrab.h"
#include "classroom/GroupBox.h"
#include "classroom/ScreenToolTexts.h"
#include "engine/menus/ModalRun.h"
#include "services/SafeSaveFile.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <cstdlib>

namespace {
const QString kGroup = QStringLiteral("magnifier/");

// Stored values from an older or hand-edited file: a zoom outside 1 to 4
// cannot be used (0 divides), a side other than the three offered is taken
// to the nearest one.
int clampZoom(int z)
{
    return qBound(1, z, 4);
}
int clampSide(int s)
{
    int best = 200;
    for (int side : {200, 400, 600})
        if (std::abs(s - side) < std::abs(s - best))
            best = side;
    return best;
}
} // namespace

QPixelTool::QPixelTool(QWidget *parent) : QWidget(parent)
{
    m_settings = ScreenToolTexts::openAppSettings(QStringLiteral("SystemSetting.cof"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_box = new GroupBox(this);
    connect(m_box->pushButton, &QPushButton::clicked, this, &QPixelTool::showcontextmenu);
    connect(m_box->pushButton_2, &QPushButton::clicked, this, &QWidget::close);
    m_box->show();
    readsettiings();
    startTimer(50);
    setAttribute(Qt::WA_DeleteOnClose);
    const QRect desk = DesktopGrab::desktopRect();
    setGeometry(desk.width() / 2 - m_size / 2, desk.height() / 2 - m_size / 2, m_size, m_size);
}

QPixelTool::~QPixelTool()
{
    writesettings();
    delete m_settings;
}

void QPixelTool::readsettiings()
{
    m_shapeEntry = m_settings->value(kGroup + QStringLiteral("shapeActive"), 0).toInt();
    m_zoomEntry = m_settings->value(kGroup + QStringLiteral("scaleActive"), 0).toInt();
    m_sizeEntry = m_settings->value(kGroup + QStringLiteral("sizeActive"), 0).toInt();
    m_invert = m_settings->value(kGroup + QStringLiteral("invertFlag"), false).toBool();
    m_zoom = clampZoom(m_settings->value(kGroup + QStringLiteral("zoom"), 1).toInt());
    m_size = clampSide(m_settings->value(kGroup + QStringLiteral("size"), 200).toInt());
    m_round = m_settings->value(kGroup + QStringLiteral("roundflag"), false).toBool();
    m_square = m_settings->value(kGroup + QStringLiteral("squareflag"), false).toBool();
}

void QPixelTool::writesettings()
{
    // Through the safe save: the other groups of the shared settings file
    // survive, and a failed write leaves the file as it was.
    SafeSaveFile::saveSettings(m_settings->fileName(), [&](QSettings &ini) {
        ini.setValue(kGroup + QStringLiteral("shapeActive"), m_shapeEntry);
        ini.setValue(kGroup + QStringLiteral("scaleActive"), m_zoomEntry);
        ini.setValue(kGroup + QStringLiteral("sizeActive"), m_sizeEntry);
        ini.setValue(kGroup + QStringLiteral("invertFlag"), m_invert);
        ini.setValue(kGroup + QStringLiteral("zoom"), m_zoom);
        ini.setValue(kGroup + QStringLiteral("size"), m_size);
        ini.setValue(kGroup + QStringLiteral("roundflag"), m_round);
        ini.setValue(kGroup + QStringLiteral("squareflag"), m_square);
    });
}

void QPixelTool::applyShape()
{
    if (m_round) {
        setMask(QRegion(0, 0, width(), height(), QRegion::Ellipse));
        m_box->setGeometry(width() / 2 - 21, 0, 42, 21);
    }
    if (m_square) {
        setMask(QRegion(0, 0, width(), height()));
        m_box->setGeometry(width() - 42, 0, 42, 21);
    }
}

void QPixelTool::resizeEvent(QResizeEvent *)
{
    if (width() != m_size || height() != m_size)
        setGeometry(x(), y(), m_size, m_size);
    applyShape();
}

QRect QPixelTool::sourceRect(const QPoint &p, const QSize &win, int zoom, const QSize &desk)
{
    const int W = win.width(), H = win.height(), z = zoom;
    const int sw = (W + z - 1) / z, sh = (H + z - 1) / z;
    const int hx = (W / 2) / z, hy = (H / 2) / z;
    int sy = p.y() + hy < desk.height() ? p.y() - sh / 2 : desk.height() - H / z;
    if (p.y() - hy <= 0)
        sy = 0;
    int sx;
    if (p.x() + hx < desk.width())
        sx = p.x() - hx <= 0 ? 0 : p.x() - sw / 2;
    else
        sx = desk.width() - W / z;
    return QRect(sx, sy, sw, sh);
}

void QPixelTool::grabScreen()
{
    const QPoint p = m_pointer ? m_pointer() : QCursor::pos();
    if (geometry().contains(p))
        return;
    m_picture = QPixmap::fromImage(DesktopGrab::grab(sourceRect(p, size(), m_zoom, DesktopGrab::desktopRect().size())));
    if (mask().isEmpty())
        update();
    else
        update(mask());
}

void QPixelTool::timerEvent(QTimerEvent *)
{
    grabScreen();
}

void QPixelTool::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(m_zoom, m_zoom);
    painter.drawPixmap(0, 0, m_picture);
    if (m_invert) {
        QImage inverted = m_picture.toImage();
        inverted.invertPixels(QImage::InvertRgb);
        painter.drawImage(0, 0, inverted);
    }
    painter.resetTransform();
    painter.setPen(QPen(QColor(0, 0, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    if (m_square)
        painter.drawRect(mask().boundingRect());
    if (m_round)
        painter.drawEllipse(mask().boundingRect());
}

void QPixelTool::setround()
{
    clearMask();
    hide();
    m_round = true;
    m_square = false;
    m_shapeEntry = 1;
    applyShape();
    show();
}

void QPixelTool::setsquare()
{
    clearMask();
    hide();
    m_square = true;
    m_round = false;
    m_shapeEntry = 2;
    applyShape();
    show();
}

void QPixelTool::setScale(int zoom)
{
    m_zoom = zoom;
    update();
    m_zoomEntry = zoom;
}

void QPixelTool::setSide(int size, int entry)
{
    m_size = size;
    setGeometry(x(), y(), size, size);
    m_sizeEntry = entry;
}

void QPixelTool::settype()
{
    m_invert = !m_invert;
    update();
}

void QPixelTool::showcontextmenu()
{
    const QString s = QStringLiteral("magnifier");
    auto t = [&](const char *key) { return ScreenToolTexts::text(s, QLatin1String(key)); };
    QMenu menu;
    auto checkable = [](QMenu *m, const QString &text, bool checked) {
        QAction *a = m->addAction(text);
        a->setCheckable(true);
        a->setChecked(checked);
        return a;
    };
    QMenu *shape = menu.addMenu(t("THE_SHAPE"));
    connect(checkable(shape, t("SHAPE_ROUND"), m_shapeEntry == 1), &QAction::triggered, this, &QPixelTool::setround);
    connect(checkable(shape, t("SHAPE_SQUARE"), m_shapeEntry == 2), &QAction::triggered, this, &QPixelTool::setsquare);
    QMenu *scale = menu.addMenu(t("THE_SCALE"));
    const char *times[] = {"ONE_multiple", "TWO_multiple", "THREE_multiple", "FOUR_multiple"};
    for (int z = 1; z <= 4; ++z)
        connect(checkable(scale, t(times[z - 1]), m_zoomEntry == z), &QAction::triggered, this,
                [this, z] { setScale(z); });
    QMenu *side = menu.addMenu(t("WIN_SIZE"));
    for (int i = 1; i <= 3; ++i)
        connect(checkable(side, t(times[i - 1]), m_sizeEntry == i), &QAction::triggered, this,
                [this, i] { setSide(200 * i, i); });
    connect(menu.addAction(t("WIN_TYPE")), &QAction::triggered, this, &QPixelTool::settype);
    connect(menu.addAction(t("WIN_EXIT")), &QAction::triggered, this, &QWidget::close);
    ModalRun::execMenu(&menu, QCursor::pos());
}

void QPixelTool::contextMenuEvent(QContextMenuEvent *)
{
    showcontextmenu();
}

void QPixelTool::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
    }
}

void QPixelTool::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        event->accept();
    }
}

void QPixelTool::mouseReleaseEvent(QMouseEvent *) {}
