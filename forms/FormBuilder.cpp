#include "FormBuilder.h"

#include "Description.h"
#include "RuntimeError.h"
#include "Twips.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <limits>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace forms {

namespace {

    constexpr std::int64_t maxTwips = 1'000'000;

    // Reads one control's settings by name, and knows which were read, so that
    // a setting nobody asked for is reported as unknown.
    class SettingReader {
    public:
        SettingReader(const ControlNode& node, std::string label)
            : m_node(node)
            , m_label(std::move(label))
        {
        }

        const std::string& label() const { return m_label; }

        [[noreturn]] void fail(const Setting& setting, const std::string& what) const
        {
            throw RuntimeError::badDescription(m_label + ": " + setting.name + " (line " + std::to_string(setting.line) + "): " + what);
        }

        [[noreturn]] void fail(const std::string& what) const
        {
            throw RuntimeError::badDescription(m_label + " (line " + std::to_string(m_node.line) + "): " + what);
        }

        const Setting* take(std::string_view name)
        {
            const Setting* setting = m_node.find(name);
            if (setting)
                m_taken.insert(setting->name);
            return setting;
        }

        std::int64_t integer(std::string_view name, std::int64_t fallback, std::int64_t min, std::int64_t max)
        {
            const Setting* setting = take(name);
            if (!setting)
                return fallback;
            if (setting->value.kind != SettingValue::Kind::Integer)
                fail(*setting, "a whole number is needed, not " + setting->value.text);
            if (setting->value.integer < min || setting->value.integer > max)
                fail(*setting, std::to_string(setting->value.integer) + " lies outside " + std::to_string(min) + " to " + std::to_string(max));
            return setting->value.integer;
        }

        float single(std::string_view name, float fallback)
        {
            const Setting* setting = take(name);
            if (!setting)
                return fallback;
            if (setting->value.kind != SettingValue::Kind::Integer && setting->value.kind != SettingValue::Kind::Decimal)
                fail(*setting, "a number is needed, not " + setting->value.text);
            double value = setting->value.decimal;
            if (!(value > -1e6 && value < 1e6))
                fail(*setting, "the number " + setting->value.text + " is out of range");
            return static_cast<float>(value);
        }

        bool flag(std::string_view name, bool fallback)
        {
            const Setting* setting = take(name);
            if (!setting)
                return fallback;
            if (setting->value.kind == SettingValue::Kind::Word && setting->value.text == "True")
                return true;
            if (setting->value.kind == SettingValue::Kind::Word && setting->value.text == "False")
                return false;
            fail(*setting, "True or False is needed, not " + setting->value.text);
        }

        std::string word(std::string_view name, std::string fallback, std::initializer_list<std::string_view> allowed)
        {
            const Setting* setting = take(name);
            if (!setting)
                return fallback;
            if (setting->value.kind == SettingValue::Kind::Word
                && std::find(allowed.begin(), allowed.end(), setting->value.text) != allowed.end())
                return setting->value.text;
            std::string choices;
            for (std::string_view choice : allowed)
                choices += (choices.empty() ? "" : ", ") + std::string(choice);
            fail(*setting, "one of " + choices + " is needed, not " + setting->value.text);
        }

        std::string text(std::string_view name)
        {
            const Setting* setting = take(name);
            if (!setting)
                return {};
            if (setting->value.kind != SettingValue::Kind::Text)
                fail(*setting, "a quoted text is needed, not " + setting->value.text);
            return setting->value.text;
        }

        // Every setting must have been read by now.
        void finish() const
        {
            for (const Setting& setting : m_node.settings) {
                if (!m_taken.contains(setting.name))
                    fail(setting, "unknown setting for a " + m_node.type);
            }
        }

    private:
        const ControlNode& m_node;
        std::string m_label;
        std::set<std::string> m_taken;
    };

    int pixels(SettingReader& reader, std::string_view name, std::int64_t fallback, std::int64_t min = 0)
    {
        return twipsToPixels(static_cast<int>(reader.integer(name, fallback, min, maxTwips)));
    }

    struct ImagePlan {
        std::string arrayName;
        std::string label;
        Image image;
        std::span<const std::uint8_t> jpeg;
        PixelSlot slot;
        std::string decodeError;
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

    struct Plan {
        std::string name;
        FormSettings form;
        std::vector<PictureBoxPlan> pictureBoxes;
        std::vector<TimerPlan> formTimers;
        std::vector<ImagePlan> images;
    };

    class Planner {
    public:
        Planner(std::span<const std::uint8_t> records)
            : m_records(records)
        {
        }

