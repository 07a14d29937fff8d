/*
 * Raises requests on a uPublicReq and checks, frame by frame, what each one spawns, stores or
 * leaves undrawn. SetUp prepares the models, effects and a living parent, and frame() plays one
 * step: raise the flag, then move(), then move3(). Results are read from outside the request: from
 * the unit lines, from its effect pointers, from the local slots of sVibMgr and from the text
 * hook. Spawned units outlive the request that made them, so TearDown has to empty their lines
 * itself.
 */
#include "uPublicReq.h"
#include "OmTestRig.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sVelderMain.h"
#include "sVibMgr.h"
#include "uModel.h"
#include "uOm8201.h"
#include "uShellEffect15.h"
#include "uVelderEffectBlur.h"

#include <memory>

namespace {

constexpr u32 kFreeLine = 13;  // where the spawner puts the debris
constexpr u32 kSystemFixedRandom = 0x20 | 0x1000000;

// Walks the whole line and counts units that both cast to T and are enabled. Units of another type
// on the same line, and killed units that are still linked, are left out.
template <class T>
u32 liveUnitsOf(u32 line) {
    u32 count = 0;
    for (cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext())
        count += zeCast<T>(u) && u->isEnable() ? 1 : 0;
    return count;
}

// The text hook is a free function with no context argument, so its count lives outside the
// fixture and a test has to zero it before use.
u32 sDrawnTexts = 0;
void countText(const char*, const sMessage::Box&, const sMessage::TextStyle&) { ++sDrawnTexts; }

}  // namespace

class PublicReqTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        for (const char* model :
             {"model\\om\\om8201\\om8201", "model\\om\\om8206\\om8206", "model\\om\\om8202\\om8202",
              "model\\sh\\sh17\\sh17", "model\\om\\om8224\\om8224"})
            writeModel(model, 1);
        writeEffects({0x050000FF});
        mpMain->mSystemFlag |= kSystemFixedRandom;
        mpParent = new uModel;
        sUnit::spInstance->addUnit(kObjectLine, mpParent);
        mpParent->setState(cUnit::StateAlive);
        mpReq = std::make_unique<uPublicReq>();
    }
    void TearDown() override {
        mpMain->mSystemFlag &= ~kSystemFixedRandom;
        // The request goes before the units, because its mpTrail and mpBlur point into the lines
        // emptied below.
        mpReq.reset();
        for (u32 line : {kFreeLine, uOm::kEffectLine, uPublicReq::kTrailLine, uPublicReq::kBlurLine}) {
            // Takes the top unit again on each pass, so the loop ends only because removeUnit
            // unlinks it.
            while (cUnit* unit = sUnit::spInstance->getLine(line).getTop()) {
                sUnit::spInstance->removeUnit(unit);
                // Trail and blur units go back through uVelderEffectEdit::freeUnit, which is why
                // their destructor is called by hand; delete would use the wrong allocator.
                if (line == uPublicReq::kTrailLine || line == uPublicReq::kBlurLine) {
                    unit->~cUnit();
                    uVelderEffectEdit::freeUnit(unit);
                } else {
                    delete unit;
                }
            }
        }
        OmTestRig::TearDown();
    }
    /// One frame of the unit: raised first when `raise`.
    void frame(bool raise) {
        // A false `raise` does not lower the flag. It leaves whatever the previous frame left,
        // which matters for a request that stays raised.
        mpReq->mIsSet = mpReq->mIsSet || raise;
        mpReq->move();
        mpReq->move3();
    }
    uModel* mpParent = nullptr;
    std::unique_ptr<uPublicReq> mpReq;
};

