/*
 * Plays effect lists on live units, or builds a single generator on the fixture's unit, and checks
 * what happens to particles after their own step: lights and blurs being fed, carried particles
 * moving with the unit, ribbon and trail points being rewritten. Particles keep two slots of most
 * values; mState names the current one, mState ^ 1 the previous one, and the time interpolation
 * rate blends from previous to current. Several tests therefore write both slots by hand, call one
 * vfr function and read the result back. The rest run whole frames, move before move3, to pin down
 * determinism, ownership of shared things such as the radial blur, and how malformed entries are
 * contained.
 */
#include "EffectVFRFixture.h"
#include "uEffectEdit.h"
#include "uPointLight.h"
#include "uSpotLight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

using EffectVFRFollowTest = EffectVFRUnitTest;

// Drops the fourth component of a slot's position so that it can be compared directly with a
// ZeVector3.
ZeVector3 posOf(const U::Particle& p, u32 slot) { return {p.mPos[slot].x, p.mPos[slot].y, p.mPos[slot].z}; }

}  // namespace

TEST_F(EffectVFRFollowTest, aLightDeletedWhileItsEffectIsPausedIsMadeAgainNotWritten) {
    VfrEntry e = endlessEntry(10);
    e.particles(1).randomScalar(1, 0).type<f32>(32, 1.0f).type<f32>(64, 10.0f).type<f32>(80, 20.0f);
    uEffectVFR* unit = playing(list("pausedLight", {e}));
    // The whole unit manager is run, not just the effect, because the pause acts on a line of
    // units and the lights live on a line of their own.
    auto frames = [&](u32 n) {
        for (u32 i = 0; i < n; ++i) {
            mpUnits->move();
            mpUnits->move3();
        }
    };
    frames(2);
    U::Generator& g = *unit->getGenerator(0);
    ASSERT_NE(g.mpActiveHead, nullptr);
    auto& p = static_cast<U::LightParticle&>(*g.mpActiveHead);
    // The handle's value is kept because the particle's field is overwritten when a new light is
    // made.
    const u32 first = p.mLight;
    ASSERT_NE(vfrParticleLight(p), nullptr);
    EXPECT_EQ(lineUnits(30).size(), 1u);

    // The effect's line is paused while the light's line runs: the light, no longer refreshed, is deleted.
    mpUnits->getLine(8).setPause(true);
    frames(4);
    EXPECT_TRUE(lineUnits(30).empty());
    EXPECT_EQ(vfrParticleLight(p), nullptr) << "the handle names no deleted light";

    mpUnits->getLine(8).setPause(false);
    frames(1);
    uLight* again = vfrParticleLight(p);
    ASSERT_NE(again, nullptr) << "the next update made another";
    EXPECT_NE(p.mLight, first) << "a handle is never given twice";
    ASSERT_EQ(lineUnits(30).size(), 1u);
    EXPECT_EQ(lineUnits(30)[0], again);
    // Finding the entry's value here shows that the new light was filled in the frame that made
    // it, not left at defaults until the next one.
    EXPECT_EQ(static_cast<uSynchroPointLight*>(again)->mEnd, 20.0f) << "fed in the same frame";

    // Killing the effect ends its lights within two frames.
    unit->kill();
    frames(3);
    EXPECT_TRUE(lineUnits(30).empty());
}

