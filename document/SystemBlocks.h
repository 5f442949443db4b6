#pragma once

#include <QtGlobal>

#include <cstddef>
#include <new>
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
