#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class CFillAttributeClass;
class CFillToolColor;
class QPixmap;
class QToolButton;
class TkbNowSystemConfig;

// Twelve ready fills for the student's fill tool: six colours and six
// gradients. A second click on the same colour soon after opens the
// student's fill palette for that colour.
class CStuFillModule : public QWidget
{
    Q_OBJECT
public:
    static const int presetCount = 12;
    static const int colourCount = 6;

    explicit CStuFillModule(QWidget *parent = nullptr);
    ~CStuFillModule() override;

    void toSetStuNowSystemConfig(TkbNowSystemConfig *config) { m_config = config; }
    void toSetFillCustomColorFrm(CFillToolColor *palette) { m_palette = palette; }
    void toColorClickCallBack(const QColor &colour, int slot);
    void toShowCustomColorForm(bool);
    void toInitColorIcon();
    void toInitGradientIcon();

    QToolButton *button(int i) const { return m_buttons[i]; }
    CFillAttributeClass *preset(int i) const { return m_presets.at(i); }
    int selectedColourSlot() const { return m_selected; }

private slots:
    void on_btnFill01_clicked() { colourClicked(0); }
    void on_btnFill02_clicked() { colourClicked(1); }
    void on_btnFill03_clicked() { colourClicked(2); }
    void on_btnFill04_clicked() { colourClicked(3); }
    void on_btnFill05_clicked() { colourClicked(4); }
    void on_btnFill06_clicked() { colourClicked(5); }
    void on_btnFill07_clicked() { gradientClicked(6); }
    void on_btnFill08_clicked() { gradientClicked(7); }
    void on_btnFill09_clicked() { gradientClicked(8); }
    void on_btnFill10_clicked() { gradientClicked(9); }
    void on_btnFill11_clicked() { gradientClicked(10); }
    void on_btnFill12_clicked() { gradientClicked(11); }

private:
    void colourClicked(int i);
    void gradientClicked(int i);

    TkbNowSystemConfig *m_config = nullptr;
    QToolButton *m_buttons[presetCount] = {};
    QList<CFillAttributeClass *> m_presets;
    QList<QPixmap *> m_pixmaps;
    // Where the palette writes a picked colour; the panel never reads it.
    QColor m_scratch;
    CFillToolColor *m_palette = nullptr;
    qint64 m_lastClick = 0;
    int m_selected = 0;
};
