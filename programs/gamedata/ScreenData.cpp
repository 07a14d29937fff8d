/*
 * Builds the files a game's two-dimensional screens load: sprite sheets, sprite definitions, item
 * layouts, plain background pictures and one message file. A screen is described by two tables,
 * its cells and its items; Sheet packs the cells into one 256 x 256 texture, layoutFile turns the
 * items into a native layout, and addScreens lists the results under the paths of 13 languages. A
 * cell's index is also its sprite number, so the order of a cell table is a contract with the
 * items that use it. Rows that share a sheet go through one addScreens call, after the last cell
 * has been added. screenDataFiles runs the builders and returns the list, while screenTexts and
 * screenTexts2 hold the message texts by number.
 */
#include "ScreenData.h"

#include "GameData.h"
#include "GameFiles.h"
#include "MessageVoiceFiles.h"
#include "SystemTextures.h"
#include "ZeMemoryStream.h"
#include "cSprAnmWriter.h"
#include "cTextureWriter.h"
#include "rSprLayout.h"
#include "rTexture.h"
#include "sprLayoutPathTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// The format code handed to cTextureWriter for uncompressed texels. A texel is four bytes in the
// order blue, green, red, alpha, which is a 0xAARRGGBB colour written low byte first, as drawText
// and the background fills do.
constexpr u32 kA8R8G8B8 = 21;
// The sheet's width and height in texels. The packer wraps at it, the texture is made with it, and
// half of it, 128, is the point a sprite's piece is measured from in Sheet::add.
constexpr u32 kSheetSize = 256;
constexpr u32 kWhite = 0xFFFFFFFF;
constexpr u32 kCentreFlag = 0x4;  // pieces sit at the texture's centre, so items start at their place

/// One cell of a screen's sheet: a flat white block, or a label in the system font (white on clear).
struct Cell {
    // Both must be at least 1, because layoutFile divides by them, and the width at most 256:
    // after a wrap the packer writes w texels from column 0 without testing the right edge again.
    // A labelled cell also needs a height of 8 or more to hold the font.
    u16 w, h;
    // The cell keeps the bare pointer, not the text. A label made at run time must therefore
    // outlive the call that builds the sheet, which is why the numbered labels further down live
    // in static arrays.
    const char* label;     // null: a flat cell
    bool centred = false;  // its sprite sits centred on the item's place, not from its corner
    // Measured in sheet texels, negative to the left and up. pinReticleItems fills them in for
    // cells it makes at the item's own size, where a texel equals a screen unit.
    s16 dx = 0, dy = 0;    // its sprite's corner from the item's place, for items placed at a point
};

/// One item of a screen's layout: its cell, its place and size in 1280 x 720 units, colour and priority.
struct Item {
    // A bare pointer as well, read when layoutFile runs. Names composed at run time are kept in
    // static storage so that they last until then.
    const char* name;
    // Index into the cell table the item is laid out with, and at the same time the sprite number
    // written to the file. layoutFile uses it unchecked, so it has to be below the number of
    // cells.
    u32 cell;
    s32 x, y, w, h;
    u32 colour = kWhite;
    // The tables give backdrops large numbers (200 to 250), frames and bars middle ones (70 to
    // 110), text and marks about 64 and the windows that cover a screen small ones such as 8.
    u32 prio = 64;
};

/// Glyphs of the system font into texels (B, G, R, A), `scale` texels a font texel, at (x, y).
void drawText(std::vector<u8>& texels, u32 width, u32 height, const std::string& text, u32 x, u32 y,
              u32 scale, u32 ink) {
    // The position comes from the character's index, not from a running pen, so a character that
    // has no glyph leaves a gap of one character and the text after it keeps its place.
    for (size_t c = 0; c < text.size(); ++c) {
        const u8* glyph = debugGlyph(u8(text[c]));
        if (!glyph)
            continue;
        // Walks the enlarged glyph, not the font's 8 x 8 texels: dividing by the scale repeats a
        // font texel. At scale 3 the glyph covers 24 x 24 texels, and rows 3, 4 and 5 read font
        // row 1.
        for (u32 row = 0; row < 8 * scale; ++row) {
            for (u32 column = 0; column < 8 * scale; ++column) {
                // A font row is one byte with its leftmost texel in the high bit. At scale 2,
                // columns 0 and 1 test 0x80, columns 2 and 3 test 0x40. Clear bits are skipped, so
                // what was in the texture stays visible between the strokes.
                if (!(glyph[row / scale] & (0x80u >> (column / scale))))
                    continue;
                const u32 px = x + u32(c) * 8 * scale + column, py = y + row;
                // Cuts the text at the right and bottom edges, without which the index below would
                // leave the buffer. Coordinates are unsigned, so a start that wrapped below zero
                // is a huge number and is cut here too.
                if (px >= width || py >= height)
                    continue;
                u8* t = &texels[(size_t(py) * width + px) * 4];
                // Splits the 0xAARRGGBB ink into blue, green, red and alpha bytes. The ink
                // replaces the old texel, alpha included; nothing is blended.
                t[0] = u8(ink);
                t[1] = u8(ink >> 8);
                t[2] = u8(ink >> 16);
                t[3] = u8(ink >> 24);
            }
        }
    }
}

// Wraps finished texels as a texture file with its level 0 filled. The buffer has to hold width x
// height x 4 bytes, as the sheet, worldMap and textTexture size theirs.
std::vector<u8> textureFile(u32 width, u32 height, const std::vector<u8>& texels) {
    cTextureWriter writer(rTexture::Kind2D, kA8R8G8B8, width, height, 1, 1);
    writer.setLevel(0, 0, texels.data(), u32(texels.size()));
    return writer.bytes();
}

/// A screen's sheet: its cells packed row by row into a 256 x 256 texture, one sprite a cell.
struct Sheet {
    // Starts as zeroes, so the parts no cell covers are transparent. The size is 256 x 256 x 4 =
    // 262144 bytes.
    std::vector<u8> mTexels = std::vector<u8>(kSheetSize * kSheetSize * 4, 0);
    // Receives one sprite for each cell in table order. That keeps sprite numbers and cell indices
    // equal, which layoutFile relies on when it writes Item::cell as the sprite number.
    cSprAnmWriter mDefinition;
    // The packer's state: the corner the next cell goes to and the tallest cell of the row so far,
    // which decides how far down the next row starts.
    u32 mX = 0, mY = 0, mRowHeight = 0;

    // Does the whole packing, so that mTexels and mDefinition are complete once the object exists.
    // The size code and the frame are set before the first sprite goes in. Later changes to the
    // cell table do not reach a sheet already built, so callers finish their cells first.
    explicit Sheet(const std::vector<Cell>& cells) {
        mDefinition.mTextureSizeCode = cSprAnmWriter::textureSizeCode(kSheetSize, kSheetSize);
        mDefinition.addFrame(true);
        for (const Cell& cell : cells)
            add(cell);
    }
    // Packs one cell in four steps: find its place, paint its texels, record its sprite, move the
    // corner on. The cells are not sorted by height; a row is as high as its tallest cell and
    // shorter cells leave the rest of it unused.
    void add(const Cell& cell) {
        // A cell that ends exactly at 256 still fits its row: two cells of 128 stand side by side
        // and a third wraps. The 256 wide gauge bar takes a row of its own, since it fits from
        // column 0 and leaves mX at 256, so that the cell after it wraps again.
        if (mX + cell.w > kSheetSize) {
            mX = 0;
            mY += mRowHeight;
            mRowHeight = 0;
        }
        // A cell past the sheet's bottom keeps its sprite but has no texels.
        for (u32 y = 0; y < cell.h && mY + y < kSheetSize; ++y) {
            for (u32 x = 0; x < cell.w; ++x) {
                u8* t = &mTexels[(size_t(mY + y) * kSheetSize + mX + x) * 4];
                // A flat cell becomes opaque white, so the item's colour alone decides how it
                // looks. A labelled cell is cleared to transparent, and the text is then drawn
                // over it in white.
                std::memset(t, cell.label ? 0 : 0xFF, 4);
            }
        }
        if (cell.label) {
            // The system font is 8 texels wide, so a label needs 8 texels a character within its
            // cell: "STAGE 21" fills a cell of 64 exactly. A longer label makes the unsigned
            // difference below wrap, its start lands far outside the sheet and drawText cuts all
            // of it.
            const u32 textWidth = u32(std::strlen(cell.label)) * 8;
            // Centres the label at scale 1. For "CALL" in a 64 x 16 cell the text is 32 wide, so
            // it starts 16 texels right of and 4 below the cell's corner.
            drawText(mTexels, kSheetSize, kSheetSize, cell.label, mX + (cell.w - textWidth) / 2,
                     mY + (cell.h - 8) / 2, 1, kWhite);
        }
        cSprAnmWriter::Piece piece;
        piece.mTexX = u16(mX);
        piece.mTexY = u16(mY);
        // 128, half the sheet, stands for the item's own place. A plain cell starts there, so its
        // corner falls on the place; a centred cell of 64 starts at 96 and reaches as far left as
        // right. A pinned cell adds its offset: with dx = -12 it starts at 116. The sum is taken
        // as signed so that the offset may be negative.
        piece.mX = u16(s32(kSheetSize / 2 - (cell.centred ? cell.w / 2u : 0u)) + cell.dx);
        piece.mY = u16(s32(kSheetSize / 2 - (cell.centred ? cell.h / 2u : 0u)) + cell.dy);
        piece.mWidth = s16(cell.w);
        piece.mHeight = s16(cell.h);
        // Runs for flat cells and for cells below the sheet's bottom too. Leaving a sprite out
        // would shift the numbers of those after it and give their items the wrong picture.
        mDefinition.addSprite({piece});
        mX += cell.w;
        // Holds the tallest cell of the row; the corner moves down by it when a cell wraps, so the
        // next row starts clear of it.
        mRowHeight = cell.h > mRowHeight ? cell.h : mRowHeight;
    }
};

// The native layout of `items` over the sheet of `cells`: each item's scale is its size against its cell's
// in 1/256 units, and the wide-screen place and scale serve the narrow screen too; empty when it does not
// save.
std::vector<u8> layoutFile(const std::vector<Cell>& cells, const std::vector<Item>& items) {
    // Copies the items into the game's layout class and lets that class write its own format, so
    // the file matches what its reader expects. An empty result is not filtered out later:
    // addScreens lists it as a file without bytes.
    rSprLayoutXml layout;
    if (!layout.resizeItems(u32(items.size())))
        return {};
    for (u32 i = 0; i < items.size(); ++i) {
        const Item& from = items[i];
        // The item's scale depends on the cell it shows, so the same cell table must go to the
        // sheet and to this function. addScreens passes one table to both.
        const Cell& cell = cells[from.cell];
        sprMap& item = *layout.getItem(i);
        item.mSprStr = ZeText(from.name);
        item.mSprId = u16(from.cell);
        item.mPosHDTV = {from.x, from.y};
        // 256 means the cell's own size. "PRESS START", 128 x 16 shown at 320 x 40, gets 320 * 256
        // / 128 = 640 both ways, or two and a half times. The division drops the remainder: the
        // 136 wide "MISSION COMPLETE" shown at 640 gets 1204, not 1204.7.
        item.mScaleHDTV = {from.w * 256 / cell.w, from.h * 256 / cell.h};
        item.mPosNTSC = item.mPosHDTV;
        item.mScaleNTSC = item.mScaleHDTV;
        // Belongs together with the 128 in Sheet::add: the piece coordinates are written for this
        // flag, so the two have to change together or the items move off their places.
        item.mAttrFlag = kCentreFlag;
        item.mColor = from.colour;
        item.mPrio = from.prio;
    }
    ZeMemoryStream out;
    // Writes to memory instead of a file. The bytes are copied out before returning because the
    // stream, a local object, ends with this function; tell() gives the number of bytes written.
    if (!layout.saveNative(out))
        return {};
    const u8* bytes = static_cast<const u8*>(out.getBuffer());
    return std::vector<u8>(bytes, bytes + out.tell());
}

/// The layouts of rows that share one sprite definition and texture, under every language's paths.
void addScreens(std::vector<DataFile>& files, const std::vector<Cell>& cells,
                const std::vector<std::pair<u32, std::vector<Item>>>& layouts) {
    // The sheet is built once, and its texture and definition are turned into bytes once, for all
    // the rows of the call. That is why the cells must be complete, pinned cells included, before
    // the call.
    const Sheet sheet(cells);
    const std::vector<u8> texture = textureFile(kSheetSize, kSheetSize, sheet.mTexels);
    const std::vector<u8> definition = sheet.mDefinition.bytes();
    // The paths listed so far in this call. It is local, so a path is dropped as a duplicate
    // within one call but not between two; rows that share a sheet must therefore be passed
    // together.
    std::vector<std::string> written;
    // Lists a file unless its path is there already; the first one stays. Rows that share a sheet
    // name the same definition and texture, and languages may share paths too, so without this
    // test the list would hold the same file several times. The linear search is enough for the
    // few dozen paths of a call.
    const auto add = [&](const std::string& path, const char* extension, const std::vector<u8>& bytes) {
        const std::string file = nativeDataPath(path, extension);
        for (const std::string& done : written) {
            if (done == file)
                return;
        }
        written.push_back(file);
        files.push_back({file, bytes});
    };
    // The layout is made once for a row and reused for its languages, since the text on the sheets
    // does not change with the language here.
    for (const auto& [row, items] : layouts) {
        const std::vector<u8> layout = layoutFile(cells, items);
        for (u32 language = 0; language < 13; ++language) {
            // The row number picks the entry in each language's path table and is not checked, so
            // it has to be a row of that table.
            const SprLayoutPaths& paths = sprLayoutPathTable(language)[row];
            add(paths.mpDefinition, "anm", definition);
            add(paths.mpTexture, "tex", texture);
            add(paths.mpLayout, "sprmap", layout);
        }
    }
}

/// A screen's three files under every language's paths of its row.
void addScreen(std::vector<DataFile>& files, u32 row, const std::vector<Cell>& cells,
               const std::vector<Item>& items) {
    // The case of a sheet that serves one row, passed on as a list with one entry.
    addScreens(files, cells, {{row, items}});
}

// Colours are 0xAARRGGBB. This one is the opaque fill of windows and headings; kFrame further down
// is the same blue-grey at a quarter of the opacity.
constexpr u32 kPanel = 0xFF283848;
constexpr u32 kEntryBg = 0xFF303030;

// The alert screen (row 14): grid lines, the cursor in its off and on colours, the waiting rings and the
// error window.
void addAlert(std::vector<DataFile>& files) {
    // The two thin cells suit the grid lines: the vertical line is 2 wide on screen and 2 on the
    // sheet, so just its height is stretched, from 16 to 720. The items at 0, 0 carry no place of
    // their own in this table.
    const std::vector<Cell> cells = {
        {2, 16, nullptr}, {16, 2, nullptr}, {16, 16, nullptr}, {24, 24, nullptr}, {64, 32, nullptr}};
    addScreen(files, 14, cells,
              {{"010_koushi_1", 0, 0, 0, 2, 720, 0x80FFFFFF},
               {"009_koushi", 1, 0, 0, 1280, 2, 0x80FFFFFF},
               {"001_casor_off", 2, 0, 0, 12, 12, 0xFF808080},
               {"006_casor_off_1", 2, 0, 0, 12, 12, 0xFF808080},
               {"002_casor_on", 2, 0, 0, 16, 16, 0xFFFFA500},
               {"007_casor_on_1", 2, 0, 0, 16, 16, 0xFFFFA500},
               {"008_casor_on_2", 2, 0, 0, 16, 16, 0xFFFFA500},
               {"003_ring0", 3, 592, 560, 24, 24, 0xFF87CEEB},
               {"004_ring1", 3, 628, 560, 24, 24, 0xFF87CEEB},
               {"005_ring2", 3, 664, 560, 24, 24, 0xFF87CEEB},
               {"011_error_window", 4, 320, 260, 640, 200, kPanel}});
}

void addLoading(std::vector<DataFile>& files) {
    // The words are drawn at 16 high and shown at 192 x 32, twice their size both ways. The third
    // cell is the flat block the three rings share, 20 units apart.
    const std::vector<Cell> cells = {{96, 16, "NOW"}, {96, 16, "LOADING"}, {16, 16, nullptr}};
    addScreen(files, 17, cells,
              {{"000_loading_0", 0, 900, 620, 192, 32},
               {"001_loading_1", 1, 1000, 620, 192, 32},
               {"002_ring_0", 2, 1180, 630, 16, 16, 0xFF87CEEB},
               {"003_ring_1", 2, 1200, 630, 16, 16, 0xFF87CEEB},
               {"004_ring_2", 2, 1220, 630, 16, 16, 0xFF87CEEB}});
}

void addTitle(std::vector<DataFile>& files) {
    const std::vector<Cell> cells = {{128, 16, "PRESS START"}};
    // One label and one item: a 128 x 16 cell enlarged to 320 x 40 and centred across the screen,
    // since 480 + 320 / 2 = 640.
    addScreen(files, 21, cells, {{"000_start_0", 0, 480, 560, 320, 40}});
}

// The continue-data panel shows sprite 17 + the saved difficulty and sprite 40 + each digit.
constexpr u32 kDifficultySprite = 17;
// Sits directly before the digits, outside the run of ten that starts at 40.
constexpr u32 kColonSprite = 39;
constexpr u32 kDigitSprite = 40;
// The ten digits from 40 end at 49, so 50 cells hold the fixed sprites. The labels fill gaps below
// 40 and do not make the table longer as it stands.
constexpr u32 kStartUpSpriteNum = 50;

// The difficulty names, digits and colon have sprite numbers the panel counts on, so they are
// placed first; the other labels then take whatever cells are left. Items are collected along the
// way, and the sheet is built by the last line, when the table has stopped changing.
void addStartUp(std::vector<DataFile>& files) {
    // Flat blocks (sprite 0 among them) wherever no label goes.
    std::vector<Cell> cells(kStartUpSpriteNum, {16, 16, nullptr});
    // Four names for the sprites 17 to 20, in order of difficulty. The difficulty list of the menu
    // and the continue panel both draw on them.
    const char* const difficultyNames[4] = {"EASY", "NORMAL", "HARD", "OSTREL"};
    for (u32 d = 0; d < 4; ++d)
        cells[kDifficultySprite + d] = {128, 16, difficultyNames[d]};
    static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (u32 digit = 0; digit < 10; ++digit)
        cells[kDigitSprite + digit] = {16, 16, kDigits[digit]};
    cells[kColonSprite] = {16, 16, ":"};
    // Starts at 1 because sprite 0 must stay a flat block: lines, rings, cursors and backgrounds
    // use it.
    u32 nextLabel = 1;
    // Puts a text into the next cell without a label and returns its index. It must run after the
    // fixed cells are set, or a label would take their place. The 4 main entries and the first 12
    // sub-entries fill cells 1 to 16; the next one skips the difficulty names at 17 to 20 and gets
    // 21.
    const auto label = [&](const char* text) {
        while (nextLabel < cells.size() && cells[nextLabel].label)
            ++nextLabel;
        // With no free cell left the table grows by one, and the new cell is filled just below, so
        // a longer menu still gets its labels.
        if (nextLabel == cells.size())
            cells.emplace_back();
        cells[nextLabel] = {128, 16, text};
        return nextLabel++;
    };
    std::vector<Item> items;
    // Per entry the names of its two items and the label. The odd spellings are item names, to be
    // kept letter for letter because items are known by name.
    const char* main[4][3] = {{"002_capmaign_0", "003_canpaign_1", "CAMPAIGN"},
                              {"004_online_0", "005_online_1", "ONLINE"},
                              {"006_options_0", "007_options_1", "OPTIONS"},
                              {"008_records_0", "009_records_1", "RECORDS"}};
    const s32 mainY[4] = {104, 288, 376, 464};
    // The selected pair's first item takes the background's colour, so the label is the second.
    for (u32 i = 0; i < 4; ++i) {
        items.push_back({main[i][0], 0, 96, mainY[i] + 52, 256, 4});
        items.push_back({main[i][1], label(main[i][2]), 96, mainY[i] + 16, 256, 32});
    }
    // The sub-entries of the four main entries. The lists have different lengths; an empty pair
    // has a null name and ends its list.
    const char* subs[4][5][2] = {
        {{"010_newgame_0", "NEW GAME"},
         {"012_continue_0", "CONTINUE"},
         {"014_missionselect_0", "MISSIONS"},
         {"071_trial", "TRIAL BATTLE"},
         {"072_score", "SCORE ATTACK"}},
        {{"076_G4WL", "LIVE"}, {"077_Listplay", "LIST PLAY"}, {"075_systemlink", "SYSTEM LINK"}, {}, {}},
        {{"016_settings_0", "SETTINGS"},
         {"078_PCsettings", "PC SETTINGS"},
         {"080_PERFORMANCETEST", "BENCHMARK"},
         {"079_guide", "GUIDE"},
         {}},
        {{"020_campaign_rec_0", "CAMPAIGN"},
         {"022_online_rec_0", "ONLINE"},
         {"073_trial", "TRIAL BATTLE"},
         {"074_score", "SCORE ATTACK"},
         {"024_achieve_0", "ACHIEVEMENTS"}}};
    const s32 subY[4] = {132, 256, 318, 394};
    for (u32 i = 0; i < 4; ++i) {
        // Stops at the first null name, so the empty pairs must stand at the end of a list. Rows
        // are 32 apart and shifted up by 12: in the first list, "CONTINUE" lands at 132 + 32 - 12
        // = 152.
        for (u32 k = 0; k < 5 && subs[i][k][0]; ++k)
            items.push_back({subs[i][k][0], label(subs[i][k][1]), 528, subY[i] + 32 * s32(k) - 12, 192, 24});
    }
    const char* difficulties[4] = {"031_easy_0", "033_normal_0", "035_hard_0", "037_ostrel_0"};
    // Uses the fixed sprites instead of label(), so the menu and the continue panel show the same
    // four names. The rows lie at y 128, 160, 192 and 224.
    for (u32 d = 0; d < 4; ++d)
        items.push_back({difficulties[d], kDifficultySprite + d, 882, 128 + 32 * s32(d), 192, 24});
    for (const char* ring : {"028_ring_0", "029_ring_1", "030_ring_2"})
        items.push_back({ring, 0, 0, 0, 8, 8, 0xFFFFA500, 20});
    for (const char* cursor :
         {"043_casoron_0", "044_casoron_1", "045_casoron_2", "000_casoroff_0", "001_casoroff_1"})
        items.push_back({cursor, 0, 0, 0, 12, 12, 0xFFFFA500});
    const char* backgrounds[4] = {"047_contentsbg_0", "048_contentsbg_1", "049_contentsbg_2",
                                  "050_contentsbg_3"};
    // The four entry backgrounds are at priority 80, between the menu's own background at 100 and
    // the labels at 64, so the numbers follow the order of the layers.
    for (u32 i = 0; i < 4; ++i)
        items.push_back({backgrounds[i], 0, 80, mainY[i], 384, 116, kEntryBg, 80});
    items.push_back({"026_player_bg", 0, 0, 556, 1280, 40, 0xC0101010, 90});
    items.push_back({"027_text_bg", 0, 0, 600, 1280, 40, 0xC0101010, 90});
    items.push_back({"046_menubg", 0, 64, 88, 1152, 456, 0xFF181818, 100});
    items.push_back({"051_menutitle_0", label("MAIN MENU"), 96, 60, 256, 24});
    items.push_back({"052_menutitle_1", 0, 96, 84, 256, 2, 0xFFFFA500});
    // Colour 0 has no alpha, so these three show nothing, yet their names are present in the
    // layout.
    for (const char* ring : {"053_titlring_0", "054_titlring_1", "055_titlring_2"})
        items.push_back({ring, 0, 0, 0, 1, 1, 0x00000000});
    for (const char* bg : {"056_bg_0", "057_bg_1", "058_bg_2"})
        items.push_back({bg, 0, 0, 0, 1280, 720, 0xFF101418, 200});
    // One priority step from the panel's text and digits, which use the default 64, with the
    // larger number on the background as elsewhere in the tables.
    items.push_back({"040_continuedata_bg", 0, 846, 394, 380, 120, kPanel, 65});
    // The panel: "MISSION" and the difficulty on its first line; the mission number, then the play time
    // as hours, minutes and seconds on its second. Each pair holds its ones first, then its tens.
    items.push_back({"059_c_mission", label("MISSION"), 862, 404, 128, 16});
    items.push_back({"060_difficultylv", kDifficultySprite, 1066, 404, 128, 16});
    // One entry for a pair of digits: its two item names and the x of the left digit. The names
    // count from the right, so the higher numbered name is the tens.
    const struct {
        const char* ones;
        const char* tens;
        s32 x;
    } pairs[4] = {{"061_missionno_0", "062_missionno_1", 862},
                  {"067_time4", "068_time5", 1050},
                  {"065_time2", "066_time3", 1098},
                  {"063_time0", "064_time1", 1146}};
    // The tens go to x and the ones 16 further right, both starting as sprite 40, the "0". The
    // time pairs start at 1050, 1098 and 1146; a pair is 32 wide, which leaves 16 units for a
    // colon at 1082 and at 1130.
    for (const auto& pair : pairs) {
        items.push_back({pair.tens, kDigitSprite, pair.x, 470, 16, 16});
        items.push_back({pair.ones, kDigitSprite, pair.x + 16, 470, 16, 16});
    }
    items.push_back({"069_colon0", kColonSprite, 1082, 470, 16, 16});
    items.push_back({"070_colon1", kColonSprite, 1130, 470, 16, 16});
    // The question box, centred on the screen (320 + 320 = 640 and 280 + 80 = 360). Its priority
    // of 8 sets it apart from the menu's items at 20 and above.
    items.push_back({"039_keikoku_bg", 0, 320, 280, 640, 160, kPanel, 8});
    // Comes last because label() may still change or lengthen the cell table until here.
    addScreen(files, 22, cells, items);
}

