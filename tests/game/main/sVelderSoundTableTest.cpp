/*
 * Checks the sounds that are picked through the two slot tables: direct table plays, contacts,
 * footsteps and ground ticks. A test writes requests, registers them in slots and makes a call;
 * after a frame, plays() lists the live voices as pairs of request and number. The requests hold
 * the numbers from 0 upwards, so the pair shows which slot and which variant were chosen.
 * silence() must run between cases, or voices of one case would be counted in the next.
 */
#include "VelderSoundFixture.h"
#include "rSoundRequest.h"
#include "sHavok.h"
#include "sResource.h"
#include "sSoundNVoice.h"
#include "uFighter.h"

#include <algorithm>

namespace {

using Voice = sSoundN::Voice;

/// A fighter whose joint map gives every joint but 7.
class TestFighter : public uFighter {
public:
    // Joint 7 is the missing one, so that the footstep test can ask for a foot that has no joint.
    bool hasJoint(u32 jointNo) const override { return jointNo != 7; }
};

std::vector<TestRequest> numberedRequests(u16 count) {
    std::vector<TestRequest> requests;
    for (u16 n = 0; n < count; ++n)
        requests.push_back({n});
    return requests;
}

using Plays = std::vector<std::pair<const cResource*, s32>>;

Plays sortedPlays(Plays plays) {
    // Pairs sort by the request's address first, and addresses differ from run to run. Both sides
    // of a comparison must therefore go through this sort.
    std::sort(plays.begin(), plays.end());
    return plays;
}

}  // namespace

class VelderSoundTableTest : public VelderSoundTest {
protected:
    /// (request, number) of every live voice, sorted.
    Plays plays() const {
        Plays out;
        for (const Voice* voice : liveVoices())
            out.push_back({voice->mpRequest, voice->mRequestNo});
        return sortedPlays(out);
    }
    void silence() {
        // The stop takes effect with the next frame, hence the frame before returning.
        mpSound->stopAllSe();
        frames(1);
    }

    // Units made by the footstep test, which also deletes them.
    std::vector<uFighter*> mUnits;
};

TEST_F(VelderSoundTableTest, aLoadedRequestKeepsItsSlotUntilItIsUnloaded) {
    rSoundRequest* first = writeRequest("TBL\\FIRST", {{1}});
    rSoundRequest* second = writeRequest("TBL\\SECOND", {{1}});
    // A slot stores the full 64-bit key made from class and path, while registering returns only
    // its low 32 bits, with 0 for a refusal.
    const u64 firstKey = sResource::makeKey(&rSoundRequest::sClassRecord, first->getPath());
    const u64 secondKey = sResource::makeKey(&rSoundRequest::sClassRecord, second->getPath());
    // Both tables follow the same rules: a taken slot keeps its first request, null is refused,
    // and so is the first index past the end, 256 in table 0 and 13 in table 1.
    for (u32 table : {0u, 1u}) {
        auto reg = [&](u32 index, rSoundRequest* request) {
            return table == 0 ? mpSound->registerSeTable0(index, request)
                              : mpSound->registerSeTable1(index, request);
        };
        auto key = [&](u32 index) {
            return table == 0 ? sVelderSound::getSeTable0Key(index) : sVelderSound::getSeTable1()[index].mKey;
        };
        EXPECT_EQ(reg(5, first), u32(firstKey)) << table;
        EXPECT_EQ(reg(5, second), 0u) << table;
        EXPECT_EQ(key(5), firstKey) << table;
        EXPECT_EQ(reg(5, nullptr), 0u) << table;
        EXPECT_EQ(key(5), firstKey) << table;
        EXPECT_EQ(reg(table == 0 ? 256 : 13, second), 0u) << table;
    }
    EXPECT_EQ(sVelderSound::getSeTable1()[12].mMarkedJoint, 3);

    // Once the first request is gone its slot counts as free, although nothing cleared the slot by
    // hand.
    drop(first);
    EXPECT_EQ(mpSound->registerSeTable0(5, second), u32(secondKey));
    EXPECT_EQ(sVelderSound::getSeTable0Key(5), secondKey);
    EXPECT_EQ(mpSound->registerSeTable1(5, second), u32(secondKey));

    // A slot plays while its request is loaded; a table-1 index taken as a byte of 13 or more plays nothing.
    EXPECT_EQ(mpSound->playSeFromTable(5, 1 << 8 | 1, 1.0f, ZeVector3()), second);
    // The index is cut to a byte, so 261 means slot 5. The second argument holds the number in its
    // upper byte: 0x101 and 0x102 both play number 1, and they differ only in the low byte, where
    // 3 plays nothing.
    EXPECT_EQ(mpSound->playSeFromTable(5 + 256, 1 << 8 | 2, 1.0f, ZeVector3()), second);
    EXPECT_EQ(mpSound->playSeFromTable(13, 1 << 8 | 1, 1.0f, ZeVector3()), nullptr);
    EXPECT_EQ(mpSound->playSeFromTable(5, 1 << 8 | 3, 1.0f, ZeVector3()), nullptr);
    frames(1);
    EXPECT_EQ(plays(), (Plays{{second, 1}, {second, 1}}));
    silence();
    // The number is shifted by 6, so -5 plays number 1. The call with slot -1 plays nothing, which
    // leaves one voice for both calls.
    mpSound->playSeTable0At(5, -5, nullptr, ZeVector3());
    mpSound->playSeTable0At(-1, -5, nullptr, ZeVector3());
    frames(1);
    EXPECT_EQ(plays(), (Plays{{second, 1}})) << "number + 6";
}

