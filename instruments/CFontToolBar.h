#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

class CTextEditForm;
class TkbNowSystemConfig;
namespace Ui { class CFontToolBar; }

// The small floating bar of one rich-text editor: it starts from the live
// text settings and then follows the format at the editor's cursor. Its
// choices change the edited text only, never the live settings.
class CFontToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit CFontToolBar(QWidget *parent = nullptr);
    ~CFontToolBar() override;

    void setTextEditForm(CTextEditForm *editor);
    void setFontSpinValue(int value);
    void setFontChange(const QFont &font);
    void setColor(const QColor &colour);
    void setAlign(Qt::Alignment alignment);

    // The live settings the bar starts from; the engine points it at its own.
    static TkbNowSystemConfig *liveConfig;
    // The on-screen keyboard and handwriting programs are the engine's; it
    // hands them in here, since this bar sits below the engine.
    static std::function<void()> screenKeyboard;
    static std::function<void()> handwriting;
    // Whether the board runs in window mode (the keyboard is then disabled).
    static std::function<bool()> windowMode;

    QString colourStyle() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private slots:
    void on_comFontName_editTextChanged(const QString &text);
    void on_spinFontSize_valueChanged(int value);
    void on_btnFontBold_clicked();
    void on_btnFontItalic_clicked();
    void on_btnUnderline_clicked();
    void on_btnAlignLeft_clicked();
    void on_btnAlignClient_clicked();
    void on_btnAlignRight_clicked();
    void on_btnCode_clicked();
    void on_btnImport_clicked();
    void on_btnKeyBoard_clicked();
    void on_btnHandWrite_clicked();

private:
    void giveKeyboardToText();

    Ui::CFontToolBar *ui;
    CTextEditForm *m_editor = nullptr;
    bool m_applySize = true;
    bool m_dragging = false;
    QPoint m_pressPoint;

    friend class TestFontToolBar;
};
