#pragma once

#include "shell/DownLoad.h"

#include <QDialog>
#include <QStringList>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

// Compares the release date in the local update description with the one
// in the published description and, when the published release is newer,
// downloads the package. On this platform the package is not installed by
// the program: the dialog says where it was saved and how to install it.
class UpdateDialog : public QDialog
{
    Q_OBJECT
public:
    // Items of a description: version, release date, address of the
    // published description, address of the package, SHA-256 of the package,
    // size of the package in bytes.
    enum Item {
        Version = 0,
        Date = 1,
        DescriptionUrl = 2,
        PackageUrl = 3,
        PackageSha256 = 4,
        PackageSize = 5,
        ItemCount = 6
    };
    // A description is a few lines; anything near this is not one.
    static constexpr qint64 DescriptionLimit = 64 * 1024;
    // No package of the program comes near this; it bounds what a server
    // that announces no size (or lies about it) can put on the disk.
    static constexpr qint64 PackageLimit = qint64(1) << 30;

    explicit UpdateDialog(QWidget *parent = nullptr);
    ~UpdateDialog() override;

    void Init();
    bool ReadConfig();
    void setUpdate();

    // The folder holding the descriptions and the downloaded package.
    static QString updateFolder();
    // The items of a description file; false when it is missing or not XML.
    static bool readDescription(const QString &path, QStringList *items);
    // Whether a release dated `published` is newer than one dated `local`
    // ("yyyy-MM-dd"; a date that does not parse is older than every valid one).
    static bool isNewer(const QString &local, const QString &published);
    // The announced package size: -1 when none is given, -2 when the text
    // is not a byte count.
    static qint64 announcedSize(const QString &text);
    // The name the package is kept under: every ".zip" becomes ".pkg".
    static QString packageNameFor(const QString &fileName);

    QString hintText() const;
    QString versionText() const;
    QString buttonText() const;
    bool buttonEnabled() const;
    QString packagePath() const { return savedPackage; }

public slots:
    void ReadNewConfig();
    void UpdateFinish();
    void UpdateCancel();
    void UpdateFailed(DownLoad::Failure reason);
    void on_UpdateBtn_clicked();

private:
    static QString text(const QString &key);

    QPushButton *UpdateBtn = nullptr;
    QFrame *BackFrame = nullptr;
    QGroupBox *UpdateInfo = nullptr;
    QLabel *VersionLabel = nullptr;
    QLabel *HintLabel = nullptr;
    QStringList local;
    QStringList published;
    DownLoad down;
    bool nothingToInstall = false;
    QString savedPackage;
};
