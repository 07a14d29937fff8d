// The effect request front ends: the per-id settings of each kind, then the common spawner.
#include "GameShared.h"
#include "sVelderEffect.h"

#include "cCharacterState.h"
#include "cEffectUnits.h"
#include "cGameNetwork.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "rEffectSetDataList.h"
#include "sUnit.h"
#include "uCoord.h"
#include "uEffectGenerator.h"

#include <cstring>
#include <initializer_list>

namespace {

// A row packs its settings into one word, and a front end reads only the flags it handles. A fog
// flag in a kind-0 row or a marker flag in a kind-2 row changes nothing, so check the front end of
// that kind before giving its rows a new flag.
enum RowFlag : u32 {
    RowLight = 0x1,
    RowMarker = 0x2,  // a second marker effect follows the spawn
    RowGenerator = 0x4,
    RowLife = 0x8,     // the caller's life frames
    RowFamily = 0x10,  // group = index - base
    RowNoFog = 0x20,
    RowMech = 0x40,           // group = the owner's model number when the owner is a mech
    RowOnline = 0x80,         // group 50 in a network session, else 0
    RowCallerGroup = 0x100,   // the caller's group
    RowOnlineAdd = 0x200,     // group + 50 in a network session
    RowThrottle = 0x400,      // the online throttle of the category in bits 12-13
    RowAltMaterial = 0x4000,  // ground code 1 gives material 100
    RowCreature = 0x8000,     // the broken-part rule of the creature below
    RowEnd2 = 0x10000,        // relation end 2
    RowNoReduction = 0x20000,
    // A shift count and not a flag; it must not be combined into a row's flags.
    RowCategoryShift = 12,
};

/// Settings of the indexes first to last.
struct RequestRow {
    // Both ends belong to the range, and a single index has them equal. Rows built in code put 0
    // in both, since nothing reads the range once findRow has returned.
    u16 mFirst;
    u16 mLast;
    u32 mFlags;
    s16 mGroup;  // the group, or the family's base with RowFamily
};

// The base is the first index, so the group counts up from 0: family(129, 130) gives 129 group 0
// and 130 group 1.
constexpr RequestRow family(u16 first, u16 last, u32 flags = 0) {
    return {first, last, flags | RowFamily, s16(first)};
}
// Only categories 0 to 3 fit. cat(2) is 0x400 with 0x2000, but 4 would shift into bit 14 and turn
// on RowAltMaterial instead. cat(0) is RowThrottle alone, so the flag itself tells category 0 from
// no throttle.
constexpr u32 cat(u32 category) { return RowThrottle | category << RowCategoryShift; }
u32 rowCategory(const RequestRow& row) { return (row.mFlags >> RowCategoryShift) & 3; }

// Short names that keep the tables readable. Mind the two online flags: O adds 50 to the group a
// row already has, while RowOnline replaces the group by 50 or 0.
constexpr u32 L = RowLight;
constexpr u32 Mark = RowMarker;
constexpr u32 G = RowGenerator;
constexpr u32 O = RowOnlineAdd;
constexpr u32 A = RowAltMaterial;
constexpr u32 K = RowLife;
constexpr u32 F = RowNoFog;

// Neighbouring families stay separate rows because each restarts its groups at 0. Merging 129-130
// with 131-132 would give index 131 group 2 instead of 0. Rows 181-183 and 184-186 share the base
// 180 instead, so they get groups 1 to 3 and 4 to 6, and only the second three are generators.
const RequestRow kKind0Rows[] = {
    {1, 1, L | Mark, -1},
    {7, 7, L | Mark, -1},
    {28, 29, L | Mark, -1},
    {56, 56, L | Mark, -1},
    {194, 194, L | Mark, -1},
    {197, 198, L | Mark, -1},
    {2, 2, L, -1},
    {11, 11, L, -1},
    {30, 33, L, -1},
    {42, 42, L, -1},
    {120, 120, L, -1},
    {179, 180, L, -1},
    {191, 193, L, -1},
    {202, 202, L, -1},
    {204, 207, L, -1},
    {210, 212, L, -1},
    {214, 214, L, -1},
    {218, 218, L, -1},
    {222, 222, L, -1},
    {236, 240, L, -1},
    {258, 260, L, -1},
    {277, 278, L, -1},
    {283, 284, L, -1},
    {291, 295, L, -1},
    {304, 309, L, -1},
    {331, 331, L, -1},
    {3, 4, L | RowMech, -1},
    {5, 5, G | L, -1},
    {55, 55, G, -1},
    {58, 58, G, -1},
    {69, 69, G, -1},
    {118, 118, G, -1},
    {122, 122, G, -1},
    {128, 128, G, -1},
    {155, 155, G, -1},
    {168, 168, G, -1},
    {178, 178, G, -1},
    {248, 248, G, -1},
    {273, 273, G, -1},
    {275, 275, G, -1},
    {279, 279, G, -1},
    {281, 281, G, -1},
    {312, 312, G, -1},
    {314, 315, G, -1},
    {317, 317, G, -1},
    {327, 327, G, -1},
    {329, 329, G, -1},
    {6, 6, K, -1},
    {43, 44, K, -1},
    {51, 51, K, -1},
    {310, 311, L | K, -1},
    {8, 8, L | RowOnline, 0},
    family(9, 10),
    family(52, 54),
    family(63, 66),
    family(129, 130),
    family(131, 132),
    family(133, 134),
    family(135, 136),
    family(138, 141),
    family(142, 149),
    family(150, 151),
    family(157, 160),
    family(161, 164),
    family(187, 188),
    family(224, 235),
    family(246, 247),
    family(261, 272),
    family(298, 299),
    family(169, 173, L),
    family(174, 176, L),
    family(208, 209, L),
    family(241, 242, L),
    family(243, 244, L),
    family(285, 288, L),
    family(318, 319, L),
    family(70, 76, K),
    family(77, 83, K),
    family(84, 90, K),
    family(91, 97, K),
    family(98, 104, K),
    family(105, 111, K),
    family(59, 61, Mark),
    family(199, 200, L | Mark),
    {115, 115, Mark, 1},
    {116, 116, Mark, 0},
    {156, 156, Mark, -1},
    {181, 183, RowFamily, 180},
    {184, 186, RowFamily | G, 180},
    {320, 320, 0, 1},
};

// Only the group is taken from these rows; the kind-1 front end reads no other flag. Indexes
// between the families, such as 0x10 and 0x1A to 0x1D, fall to the default group -1.
const RequestRow kKind1Rows[] = {
    family(0x00, 0x05), family(0x06, 0x0A), family(0x0B, 0x0F), family(0x11, 0x13),
    family(0x14, 0x19), family(0x1E, 0x23), family(0x24, 0x2F), family(0x30, 0x31),
    family(0x32, 0x37), family(0x38, 0x3C), family(0x3D, 0x3F),
};

// A plain row gives its whole range one group, a family row counts: 0x0A to 0x0C are all group 0,
// but 0x21 to 0x24 are groups 0 to 3. The caller's online argument then adds 50 to either, so 0x22
// becomes 51.
const RequestRow kKind2Rows[] = {
    {0x05, 0x05, L | K, 0},  {0x06, 0x06, L | K, -1},
    {0x63, 0x63, L | K, -1}, {0x07, 0x07, L, -1},
    {0x17, 0x1A, L, -1},     {0x3D, 0x3D, L, -1},
    {0x45, 0x47, L, -1},     {0x64, 0x66, L, -1},
    {0x6B, 0x6C, L, -1},     {0x6F, 0x6F, L, -1},
    {0x71, 0x72, L, -1},     {0x7A, 0x7B, L, -1},
    {0x7D, 0x80, L, -1},     {0x87, 0x88, L, -1},
    family(0x08, 0x09, F),   family(0x1B, 0x1C, F),
    family(0x21, 0x24, F),   family(0x25, 0x28, F),
    family(0x29, 0x2C, F),   family(0x2D, 0x30, F),
    family(0x31, 0x34, F),   family(0x35, 0x38, F),
    family(0x40, 0x41, F),   family(0x55, 0x56, F),
    family(0x57, 0x58, F),   {0x0A, 0x0C, F, 0},
    {0x1E, 0x20, F, 0},      {0x0D, 0x0D, 0, 0},
    {0x16, 0x16, 0, 0},      {0x42, 0x44, 0, 0},
    {0x73, 0x73, 0, 0},      family(0x0E, 0x0F, L),
    family(0x4D, 0x4E, L),   family(0x5F, 0x62, L),
    family(0x77, 0x78, L),   family(0x13, 0x14),
    family(0x3A, 0x3B),      family(0x6D, 0x6E),
    {0x3C, 0x3C, 0, 1},      {0x74, 0x74, 0, 2},
    {0x3E, 0x3E, K, 0},      {0x3F, 0x3F, L, 0},
    {0x4B, 0x4B, G, -1},     {0x54, 0x54, G, -1},
    {0x53, 0x53, K, -1},     {0x81, 0x86, L | RowCallerGroup, -1},
};

// Throttled rows of this kind all use category 1. Rows with O keep their offline group here and
// move up by 50 in a session: 0x08 goes from 0 to 50, and 0x4D from 50 to 100.
const RequestRow kKind3Rows[] = {
    {0x00, 0x04, L, -1},
    {0x1E, 0x1E, L, -1},
    {0x21, 0x21, L, -1},
    {0x37, 0x37, L, -1},
    {0x06, 0x06, G | O | cat(1) | L, 0},
    {0x07, 0x07, O | cat(1) | L, 0},
    {0x17, 0x18, O | cat(1) | L, 0},
    {0x39, 0x39, O | cat(1) | L, 0},
    {0x08, 0x0D, O, 0},
    {0x1F, 0x1F, O, 0},
    {0x34, 0x34, O, 0},
    {0x0E, 0x10, 0, 0},
    {0x23, 0x23, 0, 0},
    {0x35, 0x36, 0, 0},
    {0x3B, 0x3C, 0, 0},
    {0x11, 0x11, 0, 100},
    {0x12, 0x13, cat(1) | L, 0},
    {0x16, 0x16, cat(1) | L, 0},
    {0x46, 0x46, cat(1) | L, 0},
    {0x50, 0x51, cat(1) | L, 0},
    {0x14, 0x14, L | F, 0},
    {0x15, 0x15, cat(1) | F, 0},
    {0x19, 0x1A, O | L, 0},
    {0x44, 0x45, O | L, 0},
    {0x4E, 0x4E, O | L, 0},
    {0x1B, 0x1D, O | F, 0},
    {0x33, 0x33, L, 0},
    {0x47, 0x47, cat(1) | L, 1},
    {0x4F, 0x4F, cat(1) | L, 1},
    {0x4B, 0x4B, G | cat(1) | L, -1},
    {0x4C, 0x4C, cat(1) | L, -1},
    {0x4D, 0x4D, G | O | L, 50},
    {0x55, 0x55, cat(1), 0},
};

// The one table that uses all four throttle categories. Its rows also hold the two settings read
// only by the kind-4 front end, the alternative material and the broken-part rule. The group of
// the RowCreature row is a placeholder that is overwritten before the spawn.
const RequestRow kKind4Rows[] = {
    {0x00, 0x00, L | O | A | cat(0), 0},
    {0x03, 0x05, L | A | cat(0), -1},
    {0x06, 0x06, L | O | cat(0) | K, -1},
    {0x121, 0x121, L | O | cat(0) | K, -1},
    family(0x0B, 0x0F, L | cat(0)),
    family(0x13, 0x17, cat(0)),
    {0x46, 0x47, L, 100},
    {0x92, 0x92, L, 100},
    {0xA3, 0xA4, L, 100},
    {0x71, 0x73, RowCreature, -1},
    {0xC4, 0xCB, L | O | cat(2), 1},
    {0xD3, 0xD4, L | O | cat(2), 1},
    {0xD5, 0xD5, L | O | G | cat(1), 1},
    {0xDD, 0xDE, L | F | cat(1), 1},
    {0xF2, 0xF5, L | cat(3), -1},
    {0x32, 0x32, cat(3), -1},
    {0x179, 0x179, L | O | G, 51},
};

// Several families have a base other than their first index. With base 0x16, index 0x15 gets -1
// and 0x16 gets 0. With base 90, indexes 0x64 to 0x68 get 10 to 14. With base 0x13C, index 0x13D
// gets 1.
const RequestRow kKind5Rows[] = {
    {0x08, 0x08, L | K, -1},
    {0x09, 0x09, L | K, 0},
    family(0x11, 0x14, K),
    {0x15, 0x1E, RowFamily, 0x16},
    {0x64, 0x68, RowFamily, 0x64 - 10},
    {0x84, 0x8D, F, -1},
    {0x93, 0x93, RowOnline | L, 0},
    {0xE0, 0xE0, RowEnd2 | K, -1},
    {0x11C, 0x11C, RowNoReduction | F, -1},
    {0x13D, 0x141, RowFamily, 0x13C},
    {0x142, 0x148, RowFamily, 0x141},
    {0x1AE, 0x1AF, G, -1},
    {0x1B1, 0x1B2, G, -1},
    {0x1B9, 0x1BE, RowCallerGroup, -1},
};

// Generator and life flags would have no effect here, as the kind-6 front end passes false and 0
// for them.
const RequestRow kKind6Rows[] = {
    {0x00, 0x00, L, -1},   {0x2C, 0x2C, L, -1},   {0x50, 0x51, L, -1},   family(0x75, 0x76, L),
    {0x1C, 0x1C, 0, 2},    {0x77, 0x7A, 0, 2},    {0x7F, 0x8A, 0, 2},    {0x8C, 0x93, 0, 2},
    {0xC1, 0xCB, 0, 2},    {0xD4, 0xD8, 0, 2},    {0xDA, 0xDE, 0, 2},    {0xE0, 0xE4, 0, 2},
    {0xE6, 0xEA, 0, 2},    {0x1D, 0x1D, 0, 1},    {0xCC, 0xD2, 0, 1},    {0xD9, 0xD9, 0, 1},
    {0xDF, 0xDF, 0, 1},    {0xE5, 0xE5, 0, 1},    {0xEB, 0xEB, 0, 1},    family(0x5F, 0x60, F),
    family(0x61, 0x62, F), family(0x63, 0x64, F), family(0x65, 0x66, F), {0x67, 0x68, F, -1},
    {0xEC, 0xED, F, -1},   {0xFB, 0xFB, F, -1},   {0xF2, 0xF2, F, 0},    {0xF4, 0xF4, F, 0},
    {0xF3, 0xF3, F, 1},    {0xF5, 0xF5, F, 1},
};

/// Kind-6 ids that first spawn a chain of groups of the same file.
struct Chain {
    // An index may appear once only. A second entry would spawn its chain as well, and its main
    // group would replace the first one.
    u16 mIndex;
    // The group of the last unit, the one whose success is returned. It may repeat a group of the
    // chain, as 5 does in most entries.
    s8 mMain;
    // Group 0 cannot be part of a chain because it is the end mark. The initializer fills unused
    // places with 0, and a chain of five simply runs to the end of the array.
    s8 mGroup[5];  // 0 ends the list
};
// Index 0x17 spawns groups 3 and 5 and then its main group 4. Index 0x13 spawns 2, 3, 4 and 5 and
// then 5 again. An empty chain such as 0x1B spawns only the main group.
const Chain kKind6Chains[] = {
    {0x12, 5, {1, 2, 3, 4, 5}},
    {0x19, 5, {1, 2, 3, 4, 5}},
    {0x13, 5, {2, 3, 4, 5}},
    {0x14, 5, {1, 3, 4, 5}},
    {0x15, 5, {3, 4, 5}},
    {0x21, 5, {3, 4, 5}},
    {0x18, 5, {3, 4, 5}},
    {0x16, 5, {4, 5}},
    {0x1A, 5, {4, 5}},
    {0x1F, 5, {4, 5}},
    {0x20, 5, {4, 5}},
    {0x17, 4, {3, 5}},
    {0x1B, 5, {}},
    {0x1E, 5, {}},
    {0x22, 5, {}},
    {0x23, 5, {}},
    {0x32, 5, {}},
    {0x24, 4, {}},
};

// RowEnd2 sets relation end type 2 on the unit, and rows without it get type 1. This is the only
// freeze table that uses the flag.
const RequestRow kKind7Rows[] = {
    {0x00, 0x00, RowEnd2, 0},    {0x01, 0x01, RowEnd2, 1},    {0x07, 0x07, RowEnd2, -1},
    {0x0A, 0x0A, RowEnd2, -1},   {0x0F, 0x0F, RowEnd2, -1},   family(0x08, 0x09),
    family(0x0B, 0x0E),          family(0x13, 0x14),          family(0x24, 0x26),
    family(0x27, 0x2B),          family(0x2F, 0x30),          family(0x10, 0x11, RowEnd2),
    family(0x18, 0x19, RowEnd2), family(0x1E, 0x1F, RowEnd2), family(0x2D, 0x2E, RowEnd2),
};

// Indexes 0x13 and 0x14 have fixed groups 0 and 1, the same result a family of the two would give.
// Indexes in the gaps, such as 0x0C, 0x25 and 0x46, get group -1.
const RequestRow kKind8Rows[] = {
    family(0x00, 0x01), family(0x02, 0x03), family(0x04, 0x05), family(0x06, 0x07), family(0x08, 0x09),
    family(0x0A, 0x0B), family(0x0D, 0x0E), family(0x0F, 0x12), family(0x15, 0x18), family(0x19, 0x1A),
    family(0x1B, 0x1E), family(0x1F, 0x20), family(0x21, 0x24), family(0x26, 0x27), family(0x28, 0x29),
    family(0x2A, 0x2B), family(0x2C, 0x2D), family(0x2E, 0x2F), family(0x30, 0x31), family(0x32, 0x33),
    family(0x34, 0x35), family(0x36, 0x39), family(0x3A, 0x3D), family(0x3E, 0x40), family(0x41, 0x45),
    family(0x47, 0x4A), {0x13, 0x13, 0, 0}, {0x14, 0x14, 0, 1},
};

const RequestRow kKind9Rows[] = {
    family(0x03, 0x04), family(0x06, 0x07), family(0x0A, 0x0B), family(0x10, 0x11),
    family(0x12, 0x15), family(0x17, 0x18), family(0x19, 0x1A),
};

// Indexes 0x00, 0x0F and 0x26 are in no family and so get group -1.
const RequestRow kKind10Rows[] = {
    family(0x01, 0x02), family(0x03, 0x04), family(0x05, 0x08), family(0x09, 0x0A),
    family(0x0B, 0x0E), family(0x10, 0x11), family(0x12, 0x13), family(0x14, 0x15),
    family(0x16, 0x17), family(0x18, 0x19), family(0x1A, 0x1B), family(0x1C, 0x1D),
    family(0x1E, 0x21), family(0x22, 0x25), family(0x27, 0x2A), family(0x2B, 0x2E),
};

/// Stage effect sets that a stage never plays.
struct StageSkip {
    u32 mStage;
    const char* mpPath;
};
// The paths are compared with strcmp, so letter case counts. The folder is written both sl_SCR and
// sl_scr here, and an entry must match the spelling in the stage's record exactly.
const StageSkip kStageSkips[] = {
    {0x810, "effect\\sl_SCR\\sl_s810\\s81001"},       {0x903, "effect\\sl_SCR\\sl_s903\\s90301"},
    {0x904, "effect\\sl_SCR\\sl_s904\\s90406"},       {0x904, "effect\\sl_SCR\\sl_s904\\s90404"},
    {0x907, "effect\\sl_scr\\sl_s907\\s907_light00"}, {0x907, "effect\\sl_scr\\sl_s907\\s907_light01"},
};

/// The generator sets that stages with a list play (their other generator sets are skipped), with their
/// sound request name and word.
struct StageGenerators {
    u32 mStage;
    const char* mpSound;
    u32 mSoundWord;
    // Unused places are null and are passed over in the search.
    const char* mpPath[3];
};
// Listing a stage makes its list exclusive: every generator set of that stage not named here stops
// playing. To give one set a sound, list the stage's other wanted sets too; they then share that
// sound and word.
const StageGenerators kStageGenerators[] = {
    {0x501,
     "EF\\EF_FIREBALL\\EF_FIREBALL",
     0x10000000,
     {"effect\\sl_SCR\\sl_s501\\s50105", "effect\\sl_SCR\\sl_s501\\s50106"}},
    {0x870,
     "EF\\EF_FIREBALL\\EF_FIREBALL",
     0x10000000,
     {"effect\\sl_SCR\\sl_s870\\s87005", "effect\\sl_SCR\\sl_s870\\s87006"}},
    {0x612,
     "EF\\EF_STEAM\\EF_STEAM",
     0,
     {"effect\\sl_SCR\\sl_s612\\s61209", "effect\\sl_SCR\\sl_s612\\s61210",
      "effect\\sl_SCR\\sl_s612\\s61211"}},
    {0x880,
     "EF\\EF_STEAM\\EF_STEAM",
     0,
     {"effect\\sl_SCR\\sl_s880\\s88004", "effect\\sl_SCR\\sl_s880\\s88005"}},
    {0x923,
     "EF\\SE_9230\\SE_9230",
     0x20000000,
     {"effect\\sl_SCR\\sl_s923\\s92310", "effect\\sl_SCR\\sl_s923\\s92313",
      "effect\\sl_SCR\\sl_s923\\s92314"}},
};

/// Whether `stage` plays the generator set `path`, and its sound; every set without sound on other stages.
bool stageGenerator(u32 stage, const char* path, const char*& sound, u32& word) {
    // Cleared first, so that a refused set and a set on an unlisted stage both leave no sound and
    // word 0 behind.
    sound = nullptr;
    word = 0;
    for (const StageGenerators& entry : kStageGenerators) {
        if (entry.mStage != stage)
            continue;
        for (const char* listed : entry.mpPath) {
            // The null test has to come first, since strcmp must not be given a null pointer.
            if (listed && std::strcmp(listed, path) == 0) {
                sound = entry.mpSound;
                word = entry.mSoundWord;
                return true;
            }
        }
        // The stage has a list and the path is not on it. Later entries are not searched, so a
        // stage needs all its paths in one entry.
        return false;
    }
    // No entry for this stage, so the set plays without sound.
    return true;
}

constexpr u32 kBreakCreature = 0x030A0000;
constexpr u32 kNearLine = 18;
constexpr u32 kFarLine = 21;

// The first matching row wins, so an index covered twice takes the earlier row. The row is
// returned by value, which lets the kind-4 and kind-6 front ends change their copy without
// touching the table.
template <size_t N>
RequestRow findRow(const RequestRow (&rows)[N], u32 index) {
    for (const RequestRow& row : rows) {
        if (index >= row.mFirst && index <= row.mLast)
            return row;
    }
    // An index without a row spawns with no flags and group -1.
    return {0, 0, 0, -1};
}

/// A given owner must be created or alive.
bool ownerGone(const cUnit* owner) { return owner && !isLive(owner); }

/// The loaded list of the id's path when the owner (if any) is still there; one reference taken.
rEffectSetDataList* lookup(const cUnit* owner, u32 id) {
    // The owner is tested before the search, so a refused request takes no reference and the
    // caller has nothing to release. A null owner passes the test, as effects may be requested
    // without one.
    return ownerGone(owner) ? nullptr : sVelderEffect::findList(sVelderEffect::getFilePath(id));
}

/// The row's group for `index`.
s32 rowGroup(const RequestRow& row, u32 index, const cUnit* owner, s32 callerGroup) {
    // Tested first because mGroup is a base here and not a group. Index 134 in the family 133 to
    // 134 gives 1.
    if (row.mFlags & RowFamily)
        return s32(index) - row.mGroup;
    if (row.mFlags & RowCallerGroup)
        return callerGroup;
    // This replaces the group. The addition of RowOnlineAdd is made later, in requestThrottled.
    if (row.mFlags & RowOnline)
        return cGameNetwork::isOnlinePlay() ? 50 : 0;
    if (row.mFlags & RowMech) {
        const cCharacterState* character = cCharacterState::of(owner);
        // Only a character whose own mGroup is 2 supplies its mId as the effect group; any other
        // owner gets -1.
        return character && character->mGroup == 2 ? s32(character->mId) : -1;
    }
    return row.mGroup;
}

/// Effect material numbers of ground-attribute codes first to last; every other code is 3.
struct GroundRange {
    u8 mFirst;
    u8 mLast;
    s8 mMaterial;
};

// Codes in the gaps, such as 3, 11 and 12, come out as 3. The long range 43 to 252 gives 1 and
// stops short of 253, which has a material of its own.
const GroundRange kGroundFull[] = {
    {0, 1, 0},    {2, 2, 2},   {4, 5, 2},    {6, 7, 8},     {8, 8, 0},     {9, 9, 5},
    {10, 10, 12}, {13, 14, 1}, {15, 15, 2},  {16, 16, 1},   {17, 18, 2},   {19, 19, 7},
    {26, 26, 6},  {31, 31, 2}, {33, 33, 6},  {36, 36, 10},  {37, 37, 11},  {38, 38, 9},
    {39, 39, 4},  {42, 42, 9}, {43, 252, 1}, {253, 253, 7}, {254, 254, 1}, {255, 255, 5},
};

// Differs from the full table in a few codes: 10 gives 1 instead of 12, and 16, 36 to 39, 42, 43
// to 252 and 254 are left to the default 3. Changing one table does not change the other.
const GroundRange kGroundShort[] = {
    {0, 1, 0},   {2, 2, 2},   {4, 5, 2},     {6, 7, 8},     {8, 8, 0},   {9, 9, 5},
    {10, 10, 1}, {13, 14, 1}, {15, 15, 2},   {17, 18, 2},   {19, 19, 7}, {26, 26, 6},
    {31, 31, 2}, {33, 33, 6}, {253, 253, 7}, {255, 255, 5},
};

template <size_t N>
s32 groundMaterial(const GroundRange (&table)[N], u32 code) {
    for (const GroundRange& range : table) {
        if (code >= range.mFirst && code <= range.mLast)
            return range.mMaterial;
    }
    // Also the answer for a code above 255, since the ranges end there. The callers in this file
    // mask the code to 8 bits before they ask.
    return 3;
}

/// The spawn of a row's unit.
cUnit* spawnRow(sVelderEffect& fx, rEffectSetDataList* list, const ZeVector3* pos, const ZeVector3* dir,
                cUnit* owner, u32 jointNo, u32 synchroFlag, u32 lifeFrame, s32 groupNo, s32 materialNo,
                bool generator, u32 line, u8 partsNo, bool light) {
    // The reference held on the list goes with the call: spawnEffectUnit drops one whether or not
    // a unit results. The caller must not release the list afterwards, and needs another reference
    // for a second spawn.
    return fx.spawnEffectUnit(list, pos, dir, zeCast<uCoord>(owner), jointNo, synchroFlag, lifeFrame, groupNo,
                              materialNo, generator, line, partsNo, light ? 1 : 0);
}

/// The row's fog and reduction modes on a spawned unit.
void applyModes(cUnit* unit, const RequestRow& row) {
    // The modes belong to uEffectEdit, so a null result or another unit class is left as it is.
    auto* edit = zeCast<uEffectEdit>(unit);
    if (!edit)
        return;
    if (row.mFlags & RowNoFog)
        edit->setNoFogMode(true);
    if (row.mFlags & RowNoReduction)
        edit->setNoReductionMode(true);
}

/// `unit` on `line` with its decrease mode on; deleted (false) when it was not added.
bool placeUnit(uEffectEdit* unit, u32 line) {
    if (!unit)
        return false;
    unit->setDecreaseMode(true);
    // When there is no unit system the second test is not reached and the unit is treated as not
    // added.
    if (sUnit::spInstance && sUnit::spInstance->addUnit(line, unit))
        return true;
    // The unit was never handed over, so it is still owned here. After a false result the caller
    // must not use its pointer again.
    delete unit;
    return false;
}

// Spawns a row's effect. Online, a row may add 50 to its group, and a throttled row must first pass
// `admitEffect` at the owner's position, else at `pos`. 1 when a unit is made.
u32 requestThrottled(sVelderEffect& fx, const RequestRow& row, u32 id, const ZeVector3* pos,
                     const ZeVector3* dir, cUnit* owner, u32 jointNo, u32 synchroFlag, u32 lifeFrame,
                     u32 line, s32 materialNo) {
    // The owner is not tested here; the kind-3 and kind-4 front ends do that before they call.
    rEffectSetDataList* list = sVelderEffect::findList(sVelderEffect::getFilePath(id));
    if (!list)
        return 0;
    const u32 index = id & 0xFFFFFF;
    s32 group = rowGroup(row, index, owner, -1);
    if (cGameNetwork::isOnlinePlay()) {
        // A row with group 1 spawns group 51 in a session and 1 outside it.
        if (row.mFlags & RowOnlineAdd)
            group += 50;
        if (row.mFlags & RowThrottle) {
            const uCoord* coord = zeCast<uCoord>(owner);
            // The owner's position is preferred even when pos is given. With neither, a null
            // position goes to admitEffect instead of the zero vector made here.
            const ZeVector3 at = coord ? coord->getPos() : pos ? *pos : ZeVector3();
            if (!fx.admitEffect(rowCategory(row), coord || pos ? &at : nullptr)) {
                // A refused effect never reaches the spawner, which would have dropped the
                // reference, so it is dropped here.
                list->release();
                return 0;
            }
        }
    }
    // The caller's life frames reach the unit only for rows with RowLife; otherwise 0 is passed.
    cUnit* unit =
        spawnRow(fx, list, pos, dir, owner, jointNo, synchroFlag, (row.mFlags & RowLife) ? lifeFrame : 0,
                 group, materialNo, (row.mFlags & RowGenerator) != 0, line, cEffectUnits::kNoParts,
                 (row.mFlags & RowLight) != 0);
    applyModes(unit, row);
    return unit ? 1 : 0;
}

// Kinds 7-10 make freeze effects; kinds 8 and 10 are aimed along `dir`, 7 and 9 follow the owner's synchro
// flag. 1 when one is placed.
u32 requestFreeze(u32 kind, u32 id, cUnit* owner, const ZeVector3* dir, u32 synchroFlag, u32 line) {
    // An id of another kind is turned away before the lookup, so no reference is held on that
    // path.
    rEffectSetDataList* list = (id >> 24) == kind ? lookup(owner, id) : nullptr;
    if (!list)
        return 0;
    const u32 index = id & 0xFFFFFF;
    RequestRow row{0, 0, 0, -1};
    switch (kind) {
    case 7:
        row = findRow(kKind7Rows, index);
        break;
    case 8:
        row = findRow(kKind8Rows, index);
        break;
    case 9:
        row = findRow(kKind9Rows, index);
        break;
    // Stands for kind 10, the only other kind the four callers pass.
    default:
        row = findRow(kKind10Rows, index);
        break;
    }
    // A directed freeze gets the direction and a synchro flag of 0; the others get the caller's
    // synchro flag and a null direction.
    const bool directed = kind == 8 || kind == 10;
    uEffectEdit* unit = cEffectUnits::createFreeze(id, list, directed ? dir : nullptr, zeCast<uCoord>(owner),
                                                   directed ? 0 : synchroFlag, directed ? 1 : 0,
                                                   rowGroup(row, index, owner, -1), 1);
    // Set before the unit is placed, because placeUnit may delete it.
    if (unit)
        unit->mRelationEndType = (row.mFlags & RowEnd2) ? 2 : 1;
    const bool placed = placeUnit(unit, line);
    // The freeze path does not go through spawnEffectUnit, so the reference from the lookup is
    // dropped here whether or not the unit was placed. From here on only the flag is used, as the
    // unit may be gone.
    list->release();
    return placed ? 1 : 0;
}

}  // namespace

