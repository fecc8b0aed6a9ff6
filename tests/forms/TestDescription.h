#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace forms::test {

// A window description like the engine's, with small pictures: a 400 x 720
// window, a picture box that reaches past its edges with a user scale, a
// timer inside the box, and the image elements given.
struct ImageElement {
    int index = 0;
    QRect placePx; // the picture has this size unless `jpeg` says otherwise
    QColor colour;
    std::vector<std::uint8_t> jpeg; // made from size and colour when empty
};

struct PackedDescription {
    std::string text;
    std::vector<std::uint8_t> records;
};

// The caption as written (with its quotes doubled) and as the window shows it.
extern const std::string captionAsWritten;
extern const QString captionShown;

// `pictureValue` is what follows "Picture = ", e.g. "@0" or file "a.jpg".
std::string imageText(const ImageElement& element, const std::string& pictureValue);
std::string windowText(const std::string& imagesText);

// The description and its picture records, the elements in the order given.
PackedDescription pack(std::vector<ImageElement> elements);

// `text` with its one occurrence of `from` replaced; throws if there is none,
// so that a table row cannot silently test the valid description.
std::string replaced(const std::string& text, const std::string& from, const std::string& to);

} // namespace forms::test
