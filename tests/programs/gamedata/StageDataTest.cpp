#include "StageData.h"
#include "GeneratedFiles.h"
#include "ZeMemoryStream.h"
#include "cModelData.h"
#include "cPhysicsPack.h"
#include "rAreaHitLayout.h"
#include "rAreaSetLayout.h"
#include "rCollision.h"
#include "rObjSet.h"
#include "rRouteNode.h"
#include "rSceneBoxLayout.h"
#include "rScheduler.h"
#include "rScrList.h"
#include "rSoundRequest.h"
#include "rSoundSeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The stages' generated files by resource path (backslashes) with the extension.
class GeneratedStageFiles {
public:
    GeneratedStageFiles() {
        for (DataFile& file : madeOnce(stageFiles, DataFlavour::Dx10)) {
            std::string path = file.mPath.substr(std::string("nativePC/").size());
            for (char& c : path) {
                if (c == '/')
                    c = '\\';
            }
            mFiles[path] = std::move(file.mBytes);
        }
    }
    /// Loads "<path>.<extension>" into `resource` with its own reader; false when there is no such file.
    bool load(cResource& resource, const std::string& path, const char* extension) {
        std::vector<u8>& bytes = at(path, extension);
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        return !bytes.empty() && resource.load(stream);
    }
    std::vector<u8>& at(const std::string& path, const char* extension) {
        return mFiles[path + "." + extension];
    }

private:
    std::map<std::string, std::vector<u8>> mFiles;
};

/// The model reader without a device: no textures, techniques kept as they are.
class StageModelReader : public cModelData {
public:
    bool read(std::vector<u8>& bytes) {
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        return readModel(stream, "stage");
    }
    ~StageModelReader() override { freeTables(); }

protected:
    const char* whyNotLoadable() const override { return nullptr; }
    cResource* takeTexture(const char*) override { return nullptr; }
    bool resolveTechniques(Material*, u32) override { return true; }
    void createVertexBuffer(u32, const void*, u32) override {}
    void createIndexBuffer(const void*, u32) override {}
};

template <class T>
struct StageReleaser {
    void operator()(T* resource) const { resource->release(); }
};
template <class T>
using StageResource = std::unique_ptr<T, StageReleaser<T>>;

/// Each stage's files: its layout's folder and name, its object set, route, physics data and sound
/// segments, and the lowest floor its bounds reach 1000 below.
struct StageCase {
    u32 mStage;
    const char* mpLayout;
    const char* mpObjSet;
    const char* mpRoute;
    const char* mpPhysics;
    const char* mpSegment;
    f32 mFloor;
    u32 mSoldiers, mCreatures, mProps;
};

constexpr StageCase kStageCases[] = {
    {0x223, "tool\\mission00\\s223", "tool\\mission00\\s220", "tool\\route\\route_0223", "havokdata\\havs223",
     "SoundN\\seg\\m00s223", -434.0f, 3, 1, 0},
    {0x104, "tool\\mission10\\s104", "tool\\mission10\\s100", "tool\\route\\route_0104", "havokdata\\havs104",
     "SoundN\\seg\\m01s104", kQuayFloor, 4, 2, 4},
};

ZeVector3 placeOfRecord(const rObjSet::Record& record) {
    return {record.mPosition[0], record.mPosition[1], record.mPosition[2]};
}

bool isInsideBox(const ZeVector3& p, const ZeVector3& lo, const ZeVector3& hi) {
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

/// Whether the faces hold ground within a metre under `p`.
bool standsOnGround(const std::vector<StageFace>& faces, const ZeVector3& p) {
    return facesMeetSegment(faces, p + ZeVector3(0, 50, 0), p - ZeVector3(0, 100, 0));
}

}  // namespace

