#pragma once
// The one line of progress that kestrovane-cli keeps on a terminal during a long split or join:
// "piece 3 of 21, 4.2 of 30.0 MiB, 12.3 MiB/s, 0:02 left". It is rewritten in place at most ten
// times a second and cleared at the end, so nothing of it stays on the screen. Where standard
// error is no terminal the program does not make one, and its output stays as it always was.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ProgressObserver.h"

class ProgressLine : public ProgressObserver {
public:
    using Clock = std::chrono::steady_clock;
    using Write = std::function<void(std::string_view)>;

    // write receives the terminal's text: a carriage return, then the line, padded with spaces
    // over a longer line before. now is the clock, given so that tests can drive it.
    explicit ProgressLine(Write write, std::function<Clock::time_point()> now = Clock::now);
    ~ProgressLine() override;
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Draws the line and always lets the work go on.
    bool PieceDone(int piecesDone, int pieceCount, std::int64_t bytesDone, std::int64_t byteCount) override;

    // Removes the line, if one is shown; before anything else is written to the terminal.
    void Clear();

    // The line's text, without the terminal's control characters.
    static std::string Describe(int piecesDone, int pieceCount, std::int64_t bytesDone, std::int64_t byteCount,
                                double secondsSoFar);

private:
    static constexpr std::chrono::milliseconds MinimumInterval{100};

    Write m_write;
    std::function<Clock::time_point()> m_now;
    Clock::time_point m_start{};
    Clock::time_point m_lastDrawn{};
    bool m_started = false;
    std::size_t m_shownLength = 0;  // 0 while no line is shown
};
