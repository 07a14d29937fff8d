/*
 * Checks what happens when effect particles are born: where they appear, how many random draws
 * they take, and how their envelopes, motion headers, lights and child units start out. Some tests
 * run whole frames on a unit, others take a particle from a generator's pool and call a single
 * birth step on it. Entries are assembled by writing values at byte offsets into their blocks, and
 * the results are read back through offsets stored in the generator. Random draws go through a
 * cursor that the unit is pointed at, so useRandomIndex has to come before a step whose draws are
 * counted.
 */
#include "EffectVFRFixture.h"
#include "uPointLight.h"
#include "uSpotLight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace effect_test;
using U = uEffectVFR;

namespace {

// Follows the active list from its head and returns the particles in list order. The spread test
// relies on that order matching the birth numbers.
std::vector<U::Particle*> live(const U::Generator& g) {
    std::vector<U::Particle*> out;
    for (U::Particle* p = g.mpActiveHead; p; p = p->mpNext)
        out.push_back(p);
    return out;
}

ZeVector3 birthPosOf(const U::Particle& p, u32 slot = 0) {
    return {p.mPos[slot].x, p.mPos[slot].y, p.mPos[slot].z};
}

// Views the bytes at an offset inside a particle's record as a T. The caller must pass an offset
// the generator gives for that same part, such as mEmitOfs with FadeEnvelope or mMotionOfs with
// Motion; nothing here checks it.
template <class T>
T& partOf(U::Particle& p, u32 offset) {
    return *reinterpret_cast<T*>(reinterpret_cast<u8*>(&p) + offset);
}

// The mask wraps the cursor to 4096 entries, so a cursor of 4097 reads entry 1.
f32 rate(const sEffectVFR& system, u32 cursor) { return system.getRandomRateTable()[cursor & 0xFFF]; }

/// A generator of `n` births a step after one step of delay, at the unit's position (placement mode 1, unit
/// scale), with the emission shape's step spread `spread`.
VfrEntry spreading(u16 n, u8 spread) {
    VfrEntry e;
    // The pool of 16 is larger than the biggest birth count used, 5, so it does not limit the
    // births.
    e.rate(n, 0).cycles(0, 0).interval(1000, 0).delay(1, 0).particles(16).scale({1, 1, 1}).placement(0x100);
    e.common<u8>(0xcf, spread);
    return e;
}

}  // namespace

TEST_F(EffectVFRTest, aStepsBirthsSpreadBackAlongTheGeneratorsMove) {
    // With a spread, birth i of n sits at 10 - 10 * i / n after a move from 0 to 10. Four births
    // are 2.5 apart and five are 2 apart, and the old position 0 is not reached. Without a spread
    // they share the new position.
    const struct {
        u16 mBirths;
        u8 mSpread;
        std::vector<f32> mX;
    } cases[] = {{4, 1, {10, 7.5f, 5, 2.5f}}, {5, 1, {10, 8, 6, 4, 2}}, {3, 0, {10, 10, 10}}};
    // The counter gives each case a list name of its own, so a case does not meet the list of an
    // earlier one.
    u32 n = 0;
    for (const auto& c : cases) {
        uEffectVFR* unit = addUnit();
        unit->startAt(4, {0, 0, 0}, list("spread" + std::to_string(n++), {spreading(c.mBirths, c.mSpread)}),
                      ~0u, ~0u, ZeQuaternion::identity());
        const U::Generator& g = *unit->getGenerator(0);
        frame(*unit);
        EXPECT_EQ(g.mpActiveHead, nullptr) << "the delay step";
        EXPECT_EQ(g.mEmitCount, 0u);
        EXPECT_EQ(g.mStepCount, 0u) << "a step without births leaves the counters";
        // The move has to fall between the delay step and the birth step, as the births are spread
        // over the distance covered since the previous step.
        unit->setPos({10, 0, 0});
        frame(*unit);
        const std::vector<U::Particle*> born = live(g);
        ASSERT_EQ(born.size(), c.mX.size());
        for (size_t i = 0; i < born.size(); ++i) {
            EXPECT_NEAR(birthPosOf(*born[i]).x, c.mX[i], 1e-4f) << c.mBirths << " birth " << i;
            // Both position slots start equal, so blending between them right after the birth
            // gives the birth position and not a streak from stale data.
            EXPECT_EQ(birthPosOf(*born[i], 1).x, birthPosOf(*born[i]).x) << "both slots";
            EXPECT_EQ(born[i]->mBirthNo, i);
        }
        EXPECT_EQ(g.mEmitCount, c.mX.size());
        EXPECT_EQ(g.mStepCount, 1u);
    }
}

