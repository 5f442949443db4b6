// The drawing-tool defaults page of the settings dialog: one attribute
// string per tool, turned into widget values and back.
#include "settings/CSysSetting.h"

#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "services/TkbSystemConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The sub-pages in list order; the colour list and spin boxes carry the
// names the rest of the dialog (and its tests) look them up by.
struct ToolPage
{
    const char *key;      // attribute string key and caption key
    const char *color;    // colour list, or null
    int widthSpin;        // number of the width spin box
    int alphaSpin;        // number of the transparency spin box
};
// The row number ties several things together: this table, the Page enum, penRows, the sub-pages
// in the stack and the member list in readMappingTool. A tool added or moved in one must be added
// or moved in all of them, and kToolPageCount has to agree.
const ToolPage kPages[] = {
    {"Pencil", "MTComboBox_1", 1, 2},
    {"BrushPen", "MTComboBox_2", 3, 4},
    {"Pen", "MTComboBox_3", 5, 6},
    {"RowPen", "MTComboBox_4", 7, 8},
    {"RowBrush", nullptr, 9, 10},
    {"StraightLine", "MTComboBox_5", 11, 12},
    {"Shap", "MTComboBox_7", 13, 14},
    {"Function", "MTComboBox_8", 15, 16},
    {"ElasticLine", "MTComboBox_9", 17, 18},
    {"Table", "MTComboBox_10", 19, 20},
    {"StringText", nullptr, 0, 0},
    {"DimensionLabel", "MTComboBox_12", 23, 24},
    {"AngleLabel", "MTComboBox_14", 26, 27},
    {"Dividers", "MTComboBox_15", 29, 30},
};
// Values are indexes into kPages and penRows, so Pencil is 0, StringText 10 and Dividers 13.
enum Page { Pencil, BrushPen, Pen, RowPen, RowBrush, StraightLine, Shap, Function, ElasticLine, Table,
            StringText, DimensionLabel, AngleLabel, Dividers };

const int kRowBrushRowHeight = 18;

// A field that is missing or not a whole number counts as 0, so short attribute strings can be
// read without checks. For "#FF0000,3", index 1 gives 3 and index 2 gives 0. Callers that must
// tell a missing field from a real 0 have to look at the size themselves.
int number(const QStringList &fields, int i)
{
    return i < fields.size() ? fields.at(i).trimmed().toInt() : 0;
}

QString field(const QStringList &fields, int i)
{
    return i < fields.size() ? fields.at(i).trimmed() : QString();
}

QSpinBox *spin(QWidget *parent, int no, int max)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QStringLiteral("MTSpinBox_%1").arg(no));
    // setValue clamps to this range, so a stored width of 25 shows, and is saved again, as 10
    // where the maximum is 10.
    s->setRange(0, max);
    return s;
}

// The unit lists show the language's words but store the unit the
// measuring code understands, whatever the language.
void fillUnits(QComboBox *combo, const QString &mm, const QString &cm)
{
    combo->addItem(mm, QStringLiteral("mm"));
    combo->addItem(cm, QStringLiteral("cm"));
}

// A unit that is not in the list is added under its own name, so it survives being loaded and
// saved again; on a later load findData finds that entry and adds no second one. An empty unit
// selects nothing, and unitOf then returns an empty string.
void selectUnit(QComboBox *combo, const QString &unit)
{
    int at = combo->findData(unit);
    if (at < 0 && !unit.isEmpty()) {
        combo->addItem(unit, unit);
        at = combo->count() - 1;
    }
    combo->setCurrentIndex(at);
}

// Reads the stored data, not the visible text, so the saved unit does not change with the
// language.
QString unitOf(const QComboBox *combo)
{
    return combo->currentData().toString();
}

