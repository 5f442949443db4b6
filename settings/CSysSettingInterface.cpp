// The custom-interface page: which buttons the main window's three tool bars
// and the floating main tool bar carry, and the settings-file groups that
// hold them.
#include "settings/CSysSetting.h"

#include "services/SafeSaveFile.h"
#include "settings/CDefineTool.h"
#include "settings/CustomInterface.h"
#include "ui/CToolButtonSettings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Groups and key prefixes of the three tool bars, by the digit of their ids.
struct BarGroup
{
    const char *group;
    // Each entry is stored under the key "group/prefix_ItemN". The two spellings may differ in
    // case, as in AssistantBtn/assistantBtn_Item0, so neither can stand in for the other.
    const char *prefix;
};
// Indexed by digit - 1, which is also the index into leftLists and rightLists and the combo box
// index of the bar. Reordering one of them means reordering them all.
const BarGroup kBars[] = {
    {"AssistantBtn", "assistantBtn"},
    {"DrawBtn", "DrawBtn"},
    {"UsualBtn", "usualBtn"},
};

// Counts buttons, not rows: a full grid is 30 rows in one column or 15 rows in two.
const int kMainToolCapacity = 30;

// Shared by the table of offered buttons and the grid of chosen ones. Sorting stays off because
// the row order of the grid is what gets stored.
void setupGrid(QTableWidget *t)
{
    t->setShowGrid(false);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSortingEnabled(false);
    t->setIconSize(QSize(24, 24));
}

// The type() of an item is its button id, and that is how stored ids are matched to items. The
// caller puts the items into lists, which then own them.
QList<QListWidgetItem *> catalogue(int digit)
{
    switch (digit) {
    case 1: return CDefineTool::setAssistantBtn();
    case 2: return CDefineTool::setDrawBtn();
    default: return CDefineTool::setUsualBtn();
    }
}

// Takes from `items` the first whose type is `id`; null when none is left.
template <class Item>
Item *takeById(QList<Item *> &items, int id)
{
    // The match leaves the list, so an id that occurs twice in the file finds nothing the second
    // time and a button cannot be placed twice.
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->type() == id)
            return items.takeAt(i);
    return nullptr;
}

} // namespace