TEST(StageData, eachStagesFilesLoadWithTheirReadersAndEveryoneStandsOnItsGroundInsideItsBounds) {
    GeneratedStageFiles files;
    for (const StageCase& c : kStageCases) {
        SCOPED_TRACE(c.mpLayout);
        const std::vector<StageFace> faces = stageFaces(c.mStage);
        // The script list: the models and collision it names load; the start stands on the ground inside
        // the bounds, which reach 1000 below the lowest floor.
        StageResource<rScrList> list(new rScrList);
        ASSERT_TRUE(files.load(*list, c.mpLayout, "rsl"));
        ZeVector3 start, boundsMin, boundsMax;
        u32 models = 0, collisions = 0, banks = 0;
        for (u32 i = 0; i < list->getEntryNum(); ++i) {
            rScrList::ScrListTable entry;
            if (!list->getEntry(i, entry))
                continue;
            const ZeVector3 para(f32(entry.mPara1), f32(entry.mPara2), f32(entry.mPara3));
            const std::string name = entry.mListName.c_str();
            if (entry.mType == 1) {
                StageModelReader model;
                EXPECT_TRUE(model.read(files.at(name, "mod"))) << name;
                ++models;
            } else if (entry.mType == 2) {
                StageResource<rCollision> collision(new rCollision);
                EXPECT_TRUE(files.load(*collision, name, "sbc")) << name;
                EXPECT_GT(collision->getPartNum(), 0u) << name;
                // Soldiers (mask 0x185000) and mechs (0x106000) alike stand on every triangle.
                for (u32 p = 0; p < collision->getPolygonNum(); ++p) {
                    const u32 attr = collision->getPolygons()[p].mAttr;
                    ASSERT_NE(attr & 0x185000u, 0u) << name << " triangle " << p;
                    ASSERT_NE(attr & 0x106000u, 0u) << name << " triangle " << p;
                }
                ++collisions;
            } else if (entry.mType == 9) {
                StageResource<rSoundRequest> bank(new rSoundRequest);
                EXPECT_TRUE(files.load(*bank, "SoundN\\se\\" + name, "srq")) << name;
                ++banks;
            }
            start = entry.mType == 5 ? para : start;
            boundsMin = entry.mType == 7 ? para : boundsMin;
            boundsMax = entry.mType == 8 ? para : boundsMax;
        }
        EXPECT_EQ(models, 2u) << "the stage and its sky";
        EXPECT_EQ(collisions, 1u);
        EXPECT_EQ(banks, 1u);
        EXPECT_EQ(boundsMin.y, c.mFloor - 1000.0f);
        EXPECT_TRUE(isInsideBox(start, boundsMin, boundsMax));
        EXPECT_TRUE(standsOnGround(faces, start));
        // A checkpoint's continue point, where a continue starts once it fired, stands on the ground too.
        StageResource<rAreaHitLayout> areas(new rAreaHitLayout);
        ASSERT_TRUE(files.load(*areas, c.mpLayout, "ahl"));
        u32 checkpoints = 0;
        for (u32 i = 0; i < areas->getInfoNum(); ++i) {
            const auto* area = areas->getInfo(i);
            if (!(area->mSuccess & 0x200))
                continue;
            ++checkpoints;
            EXPECT_TRUE(isInsideBox(area->mContinuePos, boundsMin, boundsMax)) << "area " << i;
            EXPECT_TRUE(standsOnGround(faces, area->mContinuePos)) << "area " << i;
        }
        EXPECT_EQ(checkpoints, 1u);

        // Its light timeline, fog zone and sound segments.
        StageResource<rScheduler> light(new rScheduler);
        ASSERT_TRUE(files.load(*light, std::string(c.mpLayout) + "scr", "sdl"));
        EXPECT_GT(light->getTrackNum(), 0u);
        StageResource<rSceneBoxLayout> fog(new rSceneBoxLayout);
        ASSERT_TRUE(files.load(*fog, c.mpLayout, "sbl"));
        EXPECT_EQ(fog->getInfoNum(), 1u);
        StageResource<rSoundSeg> segments(new rSoundSeg);
        ASSERT_TRUE(files.load(*segments, c.mpSegment, "seg"));
        EXPECT_EQ(segments->getInfoNum(), 2u);

        // The physics world's mesh, a material for each of its triangles.
        std::vector<u8>& image = files.at(c.mpPhysics, "hkx");
        cPhysicsPack pack;
        ASSERT_TRUE(pack.open(image.data(), u32(image.size()))) << pack.getError();
        ASSERT_EQ(pack.getBodyNum(0), 1u);
        const auto& mesh = pack.get<cPhysicsPack::Mesh>(pack.getBody(0, 0).mShape);
        EXPECT_EQ(files.at(c.mpPhysics, "hkm").size(), size_t(mesh.mTriangleNum) * 4);

        // Each enemy of the object set stands on the ground inside the bounds.
        StageResource<rObjSet> set(new rObjSet);
        ASSERT_TRUE(files.load(*set, c.mpObjSet, "osf"));
        EXPECT_EQ(set->getHmSetNum(), c.mSoldiers);
        EXPECT_EQ(set->getGhSetNum(), c.mCreatures);
        for (u32 i = 0; i < set->getHmSetNum(); ++i) {
            rObjSet::HmRecord soldier = {};
            ASSERT_TRUE(set->getTable(0).read(i * u32(sizeof(soldier)), soldier));
            const ZeVector3 at = placeOfRecord(soldier.mCommon);
            EXPECT_TRUE(isInsideBox(at, boundsMin, boundsMax)) << "soldier " << i;
            EXPECT_TRUE(standsOnGround(faces, at)) << "soldier " << i;
        }
        // A flier (class 0x0308) hovers inside the bounds with the ground below it; the others stand on it.
        for (u32 i = 0; i < set->getGhSetNum(); ++i) {
            rObjSet::Record creature = {};
            ASSERT_TRUE(set->getTable(2).read(i * u32(sizeof(creature)), creature));
            const ZeVector3 at = placeOfRecord(creature);
            if (creature.mCharGroup == 3 && creature.mCharId == 0x08) {
                EXPECT_TRUE(isInsideBox(at, boundsMin, boundsMax)) << "creature " << i;
                EXPECT_TRUE(facesMeetSegment(faces, at, at - ZeVector3(0, 4500, 0))) << "creature " << i;
                EXPECT_FALSE(standsOnGround(faces, at)) << "creature " << i;
            } else {
                EXPECT_TRUE(standsOnGround(faces, at)) << "creature " << i;
            }
        }
        // Each mech stands on the ground. An empty one waits for a rider; an enemy's runs its model's think
        // under the enemy controller with a soldier at its controls whom no group spawns on foot.
        for (u32 i = 0; i < set->getRgSetNum(); ++i) {
            SCOPED_TRACE(testing::Message() << "mech " << i);
            rObjSet::RgRecord mech = {};
            ASSERT_TRUE(set->getTable(1).read(i * u32(sizeof(mech)), mech));
            EXPECT_TRUE(standsOnGround(faces, placeOfRecord(mech.mCommon)));
            if (!mech.mCommon.mCtrlEnable) {
                EXPECT_EQ(mech.mCommon.mControlStatus, 0u);
                EXPECT_EQ(mech.mRider, -1);
                continue;
            }
            EXPECT_EQ(mech.mCommon.mControlStatus, 3u);
            EXPECT_EQ(mech.mCommon.mCtrlId, 0x08);
            EXPECT_EQ(mech.mCommon.mThinkId, 0x1A020000u | u32(mech.mCommon.mCharId) << 8);
            rObjSet::HmRecord pilot = {};
            ASSERT_GE(mech.mRider, 0);
            ASSERT_TRUE(set->getTable(0).read(u32(mech.mRider) * u32(sizeof(pilot)), pilot));
            EXPECT_EQ(pilot.mCommon.mCharGroup, 1);
            EXPECT_EQ(pilot.mCommon.mControlStatus, 3u);
            EXPECT_LT(pilot.mCommon.mGroupNo, 0) << "the pilot in no group";
        }
        // Each stage object stands in the open, and one with a brain has the stage-object controller
        // running its own brain (group 0x1B, the member's id and type).
        EXPECT_EQ(set->getOmSetNum(), c.mProps);
        for (u32 i = 0; i < set->getOmSetNum(); ++i) {
            SCOPED_TRACE(testing::Message() << "stage object " << i);
            rObjSet::Record prop = {};
            ASSERT_TRUE(set->getTable(3).read(i * u32(sizeof(prop)), prop));
            const ZeVector3 at = placeOfRecord(prop);
            EXPECT_TRUE(standsOnGround(faces, at));
            EXPECT_FALSE(facesMeetSegment(faces, at + ZeVector3(0, 20, 0), at + ZeVector3(0, 200, 0)));
            EXPECT_EQ(prop.mCharGroup, 6);
            if (prop.mCtrlEnable) {
                EXPECT_EQ(prop.mCtrlId, 0x20);
                EXPECT_EQ(prop.mThinkId, 0x1B060000u | u32(prop.mCharId) << 8 | prop.mCharType);
            }
        }
    }
}