QString flag(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Creates one list row and one sub-page for each tool in a single loop, then fills in the text
// tool separately. Values come later from readMappingTool, which relies on the widgets made here.
QWidget *CSysSetting::buildToolsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto *pageLayout = new QVBoxLayout(page);
    rbLastUseValue = new QRadioButton(text(QStringLiteral("rbLastUseValue")), page);
    rbLastUseValue->setObjectName(QStringLiteral("rbLastUseValue"));
    rbAlwaysValue = new QRadioButton(text(QStringLiteral("rbAlwaysValue")), page);
    rbAlwaysValue->setObjectName(QStringLiteral("rbAlwaysValue"));
    connect(rbLastUseValue, &QRadioButton::clicked, this, &CSysSetting::on_rbLastUseValue_clicked);
    connect(rbAlwaysValue, &QRadioButton::clicked, this, &CSysSetting::on_rbAlwaysValue_clicked);
    // Both radio buttons share the page as parent, which makes them exclude each other; those for
    // the alignment sit in their own box and form a separate group.
    pageLayout->addWidget(rbLastUseValue);
    pageLayout->addWidget(rbAlwaysValue);

    auto *box = new QGroupBox(text(QStringLiteral("GroupBox1")), page);
    box->setObjectName(QStringLiteral("MTGroupBox_1"));
    auto *toolsRow = new QHBoxLayout(box);
    toolList = new QListWidget(box);
    toolList->setObjectName(QStringLiteral("MTToolList"));
    toolList->setMaximumWidth(170);
    MTStackedWidget = new QStackedWidget(box);
    MTStackedWidget->setObjectName(QStringLiteral("MTStackedWidget"));
    const QString percent = text(QStringLiteral("MTPercentLabel"));
    for (int i = 0; i < kToolPageCount; ++i) {
        const ToolPage &p = kPages[i];
        toolList->addItem(text(QStringLiteral("SpeedButton%1").arg(i + 1)));
        auto *sub = new QWidget(MTStackedWidget);
        sub->setObjectName(QStringLiteral("MTPage_%1").arg(i));
        // The sub-page is added before the text tool is skipped. Without its empty page, the later
        // tools would sit one index too low for their list rows.
        MTStackedWidget->addWidget(sub);
        if (i == StringText)
            continue;
        auto *form = new QFormLayout(sub);
        PenRow &r = penRows[i];
        // The row brush has a table of colours in place of the single colour combo, so no r.color
        // is created for it.
        if (i == RowBrush) {
            form->addRow(new QLabel(text(QStringLiteral("lblColorItem")), sub));
            auto *listRow = new QHBoxLayout;
            MTTableWidget = new QTableWidget(sub);
            MTTableWidget->setObjectName(QStringLiteral("MTTableWidget"));
            MTTableWidget->setColumnCount(1);
            MTTableWidget->setShowGrid(false);
            MTTableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
            MTTableWidget->horizontalHeader()->hide();
            MTTableWidget->verticalHeader()->hide();
            MTTableWidget->horizontalHeader()->setStretchLastSection(true);
            MTTableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
            // Tall enough for the six rows that on_MTAddButton_clicked allows: 6 * 18 + 4 gives
            // 112 pixels.
            MTTableWidget->setFixedSize(160, 6 * kRowBrushRowHeight + 4);
            listRow->addWidget(MTTableWidget, 0, Qt::AlignTop);
            auto *buttons = new QVBoxLayout;
            auto addButton = [&](const char *name, const char *key, void (CSysSetting::*slot)()) {
                auto *b = new QPushButton(text(QString::fromLatin1(key)), sub);
                b->setObjectName(QString::fromLatin1(name));
                b->setAutoDefault(false);
                connect(b, &QPushButton::clicked, this, slot);
                buttons->addWidget(b);
            };
            addButton("MTAddButton", "btnAdd", &CSysSetting::on_MTAddButton_clicked);
            addButton("MTDeleteButton", "btnDel", &CSysSetting::on_MTDeleteButton_clicked);
            addButton("MTEditButton", "btnEdit", &CSysSetting::on_MTEditButton_clicked);
            buttons->addStretch();
            listRow->addLayout(buttons);
            listRow->addStretch();
            form->addRow(listRow);
        } else {
            r.color = new QComboBox(sub);
            r.color->setObjectName(QString::fromLatin1(p.color));
            fillColorList(r.color);
            form->addRow(text(QStringLiteral("lblColor")), r.color);
        }
        // Width runs from 0 to 10 and transparency from 0 to 100 for each tool in this loop.
        r.width = spin(sub, p.widthSpin, 10);
        r.alpha = spin(sub, p.alphaSpin, 100);
        r.alpha->setSuffix(QLatin1Char(' ') + percent);
        form->addRow(text(i == RowBrush ? QStringLiteral("lblRowBrushWidth") : QStringLiteral("lblWidth")), r.width);
        form->addRow(text(QStringLiteral("lblTransparency")), r.alpha);
        if (i == Table) {
            MTSpinBox_21 = spin(sub, 21, TkbNowSystemConfig::MaxTableSide);
            MTSpinBox_22 = spin(sub, 22, TkbNowSystemConfig::MaxTableSide);
            form->addRow(text(QStringLiteral("labrow")), MTSpinBox_21);
            form->addRow(text(QStringLiteral("labcol")), MTSpinBox_22);
        } else if (i == DimensionLabel || i == AngleLabel || i == Dividers) {
            // These numbers fill the gaps left in kPages: 25 follows the dimension label's 23 and
            // 24, 28 the angle label's 26 and 27, and 31 the dividers' 29 and 30. At most two
            // decimals can be chosen.
            QSpinBox *decimals = spin(sub, i == DimensionLabel ? 25 : i == AngleLabel ? 28 : 31, 2);
            (i == DimensionLabel ? MTSpinBox_25 : i == AngleLabel ? MTSpinBox_28 : MTSpinBox_31) = decimals;
            form->addRow(text(QStringLiteral("lblDecimalPoint")), decimals);
            // The angle label gets no unit list; writeMappingTool puts a fixed "mm" in that
            // position to keep the field numbering the same.
            if (i != AngleLabel) {
                auto *unit = new QComboBox(sub);
                unit->setObjectName(i == DimensionLabel ? QStringLiteral("MTComboBox_13") : QStringLiteral("MTComboBox_16"));
                fillUnits(unit, hint(QStringLiteral("frmAttribute"), QStringLiteral("CbbUnit_Item0")),
                          hint(QStringLiteral("frmAttribute"), QStringLiteral("CbbUnit_Item1")));
                (i == DimensionLabel ? MTComboBox_13 : MTComboBox_16) = unit;
                form->addRow(text(QStringLiteral("lblUnits")), unit);
            }
            if (i == Dividers) {
                MTComboBox_17 = new QComboBox(sub);
                MTComboBox_17->setObjectName(QStringLiteral("MTComboBox_17"));
                // The combo index is what gets saved, not the caption. XingZhuang_Item1 is
                // therefore stored as 0 and XingZhuang_Item0 as 1, and swapping the two lines
                // would change the meaning of saved settings.
                MTComboBox_17->addItem(hint(QStringLiteral("frmAttribute"), QStringLiteral("XingZhuang_Item1")));
                MTComboBox_17->addItem(hint(QStringLiteral("frmAttribute"), QStringLiteral("XingZhuang_Item0")));
                form->addRow(text(QStringLiteral("lblShape")), MTComboBox_17);
            }
        }
    }

    // The text tool.
    QWidget *textPage = MTStackedWidget->widget(StringText);
    auto *textLayout = new QVBoxLayout(textPage);
    auto *textForm = new QFormLayout;
    auto *fontRow = new QHBoxLayout;
    MTFontComboBox = new QFontComboBox(textPage);
    MTFontComboBox->setObjectName(QStringLiteral("MTFontComboBox"));
    MTFontComboBox->setFocusPolicy(Qt::NoFocus);
    edtFontName = new QLineEdit(textPage);
    edtFontName->setObjectName(QStringLiteral("edtFontName"));
    edtFontName->setReadOnly(true);
    // The combo's own field shows the family already.
    edtFontName->hide();
    connect(MTFontComboBox, &QFontComboBox::currentFontChanged, this,
            [this](const QFont &f) { edtFontName->setText(f.family()); });
    auto *fontButton = new QToolButton(textPage);
    fontButton->setObjectName(QStringLiteral("MTToolButton"));
    fontButton->setText(QStringLiteral("..."));
    connect(fontButton, &QToolButton::clicked, this, &CSysSetting::on_MTToolButton_clicked);
    fontRow->addWidget(MTFontComboBox, 1);
    fontRow->addWidget(fontButton);
    textForm->addRow(text(QStringLiteral("Label3")), fontRow);
    // Holds the font size as text. on_MTToolButton_clicked sets it and writeMappingTool saves the
    // text as it stands.
    MTLabel = new QLabel(textPage);
    MTLabel->setObjectName(QStringLiteral("MTLabel"));
    MTLabel->setFrameShape(QFrame::Box);
    MTLabel->setMinimumWidth(45);
    textForm->addRow(text(QStringLiteral("Label4")), MTLabel);
    MTColorButton = new QPushButton(textPage);
    MTColorButton->setObjectName(QStringLiteral("MTColorButton"));
    MTColorButton->setFocusPolicy(Qt::NoFocus);
    MTColorButton->setAutoDefault(false);
    MTColorButton->setFixedSize(54, 25);
    connect(MTColorButton, &QPushButton::clicked, this, &CSysSetting::on_MTColorButton_clicked);
    textForm->addRow(text(QStringLiteral("lblColor")), MTColorButton);
    textLayout->addLayout(textForm);
    auto *styleRow = new QHBoxLayout;
    auto *styleBox = new QGroupBox(text(QStringLiteral("GroupBox3")), textPage);
    styleBox->setObjectName(QStringLiteral("MTGroupBox_2"));
    auto *styleLayout = new QVBoxLayout(styleBox);
    // The boxes do not map to consecutive fields when stored: the first four are fields 3 to 6,
    // the alignment is field 7 and the fifth box is field 8.
    for (int i = 0; i < 5; ++i) {
        MTCheckBox[i] = new QCheckBox(text(QStringLiteral("CheckBox%1").arg(i + 1)), styleBox);
        MTCheckBox[i]->setObjectName(QStringLiteral("MTCheckBox_%1").arg(i + 1));
        styleLayout->addWidget(MTCheckBox[i]);
    }
    auto *alignBox = new QGroupBox(text(QStringLiteral("GroupBox2")), textPage);
    alignBox->setObjectName(QStringLiteral("MTGroupBox_3"));
    auto *alignLayout = new QVBoxLayout(alignBox);
    for (int i = 0; i < 3; ++i) {
        MTRadioButton[i] = new QRadioButton(text(QStringLiteral("RadioButton%1").arg(i + 1)), alignBox);
        MTRadioButton[i]->setObjectName(QStringLiteral("MTRadioButton_%1").arg(i + 1));
        alignLayout->addWidget(MTRadioButton[i]);
    }
    styleRow->addWidget(styleBox);
    styleRow->addWidget(alignBox);
    textLayout->addLayout(styleRow);
    textLayout->addStretch();

    // List rows and stack pages were added in the same order, so the row number can be passed
    // straight on as the page index.
    connect(toolList, &QListWidget::currentRowChanged, MTStackedWidget, &QStackedWidget::setCurrentIndex);
    toolList->setCurrentRow(0);
    toolsRow->addWidget(toolList);
    toolsRow->addWidget(MTStackedWidget, 1);
    pageLayout->addWidget(box, 1);
    return page;
}

