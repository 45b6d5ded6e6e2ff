#include "cli/OrderedOutput.h"

#include "sorting/runBoth.h"

#include <condition_variable>
#include <mutex>

namespace tartivo::cli {

namespace {

// Whose turn it is to hand its piece on, and whether the work was given up.
class Turns {
public:
    // Waits until piece may be handed on; false when the work was given up meanwhile.
    bool waitFor(std::size_t piece) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return next == piece || givenUp; });
        return !givenUp;
    }
    void pass() {
        {
            const std::lock_guard lock(mutex);
            ++next;
        }
        changed.notify_all();
    }
    void giveUp() {
        {
            const std::lock_guard lock(mutex);
            givenUp = true;
        }
        changed.notify_all();
    }
    bool isGivenUp() {
        const std::lock_guard lock(mutex);
        return givenUp;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;
    bool givenUp = false;
};

} // namespace

std::string writeInOrder(std::size_t pieceCount,
                         const std::function<void(std::size_t, int, OutputBuffer&)>& format,
                         const OutputSink& sink) {
    Turns turns;
    std::string failure; // written only by the thread whose turn it is
    const auto work = [&](int worker) {
        OutputBuffer buffer;
        try {
            for (std::size_t piece = static_cast<std::size_t>(worker); piece < pieceCount;
                 piece += 2) {
                if (turns.isGivenUp())
                    return;
                buffer.clear();
                format(piece, worker, buffer);
                if (!turns.waitFor(piece))
                    return;
                failure = sink(buffer.bytes());
                if (!failure.empty()) {
                    turns.giveUp();
                    return;
                }
                turns.pass();
            }
        } catch (...) {
            turns.giveUp(); // the other thread must not wait for this one's turn
            throw;
        }
    };
    if (pieceCount <= 1)
        work(0);
    else
        runBoth([&] { work(0); }, [&] { work(1); });
    return failure;
}

} // namespace tartivo::cli
