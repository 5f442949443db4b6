#include "WiredBoard.h"

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/CFillAttributeClass.h"
#include "document/FigureContainer.h"
#include "document/LessonHtml.h"
#include "document/PictureReader.h"
#include "document/StringText.h"
#include "engine/TAcionCategory.h"
#include "engine/tools/TTextEditAction.h"
#include "instruments/CTextEditForm.h"
#include "tests/common/BoardScreen.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTextFrame>

// What the board's own commands make, driven to their limits, is saved with
// Ctrl+S and opens again whole: the same pages, objects and texts, written
// back to the same bytes.

namespace {

struct Board : WiredBoard
{
    Board()
        : WiredBoard(WithLanguage)
    {
        // Straight strokes stay strokes: the fill tool finds the cells
        // they close.
        config()->penCilAmend = false;
        // As large as a classroom board.
        main.resize(1920, 1080);
        label.resize(1920, 1080);
        CTextEditForm::notice = [this](const QString &text) { notices << text; };
    }
    ~Board() { CTextEditForm::notice = nullptr; }

    CTextEditForm *editor() { return main.getAcionCategory()->getTextEditAction()->getEditor(); }

    // A drag with the left button held from `from` to `to`, as the pointer
    // draws a stroke.
    void line(QPointF from, QPointF to)
    {
        send(QEvent::MouseButtonPress, from);
        const int steps = std::max(2, int(QLineF(from, to).length() / 8));
        for (int i = 1; i <= steps; ++i) {
            const QPointF p = from + (to - from) * (double(i) / steps);
            QMouseEvent e(QEvent::MouseMove, p, main.mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&main, &e);
        }
        send(QEvent::MouseButtonRelease, to);
    }

    // A grid of `columns` x `rows` cells of `side` pixels drawn with the
    // pencil, every cell coloured with the fill tool in turn.
    void filledGrid(QPointF corner, int columns, int rows, double side)
    {
        manager->Pencil_CallBack(false);
        for (int c = 0; c <= columns; ++c)
            line(corner + QPointF(c * side, -4), corner + QPointF(c * side, rows * side + 4));
        for (int r = 0; r <= rows; ++r)
            line(corner + QPointF(-4, r * side), corner + QPointF(columns * side + 4, r * side));
        manager->Fill_CallBack();
        CFillAttributeClass &fill = config()->toolFillAttri;
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                // Colour, hatch and half-transparent colour in turn.
                const int kind = (c + r) % 3;
                fill.setFillStyle(kind == 1 ? 2 : 1);
                fill.setColorFillColor(kind == 2 ? QColor(200, 30, 30, 128) : QColor::fromHsv((c * 37 + r * 11) % 360, 200, 220));
                click(corner + QPointF((c + 0.5) * side, (r + 0.5) * side));
            }
        }
    }

    // A text typed into the editor at `at`, the editor closed by a click
    // on `closeAt`.
    void typedText(QPointF at, const QString &text, QPointF closeAt)
    {
        manager->Text_CallBack();
        click(at);
        type(text);
        click(closeAt);
    }

    // Keys typed into the editor, one character (or surrogate pair) each,
    // in any script.
    void type(const QString &text)
    {
        QWidget *box = editor()->textEdit();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString key = text.mid(i, n);
            i += n - 1;
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
            QCoreApplication::sendEvent(box, &press);
            QCoreApplication::sendEvent(box, &release);
        }
    }

    void symbol(QPointF at, const QString &text)
    {
        config()->symbolText = text;
        config()->symbolFont = QFont(QStringLiteral("DejaVu Sans"), 40);
        config()->LoadKindActionIndex(25);
        send(QEvent::MouseButtonPress, at);
        send(QEvent::MouseButtonRelease, at);
    }

    void decorativeLine(QPointF from, QPointF to)
    {
        config()->symbolText = QStringLiteral("\u2605");
        config()->symbolFont = QFont(QStringLiteral("DejaVu Sans"), 24);
        config()->LoadKindActionIndex(8);
        line(from, to);
    }

    // Zoom In (or Out) clicked about `at` until the page can go no further.
    int zoomAllTheWay(bool in, QPointF at)
    {
        in ? manager->EnlargePage_CallBack() : manager->NarrowPage_CallBack();
        int clicks = 0;
        for (int i = 0; i < 8; ++i) {
            TPageAttr *page = manager->getBoardPageAttri();
            if (!(in ? page->getCanZoomIn() : page->getCanZoomOut()))
                break;
            click(at);
            ++clicks;
        }
        return clicks;
    }

    QStringList notices;
};

