/*
 * Drives the four Havok tool units through real frames against model, motion and layout files that
 * the tests write into their own folder. The files have to be written first, because start()
 * creates a unit by class name, puts it on the character line and runs a frame at once, and that
 * frame already decides whether the tool is enabled or killed. After that a test changes the
 * tool's fields, pad triggers or property-list entries, runs one frame at a time and reads back
 * the routine, the mode and the Havok body.
 */
#include "../FighterTestSupport.h"
#include "CharacterModelRig.h"
#include "LayoutFill.h"
#include "ModelUnitTestSupport.h"
#include "MotionBuilder.h"
#include "ZeFullHeap.h"
#include "ZeMemoryStream.h"
#include "rHavokConstraintLayout.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHavokVehicleData.h"
#include "rHavokVertexLayout.h"
#include "sHavok.h"
#include "sPad.h"
#include "uHavokToolVehicle.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

/// `count` joints numbered from 0, each 10 above the one before and turned about x by 0.3 radians.
ModelDesc turnedJoints(u32 count) {
    // One rotation serves the whole chain. It matters to the constraint tool's test: a turn of 0.3
    // about x is a quaternion with w = cos(0.15), about 0.989, so finding w at 1 there shows that
    // the file's rotation was dropped. A straight chain would pass that check without proving
    // anything.
    ZeMatrix turn;
    turn.setRotationXYZ({0.3f, 0.0f, 0.0f});
    return chainedJoints(count, {0.0f, 10.0f, 0.0f}, turn);
}

/// The Havok tools' layouts written to the test's folder and loaded by the main object's resource system.
class HavokToolTest : public CharacterModelRig {
protected:
    /// The bytes `layout` writes, as the file of resource `name`: a binary form among the native files, a
    /// document among the resource files.
    void writeLayout(const char* name, cResource& layout, const char* nativeExtension) {
        // A null nativeExtension selects save() and the resource folder with the layout's own
        // extension; any other value selects saveNative() and writeFile(). The ASSERT leaves just
        // this helper, so a failed save is reported but the calling test goes on.
        ZeMemoryStream stream;
        ASSERT_TRUE(nativeExtension ? layout.saveNative(stream) : layout.save(stream));
        // The length comes from the write position and not from a terminator, so zero bytes inside
        // a binary layout are kept.
        const std::string bytes(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
        if (nativeExtension) {
            writeFile(name, nativeExtension, bytes);
            return;
        }
        std::string path = std::string("resource/") + name + "." + layout.getExtension();
        // Resource names are written with backslashes. Where those are not path separators,
        // parent_path() below would see one long file name and the folders would not be made.
        for (char& c : path) {
            if (c == '\\')
                c = '/';
        }
        std::filesystem::create_directories((mFolder.path() / path).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a later start() has the tool read it.
        std::ofstream(mFolder.path() / path, std::ios::binary) << bytes;
    }
    /// A unit of the named class on the character line, through its first frame.
    template <class T>
    T* start(const char* className) {
        // The checks here are EXPECTs with a null return, because ASSERT cannot leave a function
        // that returns a value. A caller therefore tests the result before using it.
        const ZeClassInfo* record = ZeClassInfo::findByName(className);
        EXPECT_NE(record, nullptr) << className;
        T* unit = record ? zeCast<T>(record->create()) : nullptr;
        EXPECT_NE(unit, nullptr) << className;
        if (!unit)
            return nullptr;
        // Set before the unit joins the line, so the frame below already runs with the flag.
        unit->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, unit));
        frame();
        return unit;
    }
    void frame() { unitFrame(*mpMain); }
    void writeBoxHull(const char* name) {
        rHavokVertexLayout hull;
        std::vector<rHavokVertexLayout::LayoutInfo> points;
        // Bits 0, 1 and 2 of i choose the sign of x, y and z, which gives the eight corners of a
        // box of 200 x 60 x 400. For example i = 5 has bits 0 and 2 set and gives (100, -30, 200).
        for (u32 i = 0; i < 8; ++i) {
            rHavokVertexLayout::LayoutInfo p;
            p.mInfo.mSetPos = {i & 1 ? 100.0f : -100.0f, i & 2 ? 30.0f : -30.0f, i & 4 ? 200.0f : -200.0f,
                               0.0f};
            points.push_back(p);
        }
        fillLayout(hull, points);
        writeLayout(name, hull, nullptr);
    }
};

