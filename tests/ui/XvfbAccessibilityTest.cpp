// The real program as a screen reader sees it and says it: on the accessibility bus (AT-SPI) of
// a session of its own, under Xvfb, with the screen reader Orca running, walked by atspi-walk.py
// through the bus alone and its keys. Each window is a frame named by its caption, every control
// has its role and name, the selected-file box is named by the label above it and no button by
// a label, the Exit and Instructions labels can be pressed, the status line announces each
// outcome, the main window is active again with the focus on the button that started the
// command after each one, and Orca says each of these. Skipped where Xvfb, the session bus, the
// accessibility bus, Orca or Python's Atspi is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TempDesktop.h"

namespace {

bool Succeeds(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A Python that has gi's Atspi (Debian's, where another python3 comes first on the path).
std::string PythonWithAtspi()
{
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        if (Succeeds(std::string(python) +
                     " -c 'import gi; gi.require_version(\"Atspi\", \"2.0\"); from gi.repository import Atspi'"))
            return python;
    }
    return {};
}

// One object of a window's tree, as atspi-walk.py prints it.
struct Accessible {
    int depth = 0;
    std::string role;
    std::string name;
    std::string relations;
    std::string actions;
    std::string states;
};

struct Walk {
    std::map<std::string, std::vector<Accessible>> trees;  // by window: main, instructions, main-after
    std::vector<std::string> boxes;
    std::vector<std::string> announced;
    std::map<std::string, std::vector<std::string>> focus;  // by step: "WINDOW|ACTIVE|ROLE NAME" of each shown window
    std::map<std::string, std::vector<std::string>> speech;  // by step: what Orca said, an utterance a line
    bool ended = false;
    std::string transcript;  // every line but the trees' rows, for a failure's message
};

std::vector<std::string> Fields(const std::string& text)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, '|'))
        fields.push_back(field);
    if (!text.empty() && text.back() == '|')
        fields.emplace_back();
    return fields;
}

Walk ReadWalk(const std::string& path)
{
    Walk walk;
    std::ifstream file(path);
    std::vector<Accessible>* tree = nullptr;
    for (std::string line; std::getline(file, line);) {
        const auto word = [&line](const char* first) { return line.rfind(first, 0) == 0; };
        if (line.find('|') == std::string::npos)
            walk.transcript += line + "\n";
        if (word("tree ")) {
            tree = &walk.trees[line.substr(5)];
        } else if (word("box ")) {
            walk.boxes.push_back(line.substr(4));
        } else if (word("announced ")) {
            walk.announced.push_back(line.substr(10));
        } else if (word("focus ")) {
            const std::size_t space = line.find(' ', 6);
            if (space != std::string::npos)
                walk.focus[line.substr(6, space - 6)].push_back(line.substr(space + 1));
        } else if (line == "end") {
            walk.ended = true;
        } else if (tree != nullptr && line.find('|') != std::string::npos) {
            const std::size_t indent = line.find_first_not_of(' ');
            const std::vector<std::string> fields = Fields(line.substr(indent));
            if (fields.size() == 5)
                tree->push_back({static_cast<int>(indent / 2), fields[0], fields[1], fields[2], fields[3], fields[4]});
        }
    }
    return walk;
}

// Orca's speech log: "-- STEP" lines, each followed by what it said in that step.
void ReadSpeech(const std::string& path, Walk& walk)
{
    std::ifstream file(path);
    std::vector<std::string>* step = nullptr;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("-- ", 0) == 0)
            step = &walk.speech[line.substr(3)];
        else if (step != nullptr)
            step->push_back(line);
    }
}

bool Has(const std::string& list, const std::string& item)
{
    std::istringstream in(list);
    for (std::string entry; std::getline(in, entry, ',');) {
        if (entry == item)
            return true;
    }
    return false;
}

// Runs the walk once; an empty result and the reason when the tools are missing.
struct WalkRun {
    std::string skipped;
    std::string command;
    int status = 0;
    Walk walk;
    std::string errors;  // what the walk and its servers wrote to standard error
};

