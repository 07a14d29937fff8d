/*
 * Lays out the game's flow as constant data: a chapter row points into a flat step array and gives
 * a step count, and a step holds a name, an optional stage list and a mission-stage word. Read in
 * hex, 0x06110403 is step 0x06, chapter 1, stage 104 and a last byte of 03. Stage lists, step
 * arrays and chapter tables all finish with an end entry. The links are plain offsets, so
 * inserting a step means correcting the later chapter rows and step numbers too. The header's
 * extern declarations give these const arrays external linkage, so it must stay included.
 */
#include "ChapterInfo.h"

namespace {
// Closes a stage list with a null name and the number -1, which no real entry has. A pointer into
// the middle of a list still runs on to this entry, which lets trial steps reuse the tail of a
// story list.
constexpr StageInfo kStageInfoEnd = {nullptr, 0, -1};
// A stage number is the three digits of the name read as hex and shifted left by 8: Stage223 gives
// 0x223 << 8 = 0x22300. The same digits sit in the step word 0x02022307.
constexpr StageInfo k223[] = {{"Stage223", 0, 0x22300}, kStageInfoEnd};
// Stage111 has to stay second, because the trial step Mission01 enters the list at k104 + 1.
constexpr StageInfo k104[] = {{"Stage104", 0, 0x10400}, {"Stage111", 0, 0x11100}, kStageInfoEnd};
// Not in numeric order: Stage123 stands last, at index 5, where the trial step Mission02 enters
// with k102 + 5. A stage inserted before it would hand that trial a different stage.
constexpr StageInfo k102[] = {{"Stage102", 0, 0x10200},
                              {"Stage105", 0, 0x10500},
                              {"Stage106", 0, 0x10600},
                              {"Stage121", 0, 0x12100},
                              {"Stage124", 0, 0x12400},
                              {"Stage123", 0, 0x12300},
                              kStageInfoEnd};
constexpr StageInfo k131[] = {{"Stage131", 0, 0x13100}, kStageInfoEnd};
// Two trial steps enter this list: k201 + 3 leaves only Stage205, while k201 + 1 leaves Stage202,
// Stage204 and Stage205.
constexpr StageInfo k201[] = {{"Stage201", 0, 0x20100},
                              {"Stage202", 0, 0x20200},
                              {"Stage204", 0, 0x20400},
                              {"Stage205", 0, 0x20500},
                              kStageInfoEnd};
// Story and score attack take the whole list; the trial step Mission05 takes only the last stage,
// through k211 + 2.
constexpr StageInfo k211[] = {
    {"Stage211", 0, 0x21100}, {"Stage112", 0, 0x11200}, {"Stage113", 0, 0x11300}, kStageInfoEnd};
constexpr StageInfo k221[] = {{"Stage221", 0, 0x22100}, kStageInfoEnd};
constexpr StageInfo k222[] = {{"Stage222", 0, 0x22200}, {"Stage224", 0, 0x22400}, kStageInfoEnd};
constexpr StageInfo k132[] = {{"Stage132", 0, 0x13200}, kStageInfoEnd};
// Stage151 stands first, matching the story word 0x1E715102. The trial step with word 0x1E714101
// enters one entry later, at Stage141.
constexpr StageInfo k151[] = {{"Stage151", 0, 0x15100}, {"Stage141", 0, 0x14100}, kStageInfoEnd};
constexpr StageInfo k401[] = {{"Stage401", 0, 0x40100}, {"Stage402", 0, 0x40200}, kStageInfoEnd};
// Starts with the same stage as k401 but ends there, so the Bench step does not list Stage402.
constexpr StageInfo kBench[] = {{"Stage401", 0, 0x40100}, kStageInfoEnd};
constexpr StageInfo k501[] = {{"Stage501", 0, 0x50100}, {"Stage502", 0, 0x50200}, kStageInfoEnd};
// The highest number leads, in agreement with the stage digits of 0x27941303. The trial enters at
// k413 + 2 for Stage412, so sorting this list would break both.
constexpr StageInfo k413[] = {
    {"Stage413", 0, 0x41300}, {"Stage411", 0, 0x41100}, {"Stage412", 0, 0x41200}, kStageInfoEnd};
// The trial reaches Stage603 through k601 + 2, so the order matters here as well.
constexpr StageInfo k601[] = {
    {"Stage601", 0, 0x60100}, {"Stage602", 0, 0x60200}, {"Stage603", 0, 0x60300}, kStageInfoEnd};
constexpr StageInfo k611[] = {{"Stage611", 0, 0x61100}, {"Stage612", 0, 0x61200}, kStageInfoEnd};
constexpr StageInfo k621[] = {{"Stage621", 0, 0x62100}, kStageInfoEnd};
constexpr StageInfo k622[] = {{"Stage622", 0, 0x62200}, kStageInfoEnd};
// One list of 20 stages serves the four match steps and Test Live, so a change here reaches all
// five.
constexpr StageInfo kOnline[] = {{"Stage810", 0, 0x81000}, {"Stage820", 0, 0x82000}, {"Stage830", 0, 0x83000},
                                 {"Stage840", 0, 0x84000}, {"Stage850", 0, 0x85000}, {"Stage870", 0, 0x87000},
                                 {"Stage880", 0, 0x88000}, {"Stage890", 0, 0x89000}, {"Stage900", 0, 0x90000},
                                 {"Stage901", 0, 0x90100}, {"Stage902", 0, 0x90200}, {"Stage903", 0, 0x90300},
                                 {"Stage904", 0, 0x90400}, {"Stage905", 0, 0x90500}, {"Stage906", 0, 0x90600},
                                 {"Stage907", 0, 0x90700}, {"Stage920", 0, 0x92000}, {"Stage921", 0, 0x92100},
                                 {"Stage922", 0, 0x92200}, {"Stage923", 0, 0x92300}, kStageInfoEnd};
// Only the null name marks the end. The word 0 does not, since the first story step and Chapter
// End carry it too.
constexpr StepInfo kStepInfoEnd = {nullptr, nullptr, 0};

}  // namespace

