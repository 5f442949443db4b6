#include "libraries/PhotoManage.h"

#include "document/CCommonUse.h"
#include "document/CFileOpen.h"
#include "document/FigureContainer.h"
#include "document/PictureReader.h"
#include "document/ResolvedFont.h"
#include "instruments/Animation.h"
#include "instruments/MediaPlay.h"
#include "libraries/GridCells.h"
#include "libraries/LibraryBoard.h"
#include "document/QueuedIcon.h"
#include "libraries/RecentList.h"
#include "libraries/ResourceGrid.h"
#include "libraries/ResourceMenu.h"
#include "services/CMultiLanguage.h"
#include "services/FileUtility.h"
#include "services/PlainText.h"
#include "services/TkbNowSystemConfig.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>

extern CMultiLanguage *gLanguage;

namespace {

QString text(const char *section, const char *key)
{
    return gLanguage ? gLanguage->getLangStr(QLatin1String(section), QLatin1String(key), QStringLiteral("???"))
                     : QStringLiteral("???");
}

QPixmap objectThumbnail(const QString &path)
{
    CFileOpen reader;
    FigureContainer *object = reader.OpenEdfFile(path);
    QPixmap thumb(120, 118);
    thumb.fill(Qt::white);
    if (!object)
        return thumb;
    if (object->isFlash() || object->isAudioVideo())
        static_cast<MediaPlay *>(object)->ReInit();
    const QRectF r = object->getOnDrawSizeRect();
    if (r.width() >= 1 && r.height() >= 1) {
        // Drawn straight at the thumbnail's size: an object as large as a
        // file may make it would need a picture of that size first.
        object->toMove(float(-r.x()), float(-r.y()));
        QPainter p(&thumb);
        p.scale(120.0 / r.width(), 118.0 / r.height());
        object->toDraw(&p, false, nullptr);
    }
    if (object->isAnimation()) {
        if (QWidget *label = static_cast<Animation *>(object)->getFoLabel())
            label->hide();
    }
    delete object;
    return thumb;
}

QPixmap mediaThumbnail(const QString &path)
{
    QPixmap thumb = QPixmap(QStringLiteral(":/Other/FlashAndVideo.png")).scaled(120, 118);
    if (thumb.isNull()) {
        thumb = QPixmap(120, 118);
        thumb.fill(Qt::lightGray);
    }
    QPainter p(&thumb);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    ResolvedFont::setOn(&p, font);
    p.setPen(QColor(255, 0, 0));
    const QString name = FileUtility::getNameFromPath(path);
    p.drawText((120 - p.fontMetrics().horizontalAdvance(name)) / 2, 118 / 2 + 10, name);
    return thumb;
}

} // namespace

QStringList libraryFolderFiles(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    QStringList out;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &f : files)
        out << f.absoluteFilePath();
    return out;
}

// ------------------------------------------------------------ LibraryPick

namespace LibraryPick {

void arm(const QString &path, bool refreshCursor)
{
    CLibraryBoard *board = CLibraryBoard::current();
    if (TkbNowSystemConfig *cfg = board->config()) {
        cfg->nowMode = 1;
        cfg->nowKind = 18;
        cfg->lastDrawKind = 18;
        cfg->resourceFilePath = path;
    }
    if (refreshCursor)
        board->toSetMouseCurosr();
}

void drop(const QString &path, bool refreshCursor, const QPoint &global)
{
    CLibraryBoard *board = CLibraryBoard::current();
    if (!board->isInPaintbox())
        return;
    arm(path, refreshCursor);
    board->paintResource(global.x(), global.y());
}

}

// ------------------------------------------------------------- ResourceArea

ResourceArea::ResourceArea(QWidget *parent)
    : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ResourceArea::resizeEvent(QResizeEvent *)
{
    emit resize();
}

// ------------------------------------------------------------------ PhotoUI

PhotoUI::Thumb PhotoUI::thumbKind(const QString &path)
{
    const QString ext = CCommonUse::getFileExt(path);
    if (ext == QLatin1String("edf"))
        return ObjectThumb;
    static const QStringList media = {QStringLiteral("swf"), QStringLiteral("avi"), QStringLiteral("mpg"),
                                      QStringLiteral("mov"), QStringLiteral("mpeg"), QStringLiteral("dat"),
                                      QStringLiteral("mp3"), QStringLiteral("wav")};
    return media.contains(ext) ? MediaThumb : PictureThumb;
}

PhotoUI::PhotoUI(QWidget *parent, PhotoManage *manager)
    : QWidget(parent)
    , m_icon(new QueuedIcon(this))
    , m_manager(manager)
{
    resize(140, 138);
    m_label = new QLabel(this);
    m_label->setGeometry(10, 10, 120, 118);
    m_label->setFrameStyle(QFrame::Panel);
    setSelect(false);
    m_menu = new QMenu;
    m_del = m_menu->addAction(text("ResourceMenu", "del"));
    connect(m_del, &QAction::triggered, this, &PhotoUI::OnCall_Del);
    connect(m_icon, &QueuedIcon::taken, this, [this](const QImage &thumb) {
        if (!thumb.isNull())
            m_label->setPixmap(QPixmap::fromImage(thumb));
    });
}