constexpr u32 kLine = 0xFFC02010;
// The colour of kPanel at an alpha of 0x40, so frames let the background show through where panels
// cover it.
constexpr u32 kFrame = 0x40283848;
constexpr u32 kOrange = 0xFFFFA500;
// White at an alpha of 0x18, about a tenth, for the lattice behind the screens.
constexpr u32 kGrid = 0x18FFFFFF;

// The PDA shares the settings screen's sheet: its tab and exit labels follow the settings' cells.
constexpr u32 kPdaMission = 5, kPdaMessage = 6, kPdaConfig = 7, kPdaExit = 8;

/// The PDA: the frame and grid, the three tabs and the exit item, the map panel with its markers, the
/// mission, message and configuration panels with their cursors, scroll marks and gauges.
std::vector<Item> pdaItems() {
    // The cell numbers refer to the table in addOption00: 0 is the flat block, 2 and 3 the arrows,
    // 4 the key error label, 5 to 8 the tab labels. Inserting a cell there changes the pictures
    // here. A gauge is two items with the same rectangle: the dark track at priority 66 and the
    // orange bar at 64. Items that come in pairs at one place, such as the scroll marks, are
    // states of the same mark.
    std::vector<Item> items = {
        {"000_bg_left", 0, 0, 0, 40, 720, 0xC0101010, 240},
        {"001_bg_right", 0, 1240, 0, 40, 720, 0xC0101010, 240},
        {"002_koushiBG", 0, 0, 0, 128, 128, kGrid, 250},
        {"003_bluelineback", 0, 0, 100, 1280, 4, 0xFF2060C0},
        {"004_redline_back1", 0, 0, 40, 1280, 4, kLine},
        {"005_redline_back2", 0, 0, 680, 1280, 4, kLine},
        {"006_mission", kPdaMission, 64, 52, 192, 32},
        {"007_message", kPdaMessage, 356, 52, 192, 32},
        {"008_config", kPdaConfig, 643, 52, 192, 32},
        {"009_exit", kPdaExit, 1120, 52, 128, 32},
        {"010_mission_back", 0, 60, 48, 200, 40, 0xFF1C4C6C, 70},
        {"011_message_back", 0, 352, 48, 200, 40, 0xFF1C4C6C, 70},
        {"012_config_back", 0, 639, 48, 200, 40, 0xFF1C4C6C, 70},
        {"014_circle0", 0, 112, 73, 8, 8, kOrange},
        {"015_circle1", 0, 112, 73, 8, 8, kOrange},
        {"016_circle_back", 0, 112, 73, 12, 12, 0x80FFA500},
        {"017_map_bg", 0, 100, 150, 432, 256, kFrame, 95},
        {"041_map_player0", 2, 316, 278, 16, 16, kOrange, 60},
        {"042_map_player1", 0, 316, 278, 8, 8, kOrange, 60},
        {"018_mission_bg", 0, 576, 120, 640, 460, kFrame, 95},
        {"050_missiontitl_bg1", 0, 596, 128, 600, 28, kPanel, 92},
        {"051_missiontitl_bg2", 0, 596, 328, 600, 28, kPanel, 92},
        {"052_missiontitl_bg3", 0, 596, 432, 600, 28, kPanel, 92},
        {"053_missionmark1", 0, 600, 136, 8, 8, kOrange},
        {"054_missionmark2", 0, 600, 336, 8, 8, kOrange},
        {"055_missionmark3", 0, 600, 440, 8, 8, kOrange},
        {"019_meslist_bg", 0, 540, 116, 620, 200, kFrame, 95},
        {"020_mes_bg", 0, 540, 326, 620, 300, kFrame, 95},
        {"021_meslist_titl", 0, 560, 120, 580, 32, kPanel, 92},
        {"022_mes_titl", 0, 560, 330, 580, 32, kPanel, 92},
        {"023_meslist_sentaku", 0, 576, 168, 560, 24, 0x60FFA500, 70},
        {"024_scrmark00", 2, 1140, 156, 16, 16, kOrange},
        {"025_scrmark01", 2, 1140, 156, 16, 16, kOrange},
        {"026_scrmark10", 3, 1140, 284, 16, 16, kOrange},
        {"027_scrmark11", 3, 1140, 284, 16, 16, kOrange},
        {"043_meslist_scrback", 0, 1142, 172, 12, 110, 0xFF404040, 80},
        {"049_scrbar", 0, 1142, 172, 12, 110, kOrange, 78},
        {"032_option_bg0", 0, 576, 120, 600, 460, kFrame, 95},
        {"033_option_bg1", 0, 576, 584, 600, 48, kFrame, 95},
        {"034_optiontitl_bg0", 0, 586, 128, 580, 28, kPanel, 92},
        {"035_optiontitl_bg1", 0, 586, 304, 580, 28, kPanel, 92},
        {"044_optiontitl_bg2", 0, 586, 416, 580, 28, kPanel, 92},
        {"036_option_sentaku", 0, 576, 160, 600, 24, 0x60FFA500, 70},
        {"056_P01", 0, 576, 90, 600, 30, kPanel, 92},
        {"057_P02", 0, 576, 160, 600, 24, kFrame, 95},
        {"058_P03", 0, 576, 192, 600, 24, kFrame, 95},
        {"059_P04", 0, 576, 224, 600, 24, kFrame, 95},
        {"060_P05", 0, 576, 256, 600, 24, kFrame, 95},
        {"061_P06", 0, 576, 288, 600, 24, kFrame, 95},
        {"062_P07", 0, 576, 320, 600, 24, kFrame, 95},
        {"063_Pkando", 0, 576, 352, 280, 24, kFrame, 95},
        {"065_Pkando_right", 2, 860, 352, 16, 16, kOrange},
        {"064_error", 4, 320, 300, 640, 160, kPanel, 8},
        {"045_bgmgage_waku", 0, 900, 452, 256, 16, 0xFF404040, 66},
        {"047_bgmgage", 0, 900, 452, 256, 16, kOrange, 64},
        {"046_segage_waku", 0, 900, 484, 256, 16, 0xFF404040, 66},
        {"048_segage", 0, 900, 484, 256, 16, kOrange, 64},
        {"039_opcasor_left0", 3, 896, 160, 16, 16, kOrange},
        {"040_opcasor_left1", 3, 896, 160, 16, 16, kOrange},
        {"037_opcasor_right0", 2, 1096, 160, 16, 16, kOrange},
        {"038_opcasor_right1", 2, 1096, 160, 16, 16, kOrange},
    };
    return items;
}

/// The online lobby's backdrop (it shares the settings screen's sheet): the lattice, the red lines and the
/// side frames.
std::vector<Item> lobbyBackdropItems() {
    // Uses nothing but flat cell 0 of the shared sheet, so a change to the labels there does not
    // reach it. The side frames, 24 wide, run from y 64 down to 680, where the lower red line
    // begins.
    return {{"000_koushiBG", 0, 0, 0, 128, 128, kGrid, 250},
            {"001_redline_back1", 0, 0, 60, 1280, 4, kLine},
            {"002_redline_back2", 0, 0, 680, 1280, 4, kLine},
            {"006_pdawaku_l", 0, 0, 64, 24, 616, kFrame, 200},
            {"007_pdawaku_r", 0, 1256, 64, 24, 616, kFrame, 200}};
}

// The cockpit's sprites on the shared interface sheet, after the settings' cells: flat marks and frames,
// the digit sets 40-49, 50-59 and 233-242 as digits, the team names, a bar as wide as the sheet (gauge
// widths count in 256ths of it) and the danger label.
constexpr u32 kCockpitCellNum = 288;
// The six names take 280 to 285, the bar 286 and the danger label 287, which fills the 288 cells
// exactly. A new fixed cell needs a larger kCockpitCellNum.
constexpr u32 kTeamNameCell = 280;
constexpr u32 kBarCell = 286;
constexpr u32 kDangerCell = 287;
// Extends the settings screen's table instead of making one of its own, since the cockpit, the
// PDA, the lobby's backdrop and the settings live on one sheet.
void addCockpitCells(std::vector<Cell>& cells) {
    static constexpr const char* kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Keeps the cells already there and adds 8 x 8 flat blocks up to 287, so a sprite number
    // without a picture of its own still shows as a block. The table must hold fewer than 40 cells
    // before this, or the digit sets below would overwrite some of them.
    cells.resize(kCockpitCellNum, {8, 8, nullptr});
    // Three separate sets of the same ten digits, because the items refer to them by different
    // first numbers: 40 for ammunition and scores, 50 for the energy counter and 233 for the
    // times.
    for (const u32 first : {40u, 50u, 233u}) {
        for (u32 d = 0; d < 10; ++d)
            cells[first + d] = {8, 8, kDigits[d]};
    }
    const char* const names[6] = {"RED", "BLUE", "GREEN", "YELLOW", "KFP", "FOX"};
    // The order red, blue, green, yellow is what cockpitPanelItems counts on, followed by "KFP" at
    // +4 and "FOX" at +5.
    for (u32 i = 0; i < 6; ++i)
        cells[kTeamNameCell + i] = {48, 8, names[i]};
    // At this width an item's horizontal scale equals its width on screen: the life gauge, 192
    // wide, gets 192 * 256 / 256 = 192.
    cells[kBarCell] = {256, 8, nullptr};
    cells[kDangerCell] = {64, 16, "DANGER"};
}

// The cockpit's own elements: the life gauge and danger warning, the energy counter and frame, the boost
// gauge, the reticles with their bars, the radar and its marks, the aim, lock-on and damage marks, the
// hand weapon panels, the action prompt, the boss gauge and the score and trial panels.
std::vector<Item> cockpitElementItems() {
    // Gauges are stacks on one place, told apart by priority: for the life gauge the bar at 60,
    // the damage bar at 62, the frame's line at 66 and the frame at 70. The reticle items are
    // written here with their normal corner positions, as seen with the sight at the centre of the
    // screen; pinReticleItems turns those into offsets later.
    std::vector<Item> items = {{"life", kBarCell, 40, 664, 192, 12, kWhite, 60},
                               {"127_pl_life_damage", kBarCell, 40, 664, 192, 12, 0xFFFF4040, 62},
                               {"life_waku_hm", 0, 36, 660, 200, 20, kPanel, 70},
                               {"130_life_waku_hm_1", 0, 36, 656, 200, 2, kOrange, 66},
                               {"life_waku_vs", 0, 36, 660, 464, 20, kPanel, 70},
                               {"129_life_waku_vs_1", 0, 36, 656, 464, 2, kOrange, 66},
                               {"121_danger", kDangerCell, 576, 240, 128, 32, 0xFFFF2020},
                               {"k-flx_waku", 0, 36, 630, 64, 22, kPanel, 70},
                               {"126_k-flx_waku2", 0, 36, 628, 64, 2, kOrange, 66},
                               {"135_boostgage_0", 0, 244, 600, 8, 80, kPanel, 70},
                               {"136_boostgage_1", 0, 246, 602, 4, 76, kOrange},
                               {"target_hm", 0, 628, 348, 24, 24, 0x80FFFFFF},
                               {"074_target_hm_1", 0, 638, 358, 4, 4, kWhite},
                               {"108_hm_reloadguide", 0, 622, 384, 36, 2, 0x80FFFFFF},
                               {"137_hm_laser_0", 0, 636, 354, 8, 8, kWhite},
                               {"138_hm_laser_1", 0, 638, 356, 4, 4, kWhite},
                               {"target_left", 0, 600, 344, 24, 32, 0x80FFFFFF},
                               {"target_left_1", 0, 608, 356, 8, 8, kWhite},
                               {"153_centmark_left", 0, 626, 358, 4, 4, kWhite},
                               {"target_right", 0, 656, 344, 24, 32, 0x80FFFFFF},
                               {"target_right_1", 0, 664, 356, 8, 8, kWhite},
                               {"154_centmark_right", 0, 650, 358, 4, 4, kWhite},
                               {"131_lasertarget_l_0", 0, 604, 352, 16, 16, kWhite},
                               {"132_lasertarget_l_1", 0, 610, 358, 4, 4, kWhite},
                               {"133_lasertarget_r_0", 0, 660, 352, 16, 16, kWhite},
                               {"134_lasertarget_r_1", 0, 666, 358, 4, 4, kWhite},
                               {"085_tamagire_0", 0, 616, 320, 48, 8, 0xFFFF2020},
                               {"086_tamagire_1", 0, 616, 330, 48, 2, 0xFFFF2020},
                               {"lader", 0, 1048, 72, 128, 128, 0x80283848, 90},
                               {"hougaku", 0, 1108, 64, 8, 8, kOrange},
                               {"enemy_mark", 0, 1108, 132, 8, 8, 0xFFFF2020},
                               {"125_hitmark", 0, 1040, 64, 144, 144, 0x60FF2020, 85},
                               {"114_nakama_aizu", 0, 1108, 132, 8, 8, 0xFF40C040},
                               {"center01", 0, 628, 348, 24, 24, 0x80FF2020},
                               {"center02", 0, 636, 356, 8, 8, 0xFFFF2020},
                               {"124_lockon", 0, 624, 344, 32, 32, 0x80FF2020},
                               {"150_damage_cursole", 0, 0, 0, 16, 16, 0xFFFF2020},
                               {"151_l_damage_cursole", 0, 0, 0, 24, 24, 0xFFFF2020},
                               {"weapon_waku_right", 0, 1100, 640, 140, 48, kPanel, 65},
                               {"weaponill_right", 60, 1110, 646, 64, 24, kWhite, 65},
                               {"weaponname_right", 70, 1110, 674, 64, 8, kWhite, 65},
                               {"105_mugen_right", 0, 1190, 674, 16, 8, kWhite, 60},
                               {"weapon_waku_left", 0, 940, 640, 140, 48, kPanel, 65},
                               {"weaponill_left", 60, 950, 646, 64, 24, kWhite, 65},
                               {"weaponname_left", 70, 950, 674, 64, 8, kWhite, 65},
                               {"102_mugen_left", 0, 1030, 674, 16, 8, kWhite, 60},
                               {"089_wpwaku_right0", 0, 1100, 580, 140, 48, kPanel, 65},
                               {"092_weaponill80_right", 60, 1110, 586, 64, 24, kWhite, 65},
                               {"094_weaponnm80_right", 70, 1110, 614, 64, 8, kWhite, 65},
                               {"107_mugen_right80", 0, 1190, 614, 16, 8, kWhite, 60},
                               {"101_renda", 159, 624, 560, 32, 32, kWhite, 62},
                               {"053_b-button-action", 118, 600, 600, 80, 24, kWhite},
                               {"117_noteq_right_0", 0, 640, 560, 32, 8, 0xAAFF0000},
                               {"122_bosslife_waku", 0, 436, 36, 408, 16, kPanel, 65},
                               {"123_bosslife", kBarCell, 440, 40, 400, 8, 0xFFFF6030, 60},
                               {"128_boss_life_damage", kBarCell, 440, 40, 400, 8, 0xFFFFD0A0, 63},
                               {"170_Score_ScoreWin", 0, 1000, 20, 240, 32, kPanel, 70},
                               {"171_Score_ScoreMsg", 0, 1004, 24, 40, 8, kOrange},
                               {"172_Score_ComboMsg", 0, 1100, 64, 40, 8, kWhite},
                               {"173_Score_ComboWin", 0, 1000, 56, 240, 32, kPanel, 70},
                               {"174_Score_AddWin", 0, 1000, 92, 240, 32, kPanel, 70},
                               {"175_Score_Plus", 0, 1004, 100, 8, 8, kWhite},
                               {"combo_gage_msg", 0, 1004, 130, 40, 8, kWhite},
                               {"combo_gage_win", 0, 1000, 126, 240, 16, kPanel, 70},
                               {"198_Combo_Time_Gage", kBarCell, 1050, 130, 256, 8, 0xFF00A400},
                               {"199_Trial_Time_Msg", 0, 1000, 24, 40, 8, kOrange},
                               {"200_Trial_Time_Gage", 0, 1000, 20, 240, 24, kPanel, 70},
                               {"210_Trial_Total_Time", 0, 1000, 56, 40, 8, kOrange},
                               {"211_Trial_Total_Time_Gage", 0, 1000, 52, 240, 24, kPanel, 70}};
    // The names run from the highest digit to the lowest, so the loop goes from left to right. The
    // digits start at x 44, 58, 72 and 86, and the last ends at 98, inside the frame that reaches
    // from 36 to 100.
    const char* const energy[4] = {"k-flx_suuji_4", "k-flx_suuji_3", "k-flx_suuji_2", "k-flx_suuji_1"};
    for (u32 i = 0; i < 4; ++i)
        items.push_back({energy[i], 50, 44 + 14 * s32(i), 634, 12, 12, kWhite});
    // One line for each ammunition counter, highest digit first: the right hand, the left hand and
    // the extra right slot. The lines pair with digitX and digitY below by index.
    const char* const digits[3][3] = {{"tamakazu_right_3", "tamakazu_right_2", "tamakazu_right_1"},
                                      {"tamakazu_left_3", "tamakazu_left_2", "tamakazu_left_1"},
                                      {"100_tamakazu80R_3", "099_tamakazu80R_2", "098_tamakazu80R_1"}};
    const s32 digitX[3] = {1190, 1030, 1190}, digitY[3] = {674, 674, 614};
    for (u32 panel = 0; panel < 3; ++panel) {
        // Digits are 8 wide and 10 apart. Their cell 40 is the "0" of the first digit set.
        for (u32 i = 0; i < 3; ++i)
            items.push_back(
                {digits[panel][i], 40, digitX[panel] + 10 * s32(i), digitY[panel], 8, 8, kWhite, 65});
    }
    // The reload bars (ten under the soldier's reticle, ten beside each side of a mech's) and the score
    // panel's digits, by their numbered names.
    static const std::vector<std::string> kBarNames = [] {
        // Built once and kept for the whole run: an Item stores just the address of a name, so the
        // strings must neither move nor end while a layout is being made. Nothing is added to the
        // list after this function returns it.
        std::vector<std::string> names;
        // The name pattern, the number of the first item and the count for a set. The order
        // counts: the code below takes the first 30 names for the reload bars, ten to a set, and
        // the 21 after them for the score panel.
        const struct {
            const char* format;
            u32 first, num;
        } sets[6] = {{"%03u_hm_reload_%u", 75, 10}, {"%03u_l_reload_%u", 54, 10},
                     {"%03u_r_reload_%u", 64, 10},  {"%03u_Score_Num_%u", 176, 9},
                     {"%03u_Combo_Num_%u", 185, 3}, {"%03u_Add_Num_%u", 188, 9}};
        for (const auto& set : sets) {
            for (u32 i = 0; i < set.num; ++i) {
                char name[24];
                // The first number goes up with the item and the second counts from 0: the third
                // bar of the first set is "077_hm_reload_2". The longest of these names has 15
                // characters, so 24 bytes are enough.
                std::snprintf(name, sizeof(name), set.format, set.first + i, i);
                names.push_back(name);
            }
        }
        return names;
    }();
    const s32 barX[3] = {620, 584, 692}, barY[3] = {380, 376, 376};
    for (u32 i = 0; i < 30; ++i) {
        // Splits the running index into set and bar. The first set runs across in bars 3 wide and
        // 4 high, one step of 4 to the right each time; the other two climb in bars 4 wide and 3
        // high. Index 3 lies at (632, 380), index 12 is bar 2 of the left set at (584, 368).
        const u32 set = i / 10, bar = i % 10;
        const bool across = set == 0;
        items.push_back({kBarNames[i].c_str(), 0, barX[set] + (across ? 4 * s32(bar) : 0),
                         barY[set] - (across ? 0 : 4 * s32(bar)), across ? 3 : 4, across ? 4 : 3, kWhite});
    }
    // The score, combo and added-score digits have no place in this table; they sit at the origin
    // as the digit "0".
    for (u32 i = 30; i < kBarNames.size(); ++i)
        items.push_back({kBarNames[i].c_str(), 40, 0, 0, 8, 8, kWhite});
    // The trial panel's second time; the first shares the online panels' digits.
    for (const char* name :
         {"160_time_colon", "165_time_4", "166_time_5", "167_time_colon2", "168_time_6", "169_time_7"})
        items.push_back({name, 233, 0, 0, 8, 8});
    return items;
}

