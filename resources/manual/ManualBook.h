#pragma once

#include <QString>

class QPagedPaintDevice;
class QTextDocument;

// Lays out the user manual. Each language's manual is a folder of HTML
// fragments, one per part of the program ("NN-name.html", joined in name
// order), so a part can gain or change its section without touching the
// others.
namespace ManualBook {

// The fragments of `folder` joined into one HTML document; empty when the
// folder holds none or one cannot be read.
QString joinSections(const QString &folder);

// Puts "1. ", "2. " … before each second-level heading, in order.
void numberSections(QTextDocument &doc);

// For a document laid out on pages: every heading whose text would not
// have at least two lines (or its only line) on the heading's page starts on
// a new page instead, so no heading is left alone at the foot of a page.
// Returns how many headings were moved.
int keepHeadingsWithText(QTextDocument &doc);

// The page (from 0) on which the block at `position` starts.
int pageOfPosition(const QTextDocument &doc, int position);

// Lays `doc` out on A4 pages for `device` and paints it there with page
// numbers; `device` must not be painting yet.
void print(QTextDocument &doc, QPagedPaintDevice *device);

} // namespace ManualBook
