#pragma once

#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

class PhotoManage;
class QTreeWidget;
class QTreeWidgetItem;
class Ui_AddDirDialog;
class Ui_RenameDialog;

// The questions the folder commands ask the user. Each defaults to the real
// modal dialog; tests answer them in its place.
namespace LibraryAsk {
// The name typed in the new-folder (rename false) or rename dialog; false
// when the dialog was cancelled.
extern std::function<bool(QWidget *parent, bool rename, QString *name)> askName;
// The delete confirmation; true for OK.
extern std::function<bool()> confirmDelete;
// A file to import ("" when cancelled).
extern std::function<QString(QWidget *parent, const QString &title, const QString &filter)> chooseFile;
// A folder to import from or export to ("" when cancelled).
extern std::function<QString(QWidget *parent)> chooseFolder;
void restoreDefaults();
}

// Whether copying `source` into `target` would copy a folder into itself:
// target is the source or lies below it.
bool libraryCopyLoops(const QString &source, const QString &target);

// A library tree's folder menu; setEnable() decides, for the tree's current
// item, which commands are available.
class ResourceMenu : public QMenu
{
    Q_OBJECT
public:
    explicit ResourceMenu(QWidget *parent) : QMenu(parent) {}
    virtual void setEnable() = 0;
    QAction *exec(const QPoint &pos, QAction *at = nullptr);
};

// The folder menu of the picture and the multimedia library.
class PhotoMenu : public ResourceMenu
{
    Q_OBJECT
public:
    PhotoMenu(QWidget *tree, PhotoManage *manager);
    void InitMenu();
    void LoadLanguage();
    void setEnable() override;
    QList<QAction *> commands() const;

signals:
    void reset();
    void refresh();

public slots:
    void OnCall_New();
    void OnCall_Del();
    void OnCall_Rename();
    void OnCall_Refresh();
    void OnCall_ImportFile();
    void OnCall_ImportDir();

private:
    QTreeWidget *m_tree = nullptr;
    PhotoManage *m_manager = nullptr;
    QAction *m_new = nullptr;
    QAction *m_del = nullptr;
    QAction *m_rename = nullptr;
    QAction *m_refresh = nullptr;
    QAction *m_importFile = nullptr;
    QAction *m_importDir = nullptr;
};

// The folder menu of the template library.
class TemplateMenu : public ResourceMenu
{
    Q_OBJECT
public:
    explicit TemplateMenu(QWidget *tree);
    void InitMenu();
    void LoadLanguage();
    void setEnable() override;
    QList<QAction *> commands() const;

signals:
    void reset();

public slots:
    void OnCall_New();
    void OnCall_Del();
    void OnCall_ImportFile();
    void OnCall_ImportDir();
    void OnCall_ExportDir();

private:
    QTreeWidget *m_tree = nullptr;
    QAction *m_new = nullptr;
    QAction *m_del = nullptr;
    QAction *m_importFile = nullptr;
    QAction *m_importDir = nullptr;
    QAction *m_exportDir = nullptr;
};

class PressBtn : public QPushButton
{
public:
    explicit PressBtn(QWidget *parent) : QPushButton(parent) {}
    void setPressMenu(ResourceMenu *menu) { m_menu = menu; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    ResourceMenu *m_menu = nullptr;
};

// The small button right of the clicked tree item's text that opens the
// folder menu.
class MenuBtn : public QWidget
{
public:
    explicit MenuBtn(QWidget *parent);
    void Init();
    void setBtn(int textWidth, ResourceMenu *menu);
    PressBtn *button() const { return m_button; }

private:
    PressBtn *m_button = nullptr;
    ResourceMenu *m_menu = nullptr;
};

// Puts a new pop-up button on the tree's current item for the menu.
MenuBtn *placeMenuButton(QTreeWidget *tree, ResourceMenu *menu);
// Deletes the tree's pop-up button, if any, and forgets it.
void removeMenuButton(QTreeWidget *tree, MenuBtn *&button);

class AddDirDialog : public QDialog
{
public:
    explicit AddDirDialog(QWidget *parent);
    ~AddDirDialog() override;
    void LoadLanguage();
    QString getText() const;

private:
    Ui_AddDirDialog *ui;
};

class RenameDialog : public QDialog
{
public:
    explicit RenameDialog(QWidget *parent);
    ~RenameDialog() override;
    void LoadLanguage();
    QString getText() const;

private:
    Ui_RenameDialog *ui;
};
