// How the main window's labels read, on the headless backend: the status label keeps every
// report inside the window, and the labels' text stands out from their blue whatever colour the
// desktop gives title-bar text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "HeadlessFormsFixture.h"
#include "LabelFit.h"
#include "ModKestrovane.h"
#include "frmSplitJoinLayout.h"

namespace {

using Toolkit::Colour;

// The text without its line breaks and spaces: what a break may drop.
std::string Letters(const std::string& text)
{
    std::string letters;
    for (const char c : text) {
        if (c != '\r' && c != '\n' && c != ' ')
            letters += c;
    }
    return letters;
}

// The size that text takes in the headless backend's fixed pitch, in twips.
Toolkit::PixelSize TwipsOfText(const std::string& shown)
{
    int lines = 0;
    std::size_t longest = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = shown.find("\r\n", start);
        ++lines;
        longest = std::max(longest, (end == std::string::npos ? shown.size() : end) - start);
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return {static_cast<int>(longest) * HeadlessUi::HeadlessFontPitch.width * 15,
            lines * HeadlessUi::HeadlessFontPitch.height * 15};
}

TEST(StatusLabel, KeepsEveryReportInsideTheWindowAboveTheButtons)
{
    const HeadlessForms headless;
    HeadlessUi::HeadlessLabel& label = headless.MainWindow().FindLabel("Label1");
    const Toolkit::Placement client = frmSplitJoinLayout::Window().clientArea;
    const Toolkit::Twips buttonsTop = frmSplitJoinLayout::cmdSplit().placement.top;
    const std::string reports[] = {
        ModKestrovane::SizeReport(1457643),
        ModKestrovane::SizeReport(10'000'000),
        // The longest: the largest length a file can report.
        ModKestrovane::SizeReport(std::numeric_limits<std::int64_t>::max()),
        "The Files have been successfully joined",
        "Join Files Failed",
    };
    for (const std::string& report : reports) {
        SCOPED_TRACE(report);
        label.SetText(report);
        EXPECT_EQ(label.Text(), report);
        EXPECT_EQ(label.Place().left, 2790);
        EXPECT_EQ(label.Place().top, 1440);
        EXPECT_LE(label.Place().left + label.Width(), client.width - Toolkit::AutoSizeRightMargin);
        EXPECT_LT(label.Place().top + label.Height(), buttonsTop);
        // Every digit and letter is shown, in order, and the label holds all its lines.
        EXPECT_EQ(Letters(label.ShownText()), Letters(report));
        EXPECT_GE(label.Width(), TwipsOfText(label.ShownText()).width);
        EXPECT_GE(label.Height(), TwipsOfText(label.ShownText()).height);
    }
}

TEST(StatusLabel, BreaksALongLineBetweenWordsAndGrowsDownwards)
{
    const HeadlessForms headless;
    HeadlessUi::HeadlessLabel& label = headless.MainWindow().FindLabel("Label1");
    // 197 pixels of room (391 less 8 less 186), a border of 1: 27 characters of 7 pixels a line.
    label.SetText(ModKestrovane::SizeReport(1457643));
    EXPECT_EQ(label.ShownText(),
              "The length of the selected\r\nfile is 1457643 bytes\r\n This will require 1 floppy\r\nDisk");
    EXPECT_EQ(label.Width(), (27 * 7 + 2) * 15);
    EXPECT_EQ(label.Height(), (4 * 13 + 2) * 15);
    // A short text keeps one line and only its own width; the empty text leaves the border alone.
    label.SetText("Join Files Failed");
    EXPECT_EQ(label.ShownText(), "Join Files Failed");
    EXPECT_EQ(label.Width(), (17 * 7 + 2) * 15);
    label.SetText("");
    EXPECT_EQ(label.Width(), 2 * 15);
    EXPECT_EQ(label.Height(), 2 * 15);
}

// The lines of a text as the label shows it.
std::vector<std::string> ShownLines(const std::string& shown)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = shown.find("\r\n", start);
        lines.push_back(shown.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 2;
    }
}

// A name too long for the window with two characters a FAT diskette cannot hold, on a file one
// byte short of a diskette: the size report, the checksum file's line and two warnings. The
// report wraps as before; each note keeps to one line, shortened in its middle, so the label
// stays above the buttons; the whole text stays the label's (for its tooltip and a screen reader).
TEST(StatusLabel, KeepsEachNoteUnderTheSizeReportToOneLineAboveTheButtons)
{
    const HeadlessForms headless;
    HeadlessUi::HeadlessLabel& label = headless.MainWindow().FindLabel("Label1");
    const Toolkit::Twips buttonsTop = frmSplitJoinLayout::cmdJoin().placement.top;
    const std::string name = "quarterly report: first draft? with a name longer than the window is wide.doc";
    const std::vector<ReportNote> notes = ModKestrovane::DisketteNotes(name, 1457643);
    ASSERT_EQ(notes.size(), 3u);
    label.SetSizeReport(ModKestrovane::SizeReport(1457643), notes);

    const std::vector<std::string> lines = ShownLines(label.ShownText());
    ASSERT_EQ(lines.size(), 4u + notes.size());  // the report's four lines, as it breaks alone
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const std::string& shown = lines[4 + i];
        SCOPED_TRACE(shown);
        const std::size_t cut = shown.find(Toolkit::Ellipsis);
        ASSERT_NE(cut, std::string::npos);
        EXPECT_EQ(notes[i].text.substr(0, cut), shown.substr(0, cut));  // its start and its end
        const std::string end = shown.substr(cut + std::string(Toolkit::Ellipsis).size());
        EXPECT_EQ(notes[i].text.substr(notes[i].text.size() - end.size()), end);
        EXPECT_LE(static_cast<int>(shown.size() - 2) * HeadlessUi::HeadlessFontPitch.width * 15, label.Width());
    }
    EXPECT_LT(label.Place().top + label.Height(), buttonsTop);
    EXPECT_TRUE(label.Shortened());
    EXPECT_EQ(label.Text().substr(label.Text().size() - notes.back().text.size()), notes.back().text);

    // A plain report shortens nothing, and a note that fits when broken between words is broken
    // so, whole: the checksum file's line of report.doc.
    label.SetSizeReport(ModKestrovane::SizeReport(3000000), {});
    EXPECT_FALSE(label.Shortened());
    const std::vector<ReportNote> plain = ModKestrovane::DisketteNotes("report.doc", 1457643);
    ASSERT_EQ(plain.size(), 1u);
    label.SetSizeReport(ModKestrovane::SizeReport(1457643), plain);
    EXPECT_FALSE(label.Shortened());
    EXPECT_EQ(Letters(label.ShownText()), Letters(label.Text()));
    EXPECT_LT(label.Place().top + label.Height(), buttonsTop);
}