// Builds two stacks whose pages run in step: pages 0 to 2 hold the lists of the three tool bars,
// page 3 the tables of the floating bar. The combo box index picks the page in both, and the
// handlers use the same index to tell lists (below 3) from the grid.
QWidget *CSysSetting::buildInterfacePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page_2"));
    auto *layout = new QHBoxLayout(page);

    auto *leftColumn = new QVBoxLayout;
    CIComoboBox = new QComboBox(page);
    CIComoboBox->setObjectName(QStringLiteral("CIComoboBox"));
    CIStackedWidget_1 = new QStackedWidget(page);
    CIStackedWidget_1->setObjectName(QStringLiteral("CIStackedWidget_1"));
    const char *leftNames[] = {"CIListWidget_1", "CIListWidget_2", "CIListWidget_3"};
    const char *rightNames[] = {"CIListWidget_5", "CIListWidget_6", "CIListWidget_7"};
    for (int i = 0; i < 3; ++i) {
        leftLists[i] = new QListWidget;
        leftLists[i]->setObjectName(QString::fromLatin1(leftNames[i]));
        connect(leftLists[i], &QListWidget::itemClicked, this, &CSysSetting::setCIUNCheckBtn);
        CIStackedWidget_1->addWidget(leftLists[i]);
    }
    tableWidget_2 = new QTableWidget;
    tableWidget_2->setObjectName(QStringLiteral("tableWidget_2"));
    setupGrid(tableWidget_2);
    tableWidget_2->setColumnCount(1);
    tableWidget_2->horizontalHeader()->setStretchLastSection(true);
    connect(tableWidget_2, &QTableWidget::clicked, this, &CSysSetting::setCIUNCheckBtn);
    CIStackedWidget_1->addWidget(tableWidget_2);
    leftColumn->addWidget(CIComoboBox);
    leftColumn->addWidget(CIStackedWidget_1, 1);
    layout->addLayout(leftColumn, 1);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    // Names, text keys and handlers are parallel arrays. Their order fixes the meaning of
    // ciButtons everywhere else: 0 moves one right, 1 one left, 2 all right, 3 all left, 4 up, 5
    // down.
    const char *buttonNames[] = {"pushButton_3", "CIPushButton_1", "CIPushButton_2",
                                 "CIPushButton_3", "CIPushButton_4", "CIPushButton_5"};
    const char *buttonKeys[] = {"toRight", "toLeft", "AlltoRight", "AlltoLeft", "MoveUp", "MoveDown"};
    void (CSysSetting::*handlers[])() = {
        &CSysSetting::on_pushButton_3_clicked, &CSysSetting::on_CIPushButton_1_clicked,
        &CSysSetting::on_CIPushButton_2_clicked, &CSysSetting::on_CIPushButton_3_clicked,
        &CSysSetting::on_CIPushButton_4_clicked, &CSysSetting::on_CIPushButton_5_clicked};
    for (int i = 0; i < 6; ++i) {
        ciButtons[i] = new QPushButton(text(QString::fromLatin1(buttonKeys[i])), page);
        ciButtons[i]->setObjectName(QString::fromLatin1(buttonNames[i]));
        // In a dialog a push button is auto-default, so without this the Enter key could press a
        // move button.
        ciButtons[i]->setAutoDefault(false);
        ciButtons[i]->setEnabled(false);
        connect(ciButtons[i], &QPushButton::clicked, this, handlers[i]);
        middle->addWidget(ciButtons[i]);
    }
    middle->addStretch();
    layout->addLayout(middle);

    auto *rightColumn = new QVBoxLayout;
    auto *heading = new QLabel(text(QStringLiteral("lblHaveChosenTheList")), page);
    heading->setObjectName(QStringLiteral("CILabel"));
    CIStackedWidget_2 = new QStackedWidget(page);
    CIStackedWidget_2->setObjectName(QStringLiteral("CIStackedWidget_2"));
    for (int i = 0; i < 3; ++i) {
        rightLists[i] = new QListWidget;
        rightLists[i]->setObjectName(QString::fromLatin1(rightNames[i]));
        rightLists[i]->setSelectionMode(QAbstractItemView::SingleSelection);
        connect(rightLists[i], &QListWidget::itemSelectionChanged, this, &CSysSetting::setCICheckBtn);
        CIStackedWidget_2->addWidget(rightLists[i]);
    }
    auto *gridPage = new QWidget;
    gridPage->setObjectName(QStringLiteral("page_26"));
    auto *gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    customInterface = new CustomInterface(gridPage);
    customInterface->setObjectName(QStringLiteral("customInterface"));
    setupGrid(customInterface);
    customInterface->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(customInterface, &QTableWidget::itemSelectionChanged, this,
            &CSysSetting::on_tableWidget_itemSelectionChanged);
    gridLayout->addWidget(customInterface);
    CIStackedWidget_2->addWidget(gridPage);
    rightColumn->addWidget(heading);
    rightColumn->addWidget(CIStackedWidget_2, 1);
    auto *columns = new QHBoxLayout;
    // CIRadioButton_1 stands for two columns and CIRadioButton_2 for one. They are the only radio
    // buttons with this parent, which makes them exclusive to each other without a button group.
    CIRadioButton_1 = new QRadioButton(text(QStringLiteral("rbDouble")), page);
    CIRadioButton_1->setObjectName(QStringLiteral("CIRadioButton_1"));
    CIRadioButton_2 = new QRadioButton(text(QStringLiteral("rbSingle")), page);
    CIRadioButton_2->setObjectName(QStringLiteral("CIRadioButton_2"));
    connect(CIRadioButton_1, &QRadioButton::clicked, this, &CSysSetting::on_CIRadioButton_1_clicked);
    connect(CIRadioButton_2, &QRadioButton::clicked, this, &CSysSetting::on_CIRadioButton_2_clicked);
    columns->addWidget(CIRadioButton_2);
    columns->addWidget(CIRadioButton_1);
    rightColumn->addLayout(columns);
    layout->addLayout(rightColumn, 1);

    // The entry order must follow the stack pages, not the key numbers: ComboBox1_Item0 comes
    // third and so names index 2, the UsualBtn lists.
    for (const char *key : {"ComboBox1_Item1", "ComboBox1_Item2", "ComboBox1_Item0", "ComboBox1_Item3"})
        CIComoboBox->addItem(text(QString::fromLatin1(key)));
    // Connected after filling, because adding the first entry already changes the index from -1 to
    // 0. The call below then sets the starting state once, when all the widgets it touches exist.
    connect(CIComoboBox, &QComboBox::currentIndexChanged, this, &CSysSetting::on_CIComoboBox_currentIndexChanged);
    on_CIComoboBox_currentIndexChanged(0);
    return page;
}