TEST_F(EffectVFRTest, emissionShapesPlaceTheirPoints) {
    uEffectVFR* unit = playing(list("shapes", {endlessEntry()}));
    // An extent of 10 spans -10 to 10, and a spacing of 4 gives five points. Birth 1 has t = 1/4
    // and x = -10 + 20 / 4 = -5; birth 5 wraps to t = 0 and x = -10 again.
    const f32 box[6] = {10, 0, 0, 0, 0, 0};
    std::vector<f32> xs;
    for (u32 birth = 0; birth < 10; ++birth)
        xs.push_back(vfrShapeSample(box, *unit, 1, 4, {1, 1, 1}, birth).x);
    EXPECT_EQ(xs, (std::vector<f32>{-10, -5, 0, 5, 10, -10, -5, 0, 5, 10})) << "t = (birth mod 5) / 4";
    const f32 ring[6] = {2, 0, 2, 0, 3, 0};
    const f32 shell[6] = {3, 0, 3, 0, 3, 0};
    for (u32 birth = 0; birth < 8; ++birth) {
        const ZeVector3 r = vfrShapeSample(ring, *unit, 6, 8, {1, 1, 1}, birth);
        EXPECT_NEAR(std::sqrt(r.x * r.x + r.y * r.y), 2.0f, 1e-3f) << "a cylinder about z";
        EXPECT_EQ(r.z, 3.0f);
        EXPECT_NEAR(length(vfrShapeSample(shell, *unit, 7, 8, {1, 1, 1}, birth)), 3.0f, 1e-3f) << "a shell";
    }
    // Birth 4 is the last point, t = 1 and x = 10, which the x scale of 2 turns into 20.
    const ZeVector3 scaled = vfrShapeSample(box, *unit, 1, 4, {2, 1, 1}, 4);
    EXPECT_EQ(scaled.x, 20.0f) << "times the shape scale";
    // The unit draws through this local cursor, so the number of draws is simply its advance: 7 to
    // 10 is three.
    u32 cursor = 7;
    unit->useRandomIndex(&cursor);
    vfrShapeSample(box, *unit, 3, 0, {1, 1, 1}, 0);
    EXPECT_EQ(cursor, 10u) << "a box without spacing: t, then x and y";

    // Shape 0 without a spread is no point: the particle starts at the generator.
    VfrEntry point = endlessEntry();
    point.translation({1, 2, 3}).placement(0x300).scale({1, 1, 1});
    uEffectVFR* at = playing(list("point", {point}));
    frame(*at);
    ASSERT_NE(at->getGenerator(0)->mpActiveHead, nullptr);
    EXPECT_EQ(birthPosOf(*at->getGenerator(0)->mpActiveHead), ZeVector3(1, 2, 3));
}

