#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include "document/SymbolGlyph.h"

class QLabel;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class SymbolUI;

// The scroll area of the symbol grid: no horizontal bar, and every resize is
// passed on as resize() so the manager lays the cells out again.
class SymbolArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit SymbolArea(QWidget *parent);

signals:
    void resize();

protected:
    void resizeEvent(QResizeEvent *) override;
};

// One 70 x 70 cell of the grid: a character of one font. Pressing it makes
// the symbol tool current with that character; releasing it over the main
// canvas places the symbol there.
class SymbolUI : public QWidget
{
public:
    explicit SymbolUI(QWidget *parent);
    ~SymbolUI() override;

    void setList(QList<SymbolUI *> *list) { m_list = list; }
    void setSelect(bool selected) { m_selected = selected; }
    void setOrnamentationType(short type) { m_ornamentation = type; }
    void setSymbol(const QString &family, const QString &character)
    {
        m_family = family;
        m_char = character;
    }

    QString fontFamily() const { return m_family; }
    QString character() const { return m_char; }
    // The font and text the cell and the page really draw.
    SymbolGlyph drawnGlyph() const { return symbolDrawGlyph(m_family, m_char); }
    bool isSelected() const { return m_selected; }
    short ornamentationType() const { return m_ornamentation; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    // Writes this cell's kind, character and font into the live tool state.
    void pick();

    QString m_family;
    QString m_char;
    bool m_selected = false;
    short m_ornamentation = 0;
    QList<SymbolUI *> *m_list = nullptr;
};

// The symbol library: the category tree and the grid of the category on show.
class SymbolUIManage : public QObject
{
    Q_OBJECT
public:
    SymbolUIManage();
    ~SymbolUIManage() override;

    void Init(SymbolArea *area, QTreeView *tree);
    void InitTree();
    void LoadLanguage();
    void setType(const QString &text);
    void clear();

    // For tests and the main window.
    const QList<SymbolUI *> &cells() const { return *m_cells; }
    QString currentText() const { return m_current; }
    // The key of the category on show; empty when none is.
    QString categoryKey() const { return m_key; }
    // The line naming the fonts of the cells left out because no installed
    // font draws them: instead of the grid when none is left, else below it
    // (empty when nothing was left out).
    QString missingFontText() const;
    QStandardItemModel *model() const { return m_model; }

    // Category keys in the order setType tries them, and the tree's keys in
    // member order.
    static const QStringList &categoryKeys();
    static const QStringList &treeKeys();

private slots:
    void AutoRow();
    void showMissingFont();
    void update();

private:
    void placeMissingFont(int top);

private:
    QList<SymbolUI *> *m_cells = nullptr;
    SymbolArea *m_area = nullptr;
    QString m_current;
    QString m_key;
    QStandardItemModel *m_model = nullptr;
    QTreeView *m_tree = nullptr;
    QList<QStandardItem *> m_items; // fourteen, in treeKeys() order
    QPointer<QLabel> m_missing;
    QStringList m_missingFamilies; // table families of the category left out
    int m_missingCount = 0;        // cells left out
};
