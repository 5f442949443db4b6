#pragma once

#include "engine/TPaintBoxAbstractAction.h"

class CTextEditForm;

// The text tool: a click opens the floating rich-text editor there, the next
// click (or any command that ends editing) commits it as a text object. It
// also re-opens the editor over an existing text object.
class TTextEditAction : public TPaintBoxAbstractAction
{
public:
    TTextEditAction();
    ~TTextEditAction() override;

    void toDraw(QPainter *painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void setMouseCursor() override;

    // Opens the editor for a new text at p (canvas pixels).
    void toBeginNewText(QPointF p);
    QPoint editorPoint(QPoint global) const;
    void toEditTextString(FigureContainer *container);
    void toEndTextEdit();

    CTextEditForm *getEditor() const { return m_editor; }

private:
    double m_textX = 0;
    double m_textY = 0;
    CTextEditForm *m_editor = nullptr;
    bool m_editingExisting = false;
    FigureContainer *m_editContainer = nullptr;
};