        Plan plan(const ControlNode& root)
        {
            if (root.type != "Form")
                throw RuntimeError::badDescription(root.name + " (line " + std::to_string(root.line) + "): the outermost control must be a Form, not a " + root.type);
            Plan plan;
            plan.name = root.name;
            claimName(root, "Form");
            SettingReader reader(root, root.name);
            plan.form.caption = QString::fromLatin1(reader.text("Caption"));
            plan.form.fixedBorder = reader.word("BorderStyle", "Sizable", { "None", "FixedSingle", "Sizable" }) != "Sizable";
            plan.form.controlBox = reader.flag("ControlBox", true);
            plan.form.minButton = reader.flag("MinButton", true);
            plan.form.maxButton = reader.flag("MaxButton", true);
            // The stored client place is kept for reference; the window is placed at first show.
            reader.integer("ClientLeft", 0, -maxTwips, maxTwips);
            reader.integer("ClientTop", 0, -maxTwips, maxTwips);
            int width = pixels(reader, "ClientWidth", 4800, 15);
            int height = pixels(reader, "ClientHeight", 3600, 15);
            plan.form.clientSizePx = QSize(width, height);
            reader.word("ScaleMode", "Twip", { "Twip", "Pixel", "User" });
            plan.form.centreOnScreen = reader.word("StartUpPosition", "CenterScreen", { "Manual", "CenterScreen" }) == "CenterScreen";
            reader.finish();

            for (const ControlNode& child : root.children) {
                if (child.type == "PictureBox")
                    plan.pictureBoxes.push_back(pictureBox(child, plan.images));
                else if (child.type == "Timer")
                    plan.formTimers.push_back(timer(child));
                else if (child.type == "Image")
                    plan.images.push_back(image(child));
                else
                    unknownControl(child, root);
            }
            return plan;
        }

    private:
        [[noreturn]] void unknownControl(const ControlNode& child, const ControlNode& parent)
        {
            throw RuntimeError::badDescription(child.name + " (line " + std::to_string(child.line) + "): unknown control type " + child.type
                + " inside " + parent.name);
        }

        void claimName(const ControlNode& node, const std::string& kind)
        {
            auto [it, fresh] = m_names.emplace(node.name, kind);
            if (!fresh && (kind != "Image" || it->second != "Image"))
                throw RuntimeError::badDescription(node.name + " (line " + std::to_string(node.line) + "): the name is used twice");
        }

        // A control that holds no others.
        void claimLeaf(const ControlNode& node, const std::string& kind)
        {
            claimName(node, kind);
            if (!node.children.empty())
                unknownControl(node.children.front(), node);
        }

        PictureBoxPlan pictureBox(const ControlNode& node, std::vector<ImagePlan>& images)
        {
            claimName(node, "PictureBox");
            PictureBoxPlan plan;
            plan.name = node.name;
            SettingReader reader(node, node.name);
            int left = pixels(reader, "Left", 0, -maxTwips);
            int top = pixels(reader, "Top", 0, -maxTwips);
            int width = pixels(reader, "Width", 1500, 15);
            int height = pixels(reader, "Height", 1500, 15);
            plan.settings.geometryPx = QRect(left, top, width, height);
            plan.settings.borderPx = reader.word("BorderStyle", "FixedSingle", { "None", "FixedSingle" }) == "None" ? 0 : 2;
            std::string scaleMode = reader.word("ScaleMode", "Twip", { "Twip", "Pixel", "User" });
            plan.settings.scaleLeft = reader.single("ScaleLeft", 0.0f);
            plan.settings.scaleTop = reader.single("ScaleTop", 0.0f);
            float areaWidth = static_cast<float>(width - 2 * plan.settings.borderPx);
            float areaHeight = static_cast<float>(height - 2 * plan.settings.borderPx);
            float defaultWidth = scaleMode == "Pixel" ? areaWidth : areaWidth * twipsPerPixel;
            float defaultHeight = scaleMode == "Pixel" ? areaHeight : areaHeight * twipsPerPixel;
            plan.settings.scaleWidth = reader.single("ScaleWidth", defaultWidth);
            plan.settings.scaleHeight = reader.single("ScaleHeight", defaultHeight);
            if (plan.settings.scaleWidth == 0.0f || plan.settings.scaleHeight == 0.0f)
                reader.fail("a scale of width or height 0");
            if (areaWidth <= 0.0f || areaHeight <= 0.0f)
                reader.fail("the border leaves no drawing area");
            reader.finish();
            for (const ControlNode& child : node.children) {
                if (child.type == "Timer")
                    plan.timers.push_back(timer(child));
                else if (child.type == "Image")
                    images.push_back(image(child));
                else
                    unknownControl(child, node);
            }
            return plan;
        }

