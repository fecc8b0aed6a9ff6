#include "Drovik_Radial_tilting.h"

#include "Runtime.h"

// Gathers the frames into the frame table in playing order, letting pending
// events run after each one, then sets the start values. Events handled in
// those yields meet a half-filled table and no start values yet; a command
// they leave in n is replaced here by the start value.
void Drovik_Radial_tilting::OnActivate()
{
    for (std::int16_t i = 1; i <= 20; ++i) {
        slot(21 - i) = Image1(i).picture;
        forms::Runtime::instance().yield();
    }
    n = 1;
    hl = 0;
    v1 = 19;
    v2 = 20;
}
