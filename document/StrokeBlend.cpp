// Blending a band's coverage onto the device (see StrokeRasterParts.h).

#include "document/StrokeRasterParts.h"

#include "document/DrawingThreadPool.h"
#include "document/VisibleClip.h"

namespace StrokeRasterParts {

namespace {

// The colour at one coverage: each premultiplied channel times c / 255,
// rounded.
inline quint32 shadeOne(quint32 colour, quint32 c)
{
    quint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const quint32 t = ((colour >> shift) & 0xff) * c + 128;
        out |= ((t + (t >> 8)) >> 8) << shift;
    }
    return out;
}

} // namespace

// Turns `n` coverage bytes into premultiplied pixels of `colour`.
void shadeRow(const uchar *in, quint32 *out, int n, quint32 colour)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i channels = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero);
    const __m128i rounding = _mm_set1_epi16(128);
    for (; x + 4 <= n; x += 4) {
        int four;
        std::memcpy(&four, in + x, 4);
        __m128i c = _mm_cvtsi32_si128(four);
        c = _mm_unpacklo_epi8(c, c);             // c0 c0 c1 c1 c2 c2 c3 c3
        c = _mm_unpacklo_epi16(c, c);            // each coverage four times
        __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), channels);
        __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), channels);
        low = _mm_add_epi16(low, rounding);
        high = _mm_add_epi16(high, rounding);
        low = _mm_srli_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), 8);
        high = _mm_srli_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < n; ++x)
        out[x] = shadeOne(colour, in[x]);
}

// Turns the coverage of rows [top, bottom) within columns [low, high] into
// the stroke's colour, clears that coverage for the next stroke and blends
// the rows onto the painter; `origin` is the band's top-left in the
// coordinates the painter paints in.
void blendRows(QPainter *painter, Scratch &s, int columns, int stride, int top, int bottom,
               int low, int high, quint32 colour, QPoint origin)
{
    const int width = high - low + 1;
    for (int y = top; y < bottom; ++y) {
        quint32 *out = s.pixels.data() + size_t(y) * columns + low;
        uchar *in = s.coverage.data() + size_t(y) * stride;
        const int from = s.rowFirst[y], to = s.rowLast[y];
        std::memset(out, 0, size_t(from - low) * 4);
        shadeRow(in + from, out + (from - low), to - from + 1, colour);
        std::memset(out + (to - low + 1), 0, size_t(high - to) * 4);
        clearCoverage(in, from, to);
    }
    const QImage picture(
        reinterpret_cast<const uchar *>(s.pixels.data() + size_t(top) * columns + low), width,
        bottom - top, qsizetype(columns) * 4, QImage::Format_ARGB32_Premultiplied);
    painter->drawImage(origin + QPoint(low, top), picture);
}

// Whether this painter's pixels can be written directly (see paintedImage).
bool directCanvas(QPainter *painter, Canvas *canvas)
{
    QImage *image = StrokeRaster::paintedImage(painter);
    if (!image)
        return false;
    // The engine holds its own, unshared copy of the pixels while it paints:
    // constBits() reaches them without detaching.
    canvas->bits = const_cast<uchar *>(image->constBits());
    canvas->bytesPerLine = image->bytesPerLine();
    return true;
}