TEST(StageData, theRouteGraphLeadsFromEachStagesStartToTheAreaThatClearsItsMission) {
    GeneratedStageFiles files;
    for (const StageCase& c : kStageCases) {
        SCOPED_TRACE(c.mpLayout);
        StageResource<rScrList> list(new rScrList);
        ASSERT_TRUE(files.load(*list, c.mpLayout, "rsl"));
        ZeVector3 start;
        for (u32 i = 0; i < list->getEntryNum(); ++i) {
            rScrList::ScrListTable entry;
            if (list->getEntry(i, entry) && entry.mType == 5)
                start = {f32(entry.mPara1), f32(entry.mPara2), f32(entry.mPara3)};
        }
        // The clear: the one area that sets bit 0x1 of mission word 7 (flag kind 15, bit 31).
        StageResource<rAreaHitLayout> areas(new rAreaHitLayout);
        ASSERT_TRUE(files.load(*areas, c.mpLayout, "ahl"));
        const rAreaHitLayout::LayoutData* goal = nullptr;
        for (u32 i = 0; i < areas->getInfoNum(); ++i) {
            const auto* area = areas->getInfo(i);
            if ((area->mSuccess & 0x40) && area->mSuccessFlag1Ctrl == 1 && area->mSuccessFlag1Kind == 15 &&
                area->mSuccessFlag1No == 31) {
                EXPECT_EQ(goal, nullptr) << "one goal";
                goal = area;
            }
        }
        ASSERT_NE(goal, nullptr);
        const ZeVector3 goalCentre((goal->mSetPos[0].x + goal->mSetPos[2].x) * 0.5f,
                                   goal->mPosY + goal->mHeight * 0.5f,
                                   (goal->mSetPos[0].z + goal->mSetPos[2].z) * 0.5f);
        StageResource<rRouteNode> route(new rRouteNode);
        ASSERT_TRUE(files.load(*route, c.mpRoute, "route"));
        ASSERT_GT(route->getNodeNum(), 0u);
        const auto nodeAt = [&](const ZeVector3& p) {
            for (u32 n = 0; n < route->getNodeNum(); ++n) {
                if (isInsideBox(p, route->getNode(n)->mMinPos, route->getNode(n)->mMaxPos))
                    return s32(n);
            }
            return -1;
        };
        const s32 from = nodeAt(start + ZeVector3(0, 1, 0)), to = nodeAt(goalCentre);
        ASSERT_GE(from, 0) << "a node holds the start";
        ASSERT_GE(to, 0) << "a node holds the goal";
        std::vector<bool> reached(route->getNodeNum());
        std::deque<u32> open = {u32(from)};
        reached[u32(from)] = true;
        while (!open.empty()) {
            const nodeData& node = *route->getNode(open.front());
            open.pop_front();
            for (u32 l = 0; l < node.mLinkNum; ++l) {
                const u32 next = node.mNodeLink[l].mLinkId;
                if (!reached[next])
                    reached[next] = true, open.push_back(next);
            }
        }
        EXPECT_TRUE(reached[u32(to)]) << "the goal's node from the start's";
    }
}

