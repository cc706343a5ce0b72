// A diskette is a volume mounted at the place, never the folder below it: a plain folder (an
// empty mount point, a diskette the person forgot to mount) is told apart from a mounted
// volume, through a link too, and a place that cannot be looked at is an error with its reason.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>

#include "FaultInjection.h"
#include "FileLayer.h"
#include "RunCommand.h"
#include "SmallDisk.h"
#include "TempDesktop.h"
#include "TestFiles.h"

using namespace FileLayer;
namespace fs = std::filesystem;

namespace {

class DisketteMount : public ::testing::Test {
protected:
    std::string Host(const std::string& name) const { return desktop.Root() + "/" + name; }
    std::string Folder(const std::string& name) const
    {
        fs::create_directories(Host(name));
        return Host(name);
    }
    std::string Link(const std::string& name, const std::string& target) const
    {
        fs::create_symlink(target, Host(name));
        return Host(name);
    }
    static MediumState At(const std::string& hostPath) { return MediumAt(WindowsPath(hostPath)); }

    TempDesktop desktop;
};

TEST_F(DisketteMount, APlainFolderHoldsNoDisketteAndAMountedVolumeDoesThroughALinkToo)
{
    const std::string plain = Folder("floppy");
    EXPECT_EQ(At(plain), MediumState::NothingMounted);
    EXPECT_EQ(At(Link("to-plain", plain)), MediumState::NothingMounted);
    EXPECT_EQ(At("/"), MediumState::Mounted);  // its own parent, and a mount point all the same

    SmallDisk diskette(1474560);
    if (!diskette.Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (root only)";
    EXPECT_EQ(At(diskette.Folder()), MediumState::Mounted);
    EXPECT_EQ(At(Link("drive", diskette.Folder())), MediumState::Mounted);
    fs::create_directory(diskette.Folder() + "/sub");
    EXPECT_EQ(At(diskette.Folder() + "/sub"), MediumState::NothingMounted);
    EXPECT_EQ(At(Link("to-sub", diskette.Folder() + "/sub")), MediumState::NothingMounted);
}

// A folder of the same volume mounted over another (a bind mount) has its parent's device:
// the system's list of mounts tells, which writes a space, a tab and a backslash in a name as
// octal escapes.
TEST_F(DisketteMount, ABindMountOfTheSameVolumeIsFoundInTheListOfMounts)
{
    const std::string source = Folder("backing");
    for (const std::string name : {"bound", "a b\tc\\d", "with\\134escape"}) {
        SCOPED_TRACE(name);
        const std::string target = Folder(name);
        if (mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "no bind mount can be made here (root only)";
        EXPECT_EQ(At(target), MediumState::Mounted);
        EXPECT_EQ(At(Folder(name + "/inner")), MediumState::NothingMounted);
        umount2(target.c_str(), MNT_DETACH);
        EXPECT_EQ(At(target), MediumState::NothingMounted);
    }
}

// A 1.44 MB FAT12 image mounted with fusefat: a FUSE volume, which tells no free space.
TEST_F(DisketteMount, AFatDisketteMountedThroughFuseIsADiskette)
{
    const std::string tools = "PATH=\"$PATH:/sbin:/usr/sbin\" ";
    if (RunCommand(tools + "command -v mkfs.fat >/dev/null && command -v fusefat >/dev/null").exitStatus != 0)
        GTEST_SKIP() << "mkfs.fat and fusefat (dosfstools, fusefat) are not installed";
    const std::string image = Host("diskette.img");
    const std::string folder = Folder("fat");
    const CommandResult mounted = RunCommand(tools + "mkfs.fat -C -F 12 " + ShellQuoted(image) + " 1440 >/dev/null 2>&1 && fusefat -o rw+ "
                                             + ShellQuoted(image) + " " + ShellQuoted(folder) + " 2>&1");
    if (mounted.exitStatus != 0)
        GTEST_SKIP() << "fusefat cannot mount a diskette image here: " << mounted.output;
    EXPECT_EQ(At(folder), MediumState::Mounted);
    EXPECT_FALSE(FreeSpace(WindowsPath(folder)).known);
    RunCommand("fusermount -u " + ShellQuoted(folder) + " 2>&1");
    EXPECT_EQ(At(folder), MediumState::NothingMounted);
}

TEST_F(DisketteMount, APlaceThatCannotBeLookedAtIsAnErrorWithItsReason)
{
    WriteHostFile(Host("file"), PatternBytes(10));
    const std::string folder = Folder("floppy");
    const struct {
        const char* what;
        std::string path;
        IoFault fault;
        const char* reason;
    } cases[] = {
        {"nothing there", Host("none"), IoFault::None, "No such file or directory"},
        {"a link that leads nowhere", Link("dangling", Host("none")), IoFault::None, "No such file or directory"},
        {"a file", Host("file"), IoFault::None, "Not a directory"},
        {"a folder that cannot be looked at", folder, IoFault::LookFails, "Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedIoFault fault(c.fault, 0, EveryCallAfter, c.fault == IoFault::LookFails ? "floppy" : nullptr);
        try {
            At(c.path);
            ADD_FAILURE() << "no error";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.Reason(), c.reason);
            EXPECT_EQ(error.Path(), WindowsPath(c.path));
        }
    }
}

}  // namespace