TEST_F(EffectVFRTest, generatorStepsAnswerWhetherTheyLiveOn) {
    VfrEntry once = endlessEntry();
    // This generator finishes in its first step and has no particle to give. The step must still
    // be counted, while the emit count stays at 0.
    once.mSpawnMode = 1;
    once.particles(0);
    uEffectVFR* unit = playing(list("stepOnce", {once, endlessEntry()}));
    U::Generator& finishing = *unit->getGenerator(0);
    EXPECT_FALSE(vfrStepGenerator(finishing, *unit)) << "finishing, and its pool gave nothing";
    // The mask tests both bits at once, so the check passes only when the generator is neither
    // running nor drawable.
    EXPECT_FALSE(finishing.mGenFlags & (U::GenRunning | U::GenDrawable));
    EXPECT_EQ(finishing.mEmitCount, 0u) << "an empty pool skips the birth";
    EXPECT_EQ(finishing.mStepCount, 1u);
    U::Generator& running = *unit->getGenerator(1);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_TRUE(vfrStepGenerator(running, *unit)) << "not finishing";
}

TEST_F(EffectVFRTest, envelopesCurvesAndMotionHeadersAtBirth) {
    VfrEntry none = endlessEntry(), in = endlessEntry(), held = endlessEntry(), tracked = endlessEntry();
    none.mEmitMode = 1;
    none.envelope<u16>(0, 0);
    in.mEmitMode = 2;
    in.envelope<u16>(0, 2);
    held.mEmitMode = 1;
    held.envelope<u16>(4, 5).envelope<u16>(0xe, 6);
    // A hold track 16 bytes into the envelope block: the hold range is ignored, its draw still taken.
    tracked.mEmitMode = 1;
    tracked.envelope<u16>(4, 50).envelope<u16>(0xc, 16 << 1);
    tracked.mEnvelope.mBytes += vfrTrack({intKey(0, 9, 0)});
    uEffectVFR* unit = playing(list("envelopes", {none, in, held, tracked}));
    // Row 0 has no lengths and starts in phase 2 with a count of 1. Row 1 has a fade-in and starts
    // at phase 0 with fade 0. Row 2 holds for 5 and sustains for 6, starting at full fade. In row
    // 3 the track's key, 9, replaces the 50 of the hold range.
    const struct {
        u32 mRow;
        u8 mPhase;
        u16 mCount, mHold, mSustainCount;
        f32 mFade;
    } cases[] = {{0, 2, 1, 0, 0, 1.0f}, {1, 0, 0, 0, 0, 0.0f}, {2, 1, 5, 5, 6, 1.0f}, {3, 1, 9, 9, 0, 1.0f}};
    for (const auto& c : cases) {
        U::Generator& g = *unit->getGenerator(c.mRow);
        U::Particle* p = vfrTakeParticle(g);
        ASSERT_NE(p, nullptr);
        unit->useRandomIndex(&g.mRandomIndex);
        // The snapshot is taken after the particle is pulled from the pool, so only the draws of
        // the envelope setup are counted. The count of 3 has to hold for rows without some phases
        // too, or later random values would shift.
        const u32 before = g.mRandomIndex;
        EXPECT_EQ(vfrInitFadeEnvelope(*unit, g, *p), c.mFade) << c.mRow;
        const U::FadeEnvelope& e = partOf<U::FadeEnvelope>(*p, g.mEmitOfs);
        EXPECT_EQ(e.mPhase, c.mPhase) << c.mRow;
        EXPECT_EQ(e.mCount, c.mCount) << c.mRow;
        EXPECT_EQ(e.mHold, c.mHold) << c.mRow;
        EXPECT_EQ(e.mSustainCount, c.mSustainCount) << c.mRow;
        EXPECT_EQ(e.mFade, c.mFade) << c.mRow;
        EXPECT_EQ(g.mRandomIndex - before, 3u) << "fade-in, hold, fade-out: row " << c.mRow;
    }

    // The first curve begins at -5, which is raised to 0, and it keeps the flag that makes later
    // steps evaluate it. The second gives 0.5 once and leaves the flag clear.
    VfrEntry below = endlessEntry(), once = endlessEntry();
    below.mEmitMode = 3;
    below.mHasEnvelope = true;
    below.mEnvelope.mBytes = vfrTrack({floatKey(0, -5.0f), floatKey(10, 5.0f)});
    once.mEmitMode = 4;
    once.mHasEnvelope = true;
    once.mEnvelope.mBytes = vfrTrack({floatKey(0, 0.5f)}, 0, 0, false, true);
    uEffectVFR* curves = playing(list("curves", {below, once}));
    for (u32 row = 0; row < 2; ++row) {
        U::Generator& g = *curves->getGenerator(row);
        U::Particle* p = vfrTakeParticle(g);
        curves->useRandomIndex(&g.mRandomIndex);
        EXPECT_EQ(vfrInitFadeCurve(*curves, g, *p), row == 0 ? 0.0f : 0.5f) << "raised to 0 below 0";
        EXPECT_EQ((p->mFlags & U::ParticleFadeCurve) != 0, row == 0)
            << "followed every step unless birth-only";
    }

    VfrEntry growing = endlessEntry(), bouncing = endlessEntry(), loose = endlessEntry();
    growing.collision<u16>(0x2, 3).collision<f32>(0x4, 0.5f).collision<f32>(0x8, 2.0f);
    bouncing.collision<u16>(0x24, 2).collision<f32>(0x28, 0.5f).collision<f32>(0x2c, 0.25f);
    for (VfrEntry* e : {&growing, &bouncing, &loose})
        e->motion<f32>(0x8, 1.0f).motion<f32>(0xc, 2.0f);
    uEffectVFR* heads = playing(list("heads", {growing, bouncing, loose}));
    // Draw counts depend on the entry: the motion value takes one, growing or bouncing adds one,
    // and a bounce factor adds another. That gives 2, 3 and 1.
    const struct {
        u8 mFlags, mBounces;
        u16 mWait;
        f32 mRadius;
        u32 mDraws;
    } headers[] = {{U::MotionColliding | U::kMotionGrowing, 0, 3, 2.0f, 2},
                   {U::MotionColliding, 2, 0, 0.0f, 3},
                   {U::MotionFlying, 0, 0, 0.0f, 1}};
    for (u32 row = 0; row < 3; ++row) {
        U::Generator& g = *heads->getGenerator(row);
        U::Particle* p = vfrTakeParticle(g);
        heads->useRandomIndex(&g.mRandomIndex);
        const u32 before = g.mRandomIndex;
        vfrInitMotionHeader(*heads, g, *p);
        const U::Motion& m = partOf<U::Motion>(*p, g.mMotionOfs);
        EXPECT_EQ(m.mCollideFlags, headers[row].mFlags) << row;
        EXPECT_EQ(m.mBounceNum, headers[row].mBounces) << row;
        EXPECT_EQ(m.mCollideWait, headers[row].mWait) << row;
        EXPECT_EQ(m.mCollideRadius, headers[row].mRadius) << row;
        EXPECT_EQ(g.mRandomIndex - before, headers[row].mDraws) << "no bounce factor draw without bounces";
        // The cursor advances before the table is read, so its final value names the last draw.
        // The motion value is that last draw, scaled as base 1 plus range 2 times the rate.
        EXPECT_FLOAT_EQ(m.mMotionValue, 1.0f + 2.0f * rate(*mpSystem, g.mRandomIndex)) << row;
        if (row == 1) {
            // The bounce factor is the second of the three draws, hence before + 2.
            EXPECT_FLOAT_EQ(m.mBounce, 0.5f + 0.25f * rate(*mpSystem, before + 2));
        }
    }
}

