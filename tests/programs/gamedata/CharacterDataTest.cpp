/*
 * Checks that generated game data loads with the game's own readers and carries the joints, clips,
 * hit nodes, placements and materials these tests expect. A test that needs files calls a
 * generator through madeOnce and wraps the list in its own SoldierFiles, which finds bytes by
 * resource path and extension. The bytes then go through a memory stream into a reader object,
 * which is released after its checks; models go into SoldierModelData, which keeps vertices and
 * indices in plain arrays where the tests can decode them. The expected numbers are written out as
 * tables, mostly next to the loop that walks them. Within a test an ASSERT guards whatever a later
 * line indexes or dereferences, while an EXPECT lets the remaining checks run.
 */
#include "CharacterData.h"
#include "CreatureData.h"
#include "FlierData.h"
#include "GeneratedFiles.h"
#include "GharlFiles.h"
#include "HumanFiles.h"
#include "HumanMotions.h"
#include "MechData.h"
#include "ObjectFiles.h"
#include "OnlineStageData.h"
#include "PropData.h"
#include "RigantFiles.h"
#include "StageData.h"
#include "TrialStageData.h"
#include "WeaponData.h"
#include "ZeMemoryStream.h"
#include "cModelData.h"
#include "cPhysicsPack.h"
#include "rArchive.h"
#include "rCloth.h"
#include "rEffectSetDataList.h"
#include "rHavokConstraintLayout.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHit.h"
#include "rMotion.h"
#include "rMotionList.h"
#include "rObjAdj.h"
#include "rObjSet.h"
#include "rSoundPackage.h"
#include "rSoundRequest.h"
#include "rSoundWed.h"
#include "rTexture.h"
#include "sVelderEffect.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

/// Generated files by their resource path (backslashes) with the extension.
class SoldierFiles {
public:
    // Takes the list by value, so the path editing and the moves below work on a private copy and
    // the list held by the caller stays whole. The default set is the player's soldier, which is
    // why many tests create the object without an argument.
    explicit SoldierFiles(std::vector<DataFile> files = madeOnce(soldierFiles, DataFlavour::Dx10)) {
        for (DataFile& file : files) {
            // The prefix is cut by its length of 9 characters and not compared, so a generated
            // path must start with it. "nativePC/model/wp/wp01/wp01.mod" becomes
            // "model\wp\wp01\wp01.mod" once the slashes are turned, the form the lookups below
            // use.
            std::string path = file.mPath.substr(std::string("nativePC/").size());
            for (char& c : path) {
                if (c == '/')
                    c = '\\';
            }
            // If two files had the same path, the later one would replace the earlier one here
            // without notice.
            mFiles[path] = std::move(file.mBytes);
        }
    }
    /// The bytes of "<path>.<extension>"; empty when there is no such file.
    std::vector<u8>& at(const std::string& path, const char* extension) {
        // The lookup uses operator[], so asking for a path that is not there adds an empty entry
        // to the map, and this is why the method cannot be const. The reference stays valid
        // through later lookups, because std::map does not move its elements when it grows.
        return mFiles[path + "." + extension];
    }
    // Keys are compared character for character, so upper and lower case matter. The 0B shell's
    // model and motion are looked up under "sh0B" but its textures and collision under "sh0b"; a
    // changed letter on either side shows up as a file that does not load.
    std::map<std::string, std::vector<u8>> mFiles;
};

/// Loads `bytes` into `resource` with its own reader.
bool loadInto(cResource& resource, std::vector<u8>& bytes) {
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    // An empty vector is how a missing path arrives from SoldierFiles::at. The left operand turns
    // it into a plain failure before the reader is asked to parse zero bytes.
    return !bytes.empty() && resource.load(stream);
}

/// Loads the bank "SoundN\se\<bank>" of `files`, its package and its request table each with its own
/// reader, and gives the table's request count (0 when either does not load).
u32 expectBankLoads(SoldierFiles& files, const std::string& bank) {
    // The bank name is itself a path, with the last folder's name repeated as the file name:
    // "WP\WP_0100\WP_0100" gives "SoundN\se\WP\WP_0100\WP_0100", to which the two extensions are
    // added in turn.
    const std::string path = "SoundN\\se\\" + bank;
    auto* package = new rSoundPackage;
    const bool isPackage = loadInto(*package, files.at(path, "spc"));
    package->release();
    auto* requests = new rSoundRequest;
    const bool isTable = loadInto(*requests, files.at(path, "srq"));
    // The count is read while the table is still held and only when both loads succeeded. A broken
    // bank therefore gives 0, which also fails the caller's own comparison with the highest
    // request it needs.
    const u32 num = isPackage && isTable ? requests->getRecordNum() : 0;
    requests->release();
    // The expectations wait until both objects are released, and they do not end the function. A
    // bank that fails is reported by name, and a caller that loops over banks goes on to the next.
    EXPECT_TRUE(isPackage) << bank;
    EXPECT_TRUE(isTable) << bank;
    return num;
}

/// Loads the link-collision layout `name` of `files` with its reader: it holds one body.
void expectOneBodyLayout(SoldierFiles& files, const std::string& name) {
    auto* layout = new rHavokLinkCollisionLayout;
    // The extension is taken from the reader's own form record and not written out, so the lookup
    // follows the reader if that extension changes.
    EXPECT_TRUE(loadInto(*layout, files.at(name, rHavokLinkCollisionLayout::kForm.mpExtension))) << name;
    EXPECT_EQ(layout->getInfoNum(), 1u) << name;
    layout->release();
}

/// `expectOneBodyLayout` for the layouts of pieces 0 to `num` - 1, named by `pattern` from the number.
void expectPieceLayouts(SoldierFiles& files, const char* pattern, u32 num) {
    for (u32 i = 0; i < num; ++i) {
        // A pattern must take exactly one unsigned number. A name of 64 characters or more would
        // be cut off by snprintf and then looked up under the shortened path, so it would show as
        // a layout that fails to load.
        char name[64];
        std::snprintf(name, sizeof(name), pattern, i);
        expectOneBodyLayout(files, name);
    }
}

/// The model reader over a file without a device: no textures, techniques kept as they are, the vertex
/// block kept for reading back.
class SoldierModelData : public cModelData {
public:
    bool read(std::vector<u8>& bytes) {
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        // The same name is passed whichever model is read, so it says nothing about the file at
        // hand; a test that loops over models has to name the path in its own failure message.
        return readModel(stream, "hm00");
    }
    ~SoldierModelData() override { freeTables(); }
    // The raw bytes of vertex block 0. The tests step through them 32 bytes a vertex: three signed
    // 16-bit position values from byte 0, the palette slot at byte 8, its weight at byte 12 and
    // three colour bytes from byte 28. A change of the vertex layout has to be followed at each of
    // those places.
    std::vector<u8> mVertices;
    std::vector<u16> mIndices;

protected:
    // Null means there is no reason against loading, so the read can go ahead although the tests
    // have no device.
    const char* whyNotLoadable() const override { return nullptr; }
    cResource* takeTexture(const char*) override { return nullptr; }
    bool resolveTechniques(Material*, u32) override { return true; }
    // The size is in bytes. Blocks other than 0 are dropped, so what a file keeps in a further
    // block cannot be checked through this class. The data is copied, which lets the tests read it
    // after the reader is done with its own buffer.
    void createVertexBuffer(u32 block, const void* data, u32 size) override {
        if (block == 0)
            mVertices.assign(static_cast<const u8*>(data), static_cast<const u8*>(data) + size);
    }
    void createIndexBuffer(const void* data, u32 size) override {
        // The size is in bytes and an index takes two, so 12 bytes make 6 indices. The resize has
        // to come before the memcpy, which writes straight into the vector's storage.
        mIndices.resize(size / 2);
        std::memcpy(mIndices.data(), data, size);
    }
};

/// The bind-pose position of joint `joint`: its offsets added up its parents.
ZeVector3 bindPosition(const cModelData& model, u32 joint) {
    ZeVector3 pos;
    // The argument is an index into the joint table, not a joint number; where the two may differ,
    // the tests go through getJointMap first. Offsets are summed without any rotation: a joint at
    // (0, 5, 0) under a root at (0, 100, 0) lies at (0, 105, 0). The walk ends at kNoJoint, so the
    // parent links must not form a ring.
    for (u32 j = joint; j != cModelData::kNoJoint; j = model.getJoints()[j].mParent) {
        const f32* offset = model.getJoints()[j].mOffset;
        pos = pos + ZeVector3(offset[0], offset[1], offset[2]);
    }
    return pos;
}

/// The numbers of the joints that move vertices of `model`, each vertex's slot checked against its
/// primitive's palette; with `colours`, the vertices' colours too.
void collectSkinned(const SoldierModelData& model, std::set<u32>& skinned, std::set<u32>* colours = nullptr) {
    // The ASSERTs in here end only this helper, not the test that called it. Callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE so that they do not go on with half-filled sets.
    for (u32 p = 0; p < model.getPrimitiveNum(); ++p) {
        const cModelData::Primitive& primitive = model.getPrimitives()[p];
        ASSERT_LT(primitive.mPalette, model.getPaletteNum());
        const cModelData::Palette& palette = model.getPalettes()[primitive.mPalette];
        // mLastVertex is itself part of the primitive, hence the <=; with < the last vertex of
        // each primitive would go unchecked.
        for (u32 v = primitive.mFirstVertex; v <= primitive.mLastVertex; ++v) {
            const u8* vertex = model.mVertices.data() + v * 32;
            // The slot is checked before it indexes mJoint, since entries from mJointNum on do not
            // belong to the palette.
            ASSERT_LT(vertex[8], palette.mJointNum) << "vertex " << v;
            // Three steps lead to the number: byte 8 is a slot, the palette entry at that slot is
            // an index into the joint table, and that joint's mNo is the number the game's code
            // uses. Storing the index instead would mislead callers wherever a figure's numbers
            // and indices differ.
            skinned.insert(model.getJoints()[palette.mJoint[vertex[8]]].mNo);
            // Three bytes are packed into one value so that the set can count distinct colours:
            // 0x10, 0x20, 0x30 become 0x102030. Byte 31 is left out, so vertices that differ in it
            // alone count as one colour.
            if (colours)
                colours->insert(u32(vertex[28]) << 16 | u32(vertex[29]) << 8 | vertex[30]);
        }
    }
}

/// Expects the figure `model` of `files` to have the player's soldier's skeleton, joint for joint, with
/// vertices of other colours.
void expectSoldiersSkeletonInOwnColours(SoldierFiles& files, const char* model) {
    SCOPED_TRACE(model);
    // A second, default-made set supplies the player's soldier for the comparison, because the set
    // passed in holds the other figure's files.
    SoldierFiles player;
    SoldierModelData own, players;
    ASSERT_TRUE(own.read(files.at(model, "mod")));
    ASSERT_TRUE(players.read(player.at(cHumanFiles::kHm00Model, "mod")));
    // The counts have to match before the loop, which uses one index for both joint tables.
    ASSERT_EQ(own.getJointNum(), players.getJointNum());
    // The joints are compared as raw bytes, so a difference in any field counts, down to the last
    // bit of an offset. Near-equal skeletons do not pass.
    for (u32 j = 0; j < own.getJointNum(); ++j)
        EXPECT_EQ(std::memcmp(&own.getJoints()[j], &players.getJoints()[j], sizeof(cModelData::Joint)), 0)
            << j;
    // Equal sizes are required first. Vectors of different length are unequal whatever they hold,
    // and the check after this one would then pass without saying anything about the contents.
    ASSERT_EQ(own.mVertices.size(), players.mVertices.size());
    EXPECT_NE(own.mVertices, players.mVertices) << "other colours";
}

}  // namespace

