#include "PixelArena.h"

#include <new>

#include <sys/mman.h>

namespace forms {

std::shared_ptr<PixelArena> PixelArena::create(std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    // Only advice: without huge pages the block works the same, just slower
    // to touch the first time.
    ::madvise(block, bytes, MADV_HUGEPAGE);
    return std::shared_ptr<PixelArena>(new PixelArena(static_cast<std::uint8_t*>(block), bytes));
}

PixelArena::~PixelArena() { ::munmap(m_data, m_size); }

} // namespace forms
