#pragma once

#include "Drovik_Radial_tilting.h"
#include "Runtime.h"

#include <gtest/gtest.h>

#include <functional>

// A freshly built engine window, not shown. Its timer runs as built, but the
// event loop only turns inside start-up's yields, so the tests drive every
// tick themselves.
class WindowTest : public testing::Test {
protected:
    void TearDown() override { forms::Runtime::instance().setYieldObserver({}); }

    // Runs start-up with `atPass(k)` called at the yield of pass k (1 to 20).
    void startUp(std::function<void(int)> atPass = {})
    {
        int pass = 0;
        forms::Runtime::instance().setYieldObserver([&] {
            ++pass;
            if (atPass)
                atPass(pass);
        });
        window.OnActivate();
        forms::Runtime::instance().setYieldObserver({});
    }

    // The frame-table slot whose picture Picture1 shows, or -1 for none.
    int shownSlot() const
    {
        for (int k = 0; k <= 20; ++k) {
            if (window.Picture1.picture() == window.frameSlot(k))
                return window.Picture1.picture() ? k : -1;
        }
        return -2;
    }

    void key(char character)
    {
        std::int16_t code = static_cast<unsigned char>(character);
        window.OnPictureKeyPress(code);
    }

    void move(float x, float y) { window.OnPictureMouseMove(0, 0, x, y); }

    Drovik_Radial_tilting window;
};