WalkRun RunTheWalk(const TempDesktop& folder)
{
    WalkRun run;
    for (const char* tool : {"Xvfb", "dbus-run-session", "truncate", "strace", "orca"}) {
        if (!Succeeds(std::string("command -v ") + tool))
            run.skipped = std::string(tool) + " is not installed";
    }
    if (!std::filesystem::exists("/usr/libexec/at-spi-bus-launcher"))
        run.skipped = "at-spi2-core is not installed";
    const std::string python = PythonWithAtspi();
    if (python.empty())
        run.skipped = "Python's gi Atspi (gir1.2-atspi-2.0, python3-gi) is not installed";
    if (!run.skipped.empty())
        return run;
    const std::string script =
        (std::filesystem::path(KESTROVANE_SCREENSHOT_SCRIPT).parent_path() / "accessibility-under-xvfb.sh").string();
    const std::string output = folder.Root() + "/walk";
    // The walk takes under a minute; a busy machine may slow the screen reader's start as much
    // again: its bound is that of with-xvfb.sh, given here.
    run.command = "env -u QT_QPA_PLATFORM KESTROVANE_WINDOW_TEST_SECONDS=240 sh '" KESTROVANE_XVFB_SCRIPT "' 1024x768x24 sh '" + script +
                  "' '" + KESTROVANE_PROGRAM + "' '" + folder.Root() + "/run' '" + python + "' >'" + output + "' 2>'" +
                  output + ".err'";
    run.status = std::system(run.command.c_str());
    run.walk = ReadWalk(output);
    std::ifstream errors(output + ".err");
    run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
    ReadSpeech(folder.Root() + "/run/speech", run.walk);
    return run;
}

struct Expected {
    std::string role;
    std::string name;
    std::string relations;
    bool pressable;
    bool shown;
};

void ExpectChildren(const std::vector<Accessible>& tree, const std::vector<Expected>& expected)
{
    std::vector<const Accessible*> children;
    for (const Accessible& object : tree) {
        if (object.depth == 1)
            children.push_back(&object);
    }
    ASSERT_EQ(children.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].role + " " + expected[i].name);
        EXPECT_EQ(children[i]->role, expected[i].role);
        EXPECT_EQ(children[i]->name, expected[i].name);
        EXPECT_EQ(children[i]->relations, expected[i].relations);
        EXPECT_EQ(Has(children[i]->actions, "Press"), expected[i].pressable) << children[i]->actions;
        EXPECT_EQ(Has(children[i]->states, "showing"), expected[i].shown) << children[i]->states;
    }
}

// Every control in tab order, with the role and name a screen reader speaks. The buttons are
// labelled by nothing: the Exit label's access key moves the focus to Split without making it
// Split's label.
void ExpectMainWindow(const std::vector<Accessible>& tree)
{
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(tree[0].depth, 0);
    EXPECT_EQ(tree[0].role, "frame");
    EXPECT_EQ(tree[0].name, "ZELDORAN FILE SPLITTER");
    ExpectChildren(tree, {
                             {"push button", "Split", "", true, true},
                             {"push button", "Join", "", true, true},
                             {"text", "Selected File", "labelled-by:Selected File", false, true},
                             {"status bar", "", "", false, false},  // hidden until the first command
                             {"label", "Selected File", "label-for:Selected File", false, true},
                             {"label", "Exit", "", true, true},
                             {"label", "Instructions", "", true, true},
                             {"image", "", "", false, false},  // the tile, never shown
                         });
    EXPECT_TRUE(Has(tree[1].states, "focused")) << "Split has the focus when the window opens";
}

void ExpectInstructionsWindow(const std::vector<Accessible>& tree)
{
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(tree[0].role, "frame");
    EXPECT_EQ(tree[0].name, "Instructions for ZELDORAN FILE SPLITER ");
    std::vector<std::string> children;
    for (const Accessible& object : tree) {
        if (object.depth == 1)
            children.push_back(object.role + " " + object.name);
    }
    // The text is named by the window's caption, which says what it is.
    EXPECT_EQ(children, (std::vector<std::string>{"text Instructions for ZELDORAN FILE SPLITER ", "push button OK"}));
}

