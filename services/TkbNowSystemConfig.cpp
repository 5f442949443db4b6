/*
 * Keeps the current drawing tool and its attributes, and converts them to and from comma-separated
 * settings strings. LoadKindActionIndex picks a tool: it sets the mode, finds the tool's string
 * through toolStringOf and has it parsed into fields, from which the draw width and colour are
 * derived. The toSet methods go the other way: they change fields and let AttributeToString
 * rewrite the current tool's string in systemConfig. Pen colour, width and transparency are shared
 * between tools, so loading one overwrites what the one before left. parseItems and
 * AttributeToString must agree on the position of the items.
 */
#include "services/TkbNowSystemConfig.h"

#include "services/CMultiLanguage.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace {

// The widest pen width the width bar, the properties dialog and the dual-pen
// width box offer.
constexpr int kMaxPenWidth = 10;

// Item readers: a missing item (a string shorter than its layout) leaves the
// field as it was, so a damaged setting never wipes a good value.
class Items
{
public:
    explicit Items(const QStringList &items) : list(items) {}

    bool has(int i) const { return i >= 0 && i < list.size(); }
    // Call only after has(i). The trimming lets a handwritten "3, 30" read like "3,30".
    QString at(int i) const { return list.at(i).trimmed(); }

    void color(int i, QColor &out) const
    {
        if (has(i))
            out = QColor(at(i));
    }
    // A missing item keeps the field, but one that is there and is no decimal integer, such as
    // "abc" or "2.5", sets it to 0.
    void integer(int i, int &out) const
    {
        if (!has(i))
            return;
        bool ok = false;
        const int v = at(i).toInt(&ok, 10);
        out = ok ? v : 0;
    }
    // Reads back what flagText writes. QVariant takes "0" and "false" for false, and a text such
    // as "1" for true.
    void flag(int i, bool &out) const
    {
        if (has(i))
            out = QVariant(at(i)).toBool();
    }
    void real(int i, float &out) const
    {
        if (has(i))
            out = at(i).toFloat();
    }
    void text(int i, QString &out) const
    {
        if (has(i))
            out = at(i);
    }

private:
    // A reference, not a copy: the list must outlive the reader.
    const QStringList &list;
};

// The "#rrggbb" form leaves the alpha out, so a tool's transparency travels as a percentage item
// of its own. It also holds no comma that would split it on reading.
QString colorText(const QColor &c)
{
    return c.name();
}

QString flagText(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// In the row brush white stands for an empty slot. Alpha is not looked at, so a translucent white
// counts as well.
bool isWhite(const QColor &c)
{
    return c.red() == 255 && c.green() == 255 && c.blue() == 255;
}

} // namespace

TkbNowSystemConfig::TkbNowSystemConfig()
    : toolFillAttri(false)
    , pageFillAttri(true)
{
    // Units come before the first parsing: a string too short to name a unit leaves these defaults
    // standing.
    lineUnit = QStringLiteral("mm");
    elasticLineUnit = QStringLiteral("cm");
    dimensionLabelUnit = angleLabelUnit = dividersUnit = QStringLiteral("mm");
    rulerUnit = triangle30Unit = triangle45Unit = QStringLiteral("mm");
    toInitFigureAttriVar();
    toInitReSourceLibVar();
    toInitOtherVar();
}

TkbNowSystemConfig::~TkbNowSystemConfig() = default;

// Turns a transparency in percent into an alpha: 0 gives 255, 100 gives 0, and 30 gives 70 * 255 /
// 100 = 178. The clamp takes care of percentages outside 0 to 100.
int TkbNowSystemConfig::drawAlphaOf(int percent)
{
    return std::clamp((100 - percent) * 255 / 100, 0, 255);
}

// The same scale with the rounding on the other side: 30 gives 255 - 76 = 179, where drawAlphaOf
// gives 178. The two are not interchangeable to the last step.
int TkbNowSystemConfig::figureAlphaOf(int percent)
{
    return std::clamp(255 - percent * 255 / 100, 0, 255);
}

