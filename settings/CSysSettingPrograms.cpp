// The custom-programs page: the teacher's own programs for the
// custom-programs bar, and the buttons of the floating custom-tools panel.
#include "settings/CSysSetting.h"

#include "classroom/CEditCutomProcess.h"
#include "classroom/CProcessBtn.h"

#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"
#include "services/SafeSaveFile.h"
#include "services/TkbSystemConfig.h"
#include "settings/CDefineTool.h"
#include "ui/CToolButtonSettings.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The cap is checked in on_CPAddButton_clicked before a row is added; readCPTableWidget applies no
// limit and loads what the file holds.
const int kMaxPrograms = 20;
const int kMaxPanelTools = 8;

// Each platform has its own group, so one settings file can carry three separate lists, and
// writeCPTableWidget clears and rewrites just the group named here. A system that is neither Linux
// nor Mac falls through to the Windows group.
QString programGroup()
{
    if (OSInfo::isLinux())
        return QStringLiteral("frmCustomProcedure_Linux");
    if (OSInfo::isMac())
        return QStringLiteral("frmCustomProcedure_Mac");
    return QStringLiteral("frmCustomProcedure_Win");
}

// The entry editor on one row: it starts from the row's program and icon
// path; without a new picture the icon path stays what the row had.
bool runProgramEditor(QWidget *parent, QString *path, QString *icon)
{
    CEditCutomProcess editor(parent);
    editor.setModal(true);
    editor.setIcon(*icon);
    editor.setString(*path);
    // On cancel neither string is touched; after acceptance both are replaced together.
    if (editor.exec() != QDialog::Accepted)
        return false;
    *path = editor.getOrder();
    *icon = editor.getIcon();
    return true;
}

} // namespace

// Can be reassigned. A replacement must return an empty string for a cancelled choice, since
// on_CPAddButton_clicked takes empty as a reason to stop.
std::function<QString(QWidget *)> CSysSetting::chooseProgram = [](QWidget *parent) {
    return QFileDialog::getOpenFileName(parent, QString(), QDir::homePath());
};

// Can be reassigned too. The strings go in holding the row's present values and are read back by
// on_pbtEdit_clicked when the result is true; false means cancelled and leaves the row as it was.
std::function<bool(QWidget *, QString *, QString *)> CSysSetting::editProgram = runProgramEditor;

// True lets on_CPDeleteButton_clicked go on with the removal. The box is created without a parent,
// so the widget argument is ignored here.
std::function<bool(QWidget *, const QString &)> CSysSetting::confirmDelete = [](QWidget *, const QString &text) {
    CMessageBox box;
    return box.deleteMessageBox(text);
};

// A row is saved as "path,icon" in one value and split at commas on reading, so neither part may
// contain one. A path "/opt/a,b" would come back as program "/opt/a" with icon "b".
bool storablePath(const QString &path)
{
    return !path.contains(QLatin1Char(','));
}

