/*
 * Runs short event scripts through a controller and checks what the quake, music stop and impact
 * instructions leave in the sound channels, the voices and the effect units. Each test first
 * writes the sounds and effects it needs, starts the script with run(), steps the controller by
 * hand and then reads the result. The controller works on the script words in place, so the
 * fixture holds them for as long as a controller may use them. Tests with several cases clear the
 * units before the next script replaces those words.
 */
#include "SetDataBuilder.h"
#include "StageTestSupport.h"
#include "VelderSoundFixture.h"
#include "rEffectSetDataList.h"
#include "sHavok.h"
#include "sSoundNVoice.h"
#include "sVelderEffect.h"
#include "uEffectEdit.h"
#include "uRealEventCtrl.h"

#include <vector>

namespace {

using Voice = sSoundN::Voice;
constexpr const char* kQuake = "EF\\EF_QUAKE\\EF_QUAKE";
constexpr const char* kImpact = "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00";
constexpr u32 kEffectLine = 18;

/// The controller's sound, music and impact instructions over the sound front end and the physics world.
class RealEventSoundTest : public VelderSoundTest {
protected:
    // The units go first, because the controller still points into the script. Swapping with an
    // empty vector gives the memory back before the base class tears down; clear() would keep it
    // allocated.
    void TearDown() override {
        sUnit::spInstance->cleanup();
        for (cResource* resource : mLists)
            resource->release();
        std::vector<cResource*>().swap(mLists);
        std::vector<u32>().swap(mScript);
        VelderSoundTest::TearDown();
    }
    uRealEventCtrl* run(std::vector<u32> words) {
        // Replaces the words under any earlier controller, which therefore must not be moved
        // again.
        mScript = std::move(words);
        auto* controller = new uRealEventCtrl;
        sUnit::spInstance->addUnit(uRealEventCtrl::kMoveLine, controller);
        controller->setState(cUnit::StateAlive);
        // A refused script is recorded as a failure, but the controller is still returned.
        EXPECT_TRUE(controller->start(mScript.data(), u32(mScript.size())));
        return controller;
    }
    /// A one-element effect file registered under the path of effect `id`.
    void effectFile(u32 id) {
        using namespace effect_test;
        BlockDesc trail;
        trail.mType = 4;
        trail.mBytes = {{ElementParam::kParticleMax, 8}};
        ListDesc desc;
        desc.mSets.push_back({elementBlock(trail), -1, -1, {}});
        // The path comes from the same table the effect request uses, so the list is registered
        // where the request will look.
        const char* path = sVelderEffect::getFilePath(id);
        ASSERT_NE(path, nullptr);
        auto* list = registerLoaded<rEffectSetDataList>(path, buildSetDataList(desc));
        ASSERT_NE(list, nullptr) << path;
        // Keeps the reference until TearDown releases it.
        mLists.push_back(list);
    }
    /// The effects on the impact line, oldest first.
    static std::vector<uEffectEdit*> effects() {
        std::vector<uEffectEdit*> found;
        for (cUnit* unit : unitsOn(kEffectLine)) {
            // Units of other classes on the line cast to null and are left out.
            if (auto* edit = zeCast<uEffectEdit>(unit))
                found.push_back(edit);
        }
        return found;
    }
    // Gives the first live voice with that request number, or null when it is not playing, so
    // callers check before they use it.
    const Voice* voice(s32 number) const {
        for (const Voice* alive : liveVoices()) {
            if (alive->mRequestNo == number)
                return alive;
        }
        return nullptr;
    }

    std::vector<u32> mScript;
    std::vector<cResource*> mLists;
};

TEST_F(RealEventSoundTest, theQuakeInstructionPlaysItsSoundOnTheController) {
    writeRequest(kQuake, {{0}, {1}});
    // 27 is the instruction under test. The words 1, 0 after it are a wait that never resumes,
    // which keeps the controller alive as the owner of the voice.
    uRealEventCtrl* controller = run({27, 1, 0});
    controller->move();
    frames(1);
    const std::vector<const Voice*> voices = liveVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0]->mRequestNo, 0);
    EXPECT_EQ(voices[0]->mpOwner, controller);
}

TEST_F(RealEventSoundTest, theMusicStopInstructionStopsAndReleasesItsChannelAtOnceOrAfterItsFade) {
    writeBgm(0x36);
    struct Case {
        s32 mFade;
        u32 mFlags;  // channel 2 right after the instruction
    };
    // Without a fade the channel is empty right after the instruction. With a fade of 30 it stays
    // bound and is marked to be released at its end.
    const Case cases[] = {
        {0, 0},
        {30, sVelderSound::ChannelReleaseAtEnd},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mFade);
        ASSERT_TRUE(mpSound->prepareBgm(2, 0x36));
        mpSound->startBgm(2, nullptr);
        frames(2);
        // Guards against a channel that never started, which would pass the first case without any
        // stop.
        ASSERT_NE(mpSound->getBgmFlags(2) & sVelderSound::ChannelPlaying, 0u);
        // The operands are the channel and the fade; a wait without end follows.
        uRealEventCtrl* controller = run({28, 2, u32(row.mFade), 1, 0});
        controller->move();
        // Only these two flags are compared, so whether the channel still counts as playing during
        // the fade does not matter.
        EXPECT_EQ(mpSound->getBgmFlags(2) & (sVelderSound::ChannelReleaseAtEnd | sVelderSound::ChannelBound),
                  row.mFlags ? row.mFlags | sVelderSound::ChannelBound : 0u);
        EXPECT_EQ(mpSound->isBgmPlaying(1), false) << "only the named channel";
        // After the fade case the channel is still bound, so it is freed before it can be prepared
        // again.
        mpSound->releaseBgm(2);
        sUnit::spInstance->cleanup();
    }
}

