#pragma once

#include "Form.h"
#include "Image.h"
#include "PictureBox.h"
#include "Timer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace forms {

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
    friend BuiltForm buildForm(std::string_view, std::span<const std::uint8_t>);

    std::string m_name;
    std::unique_ptr<Form> m_form;
    std::map<std::string, PictureBox*> m_pictureBoxes;
    std::map<std::string, Timer*> m_timers;
    std::map<std::string, ControlArray> m_imageArrays;
};

// Reads and checks the whole description, decodes its pictures (in parallel)
// and only then creates the controls; the timers run from here on. Anything
// wrong raises a run-time error naming the control and the fault, before any
// window exists.
BuiltForm buildForm(std::string_view text, std::span<const std::uint8_t> records);

} // namespace forms