void CSysSetting::on_CIComoboBox_currentIndexChanged(int index)
{
    CIStackedWidget_1->setCurrentIndex(index);
    CIStackedWidget_2->setCurrentIndex(index);
    CIRadioButton_1->setVisible(index == 3);
    CIRadioButton_2->setVisible(index == 3);
    // The button states belong to a selection on the page just left, so all stay off until
    // something is clicked or selected on the new one.
    for (QPushButton *b : ciButtons)
        b->setEnabled(false);
}

void CSysSetting::setCIUNCheckBtn()
{
    // A click on the offered side allows moves to the right only: one (0) or all (2).
    const bool on[6] = {true, false, true, false, false, false};
    for (int i = 0; i < 6; ++i)
        ciButtons[i]->setEnabled(on[i]);
}

void CSysSetting::setCICheckBtn()
{
    const int bar = CIComoboBox->currentIndex();
    // The grid has its own handler, and rightLists has no entry for index 3.
    if (bar > 2)
        return;
    QListWidget *list = rightLists[bar];
    const int row = list->currentRow();
    ciButtons[0]->setEnabled(false);
    ciButtons[1]->setEnabled(true);
    ciButtons[2]->setEnabled(false);
    ciButtons[3]->setEnabled(true);
    // With three rows, row 0 gives down only, row 1 both, row 2 up only. Without a current row the
    // index is -1 and both stay off.
    ciButtons[4]->setEnabled(row > 0);
    ciButtons[5]->setEnabled(row >= 0 && row < list->count() - 1);
}

void CSysSetting::on_tableWidget_itemSelectionChanged()
{
    const int row = customInterface->currentRow();
    // Unlike the list pages, the grid keeps "one right" available while the offered table has a
    // current item, so buttons can be added one after another.
    ciButtons[0]->setEnabled(tableWidget_2->currentItem() != nullptr);
    ciButtons[1]->setEnabled(customInterface->currentItem() != nullptr);
    ciButtons[2]->setEnabled(false);
    ciButtons[3]->setEnabled(true);
    // Up and down go by row, not by cell: in two columns both cells of the first row count as the
    // top.
    ciButtons[4]->setEnabled(customInterface->currentItem() && row > 0);
    ciButtons[5]->setEnabled(customInterface->currentItem() && row < customInterface->rowCount() - 1);
}

// ---- the floating bar's grid ----

QList<QTableWidgetItem *> CSysSetting::takeGridItems()
{
    // Collects the buttons row by row, left to right, skipping empty cells. takeItem() passes
    // ownership to the caller, so the items must be put back into a table afterwards or they leak.
    QList<QTableWidgetItem *> items;
    for (int r = 0; r < customInterface->rowCount(); ++r)
        for (int c = 0; c < customInterface->columnCount(); ++c)
            if (QTableWidgetItem *it = customInterface->takeItem(r, c))
                items.append(it);
    // Comes after the loop because dropping rows deletes the items still in them.
    customInterface->setRowCount(0);
    return items;
}

void CSysSetting::layOutGrid(const QList<QTableWidgetItem *> &items, bool twoColumns)
{
    const int columns = twoColumns ? 2 : 1;
    // clear() deletes what the grid still holds, so the items passed in must already be detached,
    // as takeGridItems() leaves them.
    customInterface->clear();
    customInterface->setColumnCount(columns);
    // Rounds up: five items in two columns give (5 + 1) / 2 = 3 rows, and item 4 lands in row 2,
    // column 0, with the cell beside it empty. No items give no rows.
    customInterface->setRowCount((items.size() + columns - 1) / columns);
    for (int k = 0; k < items.size(); ++k)
        customInterface->setItem(k / columns, k % columns, items.at(k));
}

