// A file written to a diskette is read back from the medium, not from what the system's cache
// remembers of it: on a drive that reads back wrong (FlippingDrive.h) the read back shows the
// fault, while the same write to a sound folder reads back as written.
#include <gtest/gtest.h>

#include "FileLayer.h"
#include "FlippingDrive.h"
#include "TempDesktop.h"
#include "TestFiles.h"

using namespace FileLayer;

namespace {

// Writes the bytes to a new file, flushes it, and reads it back through ReadBackFromMedium.
Bytes WrittenAndReadBack(const std::string& hostPath, const Bytes& bytes)
{
    const std::string path = WindowsPath(hostPath);
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << ErrorText(GetLastError());
    DWORD written = 0;
    EXPECT_NE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr), 0);
    EXPECT_NE(FlushFileBuffers(file), 0);
    Bytes back(bytes.size() + 1);
    DWORD got = 0;
    EXPECT_NE(ReadBackFromMedium(file, path.c_str(), back.data(), static_cast<DWORD>(back.size()), &got), 0)
        << ErrorText(GetLastError());
    EXPECT_NE(CloseHandle(file), 0);
    back.resize(got);
    return back;
}

TEST(ReadBack, ComesFromTheMediumSoADriveThatReadsBackWrongIsSeen)
{
    const Bytes bytes = PatternBytes(200000);
    const TempDesktop desktop;
    EXPECT_TRUE(WrittenAndReadBack(desktop.Root() + "/sound.bin", bytes) == bytes);

    FlippingDrive drive;
    if (!drive.Available())
        GTEST_SKIP() << "no drive that reads back wrong can be mounted here: " << drive.Why();
    EXPECT_EQ(MediumAt(WindowsPath(drive.Folder())), MediumState::Mounted);
    Bytes flipped = bytes;
    flipped[0] = static_cast<unsigned char>(~flipped[0]);
    EXPECT_TRUE(WrittenAndReadBack(drive.Folder() + "/piece.tmp", bytes) == flipped);
    EXPECT_TRUE(ReadHostFile(drive.Backing() + "/piece.tmp") == bytes);  // written as it was given
}

TEST(ReadBack, ADriveThatReadsOneNameWrongReadsTheOthersRight)
{
    FlippingDrive drive(" Disk 2");
    if (!drive.Available())
        GTEST_SKIP() << "no drive that reads back wrong can be mounted here: " << drive.Why();
    const Bytes bytes = PatternBytes(5000);
    EXPECT_TRUE(WrittenAndReadBack(drive.Folder() + "/report.doc Disk 1", bytes) == bytes);
    EXPECT_FALSE(WrittenAndReadBack(drive.Folder() + "/report.doc Disk 2", bytes) == bytes);
    EXPECT_TRUE(ReadHostFile(drive.Backing() + "/report.doc Disk 2") == bytes);
}

}  // namespace
