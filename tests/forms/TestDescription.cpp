/*
 * Builds window descriptions for the tests in the engine's text layout, together with a block of
 * binary picture records. pack() encodes each element's JPEG and appends it to the records. It
 * then writes an image entry whose Picture setting is "@" followed by the record's offset.
 * windowText() wraps those entries in a fixed form with a picture box and a timer, and replaced()
 * lets a test derive a variant that differs from the valid text in exactly one spot.
 */
#include "TestDescription.h"

#include "Description.h"
#include "TestPictures.h"
#include "Twips.h"

#include <algorithm>
#include <stdexcept>

namespace forms::test {

const std::string captionAsWritten = "   Tilting  Valve   \"\"quoted\"\"   Use: Mouse , . / ESC to Quit 'or else'   ";
const QString captionShown = QStringLiteral("   Tilting  Valve   \"quoted\"   Use: Mouse , . / ESC to Quit 'or else'   ");

namespace {

    // Pads the name to at least 16 characters so the "=" signs line up; a longer name is kept
    // whole. "Left" becomes "Left" plus 12 spaces, then "=   " and the value.
    std::string setting(const std::string& indent, const std::string& name, const std::string& value)
    {
        std::string padded = name;
        padded.resize(std::max<std::size_t>(padded.size(), 16), ' ');
        return indent + padded + "=   " + value + "\n";
    }

    // Positions in the description are in twips, while ImageElement places are kept in pixels.
    std::string twips(int pixels) { return std::to_string(pixels * twipsPerPixel); }

} // namespace

std::string imageText(const ImageElement& element, const std::string& pictureValue)
{
    const std::string in = "      ";
    // The Picture line is written with single spaces around "=" instead of through setting(), so
    // one description holds both layouts.
    return "   Begin Image Image1\n" + setting(in, "Index", std::to_string(element.index)) + setting(in, "Left", twips(element.placePx.x()))
        + setting(in, "Top", twips(element.placePx.y())) + setting(in, "Width", twips(element.placePx.width()))
        + setting(in, "Height", twips(element.placePx.height())) + setting(in, "Visible", "False") + in + "Picture = " + pictureValue + "\n"
        + "   End\n";
}

std::string windowText(const std::string& imagesText)
{
    const std::string form = "   ";
    const std::string box = "      ";
    const std::string timer = "         ";
    // The caption goes inside quotes with its own quotes doubled, and the timer's Interval value
    // carries a trailing "'" remark.
    return "' A window for the tests of the forms layer.\n"
           "Begin Form Form1\n"
        + setting(form, "Caption", "\"" + captionAsWritten + "\"") + setting(form, "BorderStyle", "FixedSingle")
        + setting(form, "ControlBox", "False") + setting(form, "MaxButton", "False") + setting(form, "MinButton", "False")
        + setting(form, "ClientLeft", "45") + setting(form, "ClientTop", "435") + setting(form, "ClientWidth", "6000")
        + setting(form, "ClientHeight", "10800") + setting(form, "ScaleMode", "Pixel") + setting(form, "StartUpPosition", "CenterScreen")
        + "   Begin PictureBox Picture1\n" + setting(box, "BorderStyle", "None") + setting(box, "Left", "0") + setting(box, "Top", "0")
        + setting(box, "Width", "15255") + setting(box, "Height", "11535") + setting(box, "ScaleMode", "User") + setting(box, "ScaleLeft", "0")
        + setting(box, "ScaleTop", "0") + setting(box, "ScaleWidth", "14.955003") + setting(box, "ScaleHeight", "14.925004")
        + "      Begin Timer Timer1\n" + setting(timer, "Interval", "500   ' half a second") + setting(timer, "Left", "840")
        + setting(timer, "Top", "1080") + "      End\n"
        + "   End\n" + imagesText + "End\n";
}

PackedDescription pack(std::vector<ImageElement> elements)
{
    PackedDescription packed;
    std::string images;
    for (ImageElement& element : elements) {
        // An element without its own bytes gets a flat picture of its place's size and colour.
        if (element.jpeg.empty())
            element.jpeg = jpegOf(solidImage(element.placePx.size(), element.colour));
        std::int64_t offset = appendPictureRecord(packed.records, element.jpeg);
        // Appended, not "@" + ..., which g++ 12 warns about wrongly at -O3.
        std::string value(1, '@');
        value += std::to_string(offset);
        images += imageText(element, value);
    }
    packed.text = windowText(images);
    return packed;
}

std::string replaced(const std::string& text, const std::string& from, const std::string& to)
{
    std::size_t at = text.find(from);
    // The second search starts one past the first hit, so overlapping hits count: "aa" in "aaa" is
    // found at 0 and at 1, and the call throws.
    if (at == std::string::npos || text.find(from, at + 1) != std::string::npos)
        throw std::logic_error("the description holds not exactly one \"" + from + "\"");
    return text.substr(0, at) + to + text.substr(at + from.size());
}

} // namespace forms::test
