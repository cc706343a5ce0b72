// The checked-in icons, decoded from their bytes: the file layout, and the note page that each
// image shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "IcoDecoder.h"

namespace {

const std::string IconsFolder = KESTROVANE_ICONS_DIR;

// The standard 16-colour palette, 0xRRGGBB, in its usual order.
constexpr std::array<std::uint32_t, 16> StandardPalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

constexpr int Black = 0;
constexpr int DarkGrey = 8;
constexpr int Yellow = 11;
constexpr int Blue = 12;
constexpr int White = 15;

IcoFile LoadIcon(const std::string& name)
{
    return DecodeIco(ReadBytes(IconsFolder + "/" + name));
}

// ---- The file layout -------------------------------------------------------------------------

class IconFileLayout : public testing::TestWithParam<const char*> {};

TEST_P(IconFileLayout, HoldsA32AndA16ImageIn16ColoursWithMasks)
{
    const std::vector<std::uint8_t> bytes = ReadBytes(IconsFolder + "/" + GetParam());
    const IcoFile icon = DecodeIco(bytes);
    EXPECT_EQ(icon.reserved, 0);
    EXPECT_EQ(icon.type, 1);
    ASSERT_EQ(icon.images.size(), 2u);

    const std::array<int, 2> sizes{32, 16};
    std::uint32_t nextOffset = 6 + 16 * 2;  // the images follow the directory without gaps
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        SCOPED_TRACE("image " + std::to_string(index));
        const IcoImage& image = icon.images[index];
        EXPECT_EQ(image.entry.width, sizes[index]);
        EXPECT_EQ(image.entry.height, sizes[index]);
        EXPECT_EQ(image.entry.colourCount, 16);
        EXPECT_EQ(image.entry.reserved, 0);
        EXPECT_EQ(image.entry.planes, 1);
        EXPECT_EQ(image.entry.bitCount, 4);
        EXPECT_EQ(image.entry.imageOffset, nextOffset);
        nextOffset += image.entry.bytesInRes;

        EXPECT_EQ(image.width, sizes[index]);
        EXPECT_EQ(image.doubledHeight, 2 * sizes[index]);
        EXPECT_EQ(image.planes, 1);
        EXPECT_EQ(image.bitCount, 4);
        EXPECT_TRUE(image.coloursUsed == 0 || image.coloursUsed == 16);
        EXPECT_EQ(image.palette, StandardPalette);

        // The mask is really there: it hides some pixels and shows others.
        const auto hidden = std::count(image.transparent.begin(), image.transparent.end(), true);
        EXPECT_GT(hidden, 0);
        EXPECT_LT(hidden, static_cast<long>(image.transparent.size()));
    }
    EXPECT_EQ(nextOffset, bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Icons, IconFileLayout, testing::Values("WindowIcon.ico", "Tile.ico"),
                         [](const testing::TestParamInfo<const char*>& testInfo) {
                             return std::string(testInfo.param).substr(0, std::string(testInfo.param).find('.'));
                         });

TEST(IcoDecoder, RefusesAFileCutShort)
{
    std::vector<std::uint8_t> bytes = ReadBytes(IconsFolder + "/WindowIcon.ico");
    bytes.resize(bytes.size() - 1);
    EXPECT_THROW(DecodeIco(bytes), std::runtime_error);
}

// ---- The pictures ----------------------------------------------------------------------------

struct PictureCase {
    const char* name;
    const char* file;
    std::size_t imageIndex;
    bool hasStrip;  // the tile's 32 x 32 image: a white strip with "1.44MB" over the first rule
};

void PrintTo(const PictureCase& picture, std::ostream* out)
{
    *out << picture.name;
}

// One image read as a note page: the page is where the black outline is, the rules are the rows
// that hold blue.
class NotePagePicture {
public:
    struct Rule {
        int y = 0;
        int firstX = 0;
        int lastX = 0;
    };