TEST_F(EffectVFRTest, hostsMakeAChildUnitPerBirthAndLiveWhileTheirChildrenReportIn) {
    VfrEntry entry = endlessEntry(), unitGenerator = endlessEntry();
    unitGenerator.rate(2, 0);
    rEffectList* l = list("hosting", {entry}, 30.0f, &unitGenerator);
    // The list is built with 30 and the main loop set to 60, so one unit move covers half a step;
    // the interpolation rate of 0.5 asserted below follows from it.
    mpMain->setFps(60.0f);
    uEffectVFR* host = playing(l, 8);
    ASSERT_TRUE(host->isHost());
    host->move();
    std::vector<cUnit*> line = lineUnits(9);
    ASSERT_EQ(line.size(), 2u) << "one child per birth, on the line after the host's";
    for (u32 i = 0; i < 2; ++i) {
        auto* child = zeCast<uEffectVFR>(line[i]);
        ASSERT_NE(child, nullptr);
        // Children are made alive by hand, since no manager pass runs between the host's move and
        // theirs.
        child->setState(cUnit::StateAlive);
        EXPECT_EQ(child->getParentEffect(), host);
        EXPECT_EQ(child->getEffectList(), l);
        EXPECT_EQ(child->getGeneratorNum(), 1u);
        // Birth i of 2 gets the fraction i / 2, so the children have 0 and 0.5.
        EXPECT_EQ(child->getChildBirthFraction(), 0.5f * f32(i));
        EXPECT_EQ(child->getChildBirthNo(), host->getGenerator(0)->mRandomIndex + i)
            << "the cursor plus the count";
    }
    EXPECT_EQ(host->getGenerator(0)->mEmitCount, 2u);

    // A child is one particle of its host's generator: its position blends the particle's slots.
    auto* child = zeCast<uEffectVFR>(line[0]);
    // The first move uses up the child's birth mode. Only the second one blends the slots, which
    // is why they are written between the two.
    child->move();
    EXPECT_FALSE(child->getModeFlags() & U::ModeChildBirth);
    U::Particle* p = child->getChildParticle();
    // The low bit of mState selects one slot and the exclusive or selects the other. At a rate of
    // 0.5 the blend is 5 whichever of the two is newer.
    p->mPos[p->mState & 1] = {10, 0, 0, 0};
    p->mPos[(p->mState & 1) ^ 1] = {0, 0, 0, 0};
    child->move();
    ASSERT_FLOAT_EQ(child->getTimeInterpolationRate(), 0.5f);
    EXPECT_FLOAT_EQ(child->getPos().x, 5.0f) << "halfway between the slots";
    EXPECT_FLOAT_EQ(child->getWorldMatrix(-1)->translation().x, 5.0f);

    // Finishing without births, the host lives while a child reported in during the last pass 3.
    host->finish();
    // The host's move3 comes before the children's, as their line order has it, so the reports
    // counted are those of this pass. Swapping the calls would change which pass the children are
    // counted in.
    host->move3();
    for (cUnit* c : lineUnits(9))
        c->move3();
    EXPECT_EQ(host->getChildAliveNum(), 2u);
    for (u32 f = 0; f < 2; ++f)
        host->move();
    EXPECT_EQ(host->getState(), u32(cUnit::StateAlive));
    // This time the children's move3 is left out, so the host finds no reports and asks to be
    // killed within the next two moves.
    host->move3();
    for (u32 f = 0; f < 2; ++f)
        host->move();
    EXPECT_EQ(host->getState(), u32(cUnit::StateKillRequested)) << "no child reported in";
}

