#pragma once

#include "Cell.h"
#include "FormBuilder.h"
#include "Picture.h"

#include <array>
#include <cstdint>

// The engine window: a picture box that shows one frame of the turning crank,
// the timer that steps it, and the twenty frames in the image array Image1.
//
// All that the animation carries from one event to the next lives in the
// run-state cells below. The tick is the only code that moves the drawing:
// keys, mouse movements in manual mode and the click that leaves manual mode
// only write the command n, and the next tick applies it.
class Drovik_Radial_tilting {
public:
    // Builds the window from the description the program carries.
    Drovik_Radial_tilting();
    // Reads that description and starts decoding its frames in the
    // background, which needs no application object yet.
    static forms::PreparedForm prepare();
    // Builds it from a given description; checks that it has every control
    // the window needs.
    explicit Drovik_Radial_tilting(forms::BuiltForm built);

    void show() { m_built.form().showFirst(); }
    forms::Form& form() const { return m_built.form(); }

    // Event handlers.
    void OnActivate();
    void OnTimerTick();
    void OnPictureKeyPress(std::int16_t& KeyAscii);
    void OnPictureMouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void OnPictureClick();
    void OnPictureDblClick();

    // Frame-table slot k, for looking at; raises a run-time error outside 0 to 20.
    const forms::PictureRef& frameSlot(std::int32_t k) const;

private:
    forms::BuiltForm m_built;

public:
    forms::PictureBox& Picture1;
    forms::Timer& Timer1;
    const forms::ControlArray& Image1;

    // Run state: every cell empty until a handler writes it.
    forms::Cell l; // frame position, 0 to 19 once stepped
    forms::Cell m; // 1 while running backwards
    forms::Cell mm; // 1 while running forwards after a forwards command
    forms::Cell n; // command for the next tick
    forms::Cell m1; // m, mm and n as manual mode found them
    forms::Cell mm1;
    forms::Cell n1;
    forms::Cell nm; // 1 while manual mode is on
    forms::Cell hl; // frame bank, always 0
    forms::Cell v1; // backward step: adding it modulo v2 goes one frame back
    forms::Cell v2; // frame count
    forms::Cell XYold; // X + Y of the last mouse movement

private:
    // The frame table's index, checked against its bounds.
    static std::size_t checkedSlot(std::int32_t index);
    forms::PictureRef& slot(std::int32_t index);

    // Slots 1 to 20 hold the frames in playing order; slot 0 stays empty.
    std::array<forms::PictureRef, 21> pics;
};