s32 sVelderEffect::groundMaterialFull(u32 code, bool alternative) {
    // Code 1 would otherwise give material 0 from the table; no other code is affected by the
    // alternative.
    if (code == 1 && alternative)
        return 100;
    return groundMaterial(kGroundFull, code);
}

s32 sVelderEffect::groundMaterialShort(u32 code) { return groundMaterial(kGroundShort, code); }

u32 sVelderEffect::requestEffect(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner,
                                 u32 jointNo, u32 synchroFlag, u32 lifeFrame, u32 line) {
    rEffectSetDataList* list = lookup(owner, id);
    if (!list)
        return 0;
    const u32 index = id & 0xFFFFFF;
    // An id of another kind still spawns, but with default settings, so that its index does not
    // pick up a kind-0 row by chance.
    const RequestRow row = (id >> 24) == 0 ? findRow(kKind0Rows, index) : RequestRow{0, 0, 0, -1};
    const s32 group = rowGroup(row, index, owner, -1);
    const bool generator = (row.mFlags & RowGenerator) != 0;
    cUnit* unit =
        spawnRow(*this, list, pos, dir, owner, jointNo, synchroFlag, (row.mFlags & RowLife) ? lifeFrame : 0,
                 group, -1, generator, line, cEffectUnits::kNoParts, (row.mFlags & RowLight) != 0);
    // A second, separate effect with the same place, owner, group and line, but without life
    // frames and light. The first spawn has already used up its list reference, and the marker's
    // list brings its own.
    if (row.mFlags & RowMarker) {
        // The marker file depends on whether the owner is the local player's character.
        rEffectSetDataList* marker =
            findList(cPlayer::isLocalChar(owner) ? "effect\\sl_EM\\em__00" : "effect\\sl_EM\\em__01");
        if (!marker)
            return 0;
        unit = spawnRow(*this, marker, pos, dir, owner, jointNo, synchroFlag, 0, group, -1, generator, line,
                        cEffectUnits::kNoParts, false);
    }
    return unit ? 1 : 0;
}