    explicit NotePagePicture(IcoImage image) : m_image(std::move(image)), m_size(m_image.width)
    {
        for (int y = 0; y < m_size; ++y) {
            for (int x = 0; x < m_size; ++x) {
                if (Is(x, y, Black)) {
                    m_left = std::min(m_left, x);
                    m_top = std::min(m_top, y);
                    m_right = std::max(m_right, x);
                    m_bottom = std::max(m_bottom, y);
                }
            }
        }
        for (int y = 0; y < m_size; ++y) {
            int firstX = -1;
            int lastX = -1;
            int count = 0;
            for (int x = 0; x < m_size; ++x) {
                if (Is(x, y, Blue)) {
                    firstX = firstX < 0 ? x : firstX;
                    lastX = x;
                    ++count;
                }
            }
            if (count > 0) {
                m_rules.push_back({y, firstX, lastX});
                m_rulesUnbroken = m_rulesUnbroken && lastX - firstX + 1 == count;
            }
        }
    }

    // Opaque and of that palette colour.
    bool Is(int x, int y, int colour) const { return !m_image.TransparentAt(x, y) && m_image.IndexAt(x, y) == colour; }
    bool Transparent(int x, int y) const { return m_image.TransparentAt(x, y); }
    int ColourAt(int x, int y) const { return m_image.IndexAt(x, y); }

    int Size() const { return m_size; }
    bool HasOutline() const { return m_left < m_right && m_top < m_bottom; }
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Right() const { return m_right; }
    int Bottom() const { return m_bottom; }
    int Width() const { return m_right - m_left + 1; }
    int Height() const { return m_bottom - m_top + 1; }
    const std::vector<Rule>& Rules() const { return m_rules; }
    bool RulesUnbroken() const { return m_rulesUnbroken; }

private:
    IcoImage m_image;
    int m_size = 0;
    int m_left = 1 << 20;
    int m_top = 1 << 20;
    int m_right = -1;
    int m_bottom = -1;
    std::vector<Rule> m_rules;
    bool m_rulesUnbroken = true;
};

NotePagePicture LoadPicture(const std::string& file, std::size_t imageIndex)
{
    IcoFile icon = LoadIcon(file);
    if (icon.images.size() <= imageIndex) {
        throw std::runtime_error(file + " has no image " + std::to_string(imageIndex));
    }
    return NotePagePicture(std::move(icon.images[imageIndex]));
}

class NotePage : public testing::TestWithParam<PictureCase> {
protected:
    void SetUp() override
    {
        m_picture.emplace(LoadPicture(GetParam().file, GetParam().imageIndex));
        ASSERT_TRUE(m_picture->HasOutline()) << "no black outline";
        ASSERT_TRUE(m_picture->RulesUnbroken()) << "the blue of a row is not one unbroken rule";
    }

    std::optional<NotePagePicture> m_picture;
};

TEST_P(NotePage, UsesOnlyThePageColoursAndHidesWhatIsTransparent)
{
    const NotePagePicture& page = *m_picture;
    for (int y = 0; y < page.Size(); ++y) {
        for (int x = 0; x < page.Size(); ++x) {
            const int colour = page.ColourAt(x, y);
            if (page.Transparent(x, y)) {
                // Colour 0 under a set mask bit leaves the screen unchanged.
                EXPECT_EQ(colour, Black) << "transparent pixel " << x << "," << y;
            } else {
                EXPECT_TRUE(colour == Black || colour == Yellow || colour == White || colour == Blue ||
                            colour == DarkGrey)
                    << "pixel " << x << "," << y << " has colour " << colour;
            }
        }
    }
}

TEST_P(NotePage, IsTransparentAroundThePageAndItsShadow)
{
    const NotePagePicture& page = *m_picture;
    const int last = page.Size() - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
        EXPECT_TRUE(page.Transparent(x, y)) << "corner " << x << "," << y;
    }
    for (int y = 0; y < page.Size(); ++y) {
        for (int x = 0; x < page.Size(); ++x) {
            const bool leftOrAbove = x < page.Left() || y < page.Top();
            const bool beyondShadow = x > page.Right() + 1 || y > page.Bottom() + 1;
            if (leftOrAbove || beyondShadow) {
                EXPECT_TRUE(page.Transparent(x, y)) << "pixel " << x << "," << y << " outside the page";
            }
        }
    }
    // The shadow falls down and to the right: nothing beside the top-right and bottom-left corners.
    EXPECT_TRUE(page.Transparent(page.Right() + 1, page.Top()));
    EXPECT_TRUE(page.Transparent(page.Left(), page.Bottom() + 1));
}