TEST(StageData, theQuaysGroundStandsAboveItsWaterOverASeabedAboveTheLowestFloor) {
    GeneratedStageFiles files;
    // Every node of the route lies on ground above the water; the seabed under the water lies above the
    // lowest floor.
    StageResource<rRouteNode> route(new rRouteNode);
    ASSERT_TRUE(files.load(*route, "tool\\route\\route_0104", "route"));
    for (u32 n = 0; n < route->getNodeNum(); ++n)
        EXPECT_GT(route->getNode(n)->mMinPos.y + 50.0f, kQuayWater) << "node " << n;
    const std::vector<StageFace> faces = stageFaces(0x104);
    const ZeVector3 offshore(0, 0, kQuayMinZ - 1000.0f);
    EXPECT_TRUE(facesMeetSegment(faces, offshore + ZeVector3(0, kQuayWater, 0),
                                 offshore + ZeVector3(0, kQuayFloor, 0)))
        << "the seabed between the water and the lowest floor";
    EXPECT_FALSE(facesMeetSegment(faces, offshore + ZeVector3(0, kQuayGround + 500.0f, 0),
                                  offshore + ZeVector3(0, kQuayWater, 0)))
        << "nothing to stand on above the water off the quay";
}

TEST(StageData, theQuaysAreasCueTheMissionsMessagesOnceEachUpTheStreetBetweenTheStartAndTheBeacon) {
    GeneratedStageFiles files;
    StageResource<rAreaHitLayout> areas(new rAreaHitLayout);
    ASSERT_TRUE(files.load(*areas, "tool\\mission10\\s104", "ahl"));
    // Each cue lies across the whole street, ahead of the last one, holds a soldier standing on the paving
    // and sends its number once.
    std::vector<u32> cues;
    f32 behind = kQuayStartZ;
    for (u32 i = 0; i < areas->getInfoNum(); ++i) {
        const auto* area = areas->getInfo(i);
        if (!(area->mSuccess & 0x1))
            continue;
        SCOPED_TRACE(area->mMessageNo);
        cues.push_back(area->mMessageNo);
        EXPECT_EQ(area->mSuccess, 0x1u) << "a message alone";
        EXPECT_EQ(area->mCheck & 0x2, 0u) << "without the action button";
        const f32 x0 = std::min(area->mSetPos[0].x, area->mSetPos[2].x),
                  x1 = std::max(area->mSetPos[0].x, area->mSetPos[2].x),
                  z0 = std::min(area->mSetPos[0].z, area->mSetPos[2].z),
                  z1 = std::max(area->mSetPos[0].z, area->mSetPos[2].z);
        EXPECT_LE(x0, kQuayMinX);
        EXPECT_GE(x1, kQuayMaxX);
        EXPECT_GT(z0, behind);
        EXPECT_LT(z1, kBeaconMinZ);
        EXPECT_LE(area->mPosY, kQuayGround);
        EXPECT_GE(area->mPosY + area->mHeight, kQuayGround + 180.0f);
        behind = z1;
    }
    EXPECT_EQ(cues, (std::vector<u32>{kQuaySnipersCue, kQuayBeaconCue}));
}