TEST_F(HavokToolTest, theLinkCollisionToolHoldsItsBodyAndReadsItsSpeedBack) {
    writeFile("model\\hm\\hm00\\hm00", "mod", buildModel(turnedJoints(3)));
    rHavokLinkCollisionLayoutXml layout;
    rHavokLinkCollisionLayout::LayoutInfo box;
    box.mSize = {20.0f, 20.0f, 20.0f};
    fillLayout(layout, {box});
    writeLayout("tool\\Havok\\LinkCollision\\dummy", layout, rHavokLinkCollisionLayout::kForm.mpExtension);

    auto* tool = start<uHavokToolLinkCollision>("uHavokToolLinkCollision");
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->isEnable());
    ASSERT_NE(tool->mpHavokBody, nullptr);
    EXPECT_EQ(tool->getTransMode(), uHavokUnit::kDrawPass);
    // The tool needs this second frame: start() ran the first, and the routine is checked as
    // RoutineUpdate only now.
    frame();
    EXPECT_EQ(tool->mRno0, uCharacter::RoutineUpdate);

    sHavok& havok = *sHavok::spInstance;
    // One frame carries data both ways. The position and angle set here go from the tool's fields
    // to the body and the unit, while the speed goes from the body into mHavokSpeed.
    tool->mHavokPos = {10.0f, 300.0f, -20.0f};
    tool->mHavokAng = {0.0f, 90.0f, 0.0f};
    // Puts the body in motion type 0 by hand before the velocity is set; after the frame it must
    // be MOTION_KEYFRAMED, so the tool sets the type itself while it updates.
    havok.setMotionType(0, tool->mpHavokBody);
    havok.setLinearVelocity({0.0f, 0.0f, 250.0f}, tool->mpHavokBody);
    ZeVector3 speed;
    // Read before the frame runs, so that the comparison uses the speed the physics really holds
    // and not the 250 that was asked for.
    havok.getLinearVelocity(speed, tool->mpHavokBody);
    frame();
    EXPECT_TRUE(nearVec(tool->mHavokSpeed, speed, 1e-3f));
    ZeVector3 held;
    havok.getBodyPosition(held, tool->mpHavokBody);
    EXPECT_TRUE(nearVec(held, tool->mHavokPos, 1e-3f));
    EXPECT_TRUE(nearVec(tool->getPos(), tool->mHavokPos, 1e-3f));
    // The tool's field is in degrees and the unit's angle in radians: 90 degrees comes out as pi /
    // 2 = 1.5707964.
    EXPECT_NEAR(tool->getAngle().y, 1.5707964f, 1e-4f);
    EXPECT_EQ(tool->mpHavokBody->getMotionType(), u32(cPhysicsKit::MOTION_KEYFRAMED));
    EXPECT_EQ(tool->mDriveModeOld, 1u);

    // The routine byte set to 2 from outside ends the tool.
    ZePropertyList list;
    tool->registerProperties(list);
    list.find("mRno")->setU32(uCharacter::RoutineDie);
    frame();
    EXPECT_EQ(tool->mpHavokBody, nullptr);
}

TEST_F(HavokToolTest, aToolWithoutItsModelIsKilledAtStart) {
    rHavokLinkCollisionLayoutXml layout;
    fillLayout(layout, {rHavokLinkCollisionLayout::LayoutInfo()});
    writeLayout("tool\\Havok\\LinkCollision\\dummy", layout, rHavokLinkCollisionLayout::kForm.mpExtension);
    // The layout was written above but no model was, so for the link collision tool the missing
    // model alone decides. Each tool still comes back from start() as an object, with the kill
    // requested and no body made.
    for (const char* name :
         {"uHavokToolLinkCollision", "uHavokToolVertex", "uHavokToolConstraint", "uHavokToolVehicle"}) {
        auto* tool = start<uHavokUnit>(name);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->getState(), u32(cUnit::StateKillRequested)) << name;
        EXPECT_EQ(tool->mpHavokBody, nullptr) << name;
    }
}

TEST_F(HavokToolTest, theVertexToolsBodyCarriesItsValues) {
    writeFile("model\\hm\\hm00\\hm00", "mod", buildModel(turnedJoints(3)));
    writeBoxHull("tool\\Havok\\Vertex\\dummy");
    auto* tool = start<uHavokToolVertex>("uHavokToolVertex");
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->mpHavokBody, nullptr);
    EXPECT_EQ(tool->getTransView(), uHavokToolVertex::kViewMask);
    // The hull written above sets nothing but corner positions, so the mass and the two dampings
    // are not given by this test; a change of the tool's values has to be followed here.
    EXPECT_FLOAT_EQ(tool->mpHavokBody->getMass(), 100.0f);
    EXPECT_FLOAT_EQ(tool->mpHavokBody->getLinearDamping(), 0.1f);
    EXPECT_FLOAT_EQ(tool->mpHavokBody->getAngularDamping(), 0.05f);
}