u32 sVelderEffect::requestHitEffect(u32 type, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner,
                                    u32 jointNo, u8 strength, s32 hitValue, u32 line) {
    const s32 sum = s32(strength) + hitValue;
    // The limits are uneven: 100 is still grade 0, while 200 is already grade 2 and 300 grade 3.
    // Negative sums give grade 0.
    const u32 grade = sum <= 100 ? 0 : sum < 200 ? 1 : sum < 300 ? 2 : 3;
    // Each type owns four consecutive ids, one for each grade. Type 1 with strength 120 and hit
    // value 90 has the sum 210, grade 2, and asks for id 34 + 2 = 36.
    constexpr u32 kFirst[] = {30, 34, 38};
    const u32 id = type < 3 ? kFirst[type] + grade : 0;
    return requestEffect(id, pos, dir, owner, jointNo, 0, 0, line);
}

u32 sVelderEffect::requestEffectKind1(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner,
                                      u32 jointNo, u32 synchroFlag, u8 partsNo, u32, u32 line) {
    rEffectSetDataList* list = lookup(owner, id);
    if (!list)
        return 0;
    const u32 index = id & 0xFFFFFF;
    // The row is picked by the index alone. Kind 1 is the front end that passes the caller's part
    // number on; the others pass kNoParts.
    const s32 group = rowGroup(findRow(kKind1Rows, index), index, owner, -1);
    return spawnRow(*this, list, pos, dir, owner, jointNo, synchroFlag, 0, group, -1, false, line, partsNo,
                    false)
               ? 1
               : 0;
}

