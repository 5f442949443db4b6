#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class CCustomColor;
class QToolButton;
class TkbNowSystemConfig;

// Six pen-colour swatches on a page of the student's attribute frame. A click
// sets the student's pen colour; a second click on the same swatch soon
// after opens the student's palette for that swatch instead.
class CStuColorModule : public QWidget
{
    Q_OBJECT
public:
    static const int slotCount = 6;

    explicit CStuColorModule(QWidget *parent = nullptr);
    ~CStuColorModule() override;

    void toSetStuNowSystemConfig(TkbNowSystemConfig *config) { m_config = config; }
    void toSetCustomFrm(CCustomColor *palette) { m_palette = palette; }
    void setSelBtnOrd(int slot);
    int selBtnOrd() const { return m_selected; }
    // Shows the current pen colour on the selected swatch.
    void toSetCtrlAttri();
    void toClickCallBack(const QColor &colour, int slot);
    void toShowCustomColorForm(bool);
    void InitICON();

    QToolButton *button(int slot) const { return m_buttons[slot]; }
    QColor slotColor(int slot) const { return m_colors[slot]; }

private slots:
    void on_ColorBtn01_clicked() { clicked(0); }
    void on_ColorBtn02_clicked() { clicked(1); }
    void on_ColorBtn03_clicked() { clicked(2); }
    void on_ColorBtn04_clicked() { clicked(3); }
    void on_ColorBtn05_clicked() { clicked(4); }
    void on_ColorBtn06_clicked() { clicked(5); }

private:
    void clicked(int slot) { toClickCallBack(m_colors[slot], slot); }
    int validSlot() const { return m_selected >= 0 && m_selected < slotCount ? m_selected : 0; }

    TkbNowSystemConfig *m_config = nullptr;
    QToolButton *m_buttons[slotCount] = {};
    QPixmap m_pixmaps[slotCount];
    QColor m_colors[slotCount];
    CCustomColor *m_palette = nullptr;
    qint64 m_lastClick = 0;
    int m_selected = 0;
};