TEST_F(RealEventSoundTest, aScriptedImpactRequestsTheEffectOfItsColumnAndPlaysTheRowsSoundAtTheHit) {
    // Request 26 is the sound of row 3 and request 0 that of row 0.
    writeRequest(kImpact, {{0}, {26}});
    // No case expects 0x40000CD, but with its file present a wrong pick of it would show as a
    // wrong unit name.
    for (u32 id : {0x40000DFu, 0x40000E0u, 0x40000CDu, 0x40000CFu})
        effectFile(id);
    sHavok* havok = sHavok::spInstance;
    ASSERT_NE(havok, nullptr);
    // Shot 6 falls straight down at (-18594, 83650) onto row 3; shot 70 runs from (100, 1500, 0) on row 0.
    const uRealEventCtrl::Shot& down = uRealEventCtrl::getShot(6);
    EXPECT_EQ(down.mRow, 3u);
    struct Case {
        const char* mpName;
        u32 mShot;
        s32 mMaterial;  // of a box under the shot; -1: none
        u32 mEffect;
        s32 mSound;
    };
    // Bit 0x100 of the ray's result picks the column: 0x0137 has it and takes column 1, 0x0042
    // lacks it and takes column 0. A miss is -1, which has every bit on and so lands in column 1
    // too.
    const Case cases[] = {
        {"bit 0x100 takes column 1", 6, 0x0137, 0x40000DF, 26},
        {"without it column 0", 6, 0x0042, 0x40000E0, 26},
        {"no hit reads as -1, column 1", 6, -1, 0x40000DF, 26},
        {"row 0 with bit 0x100", 70, 0x0105, 0x40000CF, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mpName);
        const uRealEventCtrl::Shot& shot = uRealEventCtrl::getShot(row.mShot);
        const ZeVector3 start(shot.mStart[0], shot.mStart[1], shot.mStart[2]);
        const ZeVector3 end(shot.mEnd[0], shot.mEnd[1], shot.mEnd[2]);
        // A box centred halfway along the shot is sure to be crossed by the ray.
        const ZeVector3 middle = (start + end) * 0.5f;
        cPhysicsBody* box = nullptr;
        if (row.mMaterial >= 0) {
            // The ray's result comes back without the 0x10000 added here, as the check below
            // requires.
            box = havok->createBoxBody(0x10000 | row.mMaterial, {200.0f, 200.0f, 200.0f}, 1.0f, middle, 2,
                                       0.1f, 0.05f, 0.5f, 0.4f);
            ASSERT_NE(box, nullptr);
        }
        ZeVector3 expectedHit;
        // The same ray is cast first, so effect and sound are compared with the hit the physics
        // world itself reports.
        const s32 result = havok->castRay(&expectedHit, start, end);
        ASSERT_EQ(result, row.mMaterial);
        uRealEventCtrl* controller = run({24, row.mShot, 1, 0});
        controller->move();
        frames(1);
        const std::vector<uEffectEdit*> made = effects();
        ASSERT_EQ(made.size(), 1u);
        const std::string path = sVelderEffect::getFilePath(row.mEffect);
        // The unit is named after the part of the path behind the last backslash.
        EXPECT_EQ(made[0]->getUnitName(), path.substr(path.rfind('\\') + 1));
        EXPECT_EQ(made[0]->getPos(), expectedHit);
        const s32 lowByte = s32(u8(row.mMaterial));
        // Either form of the ground code is accepted. What counts is that it derives from the low
        // byte: 0x37 for 0x0137, and 0xFF for a miss.
        EXPECT_TRUE(made[0]->mMaterialNo == sVelderEffect::groundMaterialFull(u32(lowByte), false) ||
                    made[0]->mMaterialNo == sVelderEffect::groundMaterialFull(u32(lowByte), true))
            << "the ground code is the result's low byte";
        const Voice* sound = voice(row.mSound);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->mPosition, expectedHit);
        EXPECT_EQ(sound->mpOwner, controller);
        // The first three cases fire the same shot, so a box left behind would be hit again, above
        // all in the case that needs a miss. Voices and effects go too, since the next case counts
        // them afresh.
        if (box)
            havok->removeBody(&box);
        mpSound->stopAllSe();
        frames(1);
        sUnit::spInstance->cleanup();
    }
}

}  // namespace
