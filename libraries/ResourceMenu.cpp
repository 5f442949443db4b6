#include "libraries/ResourceMenu.h"

#include "libraries/PhotoManage.h"
#include "libraries/TemplateManage.h"
#include "services/CMultiLanguage.h"
#include "services/FileUtility.h"
#include "ui_AddDirDialog.h"
#include "ui_RenameDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QValidator>

extern CMultiLanguage *gLanguage;

namespace {

QString text(const char *section, const char *key)
{
    return gLanguage ? gLanguage->getLangStr(QLatin1String(section), QLatin1String(key), QStringLiteral("???"))
                     : QStringLiteral("???");
}

bool realAskName(QWidget *parent, bool rename, QString *name)
{
    if (rename) {
        RenameDialog dialog(parent);
        if (!dialog.exec())
            return false;
        *name = dialog.getText();
        return true;
    }
    AddDirDialog dialog(parent);
    if (!dialog.exec())
        return false;
    *name = dialog.getText();
    return true;
}

bool realConfirmDelete()
{
    QMessageBox box;
    box.setIcon(QMessageBox::NoIcon);
    QPushButton *ok = box.addButton(QMessageBox::Ok);
    box.addButton(QMessageBox::Cancel)->setText(text("ButtonBox", "cancel"));
    ok->setText(text("ButtonBox", "ok"));
    box.setWindowTitle(text("ResourceMenu", "prompt"));
    box.setText(text("ResourceMenu", "promptHint"));
    box.exec();
    return box.clickedButton() == ok;
}

QString realChooseFile(QWidget *parent, const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, QStringLiteral("."), filter);
}

QString realChooseFolder(QWidget *parent)
{
    return QFileDialog::getExistingDirectory(parent, QObject::tr("Open"), QStringLiteral("."),
                                             QFileDialog::ShowDirsOnly);
}

// A folder name is one line: the line breaks of a pasted or dropped text
// become one blank between its lines, and go at either end.
class OneLineName : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        const auto isBreak = [](QChar c) {
            return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\v')
                || c == QLatin1Char('\f') || c == QChar(0x85) || c == QChar::LineSeparator
                || c == QChar::ParagraphSeparator;
        };
        QString line;
        int cursor = 0;
        for (int i = 0; i < input.size();) {
            if (!isBreak(input.at(i))) {
                line += input.at(i++);
                if (pos == i)
                    cursor = int(line.size());
                continue;
            }
            const int start = i;
            while (i < input.size() && isBreak(input.at(i)))
                ++i;
            if (start > 0 && i < input.size())
                line += QLatin1Char(' ');
            if (pos > start && pos <= i)
                cursor = int(line.size());
        }
        input = line;
        pos = cursor;
        return Acceptable;
    }
};

// The name box takes one line and has the keyboard from the start, so the
// teacher types the name and presses Enter.
void prepareNameBox(QLineEdit *box)
{
    box->setValidator(new OneLineName(box));
    box->setFocus();
}

void centre(QDialog *dialog)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
    dialog->move((desk.width() - dialog->width()) / 2, (desk.height() - dialog->height()) / 2);
}

// Adds a child item for a folder just made under the tree's current item.
void appendFolderItem(QTreeWidget *tree, const QString &name)
{
    QTreeWidgetItem *parent = tree->currentItem();
    if (!parent)
        return;
    auto *item = new QTreeWidgetItem;
    item->setText(0, name);
    item->setIcon(0, QFileIconProvider().icon(QFileIconProvider::Folder));
    parent->addChild(item);
}

// New folder below the tree's current item, under the name the user types.
void newFolder(QTreeWidget *tree, const QString &root)
{
    QString name;
    if (!tree || !LibraryAsk::askName(tree, false, &name))
        return;
    if (FileUtility::addFolder(tree, root, name))
        appendFolderItem(tree, name);
}

