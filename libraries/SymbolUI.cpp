#include "libraries/SymbolUI.h"

#include "libraries/GridCells.h"
#include "libraries/LibraryBoard.h"
#include "libraries/SymbolConst.h"
#include "libraries/SymbolGrid.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"

#include <QFileIconProvider>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

extern CMultiLanguage *gLanguage;

namespace {

QString symbolText(const QString &key)
{
    return gLanguage ? gLanguage->getLangStr(QStringLiteral("SymbolTree"), key, QStringLiteral("???"))
                     : QStringLiteral("???");
}

struct Block
{
    int count = 0;
    const QString *fonts = nullptr;
    const QString *chars = nullptr;
    short ornamentation = 0;
};

// The table and block each category reads; the choice is the same on every
// platform (basic shapes and arrows come from the other table).
Block blockOf(const QString &key)
{
    const SymbolTableData *lin = SymbolConstLinux::GetInstance();
    const SymbolTableData *mac = SymbolConstMac::GetInstance();
#define LUMENTA_BLOCK(table, name, orn) Block{table->name##Count, table->name##Font, table->name##Char, orn}
    if (key == QLatin1String("chemistry"))
        return LUMENTA_BLOCK(lin, chemistry, 0);
    if (key == QLatin1String("pinyin"))
        return LUMENTA_BLOCK(lin, pinyin, 0);
    if (key == QLatin1String("algebra"))
        return LUMENTA_BLOCK(lin, algebra, 0);
    if (key == QLatin1String("decLine"))
        return LUMENTA_BLOCK(lin, decorative, 1);
    if (key == QLatin1String("decRect"))
        return LUMENTA_BLOCK(lin, decorative, 2);
    if (key == QLatin1String("baseShape"))
        return LUMENTA_BLOCK(mac, baseShape, 0);
    if (key == QLatin1String("arrow"))
        return LUMENTA_BLOCK(mac, arrow, 0);
    if (key == QLatin1String("star"))
        return LUMENTA_BLOCK(lin, star, 0);
    if (key == QLatin1String("engLetter"))
        return LUMENTA_BLOCK(lin, engLetter, 0);
    if (key == QLatin1String("commonNum"))
        return LUMENTA_BLOCK(lin, commonNum, 0);
    if (key == QLatin1String("officeSupplies"))
        return LUMENTA_BLOCK(lin, officeSupplies, 0);
    if (key == QLatin1String("commodity"))
        return LUMENTA_BLOCK(lin, commodity, 0);
    if (key == QLatin1String("weather"))
        return LUMENTA_BLOCK(lin, weather, 0);
    if (key == QLatin1String("electronic"))
        return LUMENTA_BLOCK(lin, electronic, 0);
#undef LUMENTA_BLOCK
    return Block{};
}

QFont cellFont(const QString &family)
{
    QFont font(family);
    font.setPointSize(40);
    return font;
}

} // namespace

// ---------------------------------------------------------------- SymbolArea

SymbolArea::SymbolArea(QWidget *parent)
    : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void SymbolArea::resizeEvent(QResizeEvent *)
{
    emit resize();
}

// ------------------------------------------------------------------ SymbolUI

SymbolUI::SymbolUI(QWidget *parent)
    : QWidget(parent)
{
}

SymbolUI::~SymbolUI() = default;

void SymbolUI::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(79, 106, 25, 255)));
    const SymbolGlyph glyph = drawnGlyph();
    painter.setFont(cellFont(glyph.family));
    painter.drawText(QPoint(5, 55), glyph.text);
    if (m_selected) {
        painter.setPen(QColor(255, 0, 0));
        painter.drawRect(0, 0, 69, 69);
    }
}

void SymbolUI::pick()
{
    CLibraryBoard *board = CLibraryBoard::current();
    TkbNowSystemConfig *cfg = board->config();
    if (!cfg)
        return;
    cfg->LoadKindActionIndex(m_ornamentation == 1 ? 8 : m_ornamentation == 2 ? 9 : 25);
    // The page gets what the cell shows, so the symbol survives save and
    // reopen on a machine without the table's font.
    const SymbolGlyph glyph = drawnGlyph();
    cfg->symbolText = glyph.text;
    cfg->symbolFont = cellFont(glyph.family);
}