TEST_P(NotePage, HasABlackOutline)
{
    const NotePagePicture& page = *m_picture;
    for (int x = page.Left(); x <= page.Right(); ++x) {
        EXPECT_TRUE(page.Is(x, page.Top(), Black)) << "top edge at x " << x;
    }
    for (int y = page.Top(); y <= page.Bottom(); ++y) {
        EXPECT_TRUE(page.Is(page.Left(), y, Black)) << "left edge at y " << y;
    }
    // The right and bottom edges are whole down to the torn corner, at least half their length.
    for (int y = page.Top(); y < page.Top() + page.Height() / 2; ++y) {
        EXPECT_TRUE(page.Is(page.Right(), y, Black)) << "right edge at y " << y;
    }
    for (int x = page.Left(); x < page.Left() + page.Width() / 2; ++x) {
        EXPECT_TRUE(page.Is(x, page.Bottom(), Black)) << "bottom edge at x " << x;
    }
}

TEST_P(NotePage, HasItsBottomRightCornerTornAway)
{
    const NotePagePicture& page = *m_picture;
    // The corner of the outline's box and the pixels next to it inside the box are gone.
    EXPECT_TRUE(page.Transparent(page.Right(), page.Bottom()));
    EXPECT_TRUE(page.Transparent(page.Right() - 1, page.Bottom()));
    EXPECT_TRUE(page.Transparent(page.Right(), page.Bottom() - 1));
    // The tear runs from the right edge to the bottom edge: both stop well short of the corner.
    int rightEdgeEnd = page.Top();
    while (page.Is(page.Right(), rightEdgeEnd + 1, Black)) {
        ++rightEdgeEnd;
    }
    int bottomEdgeEnd = page.Left();
    while (page.Is(bottomEdgeEnd + 1, page.Bottom(), Black)) {
        ++bottomEdgeEnd;
    }
    EXPECT_LE(rightEdgeEnd, page.Bottom() - page.Height() / 5);
    EXPECT_LE(bottomEdgeEnd, page.Right() - page.Width() / 5);
}

TEST_P(NotePage, CastsAGreyShadowAlongTheRightAndBottomEdges)
{
    const NotePagePicture& page = *m_picture;
    for (int y = page.Top() + 1; y < page.Top() + page.Height() / 2; ++y) {
        EXPECT_TRUE(page.Is(page.Right() + 1, y, DarkGrey)) << "right shadow at y " << y;
    }
    for (int x = page.Left() + 1; x < page.Left() + page.Width() / 2; ++x) {
        EXPECT_TRUE(page.Is(x, page.Bottom() + 1, DarkGrey)) << "bottom shadow at x " << x;
    }
}

TEST_P(NotePage, HasThreeBlueRulesFromAQuarterAcrossTheLowestShorter)
{
    const NotePagePicture& page = *m_picture;
    const auto& rules = page.Rules();
    ASSERT_EQ(rules.size(), 3u);
    for (const auto& rule : rules) {
        SCOPED_TRACE("rule in row " + std::to_string(rule.y));
        const double start = static_cast<double>(rule.firstX - page.Left()) / page.Width();
        EXPECT_GE(start, 0.15);
        EXPECT_LE(start, 0.35);
    }
    // The upper two run to the right edge of the page; the lowest stops well short of it.
    for (std::size_t index = 0; index < 2; ++index) {
        EXPECT_EQ(rules[index].lastX + 1, page.Right());
    }
    const auto& lowest = rules[2];
    EXPECT_LT(lowest.lastX - lowest.firstX, (rules[1].lastX - rules[1].firstX) * 3 / 4);
    // They are spread over the page, not bunched at its top.
    EXPECT_GT(lowest.y, page.Top() + page.Height() / 2);
}

