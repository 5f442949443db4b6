#pragma once

#include <QDialog>

namespace Ui {
class CFileExistMsg;
}

// Asks whether an existing file may be overwritten. The answer is left in
// overwriteAccepted (false when the dialog is closed any other way).
class CFileExistMsg : public QDialog
{
    Q_OBJECT
public:
    explicit CFileExistMsg(QWidget *parent = nullptr);
    ~CFileExistMsg() override;

    bool overwriteAccepted = false;

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    Ui::CFileExistMsg *ui;
};
