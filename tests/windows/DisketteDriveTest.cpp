// A diskette on Windows is the root of a drive for removable media that holds one: a hard
// disk, a folder and a letter without a drive are none. (A floppy drive with and without a
// diskette needs a prefix whose drives are set for it: diskette-drives-under-wine.sh.) The
// system's own error boxes stay away while a diskette run holds them back.
#include <gtest/gtest.h>

#include "FileLayer.h"

#include <windows.h>

#include "TempDesktop.h"
#include "TestFiles.h"

namespace fl = FileLayer;

namespace {

// The error mode as it is now (SetErrorMode gives the one it replaces; GetErrorMode is later
// than Windows 2000).
UINT ErrorModeNow()
{
    const UINT mode = SetErrorMode(0);
    SetErrorMode(mode);
    return mode;
}

// A drive letter that names no drive here, from the end of the alphabet.
std::string UnusedLetter()
{
    const DWORD drives = GetLogicalDrives();
    for (char letter = 'Y'; letter > 'C'; --letter)
        if ((drives & (1u << (letter - 'A'))) == 0)
            return std::string(1, letter) + ":";
    return {};
}

TEST(DisketteDrive, AHardDiskAFolderAndALetterWithoutADriveHoldNoDiskette)
{
    const TempDesktop desktop;
    const std::string unused = UnusedLetter();
    ASSERT_FALSE(unused.empty());
    const struct {
        std::string place;
        fl::MediumState state;
    } cases[] = {
        {"C:", fl::MediumState::NotRemovable},
        {"c:\\", fl::MediumState::NotRemovable},
        {"C:\\Windows", fl::MediumState::NoDrive},
        {WindowsPath(desktop.Root()), fl::MediumState::NoDrive},
        {unused, fl::MediumState::NoDrive},
        {unused + "\\", fl::MediumState::NoDrive},
        {"", fl::MediumState::NoDrive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(fl::MediumAt(c.place), c.state);
    }
}

TEST(DisketteDrive, NoSystemErrorBoxesWhileTheGuardLivesNorAfterTheCallsThatSetTheirOwn)
{
    const UINT before = SetErrorMode(SEM_NOGPFAULTERRORBOX);
    {
        const fl::NoSystemErrorBoxes quietly;
        EXPECT_EQ(ErrorModeNow(), UINT{SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS});
        // The calls that hold the boxes back for themselves leave the run's setting as it was.
        fl::FreeSpace("C:");
        fl::MediumAt("C:");
        EXPECT_EQ(ErrorModeNow(), UINT{SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS});
    }
    EXPECT_EQ(ErrorModeNow(), UINT{SEM_NOGPFAULTERRORBOX});
    fl::MediumAt("C:");
    EXPECT_EQ(ErrorModeNow(), UINT{SEM_NOGPFAULTERRORBOX});
    SetErrorMode(before);
}

}  // namespace
