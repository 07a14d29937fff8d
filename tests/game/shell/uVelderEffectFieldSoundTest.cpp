/*
 * Plays sounds through uVelderEffectField units and checks which voices are live, who owns them
 * and where they are. A test first writes the request tables and loads a one-element list, then
 * builds a unit and runs a sound frame before it looks for the voice. Voices are told apart by
 * request number and by the owning unit's address. The fixture keeps the loaded lists until
 * TearDown, after the units of the test body are gone.
 */
#include "SetDataBuilder.h"
#include "VelderSoundFixture.h"
#include "cResource.h"
#include "rEffectSetDataList.h"
#include "sResource.h"
#include "sSoundNVoice.h"
#include "uVelderEffectField.h"

#include <memory>
#include <vector>

using namespace effect_file;

namespace {

using Voice = sSoundN::Voice;

// Needs both keys, since several units play the same number: 5 is used by ids 0x10000005 and
// 0x40000005. Gives nullptr when no live voice matches.
const Voice* findVoice(const std::vector<const Voice*>& voices, s32 number, const void* owner) {
    for (const Voice* voice : voices) {
        if (voice->mRequestNo == number && voice->mpOwner == owner)
            return voice;
    }
    return nullptr;
}

}  // namespace

/// Field units over the sound front end with request tables of their own.
class VelderEffectFieldSoundTest : public VelderSoundTest {
protected:
    void TearDown() override {
        for (cResource* r : mLists)
            r->release();
        // Swapping with an empty vector also gives up the storage, which clear() would keep,
        // before the base fixture tears down.
        std::vector<cResource*>().swap(mLists);
        VelderSoundTest::TearDown();
    }
    /// A list of one looping element under `path`, loaded and held.
    rEffectSetDataList* list(const std::string& path) {
        BlockDesc d;
        d.mType = 4;
        d.mBytes = {{ElementParam::kParticleMax, 8}};
        ListDesc desc;
        desc.mSets.push_back({elementBlock(d), -1, -1, {}});
        writeData(path, "esl", buildSetDataList(desc));
        cResource* r = sResource::spInstance->getResource(&rEffectSetDataList::sClassRecord, path.c_str(),
                                                          sResource::RequestLoad);
        EXPECT_NE(r, nullptr) << path;
        // A failed load is reported and returned as null but not stored, so TearDown can release
        // each entry unchecked. A path asked for twice is stored twice and released twice.
        if (r)
            mLists.push_back(r);
        return static_cast<rEffectSetDataList*>(r);
    }
    std::vector<cResource*> mLists;
};

TEST_F(VelderEffectFieldSoundTest, aFollowingSoundIsMovedWithTheUnitAndOthersStayWhereTheyStarted) {
    writeRequest("EF\\EF_STEAM\\EF_STEAM", {{5}, {7}});
    rEffectSetDataList* effect = list("effect\\sl_TS\\ts__30");
    const ZeVector3 start(100, 0, 0), moved(400, 50, -300);
    // The top hex digit decides whether the voice follows and the low digits give the number:
    // 0x20000007 follows with number 7, while 0x40000005 plays number 5 and leaves it at the start
    // point.
    const struct {
        u32 mId;
        s32 mNo;
        bool mFollows;
    } cases[] = {
        {0x10000005, 5, true}, {0x20000007, 7, true}, {0x40000005, 5, false}, {0x00000007, 7, false}};
    // Every unit lives to the end, so that no voice of an earlier case shares its owner.
    std::vector<std::unique_ptr<uVelderEffectField>> units;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mId);
        {
            // The unit lives on the heap, so this reference stays good when the vector grows.
            uVelderEffectField& unit = *units.emplace_back(std::make_unique<uVelderEffectField>(
                effect, "EF\\EF_STEAM\\EF_STEAM", c.mId, 0.0f, 0, &start, nullptr, -1, -1, -1));
            frames(1);
            const Voice* voice = findVoice(liveVoices(), c.mNo, &unit);
            ASSERT_NE(voice, nullptr) << "played at the start";
            EXPECT_EQ(voice->mPosition, start);
            unit.setPos(moved);
            unit.move();
            frames(1);
            voice = findVoice(liveVoices(), c.mNo, &unit);
            ASSERT_NE(voice, nullptr);
            EXPECT_EQ(voice->mPosition, c.mFollows ? moved : start);
        }
        frames(1);
    }
}

TEST_F(VelderEffectFieldSoundTest, aLandingParticlePlaysTheDripOrRestartsTheFireballByTheListsWholePath) {
    writeRequest("EF\\EF_SUITEKI\\EF_SUITEKI", {{0}});
    writeRequest("EF\\EF_FIREBALL\\EF_FIREBALL", {{0}, {1}});
    const ZeVector3 point(30, -20, 10);
    // Only code 1 has an effect, and the path must match to its end: s111031 begins with the
    // drip's path s11103 but plays nothing.
    const struct {
        const char* mpPath;
        u32 mCode;
        s32 mDrip;       // the drip's number played at the point, or -1
        bool mFireball;  // number 0 stopped, number 1 played at the point
    } cases[] = {
        {"effect\\sl_SCR\\sl_s111\\s11103", 1, 0, false},   {"effect\\sl_SCR\\sl_s111\\s11103", 2, -1, false},
        {"effect\\sl_SCR\\sl_s111\\s111031", 1, -1, false}, {"effect\\sl_SCR\\sl_s501\\s50105", 1, -1, true},
        {"effect\\sl_SCR\\sl_s501\\s50106", 1, -1, true},   {"effect\\sl_SCR\\sl_s870\\s87005", 1, -1, true},
        {"effect\\sl_SCR\\sl_s870\\s87006", 1, -1, true},   {"effect\\sl_SCR\\sl_s870\\s87006", 0, -1, false},
        {"effect\\sl_SCR\\sl_s870\\s87007", 1, -1, false},
    };
    std::vector<std::unique_ptr<uVelderEffectField>> units;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mpPath) + " code " + std::to_string(c.mCode));
        {
            uVelderEffectField& unit = *units.emplace_back(
                std::make_unique<uVelderEffectField>(list(c.mpPath), 0.0f, 0, nullptr, nullptr, -1, -1, -1));
            // Gives the unit a running fireball number 0, so that a hit has something to stop.
            mpSound->playSeByNameAt("EF\\EF_FIREBALL\\EF_FIREBALL", 0, &unit, ZeVector3(), nullptr, 1);
            frames(1);
            ASSERT_NE(findVoice(liveVoices(), 0, &unit), nullptr);
            unit.onParticleHit(c.mCode, point, {0, 1, 0});
            frames(1);
            const std::vector<const Voice*> voices = liveVoices();
            // The drip and the running fireball both have number 0, so findVoice can't tell them
            // apart and the unit's voices are counted instead. A drip makes 1 + 1 = 2, a fireball
            // restart 1 - 1 + 1 = 1, and no reaction leaves 1.
            u32 mine = 0;
            for (const Voice* voice : voices)
                mine += voice->mpOwner == &unit;
            const Voice* fireball = findVoice(voices, 1, &unit);
            EXPECT_EQ(fireball != nullptr, c.mFireball);
            if (fireball) {
                EXPECT_EQ(fireball->mPosition, point);
            }
            if (c.mDrip >= 0) {
                EXPECT_EQ(mine, 2u) << "the fireball's number 0 and the drip";
            } else {
                EXPECT_EQ(mine, 1u) << (c.mFireball ? "number 0 stopped, number 1 played" : "nothing new");
            }
        }
        frames(1);
    }
}
