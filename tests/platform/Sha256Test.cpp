// SHA-256 of the system's library against the standard's vectors and against sha256sum, fed in
// pieces of every awkward length. Built for Linux and for Windows: the same bytes give the
// same digests on both.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Sha256.h"
#include "TestFiles.h"

#ifndef _WIN32
#include "RunCommand.h"
#include "TempDesktop.h"
#endif

using namespace FileLayer;

namespace {

// What sha256sum prints for PatternBytes(PatternLength): one byte past a full piece.
constexpr std::size_t PatternLength = 1457645;
constexpr const char* PatternDigest = "93c7c2b145871b9b10e6b7ab6587b3ad5177f1944d2b13a43669c6ae4bd7d173";

std::string DigestOf(const std::string& text)
{
    Sha256 digest;
    digest.Update(text.data(), text.size());
    return HexDigits(digest.Finish());
}

TEST(Sha256, GivesTheStandardsDigestsOfKnownTexts)
{
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigestOf(c.text), c.digest) << "length " << c.text.size();
}

TEST(Sha256, GivesTheSameDigestHoweverTheBytesAreCutUp)
{
    const Bytes bytes = PatternBytes(PatternLength);
    // Around the 64-byte block, odd primes, and a whole piece with one byte left over.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65},
                                    std::size_t{4093}, std::size_t{65536}, std::size_t{999983},
                                    std::size_t{1457644}, PatternLength}) {
        Sha256 digest;
        for (std::size_t done = 0; done < bytes.size(); done += chunk)
            digest.Update(bytes.data() + done, std::min(chunk, bytes.size() - done));
        EXPECT_EQ(HexDigits(digest.Finish()), PatternDigest) << "chunks of " << chunk << " bytes";
    }
}

TEST(Sha256, StartsOverAfterFinish)
{
    Sha256 digest;
    digest.Update("abc", 3);
    digest.Finish();
    EXPECT_EQ(HexDigits(digest.Finish()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    digest.Update("ab", 2);
    digest.Update("c", 1);
    EXPECT_EQ(HexDigits(digest.Finish()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(HexDigits, AreLowerCaseTwoPerByteHighHalfFirst)
{
    Sha256Digest digest{};
    digest[0] = 0x0f;
    digest[1] = 0xa0;
    digest[31] = 0xff;
    EXPECT_EQ(HexDigits(digest), "0fa0" + std::string(58, '0') + "ff");
}

#ifndef _WIN32
// The recorded digest above is sha256sum's own, not this library's.
TEST(Sha256, AgreesWithSha256sumOnTheSameBytes)
{
    TempDesktop folder;
    const std::string path = folder.Root() + "/pattern.bin";
    WriteHostFile(path, PatternBytes(PatternLength));
    const CommandResult result = RunCommand("sha256sum " + ShellQuoted(path));
    ASSERT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output.substr(0, 64), PatternDigest);
}
#endif

}  // namespace
