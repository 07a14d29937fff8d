// The muzzle laser's two variant banks: the sound slots and effects each loads, and the variants without one.
#include "uShellEffect0C.h"
#include "OmTestRig.h"

#include <cstring>

namespace {

// Walks the live cResItem list to check which sounds and effects a variant's request loads. The
// set-up writes the effects, the common bank and variant 0's bank but leaves out variant 1's, so
// the test can watch that request fail before it writes the bank. Requests are paired with
// releases, because a set has to leave the list with its last request.
constexpr const char* kMechBank = "SH\\SH_0C40\\SH_0C40";
constexpr const char* kGunBank = "SH\\SH_0C4A\\SH_0C4A";
constexpr const char* kCommonBank = "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00";

/// The live set whose first sound slot holds `bank`; null when none does.
const cResItem* itemOf(const char* bank) {
    for (const cResItem* item = cResItem::getTop(); item; item = item->mpNext) {
        // A set may have no name in its first sound slot, so the null test has to come before
        // strcmp.
        if (item->mpSoundName[0] && std::strcmp(item->mpSoundName[0], bank) == 0)
            return item;
    }
    return nullptr;
}

u32 itemCount() {
    u32 count = 0;
    for (const cResItem* item = cResItem::getTop(); item; item = item->mpNext)
        ++count;
    return count;
}

class ShellEffect0CTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeEffects({0x0B000006, 0x0B000005, 0x0300000F, 0x0300003B, 0x0300003C});
        mpCommonSe = writeSound(kCommonBank, 21);
        mpMechSe = writeSound(kMechBank, 1);
    }
    rSoundRequest* mpCommonSe = nullptr;
    rSoundRequest* mpMechSe = nullptr;
};

TEST_F(ShellEffect0CTest, eachVariantLoadsItsOwnSoundSlotsAndTheFiveEffectsAndReleasesThem) {
    ASSERT_FALSE(uShellEffect0C::requestResources(1)) << "the gun's bank is not written yet";
    // The failed request is released too, and its set must be gone before the bank is written, so
    // that the later request for variant 1 starts from a new load.
    uShellEffect0C::releaseResources(1);
    EXPECT_EQ(itemOf(kGunBank), nullptr);
    rSoundRequest* gunSe = writeSound(kGunBank, 2);

    const struct {
        u8 mVariant;
        const char* mBank;
        rSoundRequest* mpSlot0;
        rSoundRequest* mpSlot3;
    } cases[] = {{0, kMechBank, mpMechSe, mpCommonSe}, {1, kGunBank, gunSe, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mVariant));
        ASSERT_TRUE(uShellEffect0C::requestResources(c.mVariant));
        const cResItem* item = itemOf(c.mBank);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->mpSound[0], c.mpSlot0);
        EXPECT_EQ(item->mpSound[1], nullptr);
        EXPECT_EQ(item->mpSound[2], nullptr);
        EXPECT_EQ(item->mpSound[3], c.mpSlot3);
        ASSERT_EQ(item->mEffectNum, 5u);
        for (u32 i = 0; i < item->mEffectNum; ++i)
            EXPECT_NE(item->mppEffect[i], nullptr) << i;
        EXPECT_EQ(item->mpModel, nullptr);
        EXPECT_EQ(item->mppOther, nullptr);
        uShellEffect0C::releaseResources(c.mVariant);
        EXPECT_EQ(itemOf(c.mBank), nullptr) << "released with its last request";
    }

    // These variants have no bank name to search for, so the length of the list is compared before
    // and after the request.
    const u32 before = itemCount();
    for (u32 variant : {2u, 16u, 255u}) {
        SCOPED_TRACE(variant);
        EXPECT_TRUE(uShellEffect0C::requestResources(u8(variant)));
        EXPECT_EQ(itemCount(), before) << "nothing loaded";
        uShellEffect0C::releaseResources(u8(variant));
    }
}

}  // namespace
