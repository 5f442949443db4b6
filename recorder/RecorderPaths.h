#pragma once

#include <QString>

// Where the recorder keeps its files. Both programs compute the same folder:
// <application folder>/temp/, shared with the board program, which copies the
// finished recording or conversion from there.
namespace RecorderPaths {

// LUMENTA_APPDIR when set (tests), else the folder of the executable.
QString appDir();
// The working folder; created with mode 0700 when missing.
QString tempDir();
QString recordFile(); // "tt.avi"
QString swfFile();    // "ll.swf"
QString rawFile();    // "tptp.raw"

} // namespace RecorderPaths