void CSysSetting::on_rbAlwaysValue_clicked()
{
    toolList->setEnabled(true);
    MTStackedWidget->setEnabled(true);
}

// Disables the list and the sub-pages without clearing them, so the values are still there for
// writeMappingTool and when the other choice is clicked.
void CSysSetting::on_rbLastUseValue_clicked()
{
    toolList->setEnabled(false);
    MTStackedWidget->setEnabled(false);
}

// Splits each tool's string at the commas and spreads the fields over the widgets. The symbol
// colour combos belong to another page, which has to be built before this is called.
void CSysSetting::readMappingTool()
{
    (systemConfig->UsePenSetStyle ? rbLastUseValue : rbAlwaysValue)->setChecked(true);
    // Pointers to members let one loop fetch the strings; the order must be that of the Page enum.
    const QString TkbSystemConfig::*strings[kToolPageCount] = {
        &TkbSystemConfig::Pencil, &TkbSystemConfig::BrushPen, &TkbSystemConfig::Pen,
        &TkbSystemConfig::RowPen, &TkbSystemConfig::RowBrush, &TkbSystemConfig::StraightLine,
        &TkbSystemConfig::Shap, &TkbSystemConfig::Function, &TkbSystemConfig::ElasticLine,
        &TkbSystemConfig::Table, &TkbSystemConfig::StringText, &TkbSystemConfig::DimensionLabel,
        &TkbSystemConfig::AngleLabel, &TkbSystemConfig::Dividers};
    QStringList f[kToolPageCount];
    for (int i = 0; i < kToolPageCount; ++i)
        f[i] = (systemConfig->*strings[i]).split(QLatin1Char(','));

    for (int i = 0; i < kToolPageCount; ++i) {
        PenRow &r = penRows[i];
        if (i == StringText)
            continue;
        // The row brush string has no leading colour, so its width and transparency sit one
        // position earlier than in the other tools.
        if (i == RowBrush) {
            r.width->setValue(number(f[i], 0));
            r.alpha->setValue(number(f[i], 1));
            continue;
        }
        selectColor(r.color, field(f[i], 0));
        r.width->setValue(number(f[i], 1));
        r.alpha->setValue(number(f[i], 2));
    }
    // No widget on this page shows this field. It is kept here so that writeMappingTool can put it
    // back, reduced to a whole number.
    shapeField = QString::number(number(f[Shap], 3));
    MTSpinBox_21->setValue(number(f[Table], 3));
    MTSpinBox_22->setValue(number(f[Table], 4));
    selectUnit(MTComboBox_13, field(f[DimensionLabel], 3));
    MTSpinBox_25->setValue(number(f[DimensionLabel], 4));
    MTSpinBox_28->setValue(number(f[AngleLabel], 4));
    selectUnit(MTComboBox_16, field(f[Dividers], 3));
    MTSpinBox_31->setValue(number(f[Dividers], 4));
    // Any value other than 0 selects the second shape, which is then saved as 1.
    MTComboBox_17->setCurrentIndex(number(f[Dividers], 5) == 0 ? 0 : 1);

    // Text tool.
    const QStringList &t = f[StringText];
    MTFontComboBox->setCurrentFont(QFont(field(t, 0)));
    // Set directly because currentFontChanged is not emitted if the combo already had this font.
    edtFontName->setText(MTFontComboBox->currentFont().family());
    MTLabel->setText(QString::number(number(t, 1)));
    setTextColor(QColor(field(t, 2)));
    for (int i = 0; i < 4; ++i)
        MTCheckBox[i]->setChecked(number(t, 3 + i) != 0);
    MTCheckBox[4]->setChecked(number(t, 8) != 0);
    const int align = number(t, 7);
    // The size test is needed because number() gives 0 for a missing field, which would tick the
    // first button as if it had been stored. A missing or out-of-range alignment leaves the
    // buttons as they are.
    if (align >= 0 && align <= 2 && t.size() > 7)
        MTRadioButton[align]->setChecked(true);

    // Row brush: the count says how many colours follow; never read past
    // the last field.
    QList<QColor> colors;
    const int count = number(f[RowBrush], 2);
    // For "5,0,3,#ff0000,#0000ff" the count promises three colours, but the loop ends after two,
    // when 3 + i reaches the field count of 5.
    for (int i = 0; i < count && 3 + i < f[RowBrush].size(); ++i)
        colors.append(QColor(field(f[RowBrush], 3 + i)));
    setRowBrushTable(colors);

    // Symbol colours live on the other-settings page.
    const QStringList symbol = systemConfig->CharLineFrame.split(QLatin1Char(','));
    selectColor(OTComboBox_2, field(symbol, 0));
    selectColor(OTComboBox_3, field(symbol, 1));
}

