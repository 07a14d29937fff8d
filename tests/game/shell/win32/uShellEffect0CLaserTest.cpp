// The muzzle laser on the Wine device, where the beam's texture loads: its reach, attachment, cut and end,
// its strikes, and the sprites it draws.
#include "CollisionTestSupport.h"
#include "EffectDrawFrameFixture.h"
#include "sVelderCollision.h"
#include "sVelderEffect.h"
#include "uCharacter.h"
#include "uShellEffect0C.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace effect_test;

namespace {

// Drives the laser frame by frame and checks where its beam ends, whom it strikes, when it is cut
// and what it draws. The fixture writes one effect list for each of the two types, holding a glow
// and a beam entry, and the constructor picks its beam from that list; a bad pick shows as a kill
// request. After that moveShell works out muzzle, end and glow from the public fields, so tests
// steer the beam by changing those fields between calls. Strikes additionally need the collision
// system, which hitFrame runs around the laser.
constexpr u32 kSpriteSize = 0x120;
constexpr u32 kScaleValue = ElementParam::kRadius;

}  // namespace

/// A live character with one damage sphere, counting the hits it takes.
class LaserTarget : public uCharacter {
public:
    // Makes the unit hittable: position and matrices first, then a tree with a single damage node.
    // Returns false if the tree or the node cannot be made, in which case nothing can strike it
    // and a test must stop.
    bool place(const ZeVector3& pos, f32 radius) {
        setState(cUnit::StateAlive);
        mControlStatus = 3;
        setPos(pos);
        updateLocalMatrix();
        updateWorldMatrix();
        if (!mHit.init(this, 1, true))
            return false;
        cHitTree::Node* body = mHit.addNode(cHitTree::Node::TypeDamage, cHitTree::Node::ShapeSphere);
        if (!body)
            return false;
        // Both points are the same, so the shape is a plain sphere around pos.
        body->setPoint(0, pos);
        body->setPoint(1, pos);
        body->mRadius = radius;
        body->mEntry = true;
        // The object's own address serves as a group value that no other live object shares.
        body->mGroup = reinterpret_cast<uintptr_t>(this);
        return true;
    }
    // Replaces the character's normal reaction with a count, so that hits change nothing else
    // about the target and it can be struck again and again.
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override {
        (void)damage;
        (void)attack;
        (void)attacker;
        ++mHits;
    }
    u32 mHits = 0;
};

namespace {

/// The laser with its sleep flag in reach, as the finished glow sets it.
class GlowLaser : public uShellEffect0C {
public:
    using uEffectEdit::getSchedulerMode;
    using uEffectEdit::setSleep;
    using uShellEffect0C::uShellEffect0C;
};

}  // namespace