bool CSysSetting::gridFull() const
{
    // Counts items rather than multiplying rows by columns, since an odd number of buttons in two
    // columns leaves the last cell empty.
    int count = 0;
    for (int r = 0; r < customInterface->rowCount(); ++r)
        for (int c = 0; c < customInterface->columnCount(); ++c)
            count += customInterface->item(r, c) ? 1 : 0;
    return count >= kMainToolCapacity;
}

void CSysSetting::setTableCurrentAfterRemove(QTableWidget *table, int row, int column)
{
    if (table->rowCount() == 0)
        return;
    // Stays at the same place, or moves up when the last row went: after removing row 4 of five,
    // four rows remain and row 3 becomes current.
    table->setCurrentCell(qMin(row, table->rowCount() - 1), qMin(column, table->columnCount() - 1));
}

void CSysSetting::on_CIRadioButton_1_clicked()
{
    if (customInterface->rowCount() == 0)
        return;
    // Reading order survives the change of layout: rows A B and C become A, B, C in one column,
    // and the same rows again on the way back.
    layOutGrid(takeGridItems(), true);
}

void CSysSetting::on_CIRadioButton_2_clicked()
{
    if (customInterface->rowCount() == 0)
        return;
    layOutGrid(takeGridItems(), false);
}

void CSysSetting::moveListRow(QListWidget *list, int delta)
{
    const int row = list->currentRow();
    const int to = row + delta;
    // The test on row is needed besides the one on the target: with no current row, -1 + 1 gives
    // target 0, which looks valid.
    if (row < 0 || to < 0 || to >= list->count())
        return;
    QListWidgetItem *item = list->takeItem(row);
    list->insertItem(to, item);
    list->setCurrentRow(to);
    setCICheckBtn();
}

void CSysSetting::moveGridItem(int delta)
{
    // This pointer stays valid through the whole move, because takeGridItems() detaches items
    // without deleting them. It is used to find the button again and to make it current at the
    // end.
    QTableWidgetItem *current = customInterface->currentItem();
    if (!current)
        return;
    const bool two = customInterface->columnCount() == 2;
    const int columns = two ? 2 : 1;
    QList<QTableWidgetItem *> items = takeGridItems();
    const int k = items.indexOf(current);
    // One step is a whole row, so a button keeps its column: in two columns, index 3 moves up to
    // index 1.
    int to = k + delta * columns;
    if (to < 0) {
        // The items are already out of the grid at this point, so they must be laid out again even
        // though nothing moves.
        layOutGrid(items, two);
        customInterface->setCurrentItem(current);
        return;
    }
    if (to >= items.size()) {
        // The cell below is empty: moving there would leave a gap that the
        // settings file cannot hold, so the button goes to the end and the
        // rest close up.
        to = items.size() - 1;
        // With A B, C D, E in two columns, moving D down gives 3 + 2 = 5, past the end. D goes to
        // index 4 and E moves up: A B, C E, D.
        items.move(k, to);
    } else {
        items.swapItemsAt(k, to);
    }
    layOutGrid(items, two);
    customInterface->setCurrentItem(current);
    on_tableWidget_itemSelectionChanged();
}

void CSysSetting::on_pushButton_3_clicked()
{
    const int bar = CIComoboBox->currentIndex();
    if (bar < 3) {
        // takeItem() gives null for row -1, so a click without a current row does nothing.
        if (QListWidgetItem *item = leftLists[bar]->takeItem(leftLists[bar]->currentRow()))
            rightLists[bar]->addItem(item);
        return;
    }
    // With neither column layout chosen there is no arrangement to place a button in.
    if (!CIRadioButton_1->isChecked() && !CIRadioButton_2->isChecked())
        return;
    if (tableWidget_2->rowCount() == 0)
        return;
    if (gridFull()) {
        warn(this, hint(QStringLiteral("frmMainHint"), QStringLiteral("msgtitle")), text(QStringLiteral("ToolHint1")));
        return;
    }
    const int row = tableWidget_2->currentRow();
    const int column = tableWidget_2->currentColumn();
    // The item is taken out before its row is removed, since removeRow() would delete it.
    QTableWidgetItem *item = row >= 0 ? tableWidget_2->takeItem(row, 0) : nullptr;
    if (!item)
        return;
    tableWidget_2->removeRow(row);
    setTableCurrentAfterRemove(tableWidget_2, row, column);
    // The new button goes after the last one. Taking out and laying out the whole grid fills the
    // free cell of an odd row first and adds a row only when needed.
    QList<QTableWidgetItem *> items = takeGridItems();
    items.append(item);
    layOutGrid(items, CIRadioButton_1->isChecked());
}

