/*
 * Checks the online arena's generated data in two passes over the same arenaFiles output. The
 * first test hands every path to an EveryFileRead set, so a file is covered either by its own
 * reader or by an explicit note that it is read elsewhere. The second loads the script list for
 * the arena's bounds, then takes the start, respawn and weapon points out of each numbered object
 * set and tests them against the faces of arenaFaces(). Later checks there index the points by
 * kind and rely on the count assertions made before them.
 */
#include "OnlineStageData.h"
#include "GeneratedFiles.h"
#include "ZeMemoryStream.h"
#include "rObjSet.h"
#include "rSceneBoxLayout.h"
#include "rScheduler.h"
#include "rScrList.h"
#include "rTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>

namespace {

/// "tool/missione0/s810<suffix>.<extension>" under nativePC/: where a match on the arena looks.
std::string layoutPath(const std::string& suffix, const char* extension) {
    // Suffix "scr-03" with "sdl" gives "tool/missione0/s810scr-03.sdl". The "nativePC/" prefix is
    // left out because EveryFileRead::read adds it; code that indexes the file map directly must
    // add it itself.
    return "tool/missione0/s810" + suffix + "." + extension;
}

std::string numbered(const char* prefix, u32 number) {
    char text[16];
    std::snprintf(text, sizeof(text), "%s%02u", prefix, number);
    return text;
}

/// The colour of the ground face under (x, z), or 0 when none lies there.
u32 groundColourAt(const std::vector<StageFace>& faces, f32 x, f32 z) {
    // Relies on the corner order of axis-aligned faces: corner 0 holds the low x and high z,
    // corner 1 the high x, corner 2 the low z. Edges count as inside, so on a shared edge the
    // first face in the list wins. The height comparison is exact, which leaves out every raised
    // or sloping face.
    for (const StageFace& face : faces) {
        const ZeVector3* c = face.mCorner;
        const bool flat = c[0].y == kArenaGroundY && c[1].y == kArenaGroundY && c[2].y == kArenaGroundY &&
                          c[3].y == kArenaGroundY;
        if (flat && x >= c[0].x && x <= c[1].x && z >= c[2].z && z <= c[0].z)
            return face.mColour;
    }
    return 0;
}

}  // namespace

TEST(OnlineStageData, everyFileOfTheArenaLoadsWithItsOwnReaderAtThePathTheMatchAsksFor) {
    EveryFileRead files(madeOnce(arenaFiles, DataFlavour::Dx10));
    files.readStage(0x810);
    files.read(layoutPath("", "rsl"), loadsAs<rScrList>);
    files.read(layoutPath("", "sbl"), loadsAs<rSceneBoxLayout>);
    // A match of the team rules picks any of the object sets, and its light timeline by the same number.
    for (u32 number = 0; number < kArenaObjectSetNum; ++number) {
        files.read(layoutPath(numbered("-", number), "osf"), loadsAs<rObjSet>);
        // A timeline that loads but has no tracks fails as well.
        files.read(layoutPath(numbered("scr-", number), "sdl"), [](auto& bytes) {
            auto* timeline = loadGeneratedFile<rScheduler>(bytes);
            const bool ok = timeline && timeline->getTrackNum() > 0;
            if (timeline)
                timeline->release();
            return ok;
        });
    }
    files.read("scr/stage8/s810/s810sky_BM.tex", [](auto& bytes) {
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        rTexture::FileLayout layout;
        return rTexture::readLayout(stream, 0, 0, layout);
    });
    // Read with the other models.
    files.readElsewhere("scr/stage8/s810/s810.mod");
    files.readElsewhere("scr/stage8/s810/s810sky.mod");
}