void TkbNowSystemConfig::toInitFigureAttriVar()
{
    instrumentKind = 60;
    eraserKind = 2;
    shapeStyle = 37;
    // Each load fills the fields of one tool, but also overwrites the shared pen fields, nowKind,
    // nowMode and lastDrawKind. That is why kind 1 is loaded once more below, as the tool to start
    // with.
    for (int kind : {1, 2, 3, 4, 5, 8, 9, 11, 12, 15, 16})
        LoadKindActionIndex(kind);
    nowMode = 1;
    lastDrawKind = 1;
    nowKind = 1;
    LoadKindActionIndex(1);
    penCilAmend = false;
    shapeRightShow = false;
    captureTarget = 1;
}

void TkbNowSystemConfig::toInitReSourceLibVar()
{
    appDirPath = CMultiLanguage::applicationFolder();
    picturesPath = appDirPath + QStringLiteral("/Pictures/");
    multimediaPath = appDirPath + QStringLiteral("/Multimedia/");
    recentFilePath = appDirPath + QStringLiteral("/recent");
    templatePath = appDirPath + QStringLiteral("/Template Resourse/");
    resourceFilePath.clear();
}

void TkbNowSystemConfig::toInitOtherVar()
{
    windowMode = false;
    playBackSpeed = 0;
    playBackStyle = 0;
    playBackLoop = false;
    playBackPosition = 1;
    pastePos = QPointF(0, 0);
    toolFillAttri.setFillStyle(1);
    toolFillAttri.setColorFillColor(Qt::black);
    pageFillAttri.setFillStyle(1);
    // Taken at this moment: setNowSystemConfig does not come back here after rereading the
    // settings, while getPageAttriBackColor looks the colour up at each call.
    pageFillAttri.setColorFillColor(QColor(systemConfig.BKColor));
}

// Gives the place in systemConfig where a tool's string lives, used both to load and to store it,
// or null for a kind that has none. Kinds 8, 9 and 25 share one string. Kind 19 stands for several
// instruments, so instrumentKind must be set before it is loaded or stored.
QString *TkbNowSystemConfig::toolStringOf(int kind)
{
    TkbSystemConfig &s = systemConfig;
    switch (kind) {
    case 1: return &s.Pencil;
    case 2: return &s.Pen;
    case 3: return &s.BrushPen;
    case 4: return &s.RowPen;
    case 5: return &s.RowBrush;
    case 7: return &s.StraightLine;
    case 8:
    case 9:
    case 25: return &s.CharLineFrame;
    case 10: return &s.Shap;
    case 11: return &s.Function;
    case 12: return &s.ElasticLine;
    case 15: return &s.Table;
    case 16: return &s.StringText;
    case 19:
        switch (instrumentKind) {
        case 60: return &s.DimensionLabel;
        case 61: return &s.AngleLabel;
        case 62: return &s.Dividers;
        case 63: return &s.Ruler;
        case 64: return &s.Protractor;
        case 65: return &s.RightTriangle45;
        case 66: return &s.RightTriangle30;
        default: return nullptr;
        }
    default:
        return nullptr;
    }
}

void TkbNowSystemConfig::LoadKindActionIndex(int kind)
{
    // Set before parsing, since parseItems chooses the layout by nowKind.
    nowKind = kind;
    const int oldMode = nowMode;
    nowMode = 1;
    switch (kind) {
    case 1: case 2: case 3: case 4: case 5:
    case 7: case 8: case 9: case 10: case 11: case 12:
    case 15: case 19: case 25:
        // Also set before parsing: ReSetPenWidth runs at the end of toFormatString and decides by
        // lastDrawKind whether to double the width.
        lastDrawKind = kind;
        if (QString *s = toolStringOf(kind))
            toFormatString(*s);
        break;
    // These have no string to parse, so the pen fields stay as the tool before left them.
    case 13: case 14: case 18: case 72:
        lastDrawKind = kind;
        break;
    case 16:
        nowMode = 4;
        lastDrawKind = 16;
        toFormatString(systemConfig.StringText);
        break;
    // From here on lastDrawKind is left alone and still names the drawing tool used before.
    case 71: case 75:
        nowMode = 2;
        break;
    case 73:
        nowMode = 3;
        break;
    case 74:
        nowMode = 5;
        break;
    case 76: case 77: case 78:
        // Kind 76 gives mode 6, 77 gives 7 and 78 gives 8.
        nowMode = kind - 70;
        break;
    default:
        // An unlisted kind becomes nowKind but leaves the mode as it was.
        nowMode = oldMode;
        break;
    }
}

