// The three fixed texts, each against its whole text written out: every word, space and
// misspelling, and CR LF between lines with none at the end.
#include "clsMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Cuts a text at each CR LF and drops the breaks, so that the tests on single properties can pick
// a line by its zero-based index, while the parameterised test compares each text whole. The
// result has at least one entry: an empty text gives one empty line, and a text ending in CR LF
// would give an empty last line. A CR or an LF on its own does not split and stays in its line.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // For "a\r\nb" the first search gives 1, so "a" is stored and start becomes 3; the next search
    // gives npos and ends the loop with "b" still to be stored.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    // The last line has no CR LF after it, so the loop never stores it. After a final break start
    // equals the text's length, where substr gives an empty string and does not throw.
    lines.push_back(text.substr(start));
    return lines;
}

struct TextCase {
    const char* member;
    // A pointer to a data member, so one test body can read whichever text the row names.
    std::string clsMessage::*text;
    const char* expected;
};

// GoogleTest finds this overload through the row's namespace and shows the member's name for a
// parameter; without it the struct would be printed as raw bytes.
void PrintTo(const TextCase& row, std::ostream* out)
{
    *out << row.member;
}

// The instantiated rows run under the suite name clsMessage/MessageTexts, so they stay apart from
// the plain tests below that also say MessageTexts.
class MessageTexts : public testing::TestWithParam<TextCase> {};

TEST_P(MessageTexts, AreTheirTextToTheLetter)
{
    const TextCase& row = GetParam();
    // The temporary object lives until the whole statement ends, so the string that the member
    // pointer selects is still there while it is compared.
    EXPECT_EQ(clsMessage().*row.text, row.expected);
}

// The last argument names each run after its member, which must therefore be unique among the rows
// and hold only characters that a test name allows.
INSTANTIATE_TEST_SUITE_P(
    clsMessage, MessageTexts,
    testing::Values(
        TextCase{"msgJoin", &clsMessage::msgJoin,
                 "Choose the File with NO!! disk Number\r\n"
                 "in the directory where the split files are stored\r\n"
                 "This is the empty file in which the Split files will be Joined"},
        TextCase{"msgSplit", &clsMessage::msgSplit,
                 "Select any file and Vellacore will split it\r\n"
                 "into 1.44MB files that can be copied to floppy disks and \r\n"
                 "then rejoined when transfured to another machine.\r\n"
                 "The split files will be copied to your desktop in\r\n"
                 "the folder named Kestrovane1"},
        TextCase{"msgInstructions", &clsMessage::msgInstructions,
                 "   The Vellacore utility was created to enable the\r\n"
                 "user to split any type of file into multiple segments that will fit on\r\n"
                 "the standard 1.44MB floppy diskette. These files can then be copied to\r\n"
                 "individual diskettes and transported to another machine and reassembled\r\n"
                 "in order to create a duplicate of the original file.\r\n"
                 " \r\n"
                 "   To split a file simply press the Split button and navigate to the file\r\n"
                 "of your choice. Click on the file and the Vellacore will split the file into\r\n"
                 "the required number of segments and copy them to a directory called Kestrovane1\r\n"
                 "that is created on your desktop.  The files will be named with the original file\r\n"
                 "name and extension appended with the extension Disk1,Disk2 etcetera.  An empty file\r\n"
                 "with the original file name will also be created and will be used in the rejoin\r\n"
                 "procedure.  Copy each of the these files to an individual floppy diskette including\r\n"
                 "the empty file (The one without the disk extension) which can be copied to any of the\r\n"
                 "diskettes\r\n"
                 "\r\n"
                 "   To rejoin the files install a copy of the Vellacore on the machine where you want\r\n"
                 "to join the files.  Copy each file including the empty file to a directory of\r\n"
                 "your choice.  Click on the Join button and navegate to the directory that contains\r\n"
                 "the split files.  Click on the empty file and your files will joined using the empty file\r\n"
                 "as a container. I hope that this utility comes in handy.\r\n"
                 "Comments can be sent to  kestrovane@example.org\r\n"
                 "\r\n"
                 "      THE KESTROVANE TEAM"}),
    [](const testing::TestParamInfo<TextCase>& row) { return std::string(row.param.member); });

// What the texts keep on purpose, one property at a time, so that a failure names what was lost.
TEST(MessageTexts, KeepTheirSpacesAndWording)
{
    const clsMessage message;
    const std::vector<std::string> split = LinesOf(message.msgSplit);
    // The space after "and" stands before the CR LF, where an editor that trims line ends would
    // lose it.
    EXPECT_EQ(split[1], "into 1.44MB files that can be copied to floppy disks and ");
    EXPECT_EQ(split[4], "the folder named Kestrovane1");

    const std::vector<std::string> join = LinesOf(message.msgJoin);
    EXPECT_EQ(join[0], "Choose the File with NO!! disk Number");

    const std::vector<std::string> lines = LinesOf(message.msgInstructions);
    EXPECT_EQ(lines[0], "   The Vellacore utility was created to enable the");
    EXPECT_EQ(lines[5], " ");
    EXPECT_EQ(lines[15], "");
    EXPECT_EQ(lines[22], "");
    // These numbers count lines from 1, hence the - 1 for the index. Each of these lines has a
    // sentence ending inside it, followed by two spaces.
    for (const int lineNumber : {10, 11, 13, 18, 19, 20})
        EXPECT_NE(lines[static_cast<std::size_t>(lineNumber - 1)].find(".  "), std::string::npos) << "line " << lineNumber;
    // Position 3 within the first four characters means exactly three spaces and then something
    // else; a fourth space would give npos.
    for (const int lineNumber : {1, 7, 17})
        EXPECT_EQ(lines[static_cast<std::size_t>(lineNumber - 1)].substr(0, 4).find_first_not_of(' '), 3u)
            << "line " << lineNumber << " opens a paragraph with three spaces";
}

TEST(MessageTexts, EndWithAContactLineAndASignatureInCapitals)
{
    const std::vector<std::string> lines = LinesOf(clsMessage().msgInstructions);
    // Fatal on a mismatch, because indexes 21 and 23 are read below without a check.
    ASSERT_EQ(lines.size(), 24u);
    const std::string contactPrefix = "Comments can be sent to  ";
    // Also fatal: a line shorter than the prefix would make the next substr throw.
    ASSERT_EQ(lines[21].substr(0, contactPrefix.size()), contactPrefix);
    const std::string address = lines[21].substr(contactPrefix.size());
    EXPECT_NE(address.find('@'), std::string::npos) << address;
    EXPECT_EQ(address.find(' '), std::string::npos) << address;

    const std::string& signature = lines[23];
    // Ensures that signature[6], the first character after the six spaces, is really there.
    ASSERT_GT(signature.size(), 6u);
    EXPECT_EQ(signature.substr(0, 6), "      ");
    EXPECT_NE(signature[6], ' ');
    // Rejects only the letters a to z, so the spaces between the words pass.
    for (const char c : signature)
        EXPECT_FALSE(c >= 'a' && c <= 'z') << signature;
}

}  // namespace
