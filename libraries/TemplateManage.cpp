#include "libraries/TemplateManage.h"

#include "document/CFileOpen.h"
#include "document/FigureContainer.h"
#include "document/PageFigures.h"
#include "document/TPageAttr.h"
#include "libraries/GridCells.h"
#include "libraries/PhotoManage.h"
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
#include <QPromise>
#include <QScreen>
#include <QScrollBar>
#include <QThreadPool>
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

} // namespace

// --------------------------------------------------------------- TemplateUI

TemplateUI::TemplateUI(QWidget *parent, TemplateManage *manager)
    : QWidget(parent)
    , m_manager(manager)
{
    resize(140, 108);
    m_menu = new QMenu;
    m_del = m_menu->addAction(text("ResourceMenu", "del"));
    connect(m_del, &QAction::triggered, this, &TemplateUI::OnCall_Del);
}

TemplateUI::~TemplateUI()
{
    delete m_menu;
}

void TemplateUI::setFilePath(const QString &path)
{
    m_path = path;
    m_asideOn = false;
    setToolTip(PlainText::toolTip(FileUtility::getNameFromPath(path)));
    const QSize thumb(120, 88);
    m_locked = CFileOpen::isProtectedDocument(path);
    if (m_locked) {
        m_page = lockPicture(thumb);
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize desk = screen ? screen->virtualSize() : QSize(1920, 1080);
    // Premultiplied, the board's own format: strokes are blended straight
    // into its pixels, long ones over several cores.
    QImage page(desk, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    // Scaled once, smoothly: the cell repaints often and the page never
    // changes, and thin strokes would vanish from a 16-fold reduction.
    auto scaled = [thumb](const QImage &full) {
        return full.scaled(thumb, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    std::unique_ptr<TPageAttr> first(CFileOpen::readFirstPage(path));
    if (!first) {
        m_page = scaled(page);
        return;
    }
    QPainter painter(&page);
    first->toDrawBK(&painter);
    QList<FigureContainer *> *figures = first->getFCList();
    if (PageFigures::strokePoints(*figures) < PageFigures::asidePoints()) {
        first->toDrawElement(&painter, 0, nullptr, true);
        painter.end();
        m_page = scaled(page);
        return;
    }
    painter.end();

    // A long scribble takes a second or more at desktop size: it is drawn
    // on a worker thread, and the cell shows the page's background until
    // then. The worker owns the figures and the picture it draws on.
    m_page = scaled(page);
    struct Job
    {
        QImage page;
        QList<FigureContainer *> figures;
        ~Job() { qDeleteAll(figures); }
    };
    auto job = std::make_shared<Job>();
    job->page = std::move(page);
    job->figures = *figures;
    figures->clear();
    if (!m_aside) {
        m_aside = new QFutureWatcher<QImage>(this);
        connect(m_aside, &QFutureWatcher<QImage>::finished, this, [this] {
            // A signal of a picture replaced by a newer one is let pass.
            const QFuture<QImage> done = m_aside->future();
            if (!m_asideOn || !done.isFinished())
                return;
            m_asideOn = false;
            if (done.resultCount() > 0)
                m_page = done.result();
            update();
        });
    }
    auto promise = std::make_shared<QPromise<QImage>>();
    m_aside->setFuture(promise->future());
    promise->start();
    m_asideOn = true;
    QThreadPool::globalInstance()->start([job, promise, scaled]() mutable {
        QPainter onPage(&job->page);
        PageFigures::draw(&onPage, job->figures, nullptr, true);
        onPage.end();
        promise->addResult(scaled(job->page));
        job.reset();
        promise->finish();
    });
}

bool TemplateUI::isRenderingAside() const
{
    return m_asideOn;
}

void TemplateUI::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(QRect(10, 10, width() - 20, height() - 20), m_page);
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
