#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QPaintbox;
class QToolButton;
class TPageAttr;
class TGolbalManager;

// Annotation over the desktop where windows cannot be see-through (no
// compositing window manager): a still of the desktop becomes the
// background of a page on an opaque full-screen canvas. Save hands a copy
// of that page to the lesson; Clear takes a fresh still.
class CWindowModeTwo : public QWidget
{
    Q_OBJECT
public:
    explicit CWindowModeTwo(TGolbalManager *manager, QWidget *parent = nullptr);
    ~CWindowModeTwo() override;

    QPaintbox *getPaintBox() const { return m_canvas; }
    TPageAttr *page() const { return m_page; }
    QWidget *controls() const { return m_panel; }
    // A still of the desktop without the board's tool windows.
    static std::function<QImage()> takeStill;

public slots:
    void on_btn_Save_clicked();
    void on_btn_Clear_clicked();
    void on_btn_Close_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QImage still();
    void snapshotPage();
    void toDestroyVarCtl();

    TGolbalManager *m_manager;
    QPaintbox *m_canvas = nullptr;
    TPageAttr *m_page = nullptr;
    QWidget *m_panel = nullptr;
    bool m_closing = false;
};