// The reverse of readMappingTool: it rebuilds the strings in systemConfig from the widgets, and
// field positions must match the ones read there. Positions without a widget get constants, except
// for the shape field carried over in shapeField. Nothing is written to a file here.
void CSysSetting::writeMappingTool()
{
    // Gives the common start "colour,width,transparency". It reads r.color, so it must not be
    // called for RowBrush or StringText, which have no colour combo.
    auto head = [this](int i) {
        const PenRow &r = penRows[i];
        return QStringList{r.color->currentText(), QString::number(r.width->value()),
                           QString::number(r.alpha->value())};
    };
    auto join = [](const QStringList &l) { return l.join(QLatin1Char(',')); };
    TkbSystemConfig &c = *systemConfig;
    c.Pencil = join(head(Pencil) + QStringList{"0", "0", "0"});
    c.BrushPen = join(head(BrushPen));
    c.Pen = join(head(Pen));
    c.RowPen = join(head(RowPen));
    QStringList brush{QString::number(penRows[RowBrush].width->value()),
                      QString::number(penRows[RowBrush].alpha->value())};
    // The count is taken from the same list that is written after it, so the two agree. Width 5,
    // transparency 0 and red and blue give "5,0,2,#ff0000,#0000ff"; with no colours the result is
    // "5,0,0,".
    const QList<QColor> colors = rowBrushColors();
    brush.append(QString::number(colors.size()));
    for (const QColor &col : colors)
        brush.append(col.name());
    // An empty list still ends its count with a separator.
    c.RowBrush = colors.isEmpty() ? join(brush) + QLatin1Char(',') : join(brush);
    c.StraightLine = join(head(StraightLine) + QStringList{"0", "0", "0", "3", "mm", "0"});
    c.Shap = join(head(Shap) + QStringList{shapeField.isEmpty() ? QStringLiteral("0") : shapeField});
    c.Function = join(head(Function) + QStringList{"sin(x)", "-6.28", "6.28"});
    c.ElasticLine = join(head(ElasticLine) + QStringList{"0", "cm", "0"});
    c.Table = join(head(Table) + QStringList{QString::number(MTSpinBox_21->value()),
                                             QString::number(MTSpinBox_22->value())});
    // If no alignment button is checked, 0 is saved, the same as for the first button.
    int align = 0;
    for (int i = 0; i < 3; ++i)
        if (MTRadioButton[i]->isChecked())
            align = i;
    c.StringText = join({MTFontComboBox->currentFont().family(), MTLabel->text(), textColor.name(),
                         flag(MTCheckBox[0]), flag(MTCheckBox[1]), flag(MTCheckBox[2]), flag(MTCheckBox[3]),
                         QString::number(align), flag(MTCheckBox[4])});
    c.CharLineFrame = join({OTComboBox_2->currentText(), OTComboBox_3->currentText()});
    c.DimensionLabel = join(head(DimensionLabel) + QStringList{unitOf(MTComboBox_13),
                                                               QString::number(MTSpinBox_25->value())});
    c.AngleLabel = join(head(AngleLabel) + QStringList{"mm", QString::number(MTSpinBox_28->value())});
    c.Dividers = join(head(Dividers) + QStringList{unitOf(MTComboBox_16), QString::number(MTSpinBox_31->value()),
                                                   QString::number(MTComboBox_17->currentIndex())});
    // These four strings have no widgets on this page and are set to the same values on each call.
    c.Ruler = QStringLiteral("#00FF00,60,mm,0");
    c.RightTriangle30 = QStringLiteral("#00FF00,60,mm,0");
    c.RightTriangle45 = QStringLiteral("#00FF00,60,mm,0");
    c.Protractor = QStringLiteral("#00FF00,60,0");
}

