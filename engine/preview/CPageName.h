#pragma once

#include <QDialog>
#include <QLabel>

class TPageAttr;

namespace Ui {
class CEditPageName;
}

// The name strip under a page thumbnail. A double click renames the page;
// single clicks stop here so they never switch pages.
class CPageName : public QLabel
{
    Q_OBJECT
public:
    explicit CPageName(QWidget *parent);

    void SetNowPageAttri(TPageAttr *page);
    TPageAttr *getPageAttri() const { return page; }

    // The name text every new page and label starts with.
    static QString nowText();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *) override {}
    void mouseReleaseEvent(QMouseEvent *) override {}
    void mouseMoveEvent(QMouseEvent *) override {}
    void enterEvent(QEnterEvent *) override {}
    void leaveEvent(QEvent *) override {}
    void moveEvent(QMoveEvent *) override {}
    void resizeEvent(QResizeEvent *) override {}

private:
    TPageAttr *page = nullptr;
};

// The small dialog that edits a page's name.
class CEditPageName : public QDialog
{
    Q_OBJECT
public:
    explicit CEditPageName(QWidget *parent);
    ~CEditPageName() override;

    void setPageName(const QString &name);
    QString getPageName() const;

private slots:
    void on_btnNowTime_clicked();
    void on_buttonBox_accepted();

private:
    Ui::CEditPageName *ui;
};
