/*
 * Lets a user enter chart items in a table and set the look of a pie or bar chart, either from an
 * existing chart or from nothing in the new-chart dialog. Each table row has a partner at the same
 * position in the colour list and in the source index list, and adding, editing and deleting keep
 * the three in step. Item input goes through a modal dialog started by a replaceable runner, and
 * messages go through a second one. A host selects the page with pieBarHadSet and reads the
 * results through the getters; the new-chart dialog gathers them in answers().
 */
#include "properties/CPieBarModule.h"

#include "properties/CPieBarEditDataModule.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTableWidget>

namespace {

const QString kSection = QStringLiteral("CPieBarModule");
const QString kFlatGroup = QStringLiteral("QGroupBox\n{\n    border: none;\n}\n\n\n");

// Returns a reference to one static runner that all panels share, so setItemDialogRunner can
// replace it by assignment. The default is created on first use.
CPieBarModule::ItemDialogRunner &itemRunner()
{
    static CPieBarModule::ItemDialogRunner runner = [](CPieBarEditDataModule *d) {
        d->setModal(true);
        // The item dialog's OK slot calls done(1), so 1 means accepted; Cancel gives 0.
        return d->exec() == 1;
    };
    return runner;
}

// Works like itemRunner: one shared static, replaced through the returned reference. The key is
// looked up when the message is shown, while the title is the same for every key.
CPieBarModule::MessageRunner &messageRunner()
{
    static CPieBarModule::MessageRunner runner = [](QWidget *panel, const QString &key, bool info) {
        const QString title = CMessageBox::messageText(QStringLiteral("pieBarTittle"));
        const QString text = CMessageBox::messageText(key);
        if (info) {
            QMessageBox::about(panel, title, text);
        } else {
            CMessageBox box;
            box.warningMessageBox(title, text);
        }
    };
    return runner;
}

QLineEdit *lineEdit(QWidget *parent, const char *name, QRect g, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(g);
    e->setMaxLength(maxLength);
    return e;
}

QPushButton *colourButton(QWidget *parent, const char *name, QRect g)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(g);
    b->setWhatsThis(QStringLiteral("0"));
    b->setAutoDefault(false);
    return b;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text, QRect g)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(g);
    return c;
}

} // namespace

void CPieBarModule::setItemDialogRunner(ItemDialogRunner runner)
{
    itemRunner() = std::move(runner);
}

void CPieBarModule::setMessageRunner(MessageRunner runner)
{
    messageRunner() = std::move(runner);
}

// The steps depend on their order. Slots can be connected by name only after buildForm has made
// the children, and initTable turns both background buttons white, so it must come before the
// chart's colours are loaded. Without a chart the table stays empty and the fields keep their
// initial values.
CPieBarModule::CPieBarModule(QWidget *parent, PieBar *chart) : QWidget(parent)
{
    setObjectName(QStringLiteral("CPieBarModule"));
    buildForm();
    QMetaObject::connectSlotsByName(this);
    if (gLanguage)
        gLanguage->LoadLanguage(this, kSection);
    initTable();
    if (!chart)
        return;
    setPieBarItem(chart);
    // Type 0 fills the pie page and type 1 the bar page; another type leaves both at their initial
    // look. The visible page is not switched here, as pieBarHadSet does that.
    if (chart->getFiChartType() == 0)
        setPieAttri(chart);
    else if (chart->getFiChartType() == 1)
        setBarAttri(chart);
}

CPieBarModule::~CPieBarModule() = default;