void CSysSetting::setTextColor(const QColor &color)
{
    // An empty or unreadable colour field produces an invalid QColor, which becomes black here.
    // textColor is the value that gets saved; the button merely shows it.
    textColor = color.isValid() ? color : QColor(Qt::black);
    QPalette pal = MTColorButton->palette();
    pal.setColor(QPalette::Button, textColor);
    pal.setColor(QPalette::Window, textColor);
    MTColorButton->setPalette(pal);
    MTColorButton->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(textColor.name()));
}

// The table has no separate colour list: a row's colour is kept in the Base role of its label's
// palette. Rows without such a label are left out, and with them their share of the count that
// writeMappingTool stores.
QList<QColor> CSysSetting::rowBrushColors() const
{
    QList<QColor> colors;
    for (int row = 0; row < MTTableWidget->rowCount(); ++row) {
        QWidget *cell = MTTableWidget->cellWidget(row, 0);
        auto *label = cell ? cell->findChild<QLabel *>(QStringLiteral("label")) : nullptr;
        if (label)
            colors.append(label->palette().color(QPalette::Base));
    }
    return colors;
}

void CSysSetting::appendRowBrushColor(const QColor &color)
{
    const int row = MTTableWidget->rowCount();
    MTTableWidget->setRowCount(row + 1);
    MTTableWidget->setRowHeight(row, kRowBrushRowHeight);
    auto *cell = new QWidget(MTTableWidget);
    auto *label = new QLabel(cell);
    // rowBrushColors and on_MTEditButton_clicked look the label up by this name.
    label->setObjectName(QStringLiteral("label"));
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    // Base is what rowBrushColors reads back, and Window is what the filled background of the
    // label paints. Both must be set together, or the colour shown and the colour saved would
    // differ.
    pal.setColor(QPalette::Base, color);
    pal.setColor(QPalette::Window, color);
    label->setPalette(pal);
    auto *layout = new QVBoxLayout(cell);
    // 18 / 4 is 4 in whole numbers, so the margins take 8 of the 18 pixels and leave a stripe 10
    // pixels high.
    layout->setContentsMargins(2, kRowBrushRowHeight / 4, 2, kRowBrushRowHeight / 4);
    layout->addWidget(label);
    // The table takes ownership of the cell widget, and the label goes with it when the row is
    // removed.
    MTTableWidget->setCellWidget(row, 0, cell);
}