TEST_F(VelderSoundTableTest, contactsPlayTheSurfaceAndSizeNumbersOfTheirSides) {
    rSoundRequest* slot7 = writeRequest("TBL\\M7", numberedRequests(9));
    rSoundRequest* slot9 = writeRequest("TBL\\M9", numberedRequests(9));
    mpSound->registerSeTable0(7, slot7);
    mpSound->registerSeTable0(9, slot9);
    // A's material is 7 and B's is 9, the same as the slots of the two requests, so the request of
    // a voice tells which side sounded.
    auto contact = [](u32 flags, s32 steps, u32 hits, f32 massA, f32 massB, f32 speedA, f32 speedB) {
        sHavok::ContactRecord record;
        record.mMeshFlags = flags;
        record.mStepsSinceReport = steps;
        record.mHitCount = hits;
        record.mMaterialA = 7;
        record.mMaterialB = 9;
        record.mMassA = massA;
        record.mMassB = massB;
        // The two velocities are at right angles, so they neither cancel nor simply add up when
        // one is taken from the other.
        record.mLinearVelocityA = ZeVector3(speedA, 0.0f, 0.0f);
        record.mLinearVelocityB = ZeVector3(0.0f, speedB, 0.0f);
        return record;
    };
    struct Case {
        const char* mWhat;
        sHavok::ContactRecord mContact;
        u32 mOwn;
        Plays mPlays;
    };
    // Between two bodies only the side whose material equals mOwn plays. Against the stage mesh
    // both sides play whatever mOwn is: the mesh side number 0, the moving side a number by its
    // mass, 1 for 150 and 2 for 400. Reports after 11 or 12 steps play, those after 1 or 5 do not.
    const Case cases[] = {
        {"a new contact of 50 and 30 with 3 hits", contact(0, 11, 3, 50, 30, 150, 100), 7, {{slot7, 3}}},
        {"the same owned by B", contact(0, 12, 3, 50, 30, 150, 100), 9, {{slot9, 3}}},
        {"a continuing contact of 300", contact(0, 1, 0, 200, 100, 150, 100), 7, {}},
        {"the stage mesh as A", contact(1, 11, 0, 0, 150, 0, 300), 5, {{slot7, 0}, {slot9, 1}}},
        {"the stage mesh as B", contact(2, 11, 0, 400, 0, 300, 0), 5, {{slot7, 2}, {slot9, 0}}},
        {"neither side owned", contact(0, 11, 3, 50, 30, 150, 100), 5, {}},
        {"a report after 5 steps", contact(0, 5, 3, 50, 30, 150, 100), 7, {}},
        {"too slow", contact(0, 11, 3, 50, 30, 100, 99), 7, {}},
    };
    for (const Case& c : cases) {
        mpSound->playImpactSe(c.mContact, c.mOwn, 1.0f);
        frames(1);
        EXPECT_EQ(plays(), sortedPlays(c.mPlays)) << c.mWhat;
        silence();
    }

    // Shells: speeds from 100, sizes by mass alone; shell models by speed and hit count.
    mpSound->playShellImpactSe(contact(1, 3, 0, 0, 350, 0, 120), 0, 1.0f);
    frames(1);
    EXPECT_EQ(plays(), sortedPlays({{slot7, 0}, {slot9, 2}}));
    silence();
    // The two calls differ only in their step count, 0 and 3, and just one of them may play.
    mpSound->playShellModelImpactSe(contact(0, 0, 1, 5, 5, 600, 500), 9);
    mpSound->playShellModelImpactSe(contact(0, 3, 1, 5, 5, 600, 500), 9);
    frames(1);
    EXPECT_EQ(plays(), (Plays{{slot9, 1}}));
    silence();
    // Two hits instead of one, and 7 as the own material, move the sound to slot 7.
    mpSound->playShellModelImpactSe(contact(0, 6, 2, 5, 5, 600, 500), 7);
    frames(1);
    EXPECT_EQ(plays(), (Plays{{slot7, 1}}));
}