// Builds the widgets without filling them; readCustomProcedures loads the contents later. The
// returned page has no parent, so the caller has to place it in the dialog, which then owns it.
QWidget *CSysSetting::buildProgramsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page_3"));
    auto *layout = new QVBoxLayout(page);
    auto *radios = new QHBoxLayout;
    CPRadioButton_1 = new QRadioButton(text(QStringLiteral("RadioButton4")), page);
    CPRadioButton_1->setObjectName(QStringLiteral("CPRadioButton_1"));
    CPRadioButton_2 = new QRadioButton(text(QStringLiteral("RadioButton5")), page);
    CPRadioButton_2->setObjectName(QStringLiteral("CPRadioButton_2"));
    connect(CPRadioButton_1, &QRadioButton::clicked, this, &CSysSetting::on_CPRadioButton_1_clicked);
    connect(CPRadioButton_2, &QRadioButton::clicked, this, &CSysSetting::on_CPRadioButton_2_clicked);
    radios->addWidget(CPRadioButton_1);
    radios->addWidget(CPRadioButton_2);
    radios->addStretch();
    layout->addLayout(radios);
    // The order of the two addWidget calls on this stack matters: programs become index 0 and
    // panel tools index 1, the numbers that the radio button handlers and setCustomProcessEndable
    // pass in.
    CPStackedWidget = new QStackedWidget(page);
    CPStackedWidget->setObjectName(QStringLiteral("CPStackedWidget"));
    layout->addWidget(CPStackedWidget, 1);

    // Programs.
    auto *programs = new QGroupBox(text(QStringLiteral("GroupBox5")));
    programs->setObjectName(QStringLiteral("CPGroupBox_1"));
    auto *programsLayout = new QVBoxLayout(programs);
    CPTableWidget = new QTableWidget(programs);
    CPTableWidget->setObjectName(QStringLiteral("CPTableWidget"));
    CPTableWidget->setColumnCount(2);
    CPTableWidget->setHorizontalHeaderLabels(
        {text(QStringLiteral("lvListOfPrograms_column0")), text(QStringLiteral("lvListOfPrograms_column1"))});
    CPTableWidget->setColumnWidth(0, 148);
    CPTableWidget->horizontalHeader()->setStretchLastSection(true);
    CPTableWidget->verticalHeader()->hide();
    // Cells are changed through on_pbtEdit_clicked, which checks for commas and keeps iconList in
    // step; typing into a cell would bypass both.
    CPTableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CPTableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    CPTableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A row number is also the index into iconList. Sorting would move the rows without moving the
    // list, and programs would be saved with each other's icons.
    CPTableWidget->setSortingEnabled(false);
    programsLayout->addWidget(CPTableWidget, 1);
    auto *programButtons = new QHBoxLayout;
    // Shared by both groups of this page. It returns the button so that the four panel buttons can
    // be kept in cpButtons, while the program buttons need no pointer afterwards.
    auto addButton = [&](QWidget *parent, QBoxLayout *into, const char *name, const char *key,
                         void (CSysSetting::*slot)()) {
        auto *b = new QPushButton(text(QString::fromLatin1(key)), parent);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // trigger one of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        into->addWidget(b);
        return b;
    };
    addButton(programs, programButtons, "CPAddButton", "btnAddProgram", &CSysSetting::on_CPAddButton_clicked);
    addButton(programs, programButtons, "pbtEdit", "btnEditPrograms", &CSysSetting::on_pbtEdit_clicked);
    addButton(programs, programButtons, "CPDeleteButton", "btnRemovePrograms", &CSysSetting::on_CPDeleteButton_clicked);
    programButtons->addStretch();
    programsLayout->addLayout(programButtons);
    CPStackedWidget->addWidget(programs);

    // Tools of the floating custom-tools panel.
    auto *tools = new QGroupBox(text(QStringLiteral("GroupBox4")));
    tools->setObjectName(QStringLiteral("CPGroupBox_2"));
    auto *toolsLayout = new QHBoxLayout(tools);
    CPListWidget_1 = new QListWidget(tools);
    CPListWidget_1->setObjectName(QStringLiteral("CPListWidget_1"));
    connect(CPListWidget_1, &QListWidget::itemClicked, this, &CSysSetting::on_CPListWidget_1_itemClicked);
    CPListWidget_2 = new QListWidget(tools);
    CPListWidget_2->setObjectName(QStringLiteral("CPListWidget_2"));
    CPListWidget_2->setSelectionMode(QAbstractItemView::SingleSelection);
    // Selection changes made by code arrive here as well as clicks, so the move buttons follow the
    // current row after an item is taken out or moved.
    connect(CPListWidget_2, &QListWidget::itemSelectionChanged, this,
            &CSysSetting::on_CPListWidget_2_itemSelectionChanged);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    // The handlers address these by index: 0 adds to the panel, 1 takes off, 2 moves up and 3
    // moves down.
    cpButtons[0] = addButton(tools, middle, "CPPushButton_1", "toRight", &CSysSetting::on_CPPushButton_1_clicked);
    cpButtons[1] = addButton(tools, middle, "CPPushButton_2", "toLeft", &CSysSetting::on_CPPushButton_2_clicked);
    cpButtons[2] = addButton(tools, middle, "CPPushButton_3", "MoveUp", &CSysSetting::on_CPPushButton_3_clicked);
    cpButtons[3] = addButton(tools, middle, "CPPushButton_4", "MoveDown", &CSysSetting::on_CPPushButton_4_clicked);
    middle->addStretch();
    // Nothing is selected yet; the two list handlers enable the buttons that suit the list in use.
    for (QPushButton *b : cpButtons)
        b->setEnabled(false);
    toolsLayout->addWidget(CPListWidget_1, 1);
    toolsLayout->addLayout(middle);
    toolsLayout->addWidget(CPListWidget_2, 1);
    CPStackedWidget->addWidget(tools);
    return page;
}

void CSysSetting::on_CPRadioButton_1_clicked() { CPStackedWidget->setCurrentIndex(0); }
void CSysSetting::on_CPRadioButton_2_clicked() { CPStackedWidget->setCurrentIndex(1); }