TEST(StageData, theQuaysEnemyMechComesOnlyOnceTheAreaBehindTheEmptyMechIsEnteredNearerItThanTheCreatures) {
    GeneratedStageFiles files;
    StageResource<rObjSet> set(new rObjSet);
    ASSERT_TRUE(files.load(*set, "tool\\mission10\\s100", "osf"));
    ASSERT_EQ(set->getRgSetNum(), 2u);
    rObjSet::RgRecord empty = {}, enemy = {};
    ASSERT_TRUE(set->getTable(1).read(0, empty));
    ASSERT_TRUE(set->getTable(1).read(u32(sizeof(enemy)), enemy));
    ASSERT_EQ(enemy.mCommon.mControlStatus, 3u);
    EXPECT_EQ(empty.mCommon.mGroupNo, 0) << "the empty mech at the stage's start";
    ASSERT_GT(enemy.mCommon.mGroupNo, 0) << "the enemy's in a set of its own";
    EXPECT_EQ(set->countEntries(1, enemy.mCommon.mGroupNo), 1u);

    StageResource<rAreaSetLayout> areas(new rAreaSetLayout);
    ASSERT_TRUE(files.load(*areas, "tool\\mission10\\s100", "asl"));
    ASSERT_EQ(areas->getInfoNum(), 1u);
    const auto& area = *areas->getInfo(0);
    EXPECT_EQ(area.mSuccess, 0x80u);
    EXPECT_EQ(s32(area.mObjSetNo), enemy.mCommon.mGroupNo);
    EXPECT_EQ(area.mObjSetCtrl, 0u) << "placed, not removed";
    EXPECT_TRUE(area.mPosY <= kQuayGround && kQuayGround <= area.mPosY + area.mHeight);
    f32 minX = area.mSetPos[0].x, maxX = minX, minZ = area.mSetPos[0].z, maxZ = minZ;
    for (const ZeVector3& corner : area.mSetPos) {
        minX = std::min(minX, corner.x), maxX = std::max(maxX, corner.x);
        minZ = std::min(minZ, corner.z), maxZ = std::max(maxZ, corner.z);
    }
    const auto isInside = [&](f32 x, f32 z) { return x >= minX && x <= maxX && z >= minZ && z <= maxZ; };
    // Play from the start runs up the street: neither the start, nor a soldier turned or knocked back a
    // little from it, nor the empty mech's place is in the area; straight behind the empty mech is.
    for (const f32 x : {0.0f, -300.0f, -1500.0f}) {
        EXPECT_FALSE(isInside(x, kQuayStartZ)) << x;
        EXPECT_FALSE(isInside(x, kQuayStartZ - 200.0f)) << x;
    }
    EXPECT_FALSE(isInside(kQuayMech.x, kQuayMech.z));
    const ZeVector3 entered = {kQuayMech.x, kQuayGround, maxZ};
    EXPECT_TRUE(isInside(entered.x, entered.z - 100.0f));

    // A mech backed in there is the enemy's nearest target by the weighing that favours creatures at 0.7
    // of their distance, unless one has come down near it: nearer than each creature where it is placed,
    // and than the flier anywhere at the height it hovers at.
    const ZeVector3 at = placeOfRecord(enemy.mCommon);
    const f32 toEntered = length(entered - at);
    for (u32 i = 0; i < set->getGhSetNum(); ++i) {
        rObjSet::Record creature = {};
        ASSERT_TRUE(set->getTable(2).read(i * u32(sizeof(creature)), creature));
        const ZeVector3 place = placeOfRecord(creature);
        EXPECT_LT(toEntered, 0.7f * length(place - at)) << "creature " << i;
        if (place.y > kQuayGround) {
            EXPECT_LT(toEntered, 0.7f * (place.y - kQuayGround)) << "creature " << i << " hovering anywhere";
        }
    }
}
