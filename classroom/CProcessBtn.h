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
    // What the entry shows at once: its picture when it is one of the
    // program's resources, else its file's icon, else a plain file icon (an
    // entry whose file is gone still shows a button). A picture file of the
    // teacher's is never decoded here: it comes through queueEntryPicture.
    static QIcon entryIcon(const QString &program, const QString &iconPath);
    // Has the picture file `iconPath` made into an icon of `size` (in
    // device pixels) off the board's thread, and hands it to `shown` on the
    // board's thread when it comes. Nothing comes for a resource, an empty
    // path or a file that does not decode: the entry keeps what entryIcon
    // gave. The work belongs to `owner` and is taken back when it goes.
    static void queueEntryPicture(const QString &iconPath, const QSize &size, QObject *owner,
                                  std::function<void(const QIcon &)> shown);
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
