// The leaderboard and record screens drawn through the Direct3D 10 renderer's frame over the starter data
// the build installs: the background, the frame bars, and the leaderboard's own row as LIVE gave it.
#include "FwLive.h"
#include "FwLiveNet.h"
#include "ScreenFrame.h"
#include "cSprAnm.h"
#include "sprLayoutPathTable.h"
#include "uIdRanking.h"
#include "uIdRecord00.h"
#include "vdNet.h"

using namespace frametest;

namespace {

// Given both to the signed-in user and to the statistics row, which is how the screen can tell
// that the row is the user's own.
constexpr u64 kOwnId = 0x0009000000000200ull;
constexpr u32 kRecordScreensBackground = 0xFF101820;  // the starter background texture
constexpr u32 kOrangeBar = 0xFFA04B00;
constexpr u32 kCountryMark = 0xFF4198E1;

}  // namespace

/// The screens over the installed rows 18 and 25 and their background, on a 1280 x 720 screen.
class RecordScreensDraw : public LayoutFrame {
protected:
    // The size is set in the constructor because GoogleTest runs it before SetUp, so the base's
    // SetUp already finds it in place.
    RecordScreensDraw() {
        mWidth = 1280;
        mHeight = 720;
    }
    void SetUp() override {
        LayoutFrame::SetUp();
        const SprLayoutPaths& row18 = sprLayoutPathTable(0)[18];
        const SprLayoutPaths& row25 = sprLayoutPathTable(0)[25];
        // Row 25 contributes its layout alone, while row 18 brings its definition, texture and
        // layout.
        for (const auto& [path, extension] :
             {std::pair{row18.mpDefinition, "anm"}, std::pair{row18.mpTexture, "tex"},
              std::pair{row18.mpLayout, "sprmap"}, std::pair{row25.mpLayout, "sprmap"},
              std::pair{"etc\\ranking\\rank_bg_BM", "tex"}})
            copyInstalled(path, extension);
    }
    void copyInstalled(const char* path, const char* extension) {
        const std::string name = std::string("\\nativePC\\") + path + "." + extension;
        const std::string to = mRoot + name;
        // CopyFileA does not create folders, so the target's folder is made first. The + 1 keeps
        // the trailing backslash in the folder path.
        ZeFile::createDirectory(to.substr(0, to.rfind('\\') + 1).c_str());
        EXPECT_TRUE(CopyFileA((dataFolder() + name).c_str(), to.c_str(), FALSE)) << name;
    }
    /// Each channel within `slack` of `expected`'s: the faint tiles lie over the background.
    static bool isNear(u32 shown, u32 expected, u32 slack) {
        // Stops before bit 24, so alpha is not compared. The channels are signed so that a
        // negative difference does not wrap. With a slack of 0x30, 0x10 against 0x40 still passes
        // and 0x41 does not.
        for (u32 shift = 0; shift < 24; shift += 8) {
            const s32 a = s32((shown >> shift) & 0xFF), b = s32((expected >> shift) & 0xFF);
            if (a - b > s32(slack) || b - a > s32(slack))
                return false;
        }
        return true;
    }
};

TEST_F(RecordScreensDraw, theLeaderboardShowsTheOwnRowAStatisticsWriteLeftWithItsCountryMark) {
    FwLiveConfig& config = fwLiveConfig();
    // The configuration is shared through a reference, so a copy is kept and put back at the end
    // for the tests that follow.
    const FwLiveConfig saved = config;
    config.mIsSet = true;
    config.mUser[0].mSignInState = kFwLiveOnline;
    config.mUser[0].mOnlineId = kOwnId;
    // An emptied board makes the row added below the only one on it, which is why its rank must be
    // 1.
    fwLiveStatsClear();
    FwLiveProperty columns[2];
    columns[0].mId = 2;
    columns[0].mValue.mType = FwLiveData::Int32;
    columns[0].mValue.mInt32 = 4321;
    columns[1].mId = 3;
    columns[1].mValue.mType = FwLiveData::Int32;
    columns[1].mValue.mInt32 = 5;
    // The row goes to board 3, the same number the screen is opened with. The 2 is the number of
    // columns passed.
    fwLiveStatsAddRow(3, kOwnId, "me", 4321, 2, columns);
    auto* screen = place(new uIdRanking(3, 2, 0));
    ASSERT_NE(screen->getResource(), nullptr) << "the installed layout loads";
    // The screen reaches its browse mode over several moves. The bound of 120 turns a screen that
    // never gets there into a failed check instead of an endless loop.
    for (u32 i = 0; i < 120 && screen->getMode() != uIdRanking::ModeBrowse; ++i)
        screen->move();
    ASSERT_EQ(screen->getMode(), u32(uIdRanking::ModeBrowse));
    screen->move();  // the loader's busy frame
    // Checked before the rank, which means something only once the own row has been found.
    ASSERT_TRUE(screen->mOwnRow.isValid);
    EXPECT_EQ(screen->mOwnRow.rank, 1);
    const std::vector<u32> picture = draw();
    EXPECT_EQ(at(picture, 640, 20), texel(kOrangeBar)) << "the top bar";
    EXPECT_EQ(at(picture, 280, 510), texel(kCountryMark)) << "the own row's country mark";
    EXPECT_TRUE(isNear(at(picture, 20, 300), texel(kRecordScreensBackground), 0x30))
        << std::hex << at(picture, 20, 300);
    fwLiveStatsClear();
    config = saved;
}

// No statistics are added, so the bars and the background must show without any record to list.
TEST_F(RecordScreensDraw, theRecordScreenWithoutRecordsShowsItsBarsOverTheBackground) {
    auto* screen = place(new uIdRecord00);
    ASSERT_NE(screen->getResource(), nullptr) << "the installed layout loads";
    screen->move();
    const std::vector<u32> picture = draw();
    EXPECT_EQ(at(picture, 640, 20), texel(kOrangeBar)) << "the top bar";
    EXPECT_EQ(at(picture, 640, 700), texel(kOrangeBar)) << "the bottom bar";
    EXPECT_TRUE(isNear(at(picture, 40, 300), texel(kRecordScreensBackground), 0x30))
        << std::hex << at(picture, 40, 300);
}
