#pragma once

#include <QColor>
#include <QPoint>
#include <QToolButton>

namespace lumenta
{
// A tool button that shows a colour as a swatch (checkered behind, so that
// transparency shows); a click opens the colour dialog, colours can be
// dropped on it and dragged away.
class QtColorButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(bool backgroundCheckered READ isBackgroundCheckered WRITE setBackgroundCheckered)
public:
    explicit QtColorButton(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    bool isBackgroundCheckered() const { return m_checkered; }
    void setBackgroundCheckered(bool checkered);
    QPixmap generatePixmap() const;

public slots:
    // Shows a colour; emits nothing.
    void setColor(const QColor &colour);

signals:
    void colorChanged(const QColor &colour);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void slotEditColor();
    QColor shownColor() const { return m_dragging ? m_dragColor : m_color; }

    QColor m_color;
    QColor m_dragColor;
    QPoint m_dragStart;
    bool m_dragging = false;
    bool m_checkered = true;
};
} // namespace lumenta
