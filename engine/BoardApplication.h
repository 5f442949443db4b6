#pragma once

#include <QApplication>
#include <QString>

// The application object: keeps the path of the last file-open event, the
// way the desktop hands over a document at launch.
class BoardApplication : public QApplication
{
    Q_OBJECT
public:
    BoardApplication(int &argc, char **argv);
    ~BoardApplication() override;

    QString getFileOpenPath() const { return m_fileOpenPath; }

    // The document named on the command line, if any: on Linux a file
    // manager hands the document over as an argument, not as an event.
    static QString documentFromArguments(const QStringList &arguments);

protected:
    bool event(QEvent *event) override;

private:
    QString m_fileOpenPath;
};