TEST(CharacterData, theSoldiersFigureHoldsEveryJointTheCodeAsksForInOnePaletteInThreeColoursAtLeast) {
    SoldierFiles files;
    SoldierModelData model;
    ASSERT_TRUE(model.read(files.at(cHumanFiles::kHm00Model, "mod")));
    ASSERT_EQ(model.getJointNum(), u32(kHumanJointNum));
    // Feet, upper-body entry, eye, hands, the two weapon holders and the cloth chain, each by its number.
    for (u32 number : {3u, 6u, 7u, 10u, 19u, 20u, 28u, 29u, 30u, 31u})
        EXPECT_EQ(model.getJointMap()[number], number) << number;
    // With a single palette that covers the whole skeleton, the slot of any vertex can be checked
    // against kHumanJointNum further down, with no need to look up a palette per primitive.
    ASSERT_EQ(model.getPaletteNum(), 1u);
    EXPECT_EQ(model.getPalettes()[0].mJointNum, u32(kHumanJointNum));
    // Standing on the ground: feet near the floor, the eye at a head's height, the right hand on the right
    // (-x, facing +z).
    EXPECT_LT(bindPosition(model, kHumanRightFoot).y, 10.0f);
    // The joint constants are handed to bindPosition as table indices, without a trip through
    // getJointMap. That works because the loop above has shown number and index to be the same for
    // the joints the code asks for by number.
    EXPECT_GT(bindPosition(model, kHumanEye).y, 150.0f);
    EXPECT_LT(bindPosition(model, kHumanRightHand).x, 0.0f);
    EXPECT_GT(bindPosition(model, kHumanLeftHand).x, 0.0f);

    // The checks that follow look at primitive 0 and material 0 alone. A second primitive would
    // slip past them, so the count is fixed here.
    ASSERT_EQ(model.getPrimitiveNum(), 1u);
    const cModelData::Primitive& primitive = model.getPrimitives()[0];
    ASSERT_EQ(model.getMaterials()[0].getVertexKind(), 5u);
    // The stride has to be 32 before the loop decodes vertices at v * 32, and the next check ties
    // the byte count to it: 100 vertices must come as 3200 bytes, so the last one read lies inside
    // the array.
    ASSERT_EQ(primitive.mStride[0], 32u);
    ASSERT_EQ(model.mVertices.size(), size_t(model.getVertexNum()) * 32);
    std::set<u32> colours;
    for (u32 v = 0; v < model.getVertexNum(); ++v) {
        const u8* vertex = model.mVertices.data() + v * 32;
        EXPECT_LT(vertex[8], kHumanJointNum) << "vertex " << v;
        EXPECT_EQ(vertex[12], 255) << "bound whole to one joint";
        // The colour is packed as in collectSkinned, so the set's size is the number of distinct
        // colours on the figure.
        colours.insert(u32(vertex[28]) << 16 | u32(vertex[29]) << 8 | vertex[30]);
    }
    EXPECT_GE(colours.size(), 3u);
    // The one primitive must draw the whole index buffer, and no index may point past its last
    // vertex.
    EXPECT_EQ(primitive.mIndexNum, u32(model.mIndices.size()));
    for (u16 index : model.mIndices)
        EXPECT_LE(index, primitive.mLastVertex);
}

TEST(CharacterData, everyFiguresJointsReachEveryCornerBoundToThemSoThatTheUnitsBoundsHoldTheWholeFigure) {
    // The unit's bounds are its joints' positions widened by their bound radii: a joint whose radius
    // misses its corners lets the view cull what it still sees (the stage's one joint at the origin).
    const struct {
        const char* mpName;
        std::vector<DataFile> mFiles;
    } sets[] = {{"stage", madeOnce(stageFiles, DataFlavour::Dx10)},
                {"trial stage", madeOnce(trialStageFiles, DataFlavour::Dx10)},
                {"soldier", madeOnce(soldierFiles, DataFlavour::Dx10)},
                {"enemy soldier", madeOnce(enemySoldierFiles, DataFlavour::Dx10)},
                {"clawed creature", madeOnce(clawedCreatureFiles, DataFlavour::Dx10)},
                {"light mech", madeOnce(lightMechFiles, DataFlavour::Dx10)},
                {"flier", madeOnce(flierFiles, DataFlavour::Dx10)},
                {"weapons", madeOnce(weaponFiles, DataFlavour::Dx10)},
                {"arena", madeOnce(arenaFiles, DataFlavour::Dx10)},
                {"online soldier", madeOnce(onlineSoldierFiles, DataFlavour::Dx10)},
                {"online weapons", madeOnce(onlineWeaponFiles, DataFlavour::Dx10)}};
    for (const auto& set : sets) {
        // The bytes are copied out of the table into a map for this one set, so paths that occur
        // in two sets do not hide one another.
        SoldierFiles files(set.mFiles);
        u32 figures = 0;
        for (auto& [path, bytes] : files.mFiles) {
            if (!path.ends_with(".mod"))
                continue;
            SoldierModelData model;
            ASSERT_TRUE(model.read(bytes)) << path;
            // A model without joints has no joint bounds to check and is passed over. The count of
            // figures makes sure that a set does not pass merely because all its models were
            // skipped or none was found.
            if (model.getJointNum() == 0)
                continue;
            ++figures;
            const ZeVector4& origin = model.getBoxOrigin();
            const ZeVector4& size = model.getBoxSize();
            // The farthest any vertex lies outside its joint's radius, past the quantisation's step.
            f32 beyond = 0.0f;
            u32 farVertex = 0;
            for (u32 p = 0; p < model.getPrimitiveNum(); ++p) {
                const cModelData::Primitive& primitive = model.getPrimitives()[p];
                const cModelData::Palette& palette = model.getPalettes()[primitive.mPalette];
                for (u32 v = primitive.mFirstVertex; v <= primitive.mLastVertex; ++v) {
                    // The base vertex is added here because a primitive's first and last vertex
                    // count from it. Widening to size_t first keeps the sum and the product out of
                    // 32-bit arithmetic.
                    const u8* vertex = model.mVertices.data() + (size_t(primitive.mBaseVertex) + v) * 32;
                    s16 quantised[3];
                    // The position is copied out with memcpy because the byte array gives no
                    // promise of alignment for 16-bit reads.
                    std::memcpy(quantised, vertex, sizeof(quantised));
                    // A stored value of 0 lies at the box's origin and 32767 at origin plus size.
                    // With an origin of -50 and a size of 100, a stored 16384 comes out at about
                    // 0. The same mapping is applied to each axis with its own origin and size.
                    const ZeVector3 at(origin.x + size.x * f32(quantised[0]) / 32767.0f,
                                       origin.y + size.y * f32(quantised[1]) / 32767.0f,
                                       origin.z + size.z * f32(quantised[2]) / 32767.0f);
                    const u32 joint = palette.mJoint[vertex[8]];
                    // The distance from the joint less its radius is positive only outside the
                    // sphere: a vertex 12 from a joint of radius 10 gives 2, one inside gives a
                    // negative value and leaves `beyond` at 0. Just the worst vertex is kept, so a
                    // bad figure yields one message instead of thousands.
                    const f32 out =
                        length(at - bindPosition(model, joint)) - model.getJoints()[joint].mRadius;
                    if (out > beyond)
                        beyond = out, farVertex = v;
                }
            }
            // The allowance is one unit plus one quantisation step along the box's diagonal, as a
            // decoded corner can sit slightly off the one the radius was worked out from. A box
            // with a diagonal of 3276.7 adds 0.1 and so allows 1.1.
            EXPECT_LE(beyond, 1.0f + length(ZeVector3(size.x, size.y, size.z)) / 32767.0f)
                << set.mpName << " " << path << " vertex " << farVertex;
        }
        EXPECT_GT(figures, 0u) << set.mpName;
    }
}

TEST(CharacterData, eachMotionBankHasAClipForEveryNumberAndTheGaitsAndTheRollMoveOnlyThroughTheirRootTrack) {
    SoldierFiles files;
    const struct {
        const char* mpPath;
        // A clip listed here must carry a root track and travel by step times frames; a clip that
        // is not listed must have no base travel at all. An empty list therefore demands that the
        // entire bank stays in place.
        std::vector<std::pair<u32, f32>> mGaits;  // clip, root travel per frame
        // kHumanBankClipNum stands for none: clip numbers stay below it, so the comparison with
        // mRoll never holds and the gaits of that bank must loop.
        u32 mRoll;                                // the clip that moves once without looping, or none
    } banks[] = {{cHumanFiles::kHm00Motion,
                  {{4, kHumanWalkStep},
                   {5, kHumanWalkStep},
                   {6, kHumanWalkStep},
                   {26, kHumanWalkStep},
                   {27, kHumanWalkStep},
                   {28, kHumanWalkStep},
                   {8, kHumanRunStep},
                   {9, kHumanRunStep},
                   {10, kHumanRunStep},
                   {29, kHumanRunStep},
                   {30, kHumanRunStep},
                   {31, kHumanRunStep},
                   {42, kHumanRollStep}},
                  42},
                 {cHumanFiles::kMotionPaths[0],
                  {{4, kHumanCrouchWalkStep},
                   {5, kHumanCrouchWalkStep},
                   {6, kHumanCrouchWalkStep},
                   {8, kHumanCrouchRunStep},
                   {9, kHumanCrouchRunStep},
                   {10, kHumanCrouchRunStep}},
                  kHumanBankClipNum},
                 {cHumanFiles::kMotionPaths[1], {}, kHumanBankClipNum},
                 {cHumanFiles::kMotionPaths[2], {}, kHumanBankClipNum}};
    for (const auto& bank : banks) {
        SCOPED_TRACE(bank.mpPath);
        auto* list = new rMotionList;
        ASSERT_TRUE(loadInto(*list, files.at(bank.mpPath, "lmt")));
        ASSERT_EQ(list->getMotionNum(), kHumanBankClipNum);
        // The pairs go into a map so that each clip number can be looked up while the loop walks
        // the bank in order.
        std::map<u32, f32> gaits(bank.mGaits.begin(), bank.mGaits.end());
        for (u32 i = 0; i < kHumanBankClipNum; ++i) {
            const rMotionList::Motion* clip = list->getMotion(i);
            // A bank may give null for a number without a clip, so this is what proves there are
            // no gaps. It also guards the dereferences below.
            ASSERT_NE(clip, nullptr) << i;
            ASSERT_GT(clip->getFrameNum(), 0u) << i;
            u32 rootTracks = 0;
            for (u32 t = 0; t < clip->getTrackNum(); ++t) {
                const rMotion::Track& track = *clip->mpTracks[t].mpRecord;
                EXPECT_LT(track.mJointNo, kHumanJointNum) << i;
                if (track.mUsage == rMotion::UsageRootTranslation) {
                    ++rootTracks;
                    // A loop's travel ends where it goes on from (its start), the base translation carrying
                    // it across the loop; a clip played once ends on its whole travel.
                    EXPECT_FLOAT_EQ(track.mEnd[2],
                                    clip->getLoopFrame() < 0 ? clip->mpHeader->mBaseTrans[2] : 0.0f)
                        << i;
                }
            }
            const auto gait = gaits.find(i);
            // Exact comparison with 0 is meant: a clip that is no gait may not drift by even a
            // small amount, since its base translation would move the figure.
            if (gait == gaits.end()) {
                EXPECT_EQ(clip->mpHeader->mBaseTrans[2], 0.0f) << i << " stays in place";
                continue;
            }
            EXPECT_EQ(rootTracks, 1u) << i;
            // A loop frame of 0 sends the clip back to its first frame and -1 lets it end. The
            // roll is listed among the gaits because it travels, but it must not loop.
            EXPECT_EQ(clip->getLoopFrame(), i == bank.mRoll ? -1 : 0)
                << i << (i == bank.mRoll ? " once" : " loops");
            // The whole travel is the step times the frame count: a step of 2 over 30 frames needs
            // a base translation of 60. If a clip's length changes, its translation has to change
            // with it, or the feet slide.
            EXPECT_FLOAT_EQ(clip->mpHeader->mBaseTrans[2], gait->second * f32(clip->getFrameNum())) << i;
        }
        list->release();
    }
}

