#include "libraries/TemplateManage.h"

#include "document/CFileOpen.h"
#include "document/StoredPicture.h"
#include "document/TPageAttr.h"
#include "libraries/GridCells.h"
#include "libraries/PhotoManage.h"
#include "document/QueuedIcon.h"
#include "libraries/ResourceGrid.h"
#include "libraries/ResourceMenu.h"
#include "services/CMultiLanguage.h"
#include "services/FileUtility.h"
#include "services/PlainText.h"

#include <QContextMenuEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>

#include <memory>

extern CMultiLanguage *gLanguage;

QString TemplateManage::rootPath;

namespace {

QString text(const char *section, const char *key)
{
    return gLanguage ? gLanguage->getLangStr(QLatin1String(section), QLatin1String(key), QStringLiteral("???"))
                     : QStringLiteral("???");
}

// A neutral page with a padlock: what a protected template shows, so its
// pages are never drawn without the password.
QImage lockPicture(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(236, 238, 241));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = qMin(size.width(), size.height()) / 88.0;
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.scale(s, s);
    p.setPen(QPen(QColor(96, 104, 116), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(-12, -4);
    shackle.lineTo(-12, -14);
    shackle.arcTo(-12, -26, 24, 24, 180, -180);
    shackle.lineTo(12, -4);
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(96, 104, 116));
    p.drawRoundedRect(QRectF(-20, -6, 40, 32), 5, 5);
    p.setBrush(QColor(236, 238, 241));
    p.drawEllipse(QPointF(0, 7), 4, 4);
    p.drawRect(QRectF(-1.5, 8, 3, 10));
    return image;
}

const QSize kThumb(120, 88);

// What a template that cannot be read shows: a blank page.
QImage blankPage()
{
    QImage page(kThumb, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    return page;
}

// The first page of the template at `path`, drawn as the board shows it on
// a desk of `desk` pixels, its fill over `screen`, and scaled once, smoothly,
// to thumbnail size: thin strokes would vanish from a 16-fold reduction drawn
// directly. Runs on the render queue's worker: the page it reads is its own,
// and the screen is asked on the board's thread beforehand, as an export
// does.
QImage firstPagePicture(const QString &path, const QSize &desk, const QRect &screen)
{
    // Premultiplied, the board's own format: strokes are blended straight
    // into its pixels, long ones over several cores.
    QImage page(desk, QImage::Format_ARGB32_Premultiplied);
    if (page.isNull())
        return QImage();
    page.fill(Qt::white);
    if (const std::unique_ptr<TPageAttr> first{CFileOpen::readFirstPage(path)}) {
        QPainter painter(&page);
        first->toDrawBKOnScreen(&painter, screen);
        first->toDrawElement(&painter, 0, nullptr, true);
    }
    return page.scaled(kThumb, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// --------------------------------------------------------------- TemplateUI

TemplateUI::TemplateUI(QWidget *parent, TemplateManage *manager)
    : QWidget(parent)
    , m_icon(new QueuedIcon(this))
    , m_manager(manager)
{
    resize(140, 108);
    m_menu = new QMenu;
    m_del = m_menu->addAction(text("ResourceMenu", "del"));
    connect(m_del, &QAction::triggered, this, &TemplateUI::OnCall_Del);
    connect(m_icon, &QueuedIcon::taken, this, [this](const QImage &page) {
        m_page = page.isNull() ? blankPage() : page;
        update();
    });
}

TemplateUI::~TemplateUI()
{
    delete m_menu;
}

void TemplateUI::setFilePath(const QString &path)
{
    m_path = path;
    setToolTip(PlainText::toolTip(FileUtility::getNameFromPath(path)));
    m_page = QImage();
    m_icon->clear();
    m_locked = CFileOpen::isProtectedDocument(path);
    if (m_locked) {
        m_page = lockPicture(kThumb);
        return;
    }
    // Reading and drawing a page costs what the page holds (long scribbles,
    // large pictures, many texts): the grid shows at once and each cell asks
    // for its page when it is first painted.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize desk = screen ? screen->virtualSize() : QSize(1920, 1080);
    // As the page's own fill takes it when no screen is known.
    const QRect fill = screen ? screen->geometry() : QRect(0, 0, 1400, 900);
    if (!m_icon->reset("template", path, desk, [path, desk, fill] { return firstPagePicture(path, desk, fill); }))
        m_page = blankPage();
    update();
}

bool TemplateUI::isRenderingAside() const
{
    return m_icon->pending();
}

void TemplateUI::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect thumb(10, 10, width() - 20, height() - 20);
    if (m_page.isNull()) {
        m_icon->request();
        StoredPicture::drawPlaceholder(&p, QRectF(thumb.adjusted(0, 0, -1, -1)));
    } else {
        p.drawImage(thumb, m_page);
    }
    if (m_selected) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(255, 0, 0), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(10, 10, 119, 87);
    }
}

void TemplateUI::mousePressEvent(QMouseEvent *)
{
    GridCells::selectOnly(m_list, this);
    LibraryPick::arm(m_path, false);
}

void TemplateUI::mouseReleaseEvent(QMouseEvent *event)
{
    LibraryPick::drop(m_path, false, mapToGlobal(event->position().toPoint()));
}

void TemplateUI::contextMenuEvent(QContextMenuEvent *event)
{
    m_del->setText(text("ResourceMenu", "del"));
    m_menu->exec(event->globalPos());
}

void TemplateUI::OnCall_Del()
{
    FileUtility::delFile(m_path);
    QString path = m_path;
    if (m_manager)
        m_manager->emitdel(path);
}

// ----------------------------------------------------------- TemplateManage

TemplateManage::TemplateManage(QObject *parent, QTreeWidget *tree)
    : QObject(parent)
    , m_tree(tree)
{
}

TemplateManage::~TemplateManage()
{
    delete m_cells;
}

void TemplateManage::Init(ResourceArea *area)
{
    m_area = area;
    connect(area, &ResourceArea::resize, this, &TemplateManage::AutoRow);
}

bool TemplateManage::InitTree()
{
    m_tree->setHeaderHidden(true);
    if (!QFileInfo(rootPath).isDir())
        return false;
    m_rootItem = nullptr;
    m_menu = new TemplateMenu(m_tree);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QTreeWidget::clicked, this, &TemplateManage::press);
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, &TemplateManage::contextAction);
    connect(m_menu, &TemplateMenu::reset, this, &TemplateManage::reset);
    connect(this, &TemplateManage::delpath, this, &TemplateManage::delUI);
    m_cells = new QList<TemplateUI *>;
    refresh();
    return true;
}

