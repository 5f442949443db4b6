#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class QStackedWidget;
class QToolButton;
class TkbNowSystemConfig;

// The student's pop-up picker beside the student tool bar: nine line styles
// for the straight line and the plane shapes for the shape tool.
class CDPStuSecToolFrm : public QWidget
{
    Q_OBJECT
public:
    enum Page { ShapePage = 0, LinePage = 1 };
    static const int lineStyleCount = 9;
    static const int shapeCount = 24;

    struct LineStyle
    {
        int start;
        int end;
        int style;
    };
    static LineStyle lineStyle(int button);
    // The shape picture for a shape code.
    static QString shapeIcon(int code);
    // Where the picker of size `size` goes for a tool button at `buttonPos`
    // beside a bar at `bar` on a canvas of `canvas`.
    static QRect placement(const QSize &size, const QRect &bar, const QRect &canvas, const QPoint &buttonPos,
                           int side);

    explicit CDPStuSecToolFrm(QWidget *parent = nullptr);
    ~CDPStuSecToolFrm() override;

    void toSetStuNowSystemConfig(TkbNowSystemConfig *config) { m_config = config; }
    void setShapeStyleSelBtn(QToolButton *button) { m_shapeBtn = button; }
    void setLineStyleCapBtn(QToolButton *button) { m_lineBtn = button; }
    void toShow(int kind, QRect barRect, QRect canvasRect, QPoint buttonPos, int side);
    void toHide() { hide(); }
    void toInitLineStyleICON();
    void toSetShapeStyleSelBtnICON(int code);
    void toSetLineStyleSelBtnICON();
    void toSetLineType(int start, int end, int style);

    QStackedWidget *pages() const { return m_pages; }
    QToolButton *lineButton(int i) const { return m_lineButtons[i]; }
    QToolButton *shapeButton(int i) const { return m_shapeButtons[i]; }
    static int shapeCode(int button);

private:
    void pickLine(int i);
    void pickShape(int i);

    TkbNowSystemConfig *m_config = nullptr;
    QToolButton *m_shapeBtn = nullptr;
    QToolButton *m_lineBtn = nullptr;
    QStackedWidget *m_pages = nullptr;
    QToolButton *m_lineButtons[lineStyleCount] = {};
    QToolButton *m_shapeButtons[shapeCount] = {};
};
