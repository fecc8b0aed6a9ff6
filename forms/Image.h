#pragma once

#include "Picture.h"
#include "RuntimeError.h"

#include <QRect>

#include <cstdint>
#include <map>

namespace forms {

// An image element: carries a picture; it is never drawn unless visible, and
// it handles no events. Its picture's pixels may still be decoding when the
// window is built (see Picture).
struct Image {
    std::int16_t index = 0;
    QRect geometryPx;
    bool visible = true;
    PictureRef picture;
};

// The elements of one control array, reached by their 16-bit index alone.
class ControlArray {
public:
    // Raises a run-time error for an index that names no element.
    const Image& operator()(std::int16_t index) const
    {
        auto found = m_elements.find(index);
        if (found == m_elements.end())
            throw RuntimeError::noSuchElement(index);
        return found->second;
    }

    bool contains(std::int16_t index) const { return m_elements.contains(index); }
    std::size_t count() const { return m_elements.size(); }
    const std::map<std::int16_t, Image>& elements() const { return m_elements; }

    // False when the index is taken already.
    bool add(Image image) { return m_elements.emplace(image.index, std::move(image)).second; }

private:
    std::map<std::int16_t, Image> m_elements;
};

} // namespace forms