int countOf(TPageAttrList *doc, int figureType)
{
    int n = 0;
    for (int p = 0; p < doc->getCount(); ++p)
        for (FigureContainer *fc : *doc->getPageAttr(p)->getFCList())
            for (BaseFigure *f : fc->getABFList())
                n += f->getFigureType() == figureType;
    return n;
}

QByteArray written(TPageAttrList *doc)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CFileSave saver;
    saver.toSetPageList(doc);
    return saver.writeDocument(&buffer) ? bytes : QByteArray();
}

// Saves the board's lesson with Ctrl+S (Save with a file name already
// given) and opens the file again: it must read, and hold what the board
// holds, written back to the very same bytes.
void savedOpensWhole(Board &b, const QString &path)
{
    b.pages()->setSaveFilePath(path);
    b.pages()->setSaveed(true);
    b.manager->Save_CallBack();
    QVERIFY2(!b.pages()->getSaveed(), "the save failed");
    TPageAttrList opened;
    QString password;
    QVERIFY2(CFileOpen::readDocument(path, &opened, &password), "the saved lesson was refused");
    QCOMPARE(opened.getCount(), b.pages()->getCount());
    for (int p = 0; p < opened.getCount(); ++p) {
        const QList<FigureContainer *> *was = b.pages()->getPageAttr(p)->getFCList();
        const QList<FigureContainer *> *is = opened.getPageAttr(p)->getFCList();
        QCOMPARE(is->size(), was->size());
        for (int i = 0; i < is->size(); ++i) {
            QCOMPARE(is->at(i)->getABFList().size(), was->at(i)->getABFList().size());
            for (int f = 0; f < is->at(i)->getABFList().size(); ++f) {
                BaseFigure *a = was->at(i)->getABFList().at(f);
                BaseFigure *c = is->at(i)->getABFList().at(f);
                QCOMPARE(c->getFigureType(), a->getFigureType());
                if (a->getFigureType() == FigureType::StringText)
                    QCOMPARE(static_cast<StringText *>(c)->getHtmlStr(), static_cast<StringText *>(a)->getHtmlStr());
            }
        }
    }
    const QByteArray before = written(b.pages());
    QVERIFY(!before.isEmpty());
    QVERIFY2(written(&opened) == before, "the reopened lesson writes other bytes");
}

// Texts as long as a text box holds, in every script direction.
QString longText(const QString &words, qsizetype length)
{
    QString text;
    int inParagraph = 0;
    while (text.size() - text.count(QLatin1Char('\n')) < length) {
        text += words;
        if (++inParagraph == 40) {
            text.chop(1);
            text += QLatin1Char('\n');
            inParagraph = 0;
        }
    }
    // Exactly `length` characters of text besides the paragraph breaks.
    while (text.size() - text.count(QLatin1Char('\n')) > length)
        text.chop(1);
    if (text.back().isHighSurrogate() || text.back() == QLatin1Char('\n'))
        text.back() = QLatin1Char('x');
    return text;
}

} // namespace

class TestCommandsReopen : public QObject
{
    Q_OBJECT

private slots:
    void filledGridZoomedInReopens();
    void everyKindZoomedInAndOutReopens();
    void editorAtItsBoundReopens_data();
    void editorAtItsBoundReopens();
    void editorRefusesPastItsBound();
    void largestImportedPictureReopens();
    void pageFilledByPasteReopens();

private:
    QTemporaryDir m_dir;
};

// A grid whose 266 cells of 64 pixels the fill tool coloured, zoomed in
// as far as the board goes and saved over, opens again: the reader once
// weighed each fill as if zoomed eight times more.
void TestCommandsReopen::filledGridZoomedInReopens()
{
    Board b;
    b.filledGrid(QPointF(40, 40), 19, 14, 64);
    QCOMPARE(countOf(b.pages(), FigureType::FillFigure), 266);
    const QString path = m_dir.filePath(QStringLiteral("grid.cdf"));
    savedOpensWhole(b, path);
    for (int step = 0; step < 3; ++step) {
        b.manager->EnlargePage_CallBack();
        b.click(QPointF(640, 480));
        savedOpensWhole(b, path);
    }
    QVERIFY(!b.manager->getBoardPageAttri()->getCanZoomIn());
    QCOMPARE(countOf(b.pages(), FigureType::FillFigure), 266);
}

