#pragma once

#include <QDialog>

class QPushButton;
class QTextEdit;

// One line of text of the teacher's own for the black screen; at most 37
// characters.
class customtext : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 37;
    explicit customtext(QWidget *parent = nullptr);

    QString text;
    QTextEdit *textEdit = nullptr;
    QPushButton *pushButton = nullptr;
    QPushButton *pushButton_2 = nullptr;

private slots:
    void getstring();
    void on_pushButton_clicked();
};