TEST_F(VelderSoundTableTest, footstepsPickTheSlotAndVariantOfTheFoot) {
    rSoundRequest* human = writeRequest("TBL\\HM", numberedRequests(4));
    // 25 numbers, because the highest variant used below is 24.
    rSoundRequest* surface = writeRequest("TBL\\SURFACE", numberedRequests(25));
    rSoundRequest* magma = writeRequest("TBL\\MAGMA", numberedRequests(25));
    mpSound->registerSeTable1(8, human);
    mpSound->registerSeTable0(5, surface);
    mpSound->registerSeTable0(19, magma);
    auto fighter = [&](u8 group, u16 id, bool running, u32 flag0 = 0) {
        auto* unit = new TestFighter;
        unit->mGroup = group;
        unit->mId = id;
        unit->mUCharFlag0 = flag0;
        // mRno0 is what makes the unit count as running; mRno2 is the same for both kinds.
        unit->mRno0 = running ? 1 : 0;
        unit->mRno2 = 2;
        mUnits.push_back(unit);
        return unit;
    };
    struct Case {
        const char* mWhat;
        uFighter* mUnit;
        u32 mFoot;
        s32 mSurface;
        Plays mPlays;
    };
    // Joint 3 is the marked foot. Walking, a human plays 0 on the other foot and 1 on the marked
    // one; running on the marked foot gives 3. The surface plays the same variant plus 16, so 3
    // becomes 19. A mech has no voice of its own here and plays 21 to 24 of the surface. Flag
    // 0x2000 replaces the given surface by slot 19.
    const Case cases[] = {
        {"a running human on the marked foot", fighter(1, 102, true), 3, 5, {{human, 3}, {surface, 19}}},
        {"a walking human on the other foot", fighter(1, 102, false), 4, 5, {{human, 0}, {surface, 16}}},
        {"without a surface", fighter(1, 102, false), 3, -1, {{human, 1}}},
        {"a human in magma", fighter(1, 102, false, 0x2000), 4, 5, {{human, 0}, {magma, 16}}},
        {"a running mech on an odd foot", fighter(2, 1, true), 0x103, 5, {{surface, 24}}},
        {"a walking mech on an even foot", fighter(2, 1, false), 4, 5, {{surface, 21}}},
        {"a foot without a joint", fighter(1, 102, true), 7, 5, {}},
        {"a creature", fighter(3, 1, true), 3, 5, {}},
    };
    for (const Case& c : cases) {
        mpSound->playFootstepSe(c.mUnit, c.mFoot, c.mSurface);
        frames(1);
        EXPECT_EQ(plays(), sortedPlays(c.mPlays)) << c.mWhat;
        silence();
    }
    // A null unit is accepted and does nothing.
    mpSound->playFootstepSe(nullptr, 3, 5);
    for (uFighter* unit : mUnits)
        delete unit;
    std::vector<uFighter*>().swap(mUnits);
}