class ShellEffect0CLaserTest : public EffectDrawFrame {
protected:
    void SetUp() override {
        EffectDrawFrame::SetUp();
        AnimationDesc cells;
        std::array<u8, 16> white{};
        const rEffectAnimation::Pattern cell = effectTestCell(8, 8, 8, 8);
        std::memcpy(white.data(), &cell, 16);
        cells.mPatterns = {white};
        cells.mSeqTable = std::vector<u32>(4, 0);
        cells.mFrames = {31u << 16};
        write("beamcells", "efa", buildAnimation(cells));
        // Type 0: the glow, then the beam; type 1: the beam first.
        writeList(0x0B000005, {glow(), beam()});
        // The order within the list matters: the type's beam index has to land on the beam entry,
        // which is 1 for type 0 and 0 here.
        writeList(0x0B000006, {beam(), glow()});
        if (!zeCast<sVelderCollision>(static_cast<ZeObject*>(sCollision::spInstance)))
            mpCollision = std::make_unique<sVelderCollision>();
    }
    void TearDown() override {
        EffectDrawFrame::TearDown();  // the units go before the collision system they have nodes in
        // Done while mpCollision is still alive, since the fixture's members are destroyed only
        // after this function.
        mTarget.mHit.release();
        sApp::spMainWindow = nullptr;
    }
    /// The set-data list of effect `id` made of `blocks`.
    void writeList(u32 id, const std::vector<std::string>& blocks) {
        ListDesc desc;
        for (const std::string& block : blocks)
            desc.mSets.push_back({block, -1, -1, {}});
        // The path comes with backslashes and no extension. It is turned to forward slashes and
        // placed under the test's nativePC folder, where the effect loader finds it.
        std::string path = sVelderEffect::getFilePath(id);
        for (char& c : path)
            c = c == '\\' ? '/' : c;
        const std::filesystem::path file = std::filesystem::path(mRoot) / "nativePC" / (path + ".esl");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete before a laser asks for it. Binary mode keeps bytes equal to a line feed from
        // being expanded on Windows.
        std::ofstream(file, std::ios::binary) << buildSetDataList(desc);
    }
    /// A glow of one particle that needs no files.
    static std::string glow() {
        // Names no texture, which also makes it useful as an entry that cannot serve as a beam.
        BlockDesc d;
        d.mType = 4;
        return oneParticleBlock(d, 0xFFFFFFFF);
    }
    /// A white sprite beam over the cells texture: sprites every 4 units (an 8-texel frame at size 1).
    static std::string beam() {
        BlockDesc d;
        d.mType = 0;
        d.mTextureSetNum = 1;
        d.mTextures = {"cells", "", ""};
        d.mNames = {{192, "beamcells"}};
        std::string block = oneParticleBlock(d, 0xFFFFFFFF);
        // Written into the finished block by offset. Size and scale are both 1, so neither changes
        // the spacing that follows from the frame.
        setAt(block, kSpriteSize, 1.0f);
        setAt(block, kScaleValue, 1.0f);
        return block;
    }
    /// A laser of `type` from `attach` (none: fixed in world space) along +Z, holding synchro bit 0x10.
    uShellEffect0C* laser(u8 type, cUnit* attach = nullptr, const ZeVector3& offset = {}) {
        // Once placed, the unit belongs to the fixture's unit list; a test that deletes one itself
        // has to remove it from there first.
        return place(
            new uShellEffect0C(attach, 0, &offset, ZeVector3(0, 0, 1), nullptr, nullptr, 0x10, type));
    }
    /// One frame through the collision system.
    void hitFrame(uShellEffect0C& shot) {
        // The order is that of a game frame. The laser moves before the collision pass, so that
        // pass tests this frame's beam, and the target's tree is updated before it for the same
        // reason. move3 comes last, as the laser's pass after all movement.
        sVelderCollision& collision = *mpCollision;
        collision.beginFrame();
        shot.move();
        mTarget.mHit.update();
        collision.move();
        mTarget.mHit.updateActive();
        shot.move3();
    }

    std::unique_ptr<sVelderCollision> mpCollision;
    LaserTarget mTarget;
};

