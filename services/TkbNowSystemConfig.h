#pragma once

#include "document/CFillAttributeClass.h"
#include "services/TkbSystemConfig.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>

// The live tool state of one board: the current tool (mode and kind) and the
// attributes with which it creates objects. The per-kind attributes persist as
// the attribute strings of the embedded saved settings: making a kind current
// parses its string into the fields, and every attribute setter writes the
// current kind's fields back into its string (in memory only; the settings
// file is written by the settings dialog, never from here).
//
// Fields are public and read and written directly by tools, bars and library
// views; there is no change notification.
//
// Tool modes: 1 draw, 2 select, 3 erase, 4 text, 5 fill, 6 move the page,
// 7 enlarge the page, 8 shrink the page.
// Tool kinds: 1 pencil, 2 pen, 3 writing brush, 4 row pen, 5 row brush,
// 7 straight line, 8/9 decorative line/rectangle, 10 plane shape, 11 function,
// 12 elastic line, 13 pie chart, 14 bar chart, 15 table, 16 text, 18 resource
// item, 19 instrument, 25 symbol, 71/75 select, 72 one right click, 73 eraser,
// 74 fill, 76-78 move/enlarge/shrink the page, 79 screen recording.
class TkbNowSystemConfig
{
public:
    TkbNowSystemConfig();
    ~TkbNowSystemConfig();

    TkbNowSystemConfig(const TkbNowSystemConfig &) = delete;
    TkbNowSystemConfig &operator=(const TkbNowSystemConfig &) = delete;

    // Makes a tool kind current: sets mode, kind and last drawing kind and
    // parses the kind's attribute string. An unknown kind becomes the current
    // kind without changing the mode.
    void LoadKindActionIndex(int kind);
    // The attribute string of a kind built from the current fields; with
    // store set, it also replaces that kind's string in systemConfig.
    QString AttributeToString(int kind, bool store);
    // Parses a string by the layout of the current kind (and, for kind 19,
    // the current instrument kind), then recomputes the derived values.
    void toFormatString(const QString &text);

    void toSetPenColor(const QColor &color);
    void toSetPenWidth(int width);
    // For the row brush this is toSetRowBrushAlpha.
    void toSetPenAlpha(int percent);
    void toSetRowBrushAlpha(int percent);
    // Slot counts from 0. White (any alpha) in the last slot removes it;
    // trailing whites are dropped; an emptied list becomes six whites.
    void toSetRowBrushColor(const QColor &color, int slot);
    void toSetPenCilArrow(int startArrow, int endArrow, int dashStyle);
    void toSetLineArrow(int startArrow, int endArrow, int dashStyle);
    void toSetTableRowColumn(int rows, int columns);
    void ReSetPenWidth();
    void ReSetPenColor();

    // True for tools after whose release the canvas returns to selection.
    bool GetOneDraw() const;
    // True for the pie and bar chart tools, whatever the mode.
    bool GetOneDraw1() const;

    bool getMainToolAlpha() const;
    void setMainToolAlpha(bool alpha);
    // Both are also read by the lesson-playback thread.
    QString getPageAttriBackPicPath() const;
    QColor getPageAttriBackColor() const;

    // Re-reads the settings file and reloads the attributes, keeping the
    // current mode, kind and last drawing kind.
    void setNowSystemConfig();

    void toInitFigureAttriVar();
    void toInitReSourceLibVar();
    void toInitOtherVar();

    // Drawing alpha of a transparency percent: (100 - p) * 255 / 100.
    static int drawAlphaOf(int percent);
    // Alpha figures and row-brush colours store: 255 - p * 255 / 100.
    static int figureAlphaOf(int percent);

    // --- saved settings (19 attribute strings and the distribution values)
    TkbSystemConfig systemConfig;

    // --- current tool
    int nowMode = 1;            // tool mode, set through LoadKindActionIndex
    int nowKind = 1;            // tool kind
    int instrumentKind = 60;    // 60 dimension label .. 66 30/60 set square
    int lastDrawKind = 1;       // kind whose attributes were loaded last
    int eraserKind = 2;         // 1-3 round, 4-6 square, 7 object, 8 circle
                                // area, 9 rectangle area, 10 all objects

