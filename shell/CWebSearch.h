#pragma once

#include <QPointer>
#include <QRect>
#include <QUrl>
#include <QWidget>

class QFrame;
class QLineEdit;
class QToolButton;
class QWebEngineView;
class QPaintbox;

// A small web browser (back, forward, address line, Go, page view) from
// which the teacher drags pictures, text and link addresses onto the board.
// A press in the page hands what lies under the pointer to the board's
// canvas in advance; the canvas inserts it on the next drop.
class CWebSearch : public QWidget
{
    Q_OBJECT
public:
    explicit CWebSearch(QWidget *parent = nullptr);
    ~CWebSearch() override;

    void toSetPaintBox(QPaintbox *canvas) { paintBox = canvas; }
    void toSetLinkObj(CWebSearch *linked) { linkObj = linked; }
    QString getUrl() const;
    // Loads `url` (http and https only) and shows it in the address line.
    void toOpenUrl(const QString &url);
    QWebEngineView *view() const { return webView; }
    QLineEdit *addressLine() const { return edtUrl; }

    // The address Go loads for what was typed: "http://" goes in front of
    // anything that does not begin with http:// or https://.
    static QString goAddress(const QString &typed);
    // Only web pages are shown in the panel.
    static bool isWebAddress(const QUrl &url);
    // Where the floating panel lies on a desktop of that size.
    static QRect floatingGeometry(const QSize &desktop);
    // The page the panel opens with (configurable in WebInfo.ini).
    static QString startPage();

public slots:
    void on_btn_Pre_clicked();
    void on_btn_Next_clicked();
    void on_btn_Go_clicked();
    void on_webView_linkClicked(const QUrl &url);
    void on_webView_loadFinished(bool ok);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void handOver(const QPoint &pos);

    QFrame *frame_Top = nullptr;
    QToolButton *btn_Pre = nullptr;
    QToolButton *btn_Next = nullptr;
    QToolButton *btn_Go = nullptr;
    QLineEdit *edtUrl = nullptr;
    QFrame *frame_Bottom = nullptr;
    QWebEngineView *webView = nullptr;
    QPaintbox *paintBox = nullptr;
    QPointer<CWebSearch> linkObj;
    bool refreshAddress = true;
};
