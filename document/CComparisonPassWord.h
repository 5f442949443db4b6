#pragma once

#include <QDialog>

namespace Ui {
class CComparisonPassWord;
}

// Asks for the password of a protected document; the reader compares it.
class CComparisonPassWord : public QDialog
{
    Q_OBJECT
public:
    explicit CComparisonPassWord(QWidget *parent = nullptr);
    ~CComparisonPassWord() override;

    QString getPassWord() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void on_accept_clicked();
    void on_cancel_clicked();

private:
    Ui::CComparisonPassWord *ui;
};
