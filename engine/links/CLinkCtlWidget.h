#pragma once

#include <QPoint>
#include <QWidget>

class FigureContainer;

namespace Ui {
class CLinkCtlWidget;
}

// The window a file hyperlink opens over its object on the board: the linked
// picture inside a red frame that can be dragged to move the window and
// whose corners resize it.
class CLinkCtlWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CLinkCtlWidget(QWidget *parent);
    ~CLinkCtlWidget() override;

    void toOpenLinkObj(FigureContainer *c);
    void setLinkFigurePos();
    void toSetMouseCursor(int x, int y);
    void toDragMove(int x, int y);
    bool getIsFlash() const { return isFlash; }
    FigureContainer *getShownObject() const { return shown; }
    // What a press at (x, y) would grab: -1 nothing, 0 the frame, 1 to 4 the
    // corners top-left, bottom-left, bottom-right, top-right.
    int handleAt(int x, int y) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    FigureContainer *shown = nullptr;
    bool dragging = false;
    int handle = -1;
    QPoint pressPoint;
    QPoint lastPoint;
    bool isFlash = false;
    Ui::CLinkCtlWidget *ui = nullptr;
};
