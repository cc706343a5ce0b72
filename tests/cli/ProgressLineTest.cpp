// The progress line: what it writes to the terminal, how often, and that it leaves nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressLine.h"

namespace {

using namespace std::chrono_literals;

class ProgressLineTest : public ::testing::Test {
protected:
    ProgressLine MakeLine()
    {
        // Both lambdas capture the fixture, so the line must not outlive it. Its destructor may
        // still write, which is why some tests close a block before they look at written.
        return ProgressLine([this](std::string_view text) { written.emplace_back(text); }, [this] { return now; });
    }

    // The clock is moved by hand, so the tests need no sleep and the intervals are exact.
    ProgressLine::Clock::time_point now{};
    std::vector<std::string> written;
};

TEST_F(ProgressLineTest, TellsPiecesBytesRateAndTimeLeft)
{
    // Row 2: 4372932 bytes are 4.17 MiB, in 0.5 s 8.34 MiB/s; the 25627068 bytes left take 2.93 s,
    // shown as 0:03. Row 3 has 2999 s left, 49:59, and row 4 has 8999 s, 2:29:59. At 0 bytes there
    // is no rate, so both last parts are left out.
    const struct {
        int done, count;
        std::int64_t bytes, total;
        double seconds;
        const char* text;
    } cases[] = {
        {0, 21, 0, 30000000, 0.0, "piece 0 of 21, 0.0 of 28.6 MiB"},
        {3, 21, 4372932, 30000000, 0.5, "piece 3 of 21, 4.2 of 28.6 MiB, 8.3 MiB/s, 0:03 left"},
        {1, 3000, 1457644, 4372932000, 1.0, "piece 1 of 3000, 1.4 of 4170.4 MiB, 1.4 MiB/s, 49:59 left"},
        {1, 9000, 1457644, 13118796000, 1.0, "piece 1 of 9000, 1.4 of 12511.1 MiB, 1.4 MiB/s, 2:29:59 left"},
        {21, 21, 30000000, 30000000, 2.0, "piece 21 of 21, 28.6 of 28.6 MiB, 14.3 MiB/s, 0:00 left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressLine::Describe(c.done, c.count, c.bytes, c.total, c.seconds), c.text);
}

TEST_F(ProgressLineTest, RewritesInPlaceAtMostTenTimesASecondAndClearsAtTheEnd)
{
    {
        ProgressLine line = MakeLine();
        line.PieceDone(0, 4, 0, 400);  // drawn at once
        now += 50ms;
        line.PieceDone(1, 4, 100, 400);  // too soon: skipped
        now += 50ms;
        line.PieceDone(2, 4, 200, 400);  // 100 ms after the last one drawn
        now += 99ms;
        line.PieceDone(3, 4, 300, 400);  // too soon again
        now += 1ms;
        line.PieceDone(4, 4, 0, 400);  // a shorter line than the one before: spaces cover the rest
        // Drawn at 0, 100 and 200 ms; the calls at 50 and 199 ms came less than 100 ms after the
        // last drawing.
        ASSERT_EQ(written.size(), 3u);
        EXPECT_EQ(written[0], "\rpiece 0 of 4, 0.0 of 0.0 MiB");
        EXPECT_EQ(written[1], "\rpiece 2 of 4, 0.0 of 0.0 MiB, 0.0 MiB/s, 0:00 left");
    }
    ASSERT_EQ(written.size(), 4u);
    const std::string shorter = "piece 4 of 4, 0.0 of 0.0 MiB";
    // The "\r" takes no column, hence the - 1. The longer line has 50 characters and this one 28,
    // so 22 spaces follow.
    EXPECT_EQ(written[2], "\r" + shorter + std::string(written[1].size() - 1 - shorter.size(), ' '));
    // 28 spaces are enough, as the columns beyond them were blanked by the drawing before.
    EXPECT_EQ(written[3], "\r" + std::string(shorter.size(), ' ') + "\r");  // cleared when it goes
}

TEST_F(ProgressLineTest, ClearsOnlyWhatItShowed)
{
    {
        ProgressLine line = MakeLine();
        line.Clear();
    }
    EXPECT_TRUE(written.empty());

    ProgressLine line = MakeLine();
    line.PieceDone(0, 1, 0, 10);
    line.Clear();
    line.Clear();
    // One drawing and one clearing: the second Clear finds nothing shown and writes nothing.
    EXPECT_EQ(written.size(), 2u);
}

}  // namespace