// More notes than the room above the buttons holds: those that find no room are left out, and
// the last line shown ends in "…".
TEST(StatusLabel, LeavesOutTheNotesThatFindNoRoomAboveTheButtons)
{
    const HeadlessForms headless;
    HeadlessUi::HeadlessLabel& label = headless.MainWindow().FindLabel("Label1");
    std::vector<ReportNote> notes;
    for (int i = 1; i <= 12; ++i)
        notes.push_back({ReportNote::Kind::Warning, "note " + std::to_string(i)});
    label.SetSizeReport(ModKestrovane::SizeReport(1457643), notes);

    EXPECT_LT(label.Place().top + label.Height(), frmSplitJoinLayout::cmdJoin().placement.top);
    const std::vector<std::string> lines = ShownLines(label.ShownText());
    ASSERT_GT(lines.size(), 4u);
    ASSERT_LT(lines.size(), 4u + notes.size());
    EXPECT_EQ(lines[4], "note 1");
    EXPECT_TRUE(lines.back().ends_with(Toolkit::Ellipsis)) << lines.back();
    EXPECT_TRUE(label.Shortened());
}

// A line shortened in its middle keeps whole characters: a name of two-byte letters is never
// cut inside one.
TEST(StatusLabel, ShortensBetweenCharactersNeverInsideOne)
{
    std::string accents;
    for (int i = 0; i < 60; ++i)
        accents += "\xc3\xa9";
    // One pixel for each character of the widest line, the ellipsis included; ten for each line.
    const Toolkit::TextMeasure measure = [](const std::string& text) {
        int widest = 0;
        int lines = 0;
        for (const std::string& line : ShownLines(text)) {
            int characters = 0;
            for (const char c : line)
                characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
            widest = std::max(widest, characters);
            ++lines;
        }
        return Toolkit::PixelSize{widest, 10 * lines};
    };
    // Room for two lines: the name broken into six would not fit.
    const Toolkit::FittedText fitted = Toolkit::FitLabelText("report\r\n" + accents, {21, 20, 0}, 1, measure);
    ASSERT_TRUE(fitted.shortened);
    EXPECT_EQ(fitted.shown, "report\r\n" + accents.substr(0, 20) + Toolkit::Ellipsis + accents.substr(0, 20));
    EXPECT_EQ(fitted.size.width, 21);
}

struct TitleBarText {
    const char* name;
    Colour desktops;
    Colour drawn;
};

void PrintTo(const TitleBarText& row, std::ostream* out)
{
    *out << row.name;
}

class LabelText : public testing::TestWithParam<TitleBarText> {};

TEST_P(LabelText, ContrastsWithTheLabelsBlue)
{
    HeadlessForms headless;
    headless.backend.SetSystemColour(Toolkit::SystemColour::ActiveTitleBarText, GetParam().desktops);
    for (const char* name : {"Label1", "lblSelected", "lblExit", "lblInstructions"}) {
        SCOPED_TRACE(name);
        const HeadlessUi::HeadlessLabel& label = headless.MainWindow().FindLabel(name);
        EXPECT_EQ(label.TextColour(), GetParam().drawn);
        EXPECT_GE(Toolkit::ContrastRatio(label.TextColour(), Colour::Rgb(0, 0, 255)), Toolkit::ReadableContrast);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DesktopColours, LabelText,
    testing::Values(
        // Black, as on Windows 8 and later and under Wine: about 2.4:1 on blue, so white.
        TitleBarText{"Black", Colour::Rgb(0, 0, 0), Colour::Rgb(255, 255, 255)},
        TitleBarText{"White", Colour::Rgb(255, 255, 255), Colour::Rgb(255, 255, 255)},
        // Readable on blue: the desktop's own colour stays.
        TitleBarText{"Yellow", Colour::Rgb(255, 255, 0), Colour::Rgb(255, 255, 0)},
        // A grey too dark to read on blue: white contrasts more than black.
        TitleBarText{"Grey", Colour::Rgb(128, 128, 128), Colour::Rgb(255, 255, 255)}),
    [](const testing::TestParamInfo<TitleBarText>& row) { return std::string(row.param.name); });

}  // namespace
