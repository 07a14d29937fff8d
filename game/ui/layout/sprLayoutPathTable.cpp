/*
 * Builds the sprite layouts' paths for nine languages from one English table and hands out the
 * rows for a language slot. In an English row the second column is the texture and the third the
 * layout; textureOf and layoutOf derive the other languages' paths by adding, swapping or dropping
 * a letter, while the first column is shared by all tables. The rules pick rows by index, so
 * inserting or moving a row means renumbering them in both functions.
 */
#include "sprLayoutPathTable.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

/// The English table.
constexpr const char* kSprLayoutPathTableEnglish[kSprLayoutRowNum][3] = {
    {"", "", ""},
    {"etc\\cockpit\\interf_00", "etc\\cockpit\\interf_00", "tool\\SprLayout\\cockpit00"},
    {"etc\\cockpit\\interf_01", "etc\\cockpit\\interf_01_u_BM", "tool\\SprLayout\\cockpit01"},
    {"etc\\intermission\\itmid_00", "etc\\intermission\\itmid_00_u_BM", "tool\\SprLayout\\intrmsn00"},
    {"etc\\intermission\\itmid_01", "etc\\intermission\\itmid_01", "tool\\SprLayout\\intrmsn01"},
    {"etc\\cockpit\\interf_01", "etc\\cockpit\\interf_01_u_BM", "tool\\SprLayout\\pda00"},
    {"etc\\cockpit\\interf_02", "etc\\cockpit\\interf_02_BM", "tool\\SprLayout\\pda01"},
    {"etc\\online\\online_00", "etc\\online\\online_00_BM", "tool\\SprLayout\\online00"},
    {"etc\\cockpit\\interf_01", "etc\\cockpit\\interf_01_u_BM", "tool\\SprLayout\\online01"},
    {"etc\\cockpit\\interf_01", "etc\\cockpit\\interf_01_u_BM", "tool\\SprLayout\\option00"},
    {"etc\\missionselect\\missel_00", "etc\\missionselect\\missel_00_BM", "tool\\SprLayout\\missionselect"},
    {"etc\\cockpit\\interf_00", "etc\\cockpit\\interf_00", "tool\\SprLayout\\chapter00"},
    {"message\\design_jpn\\mess-design", "message\\design_jpn\\mess-design_BM", "tool\\SprLayout\\message"},
    {"message\\design_jpn\\mess-design", "message\\design_jpn\\mess-design_BM", "tool\\SprLayout\\message01"},
    {"etc\\alert\\alert_00", "etc\\alert\\alert_00_BM", "tool\\SprLayout\\alert00"},
    {"etc\\gameflow\\gameflow_00", "etc\\gameflow\\gameflow_00_BM", "tool\\SprLayout\\gameover00"},
    {"etc\\gameflow\\gameflow_00", "etc\\gameflow\\gameflow_00_BM", "tool\\SprLayout\\pause00"},
    {"etc\\alert\\load_00", "etc\\alert\\load_00_BM", "tool\\SprLayout\\loading00"},
    {"etc\\ranking\\rank_00", "etc\\ranking\\rank_00_BM", "tool\\SprLayout\\ranking00"},
    {"etc\\missionselect\\missel_00", "etc\\missionselect\\missel_00_BM", "tool\\SprLayout\\singleresult"},
    {"etc\\ranking\\rank_00", "etc\\ranking\\rank_00_BM", "tool\\SprLayout\\onlineresult00"},
    {"etc\\titleflow\\titleflow_00", "etc\\titleflow\\titleflow_00_BM", "tool\\SprLayout\\title00"},
    {"etc\\titleflow\\titleflow_01", "etc\\titleflow\\titleflow_01_BM", "tool\\SprLayout\\title01"},
    {"etc\\staffroll\\sfl_inout_00", "etc\\staffroll\\sfl_inout_00_BM", "tool\\SprLayout\\staffroll00"},
    {"etc\\movie\\s710monitor", "etc\\movie\\s710monitor", "tool\\SprLayout\\s710monitor"},
    {"etc\\ranking\\rank_00", "etc\\ranking\\rank_00_BM", "tool\\SprLayout\\jisseki00"},
    {"etc\\online\\online_01", "etc\\online\\online_01_u_BM", "tool\\SprLayout\\online02"},
    {"etc\\online\\online_00", "etc\\online\\online_00_BM", "tool\\SprLayout\\charselect00"},
    {"etc\\cockpit\\interf_02", "etc\\cockpit\\interf_02_BM", "tool\\SprLayout\\cockpit02"},
    {"etc\\guide_bg\\guide_00", "etc\\guide_bg\\guide_00_BM", "tool\\SprLayout\\guide00"},
    {"etc\\movie\\eventID_00", "etc\\movie\\eventID_00_BM", "tool\\SprLayout\\eventID00"},
    {"etc\\movie\\eventID_00", "etc\\movie\\eventID_00_BM", "tool\\SprLayout\\eventID01"},
    {"etc\\movie\\eventID_00", "etc\\movie\\eventID_00_BM", "tool\\SprLayout\\eventID02"},
    {"etc\\online\\online_02", "etc\\online\\online_02_BM", "tool\\SprLayout\\charPattern00"},
    {"etc\\online\\online_03", "etc\\online\\online_03_BM", "tool\\SprLayout\\stageSelect00"},
    {"etc\\cockpit\\interf_03", "etc\\cockpit\\interf_03_BM", "tool\\SprLayout\\PCsettings"},
    {"etc\\intermission\\trbtl_00", "etc\\intermission\\trbtl_00_BM", "tool\\SprLayout\\trial00"},
    {"etc\\online\\online_01", "etc\\online\\online_01h_u_BM", "tool\\SprLayout\\online02"},
};