void SymbolUI::mousePressEvent(QMouseEvent *)
{
    GridCells::selectOnly(m_list, this);
    pick();
    CLibraryBoard::current()->toSetMouseCurosr();
}

void SymbolUI::mouseReleaseEvent(QMouseEvent *event)
{
    CLibraryBoard *board = CLibraryBoard::current();
    if (!board->isInPaintbox())
        return;
    pick();
    CLibraryBoard::current()->toSetMouseCurosr();
    const QPoint global = mapToGlobal(event->position().toPoint());
    board->paintResource(global.x(), global.y());
}

void SymbolUI::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

// ------------------------------------------------------------ SymbolUIManage

const QStringList &SymbolUIManage::categoryKeys()
{
    static const QStringList keys = {
        QStringLiteral("chemistry"), QStringLiteral("pinyin"),    QStringLiteral("algebra"),
        QStringLiteral("decLine"),   QStringLiteral("decRect"),   QStringLiteral("baseShape"),
        QStringLiteral("arrow"),     QStringLiteral("star"),      QStringLiteral("engLetter"),
        QStringLiteral("commonNum"), QStringLiteral("officeSupplies"), QStringLiteral("commodity"),
        QStringLiteral("weather"),   QStringLiteral("electronic")};
    return keys;
}

const QStringList &SymbolUIManage::treeKeys()
{
    static const QStringList keys = {
        QStringLiteral("shape"),     QStringLiteral("baseShape"),  QStringLiteral("arrow"),
        QStringLiteral("decLine"),   QStringLiteral("decRect"),    QStringLiteral("scienceNo"),
        QStringLiteral("commonShape"), QStringLiteral("engLetter"), QStringLiteral("commonNum"),
        QStringLiteral("chemistry"), QStringLiteral("pinyin"),     QStringLiteral("algebra"),
        QStringLiteral("officeSupplies"), QStringLiteral("commodity")};
    return keys;
}

SymbolUIManage::SymbolUIManage()
    : QObject(nullptr)
{
}

SymbolUIManage::~SymbolUIManage()
{
    delete m_cells;
}

void SymbolUIManage::Init(SymbolArea *area, QTreeView *tree)
{
    m_area = area;
    m_tree = tree;
    connect(area, &SymbolArea::resize, this, &SymbolUIManage::AutoRow);
    m_cells = new QList<SymbolUI *>;
    InitTree();
}

void SymbolUIManage::InitTree()
{
    m_model = new QStandardItemModel(0, 1, m_tree);
    m_tree->setModel(m_model);

    // Texts at creation; LoadLanguage replaces them before the tree shows.
    static const char *const created[] = {"图形", "基本形状", "箭头", "装饰线", "装饰矩形", "学科符号", "常用图形",
                                          "英文字母", "常用数字", "化学", "汉语拼音", "代数", "办公用品", "日用品"};
    const QIcon folder = QFileIconProvider().icon(QFileIconProvider::Folder);
    m_items.clear();
    for (const char *text : created) {
        auto *item = new QStandardItem(QString::fromUtf8(text));
        item->setData(folder, Qt::DecorationRole);
        m_items.append(item);
    }
    auto at = [this](const char *key) { return m_items.at(treeKeys().indexOf(QLatin1String(key))); };
    m_model->setItem(0, 0, at("shape"));
    const char *const shapeKids[] = {"baseShape", "arrow", "decLine", "decRect", "scienceNo", "commonShape"};
    for (int row = 0; row < 6; ++row)
        at("shape")->setChild(row, 0, at(shapeKids[row]));
    const char *const scienceKids[] = {"engLetter", "commonNum", "chemistry", "pinyin", "algebra"};
    for (int row = 0; row < 5; ++row)
        at("scienceNo")->setChild(row, 0, at(scienceKids[row]));
    at("commonShape")->setChild(0, 0, at("officeSupplies"));
    at("commonShape")->setChild(1, 0, at("commodity"));

    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->hide();
    m_tree->setRootIsDecorated(false);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->expandAll();
    connect(m_tree, &QTreeView::clicked, this, &SymbolUIManage::update);
    LoadLanguage();
}

void SymbolUIManage::LoadLanguage()
{
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setText(symbolText(treeKeys().at(i)));
}