TEST(CharacterData, theStancesAndGaitsMayBeCutShortByAnyActionOverTheirWholeLengthAndTheOneShotClipsPlayOut) {
    SoldierFiles files;
    const struct {
        const char* mpPath;
        u32 mClip;
        // True for clips any action may interrupt from first frame to last; false for clips that
        // must carry no cancel entry and so run to their end.
        bool mIsFree;
    } cases[] = {
        {cHumanFiles::kHm00Motion, 0, true},       {cHumanFiles::kHm00Motion, 4, true},
        {cHumanFiles::kHm00Motion, 8, true},       {cHumanFiles::kHm00Motion, 176, true},
        {cHumanFiles::kMotionPaths[0], 0, true},   {cHumanFiles::kMotionPaths[0], 4, true},
        {cHumanFiles::kMotionPaths[1], 240, true}, {cHumanFiles::kHm00Motion, 42, false},
        {cHumanFiles::kHm00Motion, 16, false},     {cHumanFiles::kHm00Motion, 114, false},
        {cHumanFiles::kHm00Motion, 116, false},    {cHumanFiles::kHm00Motion, 105, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mpPath) + " clip " + std::to_string(c.mClip));
        auto* list = new rMotionList;
        ASSERT_TRUE(loadInto(*list, files.at(c.mpPath, "lmt")));
        const rMotionList::Motion* clip = list->getMotion(c.mClip);
        ASSERT_NE(clip, nullptr);
        // The mask starts full and is ANDed with each entry, so a bit survives only if every entry
        // has it: 0xF0000000 and then 0x70000000 leaves 0x70000000, which fails. With no entries
        // at all the mask stays full, but `frames` stays 0 and the length check below catches
        // that.
        u32 frames = 0, cancels = 0xF0000000;
        for (u32 e = 0; e < clip->mpHeader->mSequence[0].mEntryNum; ++e) {
            frames += clip->mpSequence[0][e].mLength;
            cancels &= clip->mpSequence[0][e].mFlags;
        }
        if (c.mIsFree) {
            EXPECT_EQ(cancels, 0xF0000000u) << "the four cancel levels";
            EXPECT_GE(frames, clip->getFrameNum()) << "over every frame";
        } else {
            // The number of entries is checked, not their flags, so a one-shot clip may hold no
            // entry of any kind in its first sequence.
            EXPECT_EQ(clip->mpHeader->mSequence[0].mEntryNum, 0u) << "no cancel level";
        }
        list->release();
    }
}

TEST(CharacterData, theRideBanksBoardingsPlayOnceSoThatABoardingEndsWhileTheSeatAndTheRidePosesLoop) {
    SoldierFiles files;
    auto* list = new rMotionList;
    ASSERT_TRUE(loadInto(*list, files.at(cHumanFiles::kMotionPaths[2], "lmt")));  // bank 8
    // 2061 and 2062 board from either side, 2067 a kneeling mech; 2048 is the seat, 2049-2056 the walks'.
    const struct {
        // The clip is the motion number less 2048, which is bank 8 times 256: 2061 is clip 13,
        // 2062 is 14, 2067 is 19 and the seat 2048 is 0.
        u32 mClip;
        bool mIsLoop;
    } cases[] = {{13, false}, {14, false}, {19, false}, {0, true}, {1, true}, {5, true}};
    for (const auto& c : cases) {
        const rMotionList::Motion* clip = list->getMotion(c.mClip);
        ASSERT_NE(clip, nullptr) << c.mClip;
        // A boarding that looped would have no end for the code to wait for, and a seat or ride
        // pose that did not loop would run out while the rider is still mounted.
        EXPECT_EQ(clip->getLoopFrame(), c.mIsLoop ? 0 : -1) << c.mClip;
    }
    list->release();
}

TEST(CharacterData, theClothPushApartHitAndRagdollFilesLoadOverTheFiguresJoints) {
    SoldierFiles files;
    auto* cloth = new rCloth;
    // The cloth file lies beside the model under the same path and differs in its extension only.
    // The push-apart and hit files likewise share one collision path.
    ASSERT_TRUE(loadInto(*cloth, files.at(cHumanFiles::kHm00Model, "cdf")));
    ASSERT_EQ(cloth->getChainNum(), 1u);
    // The chain must be two joints long, and the length is settled before the first entry of its
    // joint list is read.
    ASSERT_EQ(cloth->getChain(0)->mJointNum, 2u);
    EXPECT_EQ(cloth->getChain(0)->getJoints()[0], u32(kHumanTail));
    cloth->release();

    auto* adjust = new rObjAdj;
    ASSERT_TRUE(loadInto(*adjust, files.at(cHumanFiles::kHm00Collision, "oba")));
    EXPECT_EQ(adjust->getNodeNum(), 1u);
    adjust->release();
    auto* hit = new rHit;
    ASSERT_TRUE(loadInto(*hit, files.at(cHumanFiles::kHm00Collision, "hit")));
    ASSERT_EQ(hit->getNodeNum(), 6u);
    for (u32 i = 0; i < hit->getNodeNum(); ++i) {
        const rVelderTree::Node* node = hit->getNode(i);
        ASSERT_NE(node, nullptr);
        // getNode gives the tree's base node, so the cast is needed to reach mType, which belongs
        // to the hit file's own node type. The null check has to come before it.
        EXPECT_EQ(static_cast<const rHit::Node*>(node)->mType, 1) << "damage node " << i;
        EXPECT_GE(node->mJnt0, 0);
        EXPECT_LT(node->mJnt1, s8(kHumanJointNum));
    }
    hit->release();

    auto* ragdoll = new rHavokConstraintLayout;
    ASSERT_TRUE(
        loadInto(*ragdoll, files.at(cHumanFiles::kRagdoll, rHavokConstraintLayout::kForm.mpExtension)));
    ASSERT_EQ(ragdoll->getInfoNum(), 11u);
    // The order of the bodies matters: a parent has to stand earlier in the list than the body
    // that hangs from it. The parent is compared as u32, so -1 would turn into 4294967295 and fail
    // for any body but the first, which has to be free of a constraint instead.
    for (u32 i = 0; i < ragdoll->getInfoNum(); ++i) {
        const auto& body = *ragdoll->getInfo(i);
        EXPECT_LT(body.mReference, s8(kHumanJointNum)) << i;
        EXPECT_GT(body.mMass, 0.0f) << i;
        // Every body but the first hangs from one before it.
        if (i == 0)
            EXPECT_EQ(body.mConstraint, u32(rHavokConstraintLayout::ConstraintNone));
        else
            EXPECT_LT(u32(body.mParent), i) << i;
    }
    ragdoll->release();
}

/// Whether `bytes` is an archive of one entry: the effect list at `path`, which its reader loads.
void expectEffectArchive(std::vector<u8>& bytes, const char* path) {
    SCOPED_TRACE(path);
    // Eight header bytes and one entry are the least the copies below read, so a shorter or
    // missing file has to stop here.
    ASSERT_GE(bytes.size(), 8u + sizeof(rArchive::Entry));
    u32 magic;
    u16 version, count;
    // The header is read field by field: four bytes of magic, two of version at byte 4 and two of
    // count at byte 6, with the entries starting at byte 8. memcpy is used because the bytes carry
    // no alignment for wider reads.
    std::memcpy(&magic, bytes.data(), 4);
    std::memcpy(&version, bytes.data() + 4, 2);
    std::memcpy(&count, bytes.data() + 6, 2);
    EXPECT_EQ(magic, 0x00435241u);
    EXPECT_EQ(version, 7u);
    // The count is asserted because only the entry at byte 8 is read; with 0 entries those bytes
    // would be something else.
    ASSERT_EQ(count, 1u);
    rArchive::Entry entry;
    std::memcpy(&entry, bytes.data() + 8, sizeof(entry));
    EXPECT_STREQ(entry.mName, path);
    // The class id is compared with the one the reader's class record gives, so the archive and
    // the class cannot drift apart unseen.
    EXPECT_EQ(entry.mClassId, rEffectSetDataList::sClassRecord.getId());
    // The sum is formed in 64 bits. In 32 bits an offset of 0xFFFFFFFF plus a size of 2 would wrap
    // to 1 and pass, and uncompress would then read far outside the archive.
    ASSERT_LE(u64(entry.mOffset) + entry.mPackedSize, bytes.size());
    std::vector<u8> list(entry.getUnpackedSize());
    // uncompress reads this variable as the room in the buffer and writes the real length back. If
    // the entry states too small an unpacked size, the call fails with an error code instead of
    // writing past the vector.
    uLongf size = uLongf(list.size());
    ASSERT_EQ(uncompress(list.data(), &size, bytes.data() + entry.mOffset, entry.mPackedSize), Z_OK);
    auto* effect = new rEffectSetDataList;
    EXPECT_TRUE(loadInto(*effect, list));
    EXPECT_EQ(effect->getSetDataNum(), 1u);
    effect->release();
}

TEST(CharacterData, theOnlineSoldierHasTheSoldiersSkeletonInItsOwnColoursATextureForEachPatternAndItsBanks) {
    SoldierFiles online(madeOnce(onlineSoldierFiles, DataFlavour::Dx10));
    expectSoldiersSkeletonInOwnColours(online, cHumanFiles::kHm60Model);
    // The four patterns' textures, each of one colour of its own.
    std::set<u32> colours;
    for (const char* texture : cHumanFiles::kHm60Textures) {
        std::vector<u8>& bytes = online.at(texture, "tex");
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        rTexture::FileLayout layout;
        ASSERT_TRUE(rTexture::readLayout(stream, 0, 0, layout)) << texture;
        EXPECT_EQ(layout.mKind, u32(rTexture::Kind2D)) << texture;
        u32 texel = 0;
        // The last four bytes of the file serve as a sample of the texture. One texel is enough
        // because each texture is of a single colour; two patterns of the same colour would leave
        // three values in the set, not four.
        std::memcpy(&texel, bytes.data() + bytes.size() - 4, 4);
        colours.insert(texel);
    }
    EXPECT_EQ(colours.size(), 4u);
    auto* list = new rMotionList;
    EXPECT_TRUE(loadInto(*list, online.at(cHumanFiles::kHm01Motion, "lmt")));
    EXPECT_EQ(list->getMotionNum(), kHumanBankClipNum);
    list->release();
    for (const char* bank : {cHumanFiles::kHm60Bank, cHumanFiles::kHm60FootBank}) {
        // The returned count is not used here: the helper's own expectations report a package or
        // table that does not load.
        expectBankLoads(online, bank);
    }
}

TEST(CharacterData, theOnlineCasingAndTheGrenadesOnlineShellsModelsAndBanksLoadWithTheirReaders) {
    SoldierFiles files(madeOnce(onlineWeaponFiles, DataFlavour::Dx10));
    for (const char* model :
         {"model\\om\\om8224\\om8224", "model\\sh\\sh18\\sh18", "model\\sh\\sh19\\sh19"}) {
        SoldierModelData read;
        // A model that cannot be read stops the test at once, whereas a bank that fails below is
        // only recorded and the remaining banks are still tried.
        ASSERT_TRUE(read.read(files.at(model, "mod"))) << model;
        EXPECT_EQ(read.getJointNum(), 1u) << model;
    }
    for (const char* bank :
         {"SH\\SH_0818\\SH_0818", "WP\\WP_0818\\WP_0818", "MT\\MT_HAVOK_WP_0818\\MT_HAVOK_WP_0818",
          "SH\\SH_0819\\SH_0819", "WP\\WP_0819\\WP_0819", "MT\\MT_HAVOK_WP_0819\\MT_HAVOK_WP_0819"}) {
        expectBankLoads(files, bank);
    }
}

