#pragma once

#include "toolbars/CQuickTripleModule.h"

#include <QDialog>

class QComboBox;
class QPushButton;

// The plane shape (31 to 45) that the shape tool draws next, with the edge
// count of the user's own polygon (45).
class CShapeStyleModule : public CQuickTripleModule
{
    Q_OBJECT
public:
    explicit CShapeStyleModule(QWidget *parent = nullptr);

    void toSortCtrl(int orientation, int x, int y);
    void toInitShapeStyle(int first, int second, int third);
    void toSetShapeStyle(int unused, int order);
    void toShowMoreShapeStyleForm();
    // Opens the edge dialog at once for the selected quick button.
    void toSetMore2DShapeDefinStyler();
    int edgeCount(int order) const { return order >= 0 && order < 3 ? edges[order] : 0; }

    // The picture of a shape id (45 with its edge count).
    static QString iconPath(int shape, int edgeCount = 7);

protected:
    void writeValue(int order) override;
    void openPopup() override { toShowMoreShapeStyleForm(); }
    void afterClick() override;

private:
    int edges[3] = {7, 8, 9};
};

// The fifteen plane shapes; 45 asks for the polygon's edge count.
class CShapeStyleCustom : public CValueListPopup
{
    Q_OBJECT
public:
    explicit CShapeStyleCustom(QWidget *parent = nullptr);
    void setShapeStyleSelBtn(QToolButton *b) { selBtn = b; }
    void setSelShapeStyle(int *v) { selShape = v; }
    void SetShapeEdgeNum(int *v) { selEdges = v; }
    void toSetShapeStyle(int shape) { pick(shape); }
    // Runs the edge dialog; true when accepted.
    bool toShowCustomShapeForm();

protected:
    void pick(int shape) override;

private:
    QToolButton *selBtn = nullptr;
    int *selShape = nullptr;
    int *selEdges = nullptr;
};

// The number of edges (7 to 12) of the user's own polygon.
class CDefineShapeStyle : public QDialog
{
    Q_OBJECT
public:
    explicit CDefineShapeStyle(QWidget *parent = nullptr);
    void setNowSystemConfig(TkbNowSystemConfig *c);
    QComboBox *comboBox() const { return combo; }

private slots:
    void on_btnOK_clicked();

private:
    TkbNowSystemConfig *config = nullptr;
    QComboBox *combo = nullptr;
};
