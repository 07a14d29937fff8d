#include "OnlineStageData.h"
#include "GeneratedFiles.h"
#include "ZeMemoryStream.h"
#include "cPhysicsPack.h"
#include "rCollision.h"
#include "rObjSet.h"
#include "rSceneBoxLayout.h"
#include "rScheduler.h"
#include "rScrList.h"
#include "rSoundPackage.h"
#include "rSoundRequest.h"
#include "rTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

/// "tool/missione0/s810<suffix>.<extension>" under the data folder: where a match on the arena looks.
std::string layoutPath(const char* suffix, const char* extension) {
    return std::string("nativePC/tool/missione0/s810") + suffix + "." + extension;
}

std::string numbered(const char* prefix, u32 number) {
    char text[16];
    std::snprintf(text, sizeof(text), "%s%02u", prefix, number);
    return text;
}

/// The colour of the ground face under (x, z), or 0 when none lies there.
u32 groundColourAt(const std::vector<StageFace>& faces, f32 x, f32 z) {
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
    auto files = filesByPath(madeOnce(arenaFiles, DataFlavour::Dx10));
    const auto loads = [&files](const std::string& path, const std::function<bool(std::vector<u8>&)>& read) {
        SCOPED_TRACE(path);
        auto found = files.find(path);
        ASSERT_NE(found, files.end());
        EXPECT_TRUE(read(found->second));
        files.erase(found);
    };
    const auto with = [](auto* resource) {
        const bool loaded = resource != nullptr;
        if (resource)
            resource->release();
        return loaded;
    };
    loads("nativePC/scr/stage8/s810/s810.sbc", [&](std::vector<u8>& bytes) {
        auto* read = loadGeneratedFile<rCollision>(bytes);
        const bool ok = read && read->check();
        with(read);
        return ok;
    });
    loads(layoutPath("", "rsl"), [&](auto& bytes) { return with(loadGeneratedFile<rScrList>(bytes)); });
    loads(layoutPath("", "sbl"),
          [&](auto& bytes) { return with(loadGeneratedFile<rSceneBoxLayout>(bytes)); });
    // A match of the team rules picks any of the object sets, and its light timeline by the same number.
    for (u32 number = 0; number < kArenaObjectSetNum; ++number) {
        loads(layoutPath(numbered("-", number).c_str(), "osf"),
              [&](auto& bytes) { return with(loadGeneratedFile<rObjSet>(bytes)); });
        loads(layoutPath(numbered("scr-", number).c_str(), "sdl"), [&](auto& bytes) {
            auto* timeline = loadGeneratedFile<rScheduler>(bytes);
            const bool ok = timeline && timeline->getTrackNum() > 0;
            with(timeline);
            return ok;
        });
    }
    loads("nativePC/havokdata/havs810.hkx", [&](auto& bytes) {
        cPhysicsPack pack;
        return pack.open(bytes.data(), u32(bytes.size())) && pack.getSystemNum() == 1;
    });
    loads("nativePC/havokdata/havs810.hkm",
          [](auto& bytes) { return !bytes.empty() && bytes.size() % 4 == 0; });
    loads("nativePC/SoundN/se/ST/ST_0810/ST_0810.spc",
          [&](auto& bytes) { return with(loadGeneratedFile<rSoundPackage>(bytes)); });
    loads("nativePC/SoundN/se/ST/ST_0810/ST_0810.srq",
          [&](auto& bytes) { return with(loadGeneratedFile<rSoundRequest>(bytes)); });
    loads("nativePC/scr/stage8/s810/s810sky_BM.tex", [](auto& bytes) {
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        rTexture::FileLayout layout;
        return rTexture::readLayout(stream, 0, 0, layout);
    });
    // Read with the other models.
    files.erase("nativePC/scr/stage8/s810/s810.mod");
    files.erase("nativePC/scr/stage8/s810/s810sky.mod");
    for (const auto& [path, bytes] : files)
        ADD_FAILURE() << path << " is not read here";
}