QString canonicalOrAbsolute(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

namespace LibraryAsk {
std::function<bool(QWidget *, bool, QString *)> askName = realAskName;
std::function<bool()> confirmDelete = realConfirmDelete;
std::function<QString(QWidget *, const QString &, const QString &)> chooseFile = realChooseFile;
std::function<QString(QWidget *)> chooseFolder = realChooseFolder;

void restoreDefaults()
{
    askName = realAskName;
    confirmDelete = realConfirmDelete;
    chooseFile = realChooseFile;
    chooseFolder = realChooseFolder;
}
}

bool libraryCopyLoops(const QString &source, const QString &target)
{
    const QString s = canonicalOrAbsolute(source);
    // The target folder may not exist yet: its parent decides.
    const QFileInfo t(target);
    const QString parent = canonicalOrAbsolute(t.absolutePath());
    const QString full = parent + QLatin1Char('/') + t.fileName();
    return full == s || full.startsWith(s + QLatin1Char('/')) || parent == s
        || parent.startsWith(s + QLatin1Char('/'));
}

// Copies a chosen folder below the tree's current item and shows it there;
// false when nothing was copied.
static bool importFolder(QTreeWidget *tree, const QString &root)
{
    if (!tree || !tree->currentItem())
        return false;
    const QString source = QDir::cleanPath(LibraryAsk::chooseFolder(tree));
    if (source.isEmpty() || source == QLatin1String("."))
        return false;
    const QString target =
        FileUtility::getPathFromNode(tree, root) + QLatin1Char('/') + FileUtility::getNameFromPath(source);
    // A folder copied into itself would never end.
    if (libraryCopyLoops(source, target))
        return false;
    FileUtility::copyFolder(source, target);
    FileUtility::addOneNode(target, tree->currentItem());
    return true;
}

// -------------------------------------------------------------- ResourceMenu

QAction *ResourceMenu::exec(const QPoint &pos, QAction *at)
{
    setEnable();
    return QMenu::exec(pos, at);
}

// ----------------------------------------------------------------- PhotoMenu

PhotoMenu::PhotoMenu(QWidget *tree, PhotoManage *manager)
    : ResourceMenu(tree)
    , m_tree(qobject_cast<QTreeWidget *>(tree))
    , m_manager(manager)
{
    InitMenu();
}

void PhotoMenu::InitMenu()
{
    m_new = addAction(QStringLiteral("New"));
    connect(m_new, &QAction::triggered, this, &PhotoMenu::OnCall_New);
    m_del = addAction(QStringLiteral("Delete"));
    connect(m_del, &QAction::triggered, this, &PhotoMenu::OnCall_Del);
    m_rename = addAction(QStringLiteral("Rename"));
    connect(m_rename, &QAction::triggered, this, &PhotoMenu::OnCall_Rename);
    m_refresh = addAction(QStringLiteral("Refresh"));
    connect(m_refresh, &QAction::triggered, this, &PhotoMenu::OnCall_Refresh);
    addSeparator();
    m_importFile = addAction(QStringLiteral("ImportFile"));
    connect(m_importFile, &QAction::triggered, this, &PhotoMenu::OnCall_ImportFile);
    m_importDir = addAction(QStringLiteral("ImportFolder"));
    connect(m_importDir, &QAction::triggered, this, &PhotoMenu::OnCall_ImportDir);
    LoadLanguage();
}

QList<QAction *> PhotoMenu::commands() const
{
    return {m_new, m_del, m_rename, m_refresh, m_importFile, m_importDir};
}

void PhotoMenu::LoadLanguage()
{
    m_new->setText(text("ResourceMenu", "new"));
    m_del->setText(text("ResourceMenu", "delete"));
    m_rename->setText(text("ResourceMenu", "rename"));
    m_refresh->setText(text("ResourceMenu", "refresh"));
    m_importFile->setText(text("ResourceMenu", "importfile"));
    m_importDir->setText(text("ResourceMenu", "importfolder"));
}

void PhotoMenu::setEnable()
{
    QTreeWidgetItem *item = m_tree ? m_tree->currentItem() : nullptr;
    const int depth = FileUtility::getPathCount(item);
    const QString name = item ? item->text(0) : QString();
    bool all = true;
    bool folderOnly = true;
    if (depth == 1 && name == text("ResourceTree", "recentUse")) {
        all = false;
        folderOnly = false;
    } else if (depth == 0
               || (depth == 1
                   && (name == text("ResourceTree", "sLibrary") || name == text("ResourceTree", "favorite")))) {
        folderOnly = false;
    }
    m_new->setEnabled(all);
    m_del->setEnabled(folderOnly);
    m_rename->setEnabled(folderOnly);
    m_refresh->setEnabled(all);
    m_importFile->setEnabled(all);
    m_importDir->setEnabled(all);
}

void PhotoMenu::OnCall_New()
{
    newFolder(m_tree, m_manager->getRootPath());
}

void PhotoMenu::OnCall_Del()
{
    // The library node stands for the root, which is never deleted.
    if (!m_tree || FileUtility::getPathCount(m_tree->currentItem()) == 0 || !LibraryAsk::confirmDelete())
        return;
    const QString folder = FileUtility::getPathFromNode(m_tree, m_manager->getRootPath());
    QList<QString> files;
    FileUtility::getPathFiles(folder, &files);
    for (const QString &file : files)
        m_manager->delRecent(file);
    FileUtility::delFolder(folder);
    m_manager->folderGone(folder);
    m_manager->refresh();
    emit reset();
}

void PhotoMenu::OnCall_Rename()
{
    QString name;
    if (!m_tree || !m_tree->currentItem() || !LibraryAsk::askName(m_tree, true, &name))
        return;
    const QString oldPath = FileUtility::getPathFromNode(m_tree, m_manager->getRootPath());
    const QString newPath = oldPath.left(oldPath.lastIndexOf(QLatin1Char('/')) + 1) + name;
    if (FileUtility::getPathCount(m_tree->currentItem()) > 0 && !QFileInfo::exists(newPath)) {
        FileUtility::renameFolder(m_tree, m_manager->getRootPath(), name);
        if (QFileInfo(newPath).isDir() && !QFileInfo::exists(oldPath)) {
            m_tree->currentItem()->setText(0, name);
            m_manager->folderMoved(oldPath, newPath);
        }
    }
    emit reset();
}

void PhotoMenu::OnCall_Refresh()
{
    emit refresh();
}

void PhotoMenu::OnCall_ImportFile()
{
    if (!m_tree)
        return;
    const QString filter = m_manager->getMode() == 1 ? tr("Image Files( *.swf *.wav)")
                                                      : tr("Image Files( *.gif *.bmp *.jpg *.png)");
    const QString source = LibraryAsk::chooseFile(m_tree, tr("Open Image:"), filter);
    if (source.isEmpty())
        return;
    const QString folder = FileUtility::getPathFromNode(m_tree, m_manager->getRootPath());
    FileUtility::copyFile(source, folder + QLatin1Char('/') + FileUtility::getNameFromPath(source));
    m_manager->resetUI();
}

void PhotoMenu::OnCall_ImportDir()
{
    if (importFolder(m_tree, m_manager->getRootPath()))
        m_manager->resetUI();
}

// -------------------------------------------------------------- TemplateMenu

TemplateMenu::TemplateMenu(QWidget *tree)
    : ResourceMenu(tree)
    , m_tree(qobject_cast<QTreeWidget *>(tree))
{
    InitMenu();
}

void TemplateMenu::InitMenu()
{
    m_new = addAction(QString::fromUtf8("新建目录"));
    connect(m_new, &QAction::triggered, this, &TemplateMenu::OnCall_New);
    m_del = addAction(QString::fromUtf8("删除目录"));
    connect(m_del, &QAction::triggered, this, &TemplateMenu::OnCall_Del);
    m_importFile = addAction(QString::fromUtf8("导入文件"));
    connect(m_importFile, &QAction::triggered, this, &TemplateMenu::OnCall_ImportFile);
    m_importDir = addAction(QString::fromUtf8("导入目录"));
    connect(m_importDir, &QAction::triggered, this, &TemplateMenu::OnCall_ImportDir);
    m_exportDir = addAction(QString::fromUtf8("导出目录"));
    connect(m_exportDir, &QAction::triggered, this, &TemplateMenu::OnCall_ExportDir);
    LoadLanguage();
}

QList<QAction *> TemplateMenu::commands() const
{
    return {m_new, m_del, m_importFile, m_importDir, m_exportDir};
}

void TemplateMenu::LoadLanguage()
{
    m_new->setText(text("ResourceMenu", "new"));
    m_del->setText(text("ResourceMenu", "delete"));
    m_importFile->setText(text("ResourceMenu", "importfile"));
    m_importDir->setText(text("ResourceMenu", "importfolder"));
    m_exportDir->setText(text("ResourceMenu", "exportfolder"));
}

void TemplateMenu::setEnable()
{
    QTreeWidgetItem *item = m_tree ? m_tree->currentItem() : nullptr;
    const int depth = FileUtility::getPathCount(item);
    const QString name = item ? item->text(0) : QString();
    const bool builtIn = depth == 0
        || (depth == 1
            && (name == text("TemplateTree", "commonTemplate") || name == text("TemplateTree", "customTemplate")
                || name == text("TemplateTree", "teachingTemplate")));
    m_del->setEnabled(!builtIn);
}

void TemplateMenu::OnCall_New()
{
    newFolder(m_tree, TemplateManage::rootPath);
}

void TemplateMenu::OnCall_Del()
{
    QTreeWidgetItem *item = m_tree ? m_tree->currentItem() : nullptr;
    if (FileUtility::getPathCount(item) == 0 || !LibraryAsk::confirmDelete())
        return;
    FileUtility::delFolder(FileUtility::getPathFromNode(m_tree, TemplateManage::rootPath));
    if (item->parent())
        delete item->parent()->takeChild(item->parent()->indexOfChild(item));
    emit reset();
}

void TemplateMenu::OnCall_ImportFile()
{
    if (!m_tree)
        return;
    const QString source = LibraryAsk::chooseFile(m_tree, tr("Open CDF Files"), tr("CDF Files(*.cdf)"));
    if (source.isEmpty())
        return;
    const QString folder = FileUtility::getPathFromNode(m_tree, TemplateManage::rootPath);
    FileUtility::copyFile(source, folder + QLatin1Char('/') + FileUtility::getNameFromPath(source));
}

void TemplateMenu::OnCall_ImportDir()
{
    importFolder(m_tree, TemplateManage::rootPath);
}

void TemplateMenu::OnCall_ExportDir()
{
    if (!m_tree || !m_tree->currentItem())
        return;
    const QString destination = QDir::cleanPath(LibraryAsk::chooseFolder(m_tree));
    if (destination.isEmpty() || destination == QLatin1String("."))
        return;
    const QString folder = FileUtility::getPathFromNode(m_tree, TemplateManage::rootPath);
    const QString target = destination + QLatin1Char('/') + m_tree->currentItem()->text(0);
    if (libraryCopyLoops(folder, target))
        return;
    FileUtility::copyFolder(folder, target);
}

// ------------------------------------------------------------ MenuBtn, PressBtn

void PressBtn::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_menu)
        return;
    m_menu->exec(mapToGlobal(event->position().toPoint()));
}