// A page of fills, a text, a picture, a symbol and a decorative line,
// zoomed in as far as it goes, then out as far as it goes, reopens whole
// at every step.
void TestCommandsReopen::everyKindZoomedInAndOutReopens()
{
    Board b;
    b.filledGrid(QPointF(600, 300), 4, 3, 96);
    b.typedText(QPointF(60, 60), QStringLiteral("Fractions: \u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627 half and quarter"),
                QPointF(900, 900));
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(QColor(30, 120, 200));
    b.manager->toInsertOnePicObj(QPixmap::fromImage(photo), QPoint(80, 500));
    b.symbol(QPointF(400, 120), QStringLiteral("\u2211"));
    b.decorativeLine(QPointF(60, 800), QPointF(1000, 820));
    TPageAttrList *doc = b.pages();
    QCOMPARE(countOf(doc, FigureType::FillFigure), 12);
    QCOMPARE(countOf(doc, FigureType::StringText), 1);
    QCOMPARE(countOf(doc, FigureType::Photograph), 1);
    QCOMPARE(countOf(doc, FigureType::Symbol), 1);
    QCOMPARE(countOf(doc, FigureType::OrnamentationLine), 1);
    const QString path = m_dir.filePath(QStringLiteral("kinds.cdf"));
    QVERIFY(b.zoomAllTheWay(true, QPointF(500, 400)) > 0);
    savedOpensWhole(b, path);
    QVERIFY(b.zoomAllTheWay(false, QPointF(500, 400)) > 0);
    QVERIFY(!b.manager->getBoardPageAttri()->getCanZoomOut());
    savedOpensWhole(b, path);
}

void TestCommandsReopen::editorAtItsBoundReopens_data()
{
    QTest::addColumn<QString>("words");
    QTest::newRow("left to right") << QStringLiteral("board lesson fraction ");
    QTest::newRow("Arabic") << QStringLiteral("\u0645\u0631\u062d\u0628\u0627 \u0643\u062a\u0627\u0628 ");
    QTest::newRow("Hebrew") << QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e1\u05e4\u05e8 ");
    QTest::newRow("mixed") << QStringLiteral("board \u05e9\u05dc\u05d5\u05dd 12 \u0645\u0631\u062d\u0628\u0627 \u6559\u5b66 ");
}

// A text as long as the editor takes, pasted in one go, in every script
// direction: the editor takes it whole, says nothing, and the lesson keeps
// it whole through Ctrl+S and opening again.
void TestCommandsReopen::editorAtItsBoundReopens()
{
    QFETCH(QString, words);
    Board b;
    const QString text = longText(words, LessonHtml::kMaxText);
    b.manager->Text_CallBack();
    b.click(QPointF(100, 100));
    QVERIFY(b.editor());
    QGuiApplication::clipboard()->setText(text);
    b.editor()->textEdit()->paste();
    QVERIFY2(b.notices.isEmpty(), qPrintable(b.notices.join(QLatin1Char('\n'))));
    QCOMPARE(b.editor()->getTextStr(), text);
    b.click(QPointF(1500, 1000));
    QVERIFY(!b.editor());
    QVERIFY2(b.notices.isEmpty(), qPrintable(b.notices.join(QLatin1Char('\n'))));
    QCOMPARE(b.figures()->size(), 1);
    auto *t = static_cast<StringText *>(b.figures()->first()->getABFList().first());
    LessonTextDocument read;
    QVERIFY(LessonHtml::buildDocument(&read, t->getHtmlStr(), LessonHtml::Overflow::Refuse));
    QCOMPARE(read.toPlainText(), text);
    savedOpensWhole(b, m_dir.filePath(QStringLiteral("long.cdf")));
}

