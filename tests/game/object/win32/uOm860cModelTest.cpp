/*
 * Checks props that break into one physics body per piece: which layout files they need, what the
 * break does frame by frame, and which sound bank it uses. The fixture writes the files of uOm860c
 * or uOm8648 and keeps the sound bank in mpBank, which the tests compare with the bank of the
 * voice played. takeSounds() is called right before a break so that the list read afterwards holds
 * the sounds of the break alone. Where the type of a prop names another member, a unit of that
 * member is placed beside it first, because that unit holds the bank.
 */
#include "../OmTestRig.h"
#include "cResMan.h"
#include "uOm860c.h"
#include "uOm862f.h"
#include "uOm86xx.h"

#include <cmath>
#include <cstdio>

class Om860cTest : public OmTestRig {
protected:
    /// The files of uOm860c, or of uOm8648 when `is8648`; without the layout of piece `missing` (0: none
    /// missing).
    void writePieced(bool is8648, u32 missing = 0) {
        const std::string digits = is8648 ? "8648" : "860c";
        const u32 pieces = is8648 ? 32 : 19;
        // One more than the pieces: 19 pieces give a count of 20, indices 0 to 19, and the break
        // test finds the intact mesh at part 19, behind the pieces.
        writeModel("model\\om\\om" + digits + "\\om" + digits, pieces + 1, false);
        writeCollision("collision\\om\\om" + digits + "\\om" + digits);
        for (u32 i = 1; i <= pieces; ++i) {
            if (i == missing)
                continue;
            // The two props number their layouts differently. Piece 1 of uOm8648 is om8648-01,
            // with two digits counted from 1, while piece 1 of uOm860c is om860c_0 and its piece
            // 19 is om860c_18.
            char path[64];
            if (is8648)
                std::snprintf(path, sizeof(path), "tool\\Havok\\LinkCollision\\om8648-%02u", i);
            else
                std::snprintf(path, sizeof(path), "tool\\Havok\\LinkCollision\\om860c_%u", i - 1);
            writeBoxLayout(path, {4.0f, 4.0f, 4.0f}, 1.0f);
        }
        // An existing bank is kept, so a caller that switches to the other prop has to clear
        // mpBank first.
        if (!mpBank)
            mpBank = writeSound(is8648 ? "OM\\OM_8648\\OM_8648" : "OM\\om_860c\\om_860c", 13);
        writeSound("MT\\MT_CONC\\MT_CONC", 1);
        writeEffects({is8648 ? 277u : 206u});
    }

