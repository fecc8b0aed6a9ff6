#pragma once

#include "Description.h"
#include "Form.h"
#include "Image.h"
#include "PictureBox.h"

#include <QSize>

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace forms {

struct ImagePlan {
    std::string arrayName;
    std::string label;
    Image image; // without its picture yet
    std::span<const std::uint8_t> jpeg;
};

struct TimerPlan {
    std::string name;
    std::int32_t intervalMs = 0;
    bool enabled = true;
};

struct PictureBoxPlan {
    std::string name;
    PictureBoxSettings settings;
    std::vector<TimerPlan> timers;
};

// A window and its controls as the description gives them, checked: what
// is left to do is only to make them and decode the pictures.
struct FormPlan {
    std::string name;
    FormSettings form;
    std::vector<PictureBoxPlan> pictureBoxes;
    std::vector<TimerPlan> formTimers;
    std::vector<ImagePlan> images;
};

// Checks a read description and says what to make of it. Each picture's
// record and the size its JPEG headers declare are checked here too, so a
// fault in either ends the build before any control exists; the pixels are
// not decoded. Every fault is an invalid-description run-time error naming
// the control and, where there is one, the setting and its line.
class FormPlanner {
public:
    explicit FormPlanner(std::span<const std::uint8_t> records);

    FormPlan plan(const ControlNode& root);

private:
    [[noreturn]] void unknownControl(const ControlNode& child, const ControlNode& parent);
    void claimName(const ControlNode& node, const std::string& kind);
    void claimLeaf(const ControlNode& node, const std::string& kind);
    PictureBoxPlan pictureBox(const ControlNode& node, std::vector<ImagePlan>& images);
    TimerPlan timer(const ControlNode& node);
    ImagePlan image(const ControlNode& node);

    std::span<const std::uint8_t> m_records;
    std::map<std::string, std::string> m_names;
    std::set<std::pair<std::string, std::int64_t>> m_elements;
};

} // namespace forms