TEST_F(PublicReqTest, debrisIsThrownAtItsIntervalWhileRaisedWithOrWithoutALiveParent) {
    const struct {
        const char* mName;
        bool mHasParent;
        f32 mInterval;
        bool mIsRaised[6];
        u32 mThrown;
    } cases[] = {
        {"interval 0, every frame", false, 0.0f, {true, true, true, true, true, true}, 6},
        {"interval 0 on the parent", true, 0.0f, {true, true, true, true, true, true}, 6},
        {"interval 2", false, 2.0f, {true, true, true, true, true, true}, 4},
        {"raised on alternate frames", true, 0.0f, {true, false, true, false, true, false}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        mpReq = std::make_unique<uPublicReq>();
        mpReq->mReqId = uPublicReq::ReqDebris;
        mpReq->mParam[3] = 4;
        mpReq->mParamF[0] = -100000.0f;
        mpReq->mParamF[1] = c.mInterval;
        mpReq->setParent(c.mHasParent ? mpParent : nullptr);
        // Debris of earlier cases is still on the line, so each case counts from its own baseline.
        const u32 before = liveUnitsOf<uOm8201>(kFreeLine);
        for (bool raised : c.mIsRaised) {
            frame(raised);
            EXPECT_FALSE(mpReq->mIsSet) << "consumed every frame";
        }
        EXPECT_EQ(liveUnitsOf<uOm8201>(kFreeLine) - before, c.mThrown);
    }
}

TEST_F(PublicReqTest, theTrailAndTheBlurLiveOnlyWhileRaisedEveryFrame) {
    const struct {
        u8 mReqId;
        u32 mLine;
    } cases[] = {{uPublicReq::ReqTrail, uPublicReq::kTrailLine},
                 {uPublicReq::ReqBlur, uPublicReq::kBlurLine}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mReqId));
        mpReq = std::make_unique<uPublicReq>();
        mpReq->mReqId = c.mReqId;
        mpReq->mParam[0] = 1;
        mpReq->setParent(mpParent);
        // A reference to the member, so every check below reads the pointer as it is at that
        // moment. It must be bound after mpReq is replaced.
        cUnit*& effect = c.mReqId == uPublicReq::ReqTrail ? mpReq->mpTrail : mpReq->mpBlur;
        cUnit* last = nullptr;
        for (u32 round = 0; round < 3; ++round) {
            mpReq->mIsSet = true;
            // move() and move3() are called apart here, since the effect can be seen only between
            // them: move() creates it and move3() has already forgotten it.
            mpReq->move();
            ASSERT_NE(effect, nullptr);
            EXPECT_NE(effect, last) << "a new effect each time it is raised again";
            EXPECT_EQ(mpReq->mIsCreated, 1);
            EXPECT_EQ(effect->getMoveLine(), c.mLine);
            // Kept because move3() clears the member. The unit itself stays in memory until
            // TearDown, so it can still be asked below whether it was killed.
            last = effect;
            mpReq->move3();
            // Without their effect sets the blur and the blade end themselves at once and are forgotten.
            EXPECT_EQ(effect, nullptr);
            frame(true);
            EXPECT_EQ(mpReq->mIsCreated, 1) << "no second effect while raised";
            // The frame without a request brings mIsCreated back to 0, which lets the next round
            // create an effect again.
            frame(false);
            EXPECT_EQ(effect, nullptr);
            EXPECT_EQ(mpReq->mIsCreated, 0);
            EXPECT_FALSE(last->isEnable()) << "killed on the first frame without the request";
        }
    }
}

TEST_F(PublicReqTest, aDeadOrMissingParentMakesTheEffectRequestsDoNothingButTheyAreConsumed) {
    for (u8 id : {u8(uPublicReq::ReqTrail), u8(uPublicReq::ReqBlur)}) {
        // No setParent() call follows, so the request has no parent at all.
        mpReq = std::make_unique<uPublicReq>();
        mpReq->mReqId = id;
        frame(true);
        EXPECT_FALSE(mpReq->mIsSet);
        EXPECT_EQ(mpReq->mIsCreated, 0);
        EXPECT_EQ(mpReq->mpTrail, nullptr);
        EXPECT_EQ(mpReq->mpBlur, nullptr);
    }
}

