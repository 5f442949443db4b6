#pragma once

#include <QDialog>

class QCloseEvent;

namespace Ui {
class CExportProgress;
}

// The window shown while an export is drawn off the board's thread. Modal
// and not closed by the teacher: the lesson stays as the export reads it
// until the export has ended, which closes it.
class CExportProgress : public QDialog
{
    Q_OBJECT
public:
    // `path`: the file written, named in the window as typed.
    explicit CExportProgress(const QString &path, QWidget *parent = nullptr);
    ~CExportProgress() override;

    // Pages drawn and written so far, of `total`.
    void setPages(int done, int total);

public slots:
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::CExportProgress *ui;
};
