#pragma once

#include <QDialog>

#include <functional>

namespace Ui {
class CEditCutomProcess;
}

// Edits one registered program of the custom-programs bar: the program (or
// document) and the picture its button shows, with a preview of that
// picture.
class CEditCutomProcess : public QDialog
{
    Q_OBJECT
public:
    explicit CEditCutomProcess(QWidget *parent = nullptr);
    ~CEditCutomProcess() override;

    void setString(const QString &path);
    // Shows the picture at `iconPath` filling the preview (the file-type icon
    // when it is no picture) and remembers the path.
    void setIcon(const QString &iconPath);
    QString getOrder() const;
    QString getIcon() const { return m_icon; }

    // The preview as shown (tests).
    QPixmap preview() const;

    // Asks for a file; a parentless dialog on top of everything unless a
    // test puts its own. An empty answer means none was chosen.
    static std::function<QString()> chooseFile;

private slots:
    void on_pbtOrder_clicked();
    void on_pbtIcon_clicked();
    void on_pbtAccept_clicked();
    void on_pbtCancel_clicked();

private:
    void showPicture(const QString &path, bool fill);
    void place(QPixmap picture, bool fill);

    Ui::CEditCutomProcess *ui;
    QString m_icon;
    quint64 m_shown = 0; // which choice of picture the preview shows
};