TEST_F(VelderSoundTableTest, groundTicksFollowTheLevelAndTheRaysMaterial) {
    rSoundRequest* missed = writeRequest("TBL\\MISS", numberedRequests(11));
    mpSound->registerSeTable0(255, missed);
    auto* unit = new TestFighter;
    u32 counter = 0;
    mpSound->playGroundTickSe(0, counter, 16, unit, 0);
    EXPECT_EQ(counter, 100u);
    // The level-0 call left the counter at 100, above the largest threshold of 60, so this call
    // ticks whatever its level.
    mpSound->playGroundTickSe(100, counter, 16, unit, 0);
    EXPECT_EQ(counter, 1u) << "ticks at once after a level-0 call";
    frames(1);
    EXPECT_EQ(plays(), (Plays{{missed, 9}})) << "nothing under the unit: slot 255";
    const std::vector<const Voice*> voices = liveVoices();
    ASSERT_EQ(voices.size(), 1u);
    // The emitter is the address 16 bytes into the unit, from the offset passed in, and not the
    // unit itself.
    EXPECT_EQ(voices[0]->mpOwner, reinterpret_cast<const u8*>(unit) + 16);
    EXPECT_EQ(voices[0]->mVolume, 64) << "the level's share of 196";

    // Thresholds by level: 15 below 128, 30 below 256, 45 below 512, else 60.
    for (const auto& [level, ticksAfter] : {std::pair{100, 16u}, {200, 31u}, {300, 46u}, {600, 61u}}) {
        // The counter reads 1 right after a tick, so counting from 1 back to 1 measures one full
        // period: a threshold of 15 ticks on call 16. The limit of 100 calls ends the loop if the
        // counter never returns.
        counter = 1;
        u32 calls = 0;
        do {
            mpSound->playGroundTickSe(level, counter, 16, unit, 0);
            ++calls;
        } while (counter != 1 && calls < 100);
        EXPECT_EQ(calls, ticksAfter) << level;
    }
    silence();

    // A body under the unit: the low byte of its material names the slot.
    rSoundRequest* stone = writeRequest("TBL\\STONE", numberedRequests(11));
    mpSound->registerSeTable0(7, stone);
    sHavok* havok = sHavok::spInstance;
    ASSERT_NE(havok, nullptr);
    // The material 0x1207 has the low byte 7, which leads to the request in slot 7.
    cPhysicsBody* ground = havok->createBoxBody(0x1207, {50.0f, 10.0f, 50.0f}, 0.0f, {0.0f, -50.0f, 0.0f}, 2,
                                                0.0f, 0.0f, 0.5f, 0.0f);
    ASSERT_NE(ground, nullptr);
    // Puts the counter past the threshold again, so that one call is enough. Level 300 plays
    // number 10, where level 100 played 9.
    counter = 100;
    mpSound->playGroundTickSe(300, counter, 16, unit, 0);
    frames(1);
    EXPECT_EQ(plays(), (Plays{{stone, 10}}));
    // The voices point into the unit, so they are stopped before it is deleted.
    silence();
    havok->removeBody(&ground);
    delete unit;
}