TEST(OnlineStageData,
     eachTeamStartsOnItsOwnSideFacingTheOtherWithCoverBetweenWeaponsReturnToOpenGroundAndNothingSpawns) {
    // Indexing this map with a path it lacks adds an empty file, which loadGeneratedFile refuses
    // with null, so a missing file shows up at the null assertions below.
    auto files = filesByPath(madeOnce(arenaFiles, DataFlavour::Dx10));
    auto* list = loadGeneratedFile<rScrList>(files["nativePC/" + layoutPath("", "rsl")]);
    ASSERT_NE(list, nullptr);
    ZeVector3 low, high;
    for (u32 i = 0; i < list->getEntryNum(); ++i) {
        rScrList::ScrListTable entry;
        ASSERT_TRUE(list->getEntry(i, entry));
        const ZeVector3 at(f32(entry.mPara1), f32(entry.mPara2), f32(entry.mPara3));
        if (entry.mType == 7)
            low = at;
        else if (entry.mType == 8)
            high = at;
    }
    list->release();
    // The only check of the bounds' height; expectOpenGround compares just x and z with them.
    ASSERT_LT(low.y, kArenaGroundY);

    const std::vector<StageFace> faces = arenaFaces();
    // The kinds of the teams' start points, how many of each and the yaw each faces.
    const struct {
        s32 mKind;
        u32 mCount;
        // In degrees: 0 looks along +z and 90 along +x, so the team at low z has 0 and the one
        // opposite has 180.
        f32 mYaw;
    } teams[] = {{kArenaTeamStartKind, kArenaEndStartNum, 0.0f},
                 {kArenaTeamStartKind + 1, kArenaEndStartNum, 180.0f},
                 {kArenaTeamStartKind + 2, 2, 90.0f},
                 {kArenaTeamStartKind + 3, 2, -90.0f}};
    for (u32 number = 0; number < kArenaObjectSetNum; ++number) {
        SCOPED_TRACE(number);
        auto* set = loadGeneratedFile<rObjSet>(files["nativePC/" + layoutPath(numbered("-", number), "osf")]);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->countEntries(0, 0), 0u) << "the stage spawns no one at its start";
        std::map<s32, std::vector<rObjSet::Record>> points;
        for (u32 i = 0; i < set->getHmSetNum(); ++i) {
            rObjSet::Record record = {};
            // The step is a whole HmRecord, though only the Record at its start is read. The
            // weapon table below holds plain Records and steps by that size.
            ASSERT_TRUE(set->getTable(0).read(i * u32(sizeof(rObjSet::HmRecord)), record));
            EXPECT_EQ(record.mCharEnable, 0u) << "a point, no character";
            points[record.mGroupNo].push_back(record);
        }
        // The weapons' spawn positions, each on open ground.
        ASSERT_GT(set->getWpSetNum(), 0u);
        for (u32 i = 0; i < set->getWpSetNum(); ++i) {
            rObjSet::Record record = {};
            ASSERT_TRUE(set->getTable(4).read(i * u32(sizeof(rObjSet::Record)), record));
            const ZeVector3 at(record.mPosition[0], record.mPosition[1], record.mPosition[2]);
            EXPECT_TRUE(facesMeetSegment(faces, at + ZeVector3(0, 10, 0), at - ZeVector3(0, 10, 0))) << i;
            // Starts 10 above the point so that the ground itself is not met, and looks for
            // anything overhead up to 200.
            EXPECT_FALSE(facesMeetSegment(faces, at + ZeVector3(0, 10, 0), at + ZeVector3(0, 200, 0))) << i;
        }
        // The records were copied into the map, so the set can go before the assertions that may
        // leave the test.
        set->release();
        // One kind per team, one per free-for-all player and one shared respawn kind. This must
        // come before the lookups below, since indexing the map with an absent kind would add it
        // and change the count.
        ASSERT_EQ(points.size(), std::size(teams) + kArenaPlayerNum + 1);
        const auto expectOpenGround = [&](const rObjSet::Record& point) {
            const ZeVector3 at(point.mPosition[0], point.mPosition[1], point.mPosition[2]);
            EXPECT_TRUE(at.x > kArenaMinX && at.x < kArenaMaxX && at.z > kArenaMinZ && at.z < kArenaMaxZ);
            EXPECT_TRUE(at.x > low.x && at.x < high.x && at.z > low.z && at.z < high.z);
            // Ground under it, nothing standing on it.
            EXPECT_TRUE(facesMeetSegment(faces, at + ZeVector3(0, 10, 0), at - ZeVector3(0, 10, 0)));
            EXPECT_FALSE(facesMeetSegment(faces, at + ZeVector3(0, 10, 0), at + ZeVector3(0, 200, 0)));
        };
        for (const auto& team : teams) {
            SCOPED_TRACE(team.mKind);
            ASSERT_EQ(points[team.mKind].size(), team.mCount);
            for (const rObjSet::Record& point : points[team.mKind]) {
                EXPECT_FLOAT_EQ(point.mAngle[1], team.mYaw);
                expectOpenGround(point);
            }
        }
        // Every free-for-all player has a start point of its own, where players come back too; the points
        // stand in pairs, each facing the other of its pair with nothing between them.
        ASSERT_EQ(points[kArenaRespawnKind].size(), kArenaPlayerNum);
        // Players 0 and 1 form the first pair, 2 and 3 the next; the even one is the western
        // point.
        for (u32 player = 0; player < kArenaPlayerNum; player += 2) {
            SCOPED_TRACE(player);
            const s32 kind = kArenaPlayerStartKind + s32(player);
            ASSERT_EQ(points[kind].size(), 1u);
            ASSERT_EQ(points[kind + 1].size(), 1u);
            const rObjSet::Record& west = points[kind][0];
            const rObjSet::Record& east = points[kind + 1][0];
            expectOpenGround(west);
            expectOpenGround(east);
            EXPECT_FLOAT_EQ(west.mAngle[1], 90.0f);
            EXPECT_FLOAT_EQ(east.mAngle[1], -90.0f);
            EXPECT_LT(west.mPosition[0], east.mPosition[0]);
            EXPECT_FLOAT_EQ(west.mPosition[2], east.mPosition[2]);
            // These heights are world y values, not offsets from the points.
            for (const f32 height : {50.0f, 130.0f, 170.0f}) {
                EXPECT_FALSE(facesMeetSegment(faces, {west.mPosition[0], height, west.mPosition[2]},
                                              {east.mPosition[0], height, east.mPosition[2]}))
                    << height;
            }
            for (const rObjSet::Record* start : {&west, &east}) {
                const auto& respawns = points[kArenaRespawnKind];
                // Positions must match exactly in all components, so a respawn point has to be
                // written with the same numbers as its start; the angles are not compared.
                EXPECT_TRUE(std::any_of(respawns.begin(), respawns.end(), [&](const rObjSet::Record& back) {
                    return std::equal(std::begin(back.mPosition), std::end(back.mPosition),
                                      std::begin(start->mPosition));
                }));
            }
        }
        // The two end teams on their bases of two colours; each point faces the other team's point opposite
        // it through the middle, where cover stands between them at chest height.
        const std::vector<rObjSet::Record>& south = points[kArenaTeamStartKind];
        const std::vector<rObjSet::Record>& north = points[kArenaTeamStartKind + 1];
        const u32 red = groundColourAt(faces, south[0].mPosition[0], south[0].mPosition[2]);
        const u32 blue = groundColourAt(faces, north[0].mPosition[0], north[0].mPosition[2]);
        // Zero means no ground face was found; without these two checks, a single base off the
        // ground would still pass as having a different colour.
        EXPECT_NE(red, 0u);
        EXPECT_NE(blue, 0u);
        EXPECT_NE(red, blue);
        // Both kinds were asserted to hold kArenaEndStartNum points, so one index serves both
        // lists.
        for (u32 i = 0; i < south.size(); ++i) {
            EXPECT_LT(south[i].mPosition[2], -kArenaStartLineZ + 1.0f);
            EXPECT_GT(north[i].mPosition[2], kArenaStartLineZ - 1.0f);
            EXPECT_EQ(groundColourAt(faces, south[i].mPosition[0], south[i].mPosition[2]), red);
            EXPECT_EQ(groundColourAt(faces, north[i].mPosition[0], north[i].mPosition[2]), blue);
            const ZeVector3 from(south[i].mPosition[0], 130, south[i].mPosition[2]);
            // Mirrors the point through the origin: a start at (300, -2000) looks to (-300, 2000).
            // The north points must therefore be stored in the same order as the south ones, or
            // their x values will not match.
            const ZeVector3 to(-from.x, 130, -from.z);
            EXPECT_FLOAT_EQ(north[i].mPosition[0], to.x);
            EXPECT_TRUE(facesMeetSegment(faces, from, to)) << "cover between base " << i;
        }
    }
}
