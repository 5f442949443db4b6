#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QVector>
#include <QSize>
#include <QString>

class QPainter;
class FigureContainer;
class QToolButton;

// Stateless helpers shared by figures, tools and panels. Every operation is
// static; the only state is the cached screen size.
//
// The class is split over several source files by subject (CCommonUse.cpp
// and CCommonUse_<subject>.cpp); new helpers go into a file of their own and
// their declarations into the matching section below.
class CCommonUse
{
public:
    CCommonUse() = default;

    // --- Screen size -------------------------------------------------------
    static int FiScreenWidth;
    static int FiScreenHeight;
    static void toInitScreenWidthHeightVars();
    static int getScreenWidth() { return FiScreenWidth; }
    static int getScreenHeight() { return FiScreenHeight; }

    // --- Widgets -----------------------------------------------------------
    static QString getStyleSheet(QColor colour, int kind, bool border);

    // --- Colour ------------------------------------------------------------
    // The pen colour, reversed when it would vanish on the background.
    static QColor getReverseColor(QColor pen, QColor background);

    // --- Text measurement --------------------------------------------------
    static QSize getImageDrawSize(QImage image);

    // --- File names and links ----------------------------------------------
    static QString getFileName_User(QString path);
    static QString getFileExt(QString path);
    // 1 existing file of another type, 2 Flash, 3 video or sound, 4 existing
    // picture, 5 anything else (a web address).
    static int getLinkStyle(QString path);

    // --- Ruler scale -------------------------------------------------------
    static void drawUnitDigit(QPainter *painter, float length, float start, float endMargin,
                              QString unit, QFont font, QPainterPath &ticks, bool showUnit,
                              bool flip, bool unitAtStart, bool withZero);

    // --- Strokes and the eraser (CCommonUse_StrokeSplit.cpp) ----------------
    // Splits a stroke's points by an eraser area; answers whether the stroke
    // changed and appends the surviving runs (owned by the caller) to pieces.
    // With `positions`, it also receives one list per piece (owned by the
    // caller): for each point of the piece, where along the stroke it lies,
    // k + t for a point at the fraction t of the way from point k to k + 1.
    static bool toEraserPathAGT(QList<QPointF> points, QList<QList<QPointF> *> *pieces,
                                QPainterPath *eraser, QList<QList<qreal> *> *positions = nullptr);

    // --- Sample line icons (CCommonUse_LineIcons.cpp) ---------------------
    // Paints a sample straight line with the given arrow heads and dash style
    // as the button's icon, at the button's current size.
    static void createBtnIcon(QToolButton *button, int startArrow, int endArrow, int lineStyle);

    // --- Helpers kept in other source files -------------------------------

    // --- Clean-up after erasing and seed fill (CCommonUse_Eraser.cpp) ------
    // Tidies a container list after erasing: drops emptied containers, splits
    // selected ones into their pieces (a locked group is joined again and
    // moved to the top), deletes selected label tools.
    static void toUnCombinationDo(QList<FigureContainer *> *list);
    // Joins the listed containers into the first one, locks it and answers it
    // (null for an empty list); the others are deleted and the list emptied.
    static FigureContainer *toEraserLockCombination(QList<FigureContainer *> &list);
    // Flood-fills the area of oldColour around the seeds on the image and
    // unites the filled spans into region. A fill that reaches the image
    // border is aborted: region is deleted and set to null.
    static void seedFill(QVector<QPoint> &seeds, QPainterPath *&region, QImage &image,
                         QColor fillColour, QColor oldColour);
};
