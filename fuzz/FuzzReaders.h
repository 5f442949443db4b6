#pragma once

#include <QByteArray>

// Shared by the two reader fuzz targets: one Qt application for the whole
// run (fonts are needed to measure symbols and ornaments) and the step that
// exercises whatever a reader accepted.
namespace FuzzReaders {

// Whether startApplication loads every installed font face and finds a
// face for every script first, so that a font's first load is no input's
// cost (a second or more under the sanitizers). On by default, as for the
// fuzzers; a replay of a few dozen files turns it off: it would be most of
// the run.
extern bool warmFontCaches;

void startApplication(int *argc, char ***argv);

// Reads the bytes as a lesson; what opens is written again and read back.
void readLesson(const QByteArray &bytes);

// Reads the bytes as a single object; what opens is written again and read
// back.
void readObject(const QByteArray &bytes);

} // namespace FuzzReaders