void SymbolUIManage::update()
{
    const QModelIndex index = m_tree->currentIndex();
    setType(index.isValid() ? index.model()->data(index, Qt::DisplayRole).toString() : QString());
}

void SymbolUIManage::setType(const QString &text)
{
    if (text == m_current)
        return;
    clear();
    QString chosen;
    for (const QString &key : categoryKeys()) {
        if (text == symbolText(key)) {
            chosen = key;
            break;
        }
    }
    m_missingFamilies.clear();
    m_missingCount = 0;
    if (!chosen.isEmpty() && m_cells && m_area) {
        const Block block = blockOf(chosen);
        for (int i = 0; i < block.count; ++i) {
            // A cell no installed font can draw would be an empty box: leave
            // it out and remember which family it needed.
            const SymbolGlyph glyph = symbolDrawGlyph(block.fonts[i], block.chars[i]);
            if (!symbolGlyphInstalled(glyph.family, glyph.text)) {
                if (!m_missingFamilies.contains(block.fonts[i]))
                    m_missingFamilies.append(block.fonts[i]);
                ++m_missingCount;
                continue;
            }
            auto *cell = new SymbolUI(m_area->widget());
            cell->hide();
            cell->setList(m_cells);
            cell->setOrnamentationType(block.ornamentation);
            cell->setSymbol(block.fonts[i], block.chars[i]);
            m_cells->append(cell);
        }
    }
    m_current = text;
    m_key = chosen;
    showMissingFont();
    if (!chosen.isEmpty())
        AutoRow();
}

QString SymbolUIManage::missingFontText() const
{
    if (!m_cells || m_missingFamilies.isEmpty())
        return QString();
    const QString families = m_missingFamilies.join(QStringLiteral(", "));
    if (m_cells->isEmpty()) {
        const QString pattern = symbolText(QStringLiteral("missingFont"));
        return pattern.contains(QLatin1String("%1")) ? pattern.arg(families) : pattern;
    }
    const QString pattern = symbolText(QStringLiteral("missingSomeFont"));
    return pattern.contains(QLatin1String("%2")) ? pattern.arg(m_missingCount).arg(families) : pattern;
}

void SymbolUIManage::showMissingFont()
{
    const QString line = missingFontText();
    if (line.isEmpty() || !m_area || !m_area->widget()) {
        if (m_missing)
            m_missing->hide();
        return;
    }
    if (!m_missing) {
        m_missing = new QLabel(m_area->widget());
        m_missing->setWordWrap(true);
        // Font names come from the library's files.
        m_missing->setTextFormat(Qt::PlainText);
        m_missing->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_missing->setText(line);
    // Below the grid when cells show; AutoRow places it there.
    if (m_cells->isEmpty())
        placeMissingFont(0);
}

void SymbolUIManage::placeMissingFont(int top)
{
    if (!m_missing || m_missing->text().isEmpty() || missingFontText().isEmpty())
        return;
    QWidget *content = m_area->widget();
    const int w = qMax(m_area->viewport()->width() - 20, 100);
    const int h = m_missing->heightForWidth(w);
    m_missing->setGeometry(10, top + 10, w, h);
    if (m_cells->isEmpty())
        content->resize(w + 20, h + 20);
    else
        content->resize(content->width(), qMax(content->height(), top + h + 20));
    m_missing->show();
}

void SymbolUIManage::AutoRow()
{
    if (!m_cells || !m_area || !m_area->widget())
        return;
    if (m_cells->isEmpty()) {
        placeMissingFont(0);
        return;
    }
    const int n = int(m_cells->size());
    const int W = m_area->parentWidget() ? m_area->parentWidget()->width() : m_area->width();
    const int S = m_area->verticalScrollBar()->width();
    const int k = SymbolGrid::columns(W, S);
    m_area->widget()->resize(W, SymbolGrid::contentHeight(n, k));
    for (int i = 0; i < n; ++i) {
        SymbolUI *cell = m_cells->at(i);
        cell->setGeometry(SymbolGrid::cellRect(i, k));
        cell->show();
    }
    placeMissingFont((n + k - 1) / k * SymbolGrid::cellSize);
    m_area->verticalScrollBar()->updateGeometry();
}

void SymbolUIManage::clear()
{
    GridCells::clear(m_cells, m_area);
}
