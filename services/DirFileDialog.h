#pragma once

#include <QFileDialog>

// A file dialog that takes the selected entry as it is, so that a folder can
// be chosen as well as a file.
class DirFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    DirFileDialog(QWidget *parent, Qt::WindowFlags flags);
    explicit DirFileDialog(QWidget *parent = nullptr, const QString &caption = QString(),
                           const QString &directory = QString(), const QString &filter = QString());

public slots:
    void accept() override;

private:
    void useOwnDialog();
};
