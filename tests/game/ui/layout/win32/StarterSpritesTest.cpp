// The screens' starter sprites as the build installs them: each label's cell holds its text in the system
// font, each flat cell is opaque white, and every piece lies inside its texture.
#include "RenderTestData.h"
#include "SystemTextures.h"
#include "ZeMemoryStream.h"
#include "cSprAnm.h"
#include "rSprAnm.h"
#include "rSprLayout.h"
#include "rTexture.h"
#include "sprLayoutPathTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened records a failure naming its path and yields an empty vector, so
// the caller goes on with no bytes.
std::vector<u8> installed(const char* path, const char* extension) {
    const std::string name = dataFolder() + "\\nativePC\\" + path + "." + extension;
    std::ifstream file(name, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << name;
    return std::vector<u8>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// A screen's row as installed: its definition bound, its texture's level 0 (texels B, G, R, A) and its
/// layout.
class StarterScreen {
public:
    // Loads the three files of one table row in turn. The checks here are EXPECTs because a fatal
    // assertion returns from its function, which a constructor does not allow; the tests therefore
    // have to ask whether the definition is ready before they rely on it.
    explicit StarterScreen(u32 row) {
        const SprLayoutPaths& paths = sprLayoutPathTable(0)[row];
        mDefinitionBytes = installed(paths.mpDefinition, "anm");
        auto* definition = new rSprAnm;
        ZeMemoryStream definitionStream(mDefinitionBytes.data(), u32(mDefinitionBytes.size()),
                                        ZeMemoryStream::AccessRead);
        definition->load(definitionStream);
        EXPECT_TRUE(mDefinition.bind(definition)) << paths.mpDefinition;

        // A local is enough for the texture file, since the texels needed later are copied into
        // mTexels; the definition's and layout's bytes go into members and outlive the
        // constructor.
        std::vector<u8> texture = installed(paths.mpTexture, "tex");
        ZeMemoryStream textureStream(texture.data(), u32(texture.size()), ZeMemoryStream::AccessRead);
        rTexture::FileLayout layout;
        EXPECT_TRUE(rTexture::readLayout(textureStream, 0, 2, layout)) << paths.mpTexture;
        mWidth = s32(layout.mWidth);
        mHeight = s32(layout.mHeight);
        // The level is taken as tightly packed texels of four bytes: 256 x 128 would need 131072
        // bytes from `start`.
        const size_t start = layout.mStart + layout.offset(0, 0), size = size_t(mWidth) * size_t(mHeight) * 4;
        // A file too short for the level leaves mTexels empty instead of being read past its end,
        // and the size check that follows reports it.
        if (mWidth > 0 && start + size <= texture.size())
            mTexels.assign(texture.begin() + std::ptrdiff_t(start),
                           texture.begin() + std::ptrdiff_t(start + size));
        EXPECT_EQ(mTexels.size(), size) << paths.mpTexture;

        mLayoutBytes = installed(paths.mpLayout, "sprmap");
        mpLayout = new rSprLayout;
        ZeMemoryStream layoutStream(mLayoutBytes.data(), u32(mLayoutBytes.size()),
                                    ZeMemoryStream::AccessRead);
        EXPECT_TRUE(mpLayout->load(layoutStream)) << paths.mpLayout;
    }
    ~StarterScreen() { mpLayout->release(); }
    // A copy would hold the same mpLayout, and both destructors would release it.
    StarterScreen(const StarterScreen&) = delete;
    StarterScreen& operator=(const StarterScreen&) = delete;

    /// The sprite of the layout's item of this name; -1 when the layout lacks it.
    s32 spriteOf(const char* item) const {
        // The first match wins, so of two items sharing a name the later one is never found here.
        for (u32 i = 0; i < mpLayout->getItemNum(); ++i) {
            if (std::strcmp(mpLayout->getItem(i)->mSprStr.c_str(), item) == 0)
                return mpLayout->getItem(i)->mSprId;
        }
        return -1;
    }
    /// The names the layout holds more than once.
    std::vector<std::string> repeatedNames() const {
        std::set<std::string> seen;
        std::vector<std::string> repeated;
        for (u32 i = 0; i < mpLayout->getItemNum(); ++i) {
            // The insertion fails from the second sight of a name on, so a name held three times
            // is listed twice.
            if (!seen.insert(mpLayout->getItem(i)->mSprStr.c_str()).second)
                repeated.push_back(mpLayout->getItem(i)->mSprStr.c_str());
        }
        return repeated;
    }
    /// The texel at (x, y) as A, R, G, B.
    u32 texel(s32 x, s32 y) const {
        // The point must lie inside the texture. In one 256 wide, (3, 2) is texel 515 and starts
        // at byte 2060; putting the fourth byte on top makes opaque white read 0xFFFFFFFF.
        const u8* t = &mTexels[(size_t(y) * size_t(mWidth) + size_t(x)) * 4];
        return u32(t[3]) << 24 | u32(t[2]) << 16 | u32(t[1]) << 8 | t[0];
    }
    /// True when the piece's cell holds `text` in the system font, opaque white on clear, at some place.
    bool holdsText(const cSprAnm::Piece& cell, const std::string& text) const {
        // A glyph is 8 x 8 pixels, so "LOADING" needs a cell at least 56 wide and 8 high. In a
        // smaller cell the loops find no place to try and the answer is false.
        const s32 textWidth = s32(text.size()) * 8;
        // Trying each offset keeps the check free of how the text is placed: 56 pixels of text in
        // a 64 x 16 cell have 9 x 9 places.
        for (s32 top = 0; top + 8 <= cell.mHeight; ++top) {
            for (s32 left = 0; left + textWidth <= cell.mWidth; ++left) {
                if (textAt(cell, text, left, top))
                    return true;
            }
        }
        return false;
    }

    cSprAnm::Definition mDefinition;
    s32 mWidth = 0, mHeight = 0;

private:
    // Compares the whole cell, not just the text's rectangle, so a stray mark beside the text
    // fails it too.
    bool textAt(const cSprAnm::Piece& cell, const std::string& text, s32 left, s32 top) const {
        for (s32 y = 0; y < cell.mHeight; ++y) {
            for (s32 x = 0; x < cell.mWidth; ++x) {
                bool ink = false;
                const s32 column = x - left, row = y - top;
                if (column >= 0 && column < s32(text.size()) * 8 && row >= 0 && row < 8) {
                    // The column picks the character and the bit, the leftmost pixel being the top
                    // bit: column 13 is character 1, mask 0x80 >> 5 = 0x04. A character without a
                    // glyph counts as blank.
                    const u8* glyph = debugGlyph(u8(text[size_t(column / 8)]));
                    ink = glyph && (glyph[row] & (0x80u >> (column % 8)));
                }
                const u32 t = texel(cell.mTexX + x, cell.mTexY + y);
                // Ink has to match in all four channels; elsewhere only alpha must be 0, whatever
                // colour the clear texel carries.
                if (ink ? t != 0xFFFFFFFF : (t >> 24) != 0)
                    return false;
            }
        }
        return true;
    }

    std::vector<u8> mDefinitionBytes, mLayoutBytes, mTexels;
    rSprLayout* mpLayout = nullptr;
};

}  // namespace

TEST(StarterSprites, labelCellsHoldTheirTextInTheSystemFontAndFlatCellsAreOpaqueWhite) {
    // A cell is named either by a layout item, which also tests the item's sprite number, or
    // directly by sprite number; mSprite is ignored when mpItem is set.
    struct Label {
        const char* mpItem;  // null: sprite `mSprite` itself
        s32 mSprite;
        const char* mpText;  // null: a flat cell
    };
    // Each row indexes the path table. Letter sprites are written as sums: 'A' + 49 is sprite 114
    // and 'Z' + 49 is 139.
    const struct {
        u32 mRow;
        std::vector<Label> mLabels;
    } screens[] = {
        {14, {{"011_error_window", 0, nullptr}, {"002_casor_on", 0, nullptr}}},
        {17, {{"000_loading_0", 0, "NOW"}, {"001_loading_1", 0, "LOADING"}, {"004_ring_2", 0, nullptr}}},
        {21, {{"000_start_0", 0, "PRESS START"}}},
        {22,
         {{"003_canpaign_1", 0, "CAMPAIGN"},
          {"002_capmaign_0", 0, nullptr},
          {"080_PERFORMANCETEST", 0, "BENCHMARK"},
          {"024_achieve_0", 0, "ACHIEVEMENTS"},
          {"051_menutitle_0", 0, "MAIN MENU"},
          {"059_c_mission", 0, "MISSION"},
          {"035_hard_0", 0, "HARD"},
          {"069_colon0", 0, ":"},
          {"047_contentsbg_0", 0, nullptr},
          // The continue-data panel's difficulty (17 + difficulty) and digits (40 + digit).
          {nullptr, 17, "EASY"},
          {nullptr, 18, "NORMAL"},
          {nullptr, 19, "HARD"},
          {nullptr, 20, "OSTREL"},
          {nullptr, 40, "0"},
          {nullptr, 43, "3"},
          {nullptr, 49, "9"}}},
        {26,
         {{"000_getready0", 0, "GET READY"},
          {"013_youlose0", 0, "YOU LOSE"},
          {"009_line", 0, nullptr},
          {nullptr, 17, "5 MINUTES"},
          {nullptr, 19, "30 SECONDS"}}},
        // The cockpit: the life bar, the danger label, an energy digit and a weapon picture.
        {2,
         {{"life", 0, nullptr},
          {"121_danger", 0, "DANGER"},
          {"k-flx_suuji_1", 0, "0"},
          {nullptr, 57, "7"},
          {"weaponill_right", 0, nullptr}}},
        {28, {{"000_scope", 0, "SCOPE"}, {"001_black_top", 0, nullptr}}},
        {24, {{"000_monitor", 0, nullptr}, {nullptr, 20, nullptr}}},
        {30, {{"001_moveparts_1", 0, nullptr}, {nullptr, 424, nullptr}}},
        // The leaderboard and record sheet: the bonus letters at code + 49, a country mark, the character,
        // game rule and medal marks.
        {18,
         {{"016_sentaku", 0, nullptr},
          {"008_cursor_left0", 0, "<"},
          {nullptr, 'A' + 49, "A"},
          {nullptr, 'Z' + 49, "Z"},
          {nullptr, 113, "63"},
          {nullptr, 3, nullptr},
          {nullptr, 225, "9"},
          {nullptr, 204, "11"},
          {nullptr, 224, "20"}}},
        {25, {{"000_koushi", 0, nullptr}, {"036_cursor_r1", 0, ">"}, {"020_kunsho6", 0, "6"}}},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.mRow);
        const StarterScreen data(screen.mRow);
        // The constructor can only record a failed bind, so the test stops here before asking the
        // definition for sprites.
        ASSERT_TRUE(data.mDefinition.isReady());
        // Covers every piece of the definition, including sprites no label mentions.
        for (u32 sprite = 0; sprite < data.mDefinition.getSpriteNum(); ++sprite) {
            for (u32 i = 0; i < data.mDefinition.getPieceNum(sprite); ++i) {
                const cSprAnm::Piece piece = data.mDefinition.getPiece(sprite, i);
                // Right and bottom edges are exclusive, so a piece may end exactly at the
                // texture's width or height.
                EXPECT_TRUE(piece.mTexX >= 0 && piece.mTexY >= 0 &&
                            piece.mTexX + piece.mWidth <= data.mWidth &&
                            piece.mTexY + piece.mHeight <= data.mHeight)
                    << "sprite " << sprite << " lies outside its texture";
            }
        }
        for (const Label& label : screen.mLabels) {
            const s32 sprite = label.mpItem ? data.spriteOf(label.mpItem) : label.mSprite;
            SCOPED_TRACE(label.mpItem ? label.mpItem : std::to_string(sprite).c_str());
            // With a single piece, piece 0 is the sprite's whole picture.
            ASSERT_EQ(data.mDefinition.getPieceNum(u32(sprite)), 1u);
            const cSprAnm::Piece cell = data.mDefinition.getPiece(u32(sprite), 0);
            if (label.mpText) {
                EXPECT_TRUE(data.holdsText(cell, label.mpText)) << label.mpText;
                continue;
            }
            // The fatal check ends the test at the first wrong texel, where a plain EXPECT would
            // report each texel of a bad cell.
            for (s32 y = 0; y < cell.mHeight; ++y) {
                for (s32 x = 0; x < cell.mWidth; ++x)
                    ASSERT_EQ(data.texel(cell.mTexX + x, cell.mTexY + y), 0xFFFFFFFFu) << x << "," << y;
            }
        }
    }
}

TEST(StarterSprites, theCockpitScopeAndBannerLayoutsNameEachItemOnce) {
    // A name given twice hides the second item from the unit that looks it up.
    for (const u32 row : {2u, 26u, 28u, 37u}) {
        const StarterScreen data(row);
        // Comparing with an empty list, not a count, makes a failure print the repeated names.
        EXPECT_EQ(data.repeatedNames(), std::vector<std::string>()) << "row " << row;
    }
}
