#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QTransform>
#include <vector>

class QColor;
class QPainter;
class QRect;

// An outline filled without antialiasing in bands of device rows (see
// RowBands::drawInRowBands), each band given only the parts of the outline
// that reach its rows. Filling the whole outline in every band made the
// painting library flatten and lay out all of its curves again for each
// band: a writing brush piece crossing the board was worked out some twenty
// times a draw.
//
// A band's path is the outline's parts that come within a row of the band,
// unchanged (the library flattens each curve from its own points alone, so
// their edges are the ones it makes of the whole outline), each run of them
// closed by a way round that crosses the band's rows only to the right of
// the device. Within the band every pixel's winding is the whole outline's,
// so the band gets the pixels the whole outline clipped to it gets.
class BandedFill
{
public:
    // `outline` in the painter's coordinates, as it stands when filling.
    BandedFill(const QPainterPath &outline, const QPainter *painter);

    // False where the parts cannot stand in for the outline: a transform
    // that does not invert or projects, a device of fewer pixels than its
    // coordinates, or an outline reaching so far that the painting library
    // cuts it before filling. Fill the outline whole then.
    bool usable() const { return m_usable; }

    // Fills the outline with `colour` on the painter it was made for, as
    // painter->fillPath(outline, colour) does without antialiasing: band by
    // band, each clipped to its rows and as tall as keeps its spans under
    // the 96 from which the painting library shares a call's spans out over
    // its thread pool (whose hand-off costs far more than thin spans).
    // Returns false, painting nothing, when not usable().
    // `deviceClip`, when given, is the painter's clip, known to be exactly
    // that rectangle of device pixels: the bands then lie within its rows,
    // and each clips to its rows within it directly, where it otherwise
    // saves and restores the painter's state. Painters on several threads at once save and restore
    // slowly, each copy of their state counting references on the shared
    // empty brush, pen and font.
    bool fill(QPainter *painter, const QColor &colour, const QRect *deviceClip = nullptr) const;

    // The parts of the outline that reach device rows [top, bottom), as a
    // path to fill in the same coordinates with the band clipped; empty
    // where none does (no row of the band then has a pixel inside).
    QPainterPath band(int top, int bottom) const;

private:
    struct Part
    {
        QPointF from, c1, c2, to;
        bool curve = false;
        double top = 0, bottom = 0; // device rows its points span
        // Where on the device its stretches that go only down or only up
        // begin and end (a line one, a curve up to three).
        double rise[4] = {};
        int stretches = 0;
    };
    struct Subpath
    {
        int first = 0, count = 0;
        // Whether its last part ends exactly where its first starts, so a
        // run may go on round the end.
        bool joined = true;
    };

    void addPart(Part part);
    void appendPart(QPainterPath &path, const Part &part) const;
    // A point level with `p` on the device, to the right of it.
    QPointF rightOf(const QPointF &p) const;

    std::vector<Part> m_parts;
    std::vector<Subpath> m_subpaths;
    QTransform m_toDevice, m_fromDevice;
    double m_right = 0; // device column right of every pixel
    double m_reach = 0; // farthest a device coordinate may lie
    Qt::FillRule m_fillRule = Qt::WindingFill;
    bool m_usable = false;
};
