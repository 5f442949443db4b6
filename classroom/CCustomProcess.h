#pragma once

#include <QList>
#include <QWidget>

class CProcessBtn;
class QToolButton;

// The custom-programs page of the secondary tool frame: one button per
// program registered in the settings dialog, then a button that opens the
// settings dialog on its custom-programs page.
class CCustomProcess : public QWidget
{
    Q_OBJECT
public:
    explicit CCustomProcess(QWidget *parent = nullptr);

    void toSortCtrl(int orientation);
    void createProcessBtn();
    void createProcessBtn(const QString &value, int slot);
    void deleteOldBtn();
    const QList<CProcessBtn *> &buttons() const { return m_buttons; }
    QToolButton *settingsButton() const { return tblSetProcess; }

public slots:
    void on_tblSetProcess_clicked();

private:
    QToolButton *tblSetProcess = nullptr;
    QList<CProcessBtn *> m_buttons;
    int m_orientation = 0;
};
