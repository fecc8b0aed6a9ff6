#pragma once

#include "Form.h"
#include "Image.h"
#include "PictureBox.h"
#include "PictureDecoding.h"
#include "Timer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace forms {

class PreparedForm;

// When the pictures of a form decode: at once, or once the window is shown,
// so that the toolkit's start runs alone.
enum class PictureTiming { Now, AfterShow };

// A window and its controls, built from a description and reached by name.
class BuiltForm {
public:
    const std::string& name() const { return m_name; }
    Form& form() const { return *m_form; }

    // Each raises an invalid-description error naming a control that is missing.
    PictureBox& pictureBox(const std::string& name) const;
    Timer& timer(const std::string& name) const;
    const ControlArray& imageArray(const std::string& name) const;

private:
    friend BuiltForm buildForm(PreparedForm prepared);

    std::string m_name;
    std::unique_ptr<Form> m_form;
    std::map<std::string, PictureBox*> m_pictureBoxes;
    std::map<std::string, Timer*> m_timers;
    std::map<std::string, ControlArray> m_imageArrays;
};

// A description being read and checked on a thread of its own, which then
// sets the pictures decoding as the timing asks. Needs no application
// object, so a program can prepare its window while the toolkit starts. A fault found is kept and
// raised by buildForm. The text and the records must outlive the built form.
class PreparedForm {
public:
    PreparedForm(PreparedForm&&) noexcept;
    PreparedForm& operator=(PreparedForm&&) noexcept;
    ~PreparedForm();

private:
    friend PreparedForm prepareForm(std::string_view, std::span<const std::uint8_t>, PictureTiming);
    friend BuiltForm buildForm(PreparedForm prepared);
    struct State;

    PreparedForm();

    std::unique_ptr<State> m_state;
};

PreparedForm prepareForm(std::string_view text, std::span<const std::uint8_t> records,
    PictureTiming timing = PictureTiming::AfterShow);

// Waits for the description to be checked and creates the controls; the
// timers run from here on. Anything wrong in the description, the headers of
// its pictures included, raises a run-time error naming the control and the
// fault, before any control exists. The pictures go on decoding; a picture
// whose pixels do not decode raises its error where they are first needed.
BuiltForm buildForm(PreparedForm prepared);

// Both steps at once, the pictures decoding at once.
BuiltForm buildForm(std::string_view text, std::span<const std::uint8_t> records);

} // namespace forms
