// The checked-in icons, decoded from their bytes: the file layout, and the note page that each
// image shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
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
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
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
    for (int y = 0; y < m_size; ++y) {
        for (int x = 0; x < m_size; ++x) {
            const int index = m_image.IndexAt(x, y);
            if (Transparent(x, y)) {
                // Colour 0 under a set mask bit leaves the screen unchanged.
                EXPECT_EQ(index, Black) << "transparent pixel " << x << "," << y;
            } else {
                EXPECT_TRUE(index == Black || index == Yellow || index == White || index == Blue || index == DarkGrey)
                    << "pixel " << x << "," << y << " has colour " << index;
            }
        }
    }
}

TEST_P(NotePage, IsTransparentAroundThePageAndItsShadow)
{
    for (const auto& [x, y] : {std::pair{0, 0}, {m_size - 1, 0}, {0, m_size - 1}, {m_size - 1, m_size - 1}}) {
        EXPECT_TRUE(Transparent(x, y)) << "corner " << x << "," << y;
    }
    for (int y = 0; y < m_size; ++y) {
        for (int x = 0; x < m_size; ++x) {
            const bool leftOrAbove = x < m_page.left || y < m_page.top;
            const bool beyondShadow = x > m_page.right + 1 || y > m_page.bottom + 1;
            if (leftOrAbove || beyondShadow) {
                EXPECT_TRUE(Transparent(x, y)) << "pixel " << x << "," << y << " outside the page";
            }
        }
    }
    // Nothing is drawn beside the page's top-right and bottom-left corners: the shadow falls down
    // and to the right.
    EXPECT_TRUE(Transparent(m_page.right + 1, m_page.top));
    EXPECT_TRUE(Transparent(m_page.left, m_page.bottom + 1));
}

TEST_P(NotePage, HasABlackOutline)
{
    for (int x = m_page.left; x <= m_page.right; ++x) {
        EXPECT_TRUE(Is(x, m_page.top, Black)) << "top edge at x " << x;
    }
    for (int y = m_page.top; y <= m_page.bottom; ++y) {
        EXPECT_TRUE(Is(m_page.left, y, Black)) << "left edge at y " << y;
    }
    // The right and bottom edges are whole down to the torn corner, at least half their length.
    for (int y = m_page.top; y < m_page.top + PageHeight() / 2; ++y) {
        EXPECT_TRUE(Is(m_page.right, y, Black)) << "right edge at y " << y;
    }
    for (int x = m_page.left; x < m_page.left + PageWidth() / 2; ++x) {
        EXPECT_TRUE(Is(x, m_page.bottom, Black)) << "bottom edge at x " << x;
    }
}

TEST_P(NotePage, HasItsBottomRightCornerTornAway)
{
    // The corner of the page's outline box and the pixels next to it inside the box are gone.
    EXPECT_TRUE(Transparent(m_page.right, m_page.bottom));
    EXPECT_TRUE(Transparent(m_page.right - 1, m_page.bottom));
    EXPECT_TRUE(Transparent(m_page.right, m_page.bottom - 1));
    // The tear runs from the right edge to the bottom edge: both edges stop short of the corner.
    int rightEdgeEnd = m_page.top;
    while (Is(m_page.right, rightEdgeEnd + 1, Black)) {
        ++rightEdgeEnd;
    }
    int bottomEdgeEnd = m_page.left;
    while (Is(bottomEdgeEnd + 1, m_page.bottom, Black)) {
        ++bottomEdgeEnd;
    }
    EXPECT_LE(rightEdgeEnd, m_page.bottom - PageHeight() / 5);
    EXPECT_LE(bottomEdgeEnd, m_page.right - PageWidth() / 5);
}

TEST_P(NotePage, CastsAGreyShadowAlongTheRightAndBottomEdges)
{
    for (int y = m_page.top + 1; y < m_page.top + PageHeight() / 2; ++y) {
        EXPECT_TRUE(Is(m_page.right + 1, y, DarkGrey)) << "right shadow at y " << y;
    }
    for (int x = m_page.left + 1; x < m_page.left + PageWidth() / 2; ++x) {
        EXPECT_TRUE(Is(x, m_page.bottom + 1, DarkGrey)) << "bottom shadow at x " << x;
    }
}