void CSysSetting::on_CIPushButton_1_clicked()
{
    const int bar = CIComoboBox->currentIndex();
    if (bar < 3) {
        QListWidget *right = rightLists[bar];
        if (QListWidgetItem *item = right->takeItem(right->currentRow()))
            leftLists[bar]->addItem(item);
        // With nothing current or a single button left there is nowhere to move, so up and down go
        // off.
        if (right->currentRow() < 0 || right->count() == 1) {
            ciButtons[4]->setEnabled(false);
            ciButtons[5]->setEnabled(false);
        }
        return;
    }
    QTableWidgetItem *current = customInterface->currentItem();
    if (!current)
        return;
    // Row and column are read first, because emptying the grid loses the current cell.
    const int row = customInterface->currentRow();
    const int column = customInterface->currentColumn();
    QList<QTableWidgetItem *> items = takeGridItems();
    items.removeOne(current);
    const int at = tableWidget_2->rowCount();
    tableWidget_2->setRowCount(at + 1);
    tableWidget_2->setItem(at, 0, current);
    const bool two = CIRadioButton_1->isChecked();
    layOutGrid(items, two);
    if (customInterface->rowCount() > 0) {
        const int r = qMin(row, customInterface->rowCount() - 1);
        // The last row may have just one button, so the column depends on the count. Removing
        // index 4 of five leaves four in two rows; row 2 is cut to 1, and the even count picks
        // column 1, the new last button.
        if (r == customInterface->rowCount() - 1 && two)
            customInterface->setCurrentCell(r, items.size() % 2 ? 0 : 1);
        else
            customInterface->setCurrentCell(r, two ? column : 0);
    }
    if (!customInterface->currentItem()) {
        ciButtons[4]->setEnabled(false);
        ciButtons[5]->setEnabled(false);
    }
}

void CSysSetting::on_CIPushButton_2_clicked()
{
    const int bar = CIComoboBox->currentIndex();
    if (bar < 3) {
        // Taking from the top and adding at the end keeps the order of the offered list.
        while (leftLists[bar]->count() > 0)
            rightLists[bar]->addItem(leftLists[bar]->takeItem(0));
        return;
    }
    if (!CIRadioButton_1->isChecked() && !CIRadioButton_2->isChecked())
        return;
    if (gridFull()) {
        warn(this, hint(QStringLiteral("frmMainHint"), QStringLiteral("msgtitle")), text(QStringLiteral("ToolHint1")));
        return;
    }
    if (tableWidget_2->rowCount() == 0)
        return;
    QList<QTableWidgetItem *> items = takeGridItems();
    // Stops at the capacity: with 28 placed and 5 offered, 2 move over and 3 remain on the left.
    while (items.size() < kMainToolCapacity && tableWidget_2->rowCount() > 0) {
        items.append(tableWidget_2->takeItem(0, 0));
        tableWidget_2->removeRow(0);
    }
    layOutGrid(items, CIRadioButton_1->isChecked());
}

void CSysSetting::on_CIPushButton_3_clicked()
{
    const int bar = CIComoboBox->currentIndex();
    if (bar < 3) {
        while (rightLists[bar]->count() > 0)
            leftLists[bar]->addItem(rightLists[bar]->takeItem(0));
        return;
    }
    // The buttons join the end of the offered table in grid order. The catalogue order returns
    // when readMainTool() next fills it.
    for (QTableWidgetItem *item : takeGridItems()) {
        const int at = tableWidget_2->rowCount();
        tableWidget_2->setRowCount(at + 1);
        tableWidget_2->setItem(at, 0, item);
    }
}

void CSysSetting::on_CIPushButton_4_clicked()
{
    const int bar = CIComoboBox->currentIndex();
    if (bar < 3)
        moveListRow(rightLists[bar], -1);
    else
        moveGridItem(-1);
}