    /// With `keeper` holding the set of the member `prop`'s type names, the break of `prop` plays sound 12 of
    /// `bank`.
    void expectBreakSound(const cUnit* keeper, uOm861b* prop, const cResource* bank) {
        // The two frames finish the set-up of both units, and the list is emptied before the
        // break. The whole list is compared, so an additional sound fails as well as a wrong bank.
        // A failed ASSERT leaves this helper but not the test that called it.
        frame(2);
        ASSERT_TRUE(isOnLine(keeper));
        ASSERT_TRUE(isOnLine(prop));
        takeSounds();
        prop->requestAction(4, 0);
        frame(1);
        EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{bank, 12}}));
    }

    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om860cTest, eachPieceReadsItsNumberedLayoutAndAMissingOneKillsTheProp) {
    const struct {
        const char* mpName;
        bool mIs8648;
        u32 mMissing;
        bool mIsStanding;
    } cases[] = {
        {"uOm860c with its 19 layouts, numbered 0 to 18", false, 0, true},
        {"uOm860c without the layout of piece 19", false, 19, false},
        {"uOm860c without the layout of piece 1", false, 1, false},
        {"uOm8648 with its 32 layouts, numbered 01 to 32", true, 0, true},
        {"uOm8648 without the layout of piece 32", true, 32, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        // Layouts of the previous case would otherwise fill the gap: the first case writes
        // om860c_18, the very file the second case leaves out.
        std::filesystem::remove_all(mFolder.path() / "nativePC" / "tool");
        writePieced(c.mIs8648, c.mMissing);
        // The branches yield pointers to two different classes, so one is cast to the common base
        // to give the conditional expression a single type.
        uOm86xx* prop = c.mIs8648 ? static_cast<uOm86xx*>(place<uOm8648>({})) : place<uOm860c>({});
        frame(3);
        EXPECT_EQ(isOnLine(prop), c.mIsStanding);
        if (c.mIsStanding) {
            EXPECT_EQ(prop->mNetFlag, 1);
            EXPECT_EQ(prop->mLife, c.mIs8648 ? 3000.0f : 800.0f);
            // The standing prop is taken off its line before it is deleted, so the next case
            // starts without it.
            sUnit::spInstance->removeUnit(prop);
            delete prop;
        }
        // Cleared so that writePieced writes the bank belonging to the next case's prop.
        mpBank = nullptr;
    }
}

TEST_F(Om860cTest, theBreakMakesABodyPerPieceSoundsAboveJointZeroAndFadesFromThe161stFrame) {
    writePieced(false);
    uOm860c* prop = place<uOm860c>({0.0f, 300.0f, 0.0f});
    frame(2);
    ASSERT_TRUE(isOnLine(prop));
    takeSounds();
    const u32 before = bodyNum();
    // Taken before the break, since joint 0 follows its body afterwards and would no longer mark
    // the place where the sound started.
    const ZeVector3 root = prop->getJoint(0)->mWorldMat.translation();
    prop->requestAction(4, 0);
    frame(1);
    EXPECT_EQ(bodyNum(), before + 19);
    const std::vector<const sSoundN::Voice*> breaking = voicesOf(mpBank, 12);
    ASSERT_EQ(breaking.size(), 1u);
    EXPECT_TRUE(nearVec(breaking[0]->mPosition, root + ZeVector3(0.0f, 80.0f, 0.0f), 0.01f))
        << "80 above joint 0";
    EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{mpBank, 12}}));
    EXPECT_TRUE(prop->mHit.mSleep);
    EXPECT_TRUE(prop->mObjAdj.mSleep);
    EXPECT_FALSE(prop->isPartsDisp(19)) << "the intact mesh swapped for the pieces";
    EXPECT_TRUE(prop->isPartsDisp(0));
    std::vector<f32> fade;
    // The break itself used one frame, so fade[n] is the value after n + 1 further frames:
    // fade[159] belongs to the 160th and is still 1, and fade[160] is the first lowered one, 0.9.
    // After these 179 frames, one more brings the prop to its die routine.
    for (u32 step = 1; step <= 179; ++step) {
        frame(1);
        fade.push_back(prop->mOmTransparency);
    }
    EXPECT_EQ(fade[159], 1.0f) << "the 160th step-1 frame";
    EXPECT_NEAR(fade[160], 0.9f, 1e-5f) << "the 161st";
    ZeVector3 body;
    ZeQuaternion turn;
    sHavok::spInstance->getBodyTransform(body, turn, prop->mpPieceBody[5]);
    // The joint took the body's pose before the frame's physics step moved the body on.
    const ZeVector3 joint = prop->getJoint(5)->mWorldMat.translation();
    // The height is left out of this comparison because the falling body moves furthest along it
    // within one step. The fall is checked on its own: from 300 the joint must be below 250.
    EXPECT_LT(std::fabs(joint.x - body.x) + std::fabs(joint.z - body.z), 30.0f) << "piece 5 follows its body";
    EXPECT_LT(joint.y, 250.0f) << "the pieces fell";
    frame(1);
    EXPECT_EQ(prop->mRno0, uCharacter::RoutineDie);
    frame(5);
    EXPECT_FALSE(isOnLine(prop));
    EXPECT_EQ(bodyNum(), before) << "the destructor removes the bodies";
}

