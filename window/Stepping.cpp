#include "Drovik_Radial_tilting.h"

// Applies the pending command, takes the running step and shows the frame at
// the new position. The four command tests are separate, in this order: a run
// command leaves n = 1, so the running step follows in the same tick and the
// drawing moves two frames; a stop-or-step command leaves n = 0 and nothing
// more moves.
void Drovik_Radial_tilting::OnTimerTick()
{
    // Until start-up has stored the frame count no step can be taken; a
    // command waits, and start-up's n = 1 then replaces it.
    if (!(v2 == 0)) {
        if (n == -1) {
            l = (l + v1) % v2;
            mm = 0;
            m = 1;
            n = 1;
        }
        if (n == 3) {
            l = (l + 1) % v2;
            m = 0;
            mm = 1;
            n = 1;
        }
        if (n == -2) {
            l = (l + v1 + m + mm) % v2;
            mm = 0;
            m = 0;
            n = 0;
        }
        if (n == 2) {
            l = (l + 1 - m - mm) % v2;
            mm = 0;
            m = 0;
            n = 0;
        }
        if (!(n == 0) && m == 0)
            l = (l + n) % v2;
        if (m == 1)
            l = (l + v1) % v2;
    }
    Picture1.setPicture(slot((1 + l + v2 * hl).toInt32()));
}
