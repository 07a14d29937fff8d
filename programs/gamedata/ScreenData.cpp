#include "ScreenData.h"

#include "SystemTextures.h"
#include "ZeMemoryStream.h"
#include "cSprAnmWriter.h"
#include "cTextureWriter.h"
#include "rSprLayout.h"
#include "rTexture.h"
#include "sprLayoutPathTable.h"

#include <cstring>

namespace {

constexpr u32 kA8R8G8B8 = 21;
constexpr u32 kSheetSize = 256;
constexpr u32 kWhite = 0xFFFFFFFF;
constexpr u32 kCentreFlag = 0x4;  // pieces sit at the texture's centre, so items start at their place

/// One cell of a screen's sheet: a flat white block, or a label in the system font (white on clear).
struct Cell {
    u16 w, h;
    const char* label;  // null: a flat cell
};

/// One item of a screen's layout: its cell, its place and size in 1280 x 720 units, colour and priority.
struct Item {
    const char* name;
    u32 cell;
    s32 x, y, w, h;
    u32 colour = kWhite;
    u32 prio = 64;
};

/// Glyphs of the system font into texels (B, G, R, A), `scale` texels a font texel, at (x, y).
void drawText(std::vector<u8>& texels, u32 width, u32 height, const std::string& text, u32 x, u32 y,
              u32 scale, u32 ink) {
    for (size_t c = 0; c < text.size(); ++c) {
        const u8* glyph = debugGlyph(u8(text[c]));
        if (!glyph)
            continue;
        for (u32 row = 0; row < 8 * scale; ++row) {
            for (u32 column = 0; column < 8 * scale; ++column) {
                if (!(glyph[row / scale] & (0x80u >> (column / scale))))
                    continue;
                const u32 px = x + u32(c) * 8 * scale + column, py = y + row;
                if (px >= width || py >= height)
                    continue;
                u8* t = &texels[(size_t(py) * width + px) * 4];
                t[0] = u8(ink);
                t[1] = u8(ink >> 8);
                t[2] = u8(ink >> 16);
                t[3] = u8(ink >> 24);
            }
        }
    }
}

std::vector<u8> textureFile(u32 width, u32 height, const std::vector<u8>& texels) {
    cTextureWriter writer(rTexture::Kind2D, kA8R8G8B8, width, height, 1, 1);
    writer.setLevel(0, 0, texels.data(), u32(texels.size()));
    return writer.bytes();
}

/// A screen's sheet: its cells packed row by row into a 256 x 256 texture, one sprite a cell.
struct Sheet {
    std::vector<u8> mTexels = std::vector<u8>(kSheetSize * kSheetSize * 4, 0);
    cSprAnmWriter mDefinition;
    u32 mX = 0, mY = 0, mRowHeight = 0;

