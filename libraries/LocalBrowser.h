#pragma once

#include <QListWidget>
#include <QModelIndex>
#include <QPixmap>
#include <QProcess>
#include <QString>
#include <QTreeView>
#include <QWidget>

#include <functional>

class CListWidget;
class QueuedIcon;
class QFileSystemModel;
class QLabel;
class QListWidgetItem;
class QMovie;

// One file of the local browser's grid: its picture (or icon), a press arms
// a picture for the board, a double click opens or starts the file.
class CFileIcon : public QWidget
{
public:
    explicit CFileIcon(QWidget *parent);
    ~CFileIcon() override;

    void acceptItem(QListWidgetItem *item) { m_item = item; }
    void acceptFileName(const QString &path, int width, int height);
    void analyticalFile();
    // The picture of a file whose suffix names a picture kind, read as that
    // kind; null for any other file.
    static QPixmap getPixmap(const QString &path);
    // What the entry shows: a picture's icon once the render queue has made
    // it (null until then), or the file's icon.
    QPixmap shownPixmap() const { return m_picture; }
    // Whether a picture's icon is still to come.
    bool iconPending() const;
    bool isPicture() const { return m_isPicture; }
    void deskTopForMac(QMouseEvent *event);
    void deskTopForLinux(QMouseEvent *event);

    QString path() const { return m_path; }
    int launchKind() const { return m_launch; }
    QListWidgetItem *item() const { return m_item; }
    QLabel *movieLabel() const { return m_movieLabel; }
    // Scale of a picture larger than the item's 100 x 100 hint: each side
    // divided by its own quotient (never 0).
    static QSize shrunkSize(const QSize &picture, const QSize &hint = QSize(100, 100));

    // How a file is opened or run; tests watch these in place of starting
    // anything. Each returns whether it started.
    static std::function<bool(const QString &path)> openWithSystem;
    static std::function<bool(QProcess &process, const QString &program, const QStringList &arguments)>
        startProgram;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap iconPixmap();
    void takeIcon(const QImage &icon);

    QString m_path;
    QPixmap m_picture;
    bool m_isPicture = false;
    QListWidgetItem *m_item = nullptr;
    int m_iconWidth = 50;
    int m_iconHeight = 50;
    QMovie *m_movie = nullptr;
    QLabel *m_movieLabel = nullptr;
    QProcess m_exeProcess;
    QProcess m_desktopProcess;
    int m_launch = 0;
    QueuedIcon *m_icon = nullptr;
};

// The file grid of the local browser.
class CListWidget : public QListWidget
{
public:
    explicit CListWidget(QWidget *parent);
    ~CListWidget() override;

    void insertWidget(const QString &folder);
    QList<CFileIcon *> entries() const { return *m_entries; }
    // An entry whose file vanished took its row out: forget it.
    void forget(CFileIcon *entry) { m_entries->removeAll(entry); }

private:
    QList<CFileIcon *> *m_entries = nullptr;
    QListWidgetItem *m_lastItem = nullptr;
    CFileIcon *m_lastEntry = nullptr;
};

// The folder tree of the local browser: the whole file system, folders only.
class CTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit CTreeView(QWidget *parent);
    ~CTreeView() override;

    void listWidgetaccess(CListWidget *list) { m_list = list; }
    QFileSystemModel *fileModel() const { return m_model; }

public slots:
    void setModelIndex(const QModelIndex &index);

private:
    QFileSystemModel *m_model = nullptr;
    CListWidget *m_list = nullptr;
};