u32 sVelderEffect::requestEffectKind2(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner,
                                      u32 jointNo, u32 synchroFlag, u8 online, u32 lifeFrame, u32 line,
                                      s32 groupNo) {
    rEffectSetDataList* list = lookup(owner, id);
    if (!list)
        return 0;
    const u32 index = id & 0xFFFFFF;
    const RequestRow row = findRow(kKind2Rows, index);
    s32 group = rowGroup(row, index, owner, groupNo);
    // The caller decides this, not the session test used for kinds 3 and 4. It is added after the
    // row's group is known, so index 0x09 of the family 0x08 to 0x09 becomes 51.
    if (online)
        group += 50;
    cUnit* unit = spawnRow(
        *this, list, pos, dir, owner, jointNo, synchroFlag, (row.mFlags & RowLife) ? lifeFrame : 0, group, -1,
        (row.mFlags & RowGenerator) != 0, line, cEffectUnits::kNoParts, (row.mFlags & RowLight) != 0);
    applyModes(unit, row);
    return unit ? 1 : 0;
}

u32 sVelderEffect::requestEffectKind11(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner,
                                       u32 jointNo, u32 synchroFlag, u32, u32 line) {
    rEffectSetDataList* list = lookup(owner, id);
    if (!list)
        return 0;
    const u32 index = id & 0xFFFFFF;
    // Three indexes carry a fixed effect material. The rest pass -1, as the kinds without a
    // material do.
    const s32 material = index >= 0x1C && index <= 0x1E ? 19 : -1;
    return spawnRow(*this, list, pos, dir, owner, jointNo, synchroFlag, 0, -1, material, false, line,
                    cEffectUnits::kNoParts, false)
               ? 1
               : 0;
}

