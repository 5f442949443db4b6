#include "properties/CRowBrushModule.h"

#include "properties/FillCommon.h"
#include "services/CMessageBox.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

static void showWarning(const QString &titleKey, const QString &textKey)
{
    CMessageBox box(nullptr);
    box.warningMessageBox(FillCommon::text(QStringLiteral("MessageBox"), titleKey),
                          FillCommon::text(QStringLiteral("MessageBox"), textKey));
}

std::function<void(const QString &, const QString &)> CRowBrushModule::warn = showWarning;

CRowBrushModule::CRowBrushModule(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CRowBrushModule"));
    resize(253, 150);
    auto button = [this](const char *name, int y) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(3, y, 91, 25);
        return b;
    };
    addBtn = button("addBtn", 19);
    delBtn = button("delBtn", 59);
    editBtn = button("editBtn", 99);
    showWidget = new QTableWidget(this);
    showWidget->setObjectName(QStringLiteral("showWidget"));
    showWidget->setGeometry(100, 10, 131, 121);
    showWidget->setShowGrid(false);
    showWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    showWidget->horizontalHeader()->hide();
    showWidget->verticalHeader()->hide();
    showWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    showWidget->setSortingEnabled(false);
    connect(addBtn, &QPushButton::clicked, this, &CRowBrushModule::on_addBtn_clicked);
    connect(delBtn, &QPushButton::clicked, this, &CRowBrushModule::on_delBtn_clicked);
    connect(editBtn, &QPushButton::clicked, this, &CRowBrushModule::on_editBtn_clicked);
}

static void paintBand(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(colour));
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(colour));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

void CRowBrushModule::appendRow(const QColor &colour, bool markData)
{
    showWidget->setColumnCount(1);
    const int row = showWidget->rowCount();
    showWidget->insertRow(row);
    showWidget->setColumnWidth(0, showWidget->width());
    showWidget->setRowHeight(row, 10);
    auto *cell = new QWidget(showWidget);
    cell->setGeometry(0, 0, showWidget->width(), 10);
    auto *label = new QLabel(cell);
    label->setObjectName(QStringLiteral("label"));
    label->setFrameShape(QFrame::Box);
    if (markData)
        label->setWhatsThis(QStringLiteral("0"));
    paintBand(label, colour);
    showWidget->setCellWidget(row, 0, cell);
    const int h = cell->height(), w = cell->width();
    label->setGeometry(0, h / 4, w, h / 2);
}

void CRowBrushModule::setRowBrushColor(const QList<QColor> &colours)
{
    for (const QColor &c : colours)
        if (c.isValid())
            appendRow(c, true);
}

QList<QColor> CRowBrushModule::getRowBrushColor() const
{
    QList<QColor> colours;
    for (int row = 0; row < showWidget->rowCount(); ++row) {
        QWidget *cell = showWidget->cellWidget(row, 0);
        auto *label = cell ? cell->findChild<QLabel *>(QStringLiteral("label")) : nullptr;
        if (label)
            colours << label->palette().color(QPalette::Base);
    }
    return colours;
}

void CRowBrushModule::on_addBtn_clicked()
{
    if (showWidget->rowCount() >= 6) {
        warn(QStringLiteral("rowBrushTittle"), QStringLiteral("maxRowBrushCount"));
        return;
    }
    const QColor colour = FillCommon::runColorDialog(Qt::blue, this);
    if (colour.isValid())
        appendRow(colour, true);
}

void CRowBrushModule::on_delBtn_clicked()
{
    const int row = showWidget->currentRow();
    if (row < 0 || !showWidget->cellWidget(row, 0)) {
        warn(QStringLiteral("rowBrushTittle"), QStringLiteral("rowBrushSelect"));
        return;
    }
    if (showWidget->rowCount() <= 2) {
        warn(QStringLiteral("rowBrushTittle"), QStringLiteral("miniRowBrushCount"));
        return;
    }
    showWidget->removeCellWidget(row, 0);
    showWidget->removeRow(row);
}

void CRowBrushModule::on_editBtn_clicked()
{
    const int row = showWidget->currentRow();
    QWidget *cell = row >= 0 ? showWidget->cellWidget(row, 0) : nullptr;
    auto *label = cell ? cell->findChild<QLabel *>(QStringLiteral("label")) : nullptr;
    if (!label) {
        warn(QStringLiteral("rowBrushTittle"), QStringLiteral("rowBrushSelect"));
        return;
    }
    const QColor colour = FillCommon::runColorDialog(Qt::blue, this);
    if (colour.isValid())
        paintBand(label, colour);
}
