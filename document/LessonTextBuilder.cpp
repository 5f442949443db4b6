#include "document/LessonTextBuilder.h"

#include "document/LessonHtml.h"
#include "document/LessonTextModel.h"
#include "document/LessonTextWidgets.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace LessonHtml {

namespace {

void addPictures(QTextDocument *document, const Model &m)
{
    // A lesson text's document makes the pixels where the text is shown, at
    // the size it lays the picture out; any other document is given them.
    auto *lesson = qobject_cast<LessonTextDocument *>(document);
    for (const Picture &p : m.pictures) {
        if (lesson && !p.image.isNull())
            lesson->holdPicture(QUrl(p.name), p.image, QSizeF(p.width, p.height));
        else
            document->addResource(QTextDocument::ImageResource, QUrl(p.name),
                                  p.image.isNull() ? noPicture() : p.image.image());
    }
}

class Builder
{
public:
    Builder(QTextDocument *document, const Model &model) : m_document(document), m(model)
    {
        m_lists.assign(m.lists.size(), nullptr);
    }

    void build()
    {
        addPictures(m_document, m);
        QTextCursor c(m_document);
        c.beginEditBlock();
        Fresh fresh = Fresh::Start;
        blocks(c, m.body, fresh);
        c.endEditBlock();
    }

private:
    QTextDocument *m_document;
    const Model &m;
    std::vector<QTextList *> m_lists;

    // Whether the cursor's block is still unused: at the start of the text,
    // or just after a table's or cell's mark, where Qt's writer leaves an
    // empty paragraph out (so one there would not read back).
    enum class Fresh { No, Start, AfterMark };

    void blocks(QTextCursor &c, const std::vector<Block> &list, Fresh &fresh)
    {
        for (const Block &b : list) {
            if (b.table)
                table(c, m.tables[size_t(b.index)], fresh);
            else
                paragraph(c, m.paragraphs[size_t(b.index)], fresh);
        }
    }

    void paragraph(QTextCursor &c, const Paragraph &p, Fresh &fresh)
    {
        if (fresh == Fresh::AfterMark && p.runs.empty())
            fresh = Fresh::No;
        if (fresh != Fresh::No) {
            c.setBlockFormat(p.format);
            // The first paragraph of a cell keeps its characters' format on
            // the cell's own mark, which holds the cell's spans too.
            c.mergeBlockCharFormat(p.chars);
            fresh = Fresh::No;
        } else {
            c.insertBlock(p.format, p.chars);
        }
        if (p.list >= 0) {
            QTextList *&list = m_lists[size_t(p.list)];
            if (list)
                list->add(c.block());
            else
                list = c.createList(m.lists[size_t(p.list)]);
        }
        for (const Run &r : p.runs) {
            if (r.picture >= 0) {
                const Picture &picture = m.pictures[size_t(r.picture)];
                // Qt's writer keeps no character format of a picture's.
                QTextImageFormat image;
                image.setName(picture.name);
                image.setWidth(picture.width);
                image.setHeight(picture.height);
                c.insertImage(image);
            } else {
                c.insertText(r.text, r.format);
            }
        }
    }

    void table(QTextCursor &c, const Table &t, Fresh &fresh)
    {
        // Inserted at the end of the paragraph before it, which Qt keeps.
        QTextTable *table = c.insertTable(t.rows, t.columns, t.format);
        // A cell's format is set before it spans: setting it takes the span.
        for (const Cell &cell : t.cells)
            table->cellAt(cell.row, cell.column).setFormat(cell.format);
        for (const Cell &cell : t.cells) {
            if (cell.rowSpan > 1 || cell.columnSpan > 1)
                table->mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
        }
        for (const Cell &cell : t.cells) {
            QTextTableCell at = table->cellAt(cell.row, cell.column);
            if (!at.isValid())
                continue;
            QTextCursor inner = at.firstCursorPosition();
            Fresh innerFresh = Fresh::AfterMark;
            blocks(inner, cell.blocks, innerFresh);
        }
        c = table->lastCursorPosition();
        c.movePosition(QTextCursor::NextBlock);
        fresh = Fresh::AfterMark;
    }
};

void build(QTextDocument *document, const Model &model)
{
    // Built as Qt's own import builds: nothing to undo.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    Builder(document, model).build();
    document->setUndoRedoEnabled(undo);
}

} // namespace

bool withinBounds(const QString &html)
{
    return read(html).complete;
}

void buildDocument(QTextDocument *document, const Model &model)
{
    build(document, model);
}

bool buildDocument(QTextDocument *document, const QString &html, Overflow overflow)
{
    const Model model = read(html);
    if (!model.complete && overflow == Overflow::Refuse) {
        document->clear();
        return false;
    }
    build(document, model);
    return true;
}

QTextDocumentFragment fragment(const QString &html, QTextDocument *into, bool *complete)
{
    const Model model = read(html);
    if (complete)
        *complete = model.complete;
    LessonTextDocument built;
    build(&built, model);
    if (into)
        addPictures(into, model);
    return QTextDocumentFragment(&built);
}
} // namespace LessonHtml
