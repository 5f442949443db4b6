#pragma once

// Ways of painting that give the pixels of another, plainer way: each is on
// unless a test or a benchmark turns it off to compare the two. A draw takes
// the switches of the thread that calls it once, at its start, and hands
// them down as arguments to whatever it shares out over other threads: no
// switch is shared by the whole process, so a test turning one off touches
// only its own draws, and no thread reads a setting another may change.
struct PaintSwitches
{
    // Strokes of many long segments paint each segment through bands of
    // rows, not in one call.
    bool rowBands = true;
    // Banded fills share their rows out over threads in strips.
    bool rowStrips = true;
    // The stroke rasteriser measures eight pixels at once where the
    // processor can.
    bool wideKernel = true;
    // The stroke rasteriser measures only the pixels near a capsule's edges
    // and passes over what is already covered (see StrokeRaster).
    bool spansOnly = true;
    // Fill figures of many long edges fill through a winding mask.
    bool throughMask = true;
    // Fill figures whose edges cross their rows thousands of times over are
    // filled in tiles, each given only the edges inside it.
    bool fillTiles = true;
    // Tables draw long cell texts from layouts kept between draws.
    bool keepCellLayouts = true;

    // The switches of draws on the calling thread: all on, or what the
    // innermost Use alive on it gives.
    static const PaintSwitches &current();

    // While alive, draws on the thread that made it use `switches`.
    class Use;
};

class PaintSwitches::Use
{
public:
    explicit Use(const PaintSwitches &switches);
    ~Use();
    Use(const Use &) = delete;
    Use &operator=(const Use &) = delete;

private:
    const PaintSwitches *m_before;
    const PaintSwitches m_switches;
};