TEST_F(EffectVFRFollowTest, lightsTakeTheParticlesValuesAtTheDrawFraction) {
    VfrEntry point = endlessEntry(10), spot = endlessEntry(10);
    // These two values return as the point light's attribute (0x12, with 0x40 added) and its group
    // (5).
    point.type<u8>(0x30, 0x12).type<u32>(0x08, 5);
    // The light kind sits in bits 8 to 11 of this word, so 0x100 is kind 1, which must produce a
    // spot light; the point entry leaves the word alone.
    spot.type<u32>(52, 0x100);
    // With 30 steps a second every other frame runs no step, so the draw fraction alternates
    // between 0 and 0.5, the two values the cases need.
    uEffectVFR* unit = playing(list("fedLights", {point, spot}, 30.0f));
    frame(*unit);
    ASSERT_EQ(unit->getTimeInterpolationRate(), 0.0f);
    // Colours hold red in the lowest byte: 0xFF402010 gives x from 0x10, y from 0x20 and z from
    // 0x40. Each is scaled by the blended intensity over 255, so at fraction 0.5 the intensity is
    // 110 and red is 16 * 110 / 255, about 6.9. The last case has white channels but alpha 0, and
    // must come out black.
    const struct {
        f32 mT;
        u32 mColor;
        ZeVector3 mPos, mRgb;
    } cases[] = {
        {0.0f, 0xFF402010, {1, 2, 3}, {0x10 * 100 / 255.0f, 0x20 * 100 / 255.0f, 0x40 * 100 / 255.0f}},
        {0.5f, 0xFF402010, {3, 4, 5}, {0x10 * 110 / 255.0f, 0x20 * 110 / 255.0f, 0x40 * 110 / 255.0f}},
        {0.0f, 0x00FFFFFF, {1, 2, 3}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // A frame is run only when the fraction has to change, so the cases must alternate between
        // 0 and 0.5; the assertion below catches an order that does not.
        if (c.mT != unit->getTimeInterpolationRate())
            frame(*unit);
        ASSERT_EQ(unit->getTimeInterpolationRate(), c.mT);
        for (u32 row : {0u, 1u}) {
            U::Generator& g = *unit->getGenerator(row);
            ASSERT_NE(g.mpActiveHead, nullptr);
            auto& p = static_cast<U::LightParticle&>(*g.mpActiveHead);
            // Values go in relative to mState because the current slot can be either one by the
            // time a case runs. At fraction 0.5 the position lies halfway from (1, 2, 3) to (5, 6,
            // 7), which is (3, 4, 5), and the reach halfway from 4 to 8.
            const u32 k = p.mState, prev = k ^ 1;
            p.mPos[prev] = {1, 2, 3, 0};
            p.mPos[k] = {5, 6, 7, 0};
            // Both slots get the same colour, so the expected RGB depends on the blended intensity
            // alone.
            p.mColor[0] = p.mColor[1] = c.mColor;
            p.mIntensity[prev] = 100.0f;
            p.mIntensity[k] = 120.0f;
            p.mReachA[prev] = 4.0f;
            p.mReachA[k] = 8.0f;
            vfrApplyLights(*unit, g);
            uLight* light = vfrParticleLight(p);
            ASSERT_NE(light, nullptr);
            EXPECT_NEAR(light->getColor().x, c.mRgb.x, 1e-3f) << c.mT;
            EXPECT_NEAR(light->getColor().y, c.mRgb.y, 1e-3f);
            EXPECT_NEAR(light->getColor().z, c.mRgb.z, 1e-3f);
            if (row == 0) {
                auto* l = static_cast<uSynchroPointLight*>(light);
                EXPECT_EQ(l->mPos, c.mPos);
                EXPECT_EQ(l->mStart, 4.0f + 4.0f * c.mT);
                EXPECT_EQ(l->getAttr(), 0x12 | 0x40);
                EXPECT_EQ(l->getGroup(), 5u);
            } else {
                // The checked cast is the actual test of the light's kind: a point light made for
                // this row would give null here.
                auto* l = zeCast<uSynchroSpotLight>(light);
                ASSERT_NE(l, nullptr);
                EXPECT_EQ(l->mPos, c.mPos);
            }
        }
    }
}

TEST_F(EffectVFRFollowTest, onlyCarriedGeneratorsMoveTheirParticles) {
    VfrEntry e = endlessEntry(11);
    e.scale({1, 1, 1});
    for (bool carried : {false, true}) {
        U::Generator& g = make(e);
        frame(*mpUnit);
        ASSERT_NE(g.mpActiveHead, nullptr);
        U::Particle& p = *g.mpActiveHead;
        // The flag is forced on or off whatever the entry set, and the other draw flags are kept.
        g.mDrawFlags = carried ? g.mDrawFlags | U::DrawCarried : g.mDrawFlags & ~u32(U::DrawCarried);
        const ZeVector3 before = posOf(p, 0);
        mpUnit->setPos(mpUnit->getPos() + ZeVector3(4, 0, 0));
        // The world matrix has to be brought up to date before the follow, since no frame runs in
        // between to do it.
        mpUnit->updateWorldMatrix();
        vfrFollowGenerators(*mpUnit);
        EXPECT_EQ(g.mPosDelta, ZeVector3(4, 0, 0)) << carried;
        // A carried mode 0 particle is put at its generator's new position in both slots, so
        // blending shows no slide from the old place. A particle that is not carried keeps the
        // position it had before the move.
        const ZeVector3 expected = carried ? g.getPos() : before;
        EXPECT_EQ(posOf(p, 0), expected) << "mode 0, carried " << carried;
        EXPECT_EQ(posOf(p, 1), expected);
        EXPECT_EQ(p.mAge, 1u) << "not aged";
    }
}

TEST_F(EffectVFRFollowTest, freeParticlesAreShiftedOnceAlwaysOrNever) {
    VfrEntry e = endlessEntry(11);
    e.mMotionMode = 1;
    U::Generator& g = make(e);
    U::Particle& p = born(g);
    // The generator's move is set by hand, so each shift adds exactly 1 to x without the unit
    // moving.
    g.mPosDelta = {1, 0, 0};
    auto& m = *reinterpret_cast<U::MotionPart*>(reinterpret_cast<u8*>(&p) + g.mMotionOfs);
    // mX is the expected x after the first and second pass. Carried once goes 0, 1, 1 because the
    // first pass uses the flag up; carried always goes 0, 1, 2; no flag stays at 0. The flags are
    // set once per case, outside the pass loop, or the spent flag would come back.
    const struct {
        u16 mFlags;
        f32 mX[2];
    } cases[] = {{U::MotionCarriedOnce, {1, 1}}, {U::MotionCarriedAlways, {1, 2}}, {0, {0, 0}}};
    for (const auto& c : cases) {
        p.mPos[0] = p.mPos[1] = {};
        m.mMotionFlags = c.mFlags;
        for (u32 pass = 0; pass < 2; ++pass) {
            const u32 moved = vfrShiftParticle(p, g);
            // The return value is 0x800 just for a pass that moved the particle, so the expected x
            // is compared with the x before that pass: 0 for the first, mX[0] for the second.
            // Carried once in the second pass compares 1 with 1 and expects 0.
            EXPECT_EQ(moved, c.mX[pass] != (pass ? c.mX[0] : 0.0f) ? 0x800u : 0u) << c.mFlags << " " << pass;
            EXPECT_EQ(p.mPos[0].x, c.mX[pass]);
            EXPECT_EQ(p.mPos[1].x, c.mX[pass]) << "both slots";
        }
    }
    // A curve particle released into free flight is no longer re-placed.
    g.mMotionMode = 3;
    m.mMotionFlags = 0;
    p.mPos[0] = p.mPos[1] = {7, 7, 7, 0};
    EXPECT_EQ(vfrReplaceParticle(p, g, *mpUnit, nullptr), g.mParticleFlags);
    EXPECT_EQ(posOf(p, 0), ZeVector3(7, 7, 7));
    // The generator was built for motion mode 1, so the override lasts only for the call it was
    // meant for.
    g.mMotionMode = 1;
}

TEST_F(EffectVFRFollowTest, aCarriedPolygonRebuildsBothSlotsRows) {
    VfrEntry e = texturedEntry(2);
    e.type<f32>(32, 2.0f).type<f32>(352, 0.5f).type<f32>(368, 0.25f);
    U::Generator& g = make(e);
    auto& p = static_cast<U::PolygonParticle&>(born(g));
    g.mDrawFlags |= U::DrawCarried;
    // The rows of both slots are filled with a value no rotation produces, so a slot the follow
    // skips fails the comparison.
    for (auto& slot : p.mOrient)
        for (ZeVector3& row : slot)
            row = {9, 9, 9};
    vfrFollowGenerators(*mpUnit);
    for (u32 s = 0; s < 2; ++s) {
        // Each slot's expected rows come from that slot's own rotation and size, as the two may
        // differ.
        const ZeMatrix m =
            vfrOrientMatrix(p.mRotation[s], g, p.mSize[s], *mpUnit, 0, 0, {}, g.mParticleFlags);
        for (u32 r = 0; r < 3; ++r)
            EXPECT_EQ(p.mOrient[s][r], m.row(r)) << s << " " << r;
    }
}

TEST_F(EffectVFRFollowTest, syncUpdateModeFollowsEveryFrameInTheThirdPass) {
    // At 30 steps a second and 60 frames, every other frame runs no step. A follow writes the generator's
    // move over the marker.
    const ZeVector3 marker = {99, 99, 99};
    for (bool sync : {false, true}) {
        uEffectVFR* unit = addUnit();
        unit->setSyncUpdateMode(sync);
        unit->setEffectList(list(sync ? "synced" : "unsynced", {endlessEntry()}, 30.0f));
        ASSERT_EQ(unit->getGeneratorNum(), 1u);
        U::Generator& g = *unit->getGenerator(0);
        std::vector<u32> follows, steps;
        for (u32 f = 0; f < 4; ++f) {
            g.mPosDelta = marker;
            unit->move();
            steps.push_back(unit->getStepNum());
            follows.push_back(!(g.mPosDelta == marker));
            // The marker goes back in between the passes, so a follow in move cannot be mistaken
            // for one in move3.
            g.mPosDelta = marker;
            unit->move3();
            follows.push_back(!(g.mPosDelta == marker));
        }
        EXPECT_EQ(steps, std::vector<u32>({1, 0, 1, 0}));
        // Entries come in pairs, move then move3, one pair per frame. Synced units follow in move3
        // on every frame. Unsynced ones follow in move, and only on the second and fourth frames,
        // the ones that run no step.
        EXPECT_EQ(follows, sync ? std::vector<u32>({0, 1, 0, 1, 0, 1, 0, 1})
                                : std::vector<u32>({0, 0, 1, 0, 0, 0, 1, 0}))
            << sync;
    }
}

TEST_F(EffectVFRFollowTest, aSleepingUnitGivesUpTheBlurAtOnce) {
    VfrEntry e = endlessEntry(9);
    uEffectVFR* unit = playing(list("sleepyBlur", {e}));
    frame(*unit);
    U::Generator& g = *unit->getGenerator(0);
    ASSERT_NE(g.mpActiveHead, nullptr);
    auto& p = static_cast<U::BlurParticle&>(*g.mpActiveHead);
    // The claim belongs to the unit together with the particle's identity and timer, so a cancel
    // that names a null owner is refused.
    EXPECT_FALSE(mpSystem->cancelRadialBlur(g.mTypeParam, nullptr, 0, 0)) << "another owner cannot cancel";
    unit->setSleepMode(true);
    frame(*unit);
    // Bit 0x1000 on a blur particle records that its claim was given back during sleep, so that
    // its end does not release the slot a second time.
    EXPECT_TRUE(p.mFlags & 0x1000);
    EXPECT_FALSE(mpSystem->cancelRadialBlur(g.mTypeParam, unit, p.mIdentity, p.mTimer)) << "already given up";
    EXPECT_TRUE(mpSystem->requestRadialBlur(g.mTypeParam, nullptr, 1, 2)) << "free for another";
    unit->setSleepMode(false);
    frame(*unit);
    // Only p's absence from the head is checked, not an empty list, as the generator may have
    // given birth again.
    EXPECT_EQ(g.mpActiveHead == &p, false) << "ended in the first update after waking";
}

TEST_F(EffectVFRFollowTest, everyTypePlaysTheSameFromTheSameSeed) {
    // Nothing below names the renderer; it matters only by existing until the test ends.
    GpuListRenderer renderer;
    std::vector<VfrEntry> entries;
    // Every type but the model, whose model file only a drawing device loads.
    for (u8 type = 0; type < U::kGeneratorTypeNum; ++type) {
        if (type == 5)
            continue;
        VfrEntry e = endlessEntry(type);
        // The name of the pattern data sits at offset 144 for types 7 and 8 and at 288 for the
        // others.
        e.mTypeBlock.name(type == 7 || type == 8 ? 144 : 288, "cells");
        e.rate(1, 0).interval(3, 0).particles(6).scale({1, 1, 1}).motion<u8>(0, 0x4);
        // The same offsets are written for every type, though types read them differently: 0x161
        // is the point count of types 12 and 13, for example, and 0x41 that of type 14. What
        // matters is that both runs get the same bytes.
        e.type<f32>(32, 1.0f).type<f32>(352, 0.5f).type<f32>(376, 0.1f).type<f32>(64, 5.0f);
        e.type<u8>(236, 0x13).type<f32>(232, 0.5f).type<u8>(0x161, 4).type<u8>(0x41, 4);
        entries.push_back(e);
    }
    // Type 5 was skipped, so index 9 holds type 10, the light. The copy is turned into a spot
    // light while the original stays as it was.
    entries.push_back(VfrEntry(entries[9]).type<u32>(52, 0x100));
    auto run = [&](const std::string& name) {
        auto* parent = new uCoord;
        mpUnits->addUnit(4, parent);
        parent->setState(cUnit::StateAlive);
        uEffectVFR* unit = addUnit(8);
        unit->setParent(parent);
        unit->setEffectList(withoutTextures(list(name, entries, 30.0f)));
        std::vector<u8> records;
        for (u32 f = 0; f < 300; ++f) {
            // The parent's path depends on f alone, reaching (149.5, 0, 74.75) at the end, so both
            // runs are carried along identically.
            parent->setPos({0.5f * f, 0.0f, 0.25f * f});
            // The restart halfway makes the comparison cover a replayed effect as well as a first
            // play.
            if (f == 150) {
                unit->setSchedulerMode(true);
                unit->setRestartFlag(true);
            }
            mpUnits->move();
            mpUnits->move3();
        }
        const std::vector<cUnit*> playing = lineUnits(8);
        // The pointer is looked up before it is used, since an ended unit may already be deleted.
        // Fatal assertions need a function returning void, so the lambda adds a failure and
        // returns by hand.
        if (std::find(playing.begin(), playing.end(), unit) == playing.end()) {
            ADD_FAILURE() << name << ": the unit ended";
            return std::vector<u8>();
        }
        EXPECT_EQ(unit->getState(), u32(cUnit::StateAlive)) << name;
        for (u32 i = 0; i < unit->getGeneratorNum(); ++i) {
            const U::Generator& g = *unit->getGenerator(i);
            for (const U::Particle* p = g.mpActiveHead; p; p = p->mpNext) {
                // Lights and blurs name themselves by address; their headers are compared.
                const bool named = g.mType == 9 || g.mType == 10;
                // Copying starts at mIndex to leave out the list links in front of it, which are
                // addresses and differ between runs.
                const u8* from = reinterpret_cast<const u8*>(p) + offsetof(U::Particle, mIndex);
                const u8* to =
                    reinterpret_cast<const u8*>(p) + (named ? sizeof(U::Particle) : g.mParticleSize);
                records.insert(records.end(), from, to);
            }
        }
        // Two empty results would compare equal, so each run has to show that it recorded
        // something.
        EXPECT_FALSE(records.empty());
        unit->kill();
        for (u32 f = 0; f < 2; ++f) {
            mpUnits->move();
            mpUnits->move3();
        }
        for (cUnit* light : lineUnits(30))
            EXPECT_NE(light->getState(), u32(cUnit::StateAlive))
                << name << ": every light ends with the unit";
        parent->kill();
        return records;
    };
    // The order in which the two arguments are evaluated is unspecified; it does not matter,
    // because each run builds and kills its own units.
    EXPECT_EQ(run("everyTypeA"), run("everyTypeB"));
}

TEST_F(EffectVFRFollowTest, brokenDataOfTheDrivenTypesStaysInsideItsRecords) {
    auto one = [](u8 type) {
        VfrEntry e = endlessEntry(type);
        return e.particles(8).scale({1, 1, 1}).type<f32>(32, 1.0f);
    };
    // The model cases are set up as shapes (whose record is the larger) and turned into model generators
    // without a model.
    const struct {
        const char* mName;
        VfrEntry mEntry;
        bool mModel = false;
    } cases[] = {
        {"a model frame without its primitive", one(6).type<u8>(236, 0x1).type<u32>(224, 7u << 12), true},
        {"a model frame of no primitives, looping back", one(6).type<u8>(236, 0x7).type<f32>(232, 2.0f),
         true},
        {"a model frame of no primitives, killing", one(6).type<u8>(236, 0x9).type<f32>(232, 2.0f), true},
        {"a rope of no points", one(12).type<u8>(0x161, 0).type<u8>(0x166, 0)},
        {"a rope of 255 points", one(13).type<u8>(0x161, 255).type<u8>(0x166, 0).type<u8>(0x170, 0x10)},
        {"a bow of 255 points", one(13).type<u8>(0x161, 255).type<u8>(0x166, 1)},
        {"a jagged bow of 255 points", one(14).type<u8>(0x41, 255).type<u8>(0x46, 2)},
        {"hook words past the type block",
         [&] {
             VfrEntry e = one(7).type<u32>(48, 40).type<u32>(0x200, 0xABCD);
             e.mTypeBlock.name(144, "cells");
             return e;
         }()},
        {"light kind 0", one(10).type<u32>(52, 0x000)},
        {"light kind 15", one(10).type<u32>(52, 0xF00)},
        {"a trail of no history", one(15).type<u8>(352, 0)},
    };
    u32 n = 0;
    for (const auto& c : cases) {
        uEffectVFR* unit = playing(list("drivenBroken" + std::to_string(n++), {c.mEntry}));
        // The type is switched after set-up, so the record keeps the shape's larger size. The
        // count is checked first, as set-up may have refused the entry.
        if (c.mModel && unit->getGeneratorNum() == 1)
            unit->getGenerator(0)->mType = 5;
        for (u32 f = 0; f < 4 && unit->getGeneratorNum() != 0; ++f) {
            // The unit moves each frame so that trails and followers have a real displacement to
            // work with.
            unit->setPos({f32(f), 0.0f, 0.0f});
            frame(*unit);
        }
        if (unit->getGeneratorNum() == 0) {
            // Refused at set-up: the unit ends cleanly.
            EXPECT_TRUE(unit->getModeFlags() & U::ModeFailureMask) << c.mName;
            continue;
        }
        U::Generator& g = *unit->getGenerator(0);
        // Four births at most: the pool's last record stays as the pool left it.
        ASSERT_NE(g.mpActiveHead, nullptr) << c.mName;
        // Records lie in index order, so stepping back mIndex records from any particle finds the
        // pool's start; a head with index 3 lies three record sizes in.
        const u8* pool =
            reinterpret_cast<const u8*>(g.mpActiveHead) - size_t(g.mpActiveHead->mIndex) * g.mParticleSize;
        const u8* bytes = pool + size_t(g.mParticleMax - 1) * g.mParticleSize;
        // Anything written beyond a record's own points would show up as non-zero bytes here. The
        // header is skipped because it holds the index and links.
        EXPECT_TRUE(std::all_of(bytes + sizeof(U::Particle), bytes + g.mParticleSize, [](u8 b) {
            return b == 0;
        })) << c.mName;
        for (const U::Particle* p = g.mpActiveHead; p; p = p->mpNext)
            EXPECT_TRUE(std::isfinite(p->mPos[p->mState].x)) << c.mName;
    }
}

TEST_F(EffectVFRFollowTest, trailHeadsMoveAloneUnlessCarriedAtSeveralStepsAFrame) {
    VfrEntry e = texturedEntry(15);
    e.type<u8>(352, 4);
    for (bool carried : {false, true}) {
        // 120 steps a second make two steps per frame, so each frame adds two new points to a
        // trail.
        uEffectVFR* unit =
            playing(withoutTextures(list(carried ? "carriedTrail" : "freeTrail", {e}, 120.0f)));
        frame(*unit);
        frame(*unit);
        ASSERT_EQ(unit->getStepNum(), 2u);
        ASSERT_EQ(unit->getTimeInterpolationRate(), 0.0f);
        U::Generator& g = *unit->getGenerator(0);
        g.mDrawFlags = carried ? g.mDrawFlags | U::DrawCarried : g.mDrawFlags & ~u32(U::DrawCarried);
        // The birth below is done by hand, so the unit must first be pointed at this generator's
        // random cursor.
        unit->useRandomIndex(&g.mRandomIndex);
        U::Particle* base = vfrTakeParticle(g);
        vfrEmitParticle(*unit, g, *base, 0.0f, nullptr);
        auto& p = static_cast<U::TrailParticle&>(*base);
        auto* points = reinterpret_cast<ZeVector3*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs);
        // Two edges of four points each: 0 to 3 are the first edge, 4 to 7 the second. The common
        // value makes any rewritten point stand out.
        for (u32 i = 0; i < 8; ++i)
            points[i] = {5, 5, 5};
        const u32 k = p.mState, prev = k ^ 1;
        // At fraction 0 the previous slot is shown, so the 9s in the current slot would reveal a
        // wrong choice of slot.
        p.mEdge[prev][0] = {1, 0, 0};
        p.mEdge[k][0] = {9, 0, 0};
        p.mEdge[prev][1] = {0, 2, 0};
        p.mEdge[k][1] = {0, 9, 0};
        vfrInterpTrailHead(g, *unit);
        EXPECT_EQ(points[0], ZeVector3(1, 0, 0)) << "the previous slot at t = 0";
        EXPECT_EQ(points[4], ZeVector3(0, 2, 0));
        // Carried, point 1 moves by point 0's move: (1, 0, 0) - (5, 5, 5).
        const ZeVector3 moved = carried ? ZeVector3(1, 0, 0) : ZeVector3(5, 5, 5);
        EXPECT_EQ(points[1], moved) << carried << ": the frame's second new point rides along";
        EXPECT_EQ(points[2], ZeVector3(5, 5, 5)) << "older points stay";
        // The second edge follows the same rule with its own head's move: (5, 5, 5) + (0, 2, 0) -
        // (5, 5, 5) is (0, 2, 0).
        EXPECT_EQ(points[5], carried ? ZeVector3(0, 2, 0) : ZeVector3(5, 5, 5));
    }
}