// Creates the widgets with fixed geometry. The object names matter: the slots of this class are
// connected by them, so renaming btnAdd, for example, would cut it off from on_btnAdd_clicked.
void CPieBarModule::buildForm()
{
    resize(478, 325);
    setMinimumSize(1, 325);
    setMaximumSize(478, 325);
    auto *frmDataSource = new QFrame(this);
    frmDataSource->setObjectName(QStringLiteral("frmDataSource"));
    frmDataSource->setGeometry(0, 0, 470, 131);
    frmDataSource->setFrameShape(QFrame::StyledPanel);
    frmDataSource->setFrameShadow(QFrame::Raised);
    auto *groupDataSource = new QGroupBox(QStringLiteral("数据源"), frmDataSource);
    groupDataSource->setObjectName(QStringLiteral("groupDataSource"));
    groupDataSource->setGeometry(5, 2, 461, 129);
    groupDataSource->setFlat(true);
    groupDataSource->setStyleSheet(kFlatGroup);
    btnAdd = new QPushButton(QStringLiteral("增加"), groupDataSource);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setGeometry(13, 22, 98, 27);
    btnDel = new QPushButton(QStringLiteral("删除"), groupDataSource);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnDel->setGeometry(13, 57, 98, 27);
    btnEdit = new QPushButton(QStringLiteral("编辑"), groupDataSource);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    btnEdit->setGeometry(13, 92, 98, 27);
    for (QPushButton *b : {btnAdd, btnDel, btnEdit})
        b->setAutoDefault(false);
    // All 13 rows exist from the start. Whether a row is in use depends on its having a name item,
    // not on the row count.
    tableData = new QTableWidget(RowCount, 3, groupDataSource);
    tableData->setObjectName(QStringLiteral("tableData"));
    tableData->setGeometry(120, 20, 341, 101);

    auto *frame2 = new QFrame(this);
    frame2->setObjectName(QStringLiteral("frame_2"));
    frame2->setGeometry(0, 134, 470, 191);
    frame2->setFrameShape(QFrame::StyledPanel);
    frame2->setFrameShadow(QFrame::Raised);
    auto *layout = new QHBoxLayout(frame2);
    layout->setObjectName(QStringLiteral("horizontalLayout_2"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *groupSet = new QGroupBox(QStringLiteral("设置"), frame2);
    groupSet->setObjectName(QStringLiteral("groupSet"));
    groupSet->setFlat(true);
    groupSet->setStyleSheet(kFlatGroup);
    layout->addWidget(groupSet);
    stkWdgPieBar = new QStackedWidget(groupSet);
    stkWdgPieBar->setObjectName(QStringLiteral("stkWdgPieBar"));
    stkWdgPieBar->setGeometry(-10, 20, 470, 171);
    stkWdgPieBar->setAutoFillBackground(true);

    auto *pie = new QWidget;
    pie->setObjectName(QStringLiteral("Page_Pie"));
    rightLabel(pie, "lblPieTitle", QStringLiteral("标题："), QRect(14, 10, 151, 20));
    edtPieTitle = lineEdit(pie, "edtPieTitle", QRect(174, 6, 220, 27), 10);
    rightLabel(pie, "lblPieBackColor", QStringLiteral("背景色："), QRect(14, 46, 151, 20));
    btnPieBackColorPaintbox = colourButton(pie, "btnPieBackColorPaintbox", QRect(174, 46, 50, 25));
    chkPieShow3D = checkBox(pie, "chkPieShow3D", QStringLiteral("显示3D效果"), QRect(286, 50, 161, 22));
    rightLabel(pie, "lblPiePieAlpha", QStringLiteral("透明度："), QRect(14, 94, 151, 20));
    spinPieAlpha = percentSpin(pie, "spinPieAlpha", QRect(174, 89, 51, 27));
    // Added first, this page gets index 0 and the bar page below gets index 1; pieBarHadSet relies
    // on that order.
    stkWdgPieBar->addWidget(pie);

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("Page_Bar"));
    rightLabel(bar, "lblBarTitle", QStringLiteral("标题："), QRect(15, 9, 151, 20));
    edtBarTitle = lineEdit(bar, "edtBarTitle", QRect(170, 5, 220, 27), 10);
    rightLabel(bar, "lblBarAxesX", QStringLiteral("分类X轴："), QRect(15, 45, 151, 20));
    edtBarAxesX = lineEdit(bar, "edtBarAxesX", QRect(170, 42, 70, 27), 5);
    rightLabel(bar, "lblBarAxesY", QStringLiteral("分类Y轴："), QRect(240, 47, 151, 20));
    edtBarAxesY = lineEdit(bar, "edtBarAxesY", QRect(390, 44, 70, 27), 5);
    rightLabel(bar, "lblBarBackColor", QStringLiteral("背景色："), QRect(15, 80, 151, 20));
    btnBarBackColorPaintbox = colourButton(bar, "btnBarBackColorPaintbox", QRect(170, 78, 50, 25));
    chkBarShow3D = checkBox(bar, "chkBarShow3D", QStringLiteral("显示3D效果"), QRect(278, 80, 181, 22));
    rightLabel(bar, "lblBarAlpha", QStringLiteral("透明度："), QRect(15, 114, 151, 20));
    spinBarAlpha = percentSpin(bar, "spinBarAlpha", QRect(170, 109, 51, 27));
    stkWdgPieBar->addWidget(bar);
    stkWdgPieBar->setCurrentIndex(1);
}

void CPieBarModule::initTable()
{
    // Without a language object the raw key serves as the header text, so the table can still be
    // built.
    const auto name = [](const char *key) {
        return gLanguage ? gLanguage->getLangStr(kSection, QLatin1String(key), QStringLiteral("???"))
                         : QString::fromLatin1(key);
    };
    tableData->setHorizontalHeaderLabels({name("columnName1"), name("columnName2"), name("columnName3")});
    tableData->verticalHeader()->hide();
    // Three equal columns, each a little narrower than a third: a table 341 wide gives 341 / 3 - 6
    // = 107. The height of 101 gives rows of 101 / 5 = 20.
    for (int c = 0; c < 3; ++c)
        tableData->setColumnWidth(c, tableData->width() / 3 - 6);
    for (int r = 0; r < tableData->rowCount(); ++r)
        tableData->setRowHeight(r, tableData->height() / 5);
    tableData->setSelectionMode(QAbstractItemView::SingleSelection);
    tableData->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells cannot be typed into, so an item changes only through the dialog, which also handles
    // its colour.
    tableData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting would move table rows without moving the entries of itemColors and m_sourceIndexes,
    // and row r would then get another item's colour and source.
    tableData->setSortingEnabled(false);
    for (QPushButton *b : {btnPieBackColorPaintbox, btnBarBackColorPaintbox}) {
        b->setStyle(QStyleFactory::create(QStringLiteral("windows")));
        showButtonColour(b, Qt::white);
    }
}

void CPieBarModule::pieBarHadSet(int page)
{
    // Any value other than 0 selects the bar page.
    stkWdgPieBar->setCurrentIndex(page == 0 ? 0 : 1);
}

QString CPieBarModule::getF_PieName() const { return edtPieTitle->text(); }
// The colour comes back opaque; the transparency has its own getter and is in percent, not an
// alpha value.
QColor CPieBarModule::getF_PieColor() const { return buttonColour(btnPieBackColorPaintbox); }
int CPieBarModule::getF_PieAlpah() const { return spinPieAlpha->value(); }
bool CPieBarModule::getF_Show3D() const { return chkPieShow3D->isChecked(); }
QString CPieBarModule::getF_BarName() const { return edtBarTitle->text(); }
QString CPieBarModule::getF_BarXName() const { return edtBarAxesX->text(); }
QString CPieBarModule::getF_BarYName() const { return edtBarAxesY->text(); }
QColor CPieBarModule::getF_BarColor() const { return buttonColour(btnBarBackColorPaintbox); }
int CPieBarModule::getF_BarAlpha() const { return spinBarAlpha->value(); }
bool CPieBarModule::getF_BarShow3D() const { return chkBarShow3D->isChecked(); }

// A row is filled when it has an item in column 0, even if that name is an empty string. The range
// check also covers -1, which currentRow() returns when there is no current row.
bool CPieBarModule::hasName(int row) const
{
    return row >= 0 && row < tableData->rowCount() && tableData->item(row, 0) != nullptr;
}

// Counts from the top and stops at the first row without a name. This equals the number of items
// because new ones go into the first empty row and deleting moves later rows up.
int CPieBarModule::filledRows() const
{
    int n = 0;
    while (hasName(n))
        ++n;
    return n;
}

// Reads the rows down to the first empty one. Column 0 holds the name, column 1 the transparency
// in percent and column 2 the value; a missing transparency or value cell counts as 0.
QList<TableData> CPieBarModule::getPieBarData() const
{
    QList<TableData> out;
    for (int i = 0; hasName(i); ++i) {
        TableData d;
        d.itemName = tableData->item(i, 0)->text();
        const QTableWidgetItem *alpha = tableData->item(i, 1);
        const QTableWidgetItem *value = tableData->item(i, 2);
        d.itemAlpha = PieBar::alphaFromTransparency(alpha ? alpha->text().toInt() : 0);
        d.itemValue = value ? value->text().toInt() : 0;
        d.itemColor = i < itemColors.size() ? itemColors[i] : initPieBarItemColor();
        // Colours in itemColors may carry the alpha of a loaded chart or be opaque from the
        // dialog, so the alpha from the transparency column replaces either.
        d.itemColor.setAlpha(d.itemAlpha);
        out.append(d);
    }
    return out;
}

// Writes only the cells. A caller must append to itemColors and m_sourceIndexes after a true
// result, or the lists fall out of step with the rows. The table takes ownership of the new items.
bool CPieBarModule::setTableData(const QString &name, int value, int transparency)
{
    const int row = filledRows();
    if (row >= tableData->rowCount())
        return false;
    tableData->setItem(row, 0, new QTableWidgetItem(name));
    tableData->setItem(row, 2, new QTableWidgetItem(QString::number(value)));
    tableData->setItem(row, 1, new QTableWidgetItem(QString::number(transparency)));
    return true;
}

// Adds the chart's items below the rows already present and does not clear anything first, so a
// second call would append them again.
void CPieBarModule::setPieBarItem(PieBar *chart)
{
    if (!chart)
        return;
    // Records the chart's full item count, not the number of rows shown. For a chart of 15 items
    // loaded into an empty table this is 15 while m_sourceIndexes holds 0 to 12, which lets a host
    // tell items 13 and 14, never shown, from deleted ones.
    m_loadedItems = chart->getItemsListSize();
    for (int i = 0; i < chart->getItemsListSize(); ++i) {
        const QColor c = chart->getItemColor(i);
        // Items beyond the table's rows stay out of it, and so do their
        // colours: entry i always belongs to row i.
        if (!setTableData(chart->getItemTitle(i), int(chart->getItemValue(i)),
                          PieBar::transparencyFromAlpha(c.alpha())))
            break;
        itemColors.append(c);
        m_sourceIndexes.append(i);
    }
}

void CPieBarModule::setPieAttri(PieBar *chart)
{
    // The chart stores an alpha for its background while the form shows a transparency percentage,
    // hence the conversion. A null chart leaves the fields as they are.
    if (chart)
        setF_Pie(chart->getTitleString(), chart->getBackColor(),
                 PieBar::transparencyFromAlpha(chart->getBackColorTran()), chart->getView3D());
}

void CPieBarModule::setBarAttri(PieBar *chart)
{
    if (chart)
        setF_Bar(chart->getTitleString(), chart->getXTitleString(), chart->getYTitleString(),
                 PieBar::transparencyFromAlpha(chart->getBackColorTran()), chart->getBackColor(),
                 chart->getView3D());
}

// The title is cut to the field's 10 characters and the transparency is clamped to 0 to 99. An
// invalid background colour keeps the one already on the button.
void CPieBarModule::setF_Pie(const QString &title, QColor back, int transparency, bool show3D)
{
    edtPieTitle->setText(title);
    showButtonColour(btnPieBackColorPaintbox, back);
    spinPieAlpha->setValue(transparency);
    chkPieShow3D->setCheckable(true);
    chkPieShow3D->setChecked(show3D);
}

// Same limits as setF_Pie for title, transparency and colour, while each axis title is cut to 5
// characters. Note that transparency comes before the colour here, the reverse of setF_Pie.
void CPieBarModule::setF_Bar(const QString &title, const QString &xTitle, const QString &yTitle,
                             int transparency, QColor back, bool show3D)
{
    edtBarTitle->setText(title);
    edtBarAxesX->setText(xTitle);
    edtBarAxesY->setText(yTitle);
    spinBarAlpha->setValue(transparency);
    chkBarShow3D->setCheckable(true);
    chkBarShow3D->setChecked(show3D);
    showButtonColour(btnBarBackColorPaintbox, back);
}

// Picks by the number of filled rows, not by which colours are in use. With 3 rows filled the next
// item gets entry 3, QColor(113, 88, 143). After one of three rows is deleted the count is 2, so
// entry 2 is offered even if a remaining row has it.
QColor CPieBarModule::initPieBarItemColor() const
{
    static const QColor table[] = {
        QColor(69, 114, 167), QColor(170, 70, 67),   QColor(137, 165, 78), QColor(113, 88, 143),
        QColor(65, 152, 175), QColor(219, 132, 61),  QColor(147, 169, 207), QColor(209, 147, 146),
        QColor(185, 205, 150), QColor(169, 155, 189), QColor(38, 113, 165), QColor(170, 70, 67),
        QColor(137, 165, 78)};
    const int n = filledRows();
    // The bound keeps a full table inside the array: 13 filled rows give index 12, the last entry.
    // The array therefore needs at least RowCount entries.
    return table[qBound(0, n, RowCount - 1)];
}

void CPieBarModule::message(const QString &key, bool info)
{
    messageRunner()(this, key, info);
}

void CPieBarModule::on_btnAdd_clicked()
{
    // Rows fill from the top without gaps, so a name in the last row means that the table is full.
    // Checking first spares the user from entering an item that has no place.
    if (hasName(RowCount - 1)) {
        message(QStringLiteral("pieBarAdd"), false);
        return;
    }
    // The dialog has no parent to delete it, so it is deleted by hand at the end, after its values
    // have been read.
    auto *dialog = new CPieBarEditDataModule(nullptr);
    dialog->setPieBarColor(initPieBarItemColor());
    if (itemRunner()(dialog)) {
        // The colour list grows only with a row that was really filled.
        if (setTableData(dialog->getPieBarName(), dialog->getPieBarValue(), dialog->getPieBarAlpha())) {
            itemColors.append(dialog->getPieBarColor());
            m_sourceIndexes.append(-1);
        }
    }
    delete dialog;
}

// Needs a row for which hasName(r) is true, because the name item is used without a null check;
// both callers test this. Cancelling changes nothing. m_sourceIndexes is left alone on purpose of
// position: the edited row still stands for the same chart item.
void CPieBarModule::editRow(int r)
{
    auto *dialog = new CPieBarEditDataModule(nullptr);
    dialog->setPieBarName(tableData->item(r, 0)->text());
    dialog->setPieBarValue(tableData->item(r, 2) ? tableData->item(r, 2)->text().toInt() : 0);
    dialog->setPieBarAlpha(tableData->item(r, 1) ? tableData->item(r, 1)->text().toInt() : 0);
    if (r < itemColors.size())
        dialog->setPieBarColor(itemColors[r]);
    if (itemRunner()(dialog)) {
        if (r < itemColors.size())
            itemColors[r] = dialog->getPieBarColor();
        tableData->item(r, 0)->setText(dialog->getPieBarName());
        // setItem replaces and deletes an existing cell item, and it also works when the row had
        // no value cell yet.
        tableData->setItem(r, 2, new QTableWidgetItem(QString::number(dialog->getPieBarValue())));
        tableData->setItem(r, 1, new QTableWidgetItem(QString::number(dialog->getPieBarAlpha())));
    }
    delete dialog;
}

void CPieBarModule::on_btnEdit_clicked()
{
    // An empty table and a missing selection get different messages, so the empty case is tested
    // first.
    if (!hasName(0)) {
        message(QStringLiteral("pieBarNull"), false);
        return;
    }
    const int r = tableData->currentRow();
    if (!hasName(r)) {
        message(QStringLiteral("pieBarNotSelect1"), false);
        return;
    }
    editRow(r);
}

void CPieBarModule::on_tableData_itemDoubleClicked(QTableWidgetItem *)
{
    // An empty row is ignored without a message, unlike in on_btnEdit_clicked.
    const int r = tableData->currentRow();
    if (hasName(r))
        editRow(r);
}

void CPieBarModule::on_btnDel_clicked()
{
    if (!hasName(0)) {
        message(QStringLiteral("pieBarNull"), false);
        return;
    }
    const int r = tableData->currentRow();
    if (!hasName(r)) {
        message(QStringLiteral("pieBarNotSelect"), true);
        return;
    }
    // Both lists lose the same position as the table. Deleting row 1 of four moves rows 2 and 3 to
    // 1 and 2, and their colours and source indexes move with them.
    if (r < itemColors.size())
        itemColors.removeAt(r);
    if (r < m_sourceIndexes.size())
        m_sourceIndexes.removeAt(r);
    tableData->removeRow(r);
    // removeRow leaves 12 rows, so an empty one is added at the bottom to keep RowCount rows.
    // on_btnAdd_clicked looks at row 12 to see whether the table is full.
    tableData->setRowCount(tableData->rowCount() + 1);
    for (int c = 0; c < 3; ++c)
        tableData->setColumnWidth(c, tableData->width() / 3 - 6);
    // The added row starts with the default height, so the heights from initTable are applied
    // again.
    for (int row = 0; row < tableData->rowCount(); ++row)
        tableData->setRowHeight(row, tableData->height() / 5);
}

void CPieBarModule::on_btnPieBackColorPaintbox_clicked()
{
    const QColor c = pickColour();
    // A cancelled dialog gives an invalid colour, and the button keeps the one it has.
    if (c.isValid())
        showButtonColour(btnPieBackColorPaintbox, c);
}

void CPieBarModule::on_btnBarBackColorPaintbox_clicked()
{
    const QColor c = pickColour();
    if (c.isValid())
        showButtonColour(btnBarBackColorPaintbox, c);
}

// ---------------------------------------------------------------- new-chart dialog

CPieBar::CPieBar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CPieBar"));
    setFixedSize(400, 410);
    setWindowTitle(QStringLiteral("Dialog"));
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("buttonGroup"));
    group->setGeometry(150, 370, 251, 30);
    group->setFlat(true);
    group->setStyleSheet(kFlatGroup);
    buttonGroup = group;
    btnCancel = new QPushButton(QStringLiteral("取消"), group);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(35, 1, 91, 30);
    btnCancel->setAutoDefault(false);
    btnAccept = new QPushButton(QStringLiteral("确定"), group);
    btnAccept->setObjectName(QStringLiteral("btnAccept"));
    btnAccept->setGeometry(135, 1, 91, 30);
    btnAccept->setAutoDefault(false);
    // Enter anywhere in the dialog confirms, as in every dialog with an OK.
    btnAccept->setDefault(true);
    // The two buttons already exist and have names at this point. The panel created below connects
    // its own slots in its constructor.
    QMetaObject::connectSlotsByName(this);
    setWindowFlags(Qt::WindowTitleHint | Qt::WindowStaysOnTopHint | Qt::Dialog);
    // With no chart the panel starts with an empty table and shows the bar page until pieBarHadSet
    // chooses another.
    pieBarModule = new CPieBarModule(this, nullptr);
    pieBarModule->move(10, 10);
    const auto text = [](const char *key) {
        return gLanguage ? gLanguage->getLangStr(kSection, QLatin1String(key), QStringLiteral("???"))
                         : QString::fromLatin1(key);
    };
    btnAccept->setText(text("btnAccept"));
    btnCancel->setText(text("btnCancel"));
    // The window title is the dialog's own, shown in every language.
    setWindowTitle(text("CPieBar"));
    // The final size depends on the panel, so the buttons are placed only after it. A panel 478
    // wide gives a dialog of 488 by 410, and the 251 by 30 button group moves to x = 237, y = 368.
    setFixedSize(pieBarModule->width() + 10, 410);
    group->move(width() - group->width(), height() - group->height() - 12);
}

CPieBar::~CPieBar() = default;

// Kind 13 reads the pie page and any other kind the bar page, whichever page is visible. For a pie
// the axis titles keep their defaults. The item rows come from the one table that both kinds
// share.
NewChartAnswers CPieBar::answers(int kind) const
{
    NewChartAnswers a;
    const CPieBarModule *m = pieBarModule;
    if (kind == 13) {
        a.title = m->getF_PieName();
        a.back = m->getF_PieColor();
        a.transparency = m->getF_PieAlpah();
        a.view3D = m->getF_Show3D();
    } else {
        a.title = m->getF_BarName();
        a.xTitle = m->getF_BarXName();
        a.yTitle = m->getF_BarYName();
        a.back = m->getF_BarColor();
        a.transparency = m->getF_BarAlpha();
        a.view3D = m->getF_BarShow3D();
    }
    a.rows = m->getPieBarData();
    return a;
}

void CPieBar::on_btnAccept_clicked()
{
    done(1);
}

void CPieBar::on_btnCancel_clicked()
{
    done(0);
}