TEST_F(ShellEffect0CLaserTest, aBeamTouchingNothingReachesExactlyItsRowsReachAndShowsNoGlow) {
    // mEntry is the beam's place in the lists written by SetUp: type 0 has the glow first, so its
    // beam is entry 1, while type 1 starts with the beam at 0.
    const struct {
        u8 mType;
        f32 mReach;
        u32 mEntry;
    } cases[] = {{0, 5000, 1}, {1, 20000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uShellEffect0C* shot = laser(c.mType, nullptr, ZeVector3(10, 20, 30));
        ASSERT_NE(shot->getState(), u32(cUnit::StateKillRequested));
        EXPECT_EQ(shot->mBeamEntry, c.mEntry);
        ASSERT_NE(shot->mpLaserTexture, nullptr);
        ASSERT_NE(shot->mpLaserAnim, nullptr);
        // Repeated to show that a laser without an attach unit stays the same from frame to frame.
        for (u32 i = 0; i < 3; ++i) {
            ASSERT_TRUE(shot->moveShell());
            EXPECT_EQ(shot->mMuzzlePos, ZeVector3(10, 20, 30)) << "fixed in world space";
            // The reach is measured from the muzzle, not from the origin: from z 30 type 0 ends at
            // 5030 and type 1 at 20030.
            EXPECT_EQ(shot->mLaserPos, ZeVector3(10, 20, 30 + c.mReach));
            EXPECT_FALSE(shot->isGlowShown());
            EXPECT_FALSE(shot->mIsEffectOn);
            EXPECT_FALSE(shot->isEnded()) << "never cut without an attach unit";
        }
        const cHitTree::Node* node = shot->getAttackNode();
        EXPECT_FLOAT_EQ(node->mRadius, c.mType == 0 ? 30.0f : 210.0f);
        EXPECT_TRUE(node->mEntry);
        // The constructor was given 0x10, yet the mask is cleared, because with no unit there is
        // no bit to watch.
        EXPECT_EQ(shot->mSynchroFlag, 0u) << "no mask without an attach unit";
    }
}

TEST_F(ShellEffect0CLaserTest, theMuzzleFollowsTheAttachUnitAndClearingItsSynchroBitEndsTheLaser) {
    LaserTarget mech;
    mech.setState(cUnit::StateAlive);
    mech.setPos(ZeVector3(100, 0, 0));
    mech.setAngle(ZeVector3(0, 1.5707964f, 0));  // +Z turned onto +X
    mech.updateLocalMatrix();
    mech.updateWorldMatrix();
    // Set before the first moveShell, which would otherwise find the bit missing and cut the laser
    // at once.
    mech.mSynchroFlag = 0x10;
    // The offset of 800 along the unit's Z turns onto X, so the muzzle is at 100 + 800 = 900. Type
    // 1 reaches 20000 further, which puts the end at 20900.
    uShellEffect0C* shot = laser(1, &mech, ZeVector3(0, 0, 800));
    ASSERT_TRUE(shot->moveShell());
    EXPECT_NEAR(shot->mMuzzlePos.x, 900.0f, 0.1f);
    EXPECT_NEAR(shot->mLaserPos.x, 20900.0f, 0.5f);
    EXPECT_NEAR(shot->mLaserPos.z, 0.0f, 0.5f);
    // Losing the bit takes two calls to finish: the first cuts the beam, lets go of the unit and
    // switches the attack node off but still returns true, and the second returns false.
    mech.mSynchroFlag = 0;
    ASSERT_TRUE(shot->moveShell()) << "cut this frame";
    EXPECT_TRUE(shot->isEnded());
    EXPECT_EQ(shot->mpAttachUnit, nullptr);
    EXPECT_FALSE(shot->getAttackNode()->mEntry);
    EXPECT_FALSE(shot->moveShell()) << "no glow to wait for";

    // With a glow playing it waits until the finished glow has put the unit to sleep.
    mech.mSynchroFlag = 0x10;
    const ZeVector3 origin;
    GlowLaser* glowing =
        place(new GlowLaser(&mech, 0, &origin, ZeVector3(0, 0, 1), nullptr, nullptr, 0x10, 1));
    // Set by hand, as this beam meets nothing and would not start a glow itself.
    glowing->mIsEffectOn = true;
    mech.mSynchroFlag = 0;
    for (u32 i = 0; i < 3; ++i)
        ASSERT_TRUE(glowing->moveShell()) << "the glow still plays";
    EXPECT_TRUE(glowing->isEnded());
    // Stands in for the glow running out; until then the cut laser keeps returning true.
    glowing->setSleep(true);
    EXPECT_FALSE(glowing->moveShell());
    EXPECT_FALSE(glowing->getSchedulerMode()) << "so that the base ends the unit";
}

TEST_F(ShellEffect0CLaserTest, aUnitInTheBeamIsStruckOnceEveryTenFrames) {
    // The sphere sits on the beam's line at z 2000, well inside type 0's reach of 5000.
    ASSERT_TRUE(mTarget.place(ZeVector3(0, 0, 2000), 100.0f));
    uShellEffect0C* shot = laser(0);
    std::vector<u32> struckAt;
    for (u32 frame = 1; frame <= 35; ++frame) {
        // Compares counts around the frame, so struckAt lists the frames with a hit and not the
        // number of hits in them.
        const u32 before = mTarget.mHits;
        hitFrame(*shot);
        if (mTarget.mHits != before)
            struckAt.push_back(frame);
    }
    // The first strike comes at once and the next at frame 10, nine frames later; from there on
    // the gap is ten. 35 frames include the strike at 30 and stop before one at 40.
    EXPECT_EQ(struckAt, (std::vector<u32>{1, 10, 20, 30}));
}

TEST_F(ShellEffect0CLaserTest, badTypesMissingEntriesAndDyingOrPlainAttachUnitsNeverReadOutside) {
    LaserTarget dying;
    dying.setState(cUnit::StateAlive);
    dying.mSynchroFlag = 0x10;
    uShellEffect0C* shot = laser(1, &dying);
    // The unit dies only after the laser has been attached, so it is move3 that must notice the
    // change and drop the pointer.
    dying.setState(cUnit::StateDying);
    shot->move3();
    EXPECT_EQ(shot->mpAttachUnit, nullptr) << "dropped in the post-move pass";

    // A plain uCoord has a position to attach to but no synchro flag to read, so the laser must
    // find that out before it looks for its bit.
    uCoord plain;
    plain.setState(cUnit::StateAlive);
    uShellEffect0C* unheld = laser(1, &plain);
    ASSERT_TRUE(unheld->moveShell());
    EXPECT_TRUE(unheld->isEnded()) << "a unit without synchro bits holds no laser";

    const ZeVector3 dir(0, 0, 1);
    // Builds a laser outside the unit list. Nothing moves it, so the state seen is the one the
    // constructor left, and it is freed at the end of the statement that uses it.
    auto unplaced = [&](u8 type) {
        return std::make_unique<uShellEffect0C>(nullptr, 0, nullptr, dir, nullptr, nullptr, 0x10, type);
    };
    // 2 is the first type past the two valid ones and 255 the largest a u8 can hold.
    for (u32 type : {2u, 255u}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(unplaced(u8(type))->getState(), u32(cUnit::StateKillRequested));
        EXPECT_TRUE(uShellEffect0C::requestResources(u8(type))) << "nothing to load";
        uShellEffect0C::releaseResources(u8(type));
    }
    mpUnits.reset();  // the placed lasers let go of the lists before they are rewritten
    // Type 0 takes its beam from entry 1, which a list of one entry no longer has.
    writeList(0x0B000005, {glow()});
    EXPECT_EQ(unplaced(0)->getState(), u32(cUnit::StateKillRequested)) << "no beam entry";
    // Here entry 0 does exist, but it is a glow and brings no texture for the beam.
    writeList(0x0B000006, {glow()});
    EXPECT_EQ(unplaced(1)->getState(), u32(cUnit::StateKillRequested)) << "a beam entry without texture";
}

TEST_F(ShellEffect0CLaserTest, theBeamTakesTheBaseTextureOfTheSetItsFrameCellNames) {
    write("plain", "tex", cellTexture(mCell));
    // mCellSet counts from 0. With two sets 0 and 1 are valid and 2 is past the end, so the set-up
    // fails; with a single set the cell's number is ignored, and 1 still gives the first texture.
    const struct {
        const char* mpWhat;
        u8 mSetNum;
        u8 mCellSet;
        const char* mpTexture;  // null: the set-up fails
    } cases[] = {
        {"the second of two sets", 2, 1, "cells"},
        {"the first of two sets", 2, 0, "plain"},
        {"the only set whatever the cell names", 1, 1, "plain"},
        {"a set past the entry's", 2, 2, nullptr},
    };
    u32 n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        // A fresh animation and list each, as the laser of the case before let go of its own.
        const std::string anim = "cellset" + std::to_string(n++);
        AnimationDesc cells;
        rEffectAnimation::Pattern cell = effectTestCell(8, 8, 8, 8);
        // The one value that differs between the animations; it names the texture set the beam
        // should draw from.
        cell.mTextureSet = c.mCellSet;
        std::array<u8, 16> bytes{};
        std::memcpy(bytes.data(), &cell, 16);
        cells.mPatterns = {bytes};
        cells.mSeqTable = std::vector<u32>(4, 0);
        cells.mFrames = {31u << 16};
        write(anim, "efa", buildAnimation(cells));
        BlockDesc d;
        d.mType = 0;
        d.mTextureSetNum = c.mSetNum;
        d.mTextures = {"plain", "", ""};
        // Each set takes three names, so the second starts at index 3 and its base texture is
        // "cells".
        if (c.mSetNum == 2)
            d.mTextures.insert(d.mTextures.end(), {"cells", "", ""});
        d.mNames = {{192, anim}};
        writeList(0x0B000006, {oneParticleBlock(d, 0xFFFFFFFF), glow()});
        // Kept out of the unit list so that it is destroyed at the end of the case and lets go of
        // the list, which the next case rewrites.
        const auto shot = std::make_unique<uShellEffect0C>(nullptr, 0, nullptr, ZeVector3(0, 0, 1), nullptr,
                                                           nullptr, 0x10, 1);
        if (!c.mpTexture) {
            EXPECT_EQ(shot->getState(), u32(cUnit::StateKillRequested));
            continue;
        }
        ASSERT_NE(shot->getState(), u32(cUnit::StateKillRequested));
        ASSERT_NE(shot->mpLaserTexture, nullptr);
        EXPECT_STREQ(shot->mpLaserTexture->getPath(), c.mpTexture);
    }
}