TEST_F(Om860cTest, aModelWithoutAJointNumberedZeroBreaksWithoutItsSound) {
    writePieced(false);
    std::vector<ZeVector3> offsets;
    for (u32 j = 0; j < 20; ++j)
        offsets.push_back({10.0f * f32(j), 0.0f, 0.0f});
    // Replaces the model written by writePieced with one of 20 loose joints whose numbering leaves
    // out 0. The assertion on getJoint(0) below confirms that before the break relies on it.
    writeJointModel("model\\om\\om860c\\om860c", std::vector<u8>(20, 0xFF), offsets, 0, 1);
    uOm860c* prop = place<uOm860c>({0.0f, 300.0f, 0.0f});
    frame(2);
    ASSERT_TRUE(isOnLine(prop));
    ASSERT_EQ(prop->getJoint(0), nullptr);
    takeSounds();
    const u32 before = bodyNum();
    prop->requestAction(4, 0);
    frame(1);
    EXPECT_EQ(bodyNum(), before + 19) << "every piece still has its joint";
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(Om860cTest, aPropOfAnUnlistedTypeBreaksWithTheSoundOfUOm860c) {
    writePieced(false);
    uOm860c* keeper = place<uOm860c>({500.0f, 300.0f, 0.0f});  // holds uOm860c's set
    writeModel("model\\om\\om861b\\om861b", 6, false);
    writeCollision("collision\\om\\om861b\\om861b");
    writeSound("OM\\om_861b\\om_861b", 13);
    writeSound("MT\\MT_HAVOK_SOFT_METAL\\MT_HAVOK_SOFT_METAL", 1);
    uOm861b* prop = place<uOm861b>({});
    // 0x99 stands for a type without an entry. The prop's own bank was written too, but the
    // expected one is mpBank from writePieced, so falling back to its own sound would fail.
    prop->mType = 0x99;
    expectBreakSound(keeper, prop, mpBank);
}

TEST_F(Om860cTest, aPropWhoseTypeNamesASingleBodyMemberBreaksWithThatMembersSound) {
    writeModel("model\\om\\om861b\\om861b", 6, false);
    writeCollision("collision\\om\\om861b\\om861b");
    writeSound("OM\\om_861b\\om_861b", 13);
    writeSound("MT\\MT_HAVOK_SOFT_METAL\\MT_HAVOK_SOFT_METAL", 1);
    writeEffects({207, 295, 285, 287, 286, 288});
    const struct {
        u8 mType;
        const char* mpDigits;
        const char* mpBank;
        const char* mpLayout;
        const char* mpMaterial;
    } cases[] = {
        {0x2F, "862f", "OM\\OM_862F\\OM_862F", "tool\\Havok\\LinkCollision\\om862f",
         "MT\\MT_KANAAMI\\MT_KANAAMI"},
        {0x32, "8632", "OM\\OM_8632\\OM_8632", "tool\\Havok\\LinkCollision\\om8632", nullptr},
        {0x35, "8635", "OM\\OM_8635\\OM_8635", "tool\\Havok\\LinkCollision\\om8635_00",
         "MT\\MT_METAL\\MT_METAL"},
    };
    // The prop stays a uOm861b in each case and only its mType changes, so the bank expected at
    // the break has to follow from that number and not from its class.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpDigits);
        const std::string digits = c.mpDigits;
        writeModel("model\\om\\om" + digits + "\\om" + digits, 1);
        writeCollision("collision\\om\\om" + digits + "\\om" + digits, 3);
        rSoundRequest* bank = writeSound(c.mpBank, 15);
        writeBoxLayout(c.mpLayout, {20.0f, 20.0f, 20.0f}, 5.0f);
        if (c.mpMaterial)
            writeSound(c.mpMaterial, 1);
        // The member placed beside holds its set and with it the bank.
        const ZeVector3 aside(500.0f, 300.0f, 0.0f);
        uOm86xx* keeper = c.mType == 0x2F   ? static_cast<uOm86xx*>(place<uOm862f>(aside))
                          : c.mType == 0x32 ? static_cast<uOm86xx*>(place<uOm8632>(aside))
                                            : place<uOm8635>(aside);
        uOm861b* prop = place<uOm861b>({});
        prop->mType = c.mType;
        expectBreakSound(keeper, prop, bank);
        // Both units go before the next case, so neither the old prop nor the old keeper with its
        // bank is still there when another type is tried.
        for (uOm86xx* unit : {keeper, static_cast<uOm86xx*>(prop)}) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
    }
}
