#include "PictureDecoding.h"

#include "RuntimeError.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <utility>

#include <pthread.h>
#include <sched.h>

namespace forms {

namespace {

    // A frame takes a millisecond or two to decode, a few more where its
    // pixels are the first touch of fresh memory, and a waiting taker leaves
    // its core to the thread. But a thread at the lowest priority on a core
    // that other programs keep busy can take far longer; then the picture is
    // decoded again where it is needed rather than waited for.
    constexpr auto patience = std::chrono::milliseconds(10);

    void lowestPriority()
    {
        sched_param none {};
        // Only advice: where it is refused, the decoding competes a little
        // harder with the toolkit's start and nothing else changes.
        (void)pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
    }

} // namespace

PictureDecoding::PictureDecoding(std::vector<Source> sources, std::size_t threads, Priority priority, Start start)
    : m_threadsToStart(threads)
    , m_priority(priority)
{
    m_entries.reserve(sources.size());
    for (Source& source : sources)
        m_entries.push_back(Entry { std::move(source), {}, Stage::Waiting, nullptr, {} });
    placeInArena();
    if (start == Start::Now)
        this->start();
}

void PictureDecoding::start()
{
    std::lock_guard lock(m_mutex);
    for (; m_threadsToStart > 0; --m_threadsToStart)
        m_threads.emplace_back([this, priority = m_priority] { work(priority); });
}

PictureDecoding::~PictureDecoding()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_threads.clear();
}

std::size_t PictureDecoding::cores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    int count = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    return static_cast<std::size_t>(std::max(count, 1));
}

std::size_t PictureDecoding::threadsFor(std::size_t pictures) { return std::min<std::size_t>({ cores(), 4, pictures }); }

// Gives each picture of a plausible size a place in one shared block.
// Without the block (a refused allocation) each picture gets its own.
void PictureDecoding::placeInArena()
{
    constexpr std::size_t largestPicture = std::size_t(4096) * 4096 * 4;
    constexpr std::size_t largestArena = std::size_t(512) << 20;
    std::size_t total = 0;
    for (Entry& entry : m_entries) {
        QSize size = entry.source.size;
        std::size_t bytes = static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()) * 4;
        if (size.width() <= 0 || size.height() <= 0 || bytes > largestPicture || total + bytes > largestArena)
            continue;
        entry.slot = PixelSlot { nullptr, total, size.width(), size.height() };
        total += bytes;
    }
    std::shared_ptr<PixelArena> arena;
    try {
        arena = PixelArena::create(total);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (Entry& entry : m_entries)
        entry.slot.arena = entry.slot.width > 0 ? arena : nullptr;
}

void PictureDecoding::work(Priority priority)
{
    if (priority == Priority::Lowest)
        lowestPriority();
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        while (m_next < m_entries.size() && m_entries[m_next].stage != Stage::Waiting)
            ++m_next;
        if (m_next == m_entries.size())
            return;
        std::size_t i = m_next++;
        m_entries[i].stage = Stage::Decoding;
        const PixelSlot* slot = &m_entries[i].slot;
        lock.unlock();
        decode(i, slot);
        lock.lock();
    }
}

PictureRef PictureDecoding::picture(std::size_t i)
{
    start();
    std::unique_lock lock(m_mutex);
    Entry& entry = m_entries.at(i);
    if (entry.stage == Stage::Waiting) {
        entry.stage = Stage::Decoding;
        lock.unlock();
        decode(i, &entry.slot);
        lock.lock();
    } else if (!m_finished.wait_for(lock, patience, [&] { return entry.stage == Stage::Done; })) {
        // The thread that took it is starved. A copy on pixels of its own
        // stands in; the thread's result, when it comes, is dropped.
        lock.unlock();
        decode(i, nullptr);
        lock.lock();
    }
    if (!entry.error.empty())
        throw RuntimeError::badDescription(entry.source.label + ": Picture: " + entry.error);
    return entry.picture;
}

void PictureDecoding::decode(std::size_t i, const PixelSlot* slot)
{
    PictureRef picture;
    std::string error;
    try {
        picture = Picture::fromJpeg(m_entries[i].source.jpeg, slot);
    } catch (const RuntimeError& fault) {
        error = fault.what();
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    }
    finish(i, std::move(picture), std::move(error));
}

void PictureDecoding::finish(std::size_t i, PictureRef picture, std::string error)
{
    std::lock_guard lock(m_mutex);
    Entry& entry = m_entries[i];
    if (entry.stage == Stage::Done)
        return;
    entry.picture = std::move(picture);
    entry.error = std::move(error);
    entry.stage = Stage::Done;
    m_finished.notify_all();
}

} // namespace forms
