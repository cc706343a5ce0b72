/*
 * Builds the three message texts when the object is made. Each text is written as a list of lines
 * that JoinLines turns into one string, so a line can be added or removed without touching any
 * separators.
 */
#include "clsMessage.h"

#include <initializer_list>

namespace {

// Puts CR LF before every line but the first, so none trails: "a", "b" gives a CR LF b, and an
// empty list gives an empty string. Entries must not be null.
std::string JoinLines(std::initializer_list<const char*> lines)
{
    std::string text;
    // A flag rather than a test for empty text, which would drop the break after a blank first
    // line.
    bool first = true;
    for (const char* line : lines) {
        if (!first)
            text += "\r\n";
        text += line;
        first = false;
    }
    return text;
}

}  // namespace

// The initializers follow the order in which clsMessage.h declares the members. Each entry needs
// its comma: the compiler joins two neighbouring literals without one into a single line. Spaces
// at the start or end of an entry are kept in the text.
clsMessage::clsMessage()
    : msgJoin(JoinLines({
          "Choose the File with NO!! disk Number",
          "in the directory where the split files are stored",
          "This is the empty file in which the Split files will be Joined",
      })),
      msgSplit(JoinLines({
          "Select any file and Vellacore will split it",
          "into 1.44MB files that can be copied to floppy disks and ",
          // "transfured" is the text's own spelling: keep it.
          "then rejoined when transfured to another machine.",
          "The split files will be copied to your desktop in",
          "the folder named Kestrovane1",
      })),
      msgInstructions(JoinLines({
          "   The Vellacore utility was created to enable the",
          "user to split any type of file into multiple segments that will fit on",
          "the standard 1.44MB floppy diskette. These files can then be copied to",
          "individual diskettes and transported to another machine and reassembled",
          "in order to create a duplicate of the original file.",
          " ",
          "   To split a file simply press the Split button and navigate to the file",
          "of your choice. Click on the file and the Vellacore will split the file into",
          "the required number of segments and copy them to a directory called Kestrovane1",
          "that is created on your desktop.  The files will be named with the original file",
          "name and extension appended with the extension Disk1,Disk2 etcetera.  An empty file",
          "with the original file name will also be created and will be used in the rejoin",
          "procedure.  Copy each of the these files to an individual floppy diskette including",
          "the empty file (The one without the disk extension) which can be copied to any of the",
          "diskettes",
          "",
          "   To rejoin the files install a copy of the Vellacore on the machine where you want",
          "to join the files.  Copy each file including the empty file to a directory of",
          // "navegate" is the text's own spelling: keep it.
          "your choice.  Click on the Join button and navegate to the directory that contains",
          "the split files.  Click on the empty file and your files will joined using the empty file",
          "as a container. I hope that this utility comes in handy.",
          "Comments can be sent to  kestrovane@example.org",
          "",
          "      THE KESTROVANE TEAM",
      }))
{
}
