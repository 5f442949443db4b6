/*
 * Reports the current selection through filesSelected and then closes; with nothing selected, the
 * dialog stays open.
 */
#include "services/DirFileDialog.h"

DirFileDialog::DirFileDialog(QWidget *parent, Qt::WindowFlags flags)
    : QFileDialog(parent, flags)
{
    useOwnDialog();
}

DirFileDialog::DirFileDialog(QWidget *parent, const QString &caption, const QString &directory,
                             const QString &filter)
    : QFileDialog(parent, caption, directory, filter)
{
    useOwnDialog();
}

// A platform dialog would never reach accept() below.
void DirFileDialog::useOwnDialog()
{
    setOption(QFileDialog::DontUseNativeDialog, true);
}

void DirFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    emit filesSelected(files);
    // Goes past QFileDialog::accept(), which in a file mode would enter a selected folder instead
    // of closing.
    QDialog::accept();
}
