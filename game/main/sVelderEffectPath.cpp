// The effect path tables of the effect ids. Each kind's table is a list of runs of consecutive indexes
// of one family folder. A run with a file name names that file for every index of the run; every other
// index names "effect\sl_<family>\<family in lower case>k<kind>_<index as three hex digits>".
#include "sVelderEffect.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Run {
    u16 mCount;
    const char* mFamily;
    const char* mFile;  // null: the generated name
};

struct KindRuns {
    std::vector<Run> mRuns;
};

const KindRuns kKindRuns[sVelderEffect::kKindNum] = {
    {{{2, "RG", "rg__05"},   {23, "RG", nullptr}, {1, "EM", "em__20"},  {4, "EM", nullptr},
      {1, "GH", "gh__00"},   {1, "GH", "gh__01"}, {1, "GH", "gh__02"},  {1, "GH", "gh__03"},
      {1, "GH", "gh__05"},   {1, "GH", "gh__06"}, {1, "GH", "gh__07"},  {1, "GH", "gh__08"},
      {1, "GH", "gh__0a"},   {1, "GH", "gh__0b"}, {1, "GH", "gh__0c"},  {1, "GH", "gh__0d"},
      {28, "GH", nullptr},   {7, "GH", "gh0840"}, {139, "GH", nullptr}, {1, "OM", "om__0000"},
      {1, "OM", "om__0001"}, {71, "OM", nullptr}, {16, "RG", nullptr},  {7, "HM", nullptr},
      {1, "GH", "gh1180w"},  {2, "HM", nullptr},  {2, "EM", nullptr},   {1, "SH", nullptr},
      {14, "GH", nullptr},   {1, "GH", "gh0a16"}}},
    {{{52, "RG", nullptr}, {12, "GH", nullptr}}},
    {{{87, "WP", nullptr},
      {19, "SH", nullptr},
      {17, "GH", nullptr},
      {14, "RG", nullptr},
      {1, "OM", nullptr}}},
    {{{62, "SH", nullptr},
      {12, "GH", nullptr},
      {8, "RG", nullptr},
      {2, "HM", nullptr},
      {1, "SCR", nullptr},
      {1, "OM", nullptr}}},
    {{{170, "GH", nullptr},
      {90, "SH", nullptr},
      {90, "RG", nullptr},
      {32, "OM", nullptr},
      {25, "HM", nullptr},
      {1, "WP", nullptr}}},
    {{{140, "GH", nullptr},
      {143, "RG", nullptr},
      {75, "OM", nullptr},
      {66, "WP", nullptr},
      {18, "HM", nullptr},
      {6, "SCR", nullptr},
      {2, "SH", nullptr}}},
    {{{117, "RG", nullptr},
      {67, "HM", nullptr},
      {26, "GH", nullptr},
      {19, "SH", nullptr},
      {17, "OM", nullptr},
      {6, "WP", nullptr}}},
    {{{43, "GH", nullptr}, {6, "OM", nullptr}, {2, "HM", nullptr}}},
    {{{68, "GH", nullptr}, {8, "OM", nullptr}}},
    {{{27, "GH", nullptr}}},
    {{{47, "GH", nullptr}}},
    {{{3, "SH", nullptr},  {2, "WP", nullptr},  {6, "SH", nullptr},  {1, "GH", "gh0a00"}, {1, "GH", "gh0a06"},
      {1, "GH", "gh1010"}, {1, "GH", "gh0874"}, {1, "GH", "gh0876"}, {1, "SH", "sha801"}, {1, "SH", "sha804"},
      {3, "SH", nullptr},  {1, "GH", "gh1a01"}, {1, "GH", nullptr},  {1, "SH", "sh4100"}, {1, "SH", "sh4101"},
      {6, "SH", nullptr},  {1, "SH", "sh00a0"}, {1, "SH", "sh00a2"}, {1, "SH", "sh00a4"}, {1, "GH", "gh0a24"},
      {1, "GH", "gh0a26"}, {2, "RG", nullptr}}},
};

/// The paths of every kind, built once from the runs.
struct PathTables {
    PathTables() {
        for (u32 kind = 0; kind < sVelderEffect::kKindNum; ++kind) {
            u32 index = 0;
            for (const Run& run : kKindRuns[kind].mRuns) {
                std::string lower = run.mFamily;
                for (char& c : lower)
                    c = char(std::tolower(static_cast<unsigned char>(c)));
                for (u32 i = 0; i < run.mCount; ++i, ++index) {
                    std::string path = std::string("effect\\sl_") + run.mFamily + "\\";
                    if (run.mFile) {
                        path += run.mFile;
                    } else {
                        char name[32];
                        std::snprintf(name, sizeof(name), "k%u_%03x", kind, index);
                        path += lower + name;
                    }
                    mPath[kind].push_back(std::move(path));
                }
            }
        }
    }

    std::vector<std::string> mPath[sVelderEffect::kKindNum];
};

// Built at start-up, before the game makes its heaps: the strings must outlive them.
const PathTables sPathTables;

const PathTables& pathTables() { return sPathTables; }

}  // namespace

u32 sVelderEffect::getPathNum(u32 kind) { return kind < kKindNum ? u32(pathTables().mPath[kind].size()) : 0; }

const char* sVelderEffect::getFilePath(u32 id) {
    const u32 kind = id >> 24;
    const u32 index = id & 0xFFFFFF;
    if (index >= getPathNum(kind))
        return nullptr;
    return pathTables().mPath[kind][index].c_str();
}
