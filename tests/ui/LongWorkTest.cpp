// Long work from the main window on the headless backend: the progress window's title, lines
// and bar as a split and a join go on, a Cancel at a given diskette and what it leaves on the
// disk, input during the work that does nothing, and the event rules every backend shares.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "EventPolicy.h"
#include "HeadlessFormsFixture.h"
#include "HeadlessProgressWindow.h"
#include "LongWork.h"
#include "OpenFileDialog.h"
#include "ModKestrovane.h"

namespace {

using HeadlessUi::HeadlessScriptError;
using enum MsgBoxAnswer;

constexpr std::int64_t PieceBytes = ModKestrovane::PieceCapacity;
// Four pieces: three full ones and 1,000 bytes.
constexpr std::int64_t SourceBytes = 3 * PieceBytes + 1000;
constexpr auto Immediately = Toolkit::WorkTiming{std::chrono::milliseconds(0), std::chrono::milliseconds(0)};

std::vector<std::string> ProgressLines(const std::vector<std::string>& log)
{
    std::vector<std::string> lines;
    for (const std::string& line : log) {
        if (line.starts_with("Progress"))
            lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The main window over a source of four pieces, big.doc, whose progress window opens at once
// and changes at every report of the engine.
class LongWorkInTheWindow : public testing::Test {
protected:
    LongWorkInTheWindow()
    {
        WriteHostFile(SourceHostPath(), PatternBytes(static_cast<std::size_t>(SourceBytes)));
        backend().SetWorkTiming(Immediately);
    }

    HeadlessUi::HeadlessBackend& backend() { return forms.backend; }
    std::string SourceHostPath() const { return forms.desktop.Desktop() + "/big.doc"; }
    std::string EmptyFileHostPath() const { return forms.desktop.OutputFolder() + "/big.doc"; }

    void Split()
    {
        backend().AnswerMessageBox(Ok);
        backend().ChooseFile(SourceHostPath());
        forms.MainWindow().Click("cmdSplit");
    }

    void Join()
    {
        backend().AnswerMessageBox(Ok);
        backend().ChooseFile(EmptyFileHostPath());
        forms.MainWindow().Click("cmdJoin");
    }

    // Presses Cancel as soon as the progress window shows this line.
    void CancelAt(const std::string& piecesLine)
    {
        backend().DuringWork([this, piecesLine] {
            HeadlessUi::HeadlessProgressWindow* window = backend().OpenProgressWindow();
            if (window != nullptr && window->Report().piecesLine == piecesLine && !window->CancelPressed())
                window->PressCancel();
        });
    }

    HeadlessForms forms;
};

TEST_F(LongWorkInTheWindow, SplitShowsEachDiskAndTheBytesDoneThenCloses)
{
    backend().ClearLog();
    Split();
    EXPECT_EQ(ProgressLines(backend().Log()), (std::vector<std::string>{
                                                  R"(Progress Open "Splitting big.doc" "Disk 1 of 4" "0.0 of 4.2 MiB" 0)",
                                                  R"(Progress "Disk 2 of 4" "1.4 of 4.2 MiB" 333)",
                                                  R"(Progress "Disk 3 of 4" "2.8 of 4.2 MiB" 666)",
                                                  R"(Progress "Disk 4 of 4" "2.8 of 4.2 MiB" 666)",
                                                  R"(Progress "Disk 4 of 4" "4.2 of 4.2 MiB" 1000)",
                                                  "Progress Close",
                                              }));
    // The size report comes before the window, and the label is made visible once it has gone.
    const std::vector<std::string>& log = backend().Log();
    const auto opened = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("Progress Open"); });
    const auto closed = std::find(log.begin(), log.end(), "Progress Close");
    ASSERT_NE(opened, log.begin());
    // "selcted" is the size report's own spelling.
    EXPECT_EQ(opened[-1],
              R"(frmSplitJoin.Label1.Text "The length of the selcted file is 4373932 bytes\r\n This will require 3.00 Disks")");
    ASSERT_NE(closed + 1, log.end());
    EXPECT_EQ(closed[1], "frmSplitJoin.Label1.Visible true");
    EXPECT_EQ(backend().OpenProgressWindow(), nullptr);
    EXPECT_TRUE(HostFileExists(forms.desktop.OutputFolder() + "/big.doc Disk 4"));
}

TEST_F(LongWorkInTheWindow, JoinShowsEachDiskAndTheBytesDoneThenCloses)
{
    Split();
    backend().ClearLog();
    Join();
    EXPECT_EQ(ProgressLines(backend().Log()), (std::vector<std::string>{
                                                  R"(Progress Open "Joining big.doc" "Disk 1 of 4" "0.0 of 4.2 MiB" 0)",
                                                  R"(Progress "Disk 2 of 4" "1.4 of 4.2 MiB" 333)",
                                                  R"(Progress "Disk 3 of 4" "2.8 of 4.2 MiB" 666)",
                                                  R"(Progress "Disk 4 of 4" "4.2 of 4.2 MiB" 999)",
                                                  R"(Progress "Disk 4 of 4" "4.2 of 4.2 MiB" 1000)",
                                                  "Progress Close",
                                              }));
    EXPECT_EQ(forms.MainWindow().FindLabel("Label1").Text(), "The Files have been successfully joined");
    EXPECT_EQ(ReadHostFile(EmptyFileHostPath()), PatternBytes(static_cast<std::size_t>(SourceBytes)));
}

TEST_F(LongWorkInTheWindow, NoWindowForWorkShorterThanTheDelay)
{
    backend().SetWorkTiming(Toolkit::WorkTiming{});  // half a second, as in the real windows
    backend().ClearLog();
    Split();
    EXPECT_TRUE(ProgressLines(backend().Log()).empty());
}

TEST_F(LongWorkInTheWindow, CancelledSplitLeavesNoPieceAndNoBox)
{
    CancelAt("Disk 3 of 4");
    backend().ClearLog();
    Split();
    const std::vector<std::string>& log = backend().Log();
    const std::vector<std::string> tail(log.end() - 4, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Progress Cancel", R"(frmSplitJoin.Label1.Text "Split cancelled")",
                                              "Progress Close", "frmSplitJoin.Label1.Visible true"}));
    EXPECT_EQ(backend().MessageBoxes().size(), 1u);  // the explanation alone
    EXPECT_EQ(FilesIn(forms.desktop.OutputFolder()), std::vector<std::string>{"big.doc"});
    EXPECT_EQ(forms.MainWindow().FindLabel("Label1").Text(), "Split cancelled");
}

