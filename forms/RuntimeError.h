#pragma once

#include <stdexcept>
#include <string>

namespace forms {

// The one error type of the run time. A handler that meets a refused call, a
// bad index or an arithmetic fault throws it; the dispatcher catches it at the
// handler boundary and reports it (see Runtime), after which the program ends.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const std::string& text)
        : std::runtime_error(text)
        , m_number(number)
    {
    }

    int number() const { return m_number; }

    static RuntimeError overflow() { return { 6, "Overflow" }; }
    static RuntimeError outOfMemory() { return { 7, "Out of memory" }; }
    static RuntimeError subscriptOutOfRange() { return { 9, "Subscript out of range" }; }
    static RuntimeError divisionByZero() { return { 11, "Division by zero" }; }
    static RuntimeError invalidPropertyValue() { return { 380, "Invalid property value" }; }
    static RuntimeError noSuchElement(int index)
    {
        return { 340, "Control array element '" + std::to_string(index) + "' doesn't exist" };
    }
    static RuntimeError invalidPicture(const std::string& why) { return { 481, "Invalid picture: " + why }; }
    static RuntimeError badDescription(const std::string& why) { return { 321, "Invalid window description: " + why }; }

private:
    int m_number = 0;
};

} // namespace forms