TEST_F(ShellEffect0CLaserTest, theBeamDrawsItsSpritesFromTheMuzzleToItsEndUntilItIsCut) {
    uShellEffect0C* shot = laser(0, nullptr, ZeVector3(0, 0, -20));
    // Turned onto X after construction; the next moveShell works out the beam's end from the new
    // direction. The muzzle stays at x 0, so the end is at x 5000.
    shot->mMuzzleDir = ZeVector3(1, 0, 0);
    ASSERT_TRUE(shot->moveShell());
    std::vector<ZeVector3> at;
    // 5000 / 4 gives 1250 steps, and with a sprite at both ends that makes 1251. The last one
    // stands at 1250 * 4 = 5000, exactly on the beam's end.
    EXPECT_EQ(shot->forEachSprite(4.0f, [&](const ZeVector3& p) { at.push_back(p); }), 1251u);
    EXPECT_EQ(at.front(), shot->mMuzzlePos);
    EXPECT_NEAR(at.back().x, 5000.0f, 1e-2f);
    EXPECT_EQ(shot->forEachSprite(6000.0f, [](const ZeVector3&) {}), 0u) << "sprites wider than the beam";
}

TEST_F(ShellEffect0CLaserTest, bothBeamKindsDrawAlongTheLaserOnTheDeviceAndNothingOnceItIsCut) {
    // Type 1's beam entry as a ribbon of width 4.
    BlockDesc ribbon;
    ribbon.mType = 1;
    ribbon.mTextureSetNum = 1;
    ribbon.mTextures = {"cells", "", ""};
    ribbon.mNames = {{192, "beamcells"}};
    std::string ribbonBlock = oneParticleBlock(ribbon, 0xFFFFFFFF);
    setAt(ribbonBlock, 0x130, 4.0f);
    // Replaces type 1's list before any laser of this test has loaded it, while type 0 keeps the
    // sprite beam, so the loop below covers both kinds.
    writeList(0x0B000006, {ribbonBlock, glow()});
    for (u8 type : {u8(0), u8(1)}) {
        SCOPED_TRACE(int(type));
        // The muzzle at x -20 falls between pixel columns 5 and 14, which lets the same picture
        // show the beam and the empty space behind its start.
        uShellEffect0C* shot = laser(type, nullptr, ZeVector3(-20, 0, 0));
        ASSERT_NE(shot->mpLaserTexture, nullptr);
        shot->mMuzzleDir = ZeVector3(1, 0, 0);
        ASSERT_TRUE(shot->moveShell());
        const std::vector<u32> picture = draw();
        // Alpha is forced to full so that the value can be compared with the pixels of the
        // picture.
        const u32 background = texel(kBackground) | 0xFF000000;
        for (s32 x : {14, 24, 40, 60})
            EXPECT_FALSE(near2(at(picture, x, 32), background)) << x << ": on the beam";
        for (s32 x : {2, 5})
            EXPECT_TRUE(near2(at(picture, x, 32), background)) << x << ": behind the muzzle";
        // Checked in a column where the beam is lit, so a match means the beam is narrow and not
        // that it is absent.
        for (s32 y : {4, 60})
            EXPECT_TRUE(near2(at(picture, 40, y), background)) << y << ": off the beam";
        shot->mSynchroFlag = 1;
        shot->mpAttachUnit = &mTarget;  // holds no bit: cut at once
        // The cutting frame still returns true, so the laser remains in the unit list and the
        // picture below shows that it draws nothing by itself.
        ASSERT_TRUE(shot->moveShell());
        ASSERT_TRUE(shot->isEnded());
        EXPECT_TRUE(near2(at(draw(), 40, 32), background)) << "no beam once cut";
        // Taken out of the list before it is deleted, so that the list keeps no dangling pointer
        // and the next type is drawn alone.
        mpUnits->removeUnit(shot);
        delete shot;
    }
}

