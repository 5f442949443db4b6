#pragma once

#include <QSize>
#include <QTextCharFormat>
#include <QWidget>
#include <functional>

class CFontToolBar;
class QPicture;
class QTextDocument;
class QTextEdit;
namespace Ui { class CTextEditForm; }

// The floating editor in which a text object's rich text is typed. It never
// touches the page: the text tool takes its HTML, its picture, its plain
// text and its size when the edit ends. The grey border moves and resizes it.
class CTextEditForm : public QWidget
{
    Q_OBJECT
public:
    explicit CTextEditForm(QWidget *parent = nullptr);
    ~CTextEditForm() override;

    // Format operations, driven by the font bar.
    void setFontName(const QString &family);
    void setFontSize(float size);
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderLine(bool on);
    void setStrikeOut(bool on);
    void setFontColor(const QColor &colour);
    void mergeFormatOnWordOrSelection(const QTextCharFormat &format);
    void setAlignLeft();
    void setAlignClient();
    void setAlignRight();
    void setCode(bool on);
    void setColor();
    void setLoadText();
    // Replaces the content with a file's text (the import without its dialog).
    bool loadTextFile(const QString &path);

    // Content and placement, for the text tool.
    void setHtmlStr(const QString &html);
    QString getHtmlStr(bool reload);
    QString getTextStr() const;
    QSize getSize() const;
    QPicture *getPic() const;
    void setFontToolBarPos();
    void setVerticalScrollBarStart();
    void toInitFontToolAttri();

    // The extent of the painted text, ten pixels past its last ink: an empty
    // document measures 11 x 11. Shared with text dropped onto the board.
    static QSize tightSize(QTextDocument *document);
    // The rendered text recorded as a picture cropped to its tight size.
    static QPicture *recordPicture(QTextDocument *document);

    // Mouse handling of the border, in frame coordinates.
    void toMouseDown(int x, int y);
    void toDragMove(int x, int y);
    void toSetMouseCursor(int x, int y);
    void toMouseMove(int x, int y);
    void toMouseUp(int x, int y);
    int grabbedZone() const { return m_zone; }
    bool isDragging() const { return m_dragging; }

    QTextEdit *textEdit() const;
    CFontToolBar *fontToolBar() const { return m_fontBar; }

    // Seams for the dialogs the editor opens, so that tests answer them.
    static std::function<QColor()> colourPicker;
    static std::function<QString()> importFilePicker;
    // The canvas that hosts editors while the board annotates the desktop,
    // or null; set by the board engine.
    static std::function<QWidget *()> windowModeCanvas;
    // Shows the editor's word to the teacher (a text that does not fit);
    // a warning box when unset.
    static std::function<void(const QString &)> notice;
    // Tells the teacher that a text was not taken: a text box holds no more
    // than the lesson reader takes. Also said for text dropped on the board.
    static void sayTextBoxFull();
    // Tells the teacher that a text was kept shortened to `kept` characters.
    static void sayTextShortened(qsizetype kept);
    // Tells the teacher that part of a paste was left out.
    static void sayPasteCut();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

public slots:
    void currentCharFormatChanged(const QTextCharFormat &format);
    void cursorPositionChanged();

private:
    // The zone of the border under (x, y), or -1 inside the inner rectangle.
    int zoneAt(int x, int y) const;
    static void tell(const QString &text);

    Ui::CTextEditForm *ui;
    CFontToolBar *m_fontBar = nullptr;
    bool m_dragging = false;
    int m_zone = 0;
    int m_pressX = 0, m_pressY = 0;
    int m_prevX = 0, m_prevY = 0;
};
