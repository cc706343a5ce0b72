// Hashing on threads of their own while the copy goes on: the digests are those of the bytes
// in the order given, no buffer is given out to be refilled before both threads have read it,
// and a failure on a thread reaches the caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>

#include "BackgroundDigest.h"
#include "FileLayer.h"
#include "ModKestrovane.h"
#include "OneProcessor.h"
#include "TestFiles.h"
#include "Threads.h"

using namespace ModKestrovane;
using FileLayer::Sha256Digest;

namespace {

constexpr std::size_t Capacity = static_cast<std::size_t>(PieceCapacity);

Sha256Digest DigestOf(const unsigned char* bytes, std::size_t count)
{
    FileLayer::Sha256 digest;
    digest.Update(bytes, count);
    return digest.Finish();
}

// The piece digests and the whole file's, computed the plain way.
SetDigests Expected(const Bytes& source)
{
    SetDigests expected;
    for (std::size_t start = 0; start < source.size(); start += Capacity)
        expected.pieceDigests.push_back(DigestOf(source.data() + start, std::min(Capacity, source.size() - start)));
    expected.wholeFileDigest = DigestOf(source.data(), source.size());
    return expected;
}

// The pieces of source, each copied into the buffer FreeBuffer gives and then hashed, as a
// split does (piece 1 kept until the end: it is written last) or as a join does.
enum class FirstPiece { Kept, TakingTurns };

SetDigests HashAsTheEnginesDo(const Bytes& source, FirstPiece first)
{
    BackgroundDigest digests(Capacity);
    const std::size_t pieceCount = (source.size() + Capacity - 1) / Capacity;
    const unsigned char* firstBuffer = nullptr;
    for (std::size_t index = 0; index < pieceCount; ++index) {
        const std::size_t count = std::min(Capacity, source.size() - index * Capacity);
        unsigned char* buffer = digests.FreeBuffer();
        std::memcpy(buffer, source.data() + index * Capacity, count);
        const bool keep = index == 0 && first == FirstPiece::Kept;
        EXPECT_EQ(keep ? digests.HashAndKeep(count) : digests.Hash(count), static_cast<int>(index + 1));
        if (keep)
            firstBuffer = buffer;
    }
    SetDigests hashed = digests.Finish();
    if (firstBuffer != nullptr) {  // still there, unchanged, after every other piece went through
        EXPECT_EQ(std::memcmp(firstBuffer, source.data(), std::min(Capacity, source.size())), 0);
    }
    return hashed;
}

TEST(BackgroundDigest, GivesEachPiecesDigestAndTheWholeFilesInFileOrder)
{
    for (const FirstPiece first : {FirstPiece::Kept, FirstPiece::TakingTurns}) {
        for (const std::size_t length : {std::size_t{1}, Capacity, Capacity + 1, 5 * Capacity + 12345}) {
            SCOPED_TRACE(testing::Message() << "length " << length << (first == FirstPiece::Kept ? ", kept" : ""));
            const Bytes source = PatternBytes(length, static_cast<std::uint32_t>(length));
            const SetDigests expected = Expected(source);
            const SetDigests hashed = HashAsTheEnginesDo(source, first);
            EXPECT_EQ(hashed.pieceDigests, expected.pieceDigests);
            EXPECT_EQ(hashed.wholeFileDigest, expected.wholeFileDigest);
        }
    }
}

// A piece longer than a buffer (cut by another tool) goes through in parts, on one processor
// too, where a buffer refilled before both threads have read a part would show: its digest and
// the whole file's are those of the bytes, and the pieces around it keep theirs.
TEST(BackgroundDigest, APieceInPartsHasTheDigestOfAllItsBytes)
{
    const OneProcessor oneProcessor;
    constexpr std::size_t Buffer = 1000;
    const std::vector<std::size_t> pieceLengths = {999, 1000, 1001, 4500, 1, 2000};
    std::size_t total = 0;
    for (const std::size_t length : pieceLengths)
        total += length;
    const Bytes source = PatternBytes(total, 11);

    BackgroundDigest digests(Buffer);
    std::vector<Sha256Digest> expected;
    std::size_t start = 0;
    for (std::size_t index = 0; index < pieceLengths.size(); ++index) {
        expected.push_back(DigestOf(source.data() + start, pieceLengths[index]));
        for (std::size_t left = pieceLengths[index]; left > 0;) {
            const std::size_t count = std::min(Buffer, left);
            std::memcpy(digests.FreeBuffer(), source.data() + start, count);
            start += count;
            left -= count;
            if (left > 0)
                digests.HashPart(count);
            else
                EXPECT_EQ(digests.Hash(count), static_cast<int>(index + 1));
        }
    }
    const SetDigests hashed = digests.Finish();
    EXPECT_EQ(hashed.pieceDigests, expected);
    EXPECT_EQ(hashed.wholeFileDigest, DigestOf(source.data(), source.size()));

    BackgroundDigest unended(Buffer);
    unended.FreeBuffer();
    unended.HashPart(10);
    EXPECT_THROW(unended.Finish(), std::logic_error);  // a piece begun in parts and never ended
}

// On one processor the copy runs ahead of the digest threads, which get their turn only when it
// waits: a buffer refilled before both have read it gives the wrong digests every time.
TEST(BackgroundDigest, OnOneProcessorNoBufferIsRefilledBeforeBothThreadsHaveReadIt)
{
    const OneProcessor oneProcessor;
    const Bytes source = PatternBytes(12 * Capacity, 7);  // no two pieces alike
    const SetDigests expected = Expected(source);
    for (const FirstPiece first : {FirstPiece::Kept, FirstPiece::TakingTurns}) {
        const SetDigests hashed = HashAsTheEnginesDo(source, first);
        EXPECT_EQ(hashed.pieceDigests, expected.pieceDigests);
        EXPECT_EQ(hashed.wholeFileDigest, expected.wholeFileDigest);
    }
}

TEST(BackgroundDigest, GivesTheSameBufferUntilItIsHashedAndAKeptOneNeverAgain)
{
    BackgroundDigest digests(100);
    unsigned char* first = digests.FreeBuffer();
    EXPECT_EQ(digests.FreeBuffer(), first);
    digests.HashAndKeep(10);
    std::vector<const unsigned char*> given;
    for (int piece = 2; piece <= 6; ++piece) {
        given.push_back(digests.FreeBuffer());
        EXPECT_NE(given.back(), first);
        digests.Hash(10);
    }
    // Two buffers take turns.
    EXPECT_NE(given[0], given[1]);
    EXPECT_EQ(given[2], given[0]);
    EXPECT_EQ(given[3], given[1]);
    EXPECT_EQ(digests.Finish().pieceDigests.size(), 6u);
}

TEST(BackgroundDigest, NoPieceGivesTheEmptyFilesDigest)
{
    BackgroundDigest digests(Capacity);
    const SetDigests hashed = digests.Finish();
    EXPECT_TRUE(hashed.pieceDigests.empty());
    EXPECT_EQ(FileLayer::HexDigits(hashed.wholeFileDigest),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(BackgroundDigest, RefusesAHashOfNoBufferOrOfMoreThanOneAndAnythingAfterFinish)
{
    BackgroundDigest digests(10);
    EXPECT_THROW(digests.Hash(1), std::logic_error);  // no FreeBuffer before it
    digests.FreeBuffer();
    EXPECT_THROW(digests.Hash(11), std::logic_error);
    digests.Hash(10);
    EXPECT_THROW(digests.Hash(1), std::logic_error);  // that buffer went already
    digests.Finish();
    EXPECT_THROW(digests.FreeBuffer(), std::logic_error);
    EXPECT_THROW(digests.Hash(1), std::logic_error);
    EXPECT_THROW(digests.Finish(), std::logic_error);
}

// A digest that fails at its third Update, as the library would refuse a call, and counts
// the bytes it was given.
struct FailingDigest {
    static inline std::atomic<int> updates{0};
    void Update(const void*, std::size_t)
    {
        if (++updates == 3)
            throw FileLayer::RunTimeError("EVP_DigestUpdate", "SHA-256", "refused");
    }
    int Finish() { return updates; }
};

TEST(DigestLane, AFailureOnTheThreadIsRethrownByEveryLaterWait)
{
    FailingDigest::updates = 0;
    const unsigned char byte = 0;
    DigestLane<FailingDigest> lane;
    for (int i = 0; i < 5; ++i)
        lane.Add(&byte, 1, true);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            lane.WaitUntilDone(3);
            ADD_FAILURE() << "no error";
        } catch (const FileLayer::RunTimeError& error) {
            EXPECT_STREQ(error.what(), "EVP_DigestUpdate(\"SHA-256\"): refused");
        }
    }
    EXPECT_THROW(lane.WaitUntilDone(1), FileLayer::RunTimeError);  // even for work done before it
    EXPECT_EQ(lane.AllFinished(), (std::vector<int>{1, 2}));
    EXPECT_EQ(FailingDigest::updates, 3);  // nothing read after the failure
}

// A digest whose first Update holds the thread until the test lets it go.
struct GatedDigest {
    static inline std::atomic<int> updates{0};
    static inline std::atomic<bool> open{false};
    void Update(const void*, std::size_t)
    {
        ++updates;
        while (!open)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int Finish() { return 0; }
};

TEST(DigestLane, IsDestroyedAfterTheBufferAtHandLeavingTheQueuedOnesUnread)
{
    GatedDigest::updates = 0;
    GatedDigest::open = false;
    const unsigned char byte = 0;
    std::optional<FileLayer::Thread> opener;
    {
        DigestLane<GatedDigest> lane;
        for (int i = 0; i < 5; ++i)
            lane.Add(&byte, 1, true);
        while (GatedDigest::updates == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Let the first buffer go while the destructor below is already waiting for the thread.
        opener.emplace([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            GatedDigest::open = true;
        });
    }
    opener->Join();
    EXPECT_LT(GatedDigest::updates, 5);
}

}  // namespace