// The reticles and their bars are moved to the aiming point as they are drawn: each gets a cell of its
// own size whose sprite keeps the item's authored offset from the point it is placed at, and starts at
// that point, so the centre of the 1280 x 720 screen stays the centre of the sight. The marks placed at a
// point (the auto-aim halves, the lock-on mark, the radar's hit mark, the damage cursors) sit centred on it,
// so that they turn and scale about it.
void pinReticleItems(std::vector<Cell>& cells, std::vector<Item>& items) {
    // Ties a group of items to the point they move with. The place is subtracted from the item's
    // own, so it has to match the positions written in cockpitElementItems.
    struct Pin {
        const char* prefix;  // the items whose names start with it
        s32 x, y;            // where the cockpit places them while aiming at the screen's centre
    };
    // The first match wins. The left sight's point lies 16 units left of the centre and the right
    // one's 16 right of it; the out-of-ammunition marks hang on (640, 352). "target_left" also
    // covers "target_left_1", which has the same point.
    static const Pin kPins[] = {
        {"target_hm", 640, 360},          {"074_target_hm_1", 640, 360},    {"108_hm_reloadguide", 640, 360},
        {"137_hm_laser_", 640, 360},      {"138_hm_laser_", 640, 360},      {"target_left", 624, 360},
        {"153_centmark_left", 624, 360},  {"131_lasertarget_l_", 624, 360}, {"132_lasertarget_l_", 624, 360},
        {"target_right", 656, 360},       {"154_centmark_right", 656, 360}, {"133_lasertarget_r_", 656, 360},
        {"134_lasertarget_r_", 656, 360}, {"085_tamagire_", 640, 352},      {"086_tamagire_", 640, 352},
        {"_hm_reload_", 640, 386},        {"_l_reload_", 584, 360},         {"_r_reload_", 696, 360},
    };
    // These are compared as whole names, not as prefixes, so an item with a longer name is not
    // taken along.
    static const char* const kCentred[] = {"center01",    "center02",           "124_lockon",
                                           "125_hitmark", "150_damage_cursole", "151_l_damage_cursole"};
    // The centred marks share one small flat cell, scaled to each.
    const u32 centred = u32(cells.size());
    // Its index was read before it was added, so `centred` names this very cell: 288 with the
    // table as it is. The pinned cells follow from 289.
    cells.push_back({8, 8, nullptr, true});
    for (Item& item : items) {
        const std::string name = item.name;
        // A centred item gives up its corner for its middle. The hit mark at (1040, 64), 144 units
        // wide and high, moves to (1112, 136), which is the centre of the 128 wide radar at (1048,
        // 72).
        if (std::find(std::begin(kCentred), std::end(kCentred), name) != std::end(kCentred)) {
            item.cell = centred;
            item.x += item.w / 2;
            item.y += item.h / 2;
            continue;
        }
        for (const Pin& pin : kPins) {
            const size_t at = name.find(pin.prefix);
            // A prefix with a leading underscore may stand anywhere in the name, because a
            // three-digit number precedes it, as in "054_l_reload_0". The others must start the
            // name: "target_hm" is also found inside "074_target_hm_1", but at position 4, so that
            // item goes on to its own entry.
            if (at == std::string::npos || (pin.prefix[0] != '_' && at != 0))
                continue;
            // The cell gets the item's size, so the scale comes out as exactly 256 and the offset
            // is not stretched. For "target_left" at (600, 344) with its point at (624, 360) the
            // offset is (-24, -16).
            cells.push_back(
                {u16(item.w), u16(item.h), nullptr, false, s16(item.x - pin.x), s16(item.y - pin.y)});
            // Read after the cell was added, so it is the new cell. Together with the point as the
            // new place the item looks the same as before while the sight is at the centre, but it
            // can now be moved by setting its place to the aiming point.
            item.cell = u32(cells.size() - 1);
            item.x = pin.x;
            item.y = pin.y;
            // An item must be pinned once: its place has just become the pin's point, and a second
            // match would work out its offset from there.
            break;
        }
    }
}

// The cockpit's online panels, pick-up panels, change items, extra slot and objective arrow.
std::vector<Item> cockpitPanelItems() {
    // These items stay where the table puts them and are not passed to pinReticleItems. A life
    // gauge of a side is made of a frame, a line along its top, a black bar and a coloured bar
    // over the same rectangle. The time digits at cell 233 lie at the origin.
    std::vector<Item> items = {{"148_datapost_0", 38, 540, 40, 16, 16, 0xFF808080, 65},
                               {"149_datapost_1", 39, 540, 40, 16, 16, 0xFF808080},
                               {"202_Egg_0", 216, 540, 40, 16, 16, 0xFF808080, 65},
                               {"201_Egg_1", 217, 540, 40, 16, 16, 0xFF808080},
                               {"139_waku_team_0", 0, 40, 100, 256, 20, kPanel},
                               {"140_waku_team_1", 0, 40, 100, 256, 2, kOrange, 65},
                               {"143_mark_kojin", 0, 44, 104, 12, 12, kOrange},
                               {"142_gage_team", 0, 64, 106, 192, 8, 0xFF000000},
                               {"155_stock_team", 0, 264, 104, 12, 12, kWhite},
                               {"157_gage_team_1", 0, 64, 106, 192, 8, 0xFF48A0B4},
                               {"144_waku_tanin_0", 0, 40, 130, 256, 16, kPanel},
                               {"145_waku_tanin_1", 0, 40, 130, 256, 2, 0xFFA85800, 65},
                               {"146_mark_tanin", 0, 44, 132, 12, 12, 0xFFA85800},
                               {"147_gage_tanin", 0, 64, 134, 192, 8, 0xFF000000},
                               {"156_stock_kojin", 0, 264, 132, 12, 12, kWhite},
                               {"158_gage_tanin_1", 0, 64, 134, 192, 8, 0xFF507098},
                               {"141_mark_team", 0, 40, 200, 16, 16, kWhite},
                               {"158_team_gage", 0, 64, 204, 192, 8, kWhite},
                               {"152_team_mark_carpet", 0, 36, 196, 264, 80, 0x80000000},
                               {"153_gage_limit_l", 0, 256, 200, 4, 16, kWhite},
                               {"159_gage_limit_s", 0, 160, 200, 4, 16, kWhite},
                               {"203_gage_limit_m", 0, 200, 200, 4, 16, kWhite},
                               {"209_KFP_msg", kTeamNameCell + 4, 40, 176, 48, 8, kWhite},
                               {"206_egg_time_waku", 0, 44, 132, 12, 12, kOrange},
                               {"208_egg_time_gage", 0, 64, 134, 192, 8, 0xFF000000},
                               {"207_egg_time_sheet", 0, 264, 132, 12, 12, kWhite},
                               {"159_foxflag", kTeamNameCell + 5, 300, 100, 48, 8, kOrange},
                               {"161_time_0", 233, 0, 0, 8, 8},
                               {"162_time_1", 233, 0, 0, 8, 8},
                               {"163_time_2", 233, 0, 0, 8, 8},
                               {"164_time_3", 233, 0, 0, 8, 8},
                               {"get_waku_left", 0, 760, 560, 120, 48, kPanel, 65},
                               {"weaponill_get_left", 60, 780, 570, 64, 24, kWhite, 65},
                               {"weaponname_get_left", 70, 780, 596, 64, 8, kWhite, 65},
                               {"103_mugen_leftget", 0, 850, 596, 16, 8, kWhite, 60},
                               {"get_waku_right", 0, 900, 560, 120, 48, kPanel, 65},
                               {"weaponill_get_right", 60, 920, 570, 64, 24, kWhite, 65},
                               {"weaponname_get_right", 70, 920, 596, 64, 8, kWhite, 65},
                               {"106_mugen_rightget", 0, 990, 596, 16, 8, kWhite, 60},
                               {"087_wpwaku80_left_0", 0, 40, 560, 120, 48, kPanel, 65},
                               {"091_weaponill80_left", 60, 60, 570, 64, 24, kWhite, 65},
                               {"093_weaponnm80_left", 70, 60, 596, 64, 8, kWhite, 65},
                               {"116_weapon_right_anim", 0, 1100, 640, 140, 48, 0x80FFFFFF},
                               {"115_weapon_left_anim", 0, 940, 640, 140, 48, 0x80FFFFFF},
                               {"109_mokutekichi", 0, 1112, 136, 8, 24, kOrange}};
    // The order here follows the name cells (red, blue, green, yellow), not the numbers in the
    // item names, where 157 comes before 156. Sorting the list by number would swap green and
    // yellow.
    const char* const teams[4] = {"154_team_name_red", "155_team_name_blue", "157_team_name_green",
                                  "156_team_name_yellow"};
    for (u32 i = 0; i < 4; ++i)
        items.push_back({teams[i], kTeamNameCell + i, 100, 180, 48, 8});
    const char* const digits[3][3] = {{"tamaget_left_3", "tamaget_left_2", "tamaget_left_1"},
                                      {"tamaget_right_3", "tamaget_right_2", "tamaget_right_1"},
                                      {"097_tamakazu80L_3", "096_tamakazu80L_2", "095_tamakazu80L_1"}};
    const s32 digitX[3] = {800, 940, 80};
    // The two pick-up panels and the extra left slot share one line at y 596, so a single x for
    // each panel is enough. The digits start 20 units right of the panels' weapon names.
    for (u32 panel = 0; panel < 3; ++panel) {
        for (u32 i = 0; i < 3; ++i)
            items.push_back({digits[panel][i], 40, digitX[panel] + 10 * s32(i), 596, 8, 8, kWhite, 65});
    }
    return items;
}

// Lays out four screens that share one sheet: the settings (row 9), the PDA (5), the lobby's
// backdrop (8) and the cockpit (2). The order matters: base cells, cockpit cells, pinned cells,
// and the sheet last.
void addOption00(std::vector<DataFile>& files) {
    // The first nine cells have fixed numbers that pdaItems and the kPda constants repeat, so a
    // new cell must not be put between them.
    std::vector<Cell> cells = {{16, 16, nullptr},   {128, 16, "SETTINGS"},  {16, 16, ">"},
                               {16, 16, "<"},       {128, 16, "KEY ERROR"}, {96, 16, "MISSION"},
                               {96, 16, "MESSAGE"}, {96, 16, "CONFIG"},     {64, 16, "EXIT"}};
    addCockpitCells(cells);
    std::vector<Item> items = {
        {"000_koushiBG", 0, 0, 0, 128, 128, kGrid, 250},
        {"001_redline_back1", 0, 0, 60, 1280, 4, kLine},
        {"002_redline_back2", 0, 0, 680, 1280, 4, kLine},
        {"003_titl_back", 0, 0, 20, 1280, 40, 0xC0101010, 90},
        {"004_option00", 1, 96, 24, 256, 32},
        {"005_option01", 0, 96, 56, 256, 2, kOrange},
        {"006_ring00", 0, 60, 36, 8, 8, kOrange},
        {"007_ring01", 0, 72, 36, 8, 8, kOrange},
        {"008_ring02", 0, 84, 36, 8, 8, kOrange},
        {"009_control_waku", 0, 96, 134, 480, 448, kFrame, 95},
        {"010_setumei_text_waku", 0, 96, 596, 1088, 76, 0xC0101010, 95},
    };
    // The option page's group frames and headings (headings at y 138, 306, 410 and 514, the restore row).
    const s32 frameY[5] = {134, 302, 406, 510, 644};
    const s32 frameH[5] = {140, 72, 72, 104, 36};
    const char* frames[5] = {"011_rightwaku0", "012_rightwaku1", "013_rightwaku2", "014_rightwaku3",
                             "015_rightwaku4"};
    // Five frames side by side with the control picture, with the tops and heights from the two
    // lists above. The last, at y 644, is the restore row.
    for (u32 i = 0; i < 5; ++i)
        items.push_back({frames[i], 0, 592, frameY[i], 592, frameH[i], kFrame, 95});
    const char* headings[4] = {"016_subtitl0", "017_subtitl1", "018_subtitl2", "027_subtitl3"};
    // Four headings for five frames, since the restore row has none. A heading bar starts 2 units
    // inside its frame: 134 + 2 = 136.
    for (u32 i = 0; i < 4; ++i)
        items.push_back({headings[i], 0, 592, frameY[i] + 2, 592, 28, 0xFF283848, 92});
    // The arrows, the selection bar and the cursor marks below have an x but y 0: the table fixes
    // their column, not their row.
    items.push_back({"019_mark_right0", 2, 1150, 0, 16, 16, kOrange});
    items.push_back({"020_mark_right1", 2, 1150, 0, 16, 16, kOrange});
    items.push_back({"021_mark_left0", 3, 930, 0, 16, 16, kOrange});
    items.push_back({"022_mark_left1", 3, 930, 0, 16, 16, kOrange});
    items.push_back({"023_sentakuwaku", 0, 592, 0, 592, 32, 0x60FFA500, 70});
    for (const char* part : {"024_casor0", "025_casor1", "026_casor2"})
        items.push_back({part, 0, 600, 0, 8, 8, kOrange});
    // The meters of rows 7, 8 and 9 beside their labels (rows at y 416, 448 and 520).
    const char* meters[3][2] = {{"028_meter_bgm_0", "029_meter_bgm_1"},
                                {"030_meter_se_0", "031_meter_se_1"},
                                {"032_meter_meido_0", "033_meter_meido_1"}};
    const s32 meterY[3] = {444, 476, 548};
    // The track and the bar have the same rectangle and differ in colour and priority (66 and 64).
    // A meter lies 28 below the top of its row: 416 + 28 = 444.
    for (u32 i = 0; i < 3; ++i) {
        items.push_back({meters[i][0], 0, 920, meterY[i], 256, 16, 0xFF404040, 66});
        items.push_back({meters[i][1], 0, 920, meterY[i], 256, 16, kOrange, 64});
    }
    items.push_back({"034_PC01", 0, 64, 88, 1152, 600, 0xFF181818, 200});
    // The key page's row frames, mouse-speed row and duplicate warning.
    const char* rows[10] = {"035_PC02", "036_PC03", "037_PC04", "038_PC05", "039_PC06",
                            "040_PC07", "041_PC08", "042_PC09", "043_PC10", "044_PC11"};
    // Ten rows of the key page, 33 apart and 30 high, so 3 units stay open between them. They run
    // from y 232 to 529.
    for (u32 i = 0; i < 10; ++i)
        items.push_back({rows[i], 0, 128, 232 + 33 * s32(i), 1056, 30, kFrame, 95});
    items.push_back({"045_Pkando", 0, 134, 607, 1048, 32, kFrame, 95});
    items.push_back({"046_error", 4, 320, 300, 640, 160, kPanel, 8});
    std::vector<Item> cockpit = cockpitElementItems();
    // Works on the cockpit's items alone and adds cells to the shared table. The panels are
    // appended afterwards and keep their places.
    pinReticleItems(cells, cockpit);
    const std::vector<Item> panels = cockpitPanelItems();
    cockpit.insert(cockpit.end(), panels.begin(), panels.end());
    // One call for the four rows, so the sheet's texture and definition are built once and listed
    // once for a path.
    addScreens(files, cells, {{9, items}, {5, pdaItems()}, {8, lobbyBackdropItems()}, {2, cockpit}});
}

void addPcSettings(std::vector<DataFile>& files) {
    const std::vector<Cell> cells = {{16, 16, nullptr}, {128, 16, "PC SETTINGS"},
                                     {16, 16, "<"},     {16, 16, ">"},
                                     {16, 16, "^"},     {16, 16, "v"}};
    // The screen finds its items by number: every number 0-43 has one.
    std::vector<Item> items(44, {"", 0, 0, 0, 1, 1, 0x00000000, 250});
    // Names for all 44 numbers, the spare ones included. An item's position in the list equals the
    // number its name starts with.
    static const char* const kNames[44] = {
        "000_pc_bg",      "001_pc_title",   "002_pc_titl_ln", "003_pc_left",    "004_pc_spare0",
        "005_pc_right",   "006_pc_buttons", "007_pc_help",    "008_pc_line0",   "009_pc_line1",
        "010_pc_line2",   "011_pc_line3",   "012_pc_line4",   "013_pc_spare1",  "014_pc_spare2",
        "015_pc_split",   "016_pc_hl_left", "017_pc_hl_rght", "018_pc_scroll",  "019_pc_spare3",
        "020_pc_arrow_u", "021_pc_arrow_d", "022_pc_spare4",  "023_pc_spare5",  "024_pc_up_blnk",
        "025_pc_up",      "026_pc_dn_blnk", "027_pc_down",    "028_pc_spare6",  "029_pc_spare7",
        "030_pc_spare8",  "031_pc_spare9",  "032_pc_thumb",   "033_pc_spare10", "034_pc_left0",
        "035_pc_left1",   "036_pc_right0",  "037_pc_right1",  "038_pc_casor0",  "039_pc_casor1",
        "040_pc_casor2",  "041_pc_plate",   "042_pc_button0", "043_pc_button1"};
    // Gives the spare items their names too; they keep the invisible default of one unit at colour
    // 0.
    for (u32 i = 0; i < 44; ++i)
        items[i].name = kNames[i];
    // Replaces the whole item at a number, so the calls below may come in any order and numbers
    // left out stay invisible. The name is taken from the table, since the assignment would
    // otherwise lose it.
    const auto set = [&](u32 i, u32 cell, s32 x, s32 y, s32 w, s32 h, u32 colour, u32 prio = 64) {
        items[i] = {kNames[i], cell, x, y, w, h, colour, prio};
    };
    set(0, 0, 64, 88, 1152, 632, 0xFF181818, 200);
    set(1, 1, 96, 100, 256, 32, kWhite);
    set(2, 0, 96, 132, 256, 2, kOrange);
    set(3, 0, 80, 179, 520, 384, kFrame, 150);
    set(5, 0, 648, 179, 552, 160, kFrame, 150);
    set(6, 0, 80, 608, 1120, 64, kFrame, 150);
    set(7, 0, 80, 676, 1120, 36, 0xC0101010, 150);
    for (u32 i = 8; i <= 12; ++i)
        set(i, 0, 80, 175 + 4 * s32(i - 8), 1120, 1, 0x60FFFFFF, 140);
    set(15, 0, 620, 179, 2, 384, 0x60FFFFFF, 140);
    set(16, 0, 80, 0, 520, 32, 0x60FFA500, 120);
    set(17, 0, 648, 0, 520, 32, 0x60FFA500, 120);
    set(18, 0, 600, 211, 20, 352, 0xFF303030, 110);
    set(20, 0, 600, 190, 20, 20, 0xFF303030, 110);
    set(21, 0, 600, 563, 20, 20, 0xFF303030, 110);
    set(24, 4, 600, 190, 20, 20, kOrange);
    set(25, 0, 600, 190, 20, 20, 0x00000000);
    set(26, 5, 600, 563, 20, 20, kOrange);
    set(27, 0, 600, 563, 20, 20, 0x00000000);
    set(32, 0, 602, 227, 16, 320, 0xFF808080, 100);
    set(34, 2, 0, 0, 16, 16, kOrange);
    set(35, 2, 0, 0, 16, 16, kOrange);
    set(36, 3, 0, 0, 16, 16, kOrange);
    set(37, 3, 0, 0, 16, 16, kOrange);
    // The three cursor marks, like the arrows at 34 to 37 before them, have a size and a colour
    // but lie at the origin.
    for (u32 i = 38; i <= 40; ++i)
        set(i, 0, 0, 0, 8, 8, kOrange);
    set(41, 0, 0, 0, 1280, 720, 0xF5000000, 8);
    set(42, 0, 128, 612, 640, 20, kEntryBg, 130);
    set(43, 0, 128, 644, 640, 20, kEntryBg, 130);
    // The list has to be laid out in number order, which holds here because the items were
    // overwritten in place and none was added.
    addScreen(files, 35, cells, items);
}

/// The game-over layout of the continue prompt, the retry question and the failed banner: the red line at
/// y 300, the rows at y 360 + 48 n.
std::vector<Item> gameOverItems() {
    // The cell numbers refer to the table in addPause, whose sheet this layout shares: 8 is "GAME
    // OVER" and 7 "FAILED". The warning window is at priority 9, well below the other items'
    // numbers.
    std::vector<Item> items = {
        {"000_koushibg", 0, 0, 0, 128, 128, kGrid, 250},
        {"001_barbg_top", 0, 0, 240, 1280, 48, 0xC0101010, 90},
        {"002_barbg_bottom", 0, 0, 536, 1280, 48, 0xC0101010, 90},
        {"003_redline", 0, 0, 296, 1280, 8, kLine, 60},
        {"004_title00", 8, 480, 250, 320, 40},
        {"005_title01", 7, 480, 306, 320, 24, kLine},
        {"018_textarea", 0, 160, 544, 960, 40, 0xC0202020, 85},
        {"019_keikoku", 0, 320, 280, 640, 160, kPanel, 9},
        {"022_circle0", 0, 600, 460, 8, 8, kOrange},
        {"023_circle1", 0, 636, 460, 8, 8, kOrange},
        {"024_circle2", 0, 672, 460, 8, 8, kOrange},
    };
    const char* rows[3][3] = {{"006_retry00", "007_retry01", "013_menubar00"},
                              {"016_restart00", "017_restart01", "014_menubar01"},
                              {"008_quit00", "009_quit01", "015_menubar02"}};
    // The pause sheet's cells for "RETRY", "RESTART" and "QUIT", in the order of the rows. The
    // retry label stands apart from the other two because it was placed after the pause entries in
    // that table.
    const u32 labels[3] = {6, 4, 5};
    // A row is a label, a line directly below it and a bar behind it that is 2 units larger above
    // and below (44 against 40) and 40 wider on both sides. The rows start at y 360, 408 and 456.
    for (u32 n = 0; n < 3; ++n) {
        const s32 y = 360 + 48 * s32(n);
        items.push_back({rows[n][0], labels[n], 480, y, 320, 40, 0xFF808080});
        items.push_back({rows[n][1], 0, 480, y + 40, 320, 2, 0xFF808080});
        items.push_back({rows[n][2], 0, 440, y - 2, 400, 44, 0x40C02010, 80});
    }
    // The marks start on the first row: 16 high in a row of 40, they lie 12 below its top, at 372.
    // The two upright cursors after them cover the full 40.
    for (const char* part : {"010_casor00", "011_casor01", "012_casor02"})
        items.push_back({part, 0, 452, 372, 16, 16, kOrange});
    items.push_back({"020_casor10", 0, 820, 360, 8, 40, kOrange, 120});
    items.push_back({"021_casor11", 0, 452, 360, 8, 40, kOrange, 120});
    return items;
}