u32 sVelderEffect::requestEffectBySize(u32 type, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner,
                                       u32 jointNo, u8 sizeByte, f32 sizeValue, u32 synchroFlag,
                                       u32 lifeFrame, u32 line) {
    // Stricter than the test in lookup, which also lets an owner through that is created but not
    // yet alive.
    if (owner && owner->getState() != cUnit::StateAlive)
        return 0;
    const f32 size = f32(sizeByte) + sizeValue;
    // The same limits as in requestHitEffect, but on a float: 200.0 is class 2, and 100.5 is
    // already class 1.
    const u32 sizeClass = size <= 100.0f ? 0 : size < 200.0f ? 1 : size < 300.0f ? 2 : 3;
    u32 index = 0;
    // Type 2 with a byte of 50 and a value of 250.5 makes 300.5, class 3, and so index 30 + 8 + 3
    // = 41. A type above 2 keeps index 0.
    if (type <= 2)
        index = 30 + 4 * type + sizeClass;
    return requestEffect(index, pos, dir, owner, jointNo, synchroFlag, lifeFrame, line);
}

u32 sVelderEffect::requestEffectForMaterial(u32 id, u32 groundCode, const ZeVector3* pos,
                                            const ZeVector3* dir, cUnit* owner, u32 jointNo, u32 synchroFlag,
                                            u32 lifeFrame, u32 line) {
    // Only these two ids take their material from the ground; for any other id the ground code is
    // ignored.
    if (id != 216 && id != 217)
        return requestEffect(id, pos, dir, owner, jointNo, synchroFlag, lifeFrame, line);
    rEffectSetDataList* list = lookup(owner, id);
    if (!list)
        return 0;
    return spawnRow(*this, list, pos, dir, owner, jointNo, synchroFlag, 0, -1,
                    groundMaterialShort(groundCode & 0xFF), false, line, cEffectUnits::kNoParts, true)
               ? 1
               : 0;
}
u32 sVelderEffect::requestEffectKind3(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner,
                                      u32 jointNo, u32 synchroFlag, u32, u32 line) {
    if (ownerGone(owner))
        return 0;
    // Looked up by index alone, so for an id of another kind the result is provisional and is
    // replaced below.
    RequestRow row = findRow(kKind3Rows, id & 0xFFFFFF);
    // The named kind-4 blasts must be tested before the general kind test, which would reset them
    // to default settings. The two heavy-bomb blasts are throttled in category 1; the plasma one
    // gets light only and is not throttled.
    if (id == kHeavyBombNearBlast || id == kHeavyBombFarBlast)
        row = {0, 0, cat(1) | L, 0};
    else if (id == kPlasmaBombFarBlast)
        row = {0, 0, L, 0};
    else if ((id >> 24) != 3)
        row = {0, 0, 0, -1};
    return requestThrottled(*this, row, id, pos, dir, owner, jointNo, synchroFlag, 0, line, -1);
}