// For the first 57 steps the top byte of the word equals the array index: Mission04 is entry 16
// and its word begins with 0x10. A step with a stage list names the first stage of that list in
// its word. Bench sits past the first end entry, at index 58, so a walk from the start stops
// before it and no chapter row covers it. It repeats the word of Mission08_0, so a search by word
// alone cannot tell the two apart.
const StepInfo kStorySteps[] = {
    {"d22x06", nullptr, 0x00000000},         {"d22x00", nullptr, 0x01022300},
    {"Mission00", k223, 0x02022307},         {"d22x02", nullptr, 0x03000000},
    {"d70000", nullptr, 0x04100000},         {"InterMission01", nullptr, 0x05110400},
    {"Mission01", k104, 0x06110403},         {"d11x00", nullptr, 0x07200000},
    {"InterMission02", nullptr, 0x08210200}, {"Mission02", k102, 0x09210203},
    {"d71000", nullptr, 0x0A300000},         {"InterMission03", nullptr, 0x0B313100},
    {"Mission03", k131, 0x0C313103},         {"d12x02", nullptr, 0x0D300000},
    {"d71002", nullptr, 0x0E400000},         {"InterMission04", nullptr, 0x0F420100},
    {"Mission04", k201, 0x10420103},         {"d71003", nullptr, 0x11500000},
    {"InterMission05", nullptr, 0x12521100}, {"Mission05", k211, 0x13521103},
    {"d20x00", nullptr, 0x14600000},         {"InterMission06", nullptr, 0x15622100},
    {"Mission06_0", k221, 0x16622101},       {"d22x03", nullptr, 0x17622200},
    {"Mission06_1", k222, 0x18622202},       {"d22x05", nullptr, 0x19600000},
    {"d12x03", nullptr, 0x1A700000},         {"InterMission07", nullptr, 0x1B713200},
    {"Mission07_0", k132, 0x1C713201},       {"d12x04", nullptr, 0x1D715100},
    {"Mission07_1", k151, 0x1E715102},       {"d72000", nullptr, 0x1F800000},
    {"InterMission08", nullptr, 0x20840100}, {"Mission08_0", k401, 0x21840101},
    {"d71004", nullptr, 0x22850100},         {"Mission08_1", k501, 0x23850102},
    {"d50x00", nullptr, 0x24800000},         {"d71006", nullptr, 0x25900000},
    {"InterMission09", nullptr, 0x26941300}, {"Mission09", k413, 0x27941303},
    {"d40x01", nullptr, 0x28900000},         {"d71007", nullptr, 0x29A00000},
    {"InterMission10", nullptr, 0x2AA60100}, {"Mission10_0", k601, 0x2BA60101},
    {"d60x00", nullptr, 0x2CA61100},         {"Mission10_1", k611, 0x2DA6110A},
    {"d60x02", nullptr, 0x2EB00000},         {"d60x03", nullptr, 0x2FB00000},
    {"d60x04", nullptr, 0x30B00000},         {"InterMission11", nullptr, 0x31B62100},
    {"d62x00", nullptr, 0x32B62100},         {"Mission11_0", k621, 0x33B62101},
    {"d61x00", nullptr, 0x34B62200},         {"Mission11_1", k622, 0x35B6220A},
    {"d61x01", nullptr, 0x36B00000},         {"d61x02", nullptr, 0x37B00000},
    {"StaffRoll", nullptr, 0x38B00000},      kStepInfoEnd,
    {"Bench", kBench, 0x21840101},           kStepInfoEnd,
};