TEST(OnlineStageData,
     eachTeamStartsOnItsOwnSideFacingTheOtherWithCoverBetweenWeaponsReturnToOpenGroundAndNothingSpawns) {
    auto files = filesByPath(madeOnce(arenaFiles, DataFlavour::Dx10));
    auto* list = loadGeneratedFile<rScrList>(files[layoutPath("", "rsl")]);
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
    ASSERT_LT(low.y, kArenaGroundY);

    const std::vector<StageFace> faces = arenaFaces();
    // The kinds of the teams' start points, how many of each and the yaw each faces.
    const struct {
        s32 mKind;
        u32 mCount;
        f32 mYaw;
    } teams[] = {{kArenaTeamStartKind, kArenaEndStartNum, 0.0f},
                 {kArenaTeamStartKind + 1, kArenaEndStartNum, 180.0f},
                 {kArenaTeamStartKind + 2, 2, 90.0f},
                 {kArenaTeamStartKind + 3, 2, -90.0f}};
    for (u32 number = 0; number < kArenaObjectSetNum; ++number) {
        SCOPED_TRACE(number);
        auto* set = loadGeneratedFile<rObjSet>(files[layoutPath(numbered("-", number).c_str(), "osf")]);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->countEntries(0, 0), 0u) << "the stage spawns no one at its start";
        std::map<s32, std::vector<rObjSet::Record>> points;
        for (u32 i = 0; i < set->getHmSetNum(); ++i) {
            rObjSet::Record record = {};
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
            EXPECT_FALSE(facesMeetSegment(faces, at + ZeVector3(0, 10, 0), at + ZeVector3(0, 200, 0))) << i;
        }
        set->release();
        ASSERT_EQ(points.size(), std::size(teams));
        for (const auto& team : teams) {
            SCOPED_TRACE(team.mKind);
            ASSERT_EQ(points[team.mKind].size(), team.mCount);
            for (const rObjSet::Record& point : points[team.mKind]) {
                const ZeVector3 at(point.mPosition[0], point.mPosition[1], point.mPosition[2]);
                EXPECT_FLOAT_EQ(point.mAngle[1], team.mYaw);
                EXPECT_TRUE(at.x > kArenaMinX && at.x < kArenaMaxX && at.z > kArenaMinZ && at.z < kArenaMaxZ);
                EXPECT_TRUE(at.x > low.x && at.x < high.x && at.z > low.z && at.z < high.z);
                // Ground under it, nothing standing on it.
                EXPECT_TRUE(facesMeetSegment(faces, at + ZeVector3(0, 10, 0), at - ZeVector3(0, 10, 0)));
                EXPECT_FALSE(facesMeetSegment(faces, at + ZeVector3(0, 10, 0), at + ZeVector3(0, 200, 0)));
            }
        }
        // The two end teams on their bases of two colours; each point faces the other team's point opposite
        // it through the middle, where cover stands between them at chest height.
        const std::vector<rObjSet::Record>& south = points[kArenaTeamStartKind];
        const std::vector<rObjSet::Record>& north = points[kArenaTeamStartKind + 1];
        const u32 red = groundColourAt(faces, south[0].mPosition[0], south[0].mPosition[2]);
        const u32 blue = groundColourAt(faces, north[0].mPosition[0], north[0].mPosition[2]);
        EXPECT_NE(red, 0u);
        EXPECT_NE(blue, 0u);
        EXPECT_NE(red, blue);
        for (u32 i = 0; i < south.size(); ++i) {
            EXPECT_LT(south[i].mPosition[2], -kArenaStartLineZ + 1.0f);
            EXPECT_GT(north[i].mPosition[2], kArenaStartLineZ - 1.0f);
            EXPECT_EQ(groundColourAt(faces, south[i].mPosition[0], south[i].mPosition[2]), red);
            EXPECT_EQ(groundColourAt(faces, north[i].mPosition[0], north[i].mPosition[2]), blue);
            const ZeVector3 from(south[i].mPosition[0], 130, south[i].mPosition[2]);
            const ZeVector3 to(-from.x, 130, -from.z);
            EXPECT_FLOAT_EQ(north[i].mPosition[0], to.x);
            EXPECT_TRUE(facesMeetSegment(faces, from, to)) << "cover between base " << i;
        }
    }
}