u32 sVelderEffect::requestEffectKind4(u32 id, s32 groundCode, const ZeVector3* pos, const ZeVector3* dir,
                                      cUnit* owner, u32 jointNo, u32 synchroFlag, u32 lifeFrame, u32 line) {
    // Both tests come before any list is looked up, so nothing has to be released.
    if (groundCode < 0 || ownerGone(owner))
        return 0;
    RequestRow row = findRow(kKind4Rows, id & 0xFFFFFF);
    // The two kind-3 blasts taken here share light, category 1 and group 1, and stay in group 1
    // online because RowOnlineAdd is not set. Other ids that are not kind 4 get default settings.
    if (id == kPlasmaBombNearBlast3 || id == kPlasmaBombFarBlast3)
        row = {0, 0, cat(1) | L, 1};
    else if ((id >> 24) != 4)
        row = {0, 0, 0, -1};
    // The group shows the state of part 1 of one particular creature: 255 once it is broken and 0
    // before. An owner that is not this creature gives -1.
    if (row.mFlags & RowCreature) {
        const cCharacterState* creature = cCharacterState::of(owner);
        row.mGroup = !creature || creature->getUnitCode() != kBreakCreature ? -1
                     : creature->isPartsBreak(1)                            ? 255
                                                                            : 0;
    }
    // Worked out for every kind-4 request, not only for rows with RowAltMaterial. That flag only
    // changes code 1, from material 0 to 100.
    const s32 material = groundMaterialFull(u32(groundCode) & 0xFF, (row.mFlags & RowAltMaterial) != 0);
    return requestThrottled(*this, row, id, pos, dir, owner, jointNo, synchroFlag, lifeFrame, line, material);
}

