// Hashing on threads of their own while the copy goes on: the digests are those of the bytes
// in the order given, however the caller reuses its buffers, and a failure on a thread reaches
// the caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "BackgroundDigest.h"
#include "FileLayer.h"
#include "ModKestrovane.h"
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

// A split's use: piece 1 is kept in a buffer of its own until the end (it is written last);
// the others take turns in two buffers, each refilled only once its last piece is hashed.
SetDigests HashAsTheSplitDoes(const Bytes& source)
{
    BackgroundDigest digests;
    std::vector<Bytes> buffers(3, Bytes(Capacity));
    const std::size_t pieceCount = (source.size() + Capacity - 1) / Capacity;
    for (std::size_t index = 0; index < pieceCount; ++index) {
        const int number = static_cast<int>(index + 1);
        Bytes& buffer = number == 1 ? buffers[0] : buffers[1 + index % 2];
        if (number > 3)
            digests.WaitUntilHashed(number - 2);  // the piece that used this buffer before
        const std::size_t count = std::min(Capacity, source.size() - index * Capacity);
        std::memcpy(buffer.data(), source.data() + index * Capacity, count);
        EXPECT_EQ(digests.Hash(buffer.data(), count), number);
    }
    return digests.Finish();
}

TEST(BackgroundDigest, GivesEachPiecesDigestAndTheWholeFilesInFileOrder)
{
    for (const std::size_t length : {std::size_t{1}, Capacity, Capacity + 1, 5 * Capacity + 12345}) {
        const Bytes source = PatternBytes(length, static_cast<std::uint32_t>(length));
        const SetDigests expected = Expected(source);
        const SetDigests hashed = HashAsTheSplitDoes(source);
        EXPECT_EQ(hashed.pieceDigests, expected.pieceDigests) << "length " << length;
        EXPECT_EQ(hashed.wholeFileDigest, expected.wholeFileDigest) << "length " << length;
    }
}

TEST(BackgroundDigest, WaitUntilHashedGivesThatPiecesDigest)
{
    const Bytes first = PatternBytes(1000, 1);
    const Bytes second = PatternBytes(2000, 2);
    BackgroundDigest digests;
    digests.Hash(first.data(), first.size());
    digests.Hash(second.data(), second.size());
    EXPECT_EQ(digests.WaitUntilHashed(2), DigestOf(second.data(), second.size()));
    EXPECT_EQ(digests.WaitUntilHashed(1), DigestOf(first.data(), first.size()));
}

TEST(BackgroundDigest, NoPieceGivesTheEmptyFilesDigest)
{
    BackgroundDigest digests;
    const SetDigests hashed = digests.Finish();
    EXPECT_TRUE(hashed.pieceDigests.empty());
    EXPECT_EQ(FileLayer::HexDigits(hashed.wholeFileDigest),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(BackgroundDigest, RefusesPiecesItWasNeverGivenAndHashingAfterFinish)
{
    const Bytes bytes = PatternBytes(10);
    BackgroundDigest digests;
    digests.Hash(bytes.data(), bytes.size());
    EXPECT_THROW(digests.WaitUntilHashed(0), std::logic_error);
    EXPECT_THROW(digests.WaitUntilHashed(2), std::logic_error);
    digests.Finish();
    EXPECT_THROW(digests.Hash(bytes.data(), bytes.size()), std::logic_error);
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
