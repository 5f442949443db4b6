/*
 * Tells the user whether a newer package has been published, downloads it and says where it was
 * saved. Init reads the local description and starts loading the published one; ReadNewConfig
 * parses that, and setUpdate compares the two dates and sets hint and button. A click then closes
 * the dialog or loads the package, which leads to UpdateFinish, UpdateCancel or UpdateFailed. One
 * DownLoad object serves both transfers, so its signals are connected anew between them.
 */
#include "shell/UpdateDialog.h"

#include "services/CMultiLanguage.h"
#include "services/SafeSaveFile.h"

#include <QDate>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

namespace {
// Both descriptions lie in the same folder, so they need different names: fetching the published
// one must not touch the local one it is compared with.
const char *const kLocalName = "Update_mac.xml";
const char *const kPublishedName = "Update.xml";
} // namespace

UpdateDialog::UpdateDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("UpdateDialog"));
    resize(382, 297);
    UpdateBtn = new QPushButton(this);
    UpdateBtn->setObjectName(QStringLiteral("UpdateBtn"));
    UpdateBtn->setGeometry(270, 250, 98, 27);
    BackFrame = new QFrame(this);
    BackFrame->setObjectName(QStringLiteral("BackFrame"));
    BackFrame->setGeometry(10, 20, 361, 211);
    BackFrame->setAutoFillBackground(true);
    BackFrame->setFrameShape(QFrame::StyledPanel);
    BackFrame->setFrameShadow(QFrame::Raised);
    UpdateInfo = new QGroupBox(BackFrame);
    UpdateInfo->setObjectName(QStringLiteral("UpdateInfo"));
    // Inside the frame's border, or the group title is drawn over it.
    UpdateInfo->setGeometry(BackFrame->contentsRect().adjusted(4, 2, -4, -2));
    UpdateInfo->setFlat(true);
    UpdateInfo->setStyleSheet(QStringLiteral("QGroupBox { border: none; }"));
    VersionLabel = new QLabel(UpdateInfo);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    VersionLabel->setGeometry(10, 40, 321, 51);
    // The version comes from the update description, the hint may name the
    // saved package: both are shown as written.
    VersionLabel->setTextFormat(Qt::PlainText);
    HintLabel = new QLabel(UpdateInfo);
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    HintLabel->setGeometry(11, 110, 331, 61);
    HintLabel->setTextFormat(Qt::PlainText);
    HintLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(UpdateBtn, &QPushButton::clicked, this, &UpdateDialog::on_UpdateBtn_clicked);
    // Comes last because it writes to the widgets created above and may already start a download.
    Init();
}

UpdateDialog::~UpdateDialog() = default;

QString UpdateDialog::text(const QString &key)
{
    return gLanguage ? gLanguage->getLangStr(QStringLiteral("UpdateHint"), key, QStringLiteral("???"))
                     : QStringLiteral("???");
}

QString UpdateDialog::updateFolder()
{
    return CMultiLanguage::applicationFolder() + QStringLiteral("/Update");
}

bool UpdateDialog::readDescription(const QString &path, QStringList *items)
{
    QFile f(path);
    const QFileInfo info(path);
    // The size is tested before the file is parsed, so an oversized description is not loaded into
    // memory. On failure items is left as it was.
    if (!info.isFile() || info.size() > DescriptionLimit || !f.open(QIODevice::ReadOnly))
        return false;
    QDomDocument doc;
    if (!doc.setContent(&f, true))
        return false;
    const QDomNodeList configs = doc.elementsByTagName(QStringLiteral("UpdateConfig"));
    QStringList out;
    // The list is filled up to ItemCount first, so entries absent from the file are empty strings
    // and callers can index it freely.
    for (int i = 0; i < ItemCount; ++i)
        out << QString();
    if (!configs.isEmpty()) {
        // Values are taken by position, not by tag name: the children of the first node inside
        // UpdateConfig, in file order. A child that is not an element, such as a comment, takes up
        // a place and leaves it empty.
        const QDomNodeList children = configs.at(0).firstChild().childNodes();
        for (int i = 0; i < ItemCount && i < children.size(); ++i) {
            const QDomNode n = children.at(i);
            if (n.isElement())
                out[i] = n.toElement().text();
        }
    }
    *items = out;
    return true;
}