    // --- shared drawing attributes
    QColor drawColor;           // what tools give new objects: penColor with
                                // alpha (100 - penAlpha) * 255 / 100
    QColor penColor;            // the colour as chosen, opaque
    int drawWidth = 1;          // what tools give new objects: 2 * penWidth for
                                // kinds 1-6 (a width of 1 stays 1), else penWidth
    int penWidth = 1;           // the width as chosen
    int penAlpha = 0;           // transparency percent, 0 opaque

    // --- row brush (kind 5)
    QList<QColor> rowBrushColors;
    int rowBrushColorCount = 0; // always rowBrushColors.size()

    // --- pencil (kind 1)
    int penCilStartArrow = 0;
    int penCilEndArrow = 0;
    bool penCilAmend = false;   // hand finished strokes to shape recognition
    int penCilDashStyle = 0;

    // --- straight line (kind 7)
    int lineStartArrow = 0;
    int lineEndArrow = 0;
    int lineDashStyle = 0;
    int lineDecimals = 3;
    QString lineUnit;
    bool lineShowLength = false;

    // --- elastic line (kind 12), kept in its string only
    int elasticLineNum = 0;
    QString elasticLineUnit;
    bool elasticLineFlag = false;

    // --- plane shape (kind 10)
    int shapeStyle = 37;        // 31 and up
    int polygonEdgeCount = 7;   // custom regular polygon, 7 to 12
    bool shapeRightShow = false;
    int shapeDecimals = 1;
    QString shapeUnit;
    bool shapeShowReadout = false;

    // --- instruments (kind 19)
    int dimensionLabelDecimals = 1;
    QString dimensionLabelUnit;
    int angleLabelDecimals = 1;
    QString angleLabelUnit;
    int dividersDecimals = 1;
    QString dividersUnit;
    int dividersStyle = 0;      // 0 sector with angle arc, other an arc
    QString rulerUnit;
    int rulerDecimals = 0;
    QString triangle30Unit;
    int triangle30Decimals = 0;
    QString triangle45Unit;
    int triangle45Decimals = 0;
    int protractorStyle = 0;    // 0 half circle, other full circle

    // --- function (kind 11), kept in its string only
    QString functionExpression;
    float functionStart = 0.0f;
    float functionEnd = 0.0f;

    // --- table (kind 15)
    // The table bar and the settings dialog offer at most this many rows
    // and columns. Settings written by hand are held to it as well, so the
    // board never makes a table the document reader refuses.
    static constexpr int MaxTableSide = 20;
    int tableRows = 4;
    int tableColumns = 4;

    // --- fills
    int captureTarget = 1;                 // 1 current page, 2 new page after it
    CFillAttributeClass toolFillAttri;     // what the fill tool (74) pours
    CFillAttributeClass pageFillAttri;     // page background (page-fill flag set)

    // --- library folders
    QString appDirPath;
    QString picturesPath;       // appDirPath + "/Pictures/"
    QString multimediaPath;     // appDirPath + "/Multimedia/"
    QString recentFilePath;     // appDirPath + "/recent"
    QString templatePath;       // appDirPath + "/Template Resourse/"
    QString favoritePath;       // set by the main window
    QString resourceFilePath;   // library file the resource-item tool inserts next

    // --- symbols (kinds 8, 9, 25)
    QString symbolText;         // the symbol the symbol tool inserts next
    QFont symbolFont;
    QColor symbolColor1;
    QColor symbolColor2;

    // --- text (kind 16)
    QString textFontFamily;
    int textPointSize = 18;
    QColor textColor;
    bool textBold = false;
    bool textItalic = false;
    bool textUnderline = false;
    bool textStrikeOut = false;
    int textAlignment = 0;      // 0 left, 1 centre, 2 right
    bool textListFlag = false;

    // --- run-time values
    QPointF pastePos;           // last press of the selection tool
    bool windowMode = false;    // desktop annotation running
    int playBackSpeed = 0;
    int playBackStyle = 0;
    bool playBackLoop = false;
    int playBackPosition = 1;   // 0 left-top, 1 left-bottom, 2 right-bottom, 3 right-top

private:
    // The saved string of a kind (kind 19 by instrument), or null.
    QString *toolStringOf(int kind);
    void parseItems(const QStringList &items);
};