TEST_F(LongWorkInTheWindow, CancelledJoinLeavesTheContainerAndThePiecesAsTheyWere)
{
    Split();
    const std::vector<std::string> afterSplit = FilesIn(forms.desktop.OutputFolder());
    CancelAt("Disk 2 of 4");
    backend().ClearLog();
    Join();
    EXPECT_EQ(backend().MessageBoxes().size(), 2u);  // both explanations alone
    EXPECT_EQ(forms.MainWindow().FindLabel("Label1").Text(), "Join cancelled");
    EXPECT_TRUE(ReadHostFile(EmptyFileHostPath()).empty());
    EXPECT_EQ(FilesIn(forms.desktop.OutputFolder()), afterSplit);  // no temporary file either
    EXPECT_EQ(ProgressLines(backend().Log()).back(), "Progress Close");
}

// Each time the work lets events through, the user clicks Split and Exit and closes the main
// window: none of it runs (no box is asked for, the program goes on); a paint still does.
TEST_F(LongWorkInTheWindow, InputDuringTheWorkDoesNothingButPaintsRun)
{
    int rounds = 0;
    std::size_t painted = 0;
    backend().DuringWork([&] {
        ++rounds;
        HeadlessUi::HeadlessWindow& main = forms.MainWindow();
        main.Click("cmdSplit");
        main.Click("cmdJoin");
        main.Click("lblExit");
        main.Click("lblInstructions");
        main.RequestClose();
        painted += main.Paint().size();
    });
    Split();
    // One round after each piece at least; a flush the disk is slow to confirm lets the events
    // through while it is awaited too, which a loaded machine makes happen.
    EXPECT_GE(rounds, 5);
    EXPECT_GT(painted, 0u);
    EXPECT_FALSE(backend().Ended());
    EXPECT_TRUE(backend().ScriptUsedUp());
    EXPECT_EQ(backend().MessageBoxes().size(), 1u);
    EXPECT_EQ(backend().FindWindow("frmInstructions"), nullptr);
    EXPECT_TRUE(HostFileExists(forms.desktop.OutputFolder() + "/big.doc Disk 1"));

    // Once the work is over, the same click runs again.
    backend().DuringWork(nullptr);
    backend().ClearLog();
    forms.MainWindow().Click("lblExit");
    EXPECT_TRUE(backend().Ended());
}

