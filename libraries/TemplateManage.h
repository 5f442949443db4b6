#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

class MenuBtn;
class QAction;
class QMenu;
class QueuedIcon;
class QTreeWidget;
class QTreeWidgetItem;
class ResourceArea;
class TemplateManage;
class TemplateMenu;

// One lesson template of the grid: its first page as a 140 x 108 thumbnail,
// read and drawn by the render queue off the board's thread once the cell is
// first shown (a light frame stands in until then). A protected template
// shows a lock instead of its page.
class TemplateUI : public QWidget
{
    Q_OBJECT
public:
    TemplateUI(QWidget *parent, TemplateManage *manager);
    ~TemplateUI() override;

    void setList(QList<TemplateUI *> *list) { m_list = list; }
    void setFilePath(const QString &path);
    void setSelect(bool selected) { m_selected = selected; }

    QString filePath() const { return m_path; }
    // The first page at thumbnail size, as the cell shows it; null until the
    // render queue has made it.
    QImage picture() const { return m_page; }
    // Whether the page is still to come from the render queue.
    bool isRenderingAside() const;
    bool isSelected() const { return m_selected; }
    bool isLocked() const { return m_locked; }
    QAction *deleteAction() const { return m_del; }

public slots:
    void OnCall_Del();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *) override {}
    void mouseMoveEvent(QMouseEvent *) override {}
    void paintEvent(QPaintEvent *) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString m_path;
    bool m_selected = false;
    bool m_locked = false;
    QList<TemplateUI *> *m_list = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_del = nullptr;
    QImage m_page; // the first page, already at thumbnail size
    QueuedIcon *m_icon = nullptr;
    TemplateManage *m_manager = nullptr;
};

// The template library: the folder tree over the template root and the grid
// of the folder clicked last.
class TemplateManage : public QObject
{
    Q_OBJECT
public:
    static QString rootPath;
    static void toSetRootPath(const QString &path) { rootPath = path; }

    TemplateManage(QObject *parent, QTreeWidget *tree);
    ~TemplateManage() override;

    void Init(ResourceArea *area);
    bool InitTree();
    void refresh();
    void resetUI();
    void clear();
    void LoadLanguage();
    void ReCreateMenu();
    QString getCurrentPath() const { return m_current; }

    const QList<TemplateUI *> cells() const { return m_cells ? *m_cells : QList<TemplateUI *>(); }
    TemplateMenu *menu() const { return m_menu; }
    MenuBtn *menuButton() const { return m_menuBtn; }
    bool isActive() const { return m_cells != nullptr; }

signals:
    void delpath(QString &path);

public slots:
    void press();
    void contextAction(const QPoint &pos);
    void reset();
    void AutoRow();
    void emitdel(QString &path);
    void delUI(QString &path);

private:
    QTreeWidget *m_tree = nullptr;
    MenuBtn *m_menuBtn = nullptr;
    TemplateMenu *m_menu = nullptr;
    QTreeWidgetItem *m_rootItem = nullptr;
    QList<TemplateUI *> *m_cells = nullptr;
    ResourceArea *m_area = nullptr;
    QString m_current;
};