void addPause(std::vector<DataFile>& files) {
    // Cells 2 to 5 must stay in the order of the pause entries, since the loop below counts
    // through them. The last three serve the game-over layout, which names them by number.
    const std::vector<Cell> cells = {{16, 16, nullptr},        {128, 16, "PAUSE"},   {128, 16, "BACK"},
                                     {128, 16, "PC SETTINGS"}, {128, 16, "RESTART"}, {128, 16, "QUIT"},
                                     {128, 16, "RETRY"},       {128, 16, "FAILED"},  {128, 16, "GAME OVER"}};
    std::vector<Item> items = {
        {"000_koushibg", 0, 0, 0, 128, 128, kGrid, 250},
        {"001_barbg_top", 0, 0, 200, 1280, 60, 0xC0101010, 90},
        {"002_barbg_bottom", 0, 0, 536, 1280, 60, 0xC0101010, 90},
        {"003_title00", 1, 480, 210, 320, 40},
        {"004_title01", 0, 480, 252, 320, 2, kOrange},
    };
    // The entries at y 324 + 48 n: the label, its highlight line and its bar.
    const char* entries[4][3] = {{"024_back00", "025_back01", "023_menubar03"},
                                 {"026_PCsettings00", "027_PCsettings01", "014_menubar00"},
                                 {"007_restart00", "008_restart01", "015_menubar01"},
                                 {"009_quit00", "010_quit01", "016_menubar02"}};
    // The label's cell is 2 + n: "BACK", "PC SETTINGS", "RESTART" and "QUIT" at y 324, 372, 420
    // and 468. The item names do not follow that count; the back entry's numbers are the highest.
    for (u32 n = 0; n < 4; ++n) {
        const s32 y = 324 + 48 * s32(n);
        items.push_back({entries[n][0], 2 + n, 480, y, 320, 40, 0xFF808080});
        items.push_back({entries[n][1], 0, 480, y + 40, 320, 2, 0xFF808080});
        items.push_back({entries[n][2], 0, 440, y - 2, 400, 44, 0x40C02010, 80});
    }
    for (const char* part : {"011_casor00", "012_casor01", "013_casor02"})
        items.push_back({part, 0, 452, 324, 16, 16, kOrange});
    items.push_back({"020_casor10", 0, 820, 324, 8, 40, kOrange, 120});
    items.push_back({"021_casor11", 0, 452, 324, 8, 40, kOrange, 120});
    items.push_back({"022_textarea", 0, 160, 544, 960, 40, 0xC0202020, 85});
    items.push_back({"019_keikoku", 0, 320, 280, 640, 160, kPanel, 9});
    // Both layouts go through one call because they share the cells above.
    addScreens(files, cells, {{16, items}, {15, gameOverItems()}});
}

/// The control diagrams: three columns of 480 x 448 (control types 0-2) in two rows (the human, then the
/// mech), each naming its control type and actions in the system font; block-compressed, white on blue.
std::vector<u8> controlDiagram() {
    // 1440 is three columns of 480 and 896 two rows of 448. Both divide by 4, which the
    // compression below needs, as it works in blocks of 4 x 4 texels.
    constexpr u32 kWidth = 1440, kHeight = 896, kInk = 0xFFFFFFFF, kPaper = 0xFF203048;
    std::vector<u8> texels(size_t(kWidth) * kHeight * 4);
    // The whole picture is filled with the paper colour first, so the text has to be drawn
    // afterwards. From here on a texel is either paper or ink, and the two-colour compression
    // relies on that.
    for (size_t i = 0; i < texels.size(); i += 4) {
        texels[i] = u8(kPaper);
        texels[i + 1] = u8(kPaper >> 8);
        texels[i + 2] = u8(kPaper >> 16);
        texels[i + 3] = 0xFF;
    }
    static const char* const kTypes[3] = {"TYPE A", "TYPE B", "TYPE C"};
    static const char* const kRows[2][6] = {{"MOVE", "CAMERA", "JUMP", "ATTACK", "RELOAD", "ACTION"},
                                            {"MOVE", "CAMERA", "BOOST", "WEAPON R", "WEAPON L", "GET OFF"}};
    // The six panels. A panel's text starts 32 units inside its corner: the title at scale 3, then
    // six lines at scale 2, 52 apart. The last line ends at 32 + 80 + 260 + 16 = 388, inside the
    // panel's 448.
    for (u32 column = 0; column < 3; ++column) {
        for (u32 row = 0; row < 2; ++row) {
            const u32 x = column * 480 + 32, y = row * 448 + 32;
            drawText(texels, kWidth, kHeight, std::string(kTypes[column]) + (row ? " MECH" : " HUMAN"), x, y,
                     3, kInk);
            // The column turns the list round by one step, so the three control types show the
            // same actions in a different order: type B starts with "CAMERA" and ends with "MOVE".
            for (u32 line = 0; line < 6; ++line)
                drawText(texels, kWidth, kHeight, kRows[row][(line + column) % 6], x, y + 80 + 52 * line, 2,
                         kInk);
        }
    }
    // Two colours a block: white (colour 0) over the paper (colour 1), two index bits a texel.
    const auto to565 = [](u32 c) {
        return u16(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F));
    };
    // In DXT1 the order of the two colours also selects the block's mode. White is the larger
    // value and comes first, which gives the opaque four-colour mode; of its four entries just the
    // two stored colours are used.
    const u16 ink = to565(kInk), paper = to565(kPaper);
    std::vector<u8> blocks;
    // 8 bytes a block: 360 x 224 blocks make 645120 bytes, reserved at once so the list does not
    // grow in steps.
    blocks.reserve(size_t(kWidth / 4) * (kHeight / 4) * 8);
    for (u32 by = 0; by < kHeight; by += 4) {
        for (u32 bx = 0; bx < kWidth; bx += 4) {
            u32 indices = 0;
            // The 16 texels of a block run left to right and top to bottom, the first in the
            // lowest two bits. Texel 5 is row 1, column 1 and takes bits 10 and 11.
            for (u32 i = 0; i < 16; ++i) {
                const u8* t = &texels[(size_t(by + i / 4) * kWidth + bx + i % 4) * 4];
                // Blue and green are enough to tell ink from paper: ink has 0xFF in both, paper
                // 0x48 and 0x30. An index of 0 means white and 1 means paper.
                indices |= (t[0] == u8(kInk) && t[1] == u8(kInk >> 8) ? 0u : 1u) << (2 * i);
            }
            // Both 16-bit colours go in low byte first, ink before paper, to match the indices
            // chosen above. Swapping them would swap text and background.
            for (const u32 word : {u32(ink), u32(paper)}) {
                blocks.push_back(u8(word));
                blocks.push_back(u8(word >> 8));
            }
            // The index word follows, low byte first as well, which completes the block's 8 bytes.
            for (u32 b = 0; b < 4; ++b)
                blocks.push_back(u8(indices >> (8 * b)));
        }
    }
    cTextureWriter writer(rTexture::Kind2D, rTexture::kDXT1, kWidth, kHeight, 1, 1);
    writer.setLevel(0, 0, blocks.data(), u32(blocks.size()));
    return writer.bytes();
}

}  // namespace

// The briefing's mission number shows sprite 17 + each digit.
constexpr u32 kBriefingDigitSprite = 17;

// The briefing screen, row 3. Labels take the low sprites, the digits the run from 17, and the
// cells between them stay flat blocks.
void addInterMission(std::vector<DataFile>& files) {
    // Ends right after the digits: 17 + 10 = 27 cells. More labels fit in 8 to 16 without moving
    // the digits.
    std::vector<Cell> cells(kBriefingDigitSprite + 10, {16, 16, nullptr});
    cells[1] = {128, 16, "BRIEFING"};
    cells[2] = {128, 16, "OPERATION"};
    cells[3] = {96, 16, "MISSION"};
    cells[4] = {128, 16, "PRESS START"};
    cells[5] = {96, 16, "OPERATION"};
    cells[6] = {96, 16, "OBJECTIVE"};
    cells[7] = {96, 16, "NOTES"};
    static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (u32 digit = 0; digit < 10; ++digit)
        cells[kBriefingDigitSprite + digit] = {16, 16, kDigits[digit]};
    // The two mission digits are 32 wide and stand side by side at x 248 and 280, tens first. The
    // marks at x 330 and the subtitles to their left share the three groups' heights: operation,
    // objective and notes.
    addScreen(files, 3, cells,
              {{"013_koushi-tate", 0, 0, 0, 1, 720, kGrid, 250},
               {"014_koushi-yoko", 0, 0, 0, 1280, 1, kGrid, 250},
               {"015_line1", 0, 0, 196, 1280, 2, kLine},
               {"016_line2", 0, 0, 596, 1280, 2, kLine},
               {"000_title", 1, 96, 48, 256, 32},
               {"001_title2", 2, 96, 84, 256, 24},
               {"008_ring0", 0, 64, 60, 8, 8, kOrange},
               {"009_ring1", 0, 76, 60, 8, 8, kOrange},
               {"010_ring-back", 0, 60, 40, 1160, 72, 0xC0101010, 90},
               {"017_waku1", 0, 320, 200, 900, 392, kFrame, 95},
               {"019_mission-no-titl", 3, 96, 140, 144, 24},
               {"020_suuji2", kBriefingDigitSprite, 248, 136, 32, 32},
               {"021_suuji1", kBriefingDigitSprite, 280, 136, 32, 32},
               {"022_mark0", 0, 330, 228, 12, 12, kOrange},
               {"023_mark1", 0, 330, 396, 12, 12, kOrange},
               {"024_mark2", 0, 330, 468, 12, 12, kOrange},
               {"004_subtitle0", 5, 96, 220, 192, 24},
               {"005_subtitle1", 6, 96, 388, 192, 24},
               {"007_subtitle3", 7, 96, 460, 192, 24},
               {"002_start", 4, 960, 620, 256, 32}});
}