TEST(CharacterData, everyEffectListOfTheSoldiersAndTheWeaponsIsAOneEntryArchiveOfItsListAtItsOwnPath) {
    const struct {
        std::vector<DataFile> mFiles;
        std::vector<u32> mIds;
        // The count is written out on purpose. The loop below walks whatever ids the list gives,
        // so an effect dropped from both the list and the files would go unnoticed without a fixed
        // number to compare with.
        size_t mCount;
    } cases[] = {{madeOnce(soldierFiles, DataFlavour::Dx10), soldierEffectIds(), 33},
                 {madeOnce(weaponFiles, DataFlavour::Dx10), weaponEffectIds(), 69},
                 {madeOnce(enemySoldierFiles, DataFlavour::Dx10), enemySoldierEffectIds(), 3},
                 {madeOnce(onlineSoldierFiles, DataFlavour::Dx10),
                  {std::begin(cHumanFiles::kHm60Effects), std::end(cHumanFiles::kHm60Effects)},
                  7},
                 {madeOnce(onlineWeaponFiles, DataFlavour::Dx10), onlineWeaponEffectIds(), 18},
                 {madeOnce(quayPropFiles, DataFlavour::Dx10), quayPropEffectIds(), 5}};
    for (const auto& c : cases) {
        SoldierFiles files(c.mFiles);
        EXPECT_EQ(c.mIds.size(), c.mCount);
        for (u32 id : c.mIds) {
            // The path of an id comes from the game's own table, and a null means the table does
            // not know the id. It has to be caught before the path is joined to a string below.
            const char* path = sVelderEffect::getFilePath(id);
            ASSERT_NE(path, nullptr) << std::hex << id;
            // The same path is used twice: with "arcXml\" before it and ".arc" after it as the
            // name of the archive, and unchanged as the name of the entry inside. A failed archive
            // ends the helper only, so the next ids are still checked.
            expectEffectArchive(files.at(std::string("arcXml\\") + path, "arc"), path);
        }
    }
}

TEST(CharacterData, theWeaponsModelsHoldTheJointsTheirCodeMovesAndTheirHitDataAndBanksLoad) {
    SoldierFiles files(madeOnce(weaponFiles, DataFlavour::Dx10));
    const struct {
        const char* mpPath;
        u32 mJointNum;
    } models[] = {
        {"model\\wp\\wp01\\wp01", 3},      // grip, muzzle 1, ejection port
        {"model\\wp\\wp00\\wp00", 20},     // 16 rope points, 4 claws
        {"model\\om\\om8201\\om8201", 1},  // the debris pieces
        {"model\\om\\om8206\\om8206", 1}, {"model\\om\\om8202\\om8202", 1}, {"model\\sh\\sh17\\sh17", 1},
        {"model\\om\\om7000\\om7000", 1}};  // the energy a fallen enemy leaves
    for (const auto& m : models) {
        SoldierModelData model;
        ASSERT_TRUE(model.read(files.at(m.mpPath, "mod"))) << m.mpPath;
        // The joint count is compared exactly, because the weapon's code picks joints by position.
        // A joint more or less would shift what the muzzle, the port or the rope points mean.
        EXPECT_EQ(model.getJointNum(), m.mJointNum) << m.mpPath;
        EXPECT_GT(model.getVertexNum(), 0u) << m.mpPath;
    }
    auto* hit = new rHit;
    ASSERT_TRUE(loadInto(*hit, files.at("collision\\wp\\wp01\\wp01", "hit")));
    EXPECT_EQ(hit->getNodeNum(), 1u);
    hit->release();
    for (const char* bank : {"WP\\WP_0100\\WP_0100", "WP\\WP_0300\\WP_0300", "WP\\WP_0000\\WP_0000",
                             "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", "SH\\SH_0403\\SH_0403"}) {
        // These banks must hold exactly kBankRequestNum requests, a stricter demand than the lower
        // limits other tests set from the highest request that is played.
        EXPECT_EQ(expectBankLoads(files, bank), u32(kBankRequestNum)) << bank;
    }
}

TEST(CharacterData, theGrenadesShellsModelsBanksBodiesMineTexturesAndMotionsLoadWithTheirReaders) {
    SoldierFiles files(madeOnce(weaponFiles, DataFlavour::Dx10));
    for (const char* shell : {"model\\sh\\sh01\\sh01", "model\\sh\\sh14\\sh14", "model\\sh\\sh16\\sh16",
                              "model\\sh\\sh08\\sh08", "model\\sh\\sh0B\\sh0B"}) {
        SoldierModelData model;
        ASSERT_TRUE(model.read(files.at(shell, "mod"))) << shell;
        EXPECT_EQ(model.getJointNum(), 1u) << shell;
        EXPECT_GT(model.getVertexNum(), 0u) << shell;
    }
    for (const char* bank :
         {"WP\\WP_0801\\WP_0801", "WP\\WP_0808\\WP_0808", "WP\\WP_080B\\WP_080B", "WP\\WP_0814\\WP_0814",
          "WP\\WP_0816\\WP_0816", "SH\\SH_0108\\SH_0108", "SH\\SH_0808\\SH_0808", "SH\\SH_0B08\\SH_0B08",
          "SH\\SH_AE00\\SH_AE00", "MT\\MT_HAVOK_WP_0814\\MT_HAVOK_WP_0814",
          "MT\\MT_HAVOK_WP_0816\\MT_HAVOK_WP_0816", "MT\\MT_HAVOK_WP_0808\\MT_HAVOK_WP_0808",
          "MT\\MT_HAVOK_WP_080B\\MT_HAVOK_WP_080B"}) {
        expectBankLoads(files, bank);
    }
    for (const char* body : {"ShMod01_Heavy", "ShMod01_Disc", "ShMod01_Plasma"}) {
        // The folder is joined to the bare name here, and the helper adds the extension and checks
        // that the layout holds a single body.
        expectOneBodyLayout(files, std::string("tool\\Havok\\LinkCollision\\") + body);
    }
    for (const char variant : {'A', 'B', 'C', 'D'}) {
        // The variant letter is appended to the common name, so 'A' gives "sh0b_BM-01_A". The
        // layout is then read straight from the stream, with no texture object involved.
        std::vector<u8>& bytes = files.at(std::string("model\\sh\\sh0b\\sh0b_BM-01_") + variant, "tex");
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        rTexture::FileLayout layout;
        EXPECT_TRUE(rTexture::readLayout(stream, 0, 0, layout)) << variant;
    }
    auto* motions = new rMotionList;
    EXPECT_TRUE(loadInto(*motions, files.at("motion\\sh\\sh0B\\sh0B", "lmt")));
    EXPECT_GT(motions->getMotionNum(), 0u);
    motions->release();
    auto* pushApart = new rObjAdj;
    EXPECT_TRUE(loadInto(*pushApart, files.at("collision\\sh\\sh0b\\sh0b", "oba")));
    pushApart->release();
}

TEST(CharacterData, theEnemySoldierHasTheSoldiersSkeletonInItsOwnColoursItsTwoBanksHitDataAndFiveVoices) {
    SoldierFiles enemy(madeOnce(enemySoldierFiles, DataFlavour::Dx10));
    expectSoldiersSkeletonInOwnColours(enemy, cHumanFiles::kHm40Model);

    for (u32 bank = 0; bank < 2; ++bank) {
        auto* list = new rMotionList;
        EXPECT_TRUE(loadInto(*list, enemy.at(cHumanFiles::kHm40Motions[bank], "lmt"))) << bank;
        EXPECT_EQ(list->getMotionNum(), kHumanBankClipNum) << bank;
        // Bank 1 alone has the enemy's own deaths, so the clip checks apply to it and bank 0 is
        // checked for its clip count only.
        if (bank == 1) {
            // Its own deaths fall once onto its back; the hit it replays before one stays still.
            for (u32 death : {103, 104, 105, 106, 107, 121, 127, 128}) {
                const rMotionList::Motion* clip = list->getMotion(death);
                ASSERT_NE(clip, nullptr) << death;
                EXPECT_GT(clip->getTrackNum(), 0u) << death;
                EXPECT_EQ(clip->getLoopFrame(), -1) << death;
            }
            ASSERT_NE(list->getMotion(102), nullptr);
            // The clip has to exist and still have no tracks. A null clip would be a gap in the
            // bank, while an empty one can be played and moves nothing.
            EXPECT_EQ(list->getMotion(102)->getTrackNum(), 0u);
        }
        list->release();
    }
    auto* hit = new rHit;
    EXPECT_TRUE(loadInto(*hit, enemy.at(cHumanFiles::kHm40Collision, "hit")));
    hit->release();
    for (const char* voice : cHumanFiles::kHm40Voices) {
        auto* requests = new rSoundRequest;
        // A voice is checked by its request table alone. expectBankLoads would not do here, as it
        // also demands a package under the same path.
        EXPECT_TRUE(loadInto(*requests, enemy.at(std::string("SoundN\\se\\") + voice, "srq"))) << voice;
        EXPECT_EQ(requests->getRecordNum(), u32(kVoiceRequestNum)) << voice;
        requests->release();
    }
}

TEST(CharacterData, theClawedCreaturesFigureMapsEveryJointNumberItsCodeUsesAndStandsOnItsFeet) {
    SoldierFiles files(madeOnce(clawedCreatureFiles, DataFlavour::Dx10));
    SoldierModelData model;
    ASSERT_TRUE(model.read(files.at(cGharlFiles::kGh00Model, "mod")));
    ASSERT_EQ(model.getJointNum(), u32(std::size(kClawedJointNumbers)));
    // Feet 4 and 8, the head the shots start from (11), the arms 34-41 the broken arms copy, the tail the
    // down effect rises at (43), and the sixteen points of the two feelers.
    std::vector<u32> numbers = {0, 4, 8, 11, 12, 34, 37, 38, 41, 43};
    for (u32 feeler = 44; feeler < 60; ++feeler)
        numbers.push_back(feeler);
    for (u32 number : numbers) {
        // The map goes from joint number to table index. The index is checked against the joint
        // count before it is used, and then the joint found there must carry the same number, so a
        // wrong entry in the map cannot pass.
        const u8 index = model.getJointMap()[number];
        ASSERT_LT(index, model.getJointNum()) << number;
        EXPECT_EQ(model.getJoints()[index].mNo, number);
    }
    // The numbers have to pass through the map because bindPosition wants an index; the loop above
    // has vetted the numbers used below, all but a few of which it lists one by one and the
    // feelers by range.
    const auto at = [&](u32 number) { return bindPosition(model, model.getJointMap()[number]); };
    EXPECT_LT(at(4).y, 10.0f);
    EXPECT_LT(at(8).y, 10.0f);
    EXPECT_GT(at(11).z, at(0).z) << "the head leads";
    EXPECT_LT(at(37).x, 0.0f) << "the right claw on the right";
    EXPECT_GT(at(41).x, 0.0f);
    EXPECT_GT(at(51).z, at(47).z) << "the feelers reach on past their fourth points";
    // A palette holds 32 joints: each vertex names a slot of its primitive's palette, and every joint with
    // a box, the feeler tips past the first palette too, moves vertices.
    std::set<u32> colours, skinned;
    // The wrapper is needed because a failed ASSERT inside the helper returns from the helper
    // alone. Without it the checks below would judge incomplete sets.
    ASSERT_NO_FATAL_FAILURE(collectSkinned(model, skinned, &colours));
    EXPECT_GE(model.getPaletteNum(), 2u);
    for (u32 number : {11u, 37u, 41u, 44u, 51u, 52u, 59u})
        EXPECT_EQ(skinned.count(number), 1u) << "joint " << number;
    EXPECT_GE(colours.size(), 4u);
}

