/*
 * Runs the modal dialogs for saving and opening and returns one path, or an empty string when the
 * user cancels. The kind number selects the name filters. For saving, the selected filter also
 * settles the extension, and only then is the final path checked for an existing file. Each dialog
 * call sets startFolder afresh from its folder argument.
 */
#include "services/CFileSaveOpenDialog.h"

#include "services/CFileExistMsg.h"
#include "services/DirFileDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString homeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

// The lower-case text after the last point of the path; empty when there is
// no point or the point is the first or last character.
QString lowerExtension(const QString &path)
{
    // The whole path is searched, not just the file name: "/a.b/file" gives "b/file". That equals
    // no known extension, so pathWithFilterExtension() still appends one.
    const QString trimmed = path.trimmed();
    const qsizetype dot = trimmed.lastIndexOf(QLatin1Char('.'));
    // Both ".avi" and "name." count as having no extension.
    if (dot <= 0 || dot >= trimmed.size() - 1)
        return QString();
    return trimmed.mid(dot + 1).toLower();
}

QString firstOf(const QStringList &list)
{
    return list.isEmpty() ? QString() : list.first();
}

} // namespace

CFileSaveOpenDialog::CFileSaveOpenDialog()
    : startFolder(homeFolder())
{
}

CFileSaveOpenDialog::~CFileSaveOpenDialog() = default;

void CFileSaveOpenDialog::setStartFolder(const QString &folder)
{
    startFolder = folder.isEmpty() ? homeFolder() : folder;
}

// The saving and opening lists differ for kinds 2 and 5: gif can be opened but not saved, and pdf
// and html can be saved but not opened. An unknown kind gives an empty list.
QStringList CFileSaveOpenDialog::getFileFilter(short kind, bool forOpening)
{
    switch (kind) {
    case 1:
        return {QStringLiteral("CDF Files (*.cdf)")};
    case 2:
        return {forOpening ? QStringLiteral("Picture File (*.jpg *.png *.bmp *.gif)")
                           : QStringLiteral("Picture File (*.jpg *.png *.bmp)")};
    case 3:
        return {QStringLiteral("Avi File (*.avi)")};
    case 4:
        return {QStringLiteral("Swf File (*.swf)")};
    case 5:
        if (forOpening)
            return {QStringLiteral("*.cdf"), QStringLiteral("*.jpg"), QStringLiteral("*.png"),
                    QStringLiteral("*.bmp"), QStringLiteral("*.gif")};
        // One filter per format, so that the selected filter alone tells which extension the saved
        // file gets.
        return {QStringLiteral("*.cdf"), QStringLiteral("*.jpg"), QStringLiteral("*.png"),
                QStringLiteral("*.bmp"), QStringLiteral("*.pdf"), QStringLiteral("*.html")};
    case 6:
        return {QStringLiteral("Video File(*.avi *.mpg *.mov *.mpeg *.dat *.mp3 *.wav)")};
    case 7:
        return {QStringLiteral("cof File (*.cof)")};
    case 8:
        return {QStringLiteral("Sound File(*.mp3)")};
    default:
        return {};
    }
}

// Filters are compared as whole strings, so a text changed in getFileFilter() must be changed here
// too, or its extension is no longer added. The picture, video and sound filters have no row, and
// a path saved under them stays as the user gave it.
QString CFileSaveOpenDialog::extensionOfFilter(const QString &filter)
{
    static const struct { const char *filter; const char *ext; } table[] = {
        {"*.cdf", ".cdf"},
        {"CDF Files (*.cdf)", ".cdf"},
        {"*.bmp", ".bmp"},
        {"*.jpg", ".jpg"},
        {"*.png", ".png"},
        {"*.pdf", ".pdf"},
        {"*.html", ".html"},
        {"Avi File (*.avi)", ".avi"},
        {"Swf File (*.swf)", ".swf"},
        {"cof File (*.cof)", ".cof"},
    };
    for (const auto &row : table) {
        if (filter == QLatin1String(row.filter))
            return QLatin1String(row.ext);
    }
    return QString();
}

QString CFileSaveOpenDialog::pathWithFilterExtension(const QString &path, const QString &filter)
{
    const QString wanted = extensionOfFilter(filter);
    if (wanted.isEmpty())
        return path;
    QString current = lowerExtension(path);
    if (!current.isEmpty())
        current.prepend(QLatin1Char('.'));
    // The extension is appended, never exchanged: with "*.cdf", "plan.txt" becomes "plan.txt.cdf",
    // while "plan.CDF" is kept because the comparison uses lower case.
    return current == wanted ? path : path + wanted;
}

QString CFileSaveOpenDialog::proposedFileName()
{
    // Fourteen digits from year to second on a 24-hour clock, so names sort by time; two calls
    // within one second give the same name.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
}

QString CFileSaveOpenDialog::getSaveFileName(const QString &folder, short kind)
{
    setStartFolder(folder);
    // From here startFolder is a folder plus a proposed file name, which QFileDialog splits into
    // its directory and its preselected name. It stays that way until setStartFolder() is called
    // again.
    startFolder += QLatin1Char('/') + proposedFileName();

    QFileDialog dialog(nullptr, QStringLiteral("Save..."), startFolder, QString());
    // Window flags are set before exec(), because changing them on a visible widget hides it.
    dialog.setWindowFlags(Qt::WindowStaysOnTopHint);
    dialog.setNameFilters(getFileFilter(kind, false));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The overwrite question is ours, asked after the extension is settled.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return QString();

    const QString chosen = firstOf(dialog.selectedFiles());
    if (chosen.isEmpty())
        return QString();
    const QString path = pathWithFilterExtension(chosen, dialog.selectedNameFilter());

    // The check uses the completed path: if the user types "plan" under "*.cdf", it is "plan.cdf"
    // that must not be overwritten unasked. A refusal returns the same empty string as a cancelled
    // dialog.
    if (QFileInfo::exists(path)) {
        CFileExistMsg question;
        question.exec();
        return question.overwriteAccepted ? path : QString();
    }
    return path;
}

QString CFileSaveOpenDialog::getOpenFileName(const QString &folder, short kind)
{
    setStartFolder(folder);
    QFileDialog dialog(nullptr, QString(), QString(), QString());
    dialog.setDirectory(startFolder);
    dialog.setNameFilters(getFileFilter(kind, true));
    dialog.setWindowFlags(Qt::WindowStaysOnTopHint);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return firstOf(dialog.selectedFiles());
}

// Goes the same way as getOpenFileName(), but the result can be a folder as well as a file, so the
// caller has to find out which it received.
QString CFileSaveOpenDialog::getOpenPath(const QString &folder, short kind)
{
    setStartFolder(folder);
    DirFileDialog dialog(nullptr, QString(), QString(), QString());
    dialog.setDirectory(startFolder);
    dialog.setNameFilters(getFileFilter(kind, true));
    dialog.setWindowFlags(Qt::WindowStaysOnTopHint);
    dialog.setFileMode(QFileDialog::Directory);
    // The later mode is the one in force; with our accept() any entry goes.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return firstOf(dialog.selectedFiles());
}
