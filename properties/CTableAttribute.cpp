#include "properties/CTableAttribute.h"

#include "document/CFillAttributeClass.h"
#include "instruments/PieBar.h"
#include "instruments/Tables.h"
#include "properties/CPieBarEditDataModule.h"
#include "properties/CPieBarModule.h"
#include "properties/CFillGirdColor.h"
#include "properties/FillCommon.h"
#include "properties/QtGradientEditor.h"
#include "services/CMultiLanguage.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLinearGradient>
#include <QStackedWidget>
#include <QToolButton>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

CTableAttribute::CTableAttribute(QWidget *parent, Tables *table) : QWidget(parent)
{
    setObjectName(QStringLiteral("CTableAttribute"));
    resize(460, 330);
    auto *data = new QGroupBox(this);
    data->setObjectName(QStringLiteral("CTableDataGroupBOx"));
    data->setGeometry(0, 0, 460, 170);
    CTableData = new QTableWidget(data);
    CTableData->setObjectName(QStringLiteral("CTableData"));
    CTableData->setGeometry(10, 22, 440, 140);
    CTableData->horizontalHeader()->setStretchLastSection(true);
    CTableData->verticalHeader()->setStretchLastSection(true);
    auto *set = new QGroupBox(this);
    set->setObjectName(QStringLiteral("CTableAttributeSet"));
    set->setGeometry(0, 175, 460, 150);
    rightLabel(set, "labTableColor", QString(), QRect(5, 25, 110, 24));
    pbtTableBoardColor = new QPushButton(set);
    pbtTableBoardColor->setObjectName(QStringLiteral("pbtTableBoardColor"));
    pbtTableBoardColor->setGeometry(120, 25, 50, 24);
    pbtTableBoardColor->setWhatsThis(QStringLiteral("0"));
    pbtTableBoardColor->setAutoDefault(false);
    rightLabel(set, "labTableWidth", QString(), QRect(180, 25, 110, 24));
    spnTableWidth = percentSpin(set, "spnTableWidth", QRect(295, 25, 60, 26));
    rightLabel(set, "labTableAlpha", QString(), QRect(5, 60, 110, 24));
    spnTableAlpha = percentSpin(set, "spnTableAlpha", QRect(120, 60, 60, 26));
    rightLabel(set, "label_6", QString(), QRect(182, 60, 20, 24))->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rightLabel(set, "labTableFont", QString(), QRect(205, 60, 85, 24));
    TBtnTableFont = new QPushButton(QStringLiteral("..."), set);
    TBtnTableFont->setObjectName(QStringLiteral("TBtnTableFont"));
    TBtnTableFont->setGeometry(295, 60, 60, 26);
    TBtnTableFont->setWhatsThis(QStringLiteral("0"));
    TBtnTableFont->setAutoDefault(false);
    rightLabel(set, "labTableBackFill", QString(), QRect(5, 100, 110, 24));
    comboxBackFill = new QComboBox(set);
    comboxBackFill->setObjectName(QStringLiteral("comboxBackFill"));
    comboxBackFill->setGeometry(120, 100, 170, 26);
    for (int i = 0; i < 10; ++i)
        comboxBackFill->addItem(QString());
    stackedWidget = new QStackedWidget(set);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->setGeometry(295, 100, 60, 26);
    static const char *const pages[10][2] = {
        {"CleanFillPage", nullptr},
        {"ColorFillPage", "TBtnColorFill"},
        {"HatchHFillPage", "TBtnHatchHFill"},
        {"HatchVFillPage", "TBtnHatchVFill"},
        {"HatchHVFillPage", "TBtnHatchHVFill"},
        {"HatchDLFillPage", "TBtnHatchDLFill"},
        {"HatchRLFillPage", "TBtnHatchRLFill"},
        {"HatchDRLFillPage", "TBtnHatchDRLFill"},
        {"PictureFillPage", "TBtnPictureFill"},
        {"GradientFillPage", "TBtnGradientFill"},
    };
    QToolButton *buttons[10] = {};
    for (int i = 0; i < 10; ++i) {
        auto *page = new QWidget(stackedWidget);
        page->setObjectName(QLatin1String(pages[i][0]));
        stackedWidget->addWidget(page);
        if (!pages[i][1])
            continue;
        buttons[i] = new QToolButton(page);
        buttons[i]->setObjectName(QLatin1String(pages[i][1]));
        buttons[i]->setText(QStringLiteral("..."));
        buttons[i]->setGeometry(0, 0, 60, 26);
    }
    TBtnColorFill = buttons[1];
    // The colour button keeps its own look: the language loader passes it by.
    TBtnColorFill->setWhatsThis(QStringLiteral("0"));
    for (int k = 0; k < 6; ++k)
        TBtnHatchFill[k] = buttons[k + 2];
    TBtnPictureFill = buttons[8];
    TBtnGradientFill = buttons[9];
    if (table) {
        showButtonColour(pbtTableBoardColor, table->getPenColor());
        spnTableAlpha->setValue(table->getPenAlpha());
        spnTableWidth->setValue(table->getPenWidth());
        tableFont = table->getFont();
        CTableData->setFont(tableFont);
        CTableData->setRowCount(table->getTableRowNum());
        CTableData->setColumnCount(table->getTableColNum());
        setItemString(table);
        setTableFill(table);
    }
    QMetaObject::connectSlotsByName(this);
    if (gLanguage)
        gLanguage->LoadLanguage(this, QStringLiteral("CFigureAttri"));
}