// Past its bound the editor takes nothing of what is pasted or typed, says
// so in the teacher's language, and the text is as it was. Rich text it
// holds only in part (tables nested too deep) is taken in part, with a
// word, and Undo takes the paste back.
void TestCommandsReopen::editorRefusesPastItsBound()
{
    Board b;
    b.manager->Text_CallBack();
    b.click(QPointF(100, 100));
    QTextEdit *edit = b.editor()->textEdit();
    QTest::keyClicks(edit, QStringLiteral("Start"));
    const QString before = b.editor()->getTextStr();
    auto *deep = new QMimeData;
    deep->setHtml(QStringLiteral("<table><tr><td>").repeated(LessonHtml::kMaxTableDepth + 4) + QStringLiteral("deep"));
    QGuiApplication::clipboard()->setMimeData(deep);
    edit->paste();
    QCOMPARE(b.notices.size(), 1);
    QVERIFY(!b.notices.first().contains(QLatin1String("???")));
    // The tables it holds were taken, the ones nested deeper left out.
    QVERIFY(!edit->document()->rootFrame()->childFrames().isEmpty());
    edit->document()->undo();
    QCOMPARE(b.editor()->getTextStr(), before);
    QVERIFY(edit->document()->rootFrame()->childFrames().isEmpty());
    b.notices.clear();
    // A paste one character too long for what is already there.
    QGuiApplication::clipboard()->setText(longText(QStringLiteral("word "), LessonHtml::kMaxText - before.size() + 1));
    edit->paste();
    QCOMPARE(b.notices.size(), 1);
    QVERIFY(b.notices.first().contains(QLocale().toString(LessonHtml::kMaxText)));
    QVERIFY(!b.notices.first().contains(QLatin1String("???")));
    QCOMPARE(b.editor()->getTextStr(), before);
    QVERIFY(!edit->document()->isRedoAvailable());
    // Rich text past the bound: refused whole, not cut.
    auto *rich = new QMimeData;
    rich->setHtml(QStringLiteral("<p><b>") + QStringLiteral("bold ").repeated(LessonHtml::kMaxText / 5 + 1)
                  + QStringLiteral("</b></p>"));
    QGuiApplication::clipboard()->setMimeData(rich);
    edit->paste();
    QCOMPARE(b.notices.size(), 2);
    QCOMPARE(b.editor()->getTextStr(), before);
    // Exactly what fits is taken; a key more is not.
    QGuiApplication::clipboard()->setText(longText(QStringLiteral("word "), LessonHtml::kMaxText - before.size()));
    edit->paste();
    QCOMPARE(b.notices.size(), 2);
    const QString full = b.editor()->getTextStr();
    QCOMPARE(full.size() - full.count(QChar::ParagraphSeparator) - full.count(QLatin1Char('\n')),
             LessonHtml::kMaxText);
    QTest::keyClick(edit, Qt::Key_A);
    QCOMPARE(b.notices.size(), 3);
    QCOMPARE(b.editor()->getTextStr(), full);
    // Editing within the text still works at the bound.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_B);
    QCOMPARE(b.notices.size(), 3);
    // Undo brings back the text as it was before the paste.
    edit->document()->undo();
    edit->document()->undo();
    edit->document()->undo();
    QCOMPARE(b.editor()->getTextStr(), before);
}

// The largest picture Insert Picture takes, a flat colour as wide as the
// reader's side bound, goes through the import, Ctrl+S and opening again.
void TestCommandsReopen::largestImportedPictureReopens()
{
    const QString png = m_dir.filePath(QStringLiteral("wide.png"));
    QImage wide(PictureReader::MaxSide, int(std::min<qint64>(64, PictureReader::MaxPixels / PictureReader::MaxSide)),
                QImage::Format_RGB32);
    wide.fill(QColor(240, 200, 40));
    QVERIFY(wide.save(png, "PNG"));
    Board b;
    b.manager->toInsertFileObj({QUrl::fromLocalFile(png)}, QPoint(10, 10));
    QCOMPARE(countOf(b.pages(), FigureType::Photograph), 1);
    savedOpensWhole(b, m_dir.filePath(QStringLiteral("wide.cdf")));
}

// Every object of a page copied and pasted until the page is full reopens
// whole.
void TestCommandsReopen::pageFilledByPasteReopens()
{
    Board b;
    b.filledGrid(QPointF(100, 100), 3, 2, 80);
    b.typedText(QPointF(500, 100), QStringLiteral("\u05e9\u05dc\u05d5\u05dd board \u0645\u0631\u062d\u0628\u0627"), QPointF(900, 900));
    b.symbol(QPointF(700, 300), QStringLiteral("\u03c0"));
    b.decorativeLine(QPointF(100, 500), QPointF(700, 520));
    const int made = int(b.figures()->size());
    b.manager->SelAll_CallBack();
    b.manager->Copy_CallBack();
    for (int i = 0; i < 24; ++i)
        b.manager->Paste_CallBack();
    QCOMPARE(int(b.figures()->size()), made * 25);
    savedOpensWhole(b, m_dir.filePath(QStringLiteral("pasted.cdf")));
}

int main(int argc, char **argv)
{
    BoardScreen screen;
    QApplication app(argc, argv);
    TestCommandsReopen test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_commandsreopen.moc"