TEST_F(EffectVFRFollowTest, aPathResetRequestIsTakenOnce) {
    VfrEntry e = texturedEntry(12);
    e.type<u8>(0x161, 4).type<u8>(0x166, 0);
    U::Generator& g = make(e);
    ASSERT_NE(g.mpPathTable, nullptr);
    U::Particle& p = born(g);
    auto* x = reinterpret_cast<u8*>(&p) + g.mTypeOfs;
    const u16 startPinned = 0, preRun = 2;
    // The two words are copied in bytewise, which needs no particular alignment or type at that
    // place in the record.
    std::memcpy(x + 80, &startPinned, 2);
    std::memcpy(x + 82, &preRun, 2);
    // Bit 0x800 is the request, the same bit vfrShiftParticle returns for a moved particle. The
    // step must clear it, or the path would be reset on each later step too.
    p.mFlags |= 0x800;
    p.mPos[0] = p.mPos[1] = {3, 4, 5, 0};
    vfrStepPathRibbon(*mpUnit, g);
    EXPECT_EQ(p.mFlags & 0x800, 0u);
    // The path table has one record per particle, found by the particle's index in the pool.
    const auto& record = reinterpret_cast<const U::PathRecord*>(g.mpPathTable)[p.mIndex];
    ASSERT_EQ(record.mPointNum, 4u);
    const ZeVector3* points = reinterpret_cast<const ZeVector3*>(record.mpPoints);
    EXPECT_EQ(points[0], ZeVector3(3, 4, 5)) << "pinned at the particle";
}

TEST_F(EffectVFRFollowTest, onlyTheBlursHolderChangesIt) {
    uEffectVFR* unit = playing(list("heldBlur", {endlessEntry(9)}));
    frame(*unit);
    U::Generator& g = *unit->getGenerator(0);
    ASSERT_NE(g.mpActiveHead, nullptr);
    auto& p = static_cast<U::BlurParticle&>(*g.mpActiveHead);
    auto& blur = mpSystem->getRadialBlur();
    // Equal strengths in both slots make the result 0.25 whatever the draw fraction is.
    p.mStrength[0] = p.mStrength[1] = 0.25f;
    blur.mStrength = 0.75f;
    const u32 timer = p.mTimer;
    // Unit and identity still match; the timer alone being off by one must be enough to make this
    // particle a stranger to the slot.
    p.mTimer = timer + 1;
    vfrApplyRadialBlur(g, *unit);
    EXPECT_EQ(blur.mStrength, 0.75f) << "not the holder";
    p.mTimer = timer;
    vfrApplyRadialBlur(g, *unit);
    EXPECT_EQ(blur.mStrength, 0.25f) << "the holder";
}
