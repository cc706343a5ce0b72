#pragma once
// The diskette mode driven as a person drives it: each question answered, and the "diskette"
// in the drive swapped in between. The drive is a link that points at the diskette in it: a
// folder of its own for each diskette (or a small tmpfs, for a full one), or nothing at all.
// Each diskette's files can then be copied onto a fresh FAT12 image of a 1.44 MB diskette, where
// they must fit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "CommandLine.h"
#include "DisketteCommands.h"
#include "DisketteFaults.h"
#include "Interruption.h"
#include "DisketteJoin.h"
#include "DisketteSplit.h"
#include "FaultInjection.h"
#include "FlippingDrive.h"
#include "RunCommand.h"
#include "SmallDisk.h"
#include "TempDesktop.h"
#include "TestFiles.h"

namespace fs = std::filesystem;
using Answer = DisketteDrive::Answer;

namespace {

constexpr std::int64_t Full = ModKestrovane::PieceCapacity;

// The person at the drive: at each question a step puts a diskette in (or takes it out) and
// answers. Every question and every line told is kept.
class ScriptedDrive : public DisketteDrive {
public:
    using Step = std::function<Answer()>;
    explicit ScriptedDrive(std::string drive) : m_drive(std::move(drive)) {}

    void Then(Step step) { m_steps.push_back(std::move(step)); }
    // A step that puts that folder in the drive and presses Enter.
    Step Insert(const std::string& diskette)
    {
        return [this, diskette] {
            PutIn(diskette);
            return Answer::Ready;
        };
    }
    void PutIn(const std::string& diskette)
    {
        const std::string link = m_drive + ".new";
        fs::remove(link);
        fs::create_symlink(diskette, link);
        fs::rename(link, m_drive);
    }

    Answer Ask(const std::string& request) override
    {
        asked.push_back(request);
        if (m_next >= m_steps.size())
            return Answer::EndOfInput;
        return m_steps[m_next++]();
    }
    // A question to confirm is answered by the next step, as a question for a diskette is.
    Answer Confirm(const std::string& question) override
    {
        confirmed.push_back(question);
        if (m_next >= m_steps.size())
            return Answer::EndOfInput;
        return m_steps[m_next++]();
    }
    void Tell(const std::string& line) override { told.push_back(line); }

