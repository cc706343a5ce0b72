// SHA-256 of the system's library and of the program's own code (the one of Windows 2000 and XP
// before SP3, made to digest here on every system) against the standard's vectors, against
// sha256sum and against each other on random bytes, fed in pieces of every awkward length. Built
// for Linux and for Windows: the same bytes give the same digests on both.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

// Each test runs for the system's library (libcrypto, the CryptoAPI) and for the program's own code.
class EachSha256 : public testing::TestWithParam<Sha256Source> {};

std::string DigestOf(const std::string& text, Sha256Source source)
{
    Sha256 digest(source);
    digest.Update(text.data(), text.size());
    return HexDigits(digest.Finish());
}

TEST_P(EachSha256, GivesTheStandardsDigestsOfKnownTexts)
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
        // Around the padding's edges: 55 bytes leave room for the length in the block, 56 do not.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigestOf(c.text, GetParam()), c.digest) << "length " << c.text.size();
}

TEST_P(EachSha256, GivesTheSameDigestHoweverTheBytesAreCutUp)
{
    const Bytes bytes = PatternBytes(PatternLength);
    // Around the 64-byte block, odd primes, and a whole piece with one byte left over.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65},
                                    std::size_t{4093}, std::size_t{65536}, std::size_t{999983},
                                    std::size_t{1457644}, PatternLength}) {
        Sha256 digest(GetParam());
        for (std::size_t done = 0; done < bytes.size(); done += chunk)
            digest.Update(bytes.data() + done, std::min(chunk, bytes.size() - done));
        EXPECT_EQ(HexDigits(digest.Finish()), PatternDigest) << "chunks of " << chunk << " bytes";
    }
}

TEST_P(EachSha256, StartsOverAfterFinish)
{
    Sha256 digest(GetParam());
    digest.Update("abc", 3);
    digest.Finish();
    EXPECT_EQ(HexDigits(digest.Finish()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    digest.Update("ab", 2);
    digest.Update("c", 1);
    EXPECT_EQ(HexDigits(digest.Finish()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

INSTANTIATE_TEST_SUITE_P(Sha256, EachSha256, testing::Values(Sha256Source::SystemWhereItHasOne, Sha256Source::OwnCode),
                         [](const testing::TestParamInfo<Sha256Source>& source) {
                             return source.param == Sha256Source::OwnCode ? "OwnCode" : "SystemLibrary";
                         });

// The program's own code, held to the system's library on random bytes of random lengths, each
// fed in random pieces, and on the same bytes whole.
TEST(Sha256, TheOwnCodeGivesTheSystemLibrarysDigestOfRandomBytes)
{
    std::mt19937 generator(20260);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        const std::size_t length = round < 200 ? static_cast<std::size_t>(round) : generator() % 200000;
        std::string bytes(length, '\0');
        for (char& c : bytes)
            c = static_cast<char>(byte(generator));
        Sha256 system;
        Sha256 own(Sha256Source::OwnCode);
        for (std::size_t done = 0; done < length;) {
            const std::size_t piece = std::min<std::size_t>(length - done, generator() % 300);
            own.Update(bytes.data() + done, piece);
            done += piece;
        }
        system.Update(bytes.data(), length);
        EXPECT_EQ(HexDigits(own.Finish()), HexDigits(system.Finish())) << "length " << length;
    }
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
