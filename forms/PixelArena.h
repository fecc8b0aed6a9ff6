#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace forms {

// One block of memory for the pixels of many pictures. A freshly started
// program pays for every page it touches first; pictures decoded side by side
// into one block backed by huge pages where the system offers them cost a
// handful of page faults instead of thousands. The block lives as long as any
// picture in it.
class PixelArena {
public:
    static std::shared_ptr<PixelArena> create(std::size_t bytes);

    ~PixelArena();
    PixelArena(const PixelArena&) = delete;
    PixelArena& operator=(const PixelArena&) = delete;

    std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    PixelArena(std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

// A place for one picture's pixels in an arena: 32 bits a pixel, rows packed.
struct PixelSlot {
    std::shared_ptr<PixelArena> arena;
    std::size_t offset = 0;
    int width = 0;
    int height = 0;
};

} // namespace forms