CTableAttribute::~CTableAttribute()
{
    delete tableFill;
}

int CTableAttribute::getPenWidth() const { return spnTableWidth->value(); }
int CTableAttribute::getPenAlpha() const { return spnTableAlpha->value(); }
QColor CTableAttribute::getPenColor() const { return buttonColour(pbtTableBoardColor); }

QString CTableAttribute::getItemStr(int row, int column) const
{
    const QTableWidgetItem *item = CTableData->item(row, column);
    return item ? item->text() : QString();
}

void CTableAttribute::setItemString(Tables *table)
{
    // Sorting stays off while filling: every text keeps its own cell.
    CTableData->setSortingEnabled(false);
    for (int r = 0; r < table->getTableRowNum(); ++r) {
        for (int c = 0; c < table->getTableColNum(); ++c) {
            const QString text = table->getItemString(r, c);
            if (!text.isEmpty())
                CTableData->setItem(r, c, new QTableWidgetItem(text));
        }
    }
}

void CTableAttribute::setTableFill(Tables *table)
{
    tableFill = table->getFillAttribute()->Clone();
    hatchForeColor = tableFill->getHatchFillForeColor();
    hatchBackColor = tableFill->getHatchFillBackColor();
    int entry = -1;
    switch (tableFill->getFillStyle()) {
    case 0: entry = 0; break;
    case 1: entry = 1; break;
    case 2:
        if (tableFill->getHatchFillStyle() >= 1 && tableFill->getHatchFillStyle() <= 6)
            entry = tableFill->getHatchFillStyle() + 1;
        break;
    case 3: entry = 8; break;
    case 4: entry = 9; break;
    default: break;
    }
    // Showing the fill must not change it.
    const QSignalBlocker quiet(comboxBackFill);
    showFillEntry(entry < 0 ? 0 : entry);
}

void CTableAttribute::showFillEntry(int index)
{
    comboxBackFill->setCurrentIndex(index);
    stackedWidget->setCurrentIndex(index);
}

void CTableAttribute::on_comboxBackFill_currentIndexChanged(int index)
{
    if (index < 0 || index > 9)
        return;
    stackedWidget->setCurrentIndex(index);
    if (!tableFill)
        return;
    if (index == 0) {
        tableFill->setFillStyle(0);
    } else if (index >= 2 && index <= 7) {
        tableFill->setFillStyle(2);
        tableFill->setHatchFillAttri(index - 1, hatchForeColor, hatchBackColor, 2.0f, 5, 5, 1);
    } else if (index == 9) {
        // A linear gradient without stops of its own reads black to white.
        FillCommon::setGradientStops(tableFill, 1, QLinearGradient().stops());
    }
}

void CTableAttribute::on_TBtnColorFill_clicked()
{
    if (!tableFill)
        return;
    const QColor c = FillCommon::runColorDialog(tableFill->getColorFillColor(), nullptr);
    if (!c.isValid())
        return;
    tableFill->setFillStyle(1);
    tableFill->setColorFillColor(c);
}

void CTableAttribute::pickHatchColours(int kind)
{
    if (!tableFill)
        return;
    // The grid colour dialog names the colours it is given; one that no
    // colour name gives is kept as it is.
    auto *dialog = new CFillGirdColor(nullptr);
    dialog->setFrontColor(tableFill->getHatchFillForeColor());
    dialog->setBackColor(tableFill->getHatchFillBackColor());
    if (FillCommon::runDialog(dialog) == QDialog::Accepted) {
        tableFill->setFillStyle(2);
        tableFill->setHatchFillAttri(kind, dialog->frontColor(), dialog->backColor(), 2.0f, 5, 5, 1);
    }
    delete dialog;
}