    explicit Sheet(const std::vector<Cell>& cells) {
        mDefinition.mTextureSizeCode = cSprAnmWriter::textureSizeCode(kSheetSize, kSheetSize);
        mDefinition.addFrame(true);
        for (const Cell& cell : cells)
            add(cell);
    }
    void add(const Cell& cell) {
        if (mX + cell.w > kSheetSize) {
            mX = 0;
            mY += mRowHeight;
            mRowHeight = 0;
        }
        // A cell past the sheet's bottom keeps its sprite but has no texels.
        for (u32 y = 0; y < cell.h && mY + y < kSheetSize; ++y) {
            for (u32 x = 0; x < cell.w; ++x) {
                u8* t = &mTexels[(size_t(mY + y) * kSheetSize + mX + x) * 4];
                std::memset(t, cell.label ? 0 : 0xFF, 4);
            }
        }
        if (cell.label) {
            const u32 textWidth = u32(std::strlen(cell.label)) * 8;
            drawText(mTexels, kSheetSize, kSheetSize, cell.label, mX + (cell.w - textWidth) / 2,
                     mY + (cell.h - 8) / 2, 1, kWhite);
        }
        cSprAnmWriter::Piece piece;
        piece.mTexX = u16(mX);
        piece.mTexY = u16(mY);
        piece.mX = piece.mY = kSheetSize / 2;
        piece.mWidth = s16(cell.w);
        piece.mHeight = s16(cell.h);
        mDefinition.addSprite({piece});
        mX += cell.w;
        mRowHeight = cell.h > mRowHeight ? cell.h : mRowHeight;
    }
};

std::vector<u8> layoutFile(const std::vector<Cell>& cells, const std::vector<Item>& items) {
    rSprLayoutXml layout;
    if (!layout.resizeItems(u32(items.size())))
        return {};
    for (u32 i = 0; i < items.size(); ++i) {
        const Item& from = items[i];
        const Cell& cell = cells[from.cell];
        sprMap& item = *layout.getItem(i);
        item.mSprStr = ZeText(from.name);
        item.mSprId = u16(from.cell);
        item.mPosHDTV = {from.x, from.y};
        item.mScaleHDTV = {from.w * 256 / cell.w, from.h * 256 / cell.h};
        item.mPosNTSC = item.mPosHDTV;
        item.mScaleNTSC = item.mScaleHDTV;
        item.mAttrFlag = kCentreFlag;
        item.mColor = from.colour;
        item.mPrio = from.prio;
    }
    ZeMemoryStream out;
    if (!layout.saveNative(out))
        return {};
    const u8* bytes = static_cast<const u8*>(out.getBuffer());
    return std::vector<u8>(bytes, bytes + out.tell());
}

/// A screen's three files under every language's paths of its row.
void addScreen(std::vector<DataFile>& files, u32 row, const std::vector<Cell>& cells,
               const std::vector<Item>& items) {
    const Sheet sheet(cells);
    const std::vector<u8> texture = textureFile(kSheetSize, kSheetSize, sheet.mTexels);
    const std::vector<u8> definition = sheet.mDefinition.bytes();
    const std::vector<u8> layout = layoutFile(cells, items);
    std::vector<std::string> written;
    const auto add = [&](const std::string& path, const char* extension, const std::vector<u8>& bytes) {
        const std::string file = nativeDataPath(path, extension);
        for (const std::string& done : written) {
            if (done == file)
                return;
        }
        written.push_back(file);
        files.push_back({file, bytes});
    };
    for (u32 language = 0; language < 13; ++language) {
        const SprLayoutPaths& paths = sprLayoutPathTable(language)[row];
        add(paths.mpDefinition, "anm", definition);
        add(paths.mpTexture, "tex", texture);
        add(paths.mpLayout, "sprmap", layout);
    }
}

constexpr u32 kPanel = 0xFF283848;
constexpr u32 kEntryBg = 0xFF303030;

void addAlert(std::vector<DataFile>& files) {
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
    addScreen(files, 21, cells, {{"000_start_0", 0, 480, 560, 320, 40}});
}

// The continue-data panel shows sprite 17 + the saved difficulty and sprite 40 + each digit.
constexpr u32 kDifficultySprite = 17;
constexpr u32 kColonSprite = 39;
constexpr u32 kDigitSprite = 40;
constexpr u32 kStartUpSpriteNum = 50;

void addStartUp(std::vector<DataFile>& files) {
    // Flat blocks (sprite 0 among them) wherever no label goes.
    std::vector<Cell> cells(kStartUpSpriteNum, {16, 16, nullptr});
    const char* const difficultyNames[4] = {"EASY", "NORMAL", "HARD", "OSTREL"};
    for (u32 d = 0; d < 4; ++d)
        cells[kDifficultySprite + d] = {128, 16, difficultyNames[d]};
    static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (u32 digit = 0; digit < 10; ++digit)
        cells[kDigitSprite + digit] = {16, 16, kDigits[digit]};
    cells[kColonSprite] = {16, 16, ":"};
    u32 nextLabel = 1;
    const auto label = [&](const char* text) {
        while (nextLabel < cells.size() && cells[nextLabel].label)
            ++nextLabel;
        if (nextLabel == cells.size())
            cells.emplace_back();
        cells[nextLabel] = {128, 16, text};
        return nextLabel++;
    };
    std::vector<Item> items;
    const char* main[4][3] = {{"002_capmaign_0", "003_canpaign_1", "CAMPAIGN"},
                              {"004_online_0", "005_online_1", "ONLINE"},
                              {"006_options_0", "007_options_1", "OPTIONS"},
                              {"008_records_0", "009_records_1", "RECORDS"}};
    const s32 mainY[4] = {104, 288, 376, 464};
    for (u32 i = 0; i < 4; ++i) {
        items.push_back({main[i][0], label(main[i][2]), 96, mainY[i] + 16, 256, 32});
        items.push_back({main[i][1], 0, 96, mainY[i] + 52, 256, 4});
    }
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
        for (u32 k = 0; k < 5 && subs[i][k][0]; ++k)
            items.push_back({subs[i][k][0], label(subs[i][k][1]), 528, subY[i] + 32 * s32(k) - 12, 192, 24});
    }
    const char* difficulties[4] = {"031_easy_0", "033_normal_0", "035_hard_0", "037_ostrel_0"};
    for (u32 d = 0; d < 4; ++d)
        items.push_back({difficulties[d], kDifficultySprite + d, 882, 128 + 32 * s32(d), 192, 24});
    for (const char* ring : {"028_ring_0", "029_ring_1", "030_ring_2"})
        items.push_back({ring, 0, 0, 0, 8, 8, 0xFFFFA500, 20});
    for (const char* cursor :
         {"043_casoron_0", "044_casoron_1", "045_casoron_2", "000_casoroff_0", "001_casoroff_1"})
        items.push_back({cursor, 0, 0, 0, 12, 12, 0xFFFFA500});
    const char* backgrounds[4] = {"047_contentsbg_0", "048_contentsbg_1", "049_contentsbg_2",
                                  "050_contentsbg_3"};
    for (u32 i = 0; i < 4; ++i)
        items.push_back({backgrounds[i], 0, 80, mainY[i], 384, 116, kEntryBg, 80});
    items.push_back({"026_player_bg", 0, 0, 556, 1280, 40, 0xC0101010, 90});
    items.push_back({"027_text_bg", 0, 0, 600, 1280, 40, 0xC0101010, 90});
    items.push_back({"046_menubg", 0, 64, 88, 1152, 456, 0xFF181818, 100});
    items.push_back({"051_menutitle_0", label("MAIN MENU"), 96, 60, 256, 24});
    items.push_back({"052_menutitle_1", 0, 96, 84, 256, 2, 0xFFFFA500});
    for (const char* ring : {"053_titlring_0", "054_titlring_1", "055_titlring_2"})
        items.push_back({ring, 0, 0, 0, 1, 1, 0x00000000});
    for (const char* bg : {"056_bg_0", "057_bg_1", "058_bg_2"})
        items.push_back({bg, 0, 0, 0, 1280, 720, 0xFF101418, 200});
    items.push_back({"040_continuedata_bg", 0, 846, 394, 380, 120, kPanel, 65});
    // The panel: "MISSION" and the difficulty on its first line; the mission number, then the play time
    // as hours, minutes and seconds on its second. Each pair holds its ones first, then its tens.
    items.push_back({"059_c_mission", label("MISSION"), 862, 404, 128, 16});
    items.push_back({"060_difficultylv", kDifficultySprite, 1066, 404, 128, 16});
    const struct {
        const char* ones;
        const char* tens;
        s32 x;
    } pairs[4] = {{"061_missionno_0", "062_missionno_1", 862},
                  {"067_time4", "068_time5", 1050},
                  {"065_time2", "066_time3", 1098},
                  {"063_time0", "064_time1", 1146}};
    for (const auto& pair : pairs) {
        items.push_back({pair.tens, kDigitSprite, pair.x, 470, 16, 16});
        items.push_back({pair.ones, kDigitSprite, pair.x + 16, 470, 16, 16});
    }
    items.push_back({"069_colon0", kColonSprite, 1082, 470, 16, 16});
    items.push_back({"070_colon1", kColonSprite, 1130, 470, 16, 16});
    items.push_back({"039_keikoku_bg", 0, 320, 280, 640, 160, kPanel, 8});
    addScreen(files, 22, cells, items);
}

}  // namespace

