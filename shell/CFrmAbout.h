#pragma once

#include <QDialog>

namespace Ui {
class CFrmAbout;
}

// The About box: the program's details over a picture of the current
// language, and a link that opens the local user manual.
class CFrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit CFrmAbout(QWidget *parent = nullptr);
    ~CFrmAbout() override;

    // The background style the box uses for a language id ("" for none).
    static QString backgroundStyleFor(int langId);
    // A link to the manual file at `path`, showing its file name; an empty
    // path gives an empty text.
    static QString manualLink(const QString &path);
    // The box's place, centred on a desktop of the given size.
    static QPoint placeOn(const QSize &desktop);

private slots:
    void on_lblweb1_linkActivated(const QString &link);
    void on_btnOK_clicked();

private:
    Ui::CFrmAbout *ui;
};
