#pragma once

#include <QList>
#include <QObject>
#include <QScrollArea>
#include <QString>
#include <QWidget>

class MenuBtn;
class PhotoManage;
class PhotoMenu;
class QAction;
class QLabel;
class QMenu;
class QueuedIcon;
class QTreeWidget;
class QTreeWidgetItem;

// The scroll area of a thumbnail grid: no horizontal bar; every resize is
// passed on as resize() so the grid is laid out again.
class ResourceArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit ResourceArea(QWidget *parent);

signals:
    void resize();

protected:
    void resizeEvent(QResizeEvent *) override;
};

// Hands a picked library file to the board's resource-item tool.
namespace LibraryPick {
void arm(const QString &path, bool refreshCursor);
// On a release over the main canvas: arm again and place at the screen point.
void drop(const QString &path, bool refreshCursor, const QPoint &global);
}

// One picture or multimedia file of the grid, as a 140 x 138 thumbnail.
class PhotoUI : public QWidget
{
    Q_OBJECT
public:
    // How a file is shown: a stored object drawn, the media placeholder, or
    // the file's own picture.
    enum Thumb { ObjectThumb, MediaThumb, PictureThumb };
    static Thumb thumbKind(const QString &path);

    PhotoUI(QWidget *parent, PhotoManage *manager);
    ~PhotoUI() override;

    void setList(QList<PhotoUI *> *list) { m_list = list; }
    void setFilePath(const QString &path);
    void setSelect(bool selected);
    void setMenuAble(bool enabled);

    QString filePath() const { return m_path; }
    bool isSelected() const { return m_selected; }
    QLabel *label() const { return m_label; }
    // Whether a picture's thumbnail is still to come from the render queue.
    bool thumbPending() const;
    QAction *deleteAction() const { return m_del; }

public slots:
    void OnCall_Del();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *) override {}
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    QString m_path;
    QueuedIcon *m_icon = nullptr;
    QAction *m_del = nullptr;
    bool m_selected = false;
    QList<PhotoUI *> *m_list = nullptr;
    QLabel *m_label = nullptr;
    QMenu *m_menu = nullptr;
    PhotoManage *m_manager = nullptr;
};

// The picture library (mode 0, with its recent-use list) or the multimedia
// library (mode 1): a folder tree over the library root and the grid of the
// folder clicked last.
class PhotoManage : public QObject
{
    Q_OBJECT
public:
    PhotoManage(QObject *parent, QTreeWidget *tree);
    ~PhotoManage() override;

    void Init(ResourceArea *area);
    void setMode(short mode) { m_mode = mode; }
    short getMode() const { return m_mode; }
    void toSetPath(const QString &root, const QString &recentFile);
    bool InitTree();
    QString getRootPath() const { return m_root; }
    QString getCurrentPath() const { return m_current; }
    void setCurrentPath(const QString &path) { m_current = path; }

    void resetRecentUI();
    void clear();
    void emitdel(QString &path);
    void addRecent(const QString &path);
    void delRecent(const QString &path);
    void LoadLanguage();
    void ReCreateMenu();

    // A folder was renamed or deleted: the grid's folder follows it (or is
    // forgotten) when it is that folder or lies below it.
    void folderMoved(const QString &from, const QString &to);
    void folderGone(const QString &folder);

    // For the main window and tests.
    const QList<PhotoUI *> cells() const { return m_cells ? *m_cells : QList<PhotoUI *>(); }
    const QList<QString> recent() const { return m_recent ? *m_recent : QList<QString>(); }
    PhotoMenu *menu() const { return m_menu; }
    MenuBtn *menuButton() const { return m_menuBtn; }
    QTreeWidgetItem *recentItem() const { return m_recentItem; }
    QTreeWidget *tree() const { return m_tree; }
    bool isActive() const { return m_cells != nullptr; }

signals:
    void del(QString &path);

public slots:
    void press();
    void contextAction(const QPoint &pos);
    void reset();
    void refresh();
    void resetUI();
    void AutoRow();
    void delUI(QString &path);

private:
    void saveRecent();

    short m_mode = 0;
    QTreeWidget *m_tree = nullptr;
    MenuBtn *m_menuBtn = nullptr;
    PhotoMenu *m_menu = nullptr;
    QTreeWidgetItem *m_rootItem = nullptr;
    QTreeWidgetItem *m_recentItem = nullptr;
    QList<PhotoUI *> *m_cells = nullptr;
    ResourceArea *m_area = nullptr;
    QString m_current;
    QList<QString> *m_recent = nullptr;
    QString m_root;
    QString m_recentFile;
};