void CSysSetting::setRowBrushTable(const QList<QColor> &colors)
{
    // Drops the old rows first, so that loading a second time does not add to the earlier colours.
    MTTableWidget->setRowCount(0);
    for (const QColor &c : colors)
        appendRowBrushColor(c);
}

void CSysSetting::on_MTAddButton_clicked()
{
    // Tested before the colour dialog opens, so nobody picks a colour that cannot be added. At six
    // rows the table is full.
    if (MTTableWidget->rowCount() >= 6) {
        warn(this, hint(QStringLiteral("MessageBox"), QStringLiteral("rowBrushTittle")),
             hint(QStringLiteral("MessageBox"), QStringLiteral("maxRowBrushCount")));
        return;
    }
    const QColor c = chooseColor(nullptr, Qt::blue);
    // An invalid colour means that the choice was cancelled.
    if (c.isValid())
        appendRowBrushColor(c);
}

void CSysSetting::on_MTEditButton_clicked()
{
    const int row = MTTableWidget->currentRow();
    if (row < 0)
        return;
    const QColor c = chooseColor(nullptr, Qt::blue);
    if (!c.isValid())
        return;
    // The cell widget is there for any valid row, because rows are created solely by
    // appendRowBrushColor, which sets one.
    auto *label = MTTableWidget->cellWidget(row, 0)->findChild<QLabel *>(QStringLiteral("label"));
    QPalette pal = label->palette();
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Window, c);
    label->setPalette(pal);
}