TEST(CharacterData,
     theClawedCreaturesWalksMoveByTheirRootTrackItsStandsAndWalksMayBeCutShortAndItsAttacksPlayOut) {
    SoldierFiles files(madeOnce(clawedCreatureFiles, DataFlavour::Dx10));
    auto* list = new rMotionList;
    ASSERT_TRUE(loadInto(*list, files.at(cGharlFiles::kGh00Motion, "lmt")));
    ASSERT_EQ(list->getMotionNum(), kClawedClipNum);
    const struct {
        u32 mClip;
        // Travel is the step times the clip's length: clip 1 runs for 40 frames and clip 8 for 30.
        // The two lunges are given as one distance over the whole strike.
        f32 mTravel;  // root travel over the clip
        bool mIsLoop;
        u32 mSequenceNum;  // a stand or walk is one span any action cuts; a strike three
    } cases[] = {{0, 0, true, 1},
                 {1, kClawedSlowStep * 40, true, 1},
                 {8, kClawedWalkStep * 30, true, 1},
                 {50, kClawedLunge, false, 3},
                 {88, kClawedLunge, false, 3},
                 {117, 0, false, 0},
                 {129, 0, false, 0},
                 {3, 0, false, 0}};
    // Joint numbers are checked for membership in this set and not against an upper limit, so a
    // track for a number the creature does not have is found even if the number is small.
    const std::set<u8> numbers(std::begin(kClawedJointNumbers), std::end(kClawedJointNumbers));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mClip);
        const rMotionList::Motion* clip = list->getMotion(c.mClip);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->getLoopFrame(), c.mIsLoop ? 0 : -1);
        EXPECT_FLOAT_EQ(clip->mpHeader->mBaseTrans[2], c.mTravel);
        u32 rootTracks = 0;
        for (u32 t = 0; t < clip->getTrackNum(); ++t) {
            const rMotion::Track& track = *clip->mpTracks[t].mpRecord;
            if (track.mUsage == rMotion::UsageRootTranslation) {
                ++rootTracks;
                // The looping walks end their root track at 0 and leave the distance to the base
                // translation; a strike that plays once ends on its whole travel. Both halves must
                // agree, or the creature would jump back at the loop or at the end of the lunge.
                EXPECT_FLOAT_EQ(track.mEnd[2], c.mIsLoop ? 0.0f : clip->mpHeader->mBaseTrans[2]);
            } else {
                EXPECT_EQ(numbers.count(track.mJointNo), 1u) << "joint " << u32(track.mJointNo);
            }
        }
        // A clip without travel must have no root track at all, not just one that stays at 0.
        EXPECT_EQ(rootTracks, c.mTravel != 0.0f ? 1u : 0u);
        EXPECT_EQ(clip->mpHeader->mSequence[0].mEntryNum, c.mSequenceNum);
    }
    list->release();
}

TEST(CharacterData, theClawedCreaturesHitNodesSitWhereItsCodeReadsCoreArmsFeelersAndAttacks) {
    SoldierFiles files(madeOnce(clawedCreatureFiles, DataFlavour::Dx10));
    auto* adjust = new rObjAdj;
    ASSERT_TRUE(loadInto(*adjust, files.at(cGharlFiles::kGh00Collision, "oba")));
    // The code reaches nodes by their position in the file, so the count and the order are part of
    // the format here. A node inserted before the arms would make their switches act on something
    // else.
    ASSERT_EQ(adjust->getNodeNum(), 9u) << "the arms' push-apart nodes 3, 4, 7 and 8 and the head's 6";
    EXPECT_EQ(adjust->getNode(4)->mJnt0, 38) << "an arm's strike and its break switch its own nodes";
    EXPECT_EQ(adjust->getNode(3)->mJnt0, 34);
    // The body's capsule reaches down to a man's knees under the belly, so a soldier is pushed aside rather
    // than walking in under it.
    const rVelderTree::Node* body = adjust->getNode(0);
    EXPECT_EQ(body->mJnt0, 0);
    // The height of the joint plus the node's offset less its radius is the lowest point of that
    // end of the capsule. With a scale of 1, an offset of 0 and a radius of 110 it would be 40,
    // just under the limit of 50.
    EXPECT_LT(150.0f * kClawedScale + body->mY0 - body->mRadius, 50.0f);
    adjust->release();
    auto* hit = new rHit;
    ASSERT_TRUE(loadInto(*hit, files.at(cGharlFiles::kGh00Collision, "hit")));
    ASSERT_EQ(hit->getNodeNum(), 40u);
    // A row with the same joint twice is a node that sits on a single joint, such as the striking
    // nodes 25 on joint 37 and 27 on joint 41. The rows are samples out of the 40 nodes, chosen by
    // the numbers the code uses.
    const struct {
        u32 mNode;
        s8 mFirst, mLast;  // the joints the node spans
        s8 mType;          // 0 strikes, 1 takes damage
    } nodes[] = {{0, 0, 12, 1},   {35, 0, 1, 1},   {8, 34, 35, 1},  {12, 38, 39, 1}, {16, 44, 51, 1},
                 {17, 52, 59, 1}, {18, 34, 35, 0}, {20, 36, 37, 0}, {21, 38, 39, 0}, {23, 40, 41, 0},
                 {24, 10, 11, 0}, {25, 37, 37, 0}, {27, 41, 41, 0}, {38, 36, 37, 0}, {39, 40, 41, 0}};
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.mNode);
        const auto* node = static_cast<const rHit::Node*>(hit->getNode(n.mNode));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->mJnt0, n.mFirst);
        EXPECT_EQ(node->mJnt1, n.mLast);
        EXPECT_EQ(node->mType, n.mType);
    }
    hit->release();
}

TEST(CharacterData, theClawedCreaturesStrikesOpenTheirArmsAttackWindowAfterTurningAndStrikeTheGround) {
    SoldierFiles files(madeOnce(clawedCreatureFiles, DataFlavour::Dx10));
    auto* list = new rMotionList;
    ASSERT_TRUE(loadInto(*list, files.at(cGharlFiles::kGh00Motion, "lmt")));
    // The window bit of the arm of part 0 (joint 38) is 0x100 with its record in parameter 8, of the arm of
    // part 1 (joint 34) 0x200 in parameter 9; the claw meets the ground at joint 41 (0x40) or 37 (0x80).
    const struct {
        u32 mClip;
        // True for the arm of part 0, which uses flag 0x100, parameter 8 and the ground flag 0x40;
        // false for the other arm with 0x200, parameter 9 and 0x80.
        bool mIsLeft;
        u16 mRecord;
    } strikes[] = {{50, true, 0},  {51, false, 0}, {52, true, 1},
                   {53, false, 1}, {55, false, 1}, {88, true, 1}};
    for (const auto& c : strikes) {
        SCOPED_TRACE(c.mClip);
        const rMotionList::Motion* clip = list->getMotion(c.mClip);
        ASSERT_NE(clip, nullptr);
        const rMotionList::EntryHeader& header = *clip->mpHeader;
        // The parameter tells which attack record the window uses. Reading the wrong slot would
        // give the other arm's record, so it is picked by the same flag as the window bit below.
        EXPECT_EQ(header.mSequence[0].mParam[c.mIsLeft ? 8 : 9], c.mRecord);
        ASSERT_EQ(header.mSequence[0].mEntryNum, 3u);
        const rMotionList::SequenceEntry* first = clip->mpSequence[0];
        EXPECT_EQ(first[0].mFlags, 0x2u) << "it turns toward its target while it winds up";
        EXPECT_EQ(first[1].mFlags, c.mIsLeft ? 0x100u : 0x200u);
        EXPECT_GT(first[1].mLength, 0u);
        // The three spans are wind-up, window and recovery, and they must fill the clip exactly. A
        // gap would leave frames at the end that belong to no span.
        EXPECT_EQ(first[0].mLength + first[1].mLength + first[2].mLength, clip->getFrameNum());
        ASSERT_EQ(header.mSequence[1].mEntryNum, 3u);
        // The second sequence runs beside the first on the same frames, and its middle entry is
        // the moment the claw lands.
        const rMotionList::SequenceEntry* effect = clip->mpSequence[1];
        EXPECT_EQ(effect[1].mFlags, c.mIsLeft ? 0x40u : 0x80u);
        EXPECT_EQ(effect[1].mLength, 1u) << "one blast per strike";
        // Spans follow one another, so the length of the first one is the frame at which the
        // second begins. With a wind-up of 20 and a window of 10, the blast has to start at a
        // frame from 21 to 29, strictly inside the window.
        EXPECT_GT(effect[0].mLength, first[0].mLength) << "the claw comes down inside the window";
        EXPECT_LT(effect[0].mLength, first[0].mLength + first[1].mLength);
    }
    list->release();
}

TEST(CharacterData, theClawedCreaturesBanksSpawnedPiecesAndEffectListsLoadWithTheirReaders) {
    SoldierFiles files(madeOnce(clawedCreatureFiles, DataFlavour::Dx10));
    for (const char* bank : {cGharlFiles::kGh00Bank, cGharlFiles::kCommonBank}) {
        // Requests count from 0, so reaching request 20 takes 21 of them.
        EXPECT_GE(expectBankLoads(files, bank), 21u) << bank << ": the common requests reach 20";
    }
    const struct {
        const char* mpModel;
        u32 mJointNum;
    } models[] = {{cObjectFiles::kArmModels[0], 4},
                  {cObjectFiles::kArmModels[1], 4},
                  {cObjectFiles::kShardModels[0], cObjectFiles::kShardPieceNum},
                  {cObjectFiles::kShardModels[1], cObjectFiles::kShardPieceNum}};
    for (const auto& m : models) {
        SoldierModelData model;
        ASSERT_TRUE(model.read(files.at(m.mpModel, "mod"))) << m.mpModel;
        EXPECT_EQ(model.getJointNum(), m.mJointNum) << m.mpModel;
    }
    auto* ragdoll = new rHavokConstraintLayout;
    ASSERT_TRUE(
        loadInto(*ragdoll, files.at(cObjectFiles::kArmLayout, rHavokConstraintLayout::kForm.mpExtension)));
    EXPECT_EQ(ragdoll->getInfoNum(), 3u) << "no more bodies than an arm holds";
    ragdoll->release();
    expectPieceLayouts(files, cObjectFiles::kShardLayoutPattern, cObjectFiles::kShardPieceNum);
    for (u32 id : clawedCreatureEffectIds()) {
        // An id without a path is passed over in this list, unlike in the test of the soldiers'
        // and weapons' lists, where a null path is a failure.
        const char* path = sVelderEffect::getFilePath(id);
        if (path)
            expectEffectArchive(files.at(std::string("arcXml\\") + path, "arc"), path);
    }
}

TEST(CharacterData, theFliersFigureHoldsTheJointsItsCodeMovesAndEachWingPieceInAMeshPartOfItsOwn) {
    SoldierFiles files(madeOnce(flierFiles, DataFlavour::Dx10));
    SoldierModelData model;
    ASSERT_TRUE(model.read(files.at(cGharlFiles::kGh08Model, "mod")));
    // Every wing beat's last joint (51 the farthest) and both streamers of nine joints from 54 and 63.
    ASSERT_EQ(model.getJointNum(), u32(kFlierJointNum));
    for (u32 number = 0; number < kFlierJointNum; ++number)
        EXPECT_EQ(model.getJoints()[model.getJointMap()[number]].mNo, number);
    const auto at = [&](u32 number) { return bindPosition(model, model.getJointMap()[number]); };
    // Each streamer must be one unbroken chain: 55 hangs from 54, 56 from 55 and so on to 62, and
    // the same from 63 to 71. The parents of 54 and 63 themselves are left open.
    for (u32 first : {54u, 63u}) {
        for (u32 k = 1; k < 9; ++k)
            EXPECT_EQ(model.getJoints()[first + k].mParent, first + k - 1) << first + k;
    }
    EXPECT_GT(at(kFlierMouth).z, at(0).z + 500.0f) << "the shots leave ahead of the body";
    EXPECT_GT(at(kFlierMouth).z, at(kFlierChest).z);
    // One wing reaches out along -x on 28-31, 36-39 and 44-47, the other along +x on 32-35, 40-43, 48-51,
    // each finger farther out joint by joint.
    for (u32 first : {28u, 36u, 44u, 32u, 40u, 48u}) {
        // The remainder tells the wings apart: 28, 36 and 44 leave 4 when divided by 8 and lie
        // toward -x, while 32, 40 and 48 leave 0 and lie toward +x. Multiplying by the sign lets
        // one comparison serve both wings.
        const f32 out = first % 8 == 4 ? -1.0f : 1.0f;
        for (u32 k = 1; k < 4; ++k)
            EXPECT_GT(out * (at(first + k).x - at(first + k - 1).x), 300.0f) << first + k;
        // Risen outward by 15 degrees or more: the code's beat strokes from there mostly downward.
        const ZeVector3 span = at(first + 3) - at(first);
        // The tangent of 15 degrees is about 0.268, so a finger that reaches 1000 outward has to
        // rise by more than 268 from its first joint to its last.
        EXPECT_GT(span.y, std::fabs(span.x) * std::tan(15.0f * kZeDegree)) << first;
    }
    // The parts the breaking wing pieces hide: 12-18, 20-26, 28-34, 36-42, 44-50 and 52-58.
    std::set<u32> parts;
    for (u32 p = 0; p < model.getPrimitiveNum(); ++p)
        parts.insert(model.getPrimitives()[p].mPart);
    for (u32 first : {12u, 20u, 28u, 36u, 44u, 52u}) {
        // Each run is seven parts long, so 12 covers 12 to 18, and the six runs make 42 parts. A
        // piece can be hidden alone only if its part number is its own, which the total below
        // confirms.
        for (u32 part = first; part < first + 7; ++part)
            EXPECT_EQ(parts.count(part), 1u) << "part " << part;
    }
    EXPECT_EQ(parts.size(), 1u + kFlierPieceNum) << "the body and one part a piece";
}

