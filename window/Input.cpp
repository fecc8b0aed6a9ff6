#include "Drovik_Radial_tilting.h"

#include "CodePage.h"
#include "Runtime.h"

#include <algorithm>

// Esc ends the program; the six command characters set the command that the
// next tick applies; every other character does nothing.
void Drovik_Radial_tilting::OnPictureKeyPress(std::int16_t& KeyAscii)
{
    if (KeyAscii == 27)
        forms::Runtime::instance().end();
    const std::string key = forms::characterText(KeyAscii);
    if (key == "-")
        n = -1;
    if (key == "+" || key == ",")
        n = 3;
    if (key == "/")
        n = -2;
    if (key == "*" || key == ".")
        n = 2;
}

// In normal mode the pointer sets the tick interval, X * Y / 500 + 1 ms
// (1 ms anywhere inside the window). In manual mode a movement asks for one
// step forwards when X + Y grew or stayed, backwards when it shrank.
void Drovik_Radial_tilting::OnPictureMouseMove(std::int16_t, std::int16_t, float X, float Y)
{
    if (nm == 0) {
        double speed = static_cast<double>(X) * static_cast<double>(Y) / 500.0 + 1.0;
        // A drag far outside the window can make the value negative, which
        // the timer refuses; it stops the ticks, as the values next to it do.
        Timer1.setIntervalMs(std::max(forms::roundToInt32(speed), 0));
    } else {
        n = forms::Cell(X + Y) < XYold ? -2 : 2;
    }
    XYold = forms::Cell(X + Y);
}

// A click switches manual mode on, saving the run going on, or off, putting
// that run back.
void Drovik_Radial_tilting::OnPictureClick()
{
    if (nm == 0) {
        n1 = n;
        mm1 = mm;
        m1 = m;
    }
    nm = (nm + 1) % 2;
    if (nm == 0) {
        n = n1;
        mm = mm1;
        m = m1;
    }
}

void Drovik_Radial_tilting::OnPictureDblClick() { forms::Runtime::instance().end(); }
