#pragma once

#include <QToolButton>

#include <functional>

class QIcon;
class QUrl;

// One registered program of the settings dialog: its icon, and a click
// opens it (a program starts, a document opens in its application). When
// nothing can open the entry, the teacher is told why.
class CProcessBtn : public QToolButton
{
    Q_OBJECT
public:
    CProcessBtn(QWidget *parent, const QString &value);

    // The stored entry "program path,icon path" split in its two parts.
    static QString programOf(const QString &value);
    static QString iconOf(const QString &value);
    // What a teacher recognises an entry by: the file's name, or for a
    // command line its program's name (not the last word of its arguments).
    static QString displayName(const QString &program);
    // The entry's picture when it loads, else its file's icon, else a plain
    // file icon: an entry whose file is gone still shows a button.
    static QIcon entryIcon(const QString &program, const QString &iconPath);
    // The settings file's group of registered programs for this system.
    static QString programGroup();
    // The registered entries by slot (1-based; a missing key leaves its slot
    // empty), read from the settings file in the application folder.
    static QList<QString> readEntries();
    // What a click did with an entry's program part.
    enum class Launch { Started, Opened, NotFound, NotStarted, NoOpener };
    // An executable file starts directly, with no shell and no arguments; a
    // document or folder opens through the desktop's opener; a command line
    // ("program arg ...") whose program is an executable, given by path or
    // found on the search path, starts with its arguments and no shell.
    static Launch launch(const QString &program);
    // Opens a document or folder; the desktop's opener unless a test puts
    // its own.
    static std::function<bool(const QUrl &document)> opener;

private slots:
    void on_BtnClick();

private:
    QString m_value;
};
