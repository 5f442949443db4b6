#pragma once

#include <QDialog>

namespace Ui {
class CInputPassWord;
}

// Sets a document password: two password fields that must agree.
class CInputPassWord : public QDialog
{
    Q_OBJECT
public:
    explicit CInputPassWord(QWidget *parent = nullptr);
    ~CInputPassWord() override;

    // The entered text when both fields agree, else a null text.
    QString getPassWord() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void on_accept_clicked();
    void on_cancel_clicked();

private:
    Ui::CInputPassWord *ui;
};
