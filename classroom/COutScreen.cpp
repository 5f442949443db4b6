#include "classroom/COutScreen.h"

#include "classroom/DesktopGrab.h"
#include "classroom/GroupBox.h"
#include "classroom/ScreenToolTexts.h"
#include "services/SafeSaveFile.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>

namespace {
const QString kGroup = QStringLiteral("screenlight/");
} // namespace

COutScreen::COutScreen(QWidget *parent) : ScreenOverlay(parent)
{
    m_settings = ScreenToolTexts::openAppSettings(QStringLiteral("SystemSetting.ini"));
    m_outline = QImage(DesktopGrab::desktopRect().size(), QImage::Format_ARGB32);
    m_outline.fill(Qt::transparent);
    setAttribute(Qt::WA_DeleteOnClose);
    setOpacity(0.99);
    readSetting();
    m_pressed = false;
    // Set before the first showing: a window whose flags change while
    // shown is hidden again by the toolkit.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setGeometry(DesktopGrab::desktopRect());
}

COutScreen::~COutScreen()
{
    delete m_settings;
}

void COutScreen::readSetting()
{
    m_contiguous = m_settings->value(kGroup + QStringLiteral("gBool_LightFlag"), false).toBool();
    setPalette(QPalette(m_settings->value(kGroup + QStringLiteral("BackgroundColor")).value<QColor>()));
    setWindowOpacity(m_settings->value(kGroup + QStringLiteral("Opacity"), QStringLiteral("0.99")).toDouble());
}

void COutScreen::writeSetting()
{
    // Through the safe save: the other groups of the shared settings file
    // survive, and a failed write leaves the file as it was.
    SafeSaveFile::saveSettings(m_settings->fileName(), [&](QSettings &ini) {
        ini.setValue(kGroup + QStringLiteral("gBool_LightFlag"), m_contiguous);
        ini.setValue(kGroup + QStringLiteral("BackgroundColor"), palette().color(QPalette::Window));
        ini.setValue(kGroup + QStringLiteral("Opacity"), windowOpacity());
    });
}

void COutScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setWindowState(windowState() | Qt::WindowFullScreen);
    // A highlight always opens black, whatever was stored.
    setPalette(QPalette(QColor(0, 0, 0)));
    setAutoFillBackground(true);
    if (!m_box) {
        makeButtonBox();
        m_box->setGeometry(width() - 41, height() - 21, 41, 21);
    }
    m_box->show();
    m_firstPaint = true;
}

void COutScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_firstPaint) {
        painter.fillRect(rect(), QColor(0, 0, 0));
        m_firstPaint = false;
    } else {
        painter.drawImage(0, 0, m_outline);
    }
}

void COutScreen::drawSegment(const QPoint &from, const QPoint &to)
{
    {
        QPainter p(&m_outline);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QBrush(QColor(0, 0, 255)), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p.drawLine(from, to);
    }
    repaint(QRect(from, to).normalized().adjusted(-3, -3, 3, 3));
}

void COutScreen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_last = event->position().toPoint();
    m_points << m_last;
}

void COutScreen::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->position().toPoint();
    m_points << p;
    drawSegment(m_last, p);
    m_last = p;
}

void COutScreen::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    const QPoint p = event->position().toPoint();
    drawSegment(m_last, p);
    m_points << p;
    drawSegment(m_points.last(), m_points.first());
    repaint();
    m_outline.fill(palette().color(QPalette::Window));
    setWindowMask();
    m_points.clear();
}

void COutScreen::setWindowMask()
{
    const QRegion whole(0, 0, width(), height());
    const QRegion outline(QPolygon(m_points.toVector()), Qt::OddEvenFill);
    if (!m_contiguous) {
        if (m_points.size() > 10) {
            m_visible = whole.subtracted(outline);
            setMask(m_visible);
        }
    } else if (!m_points.isEmpty()) {
        m_visible = mask().isEmpty() ? whole.subtracted(outline) : whole.subtracted(outline).intersected(mask());
        setMask(m_visible);
    }
    repaint(m_visible);
}

void COutScreen::setsingalLight()
{
    m_contiguous = false;
    m_points.clear();
}

void COutScreen::setcancelLight()
{
    clearMask();
    if (m_contiguous)
        setMask(QRegion(rect()));
    m_points.clear();
}

void COutScreen::setBackgroundColour(const QColor &colour)
{
    ScreenOverlay::setBackgroundColour(colour);
    m_outline.fill(palette().color(QPalette::Window));
}

void COutScreen::setdefault()
{
    setOpacity(0.99);
    update();
    setPalette(QPalette(QColor(0, 0, 0)));
    m_outline.fill(QColor(0, 0, 0));
    setMask(QRegion(rect()));
    m_contiguous = false;
    m_points.clear();
}

void COutScreen::buildMenu(QMenu *menu)
{
    QAction *single = menu->addAction(blankText("singalLight"));
    single->setCheckable(true);
    single->setChecked(!m_contiguous);
    connect(single, &QAction::triggered, this, &COutScreen::setsingalLight);
    QAction *contiguous = menu->addAction(blankText("contiguouslyLight"));
    contiguous->setCheckable(true);
    contiguous->setChecked(m_contiguous);
    connect(contiguous, &QAction::triggered, this, &COutScreen::setcontiguouslyLight);
    connect(menu->addAction(blankText("cancelLight")), &QAction::triggered, this, &COutScreen::setcancelLight);
    addColourMenu(menu, blankText("backcolor"),
                  {[this] { setBackgroundColour(QColor(0, 0, 0)); }, [this] { setBackgroundColour(QColor(0, 125, 250)); },
                   [this] { setBackgroundColour(QColor(80, 80, 80)); }, QColor(Qt::white), QString()});
    addClarityMenu(menu, [this] { setunclarity(); });
    connect(menu->addAction(blankText("returndefault")), &QAction::triggered, this, &COutScreen::setdefault);
    connect(menu->addAction(blankText("quit")), &QAction::triggered, this, &QWidget::close);
}

void COutScreen::closeEvent(QCloseEvent *event)
{
    writeSetting();
    event->accept();
}