TEST_F(HavokToolTest, theConstraintToolShowsItsModelInBindPoseAndTheEventsReachTheModel) {
    writeFile("model\\hm\\hm00\\hm00", "mod", buildModel(turnedJoints(6)));
    rHavokConstraintLayoutXml layout;
    fillLayout(layout, {rHavokConstraintLayout::LayoutInfo()});
    writeLayout("tool\\Havok\\Constraint\\dummy", layout, rHavokConstraintLayout::kForm.mpExtension);
    motion_file::EntryDesc motion;
    motion.mFrameNum = 30;
    writeFile("motion\\hm\\hm00\\hm00_motion", "lmt", motion_file::buildLmt({motion}));
    auto* tool = start<uHavokToolConstraint>("uHavokToolConstraint");
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->isEnable());
    // More than start()'s single frame is needed, because mToolState becomes 1 on the frame after
    // the routine reaches RoutineUpdate.
    frame();
    frame();
    ASSERT_EQ(tool->getJointNum(), 6u);
    EXPECT_EQ(tool->mToolState, 1u);
    for (u32 j = 0; j < 6; ++j) {
        const uModel::Joint& joint = tool->getJoints()[j];
        // The pose is the model's offsets without its rotations: zero for joint 0 and 10 upward
        // from parent to child for the others.
        EXPECT_NEAR(joint.mQuat.w, 1.0f, 1e-6f) << j;
        EXPECT_EQ(joint.mTrans, j == 0 ? ZeVector3() : ZeVector3(0.0f, 10.0f, 0.0f)) << j;
    }

    ZePropertyList list;
    tool->registerProperties(list);
    list.find("Set All Joint Pos Zero")->callEvent();
    for (u32 j = 0; j < 6; ++j)
        EXPECT_EQ(tool->getJoints()[j].mTrans, ZeVector3()) << j;
    // Off is called before On, so the second check cannot pass merely because the parts were never
    // hidden. The events act at once, with no frame in between.
    list.find("Set Parts All Off")->callEvent();
    for (u32 part : {0u, 100u, 255u})
        EXPECT_FALSE(tool->isPartsDisp(part)) << part;
    list.find("Set Parts All On")->callEvent();
    for (u32 part : {0u, 100u, 255u})
        EXPECT_TRUE(tool->isPartsDisp(part)) << part;
}

TEST_F(HavokToolTest, theConstraintToolRestartsTheMotionLayerZeroIsPlaying) {
    writeFile("model\\hm\\hm00\\hm00", "mod", buildModel(turnedJoints(3)));
    rHavokConstraintLayoutXml layout;
    fillLayout(layout, {rHavokConstraintLayout::LayoutInfo()});
    writeLayout("tool\\Havok\\Constraint\\dummy", layout, rHavokConstraintLayout::kForm.mpExtension);
    motion_file::EntryDesc motion;
    motion.mFrameNum = 30;
    // Two entries are needed because the test switches layer 0 to motion number 1.
    writeFile("motion\\hm\\hm00\\hm00_motion", "lmt", motion_file::buildLmt({motion, motion}));
    auto* tool = start<uHavokToolConstraint>("uHavokToolConstraint");
    ASSERT_NE(tool, nullptr);
    // Stops on the frame in which the routine becomes RoutineUpdate, while mToolState is still 0.
    // That is the one moment at which a motion can be swapped in before the tool's first update.
    // The limit of four frames ends the loop if the routine is not reached.
    for (u32 i = 0; i < 4 && tool->mRno0 != uCharacter::RoutineUpdate; ++i)
        frame();
    ASSERT_EQ(tool->mRno0, uCharacter::RoutineUpdate);
    ASSERT_EQ(tool->mToolState, 0u);
    EXPECT_EQ(tool->getMotion(0).getMotionNo(), 0u);

    // Another motion put on layer 0 before the tool's first update is the one restarted.
    tool->setMotion(0, 1, 0.0f, 10.0f, 1.0f, 1);
    frame();
    EXPECT_EQ(tool->mToolState, 1u);
    EXPECT_EQ(tool->getMotion(0).getMotionNo(), 1u);
    // The motion was set with 10.0 as its frame, so a value below 10 shows that it started again
    // and did not just run on.
    EXPECT_LT(tool->getMotion(0).mFrame, 10.0f);
}