void TemplateManage::refresh()
{
    if (!m_cells)
        return;
    reset();
    m_tree->clear();
    m_rootItem = new QTreeWidgetItem;
    m_rootItem->setText(0, text("TemplateTree", "template"));
    m_rootItem->setIcon(0, QFileIconProvider().icon(QFileIconProvider::Folder));
    m_tree->addTopLevelItem(m_rootItem);
    FileUtility::addNode(rootPath, m_rootItem);
    m_tree->expandAll();
    resetUI();
}

void TemplateManage::press()
{
    if (!m_tree->currentItem() || !m_menu)
        return;
    reset();
    m_menuBtn = placeMenuButton(m_tree, m_menu);
    const QString path = FileUtility::getPathFromNode(m_tree, rootPath);
    if (path == m_current)
        return;
    m_current = path;
    clear();
    resetUI();
}

void TemplateManage::contextAction(const QPoint &pos)
{
    if (m_menu && m_tree->itemAt(pos))
        m_menu->exec(QCursor::pos());
}

void TemplateManage::reset()
{
    removeMenuButton(m_tree, m_menuBtn);
    // The folder on show may have just been deleted with the menu.
    if (!m_current.isEmpty() && !QFileInfo(m_current).isDir()) {
        m_current.clear();
        clear();
    }
}

void TemplateManage::resetUI()
{
    if (!m_cells)
        return;
    GridCells::showFolder(m_cells, m_area, this, m_current);
    AutoRow();
}

void TemplateManage::clear()
{
    GridCells::clear(m_cells, m_area);
}

void TemplateManage::AutoRow()
{
    GridCells::layOut(m_cells, m_area, ResourceGrid::templateHeight, true);
}

void TemplateManage::emitdel(QString &path)
{
    emit delpath(path);
}

void TemplateManage::delUI(QString &path)
{
    GridCells::drop(m_cells, path);
    AutoRow();
}

void TemplateManage::LoadLanguage()
{
    if (!QFileInfo(rootPath).isDir())
        return;
    if (!m_cells) {
        InitTree();
        return;
    }
    m_current.clear();
    refresh();
    if (m_menu)
        m_menu->LoadLanguage();
}

void TemplateManage::ReCreateMenu()
{
    if (!m_cells)
        return;
    // The old menu stays a child of the tree, so a button already shown
    // still opens it.
    m_menu = new TemplateMenu(m_tree);
    connect(m_menu, &TemplateMenu::reset, this, &TemplateManage::reset);
}