TEST_P(NotePage, IsFilledWithAYellowAndWhiteCheckerboard)
{
    const NotePagePicture& page = *m_picture;
    const auto& rules = page.Rules();
    ASSERT_EQ(rules.size(), 3u);
    // The upper left part of the page, down to the second rule: below the tile's strip, or right
    // from under the window icon's top edge. The rule pixels are left out; every other pixel is
    // yellow on one parity of x + y and white on the other.
    const int firstRow = GetParam().hasStrip ? rules[0].y + 1 : page.Top() + 1;
    const int lastRow = rules[1].y;
    const int lastColumn = (page.Left() + page.Right()) / 2;
    const int cornerParity = (page.Left() + 1 + firstRow) % 2;
    const int yellowParity = page.Is(page.Left() + 1, firstRow, Yellow) ? cornerParity : 1 - cornerParity;
    int yellow = 0;
    int white = 0;
    for (int y = firstRow; y <= lastRow; ++y) {
        for (int x = page.Left() + 1; x <= lastColumn; ++x) {
            if (page.Is(x, y, Blue)) {
                continue;
            }
            const int expected = (x + y) % 2 == yellowParity ? Yellow : White;
            EXPECT_TRUE(page.Is(x, y, expected)) << "pixel " << x << "," << y << " is " << page.ColourAt(x, y);
            ++(expected == Yellow ? yellow : white);
        }
    }
    EXPECT_GT(yellow, 10);
    EXPECT_GT(white, 10);
}

INSTANTIATE_TEST_SUITE_P(Pictures, NotePage,
                         testing::Values(PictureCase{"WindowIcon32", "WindowIcon.ico", 0, false},
                                         PictureCase{"WindowIcon16", "WindowIcon.ico", 1, false},
                                         PictureCase{"Tile32", "Tile.ico", 0, true},
                                         PictureCase{"Tile16", "Tile.ico", 1, false}),
                         [](const testing::TestParamInfo<PictureCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

// The tile's 32 x 32 image: its top third is a white strip with "1.44MB" in black, and the first
// rule runs along the strip's bottom.
TEST(TilePicture, Its32PixelImageHasAWhiteStripWithTheDiskSizeOverTheFirstRule)
{
    const NotePagePicture page = LoadPicture("Tile.ico", 0);
    ASSERT_TRUE(page.HasOutline());
    ASSERT_FALSE(page.Rules().empty());
    const int stripTop = page.Top() + 1;
    const int stripBottom = page.Rules()[0].y - 1;
    EXPECT_NEAR(stripBottom - stripTop + 1, page.Height() / 3, 2);

    std::vector<int> textRows;
    std::vector<bool> textColumn(static_cast<std::size_t>(page.Size()), false);
    for (int y = stripTop; y <= stripBottom; ++y) {
        bool rowHasText = false;
        for (int x = page.Left() + 1; x < page.Right(); ++x) {
            ASSERT_TRUE(page.Is(x, y, White) || page.Is(x, y, Black)) << "strip pixel " << x << "," << y;
            if (page.Is(x, y, Black)) {
                rowHasText = true;
                textColumn[static_cast<std::size_t>(x)] = true;
            }
        }
        if (rowHasText) {
            textRows.push_back(y);
        }
    }
    // The letters stand on white, clear of the outline and the rule.
    ASSERT_GE(textRows.size(), 5u);
    EXPECT_GT(textRows.front(), stripTop);
    EXPECT_LT(textRows.back(), stripBottom);
    EXPECT_FALSE(textColumn[static_cast<std::size_t>(page.Left() + 1)]);
    EXPECT_FALSE(textColumn[static_cast<std::size_t>(page.Right() - 1)]);

    // "1.44MB" is six characters, each separated from the next by a white column.
    int characters = 0;
    for (int x = page.Left() + 1; x < page.Right(); ++x) {
        if (textColumn[static_cast<std::size_t>(x)] && !textColumn[static_cast<std::size_t>(x - 1)]) {
            ++characters;
        }
    }
    EXPECT_EQ(characters, 6);
}

TEST(TilePicture, Its16PixelImageIsTheWindowIcons)
{
    const IcoFile windowIcon = LoadIcon("WindowIcon.ico");
    const IcoFile tile = LoadIcon("Tile.ico");
    ASSERT_EQ(windowIcon.images.size(), 2u);
    ASSERT_EQ(tile.images.size(), 2u);
    EXPECT_EQ(tile.images[1].indices, windowIcon.images[1].indices);
    EXPECT_EQ(tile.images[1].transparent, windowIcon.images[1].transparent);
    // ... while the 32 x 32 images differ by the strip.
    EXPECT_NE(tile.images[0].indices, windowIcon.images[0].indices);
}

}  // namespace
