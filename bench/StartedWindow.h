#pragma once

#include "Drovik_Radial_tilting.h"

// The engine window after start-up, with nothing moving it but the calls a
// benchmark makes: its own timer is stopped and the toolkit's activation is
// not followed, so start-up runs exactly once, here.
class StartedWindow {
public:
    enum class Shown { No, Yes };

    explicit StartedWindow(Shown shown);

    Drovik_Radial_tilting& window() { return m_window; }

private:
    Drovik_Radial_tilting m_window;
};