        TimerPlan timer(const ControlNode& node)
        {
            claimLeaf(node, "Timer");
            SettingReader reader(node, node.name);
            TimerPlan plan;
            plan.name = node.name;
            plan.intervalMs = static_cast<std::int32_t>(reader.integer("Interval", 0, 0, std::numeric_limits<std::int32_t>::max()));
            plan.enabled = reader.flag("Enabled", true);
            // A timer is never drawn; its place has no effect.
            reader.integer("Left", 0, -maxTwips, maxTwips);
            reader.integer("Top", 0, -maxTwips, maxTwips);
            reader.finish();
            return plan;
        }

        ImagePlan image(const ControlNode& node)
        {
            claimLeaf(node, "Image");
            SettingReader nameOnly(node, node.name);
            const Setting* indexSetting = nameOnly.take("Index");
            if (!indexSetting)
                nameOnly.fail("an image element without an Index");
            std::int64_t index = nameOnly.integer("Index", 0, 0, std::numeric_limits<std::int16_t>::max());
            ImagePlan plan;
            plan.arrayName = node.name;
            plan.label = node.name + "(" + std::to_string(index) + ")";
            if (!m_elements.insert({ node.name, index }).second)
                nameOnly.fail("the index " + std::to_string(index) + " is used twice");

            SettingReader reader(node, plan.label);
            reader.take("Index");
            plan.image.index = static_cast<std::int16_t>(index);
            int left = pixels(reader, "Left", 0, -maxTwips);
            int top = pixels(reader, "Top", 0, -maxTwips);
            int width = pixels(reader, "Width", 0);
            int height = pixels(reader, "Height", 0);
            plan.image.geometryPx = QRect(left, top, width, height);
            plan.image.visible = reader.flag("Visible", true);
            const Setting* picture = reader.take("Picture");
            if (!picture)
                reader.fail("an image element without a Picture");
            if (picture->value.kind != SettingValue::Kind::PictureRecord)
                reader.fail(*picture, "a picture record (@offset) is needed, not " + picture->value.text);
            plan.jpeg = pictureRecord(m_records, picture->value.integer, plan.label);
            reader.finish();
            return plan;
        }

        std::span<const std::uint8_t> m_records;
        std::map<std::string, std::string> m_names;
        std::set<std::pair<std::string, std::int64_t>> m_elements;
    };

    // Gives each picture of a plausible size a place in one shared block.
    // Without the block (a refused allocation) each picture gets its own.
    void placeInArena(std::vector<ImagePlan>& images)
    {
        constexpr std::size_t largestPicture = std::size_t(4096) * 4096 * 4;
        constexpr std::size_t largestArena = std::size_t(512) << 20;
        std::size_t total = 0;
        for (ImagePlan& plan : images) {
            std::size_t bytes = static_cast<std::size_t>(plan.image.geometryPx.width()) * static_cast<std::size_t>(plan.image.geometryPx.height()) * 4;
            if (plan.image.geometryPx.width() <= 0 || plan.image.geometryPx.height() <= 0 || bytes > largestPicture || total + bytes > largestArena)
                continue;
            plan.slot = PixelSlot { nullptr, total, plan.image.geometryPx.width(), plan.image.geometryPx.height() };
            total += bytes;
        }
        std::shared_ptr<PixelArena> arena;
        try {
            arena = PixelArena::create(total);
        } catch (const std::bad_alloc&) {
            return;
        }
        for (ImagePlan& plan : images)
            plan.slot.arena = plan.slot.width > 0 ? arena : nullptr;
    }

    // Decodes the pictures not taken yet; several threads run this at once.
    void decodeRemaining(std::vector<ImagePlan>& images, std::atomic<std::size_t>& next)
    {
        for (std::size_t i = next++; i < images.size(); i = next++) {
            try {
                images[i].image.picture = Picture::fromJpeg(images[i].jpeg, &images[i].slot);
            } catch (const RuntimeError& error) {
                images[i].decodeError = error.what();
            } catch (const std::bad_alloc&) {
                images[i].decodeError = "out of memory";
            }
        }
    }