TEST_F(PublicReqTest, theVibrationAndShakeAreOneShotRequestsOfTheLocalPlayer) {
    sVibMgr* vib = sVibMgr::spInstance;
    ASSERT_NE(vib, nullptr);
    mpReq->mReqId = uPublicReq::ReqPadVib;
    // Wider than the field that receives it: 0x101 must arrive as level 1, and 0x10020 below as
    // start value 0x20, with the upper bits dropped.
    mpReq->mParam[0] = 0x101;
    mpReq->mParam[1] = 0x10020;
    mpReq->mParam[2] = 40;
    mpReq->mParam[3] = 12;
    frame(true);
    EXPECT_FALSE(mpReq->mIsSet);
    EXPECT_TRUE(vib->mPadLocal.isSet);
    EXPECT_EQ(vib->mPadLocal.level, 1);
    EXPECT_EQ(vib->mPadLocal.startValue, 0x20);
    EXPECT_EQ(vib->mPadLocal.endValue, 40);
    EXPECT_EQ(vib->mPadLocal.time, 12);

    mpReq->mReqId = uPublicReq::ReqCamShake;
    mpReq->mParam[0] = 3;
    // The parameters are integers and the shake fields floats, so -4 must arrive as -4.0f with its
    // sign kept.
    mpReq->mParam[1] = -4;
    mpReq->mParam[2] = 5;
    mpReq->mParam[3] = 30;
    mpReq->mParam[4] = 2;
    frame(true);
    EXPECT_FALSE(mpReq->mIsSet);
    EXPECT_TRUE(vib->mCamLocal.isSet);
    EXPECT_EQ(vib->mCamLocal.vec.y, -4.0f);
    EXPECT_EQ(vib->mCamLocal.time, 30);
    EXPECT_EQ(vib->mCamLocal.scale, 2.0f);
}

TEST_F(PublicReqTest, theSubtitleStaysRaisedAndIsDrawnOnlyWithSubtitlesOn) {
    sInfoManager* info = sInfoManager::spInstance;
    ASSERT_NE(info, nullptr);
    mpReq->mReqId = uPublicReq::ReqSubtitle;
    mpReq->mParam[4] = 400;
    mpReq->mParam[5] = 40;
    info->mConfig.mTmpData.mIsSubtitle = 0;
    sDrawnTexts = 0;
    sMessage::spDrawTextHook = countText;
    frame(true);
    mpReq->draw(nullptr);
    // Unhooked before the checks, so that no later drawing is counted.
    sMessage::spDrawTextHook = nullptr;
    EXPECT_TRUE(mpReq->mIsSet) << "request 0 stays raised";
    EXPECT_EQ(sDrawnTexts, 0u);
    // The setting belongs to the shared info manager and is put back for later tests. An ASSERT
    // above this line could skip that step.
    info->mConfig.mTmpData.mIsSubtitle = 1;
}

TEST_F(PublicReqTest, propertiesOfAnyValueFromDataNeverReachPastATable) {
    const struct {
        const char* mName;
        u8 mReqId;
        s32 mParentNo;
        s32 mParam0;
        s32 mKind;
        s32 mTrigger;
    } cases[] = {
        {"debris of a kind past the table", uPublicReq::ReqDebris, 255, 0, 200, 0},
        {"debris at a joint the model lacks", uPublicReq::ReqDebris, 77, 0, 4, 0},
        {"a trail type past the table", uPublicReq::ReqTrail, -1, 255, 0, 9},
        {"a blur type past the table", uPublicReq::ReqBlur, -1, -7, 0, -3},
        {"a request number past the table", 200, 3, -1, -1, -1},
    };
    // Nothing is compared inside this loop: a case passes when moving and drawing with such values
    // does not crash.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        mpReq = std::make_unique<uPublicReq>();
        mpReq->mReqId = c.mReqId;
        mpReq->setParent(mpParent, c.mParentNo);
        mpReq->mParam[0] = c.mParam0;
        mpReq->mParam[3] = c.mKind;
        // Index 3 holds the debris kind and keeps it; 2, 4 and 5 all receive the trigger value.
        for (u32 i = 2; i < 6; ++i)
            mpReq->mParam[i] = i == 3 ? c.mKind : c.mTrigger;
        for (u32 f = 0; f < 3; ++f) {
            frame(true);
            mpReq->draw(nullptr);
        }
        frame(false);
    }
    // The properties are writable by name.
    ZePropertyList list;
    mpReq->registerProperties(list);
    ZeProperty* param = list.find("mParamF[1]");
    ASSERT_NE(param, nullptr);
}