u32 sVelderEffect::requestEffectKind5(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner,
                                      u32 jointNo, u32 synchroFlag, u32 lifeFrame, u32 line, s32 groupNo) {
    rEffectSetDataList* list = lookup(owner, id);
    if (!list)
        return 0;
    const u32 index = id & 0xFFFFFF;
    const RequestRow row = (id >> 24) == 5 ? findRow(kKind5Rows, index) : RequestRow{0, 0, 0, -1};
    cUnit* unit =
        spawnRow(*this, list, pos, dir, owner, jointNo, synchroFlag, (row.mFlags & RowLife) ? lifeFrame : 0,
                 rowGroup(row, index, owner, groupNo), -1, (row.mFlags & RowGenerator) != 0, line,
                 cEffectUnits::kNoParts, (row.mFlags & RowLight) != 0);
    applyModes(unit, row);
    // Every unit gets an explicit end type, 2 for a RowEnd2 row and 1 otherwise, so nothing is
    // left to the unit's own start value.
    if (auto* edit = zeCast<uEffectEdit>(unit))
        edit->mRelationEndType = (row.mFlags & RowEnd2) ? 2 : 1;
    return unit ? 1 : 0;
}

// Kind 6: an index with a chain spawns each group of its chain first and then the main group without the
// row's modes; every unit made but a chain's group 5 finishes when its owner goes (end type 1).
u32 sVelderEffect::requestEffectKind6(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner,
                                      u32 jointNo, u32 synchroFlag, u32, u32 line, s32) {
    rEffectSetDataList* list = lookup(owner, id);
    if (!list)
        return 0;
    const u32 index = id & 0xFFFFFF;
    // A copy, because a chain clears its flags below.
    RequestRow row = (id >> 24) == 6 ? findRow(kKind6Rows, index) : RequestRow{0, 0, 0, -1};
    s32 group = rowGroup(row, index, owner, -1);
    for (const Chain& chain : kKind6Chains) {
        if ((id >> 24) != 6 || chain.mIndex != index)
            continue;
        for (s8 chainGroup : chain.mGroup) {
            // The rest of the array is filler.
            if (chainGroup == 0)
                break;
            cUnit* unit = spawnRow(*this, list, pos, dir, owner, jointNo, synchroFlag, 0, chainGroup, -1,
                                   false, line, cEffectUnits::kNoParts, false);
            // A group 5 made inside a chain keeps the end type it was created with. The main unit
            // gets type 1 below even when its group is 5.
            if (auto* edit = zeCast<uEffectEdit>(unit); edit && chainGroup != 5)
                edit->mRelationEndType = 1;
            // Each chain spawn drops one reference, so one is taken again for each group. That
            // leaves exactly one for the main spawn, however long the chain is.
            list->addRef();
        }
        group = chain.mMain;
        // Drops light and the fog mode for the main unit. No chained index has a row in the table
        // at present, so this counts only once an index stands in both.
        row.mFlags = 0;
    }
    // Its result alone decides the return value; failed chain units are not reported.
    cUnit* unit = spawnRow(*this, list, pos, dir, owner, jointNo, synchroFlag, 0, group, -1, false, line,
                           cEffectUnits::kNoParts, (row.mFlags & RowLight) != 0);
    applyModes(unit, row);
    if (auto* edit = zeCast<uEffectEdit>(unit))
        edit->mRelationEndType = 1;
    return unit ? 1 : 0;
}

