#pragma once

#include <QPoint>
#include <QWidget>

class CCustomColor;
class CDPStuAttriFrm;
class CDPStuSecToolFrm;
class CFillToolColor;
class QPaintbox;
class QToolButton;
class TkbNowSystemConfig;

// The student's tool bar on the student half of the split board: two columns
// of tools, a collapse button and the attribute frame. It can be dragged
// across the student canvas and collapsed to its top strip.
class CDPStuMainToolFrm : public QWidget
{
    Q_OBJECT
public:
    struct Tool
    {
        const char *name;
        int kind;   // made current in the student's tool state; 0 for none
        int page;   // attribute page shown; -1 to keep the page in front
        bool check; // the handler marks its own button
    };
    static const int toolCount = 20;
    static const Tool &tool(int i);

    explicit CDPStuMainToolFrm(QWidget *parent = nullptr);
    ~CDPStuMainToolFrm() override;

    void toSetStuNowSystemConfig(TkbNowSystemConfig *config);
    void toSetStuSectoolFrm(CDPStuSecToolFrm *frame);
    void toSetStuPaintbox(QPaintbox *canvas) { m_canvas = canvas; }
    void toSetCustomColorFrm(CCustomColor *palette);
    void toSetCustomFillColorFrm(CFillToolColor *palette);
    void toShowLine_LineStyleFrm();
    void toShowShapeStyleFrm();
    void toHideFrms();
    void toSetFrmShape();

    CDPStuAttriFrm *attriFrm() const { return m_attri; }
    QToolButton *button(const char *name) const;
    QToolButton *minButton() const { return m_min; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private slots:
    void on_btnMin_clicked();

private:
    void toolClicked(int i);
    void showPicker(int kind, const QToolButton *anchor, int side);

    TkbNowSystemConfig *m_config = nullptr;
    CDPStuSecToolFrm *m_sec = nullptr;
    QPaintbox *m_canvas = nullptr;
    CCustomColor *m_palette = nullptr;
    CFillToolColor *m_fillPalette = nullptr;
    CDPStuAttriFrm *m_attri = nullptr;
    QToolButton *m_min = nullptr;
    bool m_dragging = false;
    QPoint m_pressPoint;
    int m_savedHeight = 350;
};