// Narrows the dialog to the programs list: the other page labels, both radio buttons and the
// profile and reset buttons are disabled, and the programs page is brought to the front.
void CSysSetting::setCustomProcessEndable()
{
    lblCustomInterface->setEnabled(false);
    lblMappingTools->setEnabled(false);
    lblOtherSetting->setEnabled(false);
    CPRadioButton_1->setChecked(true);
    CPRadioButton_1->setEnabled(false);
    CPRadioButton_2->setEnabled(false);
    // setChecked does not emit clicked, so the radio button's handler does not run and the stack
    // has to be switched by hand.
    CPStackedWidget->setCurrentIndex(0);
    showPage(lblCustomProcedures, 2);
    btnExportProfiles->setEnabled(false);
    btnImportProfiles->setEnabled(false);
    btnResumptionGameSet->setEnabled(false);
}

// The icon goes into iconList first, because showProgramIcon's callback compares against that
// list. One append for one new row keeps both the same length, with equal indexes.
void CSysSetting::appendProgramRow(const QString &path, const QString &icon)
{
    iconList.append(icon);
    const int row = CPTableWidget->rowCount();
    CPTableWidget->setRowCount(row + 1);
    CPTableWidget->setItem(row, 0, new QTableWidgetItem(CProcessBtn::displayName(path)));
    CPTableWidget->setItem(row, 1, new QTableWidgetItem(path));
    showProgramIcon(row, path, icon);
}

// Works in two steps: an icon from entryIcon is set at once, then a picture is queued and replaces
// it when it arrives. The caller must have stored the icon path in iconList beforehand, or the
// arriving picture fails the comparison and is dropped.
void CSysSetting::showProgramIcon(int row, const QString &path, const QString &icon)
{
    CPTableWidget->item(row, 0)->setIcon(CProcessBtn::entryIcon(path, icon));
    QSize size = CPTableWidget->iconSize();
    // A view whose icon size was never set reports an invalid size, so the style's small icon size
    // stands in for it.
    if (!size.isValid()) {
        const int side = CPTableWidget->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, CPTableWidget);
        size = QSize(side, side);
    }
    // The row may be removed, or given another picture, before this one
    // comes: it is shown only on the row that still names it.
    const QPersistentModelIndex cell(CPTableWidget->model()->index(row, 0));
    // The size is asked for in device pixels: a 16 by 16 icon on a screen with ratio 2 requests 32
    // by 32. The persistent index follows its row, so if row 1 is deleted, a picture meant for row
    // 3 lands on row 2, where iconList has moved its path too.
    CProcessBtn::queueEntryPicture(icon, size * CPTableWidget->devicePixelRatioF(), CPTableWidget,
                                   [this, cell, icon](const QIcon &picture) {
                                       if (cell.isValid() && iconList.value(cell.row()) == icon)
                                           CPTableWidget->model()->setData(cell, picture, Qt::DecorationRole);
                                   });
}