// A split, a join of its pieces and a cancelled split, pressed through the bus: the status line
// announces the size reports, the join's success and "Split cancelled" as they come; what it
// said last stays its name.
void ExpectAnnouncements(const Walk& walk)
{
    EXPECT_EQ(walk.boxes, (std::vector<std::string>{"Splitter Instructions", "Instruction to Join the files",
                                                     "Splitter Instructions"}));
    ASSERT_EQ(walk.announced.size(), 4u);
    EXPECT_TRUE(walk.announced[0].starts_with("The length of the sel")) << walk.announced[0];
    EXPECT_NE(walk.announced[0].find(" 10 bytes"), std::string::npos) << walk.announced[0];
    EXPECT_EQ(walk.announced[1], "The Files have been successfully joined");
    EXPECT_NE(walk.announced[2].find(" 1073741824 bytes"), std::string::npos) << walk.announced[2];
    EXPECT_EQ(walk.announced[3], "Split cancelled");

    const auto found = walk.trees.find("main-after");
    ASSERT_NE(found, walk.trees.end());
    const std::vector<Accessible>& tree = found->second;
    const auto status = std::find_if(tree.begin(), tree.end(), [](const Accessible& object) { return object.role == "status bar"; });
    ASSERT_NE(status, tree.end());
    EXPECT_EQ(status->name, "Split cancelled");
    EXPECT_TRUE(Has(status->states, "showing"));
}

// The progress window: its two lines, its bar named by the window's title, read-only and with no
// action (Qt gives any object with a value Increase and Decrease), and its Cancel, which has the
// focus.
void ExpectProgressWindow(const std::vector<Accessible>& tree)
{
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(tree[0].role, "dialog");
    EXPECT_EQ(tree[0].name, "Splitting big.bin");
    std::vector<std::string> roles;
    for (const Accessible& object : tree) {
        if (object.depth == 1)
            roles.push_back(object.role);
    }
    EXPECT_EQ(roles, (std::vector<std::string>{"label", "label", "progress bar", "push button"}));
    const auto bar = std::find_if(tree.begin(), tree.end(), [](const Accessible& object) { return object.role == "progress bar"; });
    ASSERT_NE(bar, tree.end());
    EXPECT_EQ(bar->name, "Splitting big.bin");
    EXPECT_EQ(bar->actions, "");
    EXPECT_TRUE(Has(bar->states, "read-only")) << bar->states;
    const auto cancel = std::find_if(tree.begin(), tree.end(), [](const Accessible& object) { return object.role == "push button"; });
    ASSERT_NE(cancel, tree.end());
    EXPECT_EQ(cancel->name, "Cancel");
    EXPECT_TRUE(Has(cancel->actions, "Press")) << cancel->actions;
    EXPECT_TRUE(Has(cancel->states, "focused")) << cancel->states;
}

// After each command the main window is the active one again, in the program's own view, with
// the focus on the button that started it; while the big split runs, its progress window is,
// with the focus on Cancel.
void ExpectFocus(const Walk& walk)
{
    const struct {
        const char* step;
        std::vector<std::string> windows;
    } expected[] = {
        {"instructions", {"ZELDORAN FILE SPLITTER|active|push button Split"}},
        {"split", {"ZELDORAN FILE SPLITTER|active|push button Split"}},
        {"join", {"ZELDORAN FILE SPLITTER|active|push button Join"}},
        {"progress", {"ZELDORAN FILE SPLITTER|inactive|", "Splitting big.bin|active|push button Cancel"}},
        {"cancelled", {"ZELDORAN FILE SPLITTER|active|push button Split"}},
    };
    for (const auto& step : expected) {
        SCOPED_TRACE(step.step);
        const auto found = walk.focus.find(step.step);
        ASSERT_NE(found, walk.focus.end());
        EXPECT_EQ(found->second, step.windows);
    }
}

bool Said(const std::vector<std::string>& utterances, const std::string& whole)
{
    return std::find(utterances.begin(), utterances.end(), whole) != utterances.end();
}

bool SaidStarting(const std::vector<std::string>& utterances, const std::string& start)
{
    return std::any_of(utterances.begin(), utterances.end(), [&](const std::string& said) { return said.starts_with(start); });
}