u32 sVelderEffect::requestEffectKind7(u32 id, cUnit* owner, u32 synchroFlag, u32 line) {
    return requestFreeze(7, id, owner, nullptr, synchroFlag, line);
}
u32 sVelderEffect::requestEffectKind8(u32 id, cUnit* owner, const ZeVector3* dir, u32 line) {
    return requestFreeze(8, id, owner, dir, 0, line);
}
u32 sVelderEffect::requestEffectKind9(u32 id, cUnit* owner, u32 synchroFlag, u32 line) {
    return requestFreeze(9, id, owner, nullptr, synchroFlag, line);
}
u32 sVelderEffect::requestEffectKind10(u32 id, cUnit* owner, const ZeVector3* dir, u32 line) {
    return requestFreeze(10, id, owner, dir, 0, line);
}

u32 sVelderEffect::requestMark(cUnit* owner, u32 jointNo, bool secondGroup, const ZeVector3* pos,
                               u32 groundCode) {
    if (!owner)
        return 0;
    bool marked = false;
    // The classes are looked up by name at run time, and a name that is not registered simply does
    // not match. Owners of any other class leave no mark.
    for (const char* name : {"uHuman", "uRigant"}) {
        const ZeClassInfo* record = ZeClassInfo::findByName(name);
        marked = marked || (record && ZeClassInfo::isKindOf(owner, record));
    }
    if (!marked)
        return 0;
    uEffectEdit* unit = cEffectUnits::createMark(zeCast<uCoord>(owner), jointNo, pos, secondGroup ? 1 : 0,
                                                 groundMaterialFull(groundCode & 0xFF, true));
    if (!unit)
        return 0;
    if (!sUnit::spInstance || !sUnit::spInstance->addUnit(kNearLine, unit)) {
        // The unit system did not take the unit, so it is still owned here and must be freed.
        delete unit;
        return 0;
    }
    unit->setDecreaseMode(true);
    return 1;
}

u32 sVelderEffect::requestWeatherSet(const char* path, bool nearLine) {
    rEffectSetDataList* list = findList(path);
    if (!list)
        return 0;
    u32 made = 0;
    for (u32 i = 0; i < cEffectUnits::kWeatherNum; ++i) {
        uEffectEdit* unit = cEffectUnits::createWeather(list, i);
        if (unit)
            unit->setLoopFrame(30);
        // Handles a null unit as well, so one failed unit is not counted and does not stop the
        // others.
        if (placeUnit(unit, nearLine ? kNearLine : kFarLine))
            ++made;
    }
    // One reference from findList serves all the units of the loop and is dropped once, after the
    // last was made.
    list->release();
    return made;
}

// A stage's field effect or generator from its record, unless the stage skips that path; a generator needs
// the stage's sound and word for it. 1 when one is placed.
u32 sVelderEffect::requestStageEffect(const StageEffect& record) {
    if (!record.mpPath)
        return 0;
    const u32 stage = cMissionStage::getStageNo();
    for (const StageSkip& skip : kStageSkips) {
        // Tested before the list is looked up, so a skipped set takes no reference. The same path
        // still plays on a stage the skip table does not name for it.
        if (skip.mStage == stage && std::strcmp(skip.mpPath, record.mpPath) == 0)
            return 0;
    }
    rEffectSetDataList* list = findList(record.mpPath);
    if (!list)
        return 0;
    bool made = false;
    const u32 line = (record.mFlags & StageNearLine) ? kNearLine : kFarLine;
    const char* sound = nullptr;
    u32 word = 0;
    // The loaded list decides between a field unit and a generator; the record holds no setting
    // for it.
    if (!list->getGeneratorMode()) {
        uEffectEdit* unit =
            cEffectUnits::createField(list, record.mVisibleDist, record.mFlags, nullptr, nullptr, -1, -1, -1);
        if (unit)
            unit->setLoopFrame(u32(record.mLoopFrame));
        made = placeUnit(unit, line);
    } else if (stageGenerator(stage, record.mpPath, sound, word)) {
        uEffectGenerator* unit = cEffectUnits::createFieldGenerator(list, record.mVisibleDist, record.mFlags,
                                                                    nullptr, nullptr, -1, -1, sound, word);
        if (unit)
            unit->setGeneratorLoopFrame(u32(record.mLoopFrame));
        made = placeUnit(unit, line);
    }
    // Reached on every path after findList has succeeded, including a refused generator and a unit
    // that could not be placed.
    list->release();
    return made ? 1 : 0;
}