void TkbNowSystemConfig::toFormatString(const QString &text)
{
    // Empty parts are kept because items are known by position: in "#ff0000,,30" the 30 must stay
    // item 2.
    const QStringList list = text.split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
    parseItems(list);
    ReSetPenWidth();
    ReSetPenColor();
}

// Reads the items in the layout of nowKind, and for kind 19 of instrumentKind. An item added or
// moved here needs the same change in AttributeToString, or stored settings come back in the wrong
// fields.
void TkbNowSystemConfig::parseItems(const QStringList &list)
{
    const Items it(list);
    // Colour, width, transparency: the head of most layouts.
    auto head = [&] {
        it.color(0, penColor);
        it.integer(1, penWidth);
        it.integer(2, penAlpha);
    };
    switch (nowKind) {
    case 1:
        head();
        it.integer(3, penCilStartArrow);
        it.integer(4, penCilEndArrow);
        it.integer(5, penCilDashStyle);
        break;
    case 2:
    case 4:
        head();
        break;
    case 3:
        // This layout has no transparency, so penAlpha is not touched.
        it.color(0, penColor);
        it.integer(1, penWidth);
        break;
    case 5: {
        it.integer(0, penWidth);
        it.integer(1, penAlpha);
        // The stored count only passes through; the list is what counts.
        rowBrushColors.clear();
        // The colours are stored without alpha and get it from the percentage:
        // "4,20,2,#ff0000,#00ff00" gives width 4 and two colours with alpha 255 - 51 = 204.
        // Colours start at item 3, after the count.
        const int alpha = figureAlphaOf(penAlpha);
        for (int i = 3; i < list.size(); ++i) {
            QColor c(it.at(i));
            c.setAlpha(alpha);
            rowBrushColors.append(c);
        }
        rowBrushColorCount = rowBrushColors.size();
        break;
    }
    case 7:
        head();
        it.integer(3, lineStartArrow);
        it.integer(4, lineEndArrow);
        it.integer(5, lineDashStyle);
        it.integer(6, lineDecimals);
        it.text(7, lineUnit);
        it.flag(8, lineShowLength);
        break;
    case 8:
    case 9:
    case 25:
        it.color(0, symbolColor1);
        it.color(1, symbolColor2);
        break;
    case 10:
        head();
        it.integer(3, polygonEdgeCount);
        break;
    case 11:
        head();
        it.text(3, functionExpression);
        it.real(4, functionStart);
        it.real(5, functionEnd);
        break;
    case 12:
        head();
        it.integer(3, elasticLineNum);
        it.text(4, elasticLineUnit);
        it.flag(5, elasticLineFlag);
        break;
    case 15:
        head();
        it.integer(3, tableRows);
        it.integer(4, tableColumns);
        // Clamped after reading, so the limit holds whatever the string claims.
        tableRows = std::clamp(tableRows, 0, MaxTableSide);
        tableColumns = std::clamp(tableColumns, 0, MaxTableSide);
        break;
    case 16:
        it.text(0, textFontFamily);
        it.integer(1, textPointSize);
        it.color(2, textColor);
        it.flag(3, textBold);
        it.flag(4, textItalic);
        it.flag(5, textUnderline);
        it.flag(6, textStrikeOut);
        it.integer(7, textAlignment);
        it.flag(8, textListFlag);
        break;
    case 19:
        lastDrawKind = 19;
        switch (instrumentKind) {
        case 60:
            head();
            it.text(3, dimensionLabelUnit);
            it.integer(4, dimensionLabelDecimals);
            break;
        case 61:
            head();
            it.text(3, angleLabelUnit);
            it.integer(4, angleLabelDecimals);
            break;
        case 62:
            head();
            it.text(3, dividersUnit);
            it.integer(4, dividersDecimals);
            it.integer(5, dividersStyle);
            break;
        case 63:
            // Instruments 63 to 66 store no width, so the transparency moves up to item 1 and
            // head() does not fit.
            it.color(0, penColor);
            it.integer(1, penAlpha);
            it.text(2, rulerUnit);
            it.integer(3, rulerDecimals);
            break;
        case 64:
            it.color(0, penColor);
            it.integer(1, penAlpha);
            it.integer(2, protractorStyle);
            break;
        case 65:
            it.color(0, penColor);
            it.integer(1, penAlpha);
            it.text(2, triangle45Unit);
            it.integer(3, triangle45Decimals);
            break;
        case 66:
            it.color(0, penColor);
            it.integer(1, penAlpha);
            it.text(2, triangle30Unit);
            it.integer(3, triangle30Decimals);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    // A settings file written by hand may claim any width; the tools offer
    // 1 to 10, and the readers take no stroke wider than a tool makes.
    penWidth = std::clamp(penWidth, 0, kMaxPenWidth);
}

// Builds the string of a tool from the present fields, in the order parseItems reads them. With
// store set it also replaces the tool's string in systemConfig; the settings file is not written
// here. A kind without a layout gives a null string and stores nothing.
QString TkbNowSystemConfig::AttributeToString(int kind, bool store)
{
    // Kinds 1 to 5 draw at a doubled width, so the plain penWidth is stored. Storing drawWidth
    // would make a width of 3 come back as 6.
    const QString width = QString::number(kind >= 1 && kind <= 5 ? penWidth : drawWidth);
    const QString alpha = QString::number(penAlpha);
    const QString colour = colorText(penColor);
    QStringList items;
    switch (kind) {
    case 1:
        items << colour << width << alpha << QString::number(penCilStartArrow)
              << QString::number(penCilEndArrow) << QString::number(penCilDashStyle);
        break;
    case 2:
    case 4:
        items << colour << width << alpha;
        break;
    case 3:
        items << colour << width;
        break;
    case 5:
        items << width << alpha << QString::number(rowBrushColors.size());
        for (const QColor &c : std::as_const(rowBrushColors))
            items << colorText(c);
        break;
    case 7:
        items << colour << width << alpha << QString::number(lineStartArrow)
              << QString::number(lineEndArrow) << QString::number(lineDashStyle)
              << QString::number(lineDecimals) << lineUnit << flagText(lineShowLength);
        break;
    case 8:
    case 9:
    case 25:
        // Built for the caller but never stored.
        return colorText(symbolColor1) + QLatin1Char(',') + colorText(symbolColor2);
    case 10:
        items << colour << width << alpha << QString::number(polygonEdgeCount);
        break;
    case 11:
        // The range ends keep six significant digits: 3.1415927 is stored as 3.14159.
        items << colour << width << alpha << functionExpression
              << QString::number(functionStart, 'g', 6) << QString::number(functionEnd, 'g', 6);
        break;
    case 12:
        items << colour << width << alpha << QString::number(elasticLineNum)
              << elasticLineUnit << flagText(elasticLineFlag);
        break;
    case 15:
        items << colour << width << alpha << QString::number(tableRows)
              << QString::number(tableColumns);
        break;
    case 16:
        items << textFontFamily << QString::number(textPointSize) << colorText(textColor)
              << flagText(textBold) << flagText(textItalic) << flagText(textUnderline)
              << flagText(textStrikeOut) << QString::number(textAlignment)
              << flagText(textListFlag);
        break;
    case 19:
        switch (instrumentKind) {
        case 60:
            items << colour << width << alpha << dimensionLabelUnit
                  << QString::number(dimensionLabelDecimals);
            break;
        case 61:
            items << colour << width << alpha << angleLabelUnit
                  << QString::number(angleLabelDecimals);
            break;
        case 62:
            items << colour << width << alpha << dividersUnit
                  << QString::number(dividersDecimals) << QString::number(dividersStyle);
            break;
        case 63:
            items << colour << alpha << rulerUnit << QString::number(rulerDecimals);
            break;
        case 64:
            items << colour << alpha << QString::number(protractorStyle);
            break;
        case 65:
            items << colour << alpha << triangle45Unit << QString::number(triangle45Decimals);
            break;
        case 66:
            items << colour << alpha << triangle30Unit << QString::number(triangle30Decimals);
            break;
        default:
            return QString();
        }
        break;
    default:
        return QString();
    }
    const QString result = items.join(QLatin1Char(','));
    if (store) {
        if (QString *target = toolStringOf(kind))
            *target = result;
    }
    return result;
}

// Derives the width to draw with. Up to kind 6 it is doubled except for the thinnest: 1 stays 1, 2
// gives 4 and 10 gives 20. Other kinds draw at penWidth itself.
void TkbNowSystemConfig::ReSetPenWidth()
{
    if (lastDrawKind >= 1 && lastDrawKind <= 6)
        drawWidth = penWidth == 1 ? 1 : 2 * penWidth;
    else
        drawWidth = penWidth;
}

// Must follow each change of penColor or penAlpha, or drawColor keeps the old look.
void TkbNowSystemConfig::ReSetPenColor()
{
    drawColor = QColor(penColor.red(), penColor.green(), penColor.blue(), drawAlphaOf(penAlpha));
}

void TkbNowSystemConfig::toSetPenColor(const QColor &color)
{
    penColor = color;
    ReSetPenColor();
    // Kinds 5 and 16 have no pen colour in their strings, so for them only the fields change.
    AttributeToString(nowKind, true);
}

void TkbNowSystemConfig::toSetPenWidth(int width)
{
    penWidth = width;
    // Comes before storing, because kinds above 5 store drawWidth: the other way round the string
    // would get the old width.
    ReSetPenWidth();
    AttributeToString(nowKind, true);
}

void TkbNowSystemConfig::toSetPenAlpha(int percent)
{
    // The row brush carries its transparency in each of its colours, so changing penAlpha alone
    // would not reach them.
    if (nowKind == 5) {
        toSetRowBrushAlpha(percent);
        return;
    }
    penAlpha = percent;
    ReSetPenColor();
    AttributeToString(nowKind, true);
}

void TkbNowSystemConfig::toSetRowBrushAlpha(int percent)
{
    const int alpha = figureAlphaOf(percent);
    for (QColor &c : rowBrushColors)
        c.setAlpha(alpha);
    penAlpha = percent;
    AttributeToString(nowKind, true);
}

// Sets one colour of the row brush, with white meaning an empty slot. Slots count from 0; a
// negative one is ignored. The list ends at its last colour that is not white, or holds six whites
// when no colour is left.
void TkbNowSystemConfig::toSetRowBrushColor(const QColor &color, int slot)
{
    if (slot < 0)
        return;
    const int count = rowBrushColors.size();
    if (slot < count) {
        if (isWhite(color) && slot == count - 1) {
            rowBrushColors.removeLast();
        } else {
            QColor c = color;
            // The slot keeps its transparency; the alpha of the colour passed in is dropped.
            c.setAlpha(rowBrushColors.at(slot).alpha());
            rowBrushColors[slot] = c;
        }
    } else if (!isWhite(color)) {
        // Whites fill the gap up to the slot: with two colours and slot 4, two whites are added
        // and the new colour becomes the fifth entry.
        while (rowBrushColors.size() < slot)
            rowBrushColors.append(QColor(255, 255, 255));
        QColor c = color;
        // An empty list has no first colour: take the current transparency.
        c.setAlpha(rowBrushColors.isEmpty() ? figureAlphaOf(penAlpha)
                                            : rowBrushColors.first().alpha());
        rowBrushColors.append(c);
    }
    // Clearing the last colour can bare whites before it: from red, white, blue, clearing blue
    // leaves just red.
    while (!rowBrushColors.isEmpty() && isWhite(rowBrushColors.last()))
        rowBrushColors.removeLast();
    if (rowBrushColors.isEmpty()) {
        for (int i = 0; i < 6; ++i)
            rowBrushColors.append(QColor(255, 255, 255));
    }
    rowBrushColorCount = rowBrushColors.size();
    AttributeToString(nowKind, true);
}

// Reaches the stored string only while kind 1 is current, as no other layout holds these fields.
// The same goes for toSetLineArrow with kind 7 and toSetTableRowColumn with kind 15.
void TkbNowSystemConfig::toSetPenCilArrow(int startArrow, int endArrow, int dashStyle)
{
    penCilStartArrow = startArrow;
    penCilEndArrow = endArrow;
    penCilDashStyle = dashStyle;
    AttributeToString(nowKind, true);
}

void TkbNowSystemConfig::toSetLineArrow(int startArrow, int endArrow, int dashStyle)
{
    lineStartArrow = startArrow;
    lineEndArrow = endArrow;
    lineDashStyle = dashStyle;
    AttributeToString(nowKind, true);
}

void TkbNowSystemConfig::toSetTableRowColumn(int rows, int columns)
{
    tableRows = std::clamp(rows, 0, MaxTableSide);
    tableColumns = std::clamp(columns, 0, MaxTableSide);
    AttributeToString(nowKind, true);
}

bool TkbNowSystemConfig::GetOneDraw() const
{
    if (nowMode != 1)
        return false;
    switch (nowKind) {
    case 8: case 9: case 11: case 13: case 14: case 15: case 18: case 25:
        return true;
    case 19:
        // Instruments 60 to 62 give false.
        return instrumentKind >= 63 && instrumentKind <= 66;
    default:
        return false;
    }
}

// Goes by the kind alone; unlike GetOneDraw it does not ask for mode 1.
bool TkbNowSystemConfig::GetOneDraw1() const
{
    return nowKind == 13 || nowKind == 14;
}

bool TkbNowSystemConfig::getMainToolAlpha() const
{
    return systemConfig.MainToolAlpha;
}

void TkbNowSystemConfig::setMainToolAlpha(bool alpha)
{
    systemConfig.MainToolAlpha = alpha;
}

QString TkbNowSystemConfig::getPageAttriBackPicPath() const
{
    return systemConfig.BKBmpFilePath;
}

QColor TkbNowSystemConfig::getPageAttriBackColor() const
{
    return QColor(systemConfig.BKColor);
}

// Rereads the settings file and brings the tool fields up to date without changing the tool in
// use.
void TkbNowSystemConfig::setNowSystemConfig()
{
    const int oldLastDrawKind = lastDrawKind;
    const int oldMode = nowMode;
    const int oldKind = nowKind;
    systemConfig.ReadFromIniFile(TkbSystemConfig::settingsFilePath());
    // Kinds 7, 10 and 19 are not in this list: their fields follow the new settings when the tool
    // is next loaded.
    for (int kind : {1, 2, 3, 4, 5, 8, 9, 11, 12, 15, 16})
        LoadKindActionIndex(kind);
    // The loop has left kind 16 and its mode behind. The old values go back before the last load,
    // because that load keeps the mode for an unlisted kind and keeps lastDrawKind for a kind that
    // does not draw.
    nowMode = oldMode;
    nowKind = oldKind;
    lastDrawKind = oldLastDrawKind;
    LoadKindActionIndex(oldKind);
}