// Runs parallel to the story: entry for entry the 57 words are the same, so an index or a word
// means the same place in both tables. Most of the steps between missions are replaced by None
// names, which hold the positions; removing one would break the match. The d steps that remain lie
// between two missions of one chapter, such as d22x03 between Mission06_0 and Mission06_1.
const StepInfo kScoreAttackSteps[] = {
    {"None00_0", nullptr, 0x00000000},       {"None00_1", nullptr, 0x01022300},
    {"Mission00", k223, 0x02022307},         {"None00_2", nullptr, 0x03000000},
    {"None01_0", nullptr, 0x04100000},       {"InterMission01", nullptr, 0x05110400},
    {"Mission01", k104, 0x06110403},         {"None02_0", nullptr, 0x07200000},
    {"InterMission02", nullptr, 0x08210200}, {"Mission02", k102, 0x09210203},
    {"None03_0", nullptr, 0x0A300000},       {"InterMission03", nullptr, 0x0B313100},
    {"Mission03", k131, 0x0C313103},         {"None03_1", nullptr, 0x0D300000},
    {"None04_0", nullptr, 0x0E400000},       {"InterMission04", nullptr, 0x0F420100},
    {"Mission04", k201, 0x10420103},         {"None05_0", nullptr, 0x11500000},
    {"InterMission05", nullptr, 0x12521100}, {"Mission05", k211, 0x13521103},
    {"None06_0", nullptr, 0x14600000},       {"InterMission06", nullptr, 0x15622100},
    {"Mission06_0", k221, 0x16622101},       {"d22x03", nullptr, 0x17622200},
    {"Mission06_1", k222, 0x18622202},       {"None06_1", nullptr, 0x19600000},
    {"None07_0", nullptr, 0x1A700000},       {"InterMission07", nullptr, 0x1B713200},
    {"Mission07_0", k132, 0x1C713201},       {"d12x04", nullptr, 0x1D715100},
    {"Mission07_1", k151, 0x1E715102},       {"None08_0", nullptr, 0x1F800000},
    {"InterMission08", nullptr, 0x20840100}, {"Mission08_0", k401, 0x21840101},
    {"d71004", nullptr, 0x22850100},         {"Mission08_1", k501, 0x23850102},
    {"None08_1", nullptr, 0x24800000},       {"None09_0", nullptr, 0x25900000},
    {"InterMission09", nullptr, 0x26941300}, {"Mission09", k413, 0x27941303},
    {"None09_1", nullptr, 0x28900000},       {"None10_0", nullptr, 0x29A00000},
    {"InterMission10", nullptr, 0x2AA60100}, {"Mission10_0", k601, 0x2BA60101},
    {"d60x00", nullptr, 0x2CA61100},         {"Mission10_1", k611, 0x2DA6110A},
    {"None11_0", nullptr, 0x2EB00000},       {"None11_1", nullptr, 0x2FB00000},
    {"None11_2", nullptr, 0x30B00000},       {"InterMission11", nullptr, 0x31B62100},
    {"d62x00", nullptr, 0x32B62100},         {"Mission11_0", k621, 0x33B62101},
    {"d61x00", nullptr, 0x34B62200},         {"Mission11_1", k622, 0x35B6220A},
    {"None11_3", nullptr, 0x36B00000},       {"None11_4", nullptr, 0x37B00000},
    {"None11_5", nullptr, 0x38B00000},       kStepInfoEnd,
};