// The checks run in a fixed order and the first that fails shows its message and ends the attempt:
// comma, already listed, list full, not executable. The table is changed after all of them have
// passed.
void CSysSetting::on_CPAddButton_clicked()
{
    const QString path = chooseProgram(this);
    if (path.isEmpty())
        return;
    const QString title = hint(QStringLiteral("frmMainHint"), QStringLiteral("msgtitle"));
    if (!storablePath(path)) {
        warn(this, title, text(QStringLiteral("commaInPath")) + QLatin1Char('\n') + path);
        return;
    }
    for (int r = 0; r < CPTableWidget->rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            if (QTableWidgetItem *it = CPTableWidget->item(r, c); it && it->text().contains(path, Qt::CaseInsensitive)) {
                warn(this, title, hint(QStringLiteral("frmMainHint"), QStringLiteral("fileexist")));
                return;
            }
    if (CPTableWidget->rowCount() >= kMaxPrograms) {
        warn(this, title, hint(QStringLiteral("frmMainHint"), QStringLiteral("filemore")));
        return;
    }
    // A name ending in ".app" is accepted without the executable test, as macOS applications are
    // bundle directories.
    if (!QFileInfo(path).isExecutable() && !path.endsWith(QStringLiteral(".app"))) {
        warn(this, title, hint(QStringLiteral("frmMainHint"), QStringLiteral("fileExec")));
        return;
    }
    // A new program has no picture of its own yet, so its path doubles as the icon path.
    appendProgramRow(path, path);
}

// Works on copies of the row's path and icon, so a cancelled or refused edit leaves the table and
// iconList unchanged. An empty table is passed over silently, while a filled one without a current
// row gets a message.
void CSysSetting::on_pbtEdit_clicked()
{
    if (CPTableWidget->rowCount() == 0)
        return;
    const int row = CPTableWidget->currentRow();
    const QString title = hint(QStringLiteral("frmMainHint"), QStringLiteral("msgtitle"));
    if (row < 0) {
        warn(this, title, hint(QStringLiteral("frmMainHint"), QStringLiteral("cptablemessage")));
        return;
    }
    QString path = CPTableWidget->item(row, 1)->text();
    QString icon = iconList.value(row);
    if (!editProgram(this, &path, &icon))
        return;
    if (!storablePath(path) || !storablePath(icon)) {
        // The message names the path if that holds the comma, otherwise the icon.
        warn(this, title, text(QStringLiteral("commaInPath")) + QLatin1Char('\n') + (storablePath(path) ? icon : path));
        return;
    }
    // Must come before showProgramIcon, whose callback accepts the picture only if iconList
    // already names this icon.
    iconList[row] = icon;
    showProgramIcon(row, path, icon);
    CPTableWidget->item(row, 0)->setText(CProcessBtn::displayName(path));
    CPTableWidget->item(row, 1)->setText(path);
}

void CSysSetting::on_CPDeleteButton_clicked()
{
    const int row = CPTableWidget->currentRow();
    if (row < 0) {
        warn(this, hint(QStringLiteral("frmMainHint"), QStringLiteral("msgtitle")),
             hint(QStringLiteral("frmMainHint"), QStringLiteral("cptablemessage")));
        return;
    }
    if (!confirmDelete(this, hint(QStringLiteral("MessageBox"), QStringLiteral("deleteProMessage"))))
        return;
    // Row and list entry go together; dropping one alone would shift every later program onto its
    // neighbour's icon.
    CPTableWidget->removeRow(row);
    iconList.removeAt(row);
}

void CSysSetting::on_CPListWidget_1_itemClicked()
{
    // With exactly eight tools on the panel the button stays enabled, so that pressing it brings
    // up the message in on_CPPushButton_1_clicked, which then disables it.
    cpButtons[0]->setEnabled(CPListWidget_2->count() <= kMaxPanelTools);
    cpButtons[1]->setEnabled(false);
    cpButtons[2]->setEnabled(false);
    cpButtons[3]->setEnabled(false);
}

void CSysSetting::on_CPListWidget_2_itemSelectionChanged()
{
    const int row = CPListWidget_2->currentRow();
    cpButtons[0]->setEnabled(false);
    cpButtons[1]->setEnabled(true);
    // The top row cannot move up and the bottom row cannot move down. With three tools, row 0
    // enables only the down button of the pair, row 1 both and row 2 only the up button.
    cpButtons[2]->setEnabled(row > 0);
    cpButtons[3]->setEnabled(row >= 0 && row < CPListWidget_2->count() - 1);
}

void CSysSetting::on_CPPushButton_1_clicked()
{
    if (CPListWidget_1->count() == 0)
        return;
    if (CPListWidget_2->count() >= kMaxPanelTools) {
        warn(this, hint(QStringLiteral("frmMainHint"), QStringLiteral("msgtitle")),
             hint(QStringLiteral("frmMainHint"), QStringLiteral("toolmore")));
        cpButtons[0]->setEnabled(false);
        return;
    }
    // takeItem gives up ownership and addItem takes it over, so the item lives on in the other
    // list. Without a current row takeItem returns null and nothing moves.
    if (QListWidgetItem *item = CPListWidget_1->takeItem(CPListWidget_1->currentRow()))
        CPListWidget_2->addItem(item);
}

void CSysSetting::on_CPPushButton_2_clicked()
{
    if (QListWidgetItem *item = CPListWidget_2->takeItem(CPListWidget_2->currentRow()))
        CPListWidget_1->addItem(item);
}

void CSysSetting::on_CPPushButton_3_clicked()
{
    const int row = CPListWidget_2->currentRow();
    if (row <= 0)
        return;
    // The item is taken out before it is put back, so the target index applies to the shortened
    // list. In A B C, moving C from row 2 leaves A B, and inserting at 1 gives A C B.
    CPListWidget_2->insertItem(row - 1, CPListWidget_2->takeItem(row));
    CPListWidget_2->setCurrentRow(row - 1);
    // The button states are worked out again from the final row, after the temporary selection
    // changes caused by taking the item out.
    on_CPListWidget_2_itemSelectionChanged();
}

void CSysSetting::on_CPPushButton_4_clicked()
{
    const int row = CPListWidget_2->currentRow();
    if (row < 0 || row >= CPListWidget_2->count() - 1)
        return;
    // Taking B out of A B C leaves A C; inserting at row + 1, here 2, appends it and gives A C B.
    CPListWidget_2->insertItem(row + 1, CPListWidget_2->takeItem(row));
    CPListWidget_2->setCurrentRow(row + 1);
    on_CPListWidget_2_itemSelectionChanged();
}

void CSysSetting::readCustomProcedures()
{
    (systemConfig->userCustomerFlag ? CPRadioButton_1 : CPRadioButton_2)->setChecked(true);
    readCPTableWidget();
    readCustomProcessTool();
}

// Replaces the table and iconList from currentFilePath. Both are emptied first, since
// appendProgramRow adds to whatever is there.
void CSysSetting::readCPTableWidget()
{
    CPTableWidget->setRowCount(0);
    iconList.clear();
    QSettings ini(currentFilePath, QSettings::IniFormat);
    ini.beginGroup(programGroup());
    // The key count serves as the upper bound for the numbers, which fits the unbroken run from 0
    // that writeCPTableWidget produces. A missing number inside the range is skipped.
    const int n = ini.childKeys().size();
    for (int k = 0; k < n; ++k) {
        const QVariant v = ini.value(QStringLiteral("customprocedure%1").arg(k));
        if (!v.isValid())
            continue;
        // QSettings returns a list for an unquoted INI value with commas, and a plain string for a
        // quoted one, which is how it stores the joined string from writeCPTableWidget. Both forms
        // end up as the same parts.
        const QStringList parts = v.typeId() == QMetaType::QStringList
            ? v.toStringList()
            : v.toString().split(QLatin1Char(','));
        const QString path = parts.value(0);
        // An entry holding just a path uses that path as its icon as well.
        appendProgramRow(path, parts.size() > 1 ? parts.at(1) : path);
    }
}

void CSysSetting::writeCPTableWidget()
{
    QStringList values;
    for (int j = 0; j < CPTableWidget->rowCount(); ++j)
        values.append(CPTableWidget->item(j, 1)->text() + QLatin1Char(',') + iconList.value(j));
    const QString group = programGroup();
    SafeSaveFile::saveSettings(currentFilePath, [&](QSettings &ini) {
        // Clearing the group first drops leftover numbers: going from five programs to three would
        // otherwise leave customprocedure3 and customprocedure4 behind.
        ini.remove(group);
        for (int j = 0; j < values.size(); ++j)
            ini.setValue(QStringLiteral("%1/customprocedure%2").arg(group).arg(j), values.at(j));
    });
}

// Starts from the full set of tools and moves those named in the settings to the panel list. What
// remains goes to the left list, so each tool appears in exactly one of the two.
void CSysSetting::readCustomProcessTool()
{
    CPListWidget_1->clear();
    CPListWidget_2->clear();
    QList<QListWidgetItem *> items = CDefineTool::setAllBtnList();
    const QString group = QStringLiteral("customProcessBtn");
    // fileForGroup is consulted only when the dialog is working on the regular settings file; any
    // other file is read directly.
    const QString file = currentFilePath == settingFilePath ? CToolButtonSettings::fileForGroup(group) : currentFilePath;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(group);
    // The keys in the order the reader lists them; the dialog writes at most
    // eight, so this is the order of their numbers.
    for (const QString &key : ini.childKeys()) {
        const int id = ini.value(key, 0).toInt();
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i)->type() == id) {
                // Taking the item out of the pool means a repeated id finds nothing the second
                // time. An id that matches no remaining tool is skipped.
                CPListWidget_2->addItem(items.takeAt(i));
                break;
            }
    }
    for (QListWidgetItem *item : items)
        CPListWidget_1->addItem(item);
}

// An item's type() is the tool's id, and the list order becomes the key number, so the top tool is
// saved as customProcessBtn_Item0.
void CSysSetting::writeCustomProcessTool()
{
    QList<int> ids;
    for (int j = 0; j < CPListWidget_2->count(); ++j)
        ids.append(CPListWidget_2->item(j)->type());
    SafeSaveFile::saveSettings(currentFilePath, [&](QSettings &ini) {
        ini.remove(QStringLiteral("customProcessBtn"));
        // An emptied panel keeps its group, so it stays empty.
        if (ids.isEmpty())
            ids.append(0);
        for (int j = 0; j < ids.size(); ++j)
            ini.setValue(QStringLiteral("customProcessBtn/customProcessBtn_Item%1").arg(j), ids.at(j));
    });
}