PhotoUI::~PhotoUI()
{
    delete m_menu;
}

void PhotoUI::setFilePath(const QString &path)
{
    m_path = path;
    setToolTip(PlainText::toolTip(FileUtility::getNameFromPath(path)));
    m_icon->clear();
    switch (thumbKind(path)) {
    case ObjectThumb:
        m_label->setPixmap(objectThumbnail(path));
        break;
    case MediaThumb:
        m_label->setPixmap(mediaThumbnail(path));
        break;
    case PictureThumb: {
        // Read as the kind the suffix names, within the picture bounds; any
        // other file keeps an empty label. A still picture's thumbnail is
        // made in the render queue's worker at thumbnail size once the cell
        // is first shown, and the label filled in when it is ready: a folder
        // of camera photographs lists at once.
        const PictureReader::Kind suffixKind = PictureReader::kindOfSuffix(path);
        if (suffixKind == PictureReader::Kind::None)
            break;
        if (suffixKind == PictureReader::Kind::Gif) {
            PictureReader::Kind kind = PictureReader::Kind::None;
            QByteArray bytes;
            if (PictureReader::readFile(path, &kind, &bytes) != PictureReader::Status::Ok)
                break;
            const PictureReader::Info info = PictureReader::inspect(bytes, kind);
            if (info.status != PictureReader::Status::Ok)
                break;
            if (info.frames > 1) {
                QMovie *movie = PictureReader::movie(bytes, m_label);
                movie->setScaledSize(QSize(120, 118));
                m_label->setMovie(movie);
                movie->start();
                break;
            }
        }
        m_icon->reset("thumb", path, QSize(120, 118), [path]() -> QImage {
            const QImage picture = PictureReader::decodeFileScaled(path, QSize(240, 236));
            if (picture.isNull())
                return picture;
            return picture.scaled(120, 118, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        });
        break;
    }
    }
}

bool PhotoUI::thumbPending() const
{
    return m_icon->pending();
}

void PhotoUI::paintEvent(QPaintEvent *)
{
    // Shown: its thumbnail is asked for.
    if (m_icon->pending())
        m_icon->request();
}

void PhotoUI::setSelect(bool selected)
{
    m_selected = selected;
    m_label->setLineWidth(selected ? 2 : 0);
    m_label->setStyleSheet(selected ? QStringLiteral("color: rgb(255, 0, 0);") : QString());
}

void PhotoUI::setMenuAble(bool enabled)
{
    m_del->setEnabled(enabled);
}

void PhotoUI::mousePressEvent(QMouseEvent *)
{
    GridCells::selectOnly(m_list, this);
    if (m_manager)
        m_manager->addRecent(m_path);
    LibraryPick::arm(m_path, true);
}

void PhotoUI::mouseReleaseEvent(QMouseEvent *event)
{
    LibraryPick::drop(m_path, true, mapToGlobal(event->position().toPoint()));
}

void PhotoUI::contextMenuEvent(QContextMenuEvent *event)
{
    m_del->setText(text("ResourceMenu", "del"));
    m_menu->exec(event->globalPos());
}

void PhotoUI::OnCall_Del()
{
    FileUtility::delFile(m_path);
    QString path = m_path;
    if (m_manager) {
        m_manager->delRecent(path);
        m_manager->emitdel(path);
    }
}

// -------------------------------------------------------------- PhotoManage

PhotoManage::PhotoManage(QObject *parent, QTreeWidget *tree)
    : QObject(parent)
    , m_tree(tree)
{
}

PhotoManage::~PhotoManage()
{
    saveRecent();
    delete m_recent;
    delete m_cells;
}

void PhotoManage::saveRecent()
{
    if (m_recent && !m_recentFile.isEmpty())
        RecentList::write(m_recentFile, *m_recent);
}

void PhotoManage::Init(ResourceArea *area)
{
    m_area = area;
    connect(area, &ResourceArea::resize, this, &PhotoManage::AutoRow);
}

void PhotoManage::toSetPath(const QString &root, const QString &recentFile)
{
    m_root = root;
    m_recentFile = recentFile;
}

bool PhotoManage::InitTree()
{
    m_tree->setHeaderHidden(true);
    if (!QFileInfo(m_root).isDir())
        return false;
    m_rootItem = nullptr;
    m_recentItem = nullptr;
    m_menu = new PhotoMenu(m_tree, this);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QTreeWidget::clicked, this, &PhotoManage::press);
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, &PhotoManage::contextAction);
    connect(m_menu, &PhotoMenu::reset, this, &PhotoManage::reset);
    connect(m_menu, &PhotoMenu::refresh, this, &PhotoManage::refresh);
    connect(this, &PhotoManage::del, this, &PhotoManage::delUI);
    m_cells = new QList<PhotoUI *>;
    if (m_mode == 0) {
        m_recent = new QList<QString>;
        if (!m_recentFile.isEmpty())
            *m_recent = RecentList::read(m_recentFile);
    }
    refresh();
    return true;
}

