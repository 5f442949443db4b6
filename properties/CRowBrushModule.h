#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

class QPushButton;
class QTableWidget;

// The band colours of the selected row-brush strokes: a list of 2 to 6
// swatches with Add, Delete and Edit.
class CRowBrushModule : public QWidget
{
    Q_OBJECT
public:
    explicit CRowBrushModule(QWidget *parent = nullptr);

    // Appends one swatch per valid colour; invalid entries are skipped.
    void setRowBrushColor(const QList<QColor> &colours);
    QList<QColor> getRowBrushColor() const;

    QTableWidget *list() const { return showWidget; }
    QPushButton *addButton() const { return addBtn; }
    QPushButton *deleteButton() const { return delBtn; }
    QPushButton *editButton() const { return editBtn; }
    // Shows a warning (title key, text key of section "MessageBox"). Tests
    // replace it.
    static std::function<void(const QString &titleKey, const QString &textKey)> warn;

private:
    void appendRow(const QColor &colour, bool markData);
    void on_addBtn_clicked();
    void on_delBtn_clicked();
    void on_editBtn_clicked();

    QPushButton *addBtn = nullptr;
    QPushButton *delBtn = nullptr;
    QPushButton *editBtn = nullptr;
    QTableWidget *showWidget = nullptr;
};