// A box the engine shows during the work (a failure report) opens once the progress window
// has closed, over the main window.
TEST(LongWork, ClosesTheProgressWindowBeforeABox)
{
    HeadlessForms forms;
    forms.backend.SetWorkTiming(Immediately);
    forms.backend.AnswerMessageBox(Ok);
    forms.backend.ClearLog();
    {
        Toolkit::LongWork work(forms.backend, "Splitting big.doc");
        EXPECT_TRUE(work.PieceDone(0, 2, 0, 2 * PieceBytes));
        work.FailureBox("Split Files Failed", "Split Failed", "big.doc Disk 2: No space left on device");
    }
    EXPECT_EQ(forms.backend.Log(), (std::vector<std::string>{
                                       R"(Progress Open "Splitting big.doc" "Disk 1 of 2" "0.0 of 2.8 MiB" 0)",
                                       "Progress Close",
                                       R"(MsgBox 48 "Split Failed" -> 1)",
                                   }));
    EXPECT_EQ(forms.backend.MessageBoxes().back().prompt, "Split Files Failed\r\nbig.doc Disk 2: No space left on device");
}

// While the engine waits for the disk it asks the window again: the waiting events go through
// (the window repaints) and a Cancel pressed meanwhile is its answer.
TEST(LongWork, WhileTheWorkWaitsTheEventsGoThroughAndACancelIsSeen)
{
    HeadlessForms forms;
    forms.backend.SetWorkTiming(Immediately);
    int eventsLetThrough = 0;
    forms.backend.DuringWork([&] { ++eventsLetThrough; });
    Toolkit::LongWork work(forms.backend, "Splitting big.doc");
    EXPECT_TRUE(work.PieceDone(1, 2, PieceBytes, 2 * PieceBytes));
    const int afterReport = eventsLetThrough;
    EXPECT_TRUE(work.StillWorking());
    EXPECT_GT(eventsLetThrough, afterReport);
    HeadlessUi::HeadlessProgressWindow* window = forms.backend.OpenProgressWindow();
    ASSERT_NE(window, nullptr);
    window->PressCancel();
    EXPECT_FALSE(work.StillWorking());
}

struct ReportRow {
    int piecesDone, pieceCount;
    std::int64_t bytesDone, byteCount;
    const char* piecesLine;
    const char* bytesLine;
    int permille;
};

TEST(LongWork, WordsTheDiskAtWorkAndTheMegabytesDone)
{
    constexpr std::int64_t MB = 1024 * 1024;
    const ReportRow rows[] = {
        {36, 1105, 53 * MB + 9 * MB / 10 + 1, 1536 * MB, "Disk 37 of 1105", "53.9 of 1,536.0 MiB", 35},
        {0, 3, 0, 3 * PieceBytes, "Disk 1 of 3", "0.0 of 4.2 MiB", 0},
        {3, 3, 3 * PieceBytes, 3 * PieceBytes, "Disk 3 of 3", "4.2 of 4.2 MiB", 1000},
        {0, 0, 0, 0, "Disk 0 of 0", "0.0 of 0.0 MiB", 0},                                       // an empty file
        {0, 32767, 0, 1'000'000 * MB - MB / 20, "Disk 1 of 32767", "0.0 of 1,000,000.0 MiB", 0},  // rounds up
    };
    for (const ReportRow& row : rows) {
        const Toolkit::ProgressReport report = Toolkit::ReportOf(row.piecesDone, row.pieceCount, row.bytesDone, row.byteCount);
        SCOPED_TRACE(row.piecesLine);
        EXPECT_EQ(report.piecesLine, row.piecesLine);
        EXPECT_EQ(report.bytesLine, row.bytesLine);
        EXPECT_EQ(report.permille, row.permille);
    }
}