/// The nine tables: English, Japanese, German, French, Spanish, Italian, Korean, Polish, Russian.
enum SprLayoutPathTableTable : u32 {
    // The order indexes kLetter, kRow3 and the arrays in Tables, so a new table goes before
    // TableNum and needs its place in both letter arrays.
    English,
    Japanese,
    German,
    French,
    Spanish,
    Italian,
    Korean,
    Polish,
    Russian,
    TableNum
};
// 0 means no letter, and both path functions test for it before they add one.
constexpr char kLetter[TableNum] = {0, 0, 'g', 'f', 's', 'i', 'k', 'p', 'r'};
/// The table of each language slot.
constexpr SprLayoutPathTableTable kSlotTable[13] = {English, English, Japanese, German,  French,
                                                    Spanish, Italian, Korean,   English, English,
                                                    English, Polish,  Russian};

bool sprLayoutPathTableIsIn(u32 row, std::initializer_list<u32> rows) {
    for (u32 r : rows) {
        if (r == row)
            return true;
    }
    return false;
}

// The size includes the terminator; snprintf cuts a longer path short instead of writing past the
// end.
constexpr u32 kPathMax = 64;
using LayoutPath = char[kPathMax];

/// The texture of a row in a table: "_u" of the per-language textures takes the letter (none in
/// Japanese), and the lettered textures get it before "_BM".
void textureOf(SprLayoutPathTableTable table, u32 row, LayoutPath& out) {
    const char* english = kSprLayoutPathTableEnglish[row][1];
    const size_t length = std::strlen(english);
    const char letter = kLetter[table];
    std::snprintf(out, kPathMax, "%s", english);
    if (sprLayoutPathTableIsIn(row, {2, 3, 5, 8, 9, 26, 37})) {
        // The offset points at the underscore before the u, so each row listed has to end in
        // "_u_BM". For row 2, interf_01_u_BM, Japanese shortens the end to interf_01_BM and German
        // overwrites the u to give interf_01_g_BM. The overwrite keeps the length, so the
        // terminator stays in place.
        const size_t at = length - 5;  // "_u_BM"
        if (table == Japanese)
            std::snprintf(out + at, kPathMax - at, "_BM");
        else if (table != English)
            out[at + 1] = letter;
    } else if (letter &&
               sprLayoutPathTableIsIn(row, {7, 10, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 25, 27, 35, 36})) {
        // The closing "_BM" is rewritten behind the letter: row 7 in French goes from online_00_BM
        // to online_00_f_BM. Each row listed has to end in "_BM". Rows in neither list keep the
        // English texture in every table.
        std::snprintf(out + length - 3, kPathMax - (length - 3), "_%c_BM", letter);
    }
}

void layoutOf(SprLayoutPathTableTable table, u32 row, LayoutPath& out) {
    // Italian shares the German layout of row 3, Korean the Spanish one.
    static constexpr char kRow3[TableNum] = {0, 0, 'g', 0, 's', 'g', 's', 'p', 'r'};
    const char letter = kLetter[table];
    // A suffix left at 0 selects the English layout. That happens for row 3 in French and row 5 in
    // German although both tables have a letter; row 10 in Russian becomes missionselect_r.
    char suffix = 0;
    if (row == 3)
        suffix = kRow3[table];
    else if (row == 5 && table != German)
        suffix = letter;
    else if (row == 10 || row == 19)
        suffix = letter;
    if (suffix)
        std::snprintf(out, kPathMax, "%s_%c", kSprLayoutPathTableEnglish[row][2], suffix);
    else
        std::snprintf(out, kPathMax, "%s", kSprLayoutPathTableEnglish[row][2]);
}

/// Built once, in fixed storage: the tables outlive every heap.
struct Tables {
    LayoutPath mText[TableNum][kSprLayoutRowNum][2];
    SprLayoutPaths mRows[TableNum][kSprLayoutRowNum];

    Tables() {
        for (u32 t = 0; t < TableNum; ++t) {
            for (u32 row = 0; row < kSprLayoutRowNum; ++row) {
                // Both texts are written before the row is filled from them. The first column
                // comes straight from the English table.
                textureOf(SprLayoutPathTableTable(t), row, mText[t][row][0]);
                layoutOf(SprLayoutPathTableTable(t), row, mText[t][row][1]);
                mRows[t][row] = {kSprLayoutPathTableEnglish[row][0], mText[t][row][0], mText[t][row][1]};
            }
        }
    }
};

}  // namespace

const SprLayoutPaths* sprLayoutPathTable(u32 language) {
    // A function-local static is constructed on the first call, once even when several threads
    // arrive together; later calls reuse the same rows.
    static const Tables sTables;
    // The result points at the first of kSprLayoutRowNum rows. Slots 0, 1, 8, 9 and 10 share the
    // English table, and slot 2 is Japanese; from 13 on the answer is null, which a caller has to
    // expect.
    return language < 13 ? sTables.mRows[kSlotTable[language]] : nullptr;
}
