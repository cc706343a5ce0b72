#pragma once
// A temporary desktop, recording report targets and the paths of a split's output.

#include <gtest/gtest.h>

#include <filesystem>

#include "ModKestrovane.h"
#include "TempDesktop.h"
#include "TestFiles.h"

inline constexpr const char* SplitFailedPrompt = "Split Files Failed  or \r\n You did not choose a file";
inline constexpr const char* JoinFailedPrompt = "The file could not be located or \r\n You did not choose a file";
inline constexpr const char* JoinedStatus = "The Files have been successfully joined";
inline constexpr std::size_t Capacity = 1457644;

class EngineTest : public ::testing::Test {
protected:
    std::string MakeSource(const std::string& name, const Bytes& content)
    {
        const std::string path = desktop.Root() + "/" + name;
        WriteHostFile(path, content);
        return path;
    }

    ModKestrovane::Outcome Split(const std::string& hostPath, ProgressObserver* progress = nullptr)
    {
        return outcome = ModKestrovane::SplitIntoPieces(hostPath.empty() ? "" : WindowsPath(hostPath), label, boxes,
                                                        progress);
    }

    ModKestrovane::Outcome Join(const std::string& hostPath, ProgressObserver* progress = nullptr)
    {
        return outcome = ModKestrovane::JoinPieces(hostPath.empty() ? "" : WindowsPath(hostPath), label, boxes,
                                                   progress);
    }

    std::string Output(const std::string& name) const { return desktop.OutputFolder() + "/" + name; }
    std::string Piece(const std::string& name, int number) const
    {
        return Output(name) + " Disk " + std::to_string(number);
    }

    // The sizes of "name Disk 1", "name Disk 2", ... up to the first missing one, in folder.
    static std::vector<std::uintmax_t> PieceSizes(const std::string& basePath)
    {
        std::vector<std::uintmax_t> sizes;
        for (int n = 1; HostFileExists(basePath + " Disk " + std::to_string(n)); ++n)
            sizes.push_back(std::filesystem::file_size(basePath + " Disk " + std::to_string(n)));
        return sizes;
    }

    static Bytes Concatenated(const std::string& basePath)
    {
        Bytes all;
        for (int n = 1; HostFileExists(basePath + " Disk " + std::to_string(n)); ++n) {
            const Bytes piece = ReadHostFile(basePath + " Disk " + std::to_string(n));
            all.insert(all.end(), piece.begin(), piece.end());
        }
        return all;
    }

    // Copies the empty file and its pieces into a fresh folder, as a user moving diskettes would.
    std::string CopyToOtherMachine(const std::string& name)
    {
        const std::string folder = desktop.Root() + "/other";
        std::filesystem::create_directories(folder);
        for (const auto& entry : std::filesystem::directory_iterator(desktop.OutputFolder()))
            if (entry.path().filename().string().rfind(name, 0) == 0)
                std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        return folder + "/" + name;
    }

    // Exactly one warning box with that prompt and title and a reason that holds the given words,
    // and that text left on the status label; the outcome says the same reason.
    void ExpectFailureReport(const char* prompt, const char* title, const char* status, const std::string& reason)
    {
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].prompt, prompt);
        EXPECT_EQ(boxes.shown[0].style, MsgBoxStyle::Exclamation);
        EXPECT_EQ(boxes.shown[0].title, title);
        EXPECT_FALSE(boxes.shown[0].reason.empty());
        EXPECT_NE(boxes.shown[0].reason.find(reason), std::string::npos) << boxes.shown[0].reason;
        // A reason names the file a person knows, never one of the program's own temporary names.
        EXPECT_EQ(boxes.shown[0].reason.find("~kv"), std::string::npos) << boxes.shown[0].reason;
        EXPECT_EQ(label.Text(), status);
        EXPECT_FALSE(outcome.done);
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_EQ(outcome.reason, boxes.shown[0].reason);
    }
    void ExpectSplitFailureReport(const std::string& reason = "")
    {
        ExpectFailureReport(SplitFailedPrompt, "Split Failed", "", reason);
    }
    void ExpectJoinFailureReport(const std::string& reason = "")
    {
        ExpectFailureReport(JoinFailedPrompt, "Join Failed", "Join Files Failed", reason);
    }

    TempDesktop desktop;
    RecordingLabel label;
    RecordingMessageBoxes boxes;
    ModKestrovane::Outcome outcome;  // of the last Split or Join
};