// The rules every backend shares, on the headless one.
TEST(EventRules, AFailureThatEscapesAHandlerIsShownAndEndsTheProgram)
{
    HeadlessUi::HeadlessBackend backend;
    Toolkit::WindowSettings settings;
    settings.name = "frmTest";
    auto window = backend.CreateWindow(settings);
    Toolkit::ButtonSettings button;
    button.name = "cmdFail";
    window->AddButton(button).SetClickHandler([] { throw std::runtime_error("disk gone"); });
    button.name = "cmdScript";
    window->AddButton(button).SetClickHandler([] { throw HeadlessScriptError("unscripted"); });
    window->Show();
    auto& shown = backend.LoadedWindow("frmTest");
    // A fault of the test's script still reaches the test.
    EXPECT_THROW(shown.Click("cmdScript"), HeadlessScriptError);
    EXPECT_FALSE(backend.Ended());
    backend.ClearLog();
    shown.Click("cmdFail");
    EXPECT_EQ(backend.Log(), (std::vector<std::string>{R"(Failure "disk gone")", "End"}));
    EXPECT_TRUE(backend.Ended());
}

// What the box of a failure that escaped a handler says: the file a person knows and what is
// wrong with it, never a call of the program's own.
TEST(EventRules, AFailureThatEscapesAHandlerNamesTheFileAPersonKnows)
{
    struct Escape {
        const char* name;
        std::function<void(Toolkit::OpenFileDialog&)> handler;
        std::string shown;  // {U} as the fixture's path that cannot be mapped
    };
    const Escape escapes[] = {
#ifdef _WIN32
        {"a chosen file the program cannot name", [](Toolkit::OpenFileDialog& dialog) { dialog.ShowOpen(); },
         "{U}: not an absolute path"},
#else
        {"a chosen file the program cannot name", [](Toolkit::OpenFileDialog& dialog) { dialog.ShowOpen(); },
         "{U}: a name holds the character U+F05C, which stands for a backslash in the program's paths"},
#endif
        {"no memory", [](Toolkit::OpenFileDialog&) { throw std::bad_alloc(); }, "not enough memory"},
    };
    for (const Escape& escape : escapes) {
        SCOPED_TRACE(escape.name);
        HeadlessForms forms;
        Toolkit::OpenFileDialog dialog(forms.backend);
        forms.backend.ChooseFile(forms.UnmappableHostPath());
        Toolkit::WindowSettings settings;
        settings.name = "frmTest";
        auto window = forms.backend.CreateWindow(settings);
        Toolkit::ButtonSettings button;
        button.name = "cmdFail";
        window->AddButton(button).SetClickHandler([&] { escape.handler(dialog); });
        window->Show();
        forms.backend.ClearLog();
        forms.backend.LoadedWindow("frmTest").Click("cmdFail");
        std::string shown = escape.shown;
        if (const auto at = shown.find("{U}"); at != std::string::npos)
            shown.replace(at, 3, forms.UnmappableHostPath());
        const std::vector<std::string>& log = forms.backend.Log();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
                  (std::vector<std::string>{"Failure " + HeadlessUi::Quoted(shown), "End"}));
    }
}

TEST(EventRules, TasksAfterAnEventWaitForTheWorkToEnd)
{
    HeadlessUi::HeadlessBackend backend;
    Toolkit::EventPolicy& events = backend.Events();
    std::vector<int> ran;
    events.BeginWork();
    backend.AfterEvent([&] { ran.push_back(1); });
    events.RunPendingTasks();
    EXPECT_TRUE(ran.empty());
    events.EndWork();
    events.RunPendingTasks();
    EXPECT_EQ(ran, std::vector<int>{1});
}

TEST(EventRules, TheModalOwnerIsTheActiveShownWindowElseTheFirstShown)
{
    using Toolkit::ChooseModalOwner;
    EXPECT_EQ(ChooseModalOwner({{true, false}, {true, true}}), 1u);
    EXPECT_EQ(ChooseModalOwner({{false, true}, {true, false}, {true, false}}), 1u);  // hidden yet active
    EXPECT_EQ(ChooseModalOwner({{false, false}}), Toolkit::NoOwner);
    EXPECT_EQ(ChooseModalOwner({}), Toolkit::NoOwner);
}

}  // namespace
