/*
 * Builds the engine window from a window description, checks it before any control is bound, and
 * wires each control event to its handler. The default constructor uses the description linked
 * into the program. Writable and read-only frame-table access share one bounds check.
 */
#include "Drovik_Radial_tilting.h"

#include "EmbeddedDescription.h"
#include "RuntimeError.h"

namespace {

constexpr std::int16_t frameCount = 20;

// Rejects the description unless the window has the expected name and Image1 holds exactly indices
// 1 to 20. With all twenty present, a count other than 20 can only mean extra elements.
forms::BuiltForm checked(forms::BuiltForm built)
{
    if (built.name() != "Drovik_Radial_tilting")
        throw forms::RuntimeError::badDescription("the window is named " + built.name() + ", not Drovik_Radial_tilting");
    const forms::ControlArray& images = built.imageArray("Image1");
    for (std::int16_t i = 1; i <= frameCount; ++i) {
        if (!images.contains(i))
            throw forms::RuntimeError::badDescription("Image1(" + std::to_string(i) + ") is missing");
    }
    if (images.count() != frameCount)
        throw forms::RuntimeError::badDescription("Image1 has elements beyond 1 to 20");
    return built;
}

} // namespace

forms::PreparedForm Drovik_Radial_tilting::prepare() { return forms::prepareForm(embeddedDescriptionText(), embeddedPictureRecords()); }

Drovik_Radial_tilting::Drovik_Radial_tilting()
    : Drovik_Radial_tilting(forms::buildForm(embeddedDescriptionText(), embeddedPictureRecords()))
{
}

// m_built is declared before the control references, so it is built and checked first and
// Picture1, Timer1 and Image1 can bind into it.
Drovik_Radial_tilting::Drovik_Radial_tilting(forms::BuiltForm built)
    : m_built(checked(std::move(built)))
    , Picture1(m_built.pictureBox("Picture1"))
    , Timer1(m_built.timer("Timer1"))
    , Image1(m_built.imageArray("Image1"))
{
    form().onActivate = [this] { OnActivate(); };
    Timer1.onTimer = [this] { OnTimerTick(); };
    Picture1.onKeyPress = [this](std::int16_t& keyAscii) { OnPictureKeyPress(keyAscii); };
    Picture1.onMouseMove = [this](std::int16_t button, std::int16_t shift, float x, float y) { OnPictureMouseMove(button, shift, x, y); };
    Picture1.onClick = [this] { OnPictureClick(); };
    Picture1.onDblClick = [this] { OnPictureDblClick(); };
}

std::size_t Drovik_Radial_tilting::checkedSlot(std::int32_t index)
{
    // Valid slots are 0 to 20, the size of pics; for example, 21 or -1 raises subscript out of
    // range.
    if (index < 0 || index >= static_cast<std::int32_t>(std::tuple_size_v<decltype(pics)>))
        throw forms::RuntimeError::subscriptOutOfRange();
    return static_cast<std::size_t>(index);
}

forms::PictureRef& Drovik_Radial_tilting::slot(std::int32_t index) { return pics[checkedSlot(index)]; }

const forms::PictureRef& Drovik_Radial_tilting::frameSlot(std::int32_t k) const { return pics[checkedSlot(k)]; }