void CSysSetting::on_MTDeleteButton_clicked()
{
    // At least two colours must remain, so deleting needs three or more rows. This comes before
    // the selection test, and the message therefore appears even if no row is selected.
    if (MTTableWidget->rowCount() <= 2) {
        warn(this, hint(QStringLiteral("MessageBox"), QStringLiteral("rowBrushTittle")),
             hint(QStringLiteral("MessageBox"), QStringLiteral("miniRowBrushCount")));
        return;
    }
    const int row = MTTableWidget->currentRow();
    if (row < 0)
        return;
    // The first colour cannot be deleted, whatever the number of rows; it can still be changed
    // with the edit button.
    if (row == 0) {
        warn(this, hint(QStringLiteral("frmMainHint"), QStringLiteral("msgtitle")),
             hint(QStringLiteral("frmMainHint"), QStringLiteral("Select_hint4")));
        return;
    }
    MTTableWidget->removeCellWidget(row, 0);
    MTTableWidget->removeRow(row);
}

void CSysSetting::on_MTToolButton_clicked()
{
    bool ok = false;
    const QFont f = chooseFont(this, MTFontComboBox->currentFont(), &ok);
    if (!ok)
        return;
    // The combo carries just the family, so the size from the font dialog is put into MTLabel
    // separately. Bold or italic picked in that dialog are not copied to the check boxes.
    MTFontComboBox->setCurrentFont(f);
    MTLabel->setText(QString::number(f.pointSize()));
    edtFontName->setText(MTFontComboBox->currentFont().family());
}

void CSysSetting::on_MTColorButton_clicked()
{
    const QColor c = chooseColor(nullptr, QColor());
    // Cancelling must be caught here, since setTextColor would turn the invalid colour into black.
    if (c.isValid())
        setTextColor(c);
}
