#include "libraries/LocalBrowser.h"

#include "document/PictureReader.h"
#include "document/RenderQueue.h"
#include "document/StoredPicture.h"
#include "libraries/LibraryBoard.h"
#include "document/QueuedIcon.h"
#include "services/OSInfo.h"
#include "services/PlainText.h"
#include "services/TkbNowSystemConfig.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QTimer>
#include <QUrl>

std::function<bool(const QString &)> CFileIcon::openWithSystem = [](const QString &path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
};

std::function<bool(QProcess &, const QString &, const QStringList &)> CFileIcon::startProgram =
    [](QProcess &process, const QString &program, const QStringList &arguments) {
        process.start(program, arguments, QIODevice::ReadWrite);
        return process.waitForStarted(30000);
    };

// ----------------------------------------------------------------- CFileIcon

// A key of a launcher's "Desktop Entry" group, as written. A general INI
// reader would take the quotes of an Exec line apart and cut it at ";".
static QString desktopEntryValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inGroup || line.startsWith(QLatin1Char('#')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

CFileIcon::CFileIcon(QWidget *parent)
    : QWidget(parent)
    , m_icon(new QueuedIcon(this))
{
    connect(m_icon, &QueuedIcon::taken, this, &CFileIcon::takeIcon);
}

CFileIcon::~CFileIcon()
{
    delete m_movie;
    delete m_movieLabel;
}

bool CFileIcon::iconPending() const
{
    return m_icon->pending();
}

void CFileIcon::acceptFileName(const QString &path, int width, int height)
{
    m_path = path;
    m_iconWidth = width;
    m_iconHeight = height;
    setToolTip(PlainText::toolTip(path));
    // A still picture's icon is made once, in the render queue's worker, at
    // icon size, when the entry is first shown: a folder of camera photos
    // lists at once and fills its icons in. Only a file whose suffix names
    // a picture kind is read, as that kind; any other file gets its icon
    // and its content is never decoded.
    m_picture = QPixmap();
    m_isPicture = false;
    m_icon->clear();
    const PictureReader::Kind suffixKind = PictureReader::kindOfSuffix(path);
    if (suffixKind == PictureReader::Kind::Gif) {
        PictureReader::Kind kind = PictureReader::Kind::None;
        QByteArray bytes;
        if (PictureReader::readFile(path, &kind, &bytes) == PictureReader::Status::Ok) {
            const PictureReader::Info info = PictureReader::inspect(bytes, kind);
            if (info.status == PictureReader::Status::Ok && info.frames >= 2) {
                m_movie = PictureReader::movie(bytes);
                m_isPicture = true;
                m_movieLabel = new QLabel(this);
                m_movie->setScaledSize(QSize(m_iconWidth, m_iconHeight));
                m_movieLabel->setAlignment(Qt::AlignCenter);
                m_movieLabel->setGeometry(this->width() / 2 - m_iconWidth / 2, this->height() / 2, m_iconWidth,
                                          m_iconHeight);
                m_movieLabel->setBackgroundRole(QPalette::Dark);
                m_movieLabel->setAutoFillBackground(true);
                m_movieLabel->setMovie(m_movie);
                m_movie->start();
            }
        }
    }
    if (!m_isPicture && suffixKind != PictureReader::Kind::None && QFileInfo(path).isFile()) {
        m_isPicture = true;
        const QSize hint = m_item ? m_item->sizeHint() : QSize(100, 100);
        // Read reduced as Insert Picture reads it, so that an entry is a
        // picture exactly when a press on it places one.
        m_icon->reset("icon", path, hint, [path, hint]() -> QImage {
            return PictureReader::decodeFileScaled(
                path, [hint](const PictureReader::Info &whole) -> std::optional<QSize> {
                    return whole.size.isValid() ? shrunkSize(whole.size, hint) : QSize();
                });
        });
    }
    if (!m_isPicture)
        m_picture = iconPixmap();
    update();
}

void CFileIcon::takeIcon(const QImage &icon)
{
    if (icon.isNull()) {
        // Not a picture of the kind its name says.
        m_isPicture = false;
        m_picture = iconPixmap();
    } else {
        m_picture = QPixmap::fromImage(icon);
    }
    update();
}

QPixmap CFileIcon::iconPixmap()
{
    analyticalFile();
    QIcon icon;
    if (m_launch == 2) {
        // A launcher's icon name comes from the file: a picture file it
        // names is read as its suffix says; a bare name is looked up in the
        // icon theme and the system's picture folder, never outside them.
        const QString name = desktopEntryValue(m_path, QStringLiteral("Icon"));
        const QPixmap named = getPixmap(name);
        if (!named.isNull())
            return named.scaled(QSize(m_iconWidth, m_iconHeight), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!name.isEmpty() && !name.contains(QLatin1Char('/'))) {
            icon = QIcon::fromTheme(name, QIcon());
            if (icon.isNull()) {
                const QPixmap system = getPixmap(QStringLiteral("/usr/share/pixmaps/") + name);
                if (!system.isNull())
                    return system.scaled(QSize(m_iconWidth, m_iconHeight), Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation);
            }
        }
    } else {
        icon = QFileIconProvider().icon(QFileInfo(m_path));
    }
    return icon.pixmap(QSize(m_iconWidth, m_iconHeight), QIcon::Normal, QIcon::Off);
}

void CFileIcon::analyticalFile()
{
    const QFileInfo info(m_path);
    if (info.isExecutable())
        m_launch = 1;
    if (info.suffix() == QLatin1String("desktop"))
        m_launch = 2;
}

QPixmap CFileIcon::getPixmap(const QString &path)
{
    return QPixmap::fromImage(PictureReader::decodeFile(path));
}

QSize CFileIcon::shrunkSize(const QSize &picture, const QSize &hint)
{
    if (picture.width() <= hint.width() && picture.height() <= hint.height())
        return picture;
    int qx = (2 * picture.width()) / hint.width();
    int qy = (2 * picture.height()) / hint.height();
    if (qx == 0)
        qx = 1;
    if (qy == 0)
        qy = 1;
    return QSize(picture.width() / qx, picture.height() / qy);
}

void CFileIcon::paintEvent(QPaintEvent *)
{
    if (m_movieLabel)
        return;
    if (!QFileInfo(m_path).isFile()) {
        // The file went since the listing: its row goes, once.
        if (m_item) {
            QListWidgetItem *item = m_item;
            m_item = nullptr;
            if (auto *list = qobject_cast<QListWidget *>(item->listWidget()))
                if (auto *grid = dynamic_cast<CListWidget *>(list))
                    grid->forget(this);
            delete item;
            deleteLater();
        }
        return;
    }
    if (!m_isPicture)
        analyticalFile();
    if (m_icon->pending()) {
        // Shown: its icon is asked for, and a light frame drawn meanwhile.
        m_icon->request();
        if (m_picture.isNull()) {
            QPainter p(this);
            StoredPicture::drawPlaceholder(&p, QRectF(width() / 2 - m_iconWidth / 2, height() / 2 - m_iconHeight / 2,
                                                      m_iconWidth - 1, m_iconHeight - 1));
            return;
        }
    }
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(width() / 2 - m_picture.width() / 2, height() / 2 - m_picture.height() / 2, m_picture);
}

void CFileIcon::mousePressEvent(QMouseEvent *)
{
    CLibraryBoard *board = CLibraryBoard::current();
    TkbNowSystemConfig *cfg = board->config();
    if (cfg) {
        if (m_isPicture) {
            cfg->resourceFilePath = m_path;
            cfg->LoadKindActionIndex(18);
        } else {
            cfg->LoadKindActionIndex(71);
        }
    }
    if (m_item && m_item->listWidget())
        m_item->listWidget()->setCurrentItem(m_item);
}

void CFileIcon::mouseDoubleClickEvent(QMouseEvent *event)
{
    analyticalFile();
    if (OSInfo::isMac())
        deskTopForMac(event);
    else
        deskTopForLinux(event);
}

void CFileIcon::deskTopForMac(QMouseEvent *)
{
    if (QFileInfo::exists(m_path))
        openWithSystem(m_path);
}

void CFileIcon::deskTopForLinux(QMouseEvent *event)
{
    if (m_isPicture || event->button() != Qt::LeftButton)
        return;
    const QFileInfo info(m_path);
    if (m_launch == 2) {
        // A launcher runs only when the user made it executable, as the
        // desktop itself asks; its command line is split here and never
        // handed to a shell.
        if (!info.isExecutable())
            return;
        const QString exec = desktopEntryValue(m_path, QStringLiteral("Exec"));
        QStringList args = QProcess::splitCommand(exec);
        if (args.isEmpty())
            return;
        if (m_desktopProcess.state() != QProcess::NotRunning) {
            m_desktopProcess.kill();
            m_desktopProcess.waitForFinished(3000);
        }
        const QString program = args.takeFirst();
        startProgram(m_desktopProcess, program, args);
    } else if (m_launch == 1) {
        if (m_exeProcess.state() != QProcess::NotRunning) {
            m_exeProcess.kill();
            m_exeProcess.waitForFinished(3000);
        }
        startProgram(m_exeProcess, info.absoluteFilePath(), {});
    } else {
        openWithSystem(m_path);
    }
}

// --------------------------------------------------------------- CListWidget

CListWidget::CListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setResizeMode(QListView::Adjust);
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setLayoutMode(QListView::Batched);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::SingleSelection);
    m_entries = new QList<CFileIcon *>;
}

