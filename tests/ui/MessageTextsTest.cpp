// The three fixed texts, each against its whole text written out: every word, space and
// misspelling, and CR LF between lines with none at the end.
#include "clsMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
    const char* member;
    std::string clsMessage::*text;
    const char* expected;
};

void PrintTo(const TextCase& row, std::ostream* out)
{
    *out << row.member;
}

class MessageTexts : public testing::TestWithParam<TextCase> {};

TEST_P(MessageTexts, AreTheirTextToTheLetter)
{
    const TextCase& row = GetParam();
    EXPECT_EQ(clsMessage().*row.text, row.expected);
}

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

}  // namespace