// The trial battle's screen: its titles, the route map's nodes and links and the battles' name plates (two
// cells from 36 per battle, in the screen's plate order).
void addTrialBattle(std::vector<DataFile>& files) {
    // The first cell of a plate in plate order, not in rising order: the second plate uses 40 and
    // 41, the third 38 and 39. Together the 13 pairs fill 36 to 61, which is why the table below
    // has 62 cells.
    static constexpr u16 kPlate[13] = {36, 40, 38, 46, 44, 42, 56, 54, 52, 50, 48, 58, 60};
    static constexpr u32 kPlateBattle[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    std::vector<Cell> cells(62, {16, 16, nullptr});
    cells[1] = {128, 16, "TRIAL BATTLE"};
    cells[2] = {128, 16, "BRIEFING"};
    cells[3] = {96, 16, "THE ROUTE"};
    cells[4] = {96, 16, "RESULT"};
    cells[5] = {96, 16, "BATTLE"};
    cells[6] = {128, 16, "TOTAL RESULT"};
    cells[7] = {96, 16, "TRIAL"};
    // Holds the plate texts for as long as the cells point at them. The array does not grow, so
    // the addresses taken from its strings stay good until the sheet is built.
    static std::string plates[13];
    // Gives a plate its number and its second line. The first plate puts "BATTLE 1" in cell 36 and
    // "TRIAL" in 37.
    for (u32 i = 0; i < 13; ++i) {
        plates[i] = "BATTLE " + std::to_string(kPlateBattle[i]);
        cells[kPlate[i]] = {96, 16, plates[i].c_str()};
        cells[kPlate[i] + 1u] = {96, 16, "TRIAL"};
    }
    std::vector<Item> items = {{"013_koushi-tate", 0, 0, 0, 1, 720, kGrid, 250},
                               {"014_koushi-yoko", 0, 0, 0, 1280, 1, kGrid, 250},
                               {"015_line1", 0, 0, 150, 1280, 2, kLine},
                               {"016_line2", 0, 0, 596, 1280, 2, kLine},
                               {"000_title", 1, 96, 48, 256, 32},
                               {"001_title2", 2, 96, 84, 256, 24},
                               {"054_mission", 4, 96, 48, 192, 32},
                               {"055_mission2", 5, 96, 84, 192, 24},
                               {"056_last", 6, 96, 48, 256, 32},
                               {"057_last2", 7, 96, 84, 192, 24},
                               {"008_ring0", 0, 64, 60, 8, 8, kOrange},
                               {"009_ring1", 0, 76, 60, 8, 8, kOrange},
                               {"010_ring-back", 0, 60, 40, 1160, 72, 0xC0101010, 90},
                               {"017_waku1", 0, 320, 170, 900, 420, kFrame, 95},
                               {"019_mission-no-titl", 3, 96, 140, 144, 24},
                               {"058_s01a", 0, 326, 40, 192, 32},
                               {"059_s01a2", 0, 326, 72, 192, 24},
                               {"069_black_d", 0, 0, 590, 1280, 80, 0x80000000, 100}};
    static const char* const kMarks[12] = {"022_mark0", "023_mark1", "024_mark2",  "025_mark3",
                                           "026_mark4", "027_mark5", "060_mark6",  "061_mark7",
                                           "070_mark8", "071_mark9", "072_mark10", "073_mark11"};
    // Twelve marks on six heights, 36 apart: even ones at x 330 and the odd one of the pair at 336
    // on the same height. Marks 4 and 5 are at y 196 + 72 = 268.
    for (u32 k = 0; k < 12; ++k)
        items.push_back({kMarks[k], 0, k % 2 == 0 ? 330 : 336, 196 + 36 * s32(k / 2), 12, 12, kOrange});
    // The route map: five tiers of battles from left to right.
    static const char* const kNodes[13] = {"028_root01a", "030_root02b", "029_root02a", "033_root03c",
                                           "032_root03b", "031_root03a", "038_root04e", "037_root04d",
                                           "036_root04c", "035_root04b", "034_root04a", "039_root05a",
                                           "040_root05b"};
    // The tiers are 70 apart, from x 900 to 1180, and hold 1, 2, 3, 5 and 2 battles. The order
    // matches kNodes, where the names run against their numbers: "root02b" comes first because its
    // node is the upper one.
    static constexpr s32 kNodePos[13][2] = {{900, 300},  {970, 250},  {970, 350},  {1040, 220}, {1040, 300},
                                            {1040, 380}, {1110, 200}, {1110, 250}, {1110, 300}, {1110, 350},
                                            {1110, 400}, {1180, 260}, {1180, 340}};
    for (u32 i = 0; i < 13; ++i)
        items.push_back({kNodes[i], 0, kNodePos[i][0], kNodePos[i][1], 16, 16, 0xFFFFC040, 70});
    // Static for the same reason as the plates: an item keeps just the address of its name.
    static std::string links[13];
    for (u32 i = 0; i < 13; ++i) {
        // Both numbers go up together, and the second is padded to two digits: "49_line09" is
        // followed by "50_line10".
        links[i] = std::to_string(41 + i) + "_line" + (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
        items.push_back(
            {links[i].c_str(), 0, 916 + 70 * s32(i % 4), 200 + 16 * s32(i), 54, 2, 0xC0FFC040, 72});
    }
    addScreen(files, 36, cells, items);
    // Two background pictures beside the screen's own files. The paper of the second has an alpha
    // of 0x40, so what lies behind it shows through.
    files.push_back({nativeDataPath("etc\\intermission\\trbtl_bg00_BM", "tex"),
                     textTexture("", 64, 64, 1, kWhite, 0xFF10141C)});
    files.push_back({nativeDataPath("etc\\intermission\\trbtl_bg01_BM", "tex"),
                     textTexture("", 64, 64, 1, kWhite, 0x40304050)});
}

// The mission select and the result share a sheet. The mission select shows digits at 10 + digit and the
// stage pictures at 46 + mission; the result its digits at 120 + digit and the mission number at 96 +
// mission; both the bonus letters at their character code - 5 and the missing letter at 86.
constexpr u32 kMissionDigitSprite = 10;
// Missions count from 1, so their pictures are 47 to 57, clear of the letters that start at 60.
constexpr u32 kMissionIllustSprite = 46;
// 'A' is 65, so the letters take 60 to 85 and the missing letter follows at 86.
constexpr u32 kMissionLetterSprite = 'A' - 5;
constexpr u32 kMissionNoLetterSprite = 86;
// The mission numbers are 97 to 107, between the missing letter at 86 and the result's digits from
// 120.
constexpr u32 kResultMissionSprite = 96;
constexpr u32 kResultDigitSprite = 120;
// Twelve labels take 21 to 32. Cell 20 just before them is the down arrow, and 10 to 19 are the
// mission select's digits.
constexpr u32 kResultLabel = 21;  // the result's labels from here

std::vector<Cell> missionSheetCells() {
    // Numbers without a picture get 2 x 2 blocks instead of the usual 16 x 16, which saves room on
    // a sheet that two screens share. The table ends with the last digit, at 129.
    std::vector<Cell> cells(kResultDigitSprite + 10, {2, 2, nullptr});
    cells[0] = {16, 16, nullptr};
    cells[1] = {64, 16, "MISSION"};
    cells[2] = {64, 16, "EASY"};
    cells[3] = {64, 16, "NORMAL"};
    cells[4] = {64, 16, "HARD"};
    cells[5] = {64, 16, "OSTREL"};
    cells[6] = {16, 16, "<"};
    cells[7] = {16, 16, ">"};
    cells[8] = {128, 16, "MISSION SELECT"};
    cells[9] = {16, 16, "^"};
    cells[20] = {16, 16, "v"};
    static const char* const kLabels[12] = {"MISSION COMPLETE", "RESULT", "ENERGY", "TIME",
                                            "CREATURES",        "HUMANS", "MECHS",  "BONUS",
                                            "NEXT MISSION",     "SCORE",  ":",      "S"};
    for (u32 i = 0; i < 12; ++i)
        cells[kResultLabel + i] = {u16(std::strlen(kLabels[i]) * 8 + 8), 16, kLabels[i]};
    static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // The digits are there twice, since the two screens count from different first sprites, 10 and
    // 120.
    for (u32 digit = 0; digit < 10; ++digit) {
        cells[kMissionDigitSprite + digit] = {16, 16, kDigits[digit]};
        cells[kResultDigitSprite + digit] = {16, 16, kDigits[digit]};
    }
    static const char* const kNumbers[11] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    // A mission is listed at base + m with m from 1, while the number texts start at index 0. The
    // cells 46 and 96 themselves stay blank blocks.
    for (u32 m = 1; m <= 11; ++m) {
        cells[kMissionIllustSprite + m] = {32, 24, kNumbers[m - 1]};
        cells[kResultMissionSprite + m] = {24, 16, kNumbers[m - 1]};
    }
    // Static and zeroed, so the second byte of an entry ends the one-letter string and the cells
    // can point at it.
    static char letters[26][2] = {};
    for (u32 i = 0; i < 26; ++i) {
        letters[i][0] = char('A' + i);
        cells[kMissionLetterSprite + i] = {16, 16, letters[i]};
    }
    cells[kMissionNoLetterSprite] = {16, 16, "-"};
    return cells;
}

// The mission select (row 10): the grid backdrop, the orange bars, the mission's number and difficulty
// tabs with their cursors and medals, the scroll bar, the map cursor, the stage picture and the score
// panel.
std::vector<Item> missionSelectItems() {
    // Cursor arrows come in pairs on the same place, one opaque and one at a quarter of the
    // opacity. The two mission digits stand at x 200 and 224, tens first. The stage picture starts
    // with mission 1's sprite, 47, and lies at the origin like the parts of the map cursor.
    return {
        {"000_bg_koushi", 0, 0, 0, 128, 128, kGrid, 250},
        {"001_bg_orange_top", 0, 0, 0, 1280, 40, 0xFFA04B00, 90},
        {"002_bg_orange_bottom", 0, 0, 680, 1280, 40, 0xFFA04B00, 90},
        {"003_bg_title", 0, 0, 40, 1280, 48, 0xC0101010, 90},
        {"004_bg_select", 0, 64, 100, 760, 440, 0xC0101010, 100},
        {"005_bg_bar", 0, 808, 112, 16, 408, 0xFF202020, 95},
        {"006_bg_message", 0, 64, 548, 760, 100, 0xC0101010, 100},
        {"007_title", 8, 96, 52, 256, 24},
        {"008_maru_1", 0, 64, 60, 8, 8, kOrange},
        {"009_maru_2", 0, 76, 60, 8, 8, kOrange},
        {"010_maru_3", 0, 88, 60, 8, 8, kOrange},
        {"011_contents-waku", 0, 80, 112, 720, 124, 0xFF303030, 96},
        {"012_mission-number", 1, 96, 120, 96, 24},
        {"013_suuji_2keta", kMissionDigitSprite, 200, 120, 24, 24},
        {"014_suuji_1keta", kMissionDigitSprite, 224, 120, 24, 24},
        {"015_maru_s1", 0, 100, 204, 12, 12, 0xFFFFFFFF, 20},
        {"016_maru_s2", 0, 98, 202, 16, 16, 0x80FFA500, 21},
        {"017_easy", 2, 232, 160, 90, 24},
        {"018_normal", 3, 330, 160, 132, 24},
        {"019_hard", 4, 472, 160, 90, 24},
        {"020_god", 5, 570, 160, 132, 24},
        {"021_easy_c", 0, 232, 186, 90, 4, kOrange},
        {"022_normal_c", 0, 330, 186, 132, 4, kOrange},
        {"023_hard_c", 0, 472, 186, 90, 4, kOrange},
        {"024_god_c", 0, 570, 186, 132, 4, kOrange},
        {"025_casor_right0", 7, 744, 160, 24, 24, kOrange},
        {"026_casor_right1", 7, 744, 160, 24, 24, 0x40FFA500},
        {"027_casor_left0", 6, 204, 160, 24, 24, kOrange},
        {"028_casor_left1", 6, 204, 160, 24, 24, 0x40FFA500},
        {"029_medal_easy", 0, 232, 214, 12, 12, 0xFFCD7F32},
        {"030_medal_normal", 0, 330, 214, 12, 12, 0xFFC0C0C0},
        {"031_medal_hard", 0, 448, 214, 12, 12, 0xFFFFD700},
        {"032_medal_god", 0, 570, 214, 12, 12, 0xFFE5E4E2},
        {"033_medal_complete", 0, 764, 124, 24, 24, 0xFFFFD700},
        {"034_casor_up0", 9, 808, 92, 16, 16, kOrange},
        {"035_casor_up1", 9, 808, 92, 16, 16, 0x40FFA500},
        {"036_casor_bottom0", 20, 808, 524, 16, 16, kOrange},
        {"037_casor_bottom1", 20, 808, 524, 16, 16, 0x40FFA500},
        {"038_scrbarguide0", 0, 808, 140, 16, 2, kOrange},
        {"039_scrbarguide1", 0, 808, 478, 16, 2, kOrange},
        {"040_scrbar", 0, 808, 142, 16, 336, 0xFFA04B00, 94},
        {"041_map_casor_0", 0, 0, 0, 24, 2, kOrange, 20},
        {"042_map_casor_1", 0, 0, 0, 2, 24, kOrange, 20},
        {"043_map_casor_2", 0, 0, 0, 12, 12, 0x80FFA500, 20},
        {"044_stage_illust", kMissionIllustSprite + 1, 0, 0, 96, 72, 0xFFFFFFFF, 30},
        {"045_bonusicon", kMissionNoLetterSprite, 696, 192, 24, 24},
        {"047_ring1", 0, 664, 424, 8, 8, kOrange, 4},
        {"048_ring2", 0, 676, 424, 8, 8, kOrange, 4},
        {"049_kakunin_window", 0, 340, 280, 600, 200, kPanel, 8},
        {"050_score_back", 0, 848, 120, 368, 90, 0x40101010, 6},
    };
}

/// The result: the banner bar at y 300, the rows' labels at x 380 and their digits ending at x 860.
std::vector<Item> resultItems() {
    // Short name for the first label's sprite. The number added to it is the index in
    // missionSheetCells' list: +2 is "ENERGY", +8 "NEXT MISSION", +10 the colon and +11 the "S"
    // after the seconds.
    const u32 label = kResultLabel;
    // The digits' x of 860 is the place of the last digit, and one "0" item stands for a row's
    // number. The rows are 48 apart, from energy at y 232 to the third kill count at 424.
    std::vector<Item> items = {
        {"000_koushi", 0, 0, 0, 128, 128, kGrid, 250},
        {"001_bar0", 0, 0, 80, 1280, 40, 0xFFA04B00, 90},
        {"002_bar1", 0, 0, 640, 1280, 40, 0xFFA04B00, 90},
        {"003_mc_bluebar", 0, 0, 300, 1280, 80, 0xFF2040C0, 60},
        {"004_mc_mission0", label, 320, 320, 640, 40},
        {"005_mc_complete0", 0, 320, 364, 640, 4, kOrange},
        {"006_mc_mission1", 0, 320, 310, 640, 2, kOrange},
        {"007_mc_complete1", 0, 320, 372, 640, 2, kOrange},
        {"008_result0", label + 1, 380, 140, 128, 32},
        {"009_result1", 0, 380, 176, 520, 2, kOrange},
        {"010_mission_no", kResultMissionSprite + 1, 540, 140, 48, 32},
        {"011_energy", label + 2, 380, 232, 128, 24},
        {"012_time", label + 3, 380, 280, 128, 24},
        {"013_kills_gh", label + 4, 380, 328, 128, 24},
        {"014_kills_hm", label + 5, 380, 376, 128, 24},
        {"015_kills_rg", label + 6, 380, 424, 128, 24},
        {"016_bonus", label + 7, 380, 484, 128, 24},
        {"017_nextmission", label + 8, 840, 600, 224, 32, 0xFFFFFFFF},
        {"018_num_energy", kResultDigitSprite, 860, 232, 20, 24},
        {"019_num_time", kResultDigitSprite, 860, 280, 20, 24},
        {"020_minit", label + 10, 816, 280, 20, 24},
        {"021_second", label + 11, 884, 280, 20, 24},
        {"022_num_kill_gh", kResultDigitSprite, 860, 328, 20, 24},
        {"023_num_kill_hm", kResultDigitSprite, 860, 376, 20, 24},
        {"024_num_kill_rg", kResultDigitSprite, 860, 424, 20, 24},
        {"025_bonusicon", kMissionNoLetterSprite, 860, 480, 32, 32},
        {"026_back", 0, 320, 135, 640, 4, 0xC0101010, 95},
        {"027_num_score", kResultDigitSprite, 860, 160, 20, 24},
        {"028_num_max_combo", kResultDigitSprite, 860, 208, 20, 24},
    };
    return items;
}

void addMissionSelect(std::vector<DataFile>& files) {
    // The mission select and the result go out together, because the cells serve both and have to
    // be packed into one sheet.
    addScreens(files, missionSheetCells(), {{10, missionSelectItems()}, {19, resultItems()}});
}

/// The world map: sea, land and the eleven missions' points marked.
std::vector<u8> worldMap() {
    // Larger than a sheet, so it is written as a texture of its own and does not go through Sheet.
    constexpr u32 kW = 800, kH = 960;
    std::vector<u8> texels(size_t(kW) * kH * 4);
    // Paints a rectangle over what is there. The right and bottom edges are cut; the left and top
    // are unsigned, so a start below zero would wrap and paint nothing.
    const auto fill = [&](u32 x0, u32 y0, u32 w, u32 h, u32 colour) {
        for (u32 y = y0; y < y0 + h && y < kH; ++y) {
            for (u32 x = x0; x < x0 + w && x < kW; ++x) {
                u8* t = &texels[(size_t(y) * kW + x) * 4];
                t[0] = u8(colour);
                t[1] = u8(colour >> 8);
                t[2] = u8(colour >> 16);
                t[3] = u8(colour >> 24);
            }
        }
    };
    // The order makes the picture: the sea covers the whole texture, the land goes over it and the
    // points over the land. Drawn later, the land would hide the points, which all lie within it.
    fill(0, 0, kW, kH, 0xFF1A3A5A);
    fill(240, 180, 420, 600, 0xFF5A6A48);
    static constexpr u32 kPoints[11][2] = {{581, 240}, {562, 305}, {548, 376}, {586, 708},
                                           {423, 698}, {282, 723}, {599, 421}, {327, 360},
                                           {290, 410}, {303, 496}, {358, 503}};
    // A point is the middle of its 12 x 12 mark, so the corner lies 6 left and 6 up: the first
    // mark covers x 575 to 586.
    for (const auto& point : kPoints)
        fill(point[0] - 6, point[1] - 6, 12, 12, 0xFFFFA500);
    return textureFile(kW, kH, texels);
}

// Makes a texture with one centred line of text on a plain ground; many of the background pictures
// come from here too. The colours are 0xAARRGGBB, and a paper with no alpha gives text to be laid
// over something else.
std::vector<u8> textTexture(const std::string& text, u32 width, u32 height, u32 scale, u32 ink, u32 paper) {
    std::vector<u8> texels(size_t(width) * height * 4);
    // Covers the whole texture before the text is drawn, since drawText leaves the texels between
    // the strokes as they are.
    for (size_t i = 0; i < texels.size(); i += 4) {
        texels[i] = u8(paper);
        texels[i + 1] = u8(paper >> 8);
        texels[i + 2] = u8(paper >> 16);
        texels[i + 3] = u8(paper >> 24);
    }
    // The text must fit: 8 x scale a character across and 8 x scale down. "HALVORN VESTRA" at
    // scale 4 is 448 x 32, so in 512 x 128 it starts at (32, 48). For a wider text the unsigned
    // difference wraps and drawText cuts all of it.
    const u32 textWidth = u32(text.size()) * 8 * scale;
    drawText(texels, width, height, text, (width - textWidth) / 2, (height - 8 * scale) / 2, scale, ink);
    return textureFile(width, height, texels);
}

/// The staff roll: one flat item, 20 background pictures, 33 credit pages and the maker's logo.
void addStaffRoll(std::vector<DataFile>& files) {
    // The sheet is a single flat block, stretched to a black screen at priority 250, at the far
    // end with the other backdrops. The pictures and pages are separate textures, listed below.
    addScreen(files, 23, {{16, 16, nullptr}}, {{"000_black", 0, 0, 0, 1280, 720, 0xFF000000, 250}});
    // Shared by both loops. The path is turned into a string in the call that uses it, so the
    // buffer may be written again in the next turn.
    char name[64];
    for (u32 i = 0; i < 20; ++i) {
        std::snprintf(name, sizeof(name), "etc\\staffroll\\sflbg%02u_BM", i);
        // Makes 20 backgrounds that can be told apart: red rises by 6 a picture, green is half of
        // it and blue stays at 0x30. The first is 0xFF201030 and the last 0xFF924930.
        const u32 shade = 0x20 + 6 * i;
        files.push_back(
            {nativeDataPath(name, "tex"),
             textTexture("", 64, 64, 1, kWhite, 0xFF000000 | shade << 16 | (shade / 2) << 8 | 0x30)});
    }
    static const char* const kPages[33] = {"HALVORN VESTRA", "BUILT FROM SCRATCH",
                                           "BASE LIBRARY",   "FRAMEWORK",
                                           "RENDERER",       "SCENE",
                                           "COLLISION",      "EFFECTS",
                                           "SOUND",          "MODELS",
                                           "ANIMATION",      "PHYSICS",
                                           "GAME FLOW",      "CHARACTERS",
                                           "HUMANS",         "MECHS",
                                           "CREATURES",      "OBJECTS",
                                           "SHELLS",         "THINKING",
                                           "CAMERAS",        "SCREENS",
                                           "COCKPIT",        "PDA",
                                           "MESSAGES",       "SAVE DATA",
                                           "ONLINE",         "LOBBY",
                                           "MATCH RULES",    "DATA TOOL",
                                           "SHADERS",        "TESTS",
                                           "THANK YOU"};
    // The pages have a transparent paper, so the backgrounds show behind the text. At scale 2 a
    // page of 512 holds 32 characters; the longest here has 18. The loop's 33 must match the
    // length of the list.
    for (u32 i = 0; i < 33; ++i) {
        std::snprintf(name, sizeof(name), "etc\\staffroll\\15sfl%02u_BM", i);
        files.push_back(
            {nativeDataPath(name, "tex"), textTexture(kPages[i], 512, 64, 2, kWhite, 0x00000000)});
    }
    files.push_back({nativeDataPath("etc\\staffroll\\brnlogo", "tex"),
                     textTexture("HALVORN VESTRA", 512, 128, 4, kWhite, 0xFF000000)});
}

// The texts of the second message file, written by screenDataFiles. Its numbers are a series of
// its own: 975 is "DATA POSTS" here and "You fell" in screenTexts, so a number means nothing
// without its list. The map is built on the first call and shared afterwards.
const std::map<s32, std::string>& screenTexts2() {
    static const std::map<s32, std::string> kTexts = {
        // The second mission's messages in the message window: its first data post taken, the snipers over
        // the street and the beacon ahead; one line of the window each.
        {42, "Data post open. Map on your PDA."},
        {50, "Snipers on the roofs. Use cover."},
        {60, "The beacon is up the ramp ahead."},
        // The PDA's message log titles and the map panel without a map.
        {465, "MESSAGE LOG"},
        {466, "FROM"},
        {480, "No map data"},
        // The explanation window's titles and headings (base 950) and its button lines.
        {950, "CONTROLS"},
        {951, "Moving and looking"},
        {953, "WEAPONS"},
        {954, "Aim and fire"},
        {957, "LOCK-ON"},
        {958, "Locking on to enemies"},
        {962, "MECHS"},
        {963, "Boarding and piloting"},
        {966, "SPECIAL MOVES"},
        {967, "Page 1"},
        {968, "Page 2"},
        {975, "DATA POSTS"},
        {976, "Opening a data post"},
        {980, "THE PDA"},
        {981, "Map, messages and settings"},
        {987, "A: Close"},
        {988, "X: Previous page"},
        {989, "X: Next page"},
        {990, "A"},
        {995, "Your mission"},
        {996, "BRIEFING"},
    };
    return kTexts;
}

/// `texts` with the online lobby's message-window texts, headings and menu pages.
std::map<s32, std::string> withLobbyMenuTexts(std::map<s32, std::string> texts) {
    // Grouped by use, not by number; the map puts them in order. The list holds plain pointers,
    // and the strings are made when they go into the map.
    static const std::pair<s32, const char*> kLobby[] = {
        {141, "The session offers a stage this game does not have."},
        {744, "Start the match?"},
        {745, "Close the session?"},
        {746, "Leave the session?"},
        {764, "A new character is available."},
        {787, "A new pattern is available."},
        {800, "Searching for sessions..."},
        {801, "Checking the sessions..."},
        {848, "No session was found."},
        {1041, "The session is full."},
        {1042, "The session is closed to new players."},
        {1648, "Creating the session..."},
        {1649, "Please wait..."},
        {1650, "The session could not be created."},
        {1656, "Joining the session..."},
        {1657, "The session is starting."},
        {1658, "The session could not be joined."},
        {720, "PLAYER MATCH"},
        {722, "SYSTEM LINK"},
        {770, "RANK MATCH"},
        {2163, "SERVER MATCH"},
        {2168, "CUSTOM MATCH"},
        {2169, "QUICK MATCH"},
        {2173, "HOST A MATCH"},
        {790, "Quick match"},
        {791, "Custom match"},
        {798, "Host a match"},
        {771, "Leaderboards"},
        {792, "Join the first sessions found."},
        {793, "Search with your own conditions."},
        {799, "Set the rules and wait for players."},
        {775, "See the online rankings."},
        {1894, "Team rules"},
        {1895, "Solo rules"},
        {1896, "Fox rules"},
        {1897, "Matches between teams."},
        {1898, "Every player for themselves."},
        {1899, "One team against the fox team."},
        {880, "Points"},
        {881, "Rules"},
        {1915, "Kills"},
        {900, "Rankings by points."},
        {901, "Rankings by rule."},
        {1916, "Rankings by kills."},
        {902, "Ranked over all players."},
        {906, "Ranked by wins."},
        {909, "The ranking of team battle."},
        {1886, "The ranking of egg keep."},
        {1885, "The ranking of mech battle."},
        {910, "The ranking of base capture."},
        {1887, "The ranking of data raid."},
        {1890, "The ranking of carry battle."},
        {1892, "The ranking of survival."},
        {908, "The ranking of free for all."},
        {1891, "The ranking of data hunt."},
        {911, "The ranking of fox hunt."},
        {1888, "The ranking of fox run."},
    };
    // Adds numbers that are not there yet and leaves existing ones alone. The caller's texts
    // therefore win, and the order in which these functions are applied decides which text a
    // number gets.
    texts.insert(std::begin(kLobby), std::end(kLobby));
    return texts;
}

/// `texts` with the host's rule menus: each rule's name and description (base 720).
std::map<s32, std::string> withHostRuleTexts(std::map<s32, std::string> texts) {
    // From 1817 on a rule's description is its name's number plus 8: 1818 "Egg keep" and 1826.
    // "Sudden battle" at 1821 has no description, because 1829 is a help line of the player list
    // in screenTexts. The older rules below 860 do not follow that step.
    static const std::pair<s32, const char*> kRules[] = {
        {840, "Team battle"},
        {853, "Teams fight for the most points before time runs out."},
        {841, "Free for all"},
        {854, "Every player for themselves."},
        {851, "Base capture"},
        {855, "Teams take and hold the data posts."},
        {852, "Fox hunt"},
        {856, "One team hunts the fox team across the stage."},
        {1817, "Mech battle"},
        {1825, "Teams fight on foot and in mechs."},
        {1818, "Egg keep"},
        {1826, "Teams keep the egg for the longest time."},
        {1819, "Data raid"},
        {1827, "Teams raid the other teams' data posts."},
        {1820, "Fox run"},
        {1828, "The fox team runs the course while the others chase."},
        {1821, "Sudden battle"},
        {1822, "Carry battle"},
        {1830, "Teams carry the cargo to their goal."},
        {1823, "Survivor"},
        {1831, "The last player standing wins."},
        {1824, "Team survivor"},
        {1832, "The last team standing wins."},
    };
    // Runs first on the basic list, so a rule text gives way to that list but wins over the result
    // and versus texts added later.
    texts.insert(std::begin(kRules), std::end(kRules));
    return texts;
}

// The online result screen: its prompts, buttons, categories, page heads and rule names.
std::map<s32, std::string> withOnlineResultTexts(std::map<s32, std::string> texts) {
    // Category names and their descriptions are separate runs: the names lie at 2069 and from
    // 2076, the descriptions from 2081.
    static const std::pair<s32, const char*> kResult[] = {
        {944, "Player review"},
        {1171, "Special awards of this match"},
        {1172, "Skip"},
        {1173, "Leave"},
        {1174, "Gamer card"},
        {1197, "pts"},
        {2069, "Points"},
        {2070, "Continue"},
        {2071, "Titles"},
        {2072, "Ranking"},
        {2073, "Titles won"},
        {2074, "Categories"},
        {2075, "Back to the lobby"},
        {2076, "Kills"},
        {2077, "Deaths"},
        {2078, "Data posts"},
        {2079, "Head shots"},
        {2080, "Streak"},
        {2081, "Ranked by points earned."},
        {2082, "Ranked by enemies defeated."},
        {2083, "Ranked by times defeated."},
        {2084, "Ranked by data posts opened."},
        {2085, "Ranked by head shots."},
        {2086, "Ranked by the longest streak."},
        {2087, "Ranked by kills on players."},
        {2088, "Ranked by help to team-mates."},
        {2089, "Online match"},
    };
    texts.insert(std::begin(kResult), std::end(kResult));
    static const char* const kRuleNames[] = {"Free for all", "Team battle", "Fox hunt",     "Post battle",
                                             "Team posts",   "Siege",       "Fox team",     "Bomb battle",
                                             "Carry battle", "Survivor",    "Team survivor"};
    // Rules count from 1, so their names take 2090 to 2100. Existing entries stay: screenTexts
    // already has "Data hunt" at 2099 and "Survival" at 2100, so the last two names of this list
    // are not used there.
    for (u32 rule = 1; rule <= 11; ++rule)
        texts.emplace(2089 + s32(rule), kRuleNames[rule - 1]);
    return texts;
}

// The versus list's words and phrases: its kill, take and warning messages, the fox team's names, the team
// names and the weapons and items a message names. Numbers another screen already uses keep its text.
std::map<s32, std::string> withVersusTexts(std::map<s32, std::string> texts) {
    // Mostly parts of sentences, to be joined with a name or another part, which is why many start
    // in lower case or lack an end. Keep that form when changing one, since the same piece may
    // stand in several messages.
    static const std::pair<s32, const char*> kVersus[] = {
        {970, "You defeated"},
        {971, "You lost"},
        {972, "defeated you"},
        {973, "defeated"},
        {974, "brought down"},
        {975, "You fell"},
        {977, "You scored"},
        {978, "scored"},
        {980, "points"},
        {981, "team"},
        {982, "points for your side"},
        {984, "Your side is running out of points"},
        {985, "is running out of points"},
        {986, "taken"},
        {987, "You took an item"},
        {988, "You lost an item"},
        {989, "You took the special item"},
        {990, "in a mech"},
        {991, "fell"},
        {992, "left the match"},
        {993, "streak"},
        {994, "seconds"},
        {995, "seconds left"},
        {996, "Weapon taken"},
        {997, "seconds to re-entry"},
        {998, "minutes left"},
        {999, "The fox"},
        {1000, "the fox"},
        {1001, "You"},
        {1002, "Your team-mate"},
        {1003, "hit a team-mate"},
        {1004, "hit you"},
        {1005, "hit"},
        {1006, "a team-mate"},
        {1007, "the data"},
        {1008, "You took"},
        {1009, "the egg"},
        {1010, "You seized"},
        {1011, "holds the last post"},
        {1012, "took"},
        {1013, "the post"},
        {1014, "Points"},
        {1015, "You were destroyed"},
        {1016, "was destroyed"},
        {1020, "an item"},
        {1021, "a weapon"},
        {1022, "a mech"},
        {1023, "a data post"},
        {1024, "a bomb"},
        {1025, "a vehicle"},
        {1026, "a recovery item"},
        {1027, "the egg"},
        {1080, "A weapon"},
        {1081, "A rifle"},
        {1082, "A shotgun"},
        {1083, "A machine gun"},
        {1084, "A rocket launcher"},
        {1085, "A grenade"},
        {1086, "A sidearm"},
        {1087, "A pistol"},
        {1088, "A knife"},
        {1089, "A sniper rifle"},
        {1090, "A flamethrower"},
        {1091, "A heavy gun"},
        {1092, "A cannon"},
        {1093, "A missile pod"},
        {1094, "A laser"},
        {1095, "A mine"},
        {1096, "A vulcan"},
        {1097, "A beam gun"},
        {1098, "The egg"},
        {1191, "Red team"},
        {1192, "Blue team"},
        {1193, "Green team"},
        {1194, "Yellow team"},
        {1862, "A burner"},
        {1863, "A drill"},
        {1864, "A harpoon"},
        {1865, "A crossbow"},
        {1866, "A homing laser"},
        {1867, "An energy gun"},
        {1868, "A blade"},
        {1869, "A shield"},
        {1870, "A bow"},
        {1871, "A gatling"},
        {1978, "A prototype weapon"},
        {1987, "is low on life"},
        {1988, "You took a KFP"},
        {1990, "took a KFP"},
        {1991, "lost a KFP"},
        {1994, "has little egg time left"},
        {1995, "is close to the goal"},
        {1996, "Overtime"},
        {1997, "holds the egg"},
        {1998, "The egg is free"},
        {1999, "dropped the egg"},
        {2007, "The fox team"},
        {2008, "the fox team"},
        {2009, "Overtime: the egg holds the clock"},
        {2010, "carried the egg home"},
        {2011, "picked up the egg"},
        {2012, "You carried the egg home"},
        {2013, "You picked up the egg"},
        {2018, "has little egg time left"},
        {2063, "You took the carrier down"},
        {2064, "lost the carrier"},
        {2065, "took the carrier down"},
        {2066, "Your egg is back"},
        {2067, "The enemy egg is back"},
        {2068, "The egg returned"},
    };
    // The numbers 1080 to 1085 and 1862 to 1865 already hold the weapon sets of the lobby, so in
    // screenTexts 1080 stays "Weapon set 1" and "A weapon" is dropped.
    texts.insert(std::begin(kVersus), std::end(kVersus));
    return texts;
}

// The missions' briefings, which the PDA's mission page shows too: per chapter four lines of the
// operation, one of the objective and four of notes (base 426, nine a chapter), then the objective and
// notes of chapter 7's second stage.
std::map<s32, std::string> withMissionTexts(std::map<s32, std::string> texts) {
    static const char* const kChapters[11][9] = {
        {"Operation Cold Road", "The supply road through the valley is cut.",
         "Creatures have nested under the river ice.", "Our convoy waits at the pass.",
         "Clear the road up to the pass.", "Creatures rush at anything warm.",
         "Pick up the energy the dead creatures leave.", "Data posts on the road open the area map.",
         "Keep moving: standing still draws them in."},
        {"Operation Lantern", "The outpost on the ridge went silent.", "Its beacon still calls for help.",
         "Enemy soldiers hold the lower town.", "Reach the outpost and switch on its beacon.",
         "Snipers watch the main street.", "Move from cover to cover.",
         "Open the data posts to see the town.", "Keep your energy up: the cold drains it."},
        {"Operation High Gate", "The mountain base guards the only bridge.",
         "Its guns hold back our main force.", "Mechs patrol the base's inner yard.",
         "Open the base's gate from the inside.", "A mech can be boarded when its pilot falls.",
         "Explosive barrels break walls and mechs.", "The yard's towers see far: stay low.",
         "Heavy weapons slow you down."},
        {"Operation Iron Works", "The enemy builds its mechs in the old plant.",
         "Its furnaces keep the whole valley warm.", "Creatures gather at the heat.",
         "Shut down the plant's four furnaces.", "Each furnace has a switch on its platform.",
         "The assembly line carries mechs: watch out.", "Creatures and soldiers fight each other.",
         "Let them, then take what is left."},
        {"Operation Deep Shaft", "A survey team went down the old mine.",
         "Their last call came from the lowest level.", "The lifts still run on reserve power.",
         "Find the survey team in the mine.", "The tunnels are dark: use the thermal view.",
         "Creatures hide in the side shafts.", "Grenades bring down loose rock.",
         "Do not stay under a cracked roof."},
        {"Operation White Wood", "The enemy's supply line runs through the wood.",
         "Its trucks cross the frozen lake.", "Our scouts lost sight of them in the snow.",
         "Cut the supply line at the lake.", "Break the trucks before they reach the shore.",
         "The ice does not hold a mech.", "Fog lifts near the shore: mind the snipers.",
         "The wood's old ruins give good cover."},
        {"Operation Stronghold", "The enemy's command sits in the fortress.",
         "Its walls have never been broken.", "Tonight we go in through the sewers.",
         "Take the fortress's command room.", "Guards change their rounds on the hour.",
         "Alarms bring the whole garrison.", "Take out the guards one at a time.",
         "A data post holds the fortress plan."},
        {"Operation Long Fall", "The enemy fleet gathers over the sea ice.",
         "Its flagship carries their leader.", "A lift takes us up to its deck.",
         "Get on board the flagship.", "The lift stops at every deck.", "Each deck has its own guard.",
         "Mechs on deck can fire on the lift.", "Clear a deck before the lift goes on."},
        {"Operation Hollow", "The creatures come from one great nest.",
         "It lies under the glacier to the north.", "Its heat melts the ice around it.",
         "Destroy the heart of the nest.", "The nest sends more creatures as you go.",
         "Its walls burn: keep clear of the vents.", "The heart is weak only when it opens.",
         "Save your heavy weapons for it."},
        {"Operation Last Light", "The enemy's last fortress holds the pass.", "Beyond it lies their capital.",
         "Both of our armies meet here.", "Break through the fortress's defences.",
         "Guns on the walls cover the road.", "Mechs wait behind the gate.",
         "Take the guns, then turn them on the gate.", "Stay with the main force."},
        {"Operation Core", "The enemy's power core lies under the capital.",
         "It feeds every machine they have.", "If it falls, the war ends.", "Shut down the power core.",
         "The core's guard is their best pilot.", "Its mech is fast and heavily armed.",
         "Strike its back while it turns.", "This is the last fight."},
    };
    // The second stage has its own objective and four notes; the operation's lines are not
    // repeated.
    static const char* const kSecondStage[5] = {
        "Escape from the fortress with the plan.", "The garrison is on full alert now.",
        "Every way out is guarded.", "The roof leads to the landing zone.", "Do not stop to fight."};
    for (s32 chapter = 0; chapter < 11; ++chapter) {
        // Chapter 0 takes 426 to 434 and chapter 10 takes 516 to 524. The fifth line of chapter 1,
        // its objective, is 426 + 9 + 4 = 439.
        for (s32 line = 0; line < 9; ++line)
            texts.emplace(426 + 9 * chapter + line, kChapters[chapter][line]);
    }
    // Follows the last chapter without a gap: 525 to 529. The next number, 530, is the continue
    // prompt's line in screenTexts, so the block has no room to grow.
    for (s32 line = 0; line < 5; ++line)
        texts.emplace(525 + line, kSecondStage[line]);
    return texts;
}

const std::map<s32, std::string>& screenTexts() {
    // Read from the inside out: the list below comes first, then the host's rules, the online
    // result and the versus texts are added. A number that is already taken keeps its text, so
    // this list wins over the three. The whole is built once, on the first call.
    static const std::map<s32, std::string> kTexts = withVersusTexts(withOnlineResultTexts(withHostRuleTexts({
        // The online lobby: its hints, the team screen and the values of the search conditions.
        {750, "Invite"},
        {753, "Start match"},
        {754, "Close session"},
        {755, "Leave session"},
        {757, "Any"},
        {765, "Off"},
        {766, "On"},
        {767, "None"},
        {778, "Yes"},
        {779, "No"},
        {804, "Teams"},
        {805, "Choose your team"},
        {806, "Start in"},
        {807, "Teams are set by the host"},
        {834, "Stage 1"},
        {844, "Random"},
        {810, "Stage 2"},
        {811, "Stage 3"},
        {812, "Stage 4"},
        {813, "Stage 5"},
        {814, "Stage 6"},
        {815, "Stage 7"},
        {816, "Stage 8"},
        {817, "Stage 9"},
        {818, "Stage 10"},
        {819, "Stage 11"},
        {820, "Stage 12"},
        {821, "Stage 13"},
        {822, "Stage 14"},
        {823, "Stage 15"},
        {824, "Stage 16"},
        {825, "Stage 17"},
        {1850, "Stage 18"},
        {1851, "Stage 19"},
        {1852, "Stage 20"},
        {1853, "Stage 21"},
        {1080, "Weapon set 1"},
        {1081, "Weapon set 2"},
        {1082, "Weapon set 3"},
        {1083, "Weapon set 4"},
        {1084, "Weapon set 5"},
        {1085, "Weapon set 6"},
        {1862, "Weapon set 7"},
        {1863, "Weapon set 8"},
        {1864, "Weapon set 9"},
        {1865, "Weapon set 10"},
        {1952, "Object set 1"},
        {1953, "Object set 4"},
        {1954, "Object set 2"},
        {1955, "Object set 3"},
        {1956, "Object set 5"},
        {1957, "Object set 6"},
        {2099, "Data hunt"},
        {2100, "Survival"},
        {2165, "Gold members only"},
        {2166, "Everyone"},
        {1638, "Refresh"},
        {2026, "Mesh"},
        {2027, "Star"},
        {2028, "Mesh, host relays"},
        {2170, "Details"},
        {2171, "<  Page  >"},
        {2174, "Wide list"},
        // The alert types' texts and answer labels.
        {100, "No save file was found. Create one?"},
        {101, "Create"},
        {102, "Play without saving"},
        {103, "The save file is damaged. Delete it?"},
        {105, "Delete"},
        {106, "Cancel"},
        {109, "The saved game could not be read. Try again?"},
        {113, "The game could not be saved. Try again?"},
        {114, "The profile changed. Back to the title."},
        {115, "The saved game is damaged and cannot be used."},
        {116, "Yes"},
        {117, "No"},
        {121, "The saved game was loaded."},
        {122, "The game was saved."},
        {123, "Save the settings?"},
        {124, "Saving failed."},
        {125, "No storage device is chosen. Choose one?"},
        {126, "Loading failed."},
        {129, "Start a new game? Unsaved play is lost."},
        {130, "This profile cannot play online."},
        {131, "Sign in to play online."},
        {133, "The host left the session."},
        {134, "The session could not be joined."},
        {135, "Taking the invitation. Back to the title."},
        {136, "The game data could not be read."},
        {137, "The game data could not be written."},
        {138, "Choose the storage device again?"},
        {139, "Choose"},
        {140, "Keep"},
        {67, "OK"},
        {68, "Cancel"},
        {751, "Yes"},
        {752, "No"},
        // The online character select's texts (base 720).
        {758, "Choose your character."},
        {759, "Choose a color pattern."},
        {760, "Turn the character with the right stick."},
        {761, "Choose the character you will play online."},
        {762, "Play as this character?"},
        {1403, "The network connection was lost."},
        {1404, "The network service cannot be reached."},
        {1410, "The session has ended."},
        {1635, "The controller was disconnected."},
        {1641, "Saving. Do not turn off the computer."},
        {1642, "Loading..."},
        {1643, "Please wait..."},
        {1644, "Achievements cannot be shown."},
        {1651, "Press any button."},
        {1682, "Save the game?"},
        {1685, "There is not enough free disk space. Try again?"},
        {1687, "This PC is slow: some effects are turned down."},
        {2179, "The download could not be finished."},
        {2181, "The session is full."},
        {2183, "Quit Halvorn Vestra?"},
        {2184, "This profile is offline. The game is saved on this PC only."},
        {2301, "No saved game was found. Create one?"},
        {2308, "Discard the changes?"},
        {2309, "The ranking could not be read."},
        {2311, "Joining a session. Back to the title."},
        {2312, "The invitation could not be taken."},
        // The trial battle's screen: its opening lines, records, next battles and options.
        {1735, "Clear the battles one after another."},
        {1736, "The time of each battle decides the next."},
        {1737, "Falling in a battle ends the trial."},
        {1738, "Every battle cleared adds its bonus."},
        {1739, "Fast clears open the harder routes."},
        {1740, "The total time decides the final battle."},
        {1741, "The score counts the energy you gained."},
        {1750, "BONUS"},
        {1751, "SCORE"},
        {1926, "NEXT BATTLE"},
        {1932, "TOTAL TIME"},
        {1934, "The first battle"},
        {1935, "Then"},
        {1936, "Route A"},
        {1937, "Route B"},
        {1938, "Route C"},
        {1939, "Route D"},
        {1940, "Route E"},
        {1941, "Route F"},
        {1942, "Route G"},
        {1943, "Route H"},
        {1944, "The final"},
        {1945, "The last final"},
        {1950, "Continue"},
        {2030, "3:00 or more"},
        {2031, "Under 3:00"},
        {2033, "Under 4:00"},
        {2034, "Under 5:00"},
        {2035, "5:00 or more"},
        {2036, "Under 4:00 more"},
        {2043, "12:00 or more"},
        {2044, "Under 12:00"},
        // The continue prompt, the retry question and the result.
        {530, "Play again from the last checkpoint."},
        {1043, "The match cannot be played again."},
        {1760, "SCORE"},
        {1761, "MAX COMBO"},
        {1764, "ENERGY"},
        {1765, "TIME"},
        {1766, "CREATURES"},
        {1767, "HUMANS"},
        {1768, "MECHS"},
        {1769, "BONUS"},
        {1946, "Next"},
        {1947, "Ranking"},
        {2029, "Play the match again?"},
        // The mission select.
        {340, "EASY"},
        {341, "NORMAL"},
        {342, "HARD"},
        {343, "OSTREL"},
        {350, "MISSION "},
        {351, "Choose a mission and a difficulty."},
        {1153, "Back"},
        // The PDA's mission page headers and the online player list's help lines.
        {422, "OPERATION"},
        {423, "OBJECTIVE"},
        {425, "NOTES"},
        {943, "Y: Player card"},
        {1829, "Up and down: choose a player"},
        {1725, "SCORE ATTACK  MISSION"},
        {1759, "HIGH SCORE"},
        {2306, "Play score attack on easy?"},
        {2307, "Start the mission in addictive mode?"},
        // The start-up menu's player line, help mark, question box and help lines.
        {80, "Player"},
        {2158, "Help"},
        {1773, "Cancel"},
        {1809, "Delete the records"},
        {1810, "Use this data"},
        {1332, "Change the game settings."},
        {1336, "Change the PC settings."},
        {1400, "Fight the trial battles."},
        {1401, "Play the missions for a high score."},
        {1405, "Play a cleared mission again."},
        {1721, "Play against others online."},
        {1722, "Play over the local network."},
        {1745, "Delete the records of this profile."},
        {1746, "Keep the records."},
        {1747, "Use the records of this profile."},
        {1748, "Do not use the records."},
        {1856, "Play online through LIVE."},
        {1857, "Play a list of matches."},
        {1872, "Read the guide."},
        {1882, "Measure how fast this PC runs the game."},
        {2003, "This profile has no save. Play without saving?"},
        {2006, "Sign in to a profile to save."},
        // The settings, key configuration, PC settings and pause screens.
        {531, "Play the mission again from the start."},
        {532, "Quit the mission."},
        {533, "Restart? The progress is lost."},
        {534, "Quit the mission?"},
        {535, "Back to the game."},
        {537, "Restart the mission from the start?"},
        {538, "Quit? Unsaved progress is lost."},
        {539, "Quit and go back to the menu?"},
        {590, "On"},
        {591, "Off"},
        {592, "Follow"},
        {593, "Free"},
        {595, "Type A"},
        {596, "Type B"},
        {597, "Type C"},
        {598, "Restore Defaults"},
        {609, "Put every setting back to its default."},
        {610, "CAMERA"},
        {611, "CONTROL"},
        {612, "SOUND"},
        {613, "DISPLAY"},
        {619, "Camera Reverse"},
        {620, "Camera Speed"},
        {621, "Camera Type"},
        {622, "Auto Lock"},
        {629, "Control Type"},
        {630, "Vibration"},
        {639, "BGM Volume"},
        {640, "SE Volume"},
        {649, "Brightness"},
        {651, "Subtitles"},
        {659, "Invert the camera's axes."},
        {660, "How fast the camera turns."},
        {661, "How the camera follows you."},
        {662, "Lock onto the nearest enemy."},
        {663, "Vertical"},
        {664, "Horizontal"},
        {665, "Both"},
        {666, "Normal"},
        {669, "The layout of the buttons."},
        {670, "The controller's vibration."},
        {679, "The music's volume."},
        {680, "The sound effects' volume."},
        {689, "The screen's brightness."},
        {691, "Show the subtitles."},
        {692, "1"},
        {693, "2"},
        {694, "3"},
        {695, "4"},
        {696, "5"},
        {697, "6"},
        {698, "7"},
        {699, "8"},
        {700, "9"},
        {701, "10"},
        {702, "11"},
        {703, "12"},
        {704, "13"},
        {705, "14"},
        {706, "15"},
        {707, "16"},
        {708, "17"},
        {709, "18"},
        {710, "19"},
        {711, "20"},
        {712, "21"},
        {713, "22"},
        {714, "23"},
        {715, "24"},
        {1500, "Movement"},
        {1501, "Actions"},
        {1502, "Others"},
        {1504, "Graphics"},
        {1505, "Sound"},
        {1507, "Forward"},
        {1508, "Back"},
        {1509, "Left"},
        {1510, "Right"},
        {1511, "Walk"},
        {1512, "View"},
        {1513, "Change Weapon"},
        {1515, "Light"},
        {1516, "PDA"},
        {1520, "Restore the default settings?"},
        {1523, "Frame Rate"},
        {1524, "MSAA"},
        {1525, "Effect Detail"},
        {1526, "HDR"},
        {1527, "Texture Filter"},
        {1528, "Texture Detail"},
        {1529, "SLI"},
        {1530, "Shadow Quality"},
        {1531, "Shadow Resolution"},
        {1532, "Motion Blur"},
        {1533, "Effect Quality"},
        {1536, "Resolution"},
        {1537, "Refresh Rate"},
        {1538, "Full Screen"},
        {1539, "VSync"},
        {1541, "Adjust Aspect"},
        {1542, "Job Threads"},
        {1543, "Rendering Thread"},
        {1544, "SE Voices"},
        {1545, "Reverb Quality"},
        {1546, "Default"},
        {1547, "None"},
        {1554, "Bilinear"},
        {1555, "Trilinear"},
        {1556, "Anisotropic 4x"},
        {1557, "Anisotropic 8x"},
        {1558, "Anisotropic 16x"},
        {1559, "Effect Volume"},
        {1560, "Backspace"},
        {1561, "Tab"},
        {1562, "Enter"},
        {1563, "Pause"},
        {1593, "Alt"},
        {1625, "Right Button"},
        {1626, "Left Button"},
        {1627, "Middle Button"},
        {1628, "Wheel Up"},
        {1629, "Wheel Down"},
        {1636, "Change the PC settings."},
        {1652, "A key is bound twice."},
        {1653, "Keep this display mode?"},
        {1654, "Going back in          seconds."},
        {1655, "Apply the changed settings?"},
        {1660, "Jump"},
        {1661, "Turn"},
        {1662, "Anchor"},
        {1663, "Pause"},
        {1666, "Reload"},
        {1667, "Crouch"},
        {1668, "Action"},
        {1669, "Special Attack"},
        {1670, "Special Function"},
        {1671, "Personal 1"},
        {1672, "Personal 2"},
        {1673, "Personal 3"},
        {1674, "Personal 4"},
        {1675, "Lighting"},
        {1676, "Object Detail"},
        {1677, "Low"},
        {1678, "Medium"},
        {1679, "High"},
        {1681, "Slow PC Notice"},
        {1686, "Back"},
        {1688, "Fur Quality"},
        {1689, "Filter Quality"},
        {1691, "DX10"},
        {1692, "DX9"},
        {1720, "Fixed"},
        {1754, "Play the match again."},
        {1755, "Leave the match."},
        {1762, "Play the trial again."},
        {1763, "Leave the trial."},
        {2176, "Attack 1"},
        {2177, "Attack 2"},
        {2178, "Attack 3"},
        {2313, "Options"},
        {2314, "Keys"},
        {2315, "Right Weapon"},
        {2316, "Left Weapon"},
        {2317, "Right Attack"},
        {2318, "Left Attack"},
        {2320, "Set 1"},
        {2321, "Set 2"},
        {2322, "Set 3"},
        {2323, "Mouse Speed"},
        {2324, "Button 6"},
        {2325, "Button 7"},
        {2326, "Button 4"},
        {2327, "Button 5"},
        {2328, "Special"},
        // The leaderboard and record screens' labels, titles, pickers and pages.
        {69, "-"},
        {73, ":"},
        {75, "."},
        {783, "PLAYER"},
        {786, "CHAR"},
        {886, "ONLINE RANKING (WINS)"},
        {912, "LV"},
        {926, "RULE 8 RANKING"},
        {927, "RULE 1 RANKING"},
        {928, "RULE 4 RANKING"},
        {929, "RULE 10 RANKING"},
        {930, "Top"},
        {931, "Friends"},
        {932, "My Rank"},
        {940, "Loading..."},
        {1130, "MISSION RECORDS"},
        {1131, "Mission 1"},
        {1132, "Mission 2"},
        {1133, "Mission 3"},
        {1134, "Mission 4"},
        {1135, "Mission 5"},
        {1136, "Mission 6"},
        {1137, "Mission 7"},
        {1138, "Mission 8"},
        {1139, "Mission 9"},
        {1140, "Mission 10"},
        {1141, "Mission 11"},
        {1142, "Energy"},
        {1143, "Time"},
        {1144, "Humans defeated"},
        {1145, "Creatures defeated"},
        {1146, "Mechs defeated"},
        {1147, "Bonus targets"},
        {1148, "Easy"},
        {1149, "Normal"},
        {1150, "Hard"},
        {1151, "Ostrel"},
        {1152, "Up and down: choose a mission"},
        {1160, "ONLINE PROFILE"},
        {1161, "Ranked matches"},
        {1162, "Matches won"},
        {1163, "Ranked kills"},
        {1164, "Deaths"},
        {1165, "Kill ratio"},
        {1166, "Play time"},
        {1167, "Team kills"},
        {1168, "Head shots"},
        {1169, "Best streak"},
        {1170, "Matches lost"},
        {1182, "SCORE"},
        {1185, "WINS"},
        {1196, "CLASS"},
        {1205, "No records"},
        {1779, "Entries"},
        {1780, "RANK"},
        {1783, "COMBO"},
        {1803, "Best chain"},
        {1804, "Best time"},
        {1805, "Best score"},
        {1812, "Up and down: choose a difficulty"},
        {1813, "Score"},
        {1815, "Max combo"},
        {1816, "Choose with the pad"},
        {1877, "RULE 3 RANKING"},
        {1878, "RULE 2 RANKING"},
        {1879, "RULE 5 RANKING"},
        {1880, "RULE 11 RANKING"},
        {1883, "RULE 9 RANKING"},
        {1884, "RULE 7 RANKING"},
        {1917, "ONLINE RANKING (POINTS)"},
        {1918, "KILL RATIO RANKING"},
        {1922, "RULE RATIO RANKING"},
        {2015, "HIT"},
        {2016, "RATIO"},
        {2024, "TRIAL BATTLE RANKING"},
        {2025, "SCORE ATTACK RANKING"},
        {2037, "SCORE ATTACK NORMAL"},
        {2038, "SCORE ATTACK HARD"},
        {2039, "SCORE ATTACK OSTREL"},
        {2040, "TRIAL BATTLE NORMAL"},
        {2041, "TRIAL BATTLE HARD"},
        {2042, "TRIAL BATTLE OSTREL"},
        {2052, "Rule 1"},
        {2053, "Rule 2"},
        {2054, "Rule 3"},
        {2055, "Rule 4"},
        {2056, "Rule 5"},
        {2057, "Rule 6"},
        {2058, "Rule 7"},
        {2059, "Rule 8"},
        {2060, "Rule 9"},
        {2061, "Rule 10"},
        {2062, "Rule 11"},
        {2101, "Medal 1"},
        {2102, "Medal 2"},
        {2103, "Medal 3"},
        {2104, "Medal 4"},
        {2105, "Medal 5"},
        {2106, "Medal 6"},
        {2107, "Medal 7"},
        {2108, "Medal 8"},
        {2109, "Medal 9"},
        {2110, "Medal 10"},
        {2111, "Medal 11"},
        {2112, "Medal 12"},
        {2113, "Medal 13"},
        {2114, "Medal 14"},
        {2115, "Medal 15"},
        {2116, "Medal 16"},
        {2117, "Medal 17"},
        {2118, "Medal 18"},
        {2119, "Medal 19"},
        {2120, "Medal 20"},
        {2128, "Medal 1 of the online matches"},
        {2129, "Medal 2 of the online matches"},
        {2130, "Medal 3 of the online matches"},
        {2131, "Medal 4 of the online matches"},
        {2132, "Medal 5 of the online matches"},
        {2133, "Medal 6 of the online matches"},
        {2134, "Medal 7 of the online matches"},
        {2135, "Medal 8 of the online matches"},
        {2136, "Medal 9 of the online matches"},
        {2137, "Medal 10 of the online matches"},
        {2138, "Medal 11 of the online matches"},
        {2139, "Medal 12 of the online matches"},
        {2140, "Medal 13 of the online matches"},
        {2141, "Medal 14 of the online matches"},
        {2142, "Medal 15 of the online matches"},
        {2143, "Medal 16 of the online matches"},
        {2144, "Medal 17 of the online matches"},
        {2145, "Medal 18 of the online matches"},
        {2146, "Medal 19 of the online matches"},
        {2147, "Medal 20 of the online matches"},
    })));
    // A second step adds the briefings and then the lobby's menus, under the same rule that the
    // earlier text stays. It needs kTexts finished, which the order of the two statics ensures.
    static const std::map<s32, std::string> kWithLobby = withLobbyMenuTexts(withMissionTexts(kTexts));
    // A reference to the one map, which lasts as long as the program, so callers may keep it and
    // nothing is copied.
    return kWithLobby;
}

// The scope: the ring and its centre circle over the aiming point, four black masks around it, each
// centred on its place (the scope places them around the aiming point).
void addScope(std::vector<DataFile>& files) {
    // The cells are centred, so the places in the table are middles, not corners. The masks are
    // one small black block stretched to size.
    const std::vector<Cell> cells = {{64, 64, "SCOPE", true}, {16, 16, nullptr, true}, {16, 16, "+", true}};
    // The four masks close the screen around the ring. The ring, 512 across, covers x 384 to 896
    // and y 104 to 616; the top mask, 104 high at y 52, ends at 104, the bottom one starts at 668
    // - 52 = 616, and the side ones end at 384 and start at 896. A new ring size needs new masks.
    addScreen(files, 28, cells,
              {{"000_scope", 0, 640, 360, 512, 512, 0xC0FFFFFF},
               {"001_black_top", 1, 640, 52, 1280, 104, 0xFF000000},
               {"002_black_right", 1, 1088, 360, 384, 720, 0xFF000000},
               {"003_black_bottom", 1, 640, 668, 1280, 104, 0xFF000000},
               {"004_black_left", 1, 192, 360, 384, 720, 0xFF000000},
               {"005_centercircle", 2, 640, 360, 32, 32, 0xFFFF0000}});
}

// The get-ready, remaining-time and round-end banners, each centred on its point; sprites 17-19 are the
// remaining-time texts.
void addBanners(std::vector<DataFile>& files) {
    // 20 cells, so that the three remaining-time texts at 17 to 19 are the last. The nine banners
    // take 1 to 9, and the rest stay flat blocks.
    std::vector<Cell> cells(20, {16, 16, nullptr});
    const char* const labels[] = {"GET READY", "GO",       "WAIT",        "YOU WIN",     "YOU LOSE",
                                  "1ST OVER",  "2ND OVER", "BATTLE OVER", "NEXT BATTLE", nullptr};
    // Runs to the null at the end of the list, so a banner can be added there without a count. It
    // would take cell 10 at present; the list must not reach 17.
    for (u32 i = 0; labels[i]; ++i)
        cells[1 + i] = {128, 16, labels[i]};
    cells[17] = {128, 16, "5 MINUTES"};
    cells[18] = {128, 16, "1 MINUTE"};
    cells[19] = {128, 16, "30 SECONDS"};
    std::vector<Item> items = {{"000_getready0", 1, 640, 300, 512, 64},
                               {"001_getready1", 1, 640, 300, 512, 64, 0x80FFFFFF},
                               {"002_go0", 2, 640, 360, 384, 128},
                               {"003_go1", 2, 640, 360, 384, 128, 0x80FFFFFF},
                               {"004_wait0", 3, 640, 360, 256, 32},
                               {"005_wait1", 0, 640, 392, 256, 2},
                               {"006_ring0", 0, 604, 420, 16, 16, kOrange},
                               {"007_ring1", 0, 640, 420, 16, 16, kOrange},
                               {"008_ring2", 0, 676, 420, 16, 16, kOrange},
                               {"009_line", 0, 640, 360, 160, 4, 0xFF87CEEB},
                               {"010_line2", 0, 640, 360, 160, 4, 0xFFFF4040},
                               {"011_youwin0", 4, 640, 340, 512, 64},
                               {"012_youwin1", 4, 640, 340, 512, 64, 0x80FFFFFF},
                               {"013_youlose0", 5, 640, 340, 512, 64},
                               {"014_youlose1", 5, 640, 340, 512, 64, 0x80FFFFFF},
                               {"015_battleover0", 8, 640, 300, 512, 64},
                               {"016_battleover1", 8, 640, 300, 512, 64, 0x80FFFFFF},
                               {"017_nokorijikan", 17, 640, 200, 512, 64},
                               {"018_1st_over1", 6, 640, 300, 512, 64, 0x80FFFFFF},
                               {"019_1st_over0", 6, 640, 300, 512, 64},
                               {"020_2nd_over1", 7, 640, 300, 512, 64, 0x80FFFFFF},
                               {"021_2nd_over0", 7, 640, 300, 512, 64},
                               {"022_next_battle1", 9, 640, 420, 512, 64, 0x80FFFFFF},
                               {"023_next_battle0", 9, 640, 420, 512, 64}};
    // The table gives middles, which are easier to read for banners that share a point, while
    // these cells are drawn from their corner. "GET READY", 512 x 64 at (640, 300), moves to (384,
    // 268).
    for (Item& item : items) {
        item.x -= item.w / 2;
        item.y -= item.h / 2;
    }
    addScreen(files, 26, cells, items);
    // Row 37 gets the same cells and items as row 26, so a change to the table shows in both.
    addScreen(files, 37, cells, items);
}

// The event overlays: the monitor loop of 21 frames and the moving parts' frames up to 424.
void addMovie(std::vector<DataFile>& files) {
    // 21 equal frames of 32 x 32; eight fit a row of the sheet, so they take three rows. The item
    // starts with frame 0.
    std::vector<Cell> monitor(21, {32, 32, nullptr});
    addScreen(files, 24, monitor, {{"000_monitor", 0, 1040, 160, 256, 192, 0xFF60C060}});
    // Frames past the sheet's rows keep their sprites without texels.
    const std::vector<Cell> parts(425, {8, 8, nullptr});
    // The three parts start at the frames 3, 68 and 78 of the long table; their cells of 8 are
    // shown at 128, sixteen times as large. The table has 425 cells so that 424 is still a sprite.
    const std::vector<Item> partItems = {{"000_moveparts_0", 3, 320, 360, 128, 128},
                                         {"001_moveparts_1", 68, 640, 360, 128, 128},
                                         {"002_moveparts_2", 78, 960, 360, 128, 128}};
    // The three overlay rows get the same parts and layout.
    for (u32 row = 30; row <= 32; ++row)
        addScreen(files, row, parts, partItems);
}

// The explanation window: its background and rings, the controller pictures and the labelled bars.
void addGuide(std::vector<DataFile>& files) {
    // The four pictures look alike but have a cell of their own, so that the four controller items
    // refer to different sprites. The first two are shown at 512 x 256 on one place, the other two
    // side by side at 384 x 256.
    const std::vector<Cell> cells = {
        {16, 16, nullptr}, {128, 64, "PAD"}, {128, 64, "PAD"}, {128, 64, "PAD"}, {128, 64, "PAD"}};
    std::vector<Item> items = {
        {"000_bg00", 0, 96, 72, 1088, 576, 0xE0101820, 120}, {"001_bg01", 0, 96, 72, 1088, 56, kPanel, 110},
        {"002_bg02", 0, 96, 150, 1088, 4, kLine, 110},       {"003_ring0", 0, 120, 96, 12, 12, kOrange},
        {"004_ring1", 0, 140, 96, 12, 12, kOrange},          {"005_ring2", 0, 160, 96, 12, 12, kOrange},
        {"006_controller_0", 1, 384, 256, 512, 256},         {"007_controller_1", 2, 384, 256, 512, 256},
        {"008_controller_2", 3, 256, 256, 384, 256},         {"009_controller_3", 4, 640, 256, 384, 256}};
    // Nine bars, 96 wide and 120 apart: from x 160 to the last at 1120, which ends at 1216.
    for (u32 bar = 0; bar < 9; ++bar) {
        static const char* const kBars[9] = {"010_bar_0", "011_bar_1", "012_bar_2", "013_bar_3", "014_bar_4",
                                             "015_bar_5", "016_bar_6", "017_bar_7", "018_bar_8"};
        items.push_back({kBars[bar], 0, 160 + 120 * s32(bar), 560, 96, 4, kOrange});
    }
    addScreen(files, 29, cells, items);
}

// The radio message window's frames, portrait, voice graph and call icon: portraits 6-22, graph frames
// 20-35 and 39-46.
void addMessageWindow(std::vector<DataFile>& files) {
    // 47 cells, so that the highest graph frame, 46, has a sprite. The portrait item starts at
    // sprite 6 and the graph at 20, the first of their ranges.
    std::vector<Cell> cells(47, {16, 16, nullptr});
    cells[1] = {64, 16, "CALL"};
    addScreen(files, 12, cells,
              {{"000_kurowaku", 0, 440, 576, 400, 112, 0xC0101010, 90},
               {"003_textwindow_1", 0, 456, 584, 368, 96, kFrame, 88},
               {"004_voicewindow_0", 0, 312, 576, 120, 112, 0xC0101010, 90},
               {"006_char_name", 6, 320, 584, 64, 64},
               {"007_voicegraph", 20, 320, 656, 96, 16, 0xFF60C060},
               {"008_call_0", 1, 312, 544, 96, 24, kOrange},
               {"009_call_1", 0, 312, 568, 96, 4, kOrange}});
    // The missions' voice banks, without which the window does not set up: a short tone for every line and
    // the window's own cues, each bank a pitch of its own.
    for (u32 bank = 0; bank < cMessageVoiceFiles::kBankNum; ++bank) {
        // The count passed is the highest sound's number plus one, since sounds count from 0. The
        // pitch rises by 20 a bank from 300, so bank 5 sounds at 400 and the banks can be told
        // apart by ear.
        for (DataFile& file : toneBankFiles(cMessageVoiceFiles::kBanks[bank], 300.0f + 20.0f * f32(bank),
                                            4800, u16(cMessageVoiceFiles::kHighestSound + 1)))
            files.push_back(std::move(file));
    }
}

// The online lobby (row 7) on the online sheet: its frames, windows, menus, list rows, hints' arrows and
// team buttons. Its cells follow the character select's; `lobbyCell` numbers them from the first.
constexpr u32 kLobbyCellBase = 6;

// Cell 0 is the flat block for both screens and stays; any other number moves up by 6. The
// character select uses 0 to 6, so the lobby's cell 1 becomes 7, the first after them. A cell
// added to onlineSheetCells needs kLobbyCellBase raised by one.
u32 lobbyCell(u32 cell) { return cell == 0 ? 0 : kLobbyCellBase + cell; }

std::vector<Cell> onlineLobbyCells() {
    // Has no flat cell in front, so the lobby's items count these from 1: the five menu entries
    // are 2 to 6, the arrows 7 and 8, the buttons A, B, X and Y 9 to 12.
    return {{128, 16, "ONLINE LOBBY"},
            {128, 16, "RANK MATCH"},
            {128, 16, "PLAYER MATCH"},
            {128, 16, "VOICE"},
            {128, 16, "CHARACTER"},
            {128, 16, "MAIN MENU"},
            {16, 16, "<"},
            {16, 16, ">"},
            {16, 16, "A"},
            {16, 16, "B"},
            {16, 16, "X"},
            {16, 16, "Y"}};
}

// The lobby's own items, renumbered onto the online sheet at the end; `addSessionListItems` adds the
// session list's rows after them.
std::vector<Item> onlineLobbyItems() {
    // The cell numbers in this function are the lobby's own, counted from 1 in onlineLobbyCells,
    // with 0 as the flat block. They become sheet numbers in the last loop.
    std::vector<Item> items = {{"001_lobby_title", 1, 96, 40, 384, 48},
                               {"004_sentaku_bar", 0, 528, 96, 640, 32, 0x80A04B00},
                               {"017_subtitl_0", 0, 112, 216, 526, 32, kPanel},
                               {"018_subtitl_1", 0, 112, 216, 526, 4},
                               {"019_listmenu", 0, 112, 216, 526, 32, kEntryBg},
                               {"020_listbar", 0, 112, 256, 526, 32, kEntryBg},
                               {"021_kakunin_window", 0, 340, 260, 600, 200, kPanel, 8},
                               {"054_casorback_top", 7, 656, 248, 24, 24},
                               {"056_casorback_bottom", 8, 656, 584, 24, 24},
                               {"059_voicechaticon", 0, 84, 260, 24, 24, 0xFF60C060},
                               {"037_playericon_0", 0, 84, 116, 24, 24, 0xFFA03018},
                               {"038_playericon_1", 0, 84, 116, 24, 24}};
    for (u32 i = 0; i < 3; ++i) {
        static const char* const kRings[] = {"043_ring0", "044_ring1", "045_ring2"};
        static const char* const kCircles[] = {"023_circle0", "022_circle1", "023_circle2"};
        items.push_back({kRings[i], 0, 500 + 36 * s32(i), 56, 24, 24, 0xFF87CEEB});
        items.push_back({kCircles[i], 0, 592 + 36 * s32(i), 400, 24, 24, 0xFF87CEEB});
    }
    // Windows of both kinds at y 96 and y 376.
    const char* windows[] = {"002_typeA_window_0", "003_typeA_window_1", "015_typeB_window_0",
                             "016_typeB_window1"};
    // i % 2 picks the upper or the lower place, so a window of type A and one of type B lie on the
    // same rectangle.
    for (u32 i = 0; i < 4; ++i)
        items.push_back({windows[i], 0, 96, 96 + 280 * s32(i % 2), 1088, 260, kPanel, 100});
    const char* arrows[] = {"005_casorback_right", "006_casor_right", "007_casorbacl_left", "008_casor_left"};
    // The first two items are the right arrow at x 1120, the other two the left arrow at 540;
    // within a pair they lie on top of each other.
    for (u32 i = 0; i < 4; ++i)
        items.push_back({arrows[i], i < 2 ? 8u : 7u, i < 2 ? 1120 : 540, 100, 24, 24});
    const char* lines[] = {"009_L_line0", "011_L_line1", "013_L_line2", "011_L_line3"};
    const char* backs[] = {"010_menuback0", "012_menuback1", "014_menuback2", "012_menuback3"};
    for (u32 i = 0; i < 4; ++i) {
        items.push_back({lines[i], 0, 96 + 300 * s32(i), 96, 4, 520});
        items.push_back({backs[i], 0, 100 + 300 * s32(i), 96, 292, 520, kEntryBg, 110});
    }
    // The main menu's five entries, 64 apart, each label on its own cell over a backing bar.
    const char* labels[] = {"051_menu_rankmatch", "052_menu_playermatch", "053_menu_voiceeffects",
                            "054_menu_selectchar", "055_menu_mainmenu"};
    // Label i is the lobby's cell 2 + i, from "RANK MATCH" to "MAIN MENU", so the cell order and
    // this list must agree. A label of 24 lies 12 below the top of its 48 high bar and is centred
    // on it.
    for (u32 i = 0; i < 5; ++i) {
        static const char* const kBacks[] = {"046_lobbymain_back0", "047_lobbymain_back1",
                                             "048_lobbymain_back2", "049_lobbymain_back3",
                                             "050_lobbymain_back4"};
        items.push_back({kBacks[i], 0, 96, 160 + 64 * s32(i), 384, 48, kEntryBg});
        items.push_back({labels[i], 2 + i, 112, 172 + 64 * s32(i), 256, 24});
    }
    const char* listItems[] = {"061_listplay01",      "062_listplay02",     "071_listplayright01",
                               "072_listplayright02", "073_listplayleft01", "074_listplayleft02"};
    // Three pairs in one list: flat bars at x 112, then right arrows at 644, then left arrows at
    // 80. The bars are 526 x 32, the arrows 24 x 24.
    for (u32 i = 0; i < 6; ++i)
        items.push_back({listItems[i],
                         i >= 4   ? 7u
                         : i >= 2 ? 8u
                                  : 0u,
                         i >= 4   ? 80
                         : i >= 2 ? 644
                                  : 112,
                         256, i >= 2 ? 24 : 526, i >= 2 ? 24 : 32, kEntryBg});
    const char* bars[] = {"063_listplaybar01", "064_listplaybar02", "065_listplaybar03", "066_listplaybar04",
                          "067_listplaybar05", "068_listplaybar06", "069_listplaybar07", "070_listplaybar08"};
    // Steps of 40 with exceptions: the second is the long grey piece, 272 high at y 286, the fifth
    // a left arrow and the seventh a right arrow. The rest are small flat blocks.
    for (u32 i = 0; i < 8; ++i)
        items.push_back({bars[i],
                         i == 4   ? 7u
                         : i == 6 ? 8u
                                  : 0u,
                         644, i == 1 ? 286 : 256 + 40 * s32(i), 24, i == 1 ? 272 : 24,
                         i == 1 ? 0xFFA0A0A0 : kEntryBg});
    items.push_back({"075_listplay03", 0, 112, 256, 526, 32, 0x80A04B00});
    // The button hints, on the A, B, X and Y cells.
    const char* buttons[] = {"043_button_b", "044_button_x", "042_button_a", "045_button_y"};
    // Follows the order of the names, which is B, X, A, Y and not the order of the cells.
    const u32 buttonCell[] = {10, 11, 9, 12};
    const s32 buttonX[] = {1040, 460, 660, 660}, buttonY[] = {160, 160, 440, 96};
    for (u32 i = 0; i < 4; ++i)
        items.push_back({buttons[i], buttonCell[i], buttonX[i], buttonY[i], 32, 32});
    // The items above use the lobby's own cell numbers; `lobbyCell` moves them past the character
    // select's cells, leaving the flat cell 0.
    for (Item& item : items)
        item.cell = lobbyCell(item.cell);
    return items;
}

// The lobby's and the team screen's backdrops.
void addOnlineBackdrops(std::vector<DataFile>& files) {
    // One plain colour for the lobby and one for the three team screens, each a 64 x 64 picture.
    const std::pair<const char*, u32> backdrops[] = {{"etc\\online\\online_bg2_BM", 0xFF101C28},
                                                     {"etc\\online\\2team_BM", 0xFF182838},
                                                     {"etc\\online\\3team_BM", 0xFF182838},
                                                     {"etc\\online\\4team_BM", 0xFF182838}};
    for (const auto& [path, colour] : backdrops)
        files.push_back({nativeDataPath(path, "tex"), textTexture("", 64, 64, 1, kWhite, colour)});
}

// The online sheet ("etc\online\online_00"), which every row on it shares: its cells, then the character
// select's layout (row 27): the title, the two rows with their cursor and arrows, the new markers and the
// two windows.
std::vector<Cell> onlineSheetCells() {
    // Seven cells, 0 to 6. Their number fixes where the lobby's cells begin, because
    // addOnlineScreens puts those straight after them.
    return {{16, 16, nullptr},     {128, 16, "CHARACTER SELECT"},
            {96, 16, "CHARACTER"}, {96, 16, "PATTERN"},
            {24, 24, "<"},         {24, 24, ">"},
            {32, 16, "NEW"}};
}

std::vector<Item> charSelectItems() {
    // Arrows come in pairs on one place, an orange one and a white one. The arrows at y 163 belong
    // to the character row and those at 243 to the pattern row, matching the two labels at 160 and
    // 240.
    std::vector<Item> items = {
        {"000_titleback", 0, 0, 20, 1280, 40, 0xC0101010, 90},
        {"001_ring0", 0, 60, 36, 8, 8, kOrange},
        {"002_ring1", 0, 72, 36, 8, 8, kOrange},
        {"003_ring2", 0, 84, 36, 8, 8, kOrange},
        {"004_title_0", 1, 96, 24, 256, 32},
        {"005_title_1", 0, 96, 56, 256, 2, kOrange},
        {"006_sentakubar", 0, 128, 158, 446, 34, 0x60FFA500, 70},
        {"007_selectcasor_type0", 0, 132, 171, 8, 8, kOrange},
        {"008_selectcasor_type1", 0, 562, 171, 8, 8, kOrange},
        {"009_modelselect", 2, 152, 160, 192, 32},
        {"010_patternselect", 3, 152, 240, 192, 32},
        {"011_bigcasor00", 4, 388, 243, 24, 24, kOrange},
        {"012_bigcasor01", 4, 388, 243, 24, 24},
        {"013_bigcasor10", 5, 536, 243, 24, 24, kOrange},
        {"014_bigcasor11", 5, 536, 243, 24, 24},
        {"015_bigcasor20", 4, 388, 163, 24, 24, kOrange},
        {"016_bigcasor21", 4, 388, 163, 24, 24},
        {"017_bigcasor30", 5, 536, 163, 24, 24, kOrange},
        {"018_bigcasor31", 5, 536, 163, 24, 24},
        {"020_window0", 0, 128, 500, 1024, 112, kFrame, 95},
        {"021_window1", 0, 400, 300, 480, 150, kPanel, 8},
    };
    // The new markers in pairs, a label over a glow: the model row, the pattern row, patterns 0-3 over their
    // boxes and the character under the cursor.
    const char* const markers[7][2] = {{"024_new10", "025_new11"}, {"026_new20", "027_new21"},
                                       {"028_new30", "029_new31"}, {"030_new40", "031_new41"},
                                       {"032_new50", "033_new51"}, {"034_new60", "035_new61"},
                                       {"036_new70", "037_new71"}};
    const s32 markerX[7] = {332, 332, 192, 272, 352, 432, 688};
    const s32 markerY[7] = {168, 248, 316, 316, 316, 316, 300};
    // The glow is 2 units larger on all sides, 52 x 28 against 48 x 24, and has the next priority
    // number, 41 against 40. The markers 2 to 5 start at x 192, 272, 352 and 432, the left edges
    // of the boxes in addPatternBoxes; moving the boxes means moving these.
    for (u32 i = 0; i < 7; ++i) {
        items.push_back({markers[i][0], 6, markerX[i], markerY[i], 48, 24, 0xFFFFD700, 40});
        items.push_back({markers[i][1], 0, markerX[i] - 2, markerY[i] - 2, 52, 28, 0x80FF4000, 41});
    }
    return items;
}

// The session list's window: its highlight, the scroll track and its arrows, the bar.
void addSessionListItems(std::vector<Item>& items) {
    // Adds to a list whose cells are already sheet numbers, so these items, written with the
    // lobby's own numbers, are moved one by one as they go in.
    const std::initializer_list<Item> list = {{"050_userselect", 0, 112, 256, 526, 32, 0x80A04B00},
                                              {"051_scrbar_back1", 0, 656, 272, 24, 8, kEntryBg},
                                              {"052_scrbar_back2", 0, 656, 280, 24, 272, kEntryBg},
                                              {"053_scrbar_back3", 0, 656, 552, 24, 8, kEntryBg},
                                              {"055_casor_top", 7, 656, 248, 24, 24},
                                              {"057_casor_bottom", 8, 656, 584, 24, 24},
                                              {"058_scrbar", 0, 656, 280, 24, 272, 0xFFA0A0A0}};
    // Takes a copy, because the entries of an initializer_list cannot be changed.
    for (Item item : list) {
        item.cell = lobbyCell(item.cell);
        items.push_back(item);
    }
}

void addOnlineScreens(std::vector<DataFile>& files) {
    std::vector<Cell> cells = onlineSheetCells();
    // The lobby's cells go behind the character select's seven, which is what lobbyCell assumes.
    // The other way round, both screens would show wrong pictures.
    for (const Cell& cell : onlineLobbyCells())
        cells.push_back(cell);
    std::vector<Item> lobby = onlineLobbyItems();
    // Has to follow onlineLobbyItems, whose last loop moves the cells of its own items; these
    // bring theirs already moved.
    addSessionListItems(lobby);
    addScreens(files, cells, {{7, lobby}, {27, charSelectItems()}});
    addOnlineBackdrops(files);
}

// The four pattern boxes over the pattern pictures: sprite base + pattern of each character (the select's
// table), labelled with the character and the pattern letter; sprite 0 is a closed pattern.
void addPatternBoxes(std::vector<DataFile>& files) {
    static const char* const kCharacters[11] = {"60", "62", "64", "63", "61", "65",
                                                "71", "72", "70", "74", "73"};
    // The first sprite of a character; its four patterns take that one and the next three. The
    // bases are not in rising order and leave 29 free, which stays a flat cell. The highest is 42
    // + 3 = 45, hence 46 cells.
    static constexpr u32 kBase[11] = {1, 5, 13, 9, 21, 17, 34, 38, 30, 25, 42};
    // Keeps the texts alive for the cells, which point into it until the sheet is built.
    static std::string labels[46];
    std::vector<Cell> cells(46, {32, 40, nullptr});
    cells[0] = {32, 40, "-"};
    for (u32 c = 0; c < 11; ++c) {
        for (u32 p = 0; p < 4; ++p) {
            // The third pattern of the first character is sprite 1 + 2 = 3 and reads "60C". Just
            // the label is changed, so the cell keeps its size of 32 x 40.
            labels[kBase[c] + p] = std::string(kCharacters[c]) + char('A' + p);
            cells[kBase[c] + p].label = labels[kBase[c] + p].c_str();
        }
    }
    std::vector<Item> items;
    const char* const boxes[4] = {"000_pattern_0", "001_pattern_1", "002_pattern_2", "003_pattern_3"};
    // The four boxes start as sprite 0, the closed pattern, and are 80 apart.
    for (u32 k = 0; k < 4; ++k)
        items.push_back({boxes[k], 0, 192 + 80 * s32(k), 336, 64, 112, kWhite, 60});
    addScreen(files, 33, cells, items);
}

// The stage panel: the stage pictures 2-21 as labelled cells, their frame and the on-target bar.
void addStagePanel(std::vector<DataFile>& files) {
    // Indexed by stage number, so the entries 0 and 1 stay unused, and their two cells are flat
    // blocks.
    static std::string labels[22];
    std::vector<Cell> cells(22, {64, 24, nullptr});
    for (u32 stage = 2; stage < 22; ++stage) {
        labels[stage] = "STAGE " + std::to_string(stage);
        cells[stage].label = labels[stage].c_str();
    }
    // The picture lies 8 units inside its frame on all sides: 864 to 1184 within 856 to 1192, and
    // 140 to 320 within 132 to 328. It starts with stage 2, the first that has a label, and the
    // bar runs 4 units below the frame.
    addScreen(files, 34, cells,
              {{"000_casor", 0, 864, 332, 320, 6, kOrange, 40},
               {"001_stagewaku", 0, 856, 132, 336, 196, kPanel, 60},
               {"002_stage", 2, 864, 140, 320, 180, kWhite, 50}});
}

// The leaderboard (row 18) and the record screen (row 25) share a sheet: the country marks at 50 +
// country, the character marks, the game rule marks at 194 + kind, the medals at 205 + kind, the bonus
// letters at their code + 49 and the blank letter at 140.
constexpr u32 kRankSheetSize = 226;
// The 64 countries take 50 to 113, up to the first letter at 114.
constexpr u32 kRankCountrySprite = 50;
// 'A' is 65, so the letters are 114 to 139 and the blank letter follows at 140.
constexpr u32 kRankLetterSprite = 49;
constexpr u32 kRankBlankSprite = 140;
// Eleven rules take 194 to 204, directly before the medals.
constexpr u32 kRankRuleSprite = 194;
// Twenty medals take 205 to 224. Sprite 225 is a character mark and the last of the sheet's 226.
constexpr u32 kRankMedalSprite = 205;

// The ranking sheet's cells: the page arrows, the bonus letters, the blank letter and a numbered mark for
// each character, game rule and medal; every other cell is a flat block.
std::vector<Cell> rankSheetCells() {
    // One text of up to three characters for a sprite, static because the cells point into it and
    // zeroed so that the single letters written below end properly.
    static char labels[kRankSheetSize][4] = {};
    std::vector<Cell> cells(kRankSheetSize, {16, 16, nullptr});
    // Writes the number into the sprite's own entry and makes the cell show it. The buffer is 4
    // bytes, so prefix and number together may have 3 characters.
    const auto label = [&](u32 sprite, const char* prefix, u32 number) {
        std::snprintf(labels[sprite], sizeof(labels[sprite]), "%s%u", prefix, number);
        cells[sprite] = {16, 16, labels[sprite]};
    };
    cells[1] = {16, 16, "<"};
    cells[2] = {16, 16, ">"};
    for (u32 c = 0; c < 26; ++c) {
        labels['A' + c + kRankLetterSprite][0] = char('A' + c);
        cells['A' + c + kRankLetterSprite] = {16, 16, labels['A' + c + kRankLetterSprite]};
    }
    // A labelled cell starts out clear, so this one leaves its place open where an unlabelled cell
    // would show a white block.
    cells[kRankBlankSprite] = {16, 16, " "};
    // The sprite of a character by its index. They follow no rule, so they are listed; the ninth
    // mark, labelled 8, is at 179, before those of 6 and 7.
    const u32 characters[11] = {38, 40, 42, 41, 39, 43, 180, 181, 179, 225, 182};
    for (u32 i = 0; i < 11; ++i)
        label(characters[i], "", i);
    // Shown from 1, while the sprites count from 0: the first rule is sprite 194 with the label
    // "1".
    for (u32 kind = 0; kind < 11; ++kind)
        label(kRankRuleSprite + kind, "", kind + 1);
    for (u32 kind = 0; kind < 20; ++kind)
        label(kRankMedalSprite + kind, "", kind + 1);
    return cells;
}

// The leaderboard (row 18): the bars, the page cursors, the selected row's country, character and rule
// marks, the waiting marks and the cursor marks of the three pickers (title, mission, difficulty), at
// the origin.
std::vector<Item> rankingItems() {
    // The country, character and rule marks are one item each and stand at y 128, on the selected
    // row. They start with the first sprite of their group; 38 is the mark of character 0.
    std::vector<Item> items = {
        {"000_koushi", 0, 0, 0, 128, 128, kGrid, 250},
        {"001_bar0", 0, 0, 0, 1280, 40, 0xFFA04B00, 90},
        {"002_bar1", 0, 0, 680, 1280, 40, 0xFFA04B00, 90},
        {"003_titlebar", 0, 0, 40, 1280, 48, 0xC0101010, 90},
        {"004_rankingbar", 0, 120, 90, 1040, 32, kPanel, 95},
        {"005_playerbar", 0, 120, 492, 1040, 40, kPanel, 95},
        {"023_bar", 0, 120, 124, 1040, 364, kFrame, 96},
        {"007_textbar", 0, 0, 608, 1280, 48, 0xC0101010, 90},
        {"022_bar", 0, 120, 552, 1040, 44, kFrame, 96},
        {"008_cursor_left0", 1, 196, 566, 16, 16, kOrange},
        {"009_cursor_left1", 1, 196, 566, 16, 16, 0x40FFA500},
        {"010_cursor_right0", 2, 1068, 566, 16, 16, kOrange},
        {"011_cursor_right1", 2, 1068, 566, 16, 16, 0x40FFA500},
        {"012_countrymark_rank", kRankCountrySprite, 264, 128, 48, 32, 0xFF4198E1, 60},
        {"015_charmark", 38, 1056, 128, 32, 32, kWhite, 60},
        {"016_sentaku", 0, 144, 128, 994, 36, 0x60FFA500, 70},
        {"017_waitmark_0", 0, 604, 300, 16, 16, kOrange},
        {"018_waitmark_1", 0, 632, 300, 16, 16, kOrange},
        {"019_waitmark_2", 0, 660, 300, 16, 16, kOrange},
        {"020_kunshou", kRankRuleSprite, 614, 128, 32, 32, kWhite, 60},
    };
    const char* pickers[3][3] = {{"027_titlediff0", "028_titlediff1", "029_titlediff2"},
                                 {"030_scoremission0", "031_scoremission1", "032_scoremission2"},
                                 {"033_scorediff0", "034_scorediff1", "035_scorediff2"}};
    // A picker's cursor is made of three parts: an arrow, a dot and a larger half-clear glow with
    // the next priority number, 21 against 20.
    for (const auto& picker : pickers) {
        items.push_back({picker[0], 2, 0, 0, 16, 16, kOrange, 20});
        items.push_back({picker[1], 0, 0, 0, 8, 8, kOrange, 20});
        items.push_back({picker[2], 0, 0, 0, 12, 12, 0x80FFA500, 21});
    }
    return items;
}

// The record screen (row 25): the two record panels, the player's country and character, the class
// meter, the cursors and a row of eleven rule marks with their medals, 80 apart.
std::vector<Item> recordItems() {
    // The class meter is a dark track at priority 66 with the orange bar at 64 over the same
    // rectangle. The character mark starts as sprite 42, character 2 in rankSheetCells' list.
    std::vector<Item> items = {
        {"000_koushi", 0, 0, 0, 128, 128, kGrid, 250},
        {"001_bar0", 0, 0, 0, 1280, 40, 0xFFA04B00, 90},
        {"002_bar1", 0, 0, 680, 1280, 40, 0xFFA04B00, 90},
        {"003_titlebar", 0, 0, 56, 1280, 48, 0xC0101010, 90},
        {"004_jissekibar0", 0, 96, 124, 1088, 240, kFrame, 96},
        {"005_jissekibar1", 0, 96, 368, 1088, 224, kFrame, 96},
        {"006_textbar", 0, 0, 640, 1280, 40, 0xC0101010, 90},
        {"038_titlebar", 0, 96, 588, 1088, 48, kPanel, 95},
        {"008_country", kRankCountrySprite, 96, 158, 48, 32, 0xFF4198E1, 60},
        {"009_playerchar", 42, 1120, 140, 48, 48, kWhite, 60},
        {"011_classmeter0", 0, 700, 170, 300, 16, 0xFF404040, 66},
        {"012_classmeter1", 0, 700, 170, 300, 16, kOrange, 64},
        {"021_sentakubg", 0, 184, 141, 240, 30, 0x60FFA500, 70},
        {"022_ring0", 0, 166, 152, 8, 8, kOrange, 60},
        {"023_ring1", 0, 166, 152, 12, 12, 0x80FFA500, 61},
        {"024_bonustarget", kRankBlankSprite, 768, 384, 32, 32, kWhite, 60},
        {"033_cursor_l0", 1, 150, 220, 24, 24, kOrange},
        {"034_cursor_l1", 1, 150, 220, 24, 24, 0x40FFA500},
        {"035_cursor_r0", 2, 1106, 220, 24, 24, kOrange},
        {"036_cursor_r1", 2, 1106, 220, 24, 24, 0x40FFA500},
        {"037_cursor", 0, 608, 224, 64, 64, kOrange, 65},
    };
    const char* wins[11] = {"013_kunsho1", "014_kunsho2",  "015_kunsho3", "016_kunsho4",
                            "019_kunsho5", "020_kunsho6",  "021_kunsho7", "022_kunsho8",
                            "023_kunsho9", "024_kunsho10", "025_kunsho11"};
    const char* medals[11] = {"026_title1", "027_title2",  "028_title3", "029_title4",
                              "030_title5", "031_title6",  "032_title7", "039_title8",
                              "040_title9", "041_title10", "042_title11"};
    // Eleven columns, 80 apart, from x 192 to 992. The rule marks go up one sprite a column, so a
    // column stands for a rule; the medals below them start on the first medal's sprite in every
    // column.
    for (u32 i = 0; i < 11; ++i) {
        items.push_back({wins[i], kRankRuleSprite + i, 192 + 80 * s32(i), 196, 32, 32, kWhite, 60});
        items.push_back({medals[i], kRankMedalSprite, 192 + 80 * s32(i), 276, 32, 32, 0xFFFFD700, 60});
    }
    return items;
}

// The online result screen (row 20) on the ranking sheet: the bars and panels of both pages, the medal and
// award icons, the per-row marks, the rank-up ghosts and the win banners.
std::vector<Item> onlineResultItems() {
    // The two pages lie in one layout, so many rectangles overlap; the design items belong
    // together by the number in their names. The priorities are nested: frames at 96 and 97, bars
    // at 95, the panels on them at 94 and 93, scroll tracks at 80 with their bars at 79, text
    // marks at 60. The award window is at 8.
    std::vector<Item> items = {
        {"000_koushi", 0, 0, 0, 128, 128, kGrid, 250},
        {"001_titlebar", 0, 0, 24, 1280, 48, 0xC0101010, 90},
        {"049_playerbar2", 0, 96, 84, 1088, 48, kPanel, 95},
        {"002_playerbar0", 0, 96, 84, 1088, 48, kFrame, 96},
        {"006_textbar", 0, 0, 600, 1280, 80, 0xC0101010, 90},
        {"007_result0", 0, 96, 140, 1088, 40, kPanel, 95},
        {"008_result1", 0, 96, 180, 1088, 400, kFrame, 96},
        {"004_rankingbar0", 0, 112, 186, 628, 384, kFrame, 94},
        {"005_rankingbar1", 0, 112, 150, 628, 32, kPanel, 94},
        {"040_scrbar_bg", 0, 732, 234, 22, 310, 0xFF404040, 80},
        {"043_casor_top1", 1, 734, 214, 16, 16, kOrange, 80},
        {"045_casor_bottom1", 2, 734, 548, 16, 16, kOrange, 80},
        {"003_playerbar1", 0, 756, 150, 428, 32, kPanel, 94},
        {"058_rankingbar6", 0, 756, 240, 428, 32, kPanel, 94},
        {"059_rankingbar7", 0, 756, 286, 428, 256, kFrame, 94},
        {"061_rankingbar9", 0, 756, 548, 428, 40, kPanel, 94},
        {"076_design0_0", 0, 112, 150, 1060, 32, kPanel, 94},
        {"077_design0_1", 0, 112, 186, 1060, 320, kFrame, 94},
        {"078_design0_2", 0, 112, 548, 1060, 40, kPanel, 94},
        {"079_design1_0", 0, 640, 186, 500, 320, kFrame, 93},
        {"080_design1_1", 0, 640, 150, 500, 32, kPanel, 93},
        {"081_design1_2", 0, 176, 548, 960, 40, kPanel, 93},
        {"082_design2_0", 0, 1156, 232, 20, 270, 0xFF404040, 80},
        {"083_design2_1", 0, 1156, 232, 20, 40, kOrange, 79},
        {"084_design2_t0", 1, 1158, 212, 16, 16, kOrange, 79},
        {"085_design2_t1", 1, 1158, 212, 16, 16, 0x40FFA500, 80},
        {"086_design2_b0", 2, 1158, 506, 16, 16, kOrange, 79},
        {"087_design2_b1", 2, 1158, 506, 16, 16, 0x40FFA500, 80},
        {"088_design3_0", 0, 648, 520, 464, 20, 0xFF404040, 80},
        {"089_design3_1", 0, 648, 520, 60, 20, kOrange, 79},
        {"090_design3_r0", 2, 1116, 522, 16, 16, kOrange, 79},
        {"091_design3_r1", 2, 1116, 522, 16, 16, 0x40FFA500, 80},
        {"092_design3_l0", 1, 628, 522, 16, 16, kOrange, 79},
        {"093_design3_l1", 1, 628, 522, 16, 16, 0x40FFA500, 80},
        {"094_design4_0", 0, 112, 188, 1040, 30, 0x60FFA500, 70},
        {"095_design5_0", 0, 660, 204, 40, 30, 0x60FFA500, 69},
        {"041_scrbar_gage", 0, 734, 234, 18, 316, kOrange, 79},
        {"042_casor_top0", 1, 734, 214, 16, 16, kOrange, 79},
        {"044_casor_bottom0", 2, 734, 548, 16, 16, kOrange, 79},
        {"039_sentaku_kojin", 0, 112, 188, 628, 30, 0x60FFA500, 70},
        {"063_sentaku_result", 0, 764, 288, 420, 30, 0x60FFA500, 70},
        {"018_icon1_player", 0, 166, 158, 24, 24, kWhite, 60},
        {"019_icon1_kojinnumber", 0, 140, 158, 24, 24, kWhite, 60},
        {"030_get_kunsho_0", kRankMedalSprite, 0, 0, 32, 32, kWhite, 60},
        {"046_kunsho_jyuyo_bg", 0, 400, 300, 480, 140, 0xE0101010, 8},
        {"047_kunsho_jyuyo_mark", kRankRuleSprite, 448, 320, 64, 64, kWhite, 8},
        {"026_charmark", 38, 1120, 88, 40, 40, kWhite, 60},
        {"025_countrymark", kRankCountrySprite, 1064, 92, 48, 32, 0xFF4198E1, 60},
        {"009_icon0_player", 0, 160, 100, 24, 24, kWhite, 60},
        {"075_team_icon", 0, 128, 100, 24, 24, kWhite, 60},
        {"028_classmeter0", 0, 640, 104, 300, 16, 0xFF404040, 66},
        {"029_classmeter1", 0, 640, 104, 300, 16, kOrange, 64},
        {"031_charmark_1", 38, 468, 190, 32, 32, kWhite, 60},
        {"032_countrymark_1", kRankCountrySprite, 548, 190, 48, 32, 0xFF4198E1, 60},
        {"064_voice", 0, 120, 206, 16, 16, kWhite, 60},
        {"036_levelup_0", 0, 540, 300, 200, 48, kOrange, 40},
        {"037_levelup_1", 0, 540, 300, 200, 48, kOrange, 39},
        {"065_you_win0", 0, 976, 192, 200, 48, kWhite, 60},
        {"066_you_win1", 0, 976, 192, 200, 48, 0xFFDEDEDE, 61},
        {"067_vs_win0", 0, 1092, 190, 160, 40, kWhite, 60},
        {"068_vs_win1", 0, 1092, 190, 160, 40, 0xFFDEDEDE, 61},
    };
    const char* teams[] = {"069_team2_b", "070_team2_r", "072_team4_r",
                           "074_team4_b", "073_team4_g", "071_team4_y"};
    // The six team frames have the same rectangle and differ by name alone.
    for (const char* team : teams)
        items.push_back({team, 0, 820, 160, 440, 120, kFrame, 97});
    return items;
}

// The country marks of the lobby's rows on the ranking sheet: one numbered sprite per country index and the
// item the marks are copied from.
void addCountryMarks(std::vector<Cell>& cells, std::vector<Item>& items) {
    // Static, because the cells go on pointing to the texts after this function has returned; the
    // caller builds the sheet later.
    static char labels[64][4] = {};
    for (u32 i = 0; i < 64; ++i) {
        std::snprintf(labels[i], sizeof(labels[i]), "%u", i);
        // Replaces flat cells of a table that must already have its full size. The 64 marks end at
        // 113; one more would overwrite the letter "A" at 114.
        cells[kRankCountrySprite + i] = {16, 16, labels[i]};
    }
    items.push_back({"013_countrymark_sentaku", kRankCountrySprite, 476, 264, 48, 32, 0xFF4198E1, 60});
}

// The country marks go on the leaderboard's items only, but their cells serve all three screens of the
// sheet.
void addRecordScreens(std::vector<DataFile>& files) {
    std::vector<Cell> cells = rankSheetCells();
    std::vector<Item> ranking = rankingItems();
    // Has to come between making the cells and building the sheet: it overwrites cells by index
    // and adds its item to the leaderboard's list.
    addCountryMarks(cells, ranking);
    // The leaderboard, the record screen and the online result in one call, as they share the
    // cells.
    addScreens(files, cells, {{18, ranking}, {25, recordItems()}, {20, onlineResultItems()}});
    files.push_back(
        {nativeDataPath("etc\\ranking\\rank_bg_BM", "tex"), textTexture("", 64, 64, 1, kWhite, 0xFF101820)});
}

// The one place where the builders are put together. They do not depend on each other, so their
// order just decides the order of the list; a new screen needs its builder called here. The single
// pictures that belong to no sheet are added between and after them.
std::vector<DataFile> screenDataFiles() {
    std::vector<DataFile> files;
    addAlert(files);
    addLoading(files);
    addTitle(files);
    addStartUp(files);
    addOption00(files);
    addPcSettings(files);
    addPause(files);
    addScope(files);
    addBanners(files);
    addMovie(files);
    addGuide(files);
    addMessageWindow(files);
    addMissionSelect(files);
    addInterMission(files);
    addTrialBattle(files);
    addStaffRoll(files);
    addOnlineScreens(files);
    addPatternBoxes(files);
    addStagePanel(files);
    // The online backdrop's star skies by the player's streak, its scrolling star layer and the character
    // select's background.
    static constexpr u32 kStarSky[4] = {0xFF0A0A20, 0xFF0C1030, 0xFF101840, 0xFF182050};
    // Four skies from dark to lighter blue, numbered 0 to 3 in their file names.
    for (u32 i = 0; i < 4; ++i)
        files.push_back({nativeDataPath("etc\\online\\Star_bg_" + std::to_string(i) + "_BM", "tex"),
                         textTexture("", 64, 64, 1, kWhite, kStarSky[i])});
    // Dots on a transparent ground, so the layer can lie over a sky. The ink has an alpha of 0xC0,
    // three quarters.
    files.push_back({nativeDataPath("etc\\online\\star_bg_scr_BM", "tex"),
                     textTexture(".   .    .  .     .", 256, 64, 1, 0xC0FFFFFF, 0x00000000)});
    files.push_back(
        {nativeDataPath("etc\\online\\online_bg_BM", "tex"), textTexture("", 64, 64, 1, kWhite, 0xFF10141C)});
    addRecordScreens(files);
    files.push_back({nativeDataPath("etc\\intermission\\itmbg_00_BM", "tex"),
                     textTexture("", 64, 64, 1, kWhite, 0xFF10141C)});
    files.push_back({nativeDataPath("etc\\missionselect\\zentaimap_BM", "tex"), worldMap()});
    files.push_back({nativeDataPath("etc\\missionselect\\missionbg_BM", "tex"),
                     textTexture("", 64, 64, 1, kWhite, 0xFF141C24)});
    files.push_back(
        {nativeDataPath("etc\\option\\option_bg_BM", "tex"), textTexture("", 64, 64, 1, kWhite, 0xFF101418)});
    // Made once and listed nine times: drawing and compressing 1440 x 896 texels is the longest
    // single job here, and the picture is the same for the nine names.
    const std::vector<u8> diagram = controlDiagram();
    for (const char* suffix : {"_u", "", "_g", "_f", "_s", "_i", "_k", "_p", "_r"})
        files.push_back(
            {nativeDataPath(std::string("etc\\option\\control") + suffix + "_BM", "tex"), diagram});
    // Just the second message list is written here. screenTexts is offered to callers as a map and
    // adds no file to this list.
    files.push_back({nativeDataPath("message\\mes_usa\\msg_eng_02", "msg"), textMessages(screenTexts2())});
    // One picture for three names; at scale 2 the line of 26 characters is 416 wide and fits the
    // 512.
    for (const char* suffix : {"u", "j", "g"})
        files.push_back({nativeDataPath(std::string("etc\\controls_") + suffix + "_BM", "tex"),
                         textTexture("PAD  A B X Y  LB RB  START", 512, 256, 2, kWhite, 0xFF203048)});
    files.push_back({nativeDataPath("etc\\title_00", "tex"),
                     textTexture("HALVORN VESTRA", 512, 128, 4, kWhite, 0xFF1C2C4C)});
    files.push_back({nativeDataPath("etc\\logo\\brnlogo", "tex"),
                     textTexture("HALVORN VESTRA", 512, 128, 4, kWhite, 0xFF000000)});
    files.push_back({nativeDataPath("etc\\benchlogo_BM", "tex"),
                     textTexture("BENCHMARK", 256, 64, 3, kWhite, 0xFF202020)});
    return files;
}
