#pragma once

#include <QTableWidget>

// The grid of the floating main tool bar's placed buttons on the settings
// dialog's custom-interface page. Dragging one button onto another swaps the
// two; a drop never adds, copies or removes a button.
class CustomInterface : public QTableWidget
{
    Q_OBJECT
public:
    explicit CustomInterface(QWidget *parent = nullptr);

    // Swaps the button of the cell last pressed with the one under `pos`
    // (viewport coordinates) when both cells hold a button.
    void switchItem(const QPoint &pos);

public slots:
    void cellPress(int row, int column);

protected:
    void dropEvent(QDropEvent *event) override;

private:
    int pressRow = -1;
    int pressColumn = -1;
};