CListWidget::~CListWidget()
{
    delete m_entries;
}

void CListWidget::insertWidget(const QString &folder)
{
    if (count() > 0)
        clear(); // the item widgets go with their rows
    const int n = int(m_entries->size());
    for (int i = 0; i < n; ++i) {
        CFileIcon *entry = m_entries->takeFirst();
        // clear() above has scheduled each entry's deletion; end its
        // programs now, as the entry ends.
        delete entry;
    }
    const QFileInfoList listing = QDir(folder).entryInfoList({QStringLiteral("*")});
    for (const QFileInfo &info : listing) {
        if (!info.isFile())
            continue;
        auto *item = new QListWidgetItem(this);
        item->setSizeHint(QSize(100, 100));
        auto *entry = new CFileIcon(this);
        m_entries->append(entry);
        item->setTextAlignment(Qt::AlignBottom);
        item->setText(info.absoluteFilePath());
        entry->acceptItem(item);
        entry->acceptFileName(info.absoluteFilePath(), 50, 50);
        setItemWidget(item, entry);
        entry->show();
        m_lastItem = item;
        m_lastEntry = entry;
    }
}

// ----------------------------------------------------------------- CTreeView

CTreeView::CTreeView(QWidget *parent)
    : QTreeView(parent)
{
    m_model = new QFileSystemModel;
    m_model->setRootPath(QString());
    m_model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setModel(m_model);
    setHeaderHidden(true);
    hideColumn(1);
    hideColumn(2);
    hideColumn(3);
    connect(this, &QTreeView::clicked, this, &CTreeView::setModelIndex);
}

CTreeView::~CTreeView()
{
    setModel(nullptr);
    delete m_model;
}

void CTreeView::setModelIndex(const QModelIndex &index)
{
    const QString path = m_model->filePath(index);
    if (!m_list)
        return;
    m_list->insertWidget(path);
}