std::vector<u8> textTexture(const std::string& text, u32 width, u32 height, u32 scale, u32 ink, u32 paper) {
    std::vector<u8> texels(size_t(width) * height * 4);
    for (size_t i = 0; i < texels.size(); i += 4) {
        texels[i] = u8(paper);
        texels[i + 1] = u8(paper >> 8);
        texels[i + 2] = u8(paper >> 16);
        texels[i + 3] = u8(paper >> 24);
    }
    const u32 textWidth = u32(text.size()) * 8 * scale;
    drawText(texels, width, height, text, (width - textWidth) / 2, (height - 8 * scale) / 2, scale, ink);
    return textureFile(width, height, texels);
}

const std::map<s32, std::string>& screenTexts() {
    static const std::map<s32, std::string> kTexts = {
        // The alert types' texts and answer labels.
        {100, "No save file was found. Create one?"},
        {101, "Create"},
        {102, "Play without saving"},
        {103, "The save file is damaged. Delete it?"},
        {105, "Delete"},
        {106, "Cancel"},
        {109, "Load the saved game?"},
        {113, "Save the game?"},
        {114, "The profile changed. Back to the title."},
        {115, "The game was saved."},
        {116, "Yes"},
        {117, "No"},
        {121, "The storage device was removed."},
        {122, "There is not enough room to save."},
        {123, "Go on without saving?"},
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
        {137, "A newer version of the game is needed."},
        {138, "Choose the storage device again?"},
        {139, "Choose"},
        {140, "Keep"},
        {67, "OK"},
        {68, "Cancel"},
        {751, "Yes"},
        {752, "No"},
        {1403, "The network connection was lost."},
        {1404, "The network service cannot be reached."},
        {1410, "The session has ended."},
        {1635, "The controller was disconnected."},
        {1641, "Connecting..."},
        {1642, "Searching for sessions..."},
        {1643, "Please wait..."},
        {1644, "Achievements cannot be shown."},
        {1651, "Press any button."},
        {1682, "Leave the session?"},
        {1685, "Quit the match?"},
        {1687, "This PC is slow: some effects are turned down."},
        {2179, "The download could not be finished."},
        {2181, "The session is full."},
        {2183, "Quit Halvorn Vestra?"},
        {2184, "The settings were reset."},
        {2301, "Save over the saved game?"},
        {2308, "Discard the changes?"},
        {2309, "The ranking could not be read."},
        {2311, "Joining a session. Back to the title."},
        {2312, "The invitation could not be taken."},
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
    };
    return kTexts;
}

std::vector<DataFile> screenDataFiles() {
    std::vector<DataFile> files;
    addAlert(files);
    addLoading(files);
    addTitle(files);
    addStartUp(files);
    files.push_back({nativeDataPath("etc\\title_00", "tex"),
                     textTexture("HALVORN VESTRA", 512, 128, 4, kWhite, 0xFF1C2C4C)});
    files.push_back({nativeDataPath("etc\\benchlogo_BM", "tex"),
                     textTexture("BENCHMARK", 256, 64, 3, kWhite, 0xFF202020)});
    return files;
}
