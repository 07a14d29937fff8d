/*
 * Checks how the thinks of object-group units choose between idle, shake and break from the hit
 * and life flags, and when they decline to think. Thinks made by id are run against one shared
 * fighter, `mpObject`, whose flags are set before the call and whose request is read after it. A
 * think consumes the hit flag, so the flag must be raised again before each call that is to see a
 * hit.
 */
#include "cThinkOm.h"
#include "CharacterServicesSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using C = uCharacter;

class ObjectThinkTest : public CharacterServicesTest {
protected:
    void SetUp() override {
        CharacterServicesTest::SetUp();
        mpObject = running();
        mpObject->mGroup = C::GroupObject;
    }
    /// The think of `id`, checked for its class and alignment.
    template <class T>
    std::unique_ptr<cThink> make(u32 id) {
        std::unique_ptr<cThink> think(cThink::createById(id));
        EXPECT_NE(zeCast<T>(think.get()), nullptr) << std::hex << id;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(think.get()) % 32, 0u);
        return think;
    }

    TestFighter* mpObject = nullptr;
};

TEST_F(ObjectThinkTest, membersReactToAHitByTheirRulesAndAreIdleOtherwise) {
    std::unique_ptr<cThink> nest = make<cThinkOm8300>(0x1b068300);
    std::unique_ptr<cThink> hazard = make<cThinkOm8303>(0x1b068303);
    std::unique_ptr<cThink> pile = make<cThinkOm8612>(0x1b068612);
    ASSERT_TRUE(nest && hazard && pile);
    constexpr u16 kIdle = 0, kShake = 3, kBreak = 4;
    // Flag0LifeOut counts just together with a hit: the pile breaks (4) with both flags but idles
    // (0) with Flag0LifeOut alone. The nest shakes (3) even with both.
    const struct {
        cThink* mpThink;
        u32 mFlag0;
        u16 mAction;
    } cases[] = {
        {nest.get(), C::Flag0Damaged, kShake},
        {nest.get(), C::Flag0Damaged | C::Flag0LifeOut, kShake},
        {nest.get(), 0, kIdle},
        {pile.get(), C::Flag0Damaged, kShake},
        {pile.get(), C::Flag0Damaged | C::Flag0LifeOut, kBreak},
        {pile.get(), C::Flag0LifeOut, kIdle},
        {hazard.get(), 0, kIdle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mpThink->getClassInfo()->getName() << " " << c.mFlag0);
        mpObject->mUCharFlag0 = c.mFlag0;
        mpObject->mActReqNo = cThink::kNoAction;
        EXPECT_FALSE(c.mpThink->think(mpObject));
        EXPECT_EQ(mpObject->mActReqNo, c.mAction);
        EXPECT_FALSE(mpObject->mUCharFlag0 & C::Flag0Damaged) << "the hit is consumed";
    }
}

TEST_F(ObjectThinkTest, theHazardNeverBreaksItselfAndNoMemberThinksWhileHeld) {
    std::unique_ptr<cThink> hazard = make<cThinkOm8303>(0x1b068303);
    std::unique_ptr<cThink> pile = make<cThinkOm8612>(0x1b068612);
    ASSERT_TRUE(hazard && pile);
    // An active record, both flags and a life of 0 are supplied together, so the answer 3 comes
    // from the hazard's own rule and not from a missing condition.
    ASSERT_TRUE(mpObject->mHit.init(mpObject, 1, true));
    mpObject->mHit.mpDmgInfo->Flag = true;
    mpObject->mUCharFlag0 = C::Flag0Damaged | C::Flag0LifeOut;
    mpObject->mLife = 0.0f;
    mpObject->mActReqNo = cThink::kNoAction;
    hazard->think(mpObject);
    EXPECT_EQ(mpObject->mActReqNo & 0xFF, 3) << "the damage reaction, never the break";

    // The first pass holds by the skip flag with status 0, the second by status 0x100 with no
    // flag, so each reason must be enough alone.
    for (const u32 hold : {u32(C::Flag1SkipThink), 0u}) {
        mpObject->mUCharFlag1 |= hold;
        mpObject->mStatus = hold ? 0 : 0x100;
        mpObject->mActReqNo = cThink::kNoAction;
        EXPECT_TRUE(pile->think(mpObject));
        EXPECT_TRUE(hazard->think(mpObject));
        EXPECT_EQ(mpObject->mActReqNo, cThink::kNoAction);
        mpObject->mUCharFlag1 &= ~hold;
    }
    mpObject->mStatus = 0;
    EXPECT_TRUE(pile->think(nullptr));
}

}  // namespace