bool UpdateDialog::isNewer(const QString &localDate, const QString &publishedDate)
{
    const QDate a = QDate::fromString(localDate, QStringLiteral("yyyy-MM-dd"));
    const QDate b = QDate::fromString(publishedDate, QStringLiteral("yyyy-MM-dd"));
    // An unreadable published date offers nothing, while an unreadable local one next to a good
    // published date counts as outdated. Equal dates are not newer.
    if (!b.isValid())
        return false;
    if (!a.isValid())
        return true;
    return a < b;
}

qint64 UpdateDialog::announcedSize(const QString &text)
{
    const QString t = text.trimmed();
    // -1 means that no size was announced, -2 that the text is not a plain number, as with "12 MB"
    // or "-5". At most 18 digits are accepted, which fits a qint64 without overflow.
    if (t.isEmpty())
        return -1;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!digits.match(t).hasMatch())
        return -2;
    return t.toLongLong();
}

QString UpdateDialog::packageNameFor(const QString &fileName)
{
    QString name = fileName;
    // Replaces each ".zip" in the name, not just an ending, and minds the case: a.zip becomes
    // a.pkg, a.ZIP stays as it is.
    return name.replace(QStringLiteral(".zip"), QStringLiteral(".pkg"), Qt::CaseSensitive);
}

void UpdateDialog::Init()
{
    if (gLanguage)
        gLanguage->SetFont(this);
    setWindowTitle(text(QStringLiteral("title1")));
    UpdateInfo->setTitle(text(QStringLiteral("title2")));
    UpdateBtn->setText(text(QStringLiteral("update")));
    // The version line stays empty until there is a version to show: the
    // "not found" line once is enough.
    VersionLabel->clear();
    // This hint stays until setUpdate replaces it, so it is also what the user sees when the
    // published description cannot be read.
    HintLabel->setText(text(QStringLiteral("nofind")));
    if (!ReadConfig()) {
        UpdateBtn->setText(text(QStringLiteral("exit")));
        return;
    }
    VersionLabel->setWordWrap(true);
    HintLabel->setWordWrap(true);
    VersionLabel->setText(text(QStringLiteral("version")) + local.value(Version));
    // Connected before the load starts, so that a quick finish is not missed.
    connect(&down, &DownLoad::finish, this, &UpdateDialog::ReadNewConfig);
    down.load(local.value(DescriptionUrl), this, 1, updateFolder(), QString::fromLatin1(kPublishedName),
              DescriptionLimit);
    // Until the published description has been read, a click closes the dialog.
    UpdateBtn->setText(text(QStringLiteral("exit")));
    nothingToInstall = false;
}

bool UpdateDialog::ReadConfig()
{
    return readDescription(QDir(updateFolder()).filePath(QString::fromLatin1(kLocalName)), &local);
}

void UpdateDialog::ReadNewConfig()
{
    // The same object loads the package later, and its finish signal must not lead back here.
    disconnect(&down, &DownLoad::finish, this, &UpdateDialog::ReadNewConfig);
    QStringList items;
    if (!readDescription(QDir(updateFolder()).filePath(QString::fromLatin1(kPublishedName)), &items)) {
        UpdateBtn->setText(text(QStringLiteral("exit")));
        return;
    }
    published = items;
    setUpdate();
}

void UpdateDialog::setUpdate()
{
    if (isNewer(local.value(Date), published.value(Date))) {
        HintLabel->setText(text(QStringLiteral("hint2")));
        UpdateBtn->setText(text(QStringLiteral("update")));
        nothingToInstall = false;
    } else {
        HintLabel->setText(text(QStringLiteral("hint1")));
        UpdateBtn->setText(text(QStringLiteral("exit")));
        nothingToInstall = true;
    }
}

