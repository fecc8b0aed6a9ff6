#pragma once

#include "Picture.h"
#include "PixelArena.h"

#include <QSize>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace forms {

// The pictures of a window, decoded on threads of their own into one shared
// block of pixels. A picture is waited for only where it is first taken: one
// that no thread has begun is decoded there and then.
class PictureDecoding {
public:
    enum class Priority {
        Normal,
        // For decoding beside the program's own start-up on one core: the
        // threads take only the time the program leaves, waiting for the X
        // server or for its first tick.
        Lowest,
    };

    struct Source {
        std::span<const std::uint8_t> jpeg;
        QSize size; // as its headers declare it
        std::string label; // names the picture's owner in an error
    };

    enum class Start { Now, Later };

    // Starts `threads` decoding threads now, or later with start(); with
    // none, each picture is decoded where it is taken. The JPEG data must
    // outlive the decoding.
    PictureDecoding(std::vector<Source> sources, std::size_t threads, Priority priority = Priority::Normal, Start start = Start::Now);
    // Threads that are decoding finish their picture, which at the lowest
    // priority on a busy machine can take long; nothing more is begun.
    ~PictureDecoding();
    PictureDecoding(const PictureDecoding&) = delete;
    PictureDecoding& operator=(const PictureDecoding&) = delete;

    // The cores this program may run on.
    static std::size_t cores();
    // As many threads as those cores, up to four and no more than there are
    // pictures.
    static std::size_t threadsFor(std::size_t pictures);

    // Starts the threads, once; the first picture taken starts them too.
    void start();

    // Picture i, decoded; raises an invalid-description run-time error
    // naming its owner when it does not decode, each time it is asked for.
    PictureRef picture(std::size_t i);

private:
    enum class Stage { Waiting, Decoding, Done };

    struct Entry {
        Source source;
        PixelSlot slot;
        Stage stage = Stage::Waiting;
        PictureRef picture;
        std::string error;
    };

    void placeInArena();
    void work(Priority priority);
    void decode(std::size_t i, const PixelSlot* slot);
    void finish(std::size_t i, PictureRef picture, std::string error);

    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::vector<Entry> m_entries;
    std::size_t m_next = 0;
    bool m_stopping = false;
    std::size_t m_threadsToStart = 0;
    Priority m_priority = Priority::Normal;
    std::vector<std::jthread> m_threads;
};

} // namespace forms