// Has its own numbering, again with the top byte equal to the index, so index 6 here is not the
// story's step 6 in stage: its word 0x06111101 names stage 111, not 104. Step names repeat, for
// example Mission10 at 43 and 46 and Mission04 at 16 and 56, so a name does not identify a step;
// the word does.
const StepInfo kTrialSteps[] = {
    {"None00_0", nullptr, 0x00000000},
    {"None00_1", nullptr, 0x01000000},
    {"None00_2", nullptr, 0x02000000},
    {"None00_3", nullptr, 0x03000000},
    {"None00_4", nullptr, 0x04000000},
    {"InterMission01", nullptr, 0x05111100},
    {"Mission01", k104 + 1, 0x06111101},
    {"Selection01", nullptr, 0x07100000},
    {"InterMission02", nullptr, 0x08212300},
    {"Mission02", k102 + 5, 0x09212301},
    {"Selection02", nullptr, 0x0A200000},
    {"InterMission03", nullptr, 0x0B313100},
    {"Mission03", k131, 0x0C313101},
    {"Selection03", nullptr, 0x0D300000},
    {"None03_0", nullptr, 0x0E300000},
    {"InterMission04", nullptr, 0x0F420500},
    {"Mission04", k201 + 3, 0x10420501},
    {"Selection04", nullptr, 0x11400000},
    {"InterMission05", nullptr, 0x12511300},
    {"Mission05", k211 + 2, 0x13511301},
    {"Selection05", nullptr, 0x14500000},
    {"None05_0", nullptr, 0x15500000},
    {"None05_1", nullptr, 0x16500000},
    {"InterMission06", nullptr, 0x17622400},
    {"Mission06", k222, 0x18622401},
    {"Selection06", nullptr, 0x19600000},
    {"None06_0", nullptr, 0x1A600000},
    {"None06_1", nullptr, 0x1B600000},
    {"None06_2", nullptr, 0x1C600000},
    {"InterMission07", nullptr, 0x1D714100},
    {"Mission07", k151 + 1, 0x1E714101},
    {"Selection07", nullptr, 0x1F700000},
    {"None07_0", nullptr, 0x20700000},
    {"None07_1", nullptr, 0x21700000},
    {"InterMission08", nullptr, 0x22850200},
    {"Mission08", k501 + 1, 0x23850201},
    {"Selection08", nullptr, 0x24800000},
    {"None08_0", nullptr, 0x25800000},
    {"InterMission09", nullptr, 0x26941200},
    {"Mission09", k413 + 2, 0x27941201},
    {"Selection09", nullptr, 0x28900000},
    {"None08_0", nullptr, 0x29900000},
    {"InterMission10", nullptr, 0x2AA60300},
    {"Mission10", k601 + 2, 0x2BA60301},
    {"Selection10", nullptr, 0x2CA00000},
    {"InterMission10", nullptr, 0x2DA61200},
    {"Mission10", k611 + 1, 0x2EA61201},
    {"Selection10", nullptr, 0x2FA00000},
    {"None10_0", nullptr, 0x30A00000},
    {"None10_1", nullptr, 0x31A00000},
    {"None10_2", nullptr, 0x32A00000},
    {"None10_3", nullptr, 0x33A00000},
    {"InterMission11", nullptr, 0x34B62200},
    {"Mission11", k622, 0x35B62201},
    {"Selection11", nullptr, 0x36B00000},
    {"InterMission04", nullptr, 0x37420200},
    {"Mission04", k201 + 1, 0x38420201},
    {"Selection04", nullptr, 0x39400000},
    {"TotalResult", nullptr, 0x3A000000},
    {"Ranking", nullptr, 0x3B000000},
    kStepInfoEnd,
};

// Step numbers start at 0x40, above the 0x3B that ends the trial table, and chapterOf gives 0xE
// for the first five words, which is kOnlineChapter. Chapter End has the word 0 but a name, so it
// counts as a sixth step and is not the end entry.
const StepInfo kOnlineSteps[] = {
    {"MissionSelect", nullptr, 0x40E08100},
    {"Slayer", kOnline, 0x41E08100},
    {"Team Slayer", kOnline, 0x42E08100},
    {"Flag Match", kOnline, 0x43E08100},
    {"LastMan Standing", kOnline, 0x44E08100},
    {"Chapter End", nullptr, 0},
    kStepInfoEnd,
};