namespace {

// x * a / 255 on each 8-bit channel, rounded as QPainter's blending rounds.
inline quint32 byteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

#if defined(__GNUC__)
typedef uchar Bytes16 __attribute__((vector_size(16)));
typedef uchar Bytes32 __attribute__((vector_size(32)));
typedef quint16 Lanes16 __attribute__((vector_size(32)));
typedef quint16 Lanes32 __attribute__((vector_size(64)));
typedef quint64 Words2 __attribute__((vector_size(16)));

// Whether the 64 coverages from `in` are all zero.
[[gnu::always_inline]] inline bool noCoverage64(const uchar *in)
{
    // Taken as four vectors: copied out as eight words, the block went by
    // way of the stack, and a mostly empty row is little else.
    Words2 a, b, c, d;
    std::memcpy(&a, in, 16);
    std::memcpy(&b, in + 16, 16);
    std::memcpy(&c, in + 32, 16);
    std::memcpy(&d, in + 48, 16);
    const Words2 any = (a | b) | (c | d);
    return (any[0] | any[1]) == 0;
}

// Whether the 16 coverages from `in` are all zero.
[[gnu::always_inline]] inline bool noCoverage16(const uchar *in)
{
    Words2 words;
    std::memcpy(&words, in, 16);
    return (words[0] | words[1]) == 0;
}

// blendRow's arithmetic on N pixels a step, written once for every vector
// width (I runs over the 4 N channels); returns how many pixels it blended
// (whole steps only). With `Last`, of `n` pixels (more than N, not a whole
// number of steps) it blends only those past the last whole step, and
// returns `n`. Always inlined, so that it is compiled for the instruction set
// of the function that calls it.
template <int N, bool Last, size_t... I>
[[gnu::always_inline]] inline int blendSteps(const uchar *in, quint32 *out, int n,
                                             quint32 colour, std::index_sequence<I...>)
{
    // N pixels: their bytes, their channels widened to 16 bits, their
    // coverages.
    using Bytes = std::conditional_t<N == 4, Bytes16, Bytes32>;
    using Lanes = std::conditional_t<N == 4, Lanes16, Lanes32>;
    using Word = std::conditional_t<N == 4, quint32, quint64>;
    quint32 repeated[N];
    std::fill_n(repeated, N, colour);
    Bytes bytes;
    std::memcpy(&bytes, repeated, sizeof bytes);
    const Lanes channels = __builtin_convertvector(bytes, Lanes);
    const auto blendStep = [&](int x, Word word) __attribute__((always_inline)) {
        // Widened in registers: read back from memory, the freshly stored
        // coverage would stall the load.
        const Bytes16 c = Bytes16(Words2{word, 0});
        // The source: the colour at each pixel's coverage.
        Lanes source =
            __builtin_convertvector(__builtin_shufflevector(c, c, (I / 4)...), Lanes) * channels
            + 128;
        source = (source + (source >> 8)) >> 8;
        // The destination keeps 255 - the source's alpha, in every channel.
        const Lanes keep = 255 - __builtin_shufflevector(source, source, (I / 4 * 4 + 3)...);
        std::memcpy(&bytes, out + x, sizeof bytes);
        Lanes kept = __builtin_convertvector(bytes, Lanes) * keep;
        kept = (kept + (kept >> 8) + 128) >> 8;
        bytes = __builtin_convertvector(source, Bytes) + __builtin_convertvector(kept, Bytes);
        std::memcpy(out + x, &bytes, sizeof bytes);
    };
    if (Last) {
        // A whole number of steps would shift the mask by the word's width.
        Q_ASSERT(n > N && (n & (N - 1)) != 0);
        // One step over the last N pixels, those before the last whole step's
        // end taken at zero coverage: a pixel at zero coverage comes out as
        // it was, so blending them again changes nothing.
        Word word;
        std::memcpy(&word, in + n - N, N);
        word &= Word(~Word(0)) << (8 * (N - (n & (N - 1))));
        if (word != 0)
            blendStep(n - N, word);
        return n;
    }
    // An opaque colour at full coverage hides what lies below: the pixels
    // become the colour itself, as the arithmetic below would make them. A
    // scribble's bands are mostly such steps.
    const bool opaque = qAlpha(colour) == 255;
    int x = 0;
    for (; x + N <= n; x += N) {
        Word word;
        std::memcpy(&word, in + x, N);
        if (word == 0)
            continue;
        if (opaque && word == Word(~Word(0))) {
            std::memcpy(out + x, repeated, sizeof repeated);
            continue;
        }
        blendStep(x, word);
    }
    return x;
}

int blendFour(const uchar *in, quint32 *out, int n, quint32 colour)
{
    return blendSteps<4, false>(in, out, n, colour, std::make_index_sequence<16>{});
}
#endif

#ifdef STROKE_RASTER_WIDE
__attribute__((target("avx2"))) int blendEight(const uchar *in, quint32 *out, int n,
                                               quint32 colour)
{
    return blendSteps<8, false>(in, out, n, colour, std::make_index_sequence<32>{});
}

__attribute__((target("avx2"))) int blendLastEight(const uchar *in, quint32 *out, int n,
                                                   quint32 colour)
{
    return blendSteps<8, true>(in, out, n, colour, std::make_index_sequence<32>{});
}
#endif

// Blends `n` pixels of `colour` at the coverages `in` onto `out`, source
// over, as QPainter blends the shaded picture: the source is the colour at
// that coverage, the destination keeps 255 - its alpha. `wide`: eight pixels
// a step where the processor can. Without `Ragged`, `n` is a whole number of
// eight-pixel steps (the runs of blocks blendSparse finds).
template <bool Ragged>
[[gnu::always_inline]] inline void blendDense(const uchar *in, quint32 *out, int n, quint32 colour,
                                              bool wide)
{
    int x = 0;
    // Each width sets up its colour's lanes first: only where a step fits.
#ifdef STROKE_RASTER_WIDE
    if (wide && n >= 8) {
        x = blendEight(in, out, n, colour);
        // A scribble's rows mostly end at its box's edge, short of a whole
        // step: one more eight-pixel step costs less than a four-pixel one
        // and the last pixels one by one.
        if (Ragged && x < n)
            x = blendLastEight(in, out, n, colour);
    }
#else
    Q_UNUSED(wide);
#endif
#if defined(__GNUC__)
    if (n - x >= 4)
        x += blendFour(in + x, out + x, n - x, colour);
#endif
    for (; x < n; ++x) {
        if (!in[x])
            continue;
        const quint32 source = shadeOne(colour, in[x]);
        out[x] = source + byteMul(out[x], 255 - qAlpha(source));
    }
}

// A row this long may be mostly the empty stretch between segments far
// apart that reach it (a V drawn across the board, a pen that jumped):
// blended in blocks, the empty ones passed over whole.
constexpr int kSparseRow = 512;

[[gnu::noinline]] void blendSparse(const uchar *in, quint32 *out, int n, quint32 colour, bool wide)
{
    // Blocks with coverage next to one another go as one run: each call
    // sets up its colour's lanes, and a row covered nearly throughout (a
    // scribble over the whole board) would pay that once a block. Once a run
    // is long, the next block looked at lies as far on again, so such a row
    // is looked at a few times, not once a block: the blocks leapt over go
    // with the run, where empty pixels are left as they are. Empty blocks,
    // most of a row between segments far apart, are passed over in a loop
    // of their own.
    const qsizetype last = qsizetype(n) - 64;
    qsizetype from = 0, x = 0;
    while (x <= last) {
        if (!noCoverage64(in + x)) {
            x += x - from >= 256 ? x - from : 64;
            continue;
        }
        if (x > from)
            blendDense<false>(in + from, out + from, int(x - from), colour, wide);
        do
            x += 64;
        while (x <= last && noCoverage64(in + x));
        from = x;
    }
    if (from < n)
        blendDense<true>(in + from, out + from, int(n - from), colour, wide);
}

// blendDense or blendSparse; inlined into blendBand, which calls it for
// every row of every stroke. A long row with ink a quarter, half and three
// quarters of the way along is taken for one covered nearly throughout (a
// scribble's) and blended whole: looking at it in blocks would only add to
// its cost. Either way the same pixels come out.
[[gnu::always_inline]] inline void blendRow(const uchar *in, quint32 *out, int n, quint32 colour,
                                            bool wide)
{
    // Sixteen pixels at each place are enough to tell the one kind of row
    // from the other, and a scribble's rows take all three looks.
    if (n >= kSparseRow
        && (noCoverage16(in + n / 4 - 8) || noCoverage16(in + n / 2 - 8)
            || noCoverage16(in + 3 * (n / 4) - 8)))
        blendSparse(in, out, n, colour, wide);
    else
        blendDense<true>(in, out, n, colour, wide);
}

} // namespace

// Blends the band's coverage straight into the canvas and clears it for the
// next stroke.
void blendBand(const Job &job, const Band &band, const Measure &measure, const Canvas &canvas)
{
    const int bandTop = band.firstRow + job.box.top();
    const int step = measure.step;
    for (int y = 0; y < band.rows; ++y) {
        const int from = band.rowFirst[y], to = band.rowLast[y];
        if (to < 0)
            continue;
        uchar *in = band.coverage + size_t(y) * band.stride;
        auto *out = reinterpret_cast<quint32 *>(canvas.bits
                                                + qsizetype(bandTop + y) * canvas.bytesPerLine)
            + job.box.left();
        // Whole steps where the box allows: past the span the coverage is
        // zero, which leaves those pixels as they are, and the narrower
        // steps are left to the box edge.
        const int n = std::min((to - from + step) & -step, band.columns - from);
        blendRow(in + from, out + from, n, job.colour, measure.wide);
        clearCoverage(in, from, to);
    }
}

} // namespace StrokeRasterParts