void CSysSetting::on_CIPushButton_5_clicked()
{
    const int bar = CIComoboBox->currentIndex();
    if (bar < 3)
        moveListRow(rightLists[bar], 1);
    else
        moveGridItem(1);
}

// ---- the settings-file groups ----

// The file a group is read from: the one being imported or restored, or for
// the settings file the same file the tool bars themselves read it from (a
// group the user never stored comes from the factory copy).
static QString fileFor(const QString &current, const QString &settings, const QString &group)
{
    // The paths are compared as text, so the factory fallback applies only when currentFilePath is
    // spelled exactly like settingFilePath.
    return current == settings ? CToolButtonSettings::fileForGroup(group) : current;
}

// The reading methods for the bar lists add to what is there, so the views must be emptied before
// another file is read or its buttons would appear twice.
void CSysSetting::clearInterfaceViews()
{
    for (int i = 0; i < 3; ++i) {
        leftLists[i]->clear();
        rightLists[i]->clear();
    }
    CPListWidget_1->clear();
    CPListWidget_2->clear();
    customInterface->clear();
    customInterface->setRowCount(0);
    tableWidget_2->clear();
    tableWidget_2->setRowCount(0);
    CPTableWidget->setRowCount(0);
    // Runs beside the program table with one entry per row, so both are emptied together.
    iconList.clear();
    MTTableWidget->setRowCount(0);
}

void CSysSetting::readButtonList(int digit)
{
    const BarGroup &g = kBars[digit - 1];
    const QString group = QString::fromLatin1(g.group);
    // Starts with the full set of buttons for the bar. Stored ids draw from it in file order into
    // the right list, and what is left over fills the left one. Ids that are not in the set are
    // passed over.
    QList<QListWidgetItem *> items = catalogue(digit);
    for (int id : CToolButtonSettings::readIdsFrom(fileFor(currentFilePath, settingFilePath, group), group, QString::fromLatin1(g.prefix)))
        if (QListWidgetItem *item = takeById(items, id))
            rightLists[digit - 1]->addItem(item);
    for (QListWidgetItem *item : items)
        leftLists[digit - 1]->addItem(item);
}

void CSysSetting::writeButtonList(int digit)
{
    const BarGroup &g = kBars[digit - 1];
    QList<int> ids;
    for (int j = 0; j < rightLists[digit - 1]->count(); ++j)
        ids.append(rightLists[digit - 1]->item(j)->type());
    const QString group = QString::fromLatin1(g.group);
    const QString prefix = QString::fromLatin1(g.prefix);
    SafeSaveFile::saveSettings(currentFilePath, [&](QSettings &ini) {
        // Clears the group first because the keys are numbered: going from five buttons to three
        // would otherwise leave _Item3 and _Item4 behind, and they would be read back.
        ini.remove(group);
        // An emptied bar keeps its group with one "no button" entry, so the
        // bar stays empty instead of falling back to the factory buttons.
        if (ids.isEmpty())
            ids.append(0);
        for (int j = 0; j < ids.size(); ++j)
            ini.setValue(QStringLiteral("%1/%2_Item%3").arg(group, prefix).arg(j), ids.at(j));
    });
}