TEST_F(HavokToolTest, theVehicleToolDrivesTwiceAFrameSavesReloadsAndRebuilds) {
    writeFile("model\\rg\\rg06\\rg06", "mod", buildModel(turnedJoints(5)));
    writeBoxHull("tool\\Havok\\Vertex\\rg06");
    // The folder exists but holds no vehicle file, so the tool starts on default data and still
    // has a place to save into.
    std::filesystem::create_directories(mFolder.path() / "resource" / "tool" / "Havok" / "Vehicle");
    auto* tool = start<uHavokToolVehicle>("uHavokToolVehicle");
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->isEnable());
    ASSERT_NE(tool->mpVehicleData, nullptr) << "a default data set";
    EXPECT_NE(tool->mpHavokBody, nullptr);
    frame();
    EXPECT_EQ(tool->mRno0, uCharacter::RoutineUpdate);
    // Checked on a freshly built tool, since the running one has already been through frames that
    // may have moved it.
    EXPECT_FLOAT_EQ(uHavokToolVehicle().getPos().y, uHavokToolVehicle::kStartHeight);

    sPad::Pad& pad = sPad::spInstance->getPad(0);
    // The trigger bit is set for one frame and cleared by hand. Both drive passes of that frame
    // see it, so a single press counts twice.
    pad.mButtons.Trg = 1u << 4;
    frame();
    EXPECT_EQ(tool->mGear, 2) << "two drives in the frame";
    pad.mButtons.Trg = 0;

    ZePropertyList list;
    tool->registerProperties(list);
    ASSERT_NE(list.find("Vehicle Info"), nullptr);
    ASSERT_NE(list.find("Tire 9"), nullptr);
    list.find("Weight")->setF32(1234.0f);
    // This press saves the file and sets ModeReload in the same frame. The next frame reads the
    // file, gives up the body and sets ModeRebuild; the one after that makes the new body and
    // returns to ModeDrive. Between the last two the body pointer is null.
    pad.mButtons.Trg = 1u << 3;
    frame();
    pad.mButtons.Trg = 0;
    EXPECT_EQ(tool->mRno1, uHavokToolVehicle::ModeReload);
    const std::filesystem::path saved =
        mFolder.path() / "resource" / "tool" / "Havok" / "Vehicle" / "dummy.hvd.xml";
    ASSERT_TRUE(std::filesystem::exists(saved));
    std::stringstream text;
    text << std::ifstream(saved).rdbuf();
    EXPECT_NE(text.str().find("1234"), std::string::npos);

    tool->mpVehicleData->mWeight = 5.0f;  // the reload takes the saved value
    frame();
    EXPECT_EQ(tool->mRno1, uHavokToolVehicle::ModeRebuild);
    EXPECT_EQ(tool->mpHavokBody, nullptr);
    EXPECT_FLOAT_EQ(tool->mpVehicleData->mWeight, 1234.0f);
    frame();
    EXPECT_EQ(tool->mRno1, uHavokToolVehicle::ModeDrive);
    ASSERT_NE(tool->mpHavokBody, nullptr);
    EXPECT_FLOAT_EQ(tool->mpHavokBody->getMass(), 1234.0f);
    EXPECT_NE(tool->mpVehicle, nullptr);
    pad.mButtons.Trg = 1u << 6;
    frame();
    pad.mButtons.Trg = 0;
    EXPECT_EQ(tool->mGear, 0) << "driving again";

    // A saved file that cannot be read back leaves the data as it is.
    std::stringstream document;
    document << std::ifstream(saved).rdbuf();
    const std::string good = document.str();
    // Four rows spoil the file itself; in the last one the bytes are good and the full resource
    // heap has to make the load fail. A row that is not present ignores its bytes.
    const struct {
        const char* mpName;
        std::string mBytes;
        bool mIsPresent;
        bool mIsHeapFull = false;
    } bad[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"cut short", good.substr(0, good.size() / 2), true},
        {"not an object document", "<not a document", true},
        {"no room for the data", good, true, true},
    };
    for (const auto& b : bad) {
        std::filesystem::remove(saved);
        if (b.mIsPresent)
            std::ofstream(saved, std::ios::binary) << b.mBytes;
        // Differs from the 1234 in the good document, so a load that changed the data before
        // failing would show.
        tool->mpVehicleData->mWeight = 77.0f;
        // The heap is full just around loadVehicleData(): it is filled after the file has been
        // written and freed before the last check.
        std::optional<ZeFullHeap> full;
        if (b.mIsHeapFull)
            full.emplace(ZeHeapSlot::Resource);
        EXPECT_FALSE(tool->loadVehicleData()) << b.mpName;
        full.reset();
        EXPECT_FLOAT_EQ(tool->mpVehicleData->mWeight, 77.0f) << b.mpName;
    }
}

}  // namespace