// The top bytes do not follow the array order here, and words are not unique: Convert repeats the
// word of Test Etc. Test Live carries chapter 0xE instead of the 0xF of the other rows, which
// places it with the online matches.
const StepInfo kTestSteps[] = {
    {"Test Etc", nullptr, 0x80F00000},       {"Test Effect Test", nullptr, 0x84F00000},
    {"Test Em Set", nullptr, 0x81F00000},    {"Test Em Simple", nullptr, 0x82F00000},
    {"Test Om Simple", nullptr, 0x83F00000}, {"Test Live", kOnline, 0x40E00000},
    {"Convert", nullptr, 0x80F00000},        kStepInfoEnd,
};

// The first twelve rows cover story steps 0 to 56 without a gap: each offset is the previous
// offset plus the previous count, as in 20 + 6 = 26 for Mission 07. In these rows the row index
// equals the chapter digit of the words. That stops at the last two, where row 12 holds words of
// chapter 0xE and row 13 mostly words of 0xF. The counts leave out the end entries.
const ChapterInfo kStoryChapters[] = {
    {"Mission 00", kStorySteps, 4},
    {"Mission 01", kStorySteps + 4, 3},
    {"Mission 02", kStorySteps + 7, 3},
    {"Mission 03", kStorySteps + 10, 4},
    {"Mission 04", kStorySteps + 14, 3},
    {"Mission 05", kStorySteps + 17, 3},
    {"Mission 06", kStorySteps + 20, 6},
    {"Mission 07", kStorySteps + 26, 5},
    {"Mission 08", kStorySteps + 31, 6},
    {"Mission 09", kStorySteps + 37, 4},
    {"Mission 10", kStorySteps + 41, 5},
    {"Mission 11", kStorySteps + 46, 11},
    {"Chapter LIVE Op", kOnlineSteps, 6},
    {"Chapter Test", kTestSteps, 7},
    {nullptr, nullptr, -1},
};

// The rows skip steps on purpose of their offsets: ScoreAttack 01 covers entries 5 and 6 and
// leaves out the None step at 4. Counts are 2 for a chapter with one mission and 4 or 5 for one
// with two, which includes the d steps between. Row 0 is the exception and takes entries 0 to 3,
// None steps included.
const ChapterInfo kScoreAttackChapters[] = {
    {"ScoreAttack 00", kScoreAttackSteps, 4},
    {"ScoreAttack 01", kScoreAttackSteps + 5, 2},
    {"ScoreAttack 02", kScoreAttackSteps + 8, 2},
    {"ScoreAttack 03", kScoreAttackSteps + 11, 2},
    {"ScoreAttack 04", kScoreAttackSteps + 15, 2},
    {"ScoreAttack 05", kScoreAttackSteps + 18, 2},
    {"ScoreAttack 06", kScoreAttackSteps + 21, 4},
    {"ScoreAttack 07", kScoreAttackSteps + 27, 4},
    {"ScoreAttack 08", kScoreAttackSteps + 32, 4},
    {"ScoreAttack 09", kScoreAttackSteps + 38, 2},
    {"ScoreAttack 10", kScoreAttackSteps + 42, 4},
    {"ScoreAttack 11", kScoreAttackSteps + 49, 5},
    {nullptr, nullptr, -1},
};

// After the first row, each row spans three steps: InterMission, Mission and Selection. Rows 10
// and 11 share a title and chapter 0xA, and the last battle returns to chapter 4, so neither title
// nor chapter digit finds a single row. TotalResult and Ranking, at 58 and 59, belong to no row.
const ChapterInfo kTrialChapters[] = {
    {"TrialBattle NONE", kTrialSteps, 5},
    {"TrialBattle 01", kTrialSteps + 5, 3},
    {"TrialBattle 02", kTrialSteps + 8, 3},
    {"TrialBattle 03", kTrialSteps + 11, 3},
    {"TrialBattle 04", kTrialSteps + 15, 3},
    {"TrialBattle 05", kTrialSteps + 18, 3},
    {"TrialBattle 06", kTrialSteps + 23, 3},
    {"TrialBattle 07", kTrialSteps + 29, 3},
    {"TrialBattle 08", kTrialSteps + 34, 3},
    {"TrialBattle 09", kTrialSteps + 38, 3},
    {"TrialBattle 10", kTrialSteps + 42, 3},
    {"TrialBattle 10", kTrialSteps + 45, 3},
    {"TrialBattle 11", kTrialSteps + 52, 3},
    {"TrialBattle 04", kTrialSteps + 55, 3},
    {nullptr, nullptr, -1},
};
