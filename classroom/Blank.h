#pragma once

#include "classroom/ScreenOverlay.h"

#include <QFont>
#include <QPointer>

class QDialog;
class QSettings;
class customtext;

// The black screen: an opaque cover over the whole desktop with one line of
// large red text in its middle. A display time locks pointer and keyboard
// until it runs out (Control+Alt+E always ends it). Choices live in the
// group "blank" of SystemSetting.ini.
class Blank : public ScreenOverlay
{
    Q_OBJECT
public:
    explicit Blank(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~Blank() override;

    QString text() const { return m_text; }
    QFont textFont() const { return m_font; }
    bool refusesClose() const { return m_refuseClose; }
    bool isLocked() const { return m_locked; }
    // Where the text's baseline starts.
    QPoint textOrigin() const;
    void buildMenu(QMenu *menu) override;

    // Seam for the font dialog; empty: the real one. Returns false when
    // cancelled.
    static std::function<bool(QFont &font, QWidget *parent)> pickFont;

public slots:
    void setblank() { setBackgroundColour(QColor(0, 0, 0)); }
    void setblue();
    void setgray() { setBackgroundColour(QColor(80, 80, 80)); }
    void settextone() { setText(blankText("textone")); }
    void settexttwo() { setText(blankText("texttwo")); }
    void settexthree() { setText(blankText("textthree")); }
    void settextfour() { setText(QString()); }
    void setcustomtext();
    void setcustomtext1() { setText(blankText("customtext1")); }
    void setcustomtext2() { setText(blankText("customtext2")); }
    void setcustomtext3() { setText(blankText("customtext3")); }
    void settypeface();
    void setunclarity() { setOpacity(0.99); }
    void settime();
    void backgroundpicture();
    void backgroundpicture(const QString &path);
    void setdefault();
    // Starts the display time of `ms` with the input lock.
    void startLock(int ms);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The modal box that blocks the cover (its own, a colour or font box,
    // a warning), or none.
    QWidget *openBox() const;
    // Raises and activates that box, above the cover.
    void bringBoxForward();
    static void makeOwnBox(QDialog *box);
    void setText(const QString &text);
    void readSettings();
    void writeSettings();

    QString m_text;
    QFont m_font;
    bool m_refuseClose = false;
    bool m_locked = false;
    QString m_picturePath;
    QPointer<customtext> m_customText;
    QSettings *m_settings = nullptr;
};
