#pragma once
// Shared by the timeline tests: a unit class publishing one entry of each kind a timeline writes, a
// resource class that loads any file, and a unit and resource manager over a scratch data folder.
#include "ZeTestFolder.h"
#include "ZeText.h"
#include "ZeVector.h"
#include "cUnit.h"
#include "rSchedulerWriter.h"
#include "uScheduler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

class sResource;
class sUnit;

/// A resource that loads any file ("fix", in the native folder).
class rFixture : public cResource {
    ZE_CLASS(rFixture, cResource)
public:
    rFixture() { mAttr = AttrNative; }
    const char* getExtension() const override { return "fix"; }
    bool load(ZeStream&) override { return true; }
};

/// Publishes "mS32", "mU16", "mF32", "mF64", "mVec3", "mVec4", "mBool", "mpRef", "mpResource" (field),
/// "Resource" (accessor with references of its own), "mText", "Event", "Event32", "mArray" (indexed s32)
/// and "mpChild" (an embedded child object, as a "classref").
class uFixture : public cUnit {
    ZE_CLASS(uFixture, cUnit)
public:
    /// An object reached through "mpChild".
    class Child : public ZeObject {
        ZE_CLASS(Child, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;
        f32 mValue = 0;
    };

    ~uFixture() override;
    void registerProperties(ZePropertyList& list) override;
    void move() override { ++mMoves; }

    s32 mS32 = 0;
    u16 mU16 = 0;
    f32 mF32 = 0;
    f64 mF64 = 0;
    ZeVector3 mVec3;
    ZeVector4 mVec4;
    bool mBool = false;
    uFixture* mpRef = nullptr;
    cResource* mpResource = nullptr;  // holds a reference
    cResource* mpHeld = nullptr;      // behind "Resource"; holds a reference
    ZeText mText;
    s32 mArray[4] = {};
    Child mChild;
    Child* mpChild = &mChild;
    u32 mEvents = 0;
    std::vector<u32> mEvent32Args;
    u32 mMoves = 0;

private:
    cResource* getHeld() const { return mpHeld; }
    void setHeld(cResource* resource);
    static void onEvent(ZeObject* owner, u32 argument);
    static void onEvent32(ZeObject* owner, u32 argument);
};

/// A registered unit class the registry makes no instance of.
class uFixtureAbstract : public cUnit {
    ZE_CLASS(uFixtureAbstract, cUnit)
};

/// A unit and resource manager over a scratch folder; the current directory is restored afterwards.
class SchedulerTest : public testing::Test {
public:
    /// A unit track creating a uFixture on `line`.
    static rSchedulerWriter::TrackSpec unitTrack(rSchedulerWriter& builder, u32 line);
    /// A keyed value track of `type` on the property `name` of track `parent`'s object.
    static rSchedulerWriter::TrackSpec valueTrack(rSchedulerWriter& builder, u8 type, u32 parent,
                                                  const std::string& name,
                                                  std::vector<rSchedulerWriter::Key> keys, std::string values,
                                                  u8 propertyType = 0);

protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes an empty file for `rFixture` under the native folder.
    void writeFixtureFile(const std::string& name);
    /// A timeline loaded from `bytes` (reference count 1), or null when it does not load.
    rScheduler* loadTimeline(const std::string& bytes);
    /// A paused scheduler playing `builder`'s timeline; the test's reference to the timeline is dropped.
    uScheduler* play(const rSchedulerWriter& builder);
    /// The uFixture of unit track `index` of `scheduler`.
    static uFixture* unitOf(const uScheduler& scheduler, u32 index);

    std::filesystem::path mStart = std::filesystem::current_path();
    ZeTestFolder mFolder;
    sUnit* mpUnits = nullptr;
    sResource* mpResources = nullptr;
};