    std::vector<std::string> asked;
    std::vector<std::string> confirmed;
    std::vector<std::string> told;

private:
    std::string m_drive;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
};

// A file taken from one diskette to another: no rename crosses from one volume to another.
inline void MoveFile(const std::string& from, const std::string& to)
{
    fs::copy_file(from, to);
    fs::remove(from);
}

inline std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    if (fs::exists(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
    return names;
}

// The files of a diskette copied onto a fresh FAT12 image: whether they all fit.
inline bool FitsOnAFatDiskette(const std::string& folder, const std::string& image, std::string& why)
{
    const std::string tools = "PATH=\"$PATH:/sbin:/usr/sbin\" ";
    fs::remove(image);
    CommandResult made = RunCommand(tools + "mkfs.fat -C -F 12 " + ShellQuoted(image) + " 1440 2>&1");
    if (made.exitStatus != 0) {
        why = made.output;
        return false;
    }
    for (const std::string& name : NamesIn(folder)) {
        const CommandResult copied = RunCommand("mcopy -i " + ShellQuoted(image) + " " + ShellQuoted(folder + "/" + name)
                                                + " ::" + ShellQuoted(name) + " 2>&1");
        if (copied.exitStatus != 0) {
            why = name + ": " + copied.output;
            return false;
        }
    }
    return true;
}

inline bool HaveFatTools()
{
    return RunCommand("PATH=\"$PATH:/sbin:/usr/sbin\" command -v mkfs.fat >/dev/null && command -v mcopy >/dev/null")
               .exitStatus
           == 0;
}

// A fresh FAT12 image of a 1.44 MB diskette, mounted with fusefat on a folder of its own while
// the object lives; afterwards the image itself tells what the diskette holds (mdir).
class FatDiskette {
public:
    FatDiskette(const std::string& root, const std::string& name)
        : m_image(root + "/" + name + ".img")
        , m_folder(root + "/" + name)
    {
        fs::create_directory(m_folder);
        const CommandResult made = RunCommand("PATH=\"$PATH:/sbin:/usr/sbin\" mkfs.fat -C -F 12 " + ShellQuoted(m_image)
                                              + " 1440 >/dev/null 2>&1 && fusefat -o rw+ " + ShellQuoted(m_image) + " "
                                              + ShellQuoted(m_folder) + " 2>&1");
        m_mounted = made.exitStatus == 0;
        m_why = made.output;
    }
    ~FatDiskette() { Unmount(); }
    FatDiskette(const FatDiskette&) = delete;
    FatDiskette& operator=(const FatDiskette&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& Why() const { return m_why; }
    const std::string& Folder() const { return m_folder; }
    void Unmount()
    {
        if (m_mounted)
            RunCommand("fusermount -u " + ShellQuoted(m_folder) + " 2>&1");
        m_mounted = false;
    }
    // The long names of the files on the image, one a line, as mtools lists them.
    std::set<std::string> NamesOnImage() const
    {
        std::set<std::string> names;
        const CommandResult listed = RunCommand("mdir -b -i " + ShellQuoted(m_image) + " :: 2>/dev/null");
        std::size_t start = 0;
        while (start < listed.output.size()) {
            const std::size_t end = listed.output.find('\n', start);
            std::string line = listed.output.substr(start, end - start);
            if (line.rfind("::/", 0) == 0)
                names.insert(line.substr(3));
            start = end == std::string::npos ? listed.output.size() : end + 1;
        }
        return names;
    }

private:
    std::string m_image;
    std::string m_folder;
    bool m_mounted = false;
    std::string m_why;
};

class DisketteMode : public ::testing::Test {
protected:
    DisketteMode()
        : drive(desktop.Root() + "/drive")
    {
        place.path = WindowsPath(desktop.Root()) + "\\drive";
        place.shown = "the drive";
    }

    // Diskettes are volumes of their own, mounted: a tmpfs each, which needs root (as CI runs).
    void SetUp() override
    {
        if (!SmallDisk(1474560).Available())
            GTEST_SKIP() << "no tmpfs can be mounted here (root only): a diskette is a mounted volume";
    }

    // A fresh, empty diskette, with room to spare (4 MiB), mounted on a folder of that name.
    std::string Diskette(const std::string& name, std::size_t bytes = 4 << 20)
    {
        const std::string folder = Folder(name);
        mounted.push_back(std::make_unique<SmallDisk>(folder, bytes));
        EXPECT_TRUE(mounted.back()->Available()) << folder;
        return folder;
    }

    // A plain folder: where a join's file goes, or an empty mount point.
    std::string Folder(const std::string& name)
    {
        const std::string folder = desktop.Root() + "/" + name;
        fs::create_directory(folder);
        return folder;
    }

    std::string Source(std::int64_t length, std::uint32_t seed = 1)
    {
        const std::string path = desktop.Root() + "/report.doc";
        WriteHostFile(path, PatternBytes(static_cast<std::size_t>(length), seed));
        return path;
    }

    ModKestrovane::Outcome Split(const std::string& source, int recoveryPieces = 0)
    {
        return SplitOntoDiskettes(WindowsPath(source), place, label, drive, recoveryPieces);
    }

    ModKestrovane::Outcome Join(const std::string& container)
    {
        return JoinFromDiskettes(WindowsPath(container), place, label, boxes, nullptr, drive);
    }

    bool Told(const std::string& line) const
    {
        return std::find(drive.told.begin(), drive.told.end(), line) != drive.told.end();
    }

    TempDesktop desktop;
    std::vector<std::unique_ptr<SmallDisk>> mounted;  // unmounted before the desktop goes
    ScriptedDrive drive;
    DiskettePlace place;
    RecordingLabel label;
    RecordingMessageBoxes boxes;
};

}  // namespace