void CTableAttribute::on_TBtnPictureFill_clicked()
{
    if (!tableFill)
        return;
    const QString path = FillCommon::runOpenPicture();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    tableFill->setFillStyle(3);
    tableFill->setPicFillAttri(path);
}

QLinearGradient *CTableAttribute::tableGradient() const
{
    auto *gradient = new QLinearGradient;
    if (!tableFill)
        return gradient;
    QGradientStops stops;
    const QList<QColor> *colours = tableFill->getGradientFillColoList();
    const QList<float> *positions = tableFill->getGradientFillPosList();
    const int n = qMin(tableFill->getGradientFillCount(),
                       int(qMin(colours ? colours->size() : 0, positions ? positions->size() : 0)));
    for (int i = 0; i < n; ++i)
        stops << QGradientStop(double(positions->at(i)), colours->at(i));
    if (!stops.isEmpty())
        gradient->setStops(stops);
    return gradient;
}

void CTableAttribute::setTableGrdient(lumenta::QtGradientEditor *editor)
{
    if (!tableFill || !editor)
        return;
    const int choice = editor->returnFillType();
    if (choice < 0 || choice > 3)
        return;
    FillCommon::setGradientStops(tableFill, choice + 1, editor->gradientStops());
}

void CTableAttribute::on_TBtnGradientFill_clicked()
{
    if (!tableFill)
        return;
    QLinearGradient *gradient = tableGradient();
    auto *editor = new lumenta::QtGradientEditor(nullptr, gradient);
    if (FillCommon::runDialog(editor) == QDialog::Accepted)
        setTableGrdient(editor);
    delete editor;
    delete gradient;
}

void CTableAttribute::on_pbtTableBoardColor_clicked()
{
    const QColor c = pickColour();
    if (c.isValid())
        showButtonColour(pbtTableBoardColor, c);
}

void CTableAttribute::on_TBtnTableFont_clicked()
{
    QFontDialog dialog;
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    tableFont = dialog.selectedFont();
    CTableData->setFont(tableFont);
}

// ---------------------------------------------------------------- applying

void applyTablePage(Tables *table, const CTableAttribute *page)
{
    if (!table || !page)
        return;
    for (int r = 0; r < table->getTableRowNum(); ++r)
        for (int c = 0; c < table->getTableColNum(); ++c)
            table->setItemString(r, c, page->getItemStr(r, c));
    table->setPenColor(page->getPenColor());
    table->setPenAlpha(page->getPenAlpha());
    table->setPenWidth(page->getPenWidth());
    table->setFont(page->getTableFont());
    if (page->getTableFill())
        table->setFillAttribute(page->getTableFill());
}

void applyChartPage(PieBar *chart, const CPieBarModule *panel)
{
    if (!chart || !panel)
        return;
    const bool pie = chart->getFiChartType() == 0;
    QColor back = pie ? panel->getF_PieColor() : panel->getF_BarColor();
    back.setAlpha(PieBar::alphaFromTransparency(pie ? panel->getF_PieAlpah() : panel->getF_BarAlpha()));
    chart->setTitleString(pie ? panel->getF_PieName() : panel->getF_BarName());
    if (!pie) {
        chart->setXTitleString(panel->getF_BarXName());
        chart->setYTitleString(panel->getF_BarYName());
    }
    chart->setBackColor(back);
    const QList<TableData> rows = panel->getPieBarData();
    const QList<int> sources = panel->getSourceItemIndexes();
    // Items shown in the rows are rewritten; items the teacher deleted go;
    // items that never fitted in the rows stay as they were.
    QList<bool> kept(chart->getItemsListSize(), false);
    const int shown = int(sources.size());
    for (int i = 0; i < qMin(int(rows.size()), shown); ++i) {
        const int item = sources[i];
        if (item < 0 || item >= chart->getItemsListSize())
            continue;
        kept[item] = true;
        chart->setItemTitle(item, rows[i].itemName);
        chart->setItemValue(item, float(rows[i].itemValue));
        chart->setItemColor(item, rows[i].itemColor);
    }
    const int loaded = panel->getLoadedItemCount();
    for (int item = chart->getItemsListSize() - 1; item >= 0; --item) {
        const bool wasInRows = item < loaded && item < CPieBarModule::RowCount;
        if (wasInRows && !kept[item])
            chart->DeletePieItemOrBarItem(item);
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (i < shown && sources[i] >= 0)
            continue;
        chart->AddPieItemOrBarItem(pie ? 0 : 1, float(rows[i].itemValue), rows[i].itemColor, rows[i].itemName);
    }
    chart->SetView3D(pie ? panel->getF_Show3D() : panel->getF_BarShow3D());
    chart->setTitleLegondValue(chart->getTitleLegondValue());
}