TEST_F(EffectVFRTest, lightParticlesOwnALightThatNeedsARefreshEveryFrame) {
    VfrEntry e = endlessEntry(10);
    e.type<f32>(96, 0.75f);
    uEffectVFR* unit = playing(list("lights", {e}));
    U::Generator& g = *unit->getGenerator(0);
    auto* p = reinterpret_cast<U::LightParticle*>(vfrTakeParticle(g));
    ASSERT_NE(p, nullptr);
    // The particle comes straight from the pool and not from a full birth, so the test fills in
    // its identity, which is its own address, and its timer before the light is attached.
    p->mIdentity = reinterpret_cast<uintptr_t>(p);
    p->mTimer = 12;
    ASSERT_TRUE(vfrAttachLight(*unit, *p, g.mTypeParam));
    cUnit* light = vfrParticleLight(*p);
    EXPECT_EQ(zeCast<uSynchroPointLight>(light) != nullptr, true);
    const std::vector<cUnit*> line = lineUnits(30);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0], light);
    EXPECT_EQ(static_cast<uLight*>(light)->getDiffuseFactor(), 0.75f);
    EXPECT_TRUE(vfrAttachLight(*unit, *p, g.mTypeParam)) << "one light per particle";
    EXPECT_EQ(lineUnits(30).size(), 1u);
    light->setState(cUnit::StateAlive);
    // Attaching counts as a confirmation, which the first move3 uses up. Nothing refreshes the
    // light before the second move3, so it asks to be killed; a light therefore does not outlive a
    // particle that stops updating it.
    light->move3();
    EXPECT_EQ(light->getState(), u32(cUnit::StateAlive)) << "confirmed for its first frame";
    light->move3();
    EXPECT_EQ(light->getState(), u32(cUnit::StateKillRequested)) << "not refreshed";

    VfrEntry spot = endlessEntry(10);
    // This value in the type block selects a spot light where the entry above got a point light.
    spot.type<u32>(52, 0x100);
    uEffectVFR* spotting = playing(list("spots", {spot}));
    U::Generator& sg = *spotting->getGenerator(0);
    auto* sp = reinterpret_cast<U::LightParticle*>(vfrTakeParticle(sg));
    ASSERT_TRUE(vfrAttachLight(*spotting, *sp, sg.mTypeParam));
    EXPECT_NE(zeCast<uSynchroSpotLight>(vfrParticleLight(*sp)), nullptr);
}