TEST_P(NotePage, HasThreeBlueRulesFromAQuarterAcrossTheLowestShorter)
{
    ASSERT_EQ(m_rules.size(), 3u);
    for (const Rule& rule : m_rules) {
        SCOPED_TRACE("rule in row " + std::to_string(rule.y));
        const double start = static_cast<double>(rule.firstX - m_page.left) / PageWidth();
        EXPECT_GE(start, 0.15);
        EXPECT_LE(start, 0.35);
    }
    // The upper two run to the right edge of the page; the lowest stops well short of it.
    for (std::size_t index = 0; index < 2; ++index) {
        EXPECT_EQ(m_rules[index].lastX + 1, m_page.right);
    }
    const Rule& lowest = m_rules[2];
    EXPECT_LT(lowest.lastX - lowest.firstX, (m_rules[1].lastX - m_rules[1].firstX) * 3 / 4);
    // They are spread over the page, not bunched at its top.
    EXPECT_GT(lowest.y, m_page.top + PageHeight() / 2);
}

TEST_P(NotePage, IsFilledWithAYellowAndWhiteCheckerboard)
{
    ASSERT_EQ(m_rules.size(), 3u);
    // Below the tile's strip the fill starts under the first rule; the window icon is filled
    // right from under its top edge.
    const int firstRow = GetParam().hasStrip ? m_rules[0].y + 1 : m_page.top + 1;
    const int lastRow = m_rules[1].y - 1;
    const int lastColumn = (m_page.left + m_page.right) / 2;
    for (int y = firstRow; y <= lastRow; ++y) {
        for (int x = m_page.left + 1; x <= lastColumn; ++x) {
            ASSERT_TRUE(Is(x, y, Yellow) || Is(x, y, White)) << "pixel " << x << "," << y;
            if (x > m_page.left + 1) {
                EXPECT_NE(m_image.IndexAt(x, y), m_image.IndexAt(x - 1, y)) << "pixel " << x << "," << y;
            }
            if (y > firstRow) {
                EXPECT_NE(m_image.IndexAt(x, y), m_image.IndexAt(x, y - 1)) << "pixel " << x << "," << y;
            }
        }
    }
}

// The tile's 32 x 32 image: its top third is a white strip with "1.44MB" in black, and the first
// rule runs along the strip's bottom.
TEST_P(NotePage, TileHasAWhiteStripWithTheDiskSizeOverTheFirstRule)
{
    if (!GetParam().hasStrip) {
        GTEST_SKIP() << "only the tile's 32 x 32 image has the strip";
    }
    ASSERT_EQ(m_rules.size(), 3u);
    const int stripTop = m_page.top + 1;
    const int stripBottom = m_rules[0].y - 1;
    const int stripRows = stripBottom - stripTop + 1;
    EXPECT_NEAR(stripRows, PageHeight() / 3, 2);

    std::vector<int> textRows;
    std::vector<bool> textColumn(static_cast<std::size_t>(m_size), false);
    for (int y = stripTop; y <= stripBottom; ++y) {
        bool rowHasText = false;
        for (int x = m_page.left + 1; x < m_page.right; ++x) {
            ASSERT_TRUE(Is(x, y, White) || Is(x, y, Black)) << "strip pixel " << x << "," << y;
            if (Is(x, y, Black)) {
                rowHasText = true;
                textColumn[static_cast<std::size_t>(x)] = true;
            }
        }
        if (rowHasText) {
            textRows.push_back(y);
        }
    }
    // The letters stand on white, clear of the outline and the rule.
    ASSERT_FALSE(textRows.empty());
    EXPECT_GT(textRows.front(), stripTop);
    EXPECT_LT(textRows.back(), stripBottom);
    EXPECT_GE(textRows.size(), 5u);
    EXPECT_FALSE(textColumn[static_cast<std::size_t>(m_page.left + 1)]);
    EXPECT_FALSE(textColumn[static_cast<std::size_t>(m_page.right - 1)]);

    // "1.44MB" is six characters, each separated from the next by a white column.
    int characters = 0;
    for (int x = m_page.left + 1; x < m_page.right; ++x) {
        if (textColumn[static_cast<std::size_t>(x)] && !textColumn[static_cast<std::size_t>(x - 1)]) {
            ++characters;
        }
    }
    EXPECT_EQ(characters, 6);
}

INSTANTIATE_TEST_SUITE_P(Pictures, NotePage,
                         testing::Values(PictureCase{"WindowIcon32", "WindowIcon.ico", 0, false},
                                         PictureCase{"WindowIcon16", "WindowIcon.ico", 1, false},
                                         PictureCase{"Tile32", "Tile.ico", 0, true},
                                         PictureCase{"Tile16", "Tile.ico", 1, false}),
                         [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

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
