#pragma once

#include <QToolButton>

// One registered program of the settings dialog: its icon, and a click
// opens it (a program starts, a document opens in its application).
class CProcessBtn : public QToolButton
{
    Q_OBJECT
public:
    CProcessBtn(QWidget *parent, const QString &value);

    // The stored entry "program path,icon path" split in its two parts.
    static QString programOf(const QString &value);
    static QString iconOf(const QString &value);
    // The settings file's group of registered programs for this system.
    static QString programGroup();
    // The registered entries by slot (1-based; a missing key leaves its slot
    // empty), read from the settings file in the application folder.
    static QList<QString> readEntries();
    // How a click opens a path; tests put their own.
    static std::function<void(const QString &path)> opener;

private slots:
    void on_BtnClick();

private:
    QString m_value;
};
