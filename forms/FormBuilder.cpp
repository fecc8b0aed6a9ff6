#include "FormBuilder.h"

#include "Description.h"
#include "FormPlanner.h"
#include "PictureDecoding.h"
#include "RuntimeError.h"

#include <QTimer>

#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace forms {

namespace {

    std::unique_ptr<Timer> makeTimer(const TimerPlan& plan, QObject* parent)
    {
        auto timer = std::make_unique<Timer>(parent);
        timer->setObjectName(QString::fromStdString(plan.name));
        if (plan.enabled)
            timer->setIntervalMs(plan.intervalMs);
        return timer;
    }

    // Threads decoding beside the toolkit's start slow it, however low their
    // priority, and nothing needs the pixels before the first tick shows a
    // frame. So they begin once the window is shown (the event loop's first
    // turn), while the program waits for the map and the activation; on one
    // core at the lowest priority, so that they take only what the program's
    // own start-up leaves.
    std::shared_ptr<PictureDecoding> startDecoding(std::vector<PictureDecoding::Source> sources, PictureTiming timing)
    {
        using Priority = PictureDecoding::Priority;
        using Start = PictureDecoding::Start;
        std::size_t threads = PictureDecoding::threadsFor(sources.size());
        if (timing == PictureTiming::Now)
            return std::make_shared<PictureDecoding>(std::move(sources), threads, Priority::Normal, Start::Now);
        const Priority priority = PictureDecoding::cores() == 1 ? Priority::Lowest : Priority::Normal;
        return std::make_shared<PictureDecoding>(std::move(sources), threads, priority, Start::Later);
    }

    [[noreturn]] void missing(const std::string& kind, const std::string& name)
    {
        throw RuntimeError::badDescription("the window has no " + kind + " named " + name);
    }

} // namespace

struct PreparedForm::State {
    FormPlan plan;
    std::shared_ptr<PictureDecoding> decoding;
    std::exception_ptr error;
    // Reads and checks the description and starts the decoding; joined by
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

PreparedForm prepareForm(std::string_view text, std::span<const std::uint8_t> records, PictureTiming timing)
{
    PreparedForm prepared;
    PreparedForm::State& state = *prepared.m_state;
    state.preparer = std::jthread([&state, text, records, timing] {
        try {
            state.plan = FormPlanner(records).plan(readDescription(text));
            std::vector<PictureDecoding::Source> sources;
            for (const ImagePlan& image : state.plan.images)
                sources.push_back({ image.jpeg, image.image.geometryPx.size(), image.label });
            state.decoding = startDecoding(std::move(sources), timing);
        } catch (...) {
            state.error = std::current_exception();
        }
    });
    return prepared;
}

BuiltForm buildForm(PreparedForm prepared)
{
    PreparedForm::State& state = *prepared.m_state;
    state.preparer.join();
    if (state.error)
        std::rethrow_exception(state.error);
    FormPlan& plan = state.plan;

    BuiltForm built;
    built.m_name = plan.name;
    built.m_form = std::make_unique<Form>(plan.form);
    built.m_form->setObjectName(QString::fromStdString(plan.name));
    for (std::size_t i = 0; i < plan.images.size(); ++i) {
        ImagePlan& image = plan.images[i];
        image.image.picture = std::make_shared<const Picture>(image.image.geometryPx.size(), state.decoding, i);
        built.m_imageArrays[image.arrayName].add(std::move(image.image));
    }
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
    // The event loop's first turn comes after the window is shown.
    QTimer::singleShot(0, built.m_form.get(), [decoding = state.decoding] { decoding->start(); });
    // The first control that takes the focus has it from the first show on.
    if (!plan.pictureBoxes.empty())
        built.m_pictureBoxes.at(plan.pictureBoxes.front().name)->setFocus();
    return built;
}

BuiltForm buildForm(std::string_view text, std::span<const std::uint8_t> records)
{
    return buildForm(prepareForm(text, records, PictureTiming::Now));
}

} // namespace forms
