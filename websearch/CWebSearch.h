#pragma once

#include "ui/CWebSearchLink.h"

#include <QUrl>
#include <QWidget>

class QFrame;
class QLineEdit;
class QToolButton;
class QWebEngineView;

// A small web browser (back, forward, address line, Go, page view) from
// which the teacher drags pictures, text and link addresses onto the board.
// A press in the page hands what lies under the pointer to the board in
// advance; the board inserts it on the next drop.
class CWebSearch : public QWidget, public CWebSearchLink
{
    Q_OBJECT
public:
    CWebSearch(QWidget *parent, const QString &startPage);
    ~CWebSearch() override;

    QWidget *widget() override { return this; }
    QString getUrl() const override;
    void toOpenUrl(const QString &url) override;
    QWebEngineView *view() const { return webView; }
    QLineEdit *addressLine() const { return edtUrl; }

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
    bool refreshAddress = true;
};