TEST(CharacterData, theFliersFlightLoopsItsShotsTurnToTheTargetBeforeTheyFireAndItsReactionsPlayOut) {
    SoldierFiles files(madeOnce(flierFiles, DataFlavour::Dx10));
    auto* list = new rMotionList;
    ASSERT_TRUE(loadInto(*list, files.at(cGharlFiles::kGh08Motion, "lmt")));
    ASSERT_EQ(list->getMotionNum(), kFlierClipNum);
    const struct {
        u32 mClip;
        bool mIsLoop;
        // A lower limit, not the exact length: the action waits for a frame of the clip, and a
        // shorter clip would end before that frame comes. A 1 means that only an empty clip would
        // fail.
        u32 mLeast;   // the frames its action waits for
        u32 mHoming;  // frames of "HOMING" from its start; 0 for none
    } cases[] = {{0, true, 1, 0},    {16, true, 1, 0},    {17, true, 1, 0},    {18, true, 1, 0},
                 {19, true, 1, 0},   {49, false, 56, 28}, {48, false, 56, 28}, {50, false, 37, 36},
                 {96, false, 40, 0}, {101, false, 86, 0}, {109, false, 1, 0},  {111, false, 1, 0},
                 {113, false, 1, 0}, {114, false, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mClip);
        const rMotionList::Motion* clip = list->getMotion(c.mClip);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->getLoopFrame(), c.mIsLoop ? 0 : -1);
        EXPECT_GE(clip->getFrameNum(), c.mLeast);
        EXPECT_FLOAT_EQ(clip->mpHeader->mBaseTrans[2], 0.0f) << "the flight moves it, not its clips";
        for (u32 t = 0; t < clip->getTrackNum(); ++t)
            EXPECT_LT(clip->mpTracks[t].mpRecord->mJointNo, kFlierJointNum);
        if (c.mHoming == 0) {
            // A clip that does not turn toward the target must have no entries at all in its first
            // sequence, so a stray flag cannot steer it.
            EXPECT_EQ(clip->mpHeader->mSequence[0].mEntryNum, 0u);
            continue;
        }
        // The volley's first shot leaves at frame 28 and the tackle's dash at 37.
        ASSERT_EQ(clip->mpHeader->mSequence[0].mEntryNum, 2u);
        // The first of the two spans carries the turning flag from frame 0. A length of 28 covers
        // frames 0 to 27, so the turning is over when the volley fires at 28; likewise 36 frames
        // end just before the dash at 37.
        EXPECT_EQ(clip->mpSequence[0][0].mFlags, 0x2u);
        EXPECT_EQ(clip->mpSequence[0][0].mLength, c.mHoming);
    }
    list->release();
}

TEST(CharacterData, theFliersHitNodesSitWhereItsCodeReadsCoreWingSegmentsAndDowndraft) {
    SoldierFiles files(madeOnce(flierFiles, DataFlavour::Dx10));
    auto* adjust = new rObjAdj;
    ASSERT_TRUE(loadInto(*adjust, files.at(cGharlFiles::kGh08Collision, "oba")));
    EXPECT_GE(adjust->getNodeNum(), 1u);
    adjust->release();
    auto* hit = new rHit;
    ASSERT_TRUE(loadInto(*hit, files.at(cGharlFiles::kGh08Collision, "hit")));
    ASSERT_EQ(hit->getNodeNum(), 40u);
    // The core 0-2 on the body, each wing segment 20-35 on its wing's joints, the downdraft 39 strikes.
    for (u32 n = 0; n < 40; ++n) {
        SCOPED_TRACE(n);
        const auto* node = static_cast<const rHit::Node*>(hit->getNode(n));
        ASSERT_NE(node, nullptr);
        const bool isWing = n >= 20 && n <= 35;
        EXPECT_EQ(node->mType, n >= 36 ? 0 : 1);
        if (n <= 2) {
            // The larger of the two joints is compared, so neither end of a core node may lie out
            // on the wings, whose joints begin at 28.
            EXPECT_LE(std::max(node->mJnt0, node->mJnt1), 13);
        }
        if (isWing) {
            EXPECT_GE(node->mJnt0, 28);
            EXPECT_LE(node->mJnt1, 51);
        }
    }
    hit->release();
}

TEST(CharacterData, theFliersBankItsShotsAndItsBrokenBodyLoadWithTheirReaders) {
    SoldierFiles files(madeOnce(flierFiles, DataFlavour::Dx10));
    for (const char* bank : {cGharlFiles::kGh08Bank, cFlierShotFiles::kBurstBank,
                             cFlierShotFiles::kHomingBank, cFlierShotFiles::kStraightBank}) {
        // Request 53 is the fifty-fourth, as the numbers start at 0, so 54 is the least count that
        // holds it.
        EXPECT_GE(expectBankLoads(files, bank), 54u) << bank << ": the flier's shot sound is 53";
    }
    for (const char* shot : {cFlierShotFiles::kHomingModel, cFlierShotFiles::kStraightModel}) {
        SoldierModelData model;
        ASSERT_TRUE(model.read(files.at(shot, "mod"))) << shot;
        EXPECT_EQ(model.getJointNum(), 1u) << shot;
    }
    // The body hides the parts of the pieces the wings had lost: 102 to 139.
    SoldierModelData body;
    ASSERT_TRUE(body.read(files.at(cFlierShotFiles::kBodyModel, "mod")));
    EXPECT_EQ(body.getJointNum(), kFlierBodyPieceNum);
    std::set<u32> parts;
    for (u32 p = 0; p < body.getPrimitiveNum(); ++p)
        parts.insert(body.getPrimitives()[p].mPart);
    // The range includes both ends and so covers 38 parts. One missing part would leave a lost
    // wing piece showing on the fallen body.
    for (u32 part = 102; part <= 139; ++part)
        EXPECT_EQ(parts.count(part), 1u) << "part " << part;
    expectPieceLayouts(files, cFlierShotFiles::kBodyLayoutPattern, kFlierBodyPieceNum);
    // Ids without a path are skipped below, so the archives are counted. Otherwise a table that
    // knew none of the ids would let the test pass without one archive read.
    u32 archives = 0;
    for (u32 id : flierEffectIds()) {
        if (const char* path = sVelderEffect::getFilePath(id)) {
            expectEffectArchive(files.at(std::string("arcXml\\") + path, "arc"), path);
            ++archives;
        }
    }
    EXPECT_GT(archives, 0u);
}

TEST(CharacterData, theQuaysObjectSetHoldsTheFlierWithItsThinkFightingWhereItHovers) {
    SoldierFiles files(madeOnce(stageFiles, DataFlavour::Dx10));
    auto* set = new rObjSet;
    ASSERT_TRUE(loadInto(*set, files.at("tool\\mission10\\s100", "osf")));
    u32 fliers = 0;
    for (u32 i = 0; i < set->getGhSetNum(); ++i) {
        rObjSet::Record creature = {};
        // The table is read by byte offset, so the record number is multiplied by the record's
        // size: record 2 starts at twice that size. Table 2 holds the creatures, as tables 0 and 1
        // hold the soldiers and the mechs.
        ASSERT_TRUE(set->getTable(2).read(i * u32(sizeof(creature)), creature));
        // The set mixes creatures, so group and id together pick out the flier. The count at the
        // end demands exactly one, which also makes sure that the checks in the loop have run.
        if (creature.mCharGroup != 3 || creature.mCharId != 0x08)
            continue;
        ++fliers;
        EXPECT_EQ(creature.mThinkId, 0x1A030800u);
        EXPECT_NE(creature.mUserData[11], 0u)
            << "it fights where it is placed, with no flight table of its own";
        EXPECT_EQ(creature.mGroupNo, 0) << "spawned at the stage's start";
        EXPECT_GT(creature.mPosition[2], kQuayStartZ + 3000.0f) << "up the street from the start";
        EXPECT_GT(creature.mPosition[1], kQuayGround + 1000.0f);
    }
    EXPECT_EQ(fliers, 1u);
    set->release();
}

TEST(CharacterData,
     theLightMechsFigureHasEveryJointNumberItsCodeUsesAndStandsOnItsFeetWithTheCockpitInItsChest) {
    SoldierFiles files(madeOnce(lightMechFiles, DataFlavour::Dx10));
    SoldierModelData model;
    ASSERT_TRUE(model.read(files.at(cRigantFiles::kRg05Model, "mod")));
    // Numbers start at 0 and have no gaps, so the count is the last number plus one.
    ASSERT_EQ(model.getJointNum(), u32(kLightMechLastJoint) + 1);
    // The water probes' legs and body (0-14), the aimed pairs (29-30, 33-34), the weapon slots (35-38), the
    // engine (55) and the cockpit (62), each by its number.
    for (u32 number = 0; number <= kLightMechLastJoint; ++number) {
        const u8 index = model.getJointMap()[number];
        ASSERT_LT(index, model.getJointNum()) << number;
        EXPECT_EQ(model.getJoints()[index].mNo, number);
    }
    const auto at = [&](u32 number) { return bindPosition(model, model.getJointMap()[number]); };
    EXPECT_LT(at(5).y, 10.0f) << "the right foot";
    EXPECT_LT(at(10).y, 10.0f) << "the left foot";
    EXPECT_LT(at(5).x, 0.0f) << "the right foot on the right (-x, facing +z)";
    EXPECT_LT(at(37).x, 0.0f) << "the right arm's gun hand";
    EXPECT_GT(at(38).x, 0.0f);
    EXPECT_GT(at(37).z, at(29).z) << "the arms reach forward";
    EXPECT_LT(at(55).z, at(12).z) << "the engine at the back";
    // A soldier boards within reach of the cockpit: above a man's height over the ground, inside the body.
    EXPECT_GT(at(62).y, 180.0f);
    EXPECT_LT(std::fabs(at(62).x), 1.0f);
    // Every joint with a box, the second palette's too, moves vertices.
    std::set<u32> skinned;
    // As with the creature, a failure inside the helper has to stop this test before the set of
    // joints is judged.
    ASSERT_NO_FATAL_FAILURE(collectSkinned(model, skinned));
    for (u32 number : {2u, 5u, 10u, 12u, 29u, 35u, 37u, 38u, 55u})
        EXPECT_EQ(skinned.count(number), 1u) << "joint " << number;
}

