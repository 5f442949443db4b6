#pragma once

#include <QWidget>

class CCustomColor;
class CFillToolColor;
class CStuColorModule;
class CStuEraserModule;
class CStuFillModule;
class CStuPenWidthModule;
class QStackedWidget;
class QToolButton;
class TkbNowSystemConfig;

// The button that shows the student's straight-line style and opens the
// line-style picker.
class CLineStyleCapDash : public QWidget
{
    Q_OBJECT
public:
    explicit CLineStyleCapDash(QWidget *parent = nullptr);
    ~CLineStyleCapDash() override;

    void toSetStuNowSystemConfig(TkbNowSystemConfig *config);
    void toSetLineStyleCap();
    QToolButton *getLineStyleCapBtn() const { return m_button; }

private slots:
    void on_btnLineStyle_clicked();

private:
    TkbNowSystemConfig *m_config = nullptr;
    QToolButton *m_button = nullptr;
};

// The attributes of the student's current tool, one page per tool kind,
// on the student tool bar. Everything set here goes into the student's own
// tool state, never the teacher's.
class CDPStuAttriFrm : public QWidget
{
    Q_OBJECT
public:
    // Pages in stack order.
    enum Page { Pencil, None, Pen, BrushPen, RowBrushPen, RowPen, Shape, Line, Fill, Eraser };
    // The panels with a colour and a width, in the order they are made.
    enum Panel { PencilPanel, RowPenPanel, BrushPenPanel, PenPanel, RowBrushPanel, LinePanel, ShapePanel, PanelCount };
    static Page pageFor(int kind);

    explicit CDPStuAttriFrm(QWidget *parent = nullptr);
    ~CDPStuAttriFrm() override;

    void toSetStuNowSystemConfig(TkbNowSystemConfig *config);
    void toSetCustomColorFrm(CCustomColor *palette);
    void toSetFillCustomColorFrm(CFillToolColor *palette);
    // Refreshes the kind's panels from the configuration, then shows its page.
    void toShowPage(int kind);
    QToolButton *getShapeSelBtn() const { return m_shapeStyle; }
    QToolButton *getLineStyleCapBtn() const;

    QStackedWidget *pages() const { return m_pages; }
    CStuColorModule *colourPanel(Panel p) const { return m_colour[p]; }
    CStuPenWidthModule *widthPanel(Panel p) const { return m_width[p]; }
    CStuEraserModule *eraserPanel() const { return m_eraser; }
    CStuFillModule *fillPanel() const { return m_fill; }
    QToolButton *pencilAmendButton() const { return m_pencilAmend; }
    QToolButton *shapeSolidButton() const { return m_shapeSolid; }

private slots:
    void on_BTN_PencilAmend_clicked();
    void on_BTN_ShapeStyle_clicked();
    void on_BTN_ShapeStyleSolid_clicked() {}

private:
    TkbNowSystemConfig *m_config = nullptr;
    QStackedWidget *m_pages = nullptr;
    CStuColorModule *m_colour[PanelCount] = {};
    CStuPenWidthModule *m_width[PanelCount] = {};
    CStuEraserModule *m_eraser = nullptr;
    CLineStyleCapDash *m_lineStyle = nullptr;
    CStuFillModule *m_fill = nullptr;
    QToolButton *m_pencilAmend = nullptr;
    QToolButton *m_shapeStyle = nullptr;
    QToolButton *m_shapeSolid = nullptr;
};
