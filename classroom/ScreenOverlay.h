#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class GroupBox;
class QMenu;
class Slider;

// What the full-screen covers (highlight, curtain, black screen, spotlight)
// share: a remembered opacity with its presets and the opacity dialog, the
// background colour and picture entries of their menus, and the button box.
class ScreenOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenOverlay(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ScreenOverlay() override;

    double rememberedOpacity() const { return m_opacity; }
    Slider *opacityDialog() const { return m_slider; }
    GroupBox *buttonBox() const { return m_box; }

    // Seams for the dialogs the menus open, so tests answer them without a
    // nested event loop. Empty: the real dialogs.
    static std::function<QColor(const QColor &start, QWidget *parent)> pickColour;
    static std::function<QString()> pickPicture;
    // The menu a cover opens; tests run it themselves.
    virtual void buildMenu(QMenu *menu) = 0;

public slots:
    void showcontextmenu();
    void setclarityone() { setOpacity(0.75); }
    void setclaritytwo() { setOpacity(0.5); }
    void setclaritythree() { setOpacity(0.2); }
    void setcustomclarity1();
    void setcustomclarity(int position);

protected:
    // A menu text of the shared "blank" section (empty when missing).
    static QString blankText(const char *key);
    // Remembers and applies an opacity.
    void setOpacity(double opacity);
    // The colour submenu: black, blue, grey and a colour of one's own
    // (starting at `customStart`), each cover with its own shades.
    struct Colours
    {
        std::function<void()> black;
        std::function<void()> blue;
        std::function<void()> gray;
        QColor customStart;
        QString customTitle;
    };
    void addColourMenu(QMenu *menu, const QString &title, const Colours &colours);
    // The opacity presets, `opaque` and the dialog; only on a compositing
    // desktop.
    void addClarityMenu(QMenu *menu, std::function<void()> opaque);
    // A palette made from one colour, which also drops a picture.
    virtual void setBackgroundColour(const QColor &colour);
    // Asks for a colour; invalid when cancelled.
    QColor askColour(const QColor &start, const QString &title);
    // Asks for a picture file; empty when cancelled.
    static QString askPicturePath();
    // Reads a picture file through the program's picture reader, its kind
    // from its name, decoded at no more than it takes to cover `cover` when
    // stretched over it. A refusal is said as Insert Picture says it. Null
    // when refused.
    static QImage readCoverPicture(const QString &path, const QSize &cover);
    // Asks for a picture file and loads it; a failure is a warning box.
    // Null when cancelled or unreadable.
    QImage askBackgroundPicture();
    // Shows `picture` stretched over `size` as the window's background.
    void setBackgroundPicture(const QImage &picture, const QSize &size);
    // The button box, made once, wired to this window's menu and close.
    GroupBox *makeButtonBox();
    void contextMenuEvent(QContextMenuEvent *event) override;

    double m_opacity = 0.99;
    Slider *m_slider = nullptr;
    GroupBox *m_box = nullptr;
};