// What Orca says in each step: the window and the focused button at the start and after each
// command, the outcome of each (the quick split's size report, the join's success, the progress
// window as it opens, its Cancel, "Split cancelled"), the selected-file box by its name, empty
// and with its path read once and whole, and the instructions text by its name.
void ExpectSpeech(const Walk& walk, const std::string& smallFile)
{
    const auto in = [&walk](const char* step) {
        const auto found = walk.speech.find(step);
        return found == walk.speech.end() ? std::vector<std::string>{} : found->second;
    };
    EXPECT_TRUE(Said(in("start"), "Split push button."));
    EXPECT_TRUE(Said(in("empty box"), "Selected File read only text."));
    EXPECT_TRUE(Said(in("back to Split"), "Split push button."));
    EXPECT_TRUE(SaidStarting(in("instructions"), "Instructions for ZELDORAN FILE SPLITER"));
    EXPECT_TRUE(SaidStarting(in("instructions"), "Instructions for ZELDORAN FILE SPLITER  read only text"));
    EXPECT_TRUE(Said(in("instructions closed"), "Split push button."));
    EXPECT_TRUE(Said(in("split"), "Split push button."));
    EXPECT_TRUE(SaidStarting(in("split"), "The length of the selected file is 10 bytes"));
    const std::vector<std::string> box = in("box with its path");
    EXPECT_TRUE(Said(box, "Selected File read only text."));
    EXPECT_EQ(std::count_if(box.begin(), box.end(), [](const std::string& said) { return said.find("small.do") != std::string::npos; }), 1);
    EXPECT_TRUE(Said(box, smallFile + "."));
    EXPECT_TRUE(Said(in("join"), "Join push button."));
    EXPECT_TRUE(Said(in("join"), "The Files have been successfully joined."));
    EXPECT_TRUE(SaidStarting(in("big split"), "Splitting big.bin dialog"));
    EXPECT_TRUE(Said(in("big split"), "Cancel push button."));
    EXPECT_TRUE(Said(in("cancelled"), "Split cancelled."));
    EXPECT_TRUE(Said(in("cancelled"), "Split push button."));
}

std::string Transcript(const Walk& walk)
{
    std::string text = walk.transcript;
    for (const auto& [step, utterances] : walk.speech) {
        text += "said in " + step + ":\n";
        for (const std::string& said : utterances)
            text += "  " + said + "\n";
    }
    return text;
}

// The main window, the instructions window opened by pressing its label, and the status line's
// announcements; the walk ends with a press on Exit, which ends the program.
TEST(ProgramOnTheAccessibilityBus, ShowsEachWindowAndAnnouncesEveryOutcomeToAScreenReader)
{
    const TempDesktop folder;
    const WalkRun run = RunTheWalk(folder);
    if (!run.skipped.empty())
        GTEST_SKIP() << run.skipped;
    EXPECT_EQ(run.status, 0) << run.command << "\n" << run.errors;
    EXPECT_TRUE(run.walk.ended) << "the walk stopped short: " << run.command << "\n" << run.walk.transcript;
    {
        SCOPED_TRACE("the main window");
        const auto main = run.walk.trees.find("main");
        ASSERT_NE(main, run.walk.trees.end()) << run.command;
        ExpectMainWindow(main->second);
    }
    {
        SCOPED_TRACE("the instructions window");
        const auto instructions = run.walk.trees.find("instructions");
        ASSERT_NE(instructions, run.walk.trees.end()) << "pressing the Instructions label opened no window";
        ExpectInstructionsWindow(instructions->second);
    }
    SCOPED_TRACE("the walk:\n" + Transcript(run.walk));
    ExpectAnnouncements(run.walk);
    {
        SCOPED_TRACE("the progress window");
        const auto progress = run.walk.trees.find("progress");
        ASSERT_NE(progress, run.walk.trees.end());
        ExpectProgressWindow(progress->second);
    }
    ExpectFocus(run.walk);
    ExpectSpeech(run.walk, folder.Root() + "/run/small.doc");
}

}  // namespace