    void checkDecoded(const std::vector<ImagePlan>& images)
    {
        for (const ImagePlan& plan : images) {
            if (!plan.decodeError.empty())
                throw RuntimeError::badDescription(plan.label + ": Picture: " + plan.decodeError);
            QSize size = plan.image.picture->image().size();
            if (size != plan.image.geometryPx.size())
                throw RuntimeError::badDescription(plan.label + ": Picture: " + std::to_string(size.width()) + " x " + std::to_string(size.height())
                    + " pixels, but the element measures " + std::to_string(plan.image.geometryPx.width()) + " x "
                    + std::to_string(plan.image.geometryPx.height()));
        }
    }

    std::unique_ptr<Timer> makeTimer(const TimerPlan& plan, QObject* parent)
    {
        auto timer = std::make_unique<Timer>(parent);
        timer->setObjectName(QString::fromStdString(plan.name));
        if (plan.enabled)
            timer->setIntervalMs(plan.intervalMs);
        return timer;
    }

    [[noreturn]] void missing(const std::string& kind, const std::string& name)
    {
        throw RuntimeError::badDescription("the window has no " + kind + " named " + name);
    }

} // namespace

struct PreparedForm::State {
    Plan plan;
    std::exception_ptr error;
    std::atomic<std::size_t> next = 0;
    // Reads the description, then decodes with a few helpers; joined by
    // buildForm, or at the latest when the state goes.
    std::jthread preparer;
};

PreparedForm::PreparedForm()
    : m_state(std::make_unique<State>())
{
}

PreparedForm::PreparedForm(PreparedForm&&) noexcept = default;
PreparedForm& PreparedForm::operator=(PreparedForm&&) noexcept = default;
PreparedForm::~PreparedForm() = default;

PictureBox& BuiltForm::pictureBox(const std::string& name) const
{
    auto found = m_pictureBoxes.find(name);
    if (found == m_pictureBoxes.end())
        missing("picture box", name);
    return *found->second;
}

Timer& BuiltForm::timer(const std::string& name) const
{
    auto found = m_timers.find(name);
    if (found == m_timers.end())
        missing("timer", name);
    return *found->second;
}

const ControlArray& BuiltForm::imageArray(const std::string& name) const
{
    auto found = m_imageArrays.find(name);
    if (found == m_imageArrays.end())
        missing("image array", name);
    return found->second;
}

PreparedForm prepareForm(std::string_view text, std::span<const std::uint8_t> records)
{
    PreparedForm prepared;
    PreparedForm::State& state = *prepared.m_state;
    state.preparer = std::jthread([&state, text, records] {
        try {
            state.plan = Planner(records).plan(readDescription(text));
            placeInArena(state.plan.images);
        } catch (...) {
            state.error = std::current_exception();
            return;
        }
        std::vector<ImagePlan>& images = state.plan.images;
        unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
        std::size_t helpers = std::min<std::size_t>({ hardware, 4, images.size() + 1 }) - 1;
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < helpers; ++i)
            threads.emplace_back([&state] { decodeRemaining(state.plan.images, state.next); });
        decodeRemaining(images, state.next);
    });
    return prepared;
}

BuiltForm buildForm(PreparedForm prepared)
{
    PreparedForm::State& state = *prepared.m_state;
    state.preparer.join();
    if (state.error)
        std::rethrow_exception(state.error);
    checkDecoded(state.plan.images);
    Plan& plan = state.plan;

    BuiltForm built;
    built.m_name = plan.name;
    built.m_form = std::make_unique<Form>(plan.form);
    built.m_form->setObjectName(QString::fromStdString(plan.name));
    for (ImagePlan& image : plan.images)
        built.m_imageArrays[image.arrayName].add(std::move(image.image));
    // Timers are owned by their container and start counting as they are made.
    for (const PictureBoxPlan& boxPlan : plan.pictureBoxes) {
        auto* box = new PictureBox(built.m_form.get(), boxPlan.settings);
        box->setObjectName(QString::fromStdString(boxPlan.name));
        built.m_pictureBoxes[boxPlan.name] = box;
        for (const TimerPlan& timerPlan : boxPlan.timers)
            built.m_timers[timerPlan.name] = makeTimer(timerPlan, box).release();
    }
    for (const TimerPlan& timerPlan : plan.formTimers)
        built.m_timers[timerPlan.name] = makeTimer(timerPlan, built.m_form.get()).release();
    // The first control that takes the focus has it from the first show on.
    if (!plan.pictureBoxes.empty())
        built.m_pictureBoxes.at(plan.pictureBoxes.front().name)->setFocus();
    return built;
}

BuiltForm buildForm(std::string_view text, std::span<const std::uint8_t> records) { return buildForm(prepareForm(text, records)); }

} // namespace forms
