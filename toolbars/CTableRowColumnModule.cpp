/*
 * Keeps two spin boxes, the cached row and column counts and the configuration in step. A change
 * in either box runs its slot, which caches the new number and passes both counts on. In the other
 * direction, setUIRowColValue loads the boxes from the configuration, and toSortCtrl does so after
 * each layout.
 */
#include "toolbars/CTableRowColumnModule.h"

#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"

#include <QLabel>
#include <QSpinBox>

CTableRowColumnModule::CTableRowColumnModule(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CTableRowColumnModule"));
    setCursor(Qt::ArrowCursor);
    resize(160, 68);
    labRow = new QLabel(this);
    labRow->setObjectName(QStringLiteral("labRowCount"));
    labRow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labRow->setGeometry(11, 9, 60, 20);
    labColumn = new QLabel(this);
    labColumn->setObjectName(QStringLiteral("labColumnCount"));
    labColumn->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labColumn->setGeometry(11, 39, 60, 20);
    rowSpin = new QSpinBox(this);
    rowSpin->setObjectName(QStringLiteral("RowSpinBox"));
    rowSpin->setGeometry(77, 9, 59, 21);
    columnSpin = new QSpinBox(this);
    columnSpin->setObjectName(QStringLiteral("ColumnSpinBox"));
    columnSpin->setGeometry(77, 39, 59, 21);
    connect(rowSpin, &QSpinBox::valueChanged, this, &CTableRowColumnModule::on_RowSpinBox_valueChanged);
    connect(columnSpin, &QSpinBox::valueChanged, this,
            &CTableRowColumnModule::on_ColumnSpinBox_valueChanged);
    // A new spin box holds 0, so a minimum of 1 forces it to 1 and fires the slot. No
    // configuration is set yet, so just the cached counts drop to 1, and setValue(4) below brings
    // them back to 4.
    columnSpin->setRange(1, TkbNowSystemConfig::MaxTableSide);
    rowSpin->setRange(1, TkbNowSystemConfig::MaxTableSide);
    rowSpin->setValue(4);
    columnSpin->setValue(4);
    changeLanguage();
}

void CTableRowColumnModule::on_RowSpinBox_valueChanged(int v)
{
    rowCount = v;
    if (config)
        config->toSetTableRowColumn(v, columnCount);
}

void CTableRowColumnModule::on_ColumnSpinBox_valueChanged(int v)
{
    columnCount = v;
    if (config)
        config->toSetTableRowColumn(rowCount, v);
}

void CTableRowColumnModule::toSortCtrl(int orient, int x, int y)
{
    orientation = orient;
    if (orient == 0) {
        setGeometry(x, y, 130, 60);
        labRow->setGeometry(2, 2, 60, 23);
        rowSpin->setGeometry(62, 2, 60, 23);
        labColumn->setGeometry(2, 24, 60, 23);
        columnSpin->setGeometry(62, 24, 60, 23);
    } else {
        setGeometry(x, y, 60, 130);
        labRow->setGeometry(0, 2, 48, 20);
        rowSpin->setGeometry(2, 22, 48, 30);
        labColumn->setGeometry(0, 52, 60, 20);
        columnSpin->setGeometry(2, 72, 48, 30);
    }
    setUIRowColValue();
}

void CTableRowColumnModule::setUIRowColValue()
{
    if (!config)
        return;
    // Both numbers are read before either box changes, because setting the rows already passes on
    // a pair with the old column count. Going from 4 x 4 to 3 x 5 sends (3, 4) first and then (3,
    // 5); reading the columns in between could pick up the 4.
    const int rows = config->tableRows;
    const int columns = config->tableColumns;
    rowSpin->setValue(rows);
    columnSpin->setValue(columns);
}

void CTableRowColumnModule::changeLanguage()
{
    // Until the language service exists the labels stay empty rather than
    // showing a text in the wrong language.
    if (!gLanguage)
        return;
    const QString section = QStringLiteral("CToolBarFrm");
    labRow->setText(gLanguage->getLangStr(section, QStringLiteral("labRowCount"), QStringLiteral("???")));
    labColumn->setText(
        gLanguage->getLangStr(section, QStringLiteral("labColumnCount"), QStringLiteral("???")));
}
