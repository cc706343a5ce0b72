// The three fixed texts: their lines, lengths and line breaks.
#include "clsMessage.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// A line whose length is ours to choose: the contact address and the signature name.
constexpr std::size_t OurLength = std::numeric_limits<std::size_t>::max();

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

struct TextCase {
    const char* member;
    std::string clsMessage::*text;
    std::size_t length;  // OurLength when a line of it is ours
    std::vector<std::size_t> lineLengths;
};

void PrintTo(const TextCase& row, std::ostream* out)
{
    *out << row.member;
}


class MessageTexts : public testing::TestWithParam<TextCase> {};

TEST_P(MessageTexts, HaveTheirLinesWithCrLfBetweenAndNoneAtTheEnd)
{
    const TextCase& expected = GetParam();
    const std::string text = clsMessage().*expected.text;
    if (expected.length != OurLength) {
        EXPECT_EQ(text.size(), expected.length);
    }
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
    // No CR or LF stands alone.
    std::string withoutBreaks = text;
    for (std::size_t at = withoutBreaks.find("\r\n"); at != std::string::npos; at = withoutBreaks.find("\r\n"))
        withoutBreaks.erase(at, 2);
    EXPECT_EQ(withoutBreaks.find_first_of("\r\n"), std::string::npos);

    const std::vector<std::string> lines = LinesOf(text);
    ASSERT_EQ(lines.size(), expected.lineLengths.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (expected.lineLengths[i] != OurLength) {
            EXPECT_EQ(lines[i].size(), expected.lineLengths[i]) << "line " << i + 1 << ": \"" << lines[i] << "\"";
        }
    }
}

// Line lengths as the windows' texts fix them. Lines 22 and 24 of the instructions hold our
// contact address and signature name; their fixed parts are checked below.
INSTANTIATE_TEST_SUITE_P(
    clsMessage, MessageTexts,
    testing::Values(TextCase{"msgJoin", &clsMessage::msgJoin, 152, {37, 49, 62}},
                    TextCase{"msgSplit", &clsMessage::msgSplit, 234, {43, 57, 49, 49, 28}},
                    TextCase{"msgInstructions",
                             &clsMessage::msgInstructions,
                             OurLength,
                             {50, 70, 70, 71, 52, 1, 73, 76, 79, 80, 83, 79, 83, 85, 9, 0, 84, 77, 82, 89, 56,
                              OurLength, 0, OurLength}}),
    [](const testing::TestParamInfo<TextCase>& row) { return std::string(row.param.member); });

TEST(MessageTexts, KeepTheirSpacesAndWording)
{
    const clsMessage message;
    const std::vector<std::string> split = LinesOf(message.msgSplit);
    EXPECT_EQ(split[1], "into 1.44MB files that can be copied to floppy disks and ");
    EXPECT_EQ(split[4], "the folder named Kestrovane1");

    const std::vector<std::string> join = LinesOf(message.msgJoin);
    EXPECT_EQ(join[0], "Choose the File with NO!! disk Number");

    const std::vector<std::string> lines = LinesOf(message.msgInstructions);
    EXPECT_EQ(lines[0], "   The Vellacore utility was created to enable the");
    EXPECT_EQ(lines[5], " ");
    EXPECT_EQ(lines[15], "");
    EXPECT_EQ(lines[22], "");
    for (const int lineNumber : {10, 11, 13, 18, 19, 20})
        EXPECT_NE(lines[static_cast<std::size_t>(lineNumber - 1)].find(".  "), std::string::npos) << "line " << lineNumber;
    for (const int lineNumber : {1, 7, 17})
        EXPECT_EQ(lines[static_cast<std::size_t>(lineNumber - 1)].substr(0, 4).find_first_not_of(' '), 3u)
            << "line " << lineNumber << " opens a paragraph with three spaces";
}

TEST(MessageTexts, EndWithAContactLineAndASignatureInCapitals)
{
    const std::vector<std::string> lines = LinesOf(clsMessage().msgInstructions);
    ASSERT_EQ(lines.size(), 24u);
    const std::string contactPrefix = "Comments can be sent to  ";
    ASSERT_EQ(lines[21].substr(0, contactPrefix.size()), contactPrefix);
    const std::string address = lines[21].substr(contactPrefix.size());
    EXPECT_NE(address.find('@'), std::string::npos) << address;
    EXPECT_EQ(address.find(' '), std::string::npos) << address;

    const std::string& signature = lines[23];
    ASSERT_GT(signature.size(), 6u);
    EXPECT_EQ(signature.substr(0, 6), "      ");
    EXPECT_NE(signature[6], ' ');
    for (const char c : signature)
        EXPECT_FALSE(c >= 'a' && c <= 'z') << signature;
}

TEST(MessageTexts, AreEqualInEveryInstance)
{
    const clsMessage first;
    const clsMessage second;
    EXPECT_EQ(first.msgJoin, second.msgJoin);
    EXPECT_EQ(first.msgSplit, second.msgSplit);
    EXPECT_EQ(first.msgInstructions, second.msgInstructions);
}

}  // namespace