MenuBtn::MenuBtn(QWidget *parent)
    : QWidget(parent)
{
    Init();
}

void MenuBtn::Init()
{
    m_button = new PressBtn(this);
    m_button->setGeometry(50, 0, 20, 20);
    m_button->setIcon(QIcon(QStringLiteral(":/Other/Popicon.png")));
    m_button->setIconSize(QSize(20, 20));
    m_button->setFlat(true);
}

void MenuBtn::setBtn(int textWidth, ResourceMenu *menu)
{
    m_menu = menu;
    m_button->setPressMenu(menu);
    m_button->setGeometry(textWidth + 35, 0, 20, 20);
}

MenuBtn *placeMenuButton(QTreeWidget *tree, ResourceMenu *menu)
{
    QTreeWidgetItem *item = tree->currentItem();
    if (!item)
        return nullptr;
    auto *btn = new MenuBtn(tree);
    tree->setItemWidget(item, 0, btn);
    btn->setBtn(QFontMetrics(tree->font()).horizontalAdvance(item->text(0)), menu);
    return btn;
}

void removeMenuButton(QTreeWidget *tree, MenuBtn *&button)
{
    if (!button)
        return;
    // The tree owns an item widget: taking it off the item deletes it.
    MenuBtn *btn = button;
    button = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (tree->itemWidget(*it, 0) == btn) {
            tree->removeItemWidget(*it, 0);
            return;
        }
    }
    delete btn;
}

// ------------------------------------------------------------------ dialogs

AddDirDialog::AddDirDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_AddDirDialog)
{
    ui->setupUi(this);
    centre(this);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    prepareNameBox(ui->text);
    LoadLanguage();
}

AddDirDialog::~AddDirDialog()
{
    delete ui;
}

void AddDirDialog::LoadLanguage()
{
    ui->label->setText(text("OtherUI", "addDir"));
    setWindowTitle(text("OtherUI", "add"));
    if (gLanguage)
        gLanguage->LoadLanguage(ui->buttonBox, QStringLiteral("ButtonBox"));
}

QString AddDirDialog::getText() const
{
    return ui->text->text();
}

RenameDialog::RenameDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_RenameDialog)
{
    ui->setupUi(this);
    centre(this);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    prepareNameBox(ui->text);
    LoadLanguage();
}

RenameDialog::~RenameDialog()
{
    delete ui;
}

void RenameDialog::LoadLanguage()
{
    ui->label->setText(text("OtherUI", "rename"));
    if (gLanguage)
        gLanguage->LoadLanguage(ui->buttonBox, QStringLiteral("ButtonBox"));
}

QString RenameDialog::getText() const
{
    return ui->text->text();
}