TEST_F(ShellEffect0CLaserTest, aBeamMeetingAFloorEndsThereWithItsGlowAndLosesTheGlowOnceItMissesIt) {
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0.0f, 2000.0f, 500.0f, -100.0f, false, 0x1000);  // z from 1500 to 2500
    MeshRef mesh = loadMesh(builder);
    // The floor must be in the collision system before the laser moves, as moveShell looks for the
    // beam's end itself, without a collision pass.
    ASSERT_NE(mpCollision->addList(mesh.get(), 3, false), nullptr);
    uShellEffect0C* shot = laser(0);
    // The beam starts at the origin and sinks 0.05 for each unit of z, so at z 2000 it is 100
    // lower and meets the floor at y -100.
    shot->mMuzzleDir = normalize(ZeVector3(0, -0.05f, 1));  // down onto the floor at z 2000
    ASSERT_TRUE(shot->moveShell());
    EXPECT_NEAR(shot->mLaserPos.y, -100.0f, 0.1f);
    EXPECT_NEAR(shot->mLaserPos.z, 2000.0f, 1.0f);
    EXPECT_TRUE(shot->isGlowShown());
    EXPECT_TRUE(shot->mIsEffectOn);
    // The unit itself moves to the beam's end, while the muzzle stays where it was.
    EXPECT_EQ(shot->getPos(), shot->mLaserPos) << "the glow at the end";
    EXPECT_NEAR(shot->getDir().y, 1.0f, 1e-3f) << "facing along the floor's normal";
    // Level again, the beam passes 100 units above the floor and gets its full reach back. The
    // glow has to go in the same call, or it would stay behind at a place the beam no longer
    // touches.
    shot->mMuzzleDir = ZeVector3(0, 0, 1);
    ASSERT_TRUE(shot->moveShell());
    EXPECT_FALSE(shot->isGlowShown());
    EXPECT_EQ(shot->mLaserPos, ZeVector3(0, 0, 5000));
    // Empties the lists while the mesh they were built from is still alive, as it is local to this
    // test and the collision system is not.
    mpCollision->clearLists();
}
