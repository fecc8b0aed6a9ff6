/*
 * Plain value types for pixel positions, sizes and rectangles, each compared member by member.
 */
#pragma once

namespace tv::xtest {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// A rectangle in root window coordinates unless said otherwise.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    Point topLeft() const { return {x, y}; }
    Size size() const { return {width, height}; }
    // Integer division rounds toward zero: a 5 by 5 rectangle at (0, 0) has its center at (2, 2).
    Point center() const { return {x + width / 2, y + height / 2}; }
    // Half-open: a 10 by 10 rectangle at (0, 0) holds (9, 9) but not (10, 0).
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool contains(const Rect& other) const
    {
        return other.x >= x && other.y >= y && other.x + other.width <= x + width
            && other.y + other.height <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

} // namespace tv::xtest
