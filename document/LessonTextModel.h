#pragma once

#include "document/StoredPicture.h"

#include <QImage>
#include <QString>
#include <QTextFormat>

#include <deque>
#include <vector>

// The model lesson rich text is read into and built from: what the board's
// editor writes, and nothing else.
namespace LessonHtml {

struct Picture
{
    QString name;   // the inline data it came from, or a name of our own when it has none
    StoredPicture image; // walked, not decoded; null: shown as nothing, at its size
    double width = 0;
    double height = 0;
};

struct Run
{
    QString text;
    QTextCharFormat format;
    int picture = -1;
};

struct Block
{
    bool table = false;
    int index = 0;
};

struct Paragraph
{
    QTextBlockFormat format;
    QTextCharFormat chars;
    std::vector<Run> runs;
    int list = -1;
};

struct Cell
{
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    QTextTableCellFormat format;
    std::vector<Block> blocks;
};

struct Table
{
    QTextTableFormat format;
    int rows = 0;
    int columns = 0;
    std::vector<Cell> cells;
};

struct Model
{
    std::deque<Paragraph> paragraphs;
    std::deque<Table> tables;
    std::vector<QTextListFormat> lists;
    std::vector<Picture> pictures;
    std::vector<Block> body;
    bool complete = true;
};

// Reads lesson HTML into the model, cut to the bounds; `complete` tells
// whether anything was cut.
Model read(const QString &html);

// What a document is given for a picture the text does not hold: nothing
// to show.
const QImage &noPicture();

} // namespace LessonHtml
