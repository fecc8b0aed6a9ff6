#pragma once

#include <string>
#include <utility>

namespace tv::xtest {

// The result of a step that either works or says why it did not, so that a
// test can print the reason next to its failed assertion.
class [[nodiscard]] Outcome {
public:
    static Outcome success() { return Outcome{}; }
    static Outcome failure(std::string why) { return Outcome{std::move(why)}; }

    bool ok() const { return m_why.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& why() const { return m_why; }

private:
    Outcome() = default;
    explicit Outcome(std::string why) : m_why(why.empty() ? std::string{"unknown failure"} : std::move(why)) {}

    std::string m_why = {};
};

} // namespace tv::xtest