TEST(CharacterData, theLightMechsWalksAndRunsMoveEachWayByTheirRootTrackAndEveryClipMayBeCutShort) {
    SoldierFiles files(madeOnce(lightMechFiles, DataFlavour::Dx10));
    auto* list = new rMotionList;
    ASSERT_TRUE(loadInto(*list, files.at(cRigantFiles::kRg05Motion, "lmt")));
    ASSERT_EQ(list->getMotionNum(), kLightMechClipNum);
    // The walks last 40 frames and the runs 30, so the travel is the step times that length. A
    // change to a clip's length in the generator has to be repeated here.
    const f32 walk = kLightMechWalkStep * 40, run = kLightMechRunStep * 30;
    const struct {
        u32 mClip;
        ZeVector3 mTravel;  // root travel over the clip
        bool mIsLoop;
    } cases[] = {{0, {}, true},
                 {16, {0, 0, walk}, true},
                 {17, {0, 0, -walk}, true},
                 {18, {walk, 0, 0}, true},
                 {19, {-walk, 0, 0}, true},
                 {20, {0, 0, run}, true},
                 {23, {-run, 0, 0}, true},
                 {114, {}, false},
                 {115, {}, false},
                 {119, {}, false},
                 {5, {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mClip);
        const rMotionList::Motion* clip = list->getMotion(c.mClip);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->getLoopFrame(), c.mIsLoop ? 0 : -1);
        u32 rootTracks = 0;
        for (u32 t = 0; t < clip->getTrackNum(); ++t) {
            const rMotion::Track& track = *clip->mpTracks[t].mpRecord;
            // Tracks that turn or move a joint are checked for a valid number and then left; the
            // remaining lines deal with the root track alone.
            if (track.mUsage != rMotion::UsageRootTranslation) {
                EXPECT_LE(track.mJointNo, kLightMechLastJoint);
                continue;
            }
            ++rootTracks;
            // Here the root track ends on the whole travel for loops too, unlike the soldier's and
            // the creature's loops, whose tracks end at 0. Both x and z are compared because the
            // mech also walks sideways.
            EXPECT_FLOAT_EQ(track.mEnd[0], c.mTravel.x);
            EXPECT_FLOAT_EQ(track.mEnd[2], c.mTravel.z);
        }
        EXPECT_EQ(rootTracks, c.mTravel != ZeVector3() ? 1u : 0u);
        EXPECT_FLOAT_EQ(clip->mpHeader->mBaseTrans[0], c.mTravel.x);
        EXPECT_FLOAT_EQ(clip->mpHeader->mBaseTrans[2], c.mTravel.z);
        ASSERT_EQ(clip->mpHeader->mSequence[0].mEntryNum, 1u);
        // The clip's single entry carries all four cancel levels, the same mask the soldier's
        // stances are tested for. The one-shot clips 114, 115 and 119 are held to it as well.
        EXPECT_EQ(clip->mpSequence[0][0].mFlags, 0xF0000000u) << "any action cuts it short";
    }
    list->release();
}

TEST(CharacterData, theLightMechsHitNodesSitWhereItsCodeReadsLegsArmourCoreAndBody) {
    SoldierFiles files(madeOnce(lightMechFiles, DataFlavour::Dx10));
    auto* hit = new rHit;
    ASSERT_TRUE(loadInto(*hit, files.at(cRigantFiles::kRg05Collision, "hit")));
    ASSERT_EQ(hit->getNodeNum(), 20u);
    // The rows are listed by what the code reads, legs first, and not by node number. Nodes left
    // out of the table are covered by the count alone.
    const struct {
        u32 mNode;
        s8 mFirst, mLast;  // the joints the node spans
    } nodes[] = {{1, 1, 3},  {2, 3, 5},    {4, 5, 5},    {5, 6, 8},    {6, 8, 10},  {7, 10, 10},
                 {3, 0, 11}, {14, 29, 29}, {15, 33, 33}, {13, 55, 55}, {16, 12, 13}};
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.mNode);
        const auto* node = static_cast<const rHit::Node*>(hit->getNode(n.mNode));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->mJnt0, n.mFirst);
        EXPECT_EQ(node->mJnt1, n.mLast);
        EXPECT_GT(node->mRadius, 0.0f);
    }
    hit->release();
    auto* adjust = new rObjAdj;
    ASSERT_TRUE(loadInto(*adjust, files.at(cRigantFiles::kRg05Collision, "oba")));
    ASSERT_EQ(adjust->getNodeNum(), 3u);
    EXPECT_EQ(adjust->getNode(0)->mJnt0, 0) << "the body";
    EXPECT_GE(adjust->getNode(0)->mRadius, 80.0f) << "a soldier is held off the body's width";
    adjust->release();
}

TEST(CharacterData, theLightMechsRagdollBanksEngineSoundAndEffectListsLoadWithTheirReaders) {
    SoldierFiles files(madeOnce(lightMechFiles, DataFlavour::Dx10));
    auto* ragdoll = new rHavokConstraintLayout;
    ASSERT_TRUE(loadInto(*ragdoll,
                         files.at(cRigantFiles::kRg05Constraint, rHavokConstraintLayout::kForm.mpExtension)));
    ASSERT_EQ(ragdoll->getInfoNum(), 6u);
    for (u32 i = 0; i < ragdoll->getInfoNum(); ++i) {
        const rHavokConstraintLayout::LayoutInfo* body = ragdoll->getInfo(i);
        ASSERT_NE(body, nullptr);
        EXPECT_LE(body->mReference, s8(kLightMechLastJoint)) << i;
        if (i > 0) {
            // Parents must come earlier in the list than their children. The comparison is signed,
            // so a negative parent would pass here, in contrast to the unsigned check on the
            // soldier's ragdoll.
            EXPECT_LT(body->mParent, s8(i)) << "each body held by one before it";
        }
    }
    ragdoll->release();
    // Each bank reaches the highest request the mech plays of it.
    for (const char* bank :
         {cRigantFiles::kRg04Bank, cRigantFiles::kCommonBank, cRigantFiles::kRg04EngineBank}) {
        // More than 93 requests are needed because the numbers start at 0: with 94 the highest is
        // request 93.
        EXPECT_GT(expectBankLoads(files, bank), 93u) << bank;
    }
    const std::string rave = std::string("SoundN\\rave\\") + cRigantFiles::kRg04Engine;
    auto* envelope = new rSoundWed;
    ASSERT_TRUE(loadInto(*envelope, files.at(rave, "wed")));
    EXPECT_TRUE(envelope->hasData());
    EXPECT_GT(envelope->getLayer(0).mVol[3], envelope->getLayer(0).mVol[0]) << "louder as the engine runs up";
    envelope->release();
    auto* curve = new rSoundRrd;
    ASSERT_TRUE(loadInto(*curve, files.at(rave, "rrd")));
    ASSERT_TRUE(curve->hasData());
    // The loop starts at 1 because each point is compared with the one before it. Two equal inputs
    // fail as well, since the order has to be strictly rising.
    for (u32 k = 1; k < rSoundRrd::kPointNum; ++k)
        EXPECT_GT(curve->getPoint(k).mInput, curve->getPoint(k - 1).mInput) << "inputs ascend";
    curve->release();
    // Each id of the mech's, the common and the vulcan's lists has an archive, some made with the soldier's
    // weapons: a set stops at the first it misses.
    SoldierFiles weapons(madeOnce(weaponFiles, DataFlavour::Dx10));
    for (u32 id : lightMechEffectIds()) {
        const char* path = sVelderEffect::getFilePath(id);
        ASSERT_NE(path, nullptr) << std::hex << id;
        const std::string archive = std::string("arcXml\\") + path + ".arc";
        // The maps are asked with count, which adds nothing. Calling at() here would create an
        // empty entry and make the archive seem present in the choice on the next line.
        ASSERT_NE(files.mFiles.count(archive) + weapons.mFiles.count(archive), 0u) << archive;
        expectEffectArchive(files.mFiles.count(archive) ? files.mFiles[archive] : weapons.mFiles[archive],
                            path);
    }
}

