// The progress observer: told once before the first piece and after every piece, with the
// totals known from the start; a routine without one works as before.
#include <tuple>

#include "EngineFixture.h"

namespace {

using Call = std::tuple<int, int, std::int64_t, std::int64_t>;  // pieces done, count, bytes done, total

class RecordingProgress : public ProgressObserver {
public:
    bool PieceDone(int piecesDone, int pieceCount, std::int64_t bytesDone, std::int64_t byteCount) override
    {
        calls.emplace_back(piecesDone, pieceCount, bytesDone, byteCount);
        return true;
    }
    std::vector<Call> calls;
};

TEST_F(EngineTest, SplitAndJoinTellTheObserverAfterEveryPiece)
{
    const std::int64_t length = 3000000;
    const std::int64_t capacity = ModKestrovane::PieceCapacity;
    // The split writes piece 1 last: its bytes count once the set is complete.
    const std::vector<Call> expectedSplit{{0, 3, 0, length},
                                          {1, 3, capacity, length},
                                          {2, 3, length - capacity, length},
                                          {3, 3, length, length}};
    const std::vector<Call> expectedJoin{{0, 3, 0, length},
                                         {1, 3, capacity, length},
                                         {2, 3, 2 * capacity, length},
                                         {3, 3, length, length}};
    const std::string source = MakeSource("report.doc", PatternBytes(static_cast<std::size_t>(length)));

    RecordingProgress splitProgress;
    ASSERT_TRUE(ModKestrovane::SplitIntoPieces(WindowsPath(source), label, boxes, &splitProgress));
    EXPECT_EQ(splitProgress.calls, expectedSplit);

    RecordingProgress joinProgress;
    ASSERT_TRUE(ModKestrovane::JoinPieces(WindowsPath(Output("report.doc")), label, boxes, &joinProgress));
    EXPECT_EQ(joinProgress.calls, expectedJoin);
}

TEST_F(EngineTest, AnEmptySourceIsOneCallOfNothingAndAFailedJoinNone)
{
    RecordingProgress splitProgress;
    ASSERT_TRUE(ModKestrovane::SplitIntoPieces(WindowsPath(MakeSource("empty.doc", {})), label, boxes, &splitProgress));
    EXPECT_EQ(splitProgress.calls, (std::vector<Call>{{0, 0, 0, 0}}));

    RecordingProgress joinProgress;
    EXPECT_FALSE(ModKestrovane::JoinPieces(WindowsPath(Output("empty.doc")), label, boxes, &joinProgress));
    EXPECT_TRUE(joinProgress.calls.empty());
}

}  // namespace
