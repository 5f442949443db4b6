#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#endif

// Allocates blocks of 64 KiB and more straight from the system, so that
// freeing them gives their pages back. Lists a page's draw makes for each
// of its strokes (the batches painted together, the copies a thumbnail is
// drawn from), freed in the middle of the heap, otherwise stayed resident
// with the allocator for as long as the board ran.
inline constexpr size_t kSystemBlockBytes = size_t(64) << 10;

template <typename T>
struct SystemBlocks
{
    using value_type = T;
    SystemBlocks() = default;
    template <typename U>
    SystemBlocks(const SystemBlocks<U> &)
    {
    }
    T *allocate(size_t n)
    {
        const size_t bytes = n * sizeof(T);
#ifdef Q_OS_UNIX
        if (bytes >= kSystemBlockBytes) {
            void *block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block == MAP_FAILED)
                throw std::bad_alloc();
            return static_cast<T *>(block);
        }
#endif
        return static_cast<T *>(::operator new(bytes));
    }
    void deallocate(T *block, size_t n)
    {
#ifdef Q_OS_UNIX
        if (n * sizeof(T) >= kSystemBlockBytes) {
            munmap(block, n * sizeof(T));
            return;
        }
#endif
        ::operator delete(block);
    }
};

template <typename T, typename U>
bool operator==(const SystemBlocks<T> &, const SystemBlocks<U> &)
{
    return true;
}

template <typename T, typename U>
bool operator!=(const SystemBlocks<T> &, const SystemBlocks<U> &)
{
    return false;
}

// A list filled afresh for each draw (a batch of strokes, a page's
// thumbnail copies).
template <typename T>
using SystemBlockList = std::vector<T, SystemBlocks<T>>;

// Scratch bytes whose users leave them all zero after each use (a band's
// coverage, the pixels hidden behind later strokes). Growing takes a fresh
// block the system gives zeroed instead of copying the old zeros and
// filling the rest: a thread's first draw (and each draw of a thread
// started afresh) then neither writes the block nor makes all of it
// resident. A row brush's layers each hold one, of some 60 KiB.
class ZeroedBytes
{
public:
    ZeroedBytes() = default;
    ZeroedBytes(const ZeroedBytes &) = delete;
    ZeroedBytes &operator=(const ZeroedBytes &) = delete;
    ~ZeroedBytes() { release(); }

    uchar *data() const { return m_data; }
    size_t size() const { return m_size; }

    // At least `n` bytes, all zero if they are grown; what was in the
    // smaller block is let go (it was zero).
    void growTo(size_t n)
    {
        if (n <= m_size)
            return;
        uchar *fresh;
#ifdef Q_OS_UNIX
        if (n >= kSystemZeroedBytes) {
            void *block = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block == MAP_FAILED)
                throw std::bad_alloc();
            fresh = static_cast<uchar *>(block);
        } else
#endif
        {
            fresh = static_cast<uchar *>(::operator new(n));
            std::memset(fresh, 0, n);
        }
        release();
        m_data = fresh;
        m_size = n;
    }

private:
    // Smaller blocks are filled here: a page's mapping costs more.
    static constexpr size_t kSystemZeroedBytes = size_t(16) << 10;

    void release()
    {
        if (!m_data)
            return;
#ifdef Q_OS_UNIX
        if (m_size >= kSystemZeroedBytes) {
            munmap(m_data, m_size);
            return;
        }
#endif
        ::operator delete(m_data);
    }

    uchar *m_data = nullptr;
    size_t m_size = 0;
};