TEST(CharacterData, theVulcansFigureHoldsAGunForEachWayOfHoldingItEachInItsOwnPartsWithItsMuzzleAhead) {
    SoldierFiles files(madeOnce(lightMechFiles, DataFlavour::Dx10));
    SoldierModelData model;
    ASSERT_TRUE(model.read(files.at("model\\wp\\wp41\\wp41", "mod")));
    ASSERT_EQ(model.getJointNum(), 13u) << "the three guns' joints and the casings' ports 9-12";
    const auto at = [&](u32 number) { return bindPosition(model, model.getJointMap()[number]); };
    // The hold sets' grip, barrel and muzzle joints: (0, 1, 2), (3, 4, 5) and (6, 7, 8).
    for (u32 grip : {0u, 3u, 6u}) {
        SCOPED_TRACE(grip);
        // The barrel lies ahead of the grip and the muzzle ahead of the barrel along +z, the way
        // the figure faces. For the grip at 3 these are joints 4 and 5.
        EXPECT_GT(at(grip + 2).z, at(grip + 1).z);
        EXPECT_GT(at(grip + 1).z, at(grip).z);
    }
    // Each hold shows its own parts: the mech's two holds parts 0-2 and 3-5, the soldier's 6-8.
    std::set<u32> parts;
    for (u32 p = 0; p < model.getPrimitiveNum(); ++p)
        parts.insert(model.getPrimitives()[p].mPart);
    // The whole set is compared, so a missing part and an extra one both fail. A part outside 0 to
    // 8 would belong to none of the three holds and could not be hidden with them.
    EXPECT_EQ(parts, (std::set<u32>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    auto* hit = new rHit;
    ASSERT_TRUE(loadInto(*hit, files.at("collision\\wp\\wp41\\wp41", "hit")));
    EXPECT_EQ(hit->getNodeNum(), 2u);
    hit->release();
    EXPECT_GT(expectBankLoads(files, "WP\\WP_4100\\WP_4100"), 20u) << "the spin's requests reach 20";
}

TEST(CharacterData, theQuaysObjectSetHoldsAnEmptyLightMechBesideTheStreetAheadOfTheStart) {
    SoldierFiles files(madeOnce(stageFiles, DataFlavour::Dx10));
    auto* set = new rObjSet;
    ASSERT_TRUE(loadInto(*set, files.at("tool\\mission10\\s100", "osf")));
    ASSERT_EQ(set->getRgSetNum(), 2u) << "the empty mech and the enemy's";
    // The first argument picks the table, 1 for mechs, and the second the spawn group. The other
    // mech must be in a different group, or this would count 2.
    EXPECT_EQ(set->countEntries(1, 0), 1u) << "the empty mech in the group the stage spawns at its start";
    rObjSet::RgRecord mech = {};
    ASSERT_TRUE(set->getTable(1).read(0, mech));
    // Group and id are packed into the two upper bytes: group 2 and id 5 give 0x02050000.
    EXPECT_EQ(u32(mech.mCommon.mCharGroup) << 24 | u32(mech.mCommon.mCharId) << 16, 0x02050000u);
    EXPECT_EQ(mech.mCommon.mControlStatus, 0u) << "empty, waiting for a rider";
    EXPECT_EQ(mech.mCommon.mCtrlEnable, 0u) << "no controller";
    EXPECT_EQ(mech.mRider, -1);
    for (u32 arm : {0u, 1u}) {
        // enable, group, id: a vulcan in each hand
        EXPECT_EQ(mech.mWeapon[arm][0], 1u) << arm;
        EXPECT_EQ(mech.mWeapon[arm][1], 4u) << arm;
        EXPECT_EQ(mech.mWeapon[arm][2], 0x41u) << arm;
    }
    // Off the soldier's straight run up the street (x 0), its body clear of the soldier's way, and a few
    // steps ahead of the start.
    EXPECT_GT(std::fabs(mech.mCommon.mPosition[0]), 150.0f);
    // Together with the line above, this leaves a strip between 150 and 270 to either side of the
    // street's middle: nearer would block the soldier's way, farther would put the cockpit out of
    // reach.
    EXPECT_LT(std::fabs(mech.mCommon.mPosition[0]), 270.0f) << "the cockpit in reach from the street";
    EXPECT_GT(mech.mCommon.mPosition[2], kQuayStartZ + 300.0f);
    EXPECT_LT(mech.mCommon.mPosition[2], kQuayStartZ + 1000.0f);
    EXPECT_FLOAT_EQ(mech.mCommon.mPosition[1], kQuayGround);
    set->release();
}

TEST(CharacterData, theStagesObjectSetHoldsTheClawedCreatureBesideTheThreeSoldiers) {
    SoldierFiles files(madeOnce(stageFiles, DataFlavour::Dx10));
    auto* set = new rObjSet;
    ASSERT_TRUE(loadInto(*set, files.at("tool\\mission00\\s220", "osf")));
    EXPECT_EQ(set->getHmSetNum(), 3u) << "soldiers";
    // Table 2 holds the creatures and group 0 is the one spawned at the start, so this checks the
    // grouping while the next line checks that there is no further creature in another group.
    EXPECT_EQ(set->countEntries(2, 0), 1u) << "the creature in the group the stage spawns at its start";
    EXPECT_EQ(set->getGhSetNum(), 1u) << "creatures";
    set->release();
}

TEST(CharacterData, theCreatureLiesBuriedOutOfTheRunToTheGoalsReachWithAWallBetweenItAndEachSoldier) {
    SoldierFiles files(madeOnce(stageFiles, DataFlavour::Dx10));
    auto* set = new rObjSet;
    ASSERT_TRUE(loadInto(*set, files.at("tool\\mission00\\s220", "osf")));
    const auto placeOf = [](const rObjSet::Record& record) {
        return ZeVector3(record.mPosition[0], record.mPosition[1], record.mPosition[2]);
    };
    rObjSet::Record creature = {};
    ASSERT_TRUE(set->getTable(2).read(0, creature));
    // Buried, it rises only for a player within 1500 of it: the straight run from the start at x 0 to the
    // goal stays farther off, and a run aside from the start comes that near.
    EXPECT_EQ(creature.mCharKind, 7u);
    // The run to the goal goes along x 0, so the sideways distance alone keeps it more than 1500
    // away, wherever on the line the player is.
    EXPECT_GT(std::fabs(creature.mPosition[0]), 1500.0f);
    EXPECT_LT(creature.mPosition[2], kStageStartZ + 1500.0f);
    const std::vector<StageFace> faces = stageFaces();
    // The line of sight ends 100 above the creature's place, in its body and not at the floor, and
    // starts 140 above the soldier's. Two points on the ground could be parted by a low edge that
    // would stop no shot.
    const ZeVector3 body = placeOf(creature) + ZeVector3(0, 100, 0);
    for (u32 i = 0; i < set->getHmSetNum(); ++i) {
        rObjSet::HmRecord soldier = {};
        ASSERT_TRUE(set->getTable(0).read(i * u32(sizeof(soldier)), soldier));
        EXPECT_TRUE(facesMeetSegment(faces, placeOf(soldier.mCommon) + ZeVector3(0, 140, 0), body))
            << "soldier " << i << "'s line of fire";
    }
    set->release();
}

TEST(CharacterData, aRunAsideFromTheStartToTheLairMeetsTheRailBeforeTheTrenchAndTheRunBackDoesNot) {
    // Waist high, from the start's line toward the trench's edge 100 behind it and a little beyond.
    const std::vector<StageFace> faces = stageFaces();
    constexpr f32 kWaist = 100.0f, kBeyondEdge = kStageStartZ - 200.0f;
    // The check is repeated every 100 units from x 400 to short of the yard's side, so an opening
    // in the rail wider than that spacing is bound to be noticed.
    for (f32 x = 400.0f; x < kStageMaxX - 50.0f; x += 100.0f)
        EXPECT_TRUE(facesMeetSegment(faces, {x, kWaist, kStageStartZ}, {x, kWaist, kBeyondEdge})) << x;
    // The same segment at x 0 must meet nothing, which shows that the hits above come from the
    // rail and not from a wall along the whole width.
    EXPECT_FALSE(facesMeetSegment(faces, {0, kWaist, kStageStartZ}, {0, kWaist, kBeyondEdge}))
        << "the run back from the start into the trench";
}

TEST(CharacterData, thePhysicsWorldsMaterialsMarkOnlyThePlaneUnderTheTrenchBehindTheStartAsAbyss) {
    SoldierFiles files(madeOnce(stageFiles, DataFlavour::Dx10));
    std::vector<u8>& image = files.at("havokdata\\havs223", "hkx");
    // The second lookup does not disturb `image`: a std::map keeps its elements in place when
    // another is added.
    const std::vector<u8>& materials = files.at("havokdata\\havs223", "hkm");
    cPhysicsPack pack;
    ASSERT_TRUE(pack.open(image.data(), u32(image.size()))) << pack.getError();
    ASSERT_EQ(pack.getSystemNum(), 1u);
    ASSERT_EQ(pack.getBodyNum(0), 1u);
    const auto& mesh = pack.get<cPhysicsPack::Mesh>(pack.getBody(0, 0).mShape);
    const ZeFloat3* vertex = pack.get(mesh.mVertex, mesh.mVertexNum);
    const cPhysicsPack::Triangle* triangle = pack.get(mesh.mTriangle, mesh.mTriangleNum);
    ASSERT_TRUE(vertex && triangle);
    // The loop reads four bytes for each triangle, so the table's length has to match the mesh
    // before any of them are indexed.
    ASSERT_EQ(materials.size(), size_t(mesh.mTriangleNum) * 4) << "one 32-bit entry per triangle";
    // In metres: the trench spans the yard's width from the south wall to 1.5 m behind the start.
    constexpr f32 kTrenchNorth = -35.0f, kSouth = -40.0f, kWest = -40.0f, kEast = 40.0f;
    f32 abyssArea = 0.0f;
    for (u32 i = 0; i < mesh.mTriangleNum; ++i) {
        ZeVector3 p[3];
        for (u32 k = 0; k < 3; ++k) {
            const ZeFloat3& v = vertex[triangle[i].mIndex[k]];
            p[k] = ZeVector3(v.x, v.y, v.z);
        }
        // A triangle is sorted by its centre, so one that straddles the trench's edge counts
        // wholly for the side its centre lies on.
        const ZeVector3 centre = (p[0] + p[1] + p[2]) * (1.0f / 3.0f);
        // The cross product of two edges points to the side the triangle faces, given its corner
        // order, and is twice its area long. Both facts are used below, so it is left
        // unnormalised.
        const ZeVector3 normal = cross(p[1] - p[0], p[2] - p[1]);
        const bool overTrench =
            centre.z > kSouth && centre.z < kTrenchNorth && centre.x > kWest && centre.x < kEast;
        // The entry is put together with the lowest byte first: the bytes 254, 0, 0, 0 give 254.
        // The last byte is widened to u32 before its shift, as a shift by 24 in int could run into
        // the sign bit.
        const u32 entry = materials[i * 4] | materials[i * 4 + 1] << 8 | materials[i * 4 + 2] << 16 |
                          u32(materials[i * 4 + 3]) << 24;
        if (entry == 254u) {
            EXPECT_TRUE(overTrench) << "triangle " << i << " at z " << centre.z;
            EXPECT_TRUE(normal.y > 0.0f && std::fabs(p[0].y + 3.0f) < 0.01f &&
                        std::fabs(p[1].y + 3.0f) < 0.01f && std::fabs(p[2].y + 3.0f) < 0.01f)
                << "triangle " << i << ": the plane faces up 3 m under the ground";
            abyssArea += length(normal) * 0.5f;
            continue;
        }
        EXPECT_EQ(entry, 1u) << "triangle " << i << " of the ground's material";
        // Over the trench nothing faces up: a fall there meets the abyss first.
        if (overTrench) {
            // The limit grows with the triangle's size because the normal is not of unit length.
            // It lets upright walls with a slight rounding error pass and rejects anything that
            // faces up noticeably.
            EXPECT_LE(normal.y, 0.01f * length(normal)) << "triangle " << i << " at y " << centre.y;
        }
    }
    // The trench is 80 wide and 5 deep, so the marked triangles must add up to 400 square metres.
    // The position checks alone would not notice a hole in the plane.
    EXPECT_NEAR(abyssArea, (kEast - kWest) * (kTrenchNorth - kSouth), 0.1f) << "the trench's whole floor";
}

TEST(PropData, eachPropsModelHoldsTheJointsItsCodeMovesAndThePartsItShowsAndHides) {
    SoldierFiles files(madeOnce(quayPropFiles, DataFlavour::Dx10));
    const struct {
        const char* mpPath;
        u32 mJointNum;
        u32 mPartNum;  // parts 0 to this one less
    } models[] = {
        {"model\\om\\om8603\\om8603", 1, 1},    // the ball about its body
        {"model\\om\\om860c\\om860c", 21, 20},  // 19 pieces on joints 1-19, the whole wall in part 19
        {"model\\om\\om864a\\om864c", 2, 2},    // the glass's two halves
        {"model\\om\\om860f\\om860f", 2, 1},    // the container
    };
    for (const auto& m : models) {
        SCOPED_TRACE(m.mpPath);
        SoldierModelData model;
        ASSERT_TRUE(model.read(files.at(m.mpPath, "mod")));
        EXPECT_EQ(model.getJointNum(), m.mJointNum);
        for (u32 j = 0; j < m.mJointNum; ++j)
            EXPECT_EQ(model.getJointMap()[j], j) << "joint " << j;
        std::set<u32> parts;
        for (u32 i = 0; i < model.getPrimitiveNum(); ++i)
            parts.insert(model.getPrimitives()[i].mPart);
        EXPECT_EQ(parts.size(), size_t(m.mPartNum));
        // The count and the highest number are checked together. Twenty distinct parts whose
        // highest is 19 can only be 0 to 19, so no number is skipped.
        EXPECT_EQ(parts.empty() ? 0u : *parts.rbegin() + 1, m.mPartNum);
    }
}

TEST(PropData, thePropsCollisionTheWallsPieceBodiesAndTheirBanksLoadWithTheirReaders) {
    SoldierFiles files(madeOnce(quayPropFiles, DataFlavour::Dx10));
    // One node each, between joints of the prop's model.
    const struct {
        const char* mpPath;
        s8 mTopJoint;
    } collisions[] = {{"collision\\om\\om8603\\om8603", 0},
                      {"collision\\om\\om860c\\om860c", 20},
                      {"collision\\om\\om864c\\om864c", 1},
                      {"collision\\om\\om860f\\om860f", 1}};
    for (const auto& c : collisions) {
        SCOPED_TRACE(c.mpPath);
        auto* pushApart = new rObjAdj;
        EXPECT_TRUE(loadInto(*pushApart, files.at(c.mpPath, "oba")));
        EXPECT_EQ(pushApart->getNodeNum(), 1u);
        pushApart->release();
        auto* hit = new rHit;
        ASSERT_TRUE(loadInto(*hit, files.at(c.mpPath, "hit")));
        ASSERT_EQ(hit->getNodeNum(), 1u);
        EXPECT_EQ(hit->getNode(0)->mJnt0, 0);
        // The node starts at joint 0 and ends at the joint given in the table, so it can span the
        // prop from bottom to top. The wall's top is joint 20, the last of its 21.
        EXPECT_EQ(hit->getNode(0)->mJnt1, c.mTopJoint);
        EXPECT_GT(hit->getNode(0)->mRadius, 0.0f);
        hit->release();
    }
    // The wall's pieces: the bodies of joints 1 to 19, named 0 to 18.
    for (u32 i = 0; i < 19; ++i) {
        char name[64];
        // The file number is one less than the joint's, so piece 0 belongs to joint 1. The loop is
        // written out here instead of using expectPieceLayouts because the shape of each body is
        // checked too.
        std::snprintf(name, sizeof(name), "tool\\Havok\\LinkCollision\\om860c_%u", i);
        auto* layout = new rHavokLinkCollisionLayout;
        EXPECT_TRUE(loadInto(*layout, files.at(name, rHavokLinkCollisionLayout::kForm.mpExtension))) << name;
        ASSERT_EQ(layout->getInfoNum(), 1u) << name;
        EXPECT_EQ(layout->getInfo(0)->mShape, u32(rHavokLinkCollisionLayout::ShapeBox)) << name;
        layout->release();
    }
    // Their own banks, whose break sound is request 12, and those of their materials.
    for (const char* bank : {"OM\\om_860c\\om_860c", "MT\\MT_CONC\\MT_CONC", "OM\\OM_864A\\OM_864A",
                             "MT\\MT_GLASS\\MT_GLASS", "OM\\om_860f\\om_860f"}) {
        // The break sound is request 12 and numbers start at 0, so at least 13 requests are
        // needed. The material banks are held to the same limit.
        EXPECT_GT(expectBankLoads(files, bank), 12u) << bank;
    }
}