TEST_F(EffectVFRTest, brokenBirthDataStaysInsideItsBlocksAndFinite) {
    // A small path resource, registered under the name that the path rows below refer to.
    StripPart square;
    for (const ZeVector3& p : {ZeVector3(0, 0, 0), ZeVector3(10, 0, 0), ZeVector3(10, 0, 10)})
        square.mPoints.push_back(stripPoint(p, {0, 1, 0}));
    hold<rEffectStrip>("badPath", "efs", buildStrip({square}));
    // The common base of the rows: three births a step into a pool of 8. After three frames 3 + 3
    // + 2 = 8 particles are alive, so the count checked below also shows that no birth was dropped
    // because of the odd value.
    auto moving = [](u8 mode) {
        VfrEntry e = endlessEntry();
        e.mMotionMode = mode;
        e.rate(3, 0).particles(8).scale({1, 1, 1});
        for (u32 i = 0; i < 3; ++i)
            e.motion<f32>(0x50 + 8 * i, 1.0f);
        return e.motion<f32>(0x68, 1.0f);
    };
    struct Case {
        const char* mName;
        VfrEntry mEntry;
    };
    // Each row puts an out-of-range or degenerate value into the base entry. For the spacing row,
    // point numbers are taken modulo spacing + 1, and 0xFFFFFFFF + 1 wraps to 0 in 32 bits, which
    // cannot be used as a divisor.
    std::vector<Case> cases = {
        {"a chain of no nodes", moving(4).motion<u8>(0x78, 0)},
        {"a chain of 255 nodes", moving(4).motion<u8>(0x78, 255)},
        {"path kind 9", moving(3).path("badPath").motion<u32>(0x78, 9).motion<u32>(0x7c, 8)},
        {"a path of no samples", moving(3).path("badPath").motion<u32>(0x78, 2)},
        {"a path number past the set", moving(3).path("badPath").motion<u32>(0x78, 0x00FF0001)},
        {"a zero-length axis (code 7)", moving(6).motion<u32>(0x04, 7u << 8).motion<f32>(0x78, 10.0f)},
        {"a centred point for an outward direction",
         moving(1).common<u8>(0xcd, 1).motion<u32>(0x04, 4u << 8)},
        {"an emission shape past the table", moving(2).common<u8>(0xcc, 200).common<f32>(0x90, 5.0f)},
        {"a spacing whose successor wraps", moving(0).common<u8>(0xcc, 1).common<u32>(0xd4, 0xFFFFFFFF)},
        {"a hold track outside the envelope",
         [&] {
             // The track value holds a byte offset shifted left by one, as in the envelope test.
             // 0x7FF0 thus means byte 16376, far beyond the block.
             VfrEntry e = moving(0);
             e.mEmitMode = 1;
             // A fade-out long enough for the births to live through the frames.
             return e.envelope<u16>(0x8, 10).envelope<u16>(0xc, 0x7FF0);
         }()},
    };
    u32 n = 0;
    for (auto& c : cases) {
        uEffectVFR* unit = playing(list("broken" + std::to_string(n++), {c.mEntry}));
        // The loop stops early if the unit loses its generator, because generator 0 could not be
        // read afterwards. The assertion that follows then reports the row by name.
        for (u32 f = 0; f < 3 && unit->getGeneratorNum() != 0; ++f)
            frame(*unit);
        ASSERT_EQ(unit->getGeneratorNum(), 1u) << c.mName;
        const U::Generator& g = *unit->getGenerator(0);
        EXPECT_EQ(live(g).size(), 8u) << c.mName << ": born";
        for (const U::Particle* p : live(g)) {
            // Both slots are checked, since a bad value in either one would reach the blended
            // position.
            for (u32 s = 0; s < 2; ++s) {
                EXPECT_TRUE(std::isfinite(p->mPos[s].x) && std::isfinite(p->mPos[s].y) &&
                            std::isfinite(p->mPos[s].z))
                    << c.mName;
            }
        }
    }

    // Strip counts and mode bytes outside what the type block sized write nothing past the particle's block.
    VfrEntry strip = endlessEntry(4);
    // The type block sizes the particle record for a small strip, and the pool of two leaves just
    // the particle under test and its neighbour.
    strip.type<u8>(0x40, 4).type<u8>(0x41, 2).particles(2);
    uEffectVFR* unit = playing(list("brokenStrip", {strip}));
    U::Generator& g = *unit->getGenerator(0);
    U::Particle* p = vfrTakeParticle(g);
    U::Particle* next = vfrTakeParticle(g);
    ASSERT_TRUE(p && next);
    std::vector<u8> pattern(g.mParticleSize);
    // The varying bytes, 0, 7, 14 and so on modulo 256, make a stray write of zeros or of a
    // repeated value show up.
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = u8(i * 7);
    // The particle header is skipped in the copy and in the comparison, because it holds the list
    // link that the pool needs intact.
    std::memcpy(reinterpret_cast<u8*>(next) + sizeof(U::Particle), pattern.data() + sizeof(U::Particle),
                pattern.size() - sizeof(U::Particle));
    std::vector<u8> block(256, 0);
    const ZeByteSpan modeBlock(block.data(), u32(block.size()));
    // Counts of 255 go far beyond the sized strip, mode 200 and sub-mode 9 are far outside the
    // other values used, and a count of 0 covers loops that would step back from the last point.
    const struct {
        u32 mCount;
        u8 mMode, mSubMode;
    } strips[] = {{255, 0, 0}, {255, 1, 0}, {255, 2, 0}, {255, 3, 0}, {255, 4, 0}, {255, 200, 0},
                  {2, 5, 0},   {2, 5, 1},   {2, 5, 9},   {0, 3, 0},   {0, 200, 0}};
    // All rows run on the same particle, and the neighbour is compared once at the end. A failure
    // does not tell which row wrote too far; move the comparison into the loop to find it.
    for (const auto& s : strips)
        vfrStripSetup(*unit, g, *p, s.mCount, s.mMode, s.mSubMode, 0x07, modeBlock, {}, U::ParticleDirValid,
                      {});
    EXPECT_EQ(std::memcmp(reinterpret_cast<u8*>(next) + sizeof(U::Particle),
                          pattern.data() + sizeof(U::Particle), pattern.size() - sizeof(U::Particle)),
              0)
        << "the neighbouring record is untouched";
}
