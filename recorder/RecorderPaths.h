#pragma once

#include <QString>

// Where the recorder keeps its files. Both programs compute the same folder:
// <application folder>/temp/, shared with the board program, which copies the
// finished recording or conversion from there.
namespace RecorderPaths {

// LUMENTA_APPDIR when set (tests), else the folder of the executable.
QString appDir();
// The working folder, made private (0700) whether it existed or not: it holds
// recordings of this user's screen.
QString tempDir();
// Replaces whatever is at `path` with an empty file only its owner may read
// and write (0600), for a writer to fill; false when it cannot be made.
bool makePrivateFile(const QString &path);

QString recordFile(); // "tt.avi"
QString swfFile();    // "ll.swf"
QString rawFile();    // "tptp.raw"

} // namespace RecorderPaths