void PhotoManage::refresh()
{
    if (!m_cells)
        return;
    reset();
    m_tree->clear();
    const QIcon folder = QFileIconProvider().icon(QFileIconProvider::Folder);
    m_rootItem = new QTreeWidgetItem;
    m_rootItem->setText(0, text("ResourceTree", m_mode == 1 ? "multimedia" : "pictures"));
    m_rootItem->setIcon(0, folder);
    m_tree->addTopLevelItem(m_rootItem);
    FileUtility::addNode(m_root, m_rootItem);
    m_recentItem = nullptr;
    if (m_mode == 0) {
        m_recentItem = new QTreeWidgetItem;
        m_recentItem->setText(0, text("ResourceTree", "recentUse"));
        m_recentItem->setIcon(0, folder);
        m_rootItem->addChild(m_recentItem);
    }
    m_tree->expandAll();
    // A folder deleted behind the grid's back is no longer shown.
    if (!m_current.isEmpty() && !QFileInfo(m_current).isDir())
        m_current.clear();
    resetUI();
}

void PhotoManage::press()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item || !m_menu)
        return;
    reset();
    m_menuBtn = placeMenuButton(m_tree, m_menu);

    if (item->text(0) == text("ResourceTree", "recentUse")) {
        m_current.clear();
        resetRecentUI();
        return;
    }
    const QString path = FileUtility::getPathFromNode(m_tree, m_root);
    if (path == m_current)
        return;
    m_current = path;
    resetUI();
}

void PhotoManage::contextAction(const QPoint &pos)
{
    if (m_menu && m_tree->itemAt(pos))
        m_menu->exec(QCursor::pos());
}

void PhotoManage::reset()
{
    removeMenuButton(m_tree, m_menuBtn);
}

void PhotoManage::resetUI()
{
    if (!m_cells)
        return;
    GridCells::showFolder(m_cells, m_area, this, m_current);
    AutoRow();
}

void PhotoManage::resetRecentUI()
{
    if (!m_recent || !m_cells)
        return;
    clear();
    GridCells::fill(m_cells, m_area, this, QStringList(*m_recent));
    for (PhotoUI *cell : *m_cells)
        cell->setMenuAble(false);
    AutoRow();
}

void PhotoManage::clear()
{
    GridCells::clear(m_cells, m_area);
}

void PhotoManage::AutoRow()
{
    GridCells::layOut(m_cells, m_area, ResourceGrid::pictureHeight, false);
}

void PhotoManage::emitdel(QString &path)
{
    emit del(path);
}

void PhotoManage::delUI(QString &path)
{
    GridCells::drop(m_cells, path);
    AutoRow();
}

// The list is also written as it changes, so a run that ends without
// closing the main window keeps it.
void PhotoManage::addRecent(const QString &path)
{
    if (!m_recent || m_recent->contains(path))
        return;
    RecentList::add(*m_recent, path);
    saveRecent();
}

void PhotoManage::delRecent(const QString &path)
{
    if (!m_recent || !m_recent->contains(path))
        return;
    RecentList::remove(*m_recent, path);
    saveRecent();
}

void PhotoManage::LoadLanguage()
{
    if (!QFileInfo(m_root).isDir())
        return;
    if (!m_cells) {
        // The library was inactive (no root before): build it now.
        InitTree();
        return;
    }
    m_current.clear();
    if (!m_recentFile.isEmpty() && m_recent)
        m_recent->clear();
    refresh();
    if (m_menu)
        m_menu->LoadLanguage();
}

void PhotoManage::ReCreateMenu()
{
    if (!m_menu)
        return;
    reset();
    delete m_menu;
    m_menu = new PhotoMenu(m_tree, this);
    connect(m_menu, &PhotoMenu::reset, this, &PhotoManage::reset);
    connect(m_menu, &PhotoMenu::refresh, this, &PhotoManage::refresh);
}

static bool isAtOrBelow(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

void PhotoManage::folderMoved(const QString &from, const QString &to)
{
    if (!m_current.isEmpty() && isAtOrBelow(m_current, from))
        m_current = to + m_current.mid(from.size());
}

void PhotoManage::folderGone(const QString &folder)
{
    if (!m_current.isEmpty() && isAtOrBelow(m_current, folder))
        m_current.clear();
}