void UpdateDialog::on_UpdateBtn_clicked()
{
    // The button's text decides what a click does, so the texts for "exit" and "update" must
    // differ in each language, and changing the text changes the action.
    if (UpdateBtn->text() == text(QStringLiteral("exit"))) {
        close();
        return;
    }
    const QUrl packageUrl(published.value(PackageUrl));
    QString name = QUrl(packageUrl).fileName();
    // The name comes from the server: only a plain file name is used.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    // An empty name, or one with a space or a leading dot, does not match and is replaced by the
    // fixed one. Either way packageNameFor then turns .zip into .pkg.
    if (!plain.match(name).hasMatch())
        name = QStringLiteral("LumentaUpdate.zip");
    // Drops the connections of an earlier attempt as well; otherwise a retry would run each of the
    // three slots twice.
    disconnect(&down, nullptr, this, nullptr);
    connect(&down, &DownLoad::finish, this, &UpdateDialog::UpdateFinish);
    connect(&down, &DownLoad::cancel, this, &UpdateDialog::UpdateCancel);
    connect(&down, &DownLoad::failed, this, &UpdateDialog::UpdateFailed);
    const qint64 size = announcedSize(published.value(PackageSize));
    // An unreadable size ends the attempt before anything is transferred. A missing one, -1, is
    // passed on to load.
    if (size == -2) {
        UpdateFailed(DownLoad::TransferFailed);
        return;
    }
    if (!down.load(published.value(PackageUrl), this, 0, updateFolder(), packageNameFor(name), PackageLimit,
                   size, published.value(PackageSha256).toLatin1())) {
        UpdateFailed(down.failure());
        return;
    }
    // Disabled once the transfer has started, so no second one can be requested meanwhile; the
    // cancel, failure and finish slots enable it again.
    UpdateBtn->setEnabled(false);
}

void UpdateDialog::UpdateCancel()
{
    HintLabel->setText(text(QStringLiteral("hint2")));
    UpdateBtn->setEnabled(true);
}

void UpdateDialog::UpdateFailed(DownLoad::Failure reason)
{
    QString why;
    // Picks the key of the language text; a reason without a case of its own is shown as "failed".
    switch (reason) {
    case DownLoad::DigestMismatch: why = QStringLiteral("mismatch"); break;
    case DownLoad::TooLarge: why = QStringLiteral("toolarge"); break;
    case DownLoad::Refused: why = QStringLiteral("refused"); break;
    case DownLoad::NotWritten: why = QStringLiteral("notsaved"); break;
    default: why = QStringLiteral("failed"); break;
    }
    // Back to the offer; the failed file is gone already.
    HintLabel->setText(text(why) + QLatin1Char(' ') + text(QStringLiteral("hint2")));
    UpdateBtn->setText(text(QStringLiteral("update")));
    UpdateBtn->setEnabled(true);
}

void UpdateDialog::UpdateFinish()
{
    // The flag is also set further down, so a second finish signal does nothing.
    if (nothingToInstall)
        return;
    savedPackage = down.targetPath();
    UpdateBtn->setText(text(QStringLiteral("exit")));
    UpdateBtn->setEnabled(true);

    // The published description becomes the local one in a single rename;
    // without it (or on a full disk) the local one stays.
    const QDir folder(updateFolder());
    const QString freshPath = folder.filePath(QString::fromLatin1(kPublishedName));
    QFile fresh(freshPath);
    // A missing file has size 0 and passes the first test, but then fails to open, and nothing is
    // saved.
    if (QFileInfo(freshPath).size() <= DescriptionLimit && fresh.open(QIODevice::ReadOnly))
        SafeSaveFile::saveBytes(folder.filePath(QString::fromLatin1(kLocalName)), fresh.readAll());
    // With the local description replaced, the next check finds equal dates and offers nothing
    // until a later one is published.
    nothingToInstall = true;
    // The program installs nothing itself here: the user installs the
    // package with the system's tools once the program has ended.
    HintLabel->setText(text(QStringLiteral("saved")).arg(QDir::toNativeSeparators(savedPackage)));
}

// These four read the widgets themselves, so they return what is on screen, in the language in
// use.
QString UpdateDialog::hintText() const { return HintLabel->text(); }
QString UpdateDialog::versionText() const { return VersionLabel->text(); }
QString UpdateDialog::buttonText() const { return UpdateBtn->text(); }
bool UpdateDialog::buttonEnabled() const { return UpdateBtn->isEnabled(); }