void CSysSetting::readMainTool()
{
    // The pool of buttons not yet placed. The steps below draw from it, and whatever remains is
    // offered on the left.
    QList<QTableWidgetItem *> items = CDefineTool::setMainToolBtn();
    const QString flags = QStringLiteral("mainToolColumnFlag");
    // The flags and each button group look up their file separately, so one may come from the
    // settings file and another from the factory copy. With both flags missing or false, the grid
    // stays empty and every button is offered.
    QSettings ini(fileFor(currentFilePath, settingFilePath, flags), QSettings::IniFormat);
    const bool single = ini.value(QStringLiteral("mainToolColumnFlag/singleFlag"), false).toBool();
    const bool twin = ini.value(QStringLiteral("mainToolColumnFlag/doubleFlag"), false).toBool();
    auto placed = [&](const char *group) {
        QList<QTableWidgetItem *> out;
        const QString g = QString::fromLatin1(group);
        for (int id : CToolButtonSettings::readIdsFrom(fileFor(currentFilePath, settingFilePath, g), g, g))
            if (QTableWidgetItem *item = takeById(items, id))
                out.append(item);
        return out;
    };
    // Qt does not let the checked button of an exclusive set be unchecked. Switching the flag off
    // for one leaves the other alone in its set, so both can be cleared.
    CIRadioButton_1->setAutoExclusive(false);
    CIRadioButton_1->setChecked(false);
    CIRadioButton_2->setChecked(false);
    CIRadioButton_1->setAutoExclusive(true);
    customInterface->clear();
    customInterface->setRowCount(0);
    if (single) {
        CIRadioButton_2->setChecked(true);
        layOutGrid(placed("mainToolBtn"), false);
    }
    if (twin) {
        CIRadioButton_1->setChecked(true);
        const QList<QTableWidgetItem *> left = placed("leftMainToolBtn");
        const QList<QTableWidgetItem *> right = placed("rightMainToolBtn");
        // Read row by row, left before right; a longer right column keeps
        // all its buttons and the grid closes up, leaving no gap.
        QList<QTableWidgetItem *> sequence;
        // Left A, B and right C, D, E give A C B D E, shown as rows A C, B D and E; E thus ends up
        // in the left column.
        for (int r = 0; r < qMax(left.size(), right.size()); ++r) {
            if (r < left.size())
                sequence.append(left.at(r));
            if (r < right.size())
                sequence.append(right.at(r));
        }
        // If the single flag was set too, the grid already holds buttons. They go back to the pool
        // here, since the clear() in layOutGrid() would delete them.
        for (QTableWidgetItem *old : takeGridItems())
            items.prepend(old);
        layOutGrid(sequence, true);
    }
    tableWidget_2->setRowCount(0);
    tableWidget_2->setColumnCount(1);
    tableWidget_2->setSortingEnabled(false);
    // What is not placed is offered in catalogue order.
    const QList<int> order = CDefineTool::ids(4);
    // Needed because buttons returned from the grid were put at the front of the pool. An id
    // missing from the order gets index -1 and sorts first.
    std::sort(items.begin(), items.end(), [&order](QTableWidgetItem *a, QTableWidgetItem *b) {
        return order.indexOf(a->type()) < order.indexOf(b->type());
    });
    for (QTableWidgetItem *item : items) {
        const int at = tableWidget_2->rowCount();
        tableWidget_2->setRowCount(at + 1);
        tableWidget_2->setItem(at, 0, item);
    }
}

void CSysSetting::writeMainTool()
{
    const bool twin = CIRadioButton_1->isChecked();
    const bool single = CIRadioButton_2->isChecked();
    QList<int> ids;
    for (int r = 0; r < customInterface->rowCount(); ++r)
        for (int c = 0; c < customInterface->columnCount(); ++c)
            if (QTableWidgetItem *it = customInterface->item(r, c))
                ids.append(it->type());
    SafeSaveFile::saveSettings(currentFilePath, [&](QSettings &ini) {
        ini.setValue(QStringLiteral("mainToolColumnFlag/singleFlag"), single);
        ini.setValue(QStringLiteral("mainToolColumnFlag/doubleFlag"), twin);
        // With no layout chosen just the two flags are stored, and the button groups in the file
        // stay as they are.
        if (!twin && !single)
            return;
        // All three groups go, whichever layout is in use, so no list from the other layout or
        // from a longer bar remains.
        for (const char *g : {"mainToolBtn", "leftMainToolBtn", "rightMainToolBtn"})
            ini.remove(QString::fromLatin1(g));
        // An empty bar stores a single 0. In two columns it goes to the left group, and the right
        // group is left out.
        if (ids.isEmpty())
            ids.append(0);
        // The grid holds no gaps, so reading order is storing order.
        for (int k = 0; k < ids.size(); ++k) {
            // In two columns, ids 7, 8, 9 become left item 0, right item 0 and left item 1.
            // readMainTool() interleaves them back into 7, 8, 9.
            if (single)
                ini.setValue(QStringLiteral("mainToolBtn/mainToolBtn_Item%1").arg(k), ids.at(k));
            else if (k % 2 == 0)
                ini.setValue(QStringLiteral("leftMainToolBtn/leftMainToolBtn_Item%1").arg(k / 2), ids.at(k));
            else
                ini.setValue(QStringLiteral("rightMainToolBtn/rightMainToolBtn_Item%1").arg(k / 2), ids.at(k));
        }
    });
}
