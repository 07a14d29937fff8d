/*
 * Implements the classes and helpers that the timeline tests share. uFixture publishes its own
 * members as properties, so a test can play a timeline and then read the results directly from the
 * unit. The SchedulerTest helpers cover the way there: track specs are made against a builder, its
 * bytes are loaded as an rScheduler, and a uScheduler plays that. References are counted by hand
 * throughout, so each helper either passes its reference on or releases it.
 */
#include "SchedulerFixture.h"

#include "ModelTestSupport.h"
#include "sResource.h"
#include "sUnit.h"

#include <algorithm>
#include <fstream>

ZE_CLASS_DEFINE(rFixture, cResource, Resource)
ZE_CLASS_DEFINE(uFixture, cUnit, Unit)
ZE_CLASS_DEFINE(uFixture::Child, ZeObject, Unit)
ZE_CLASS_DEFINE_EX(uFixtureAbstract, cUnit, Unit, 0, ZeClassInfo::FlagAbstract)

using P = ZeProperty;

void uFixture::Child::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(P("mValue", P::TypeF32, 0, this, &mValue));
}

// Drops the two references the unit owns. mpRef is not counted, and mpChild points at a member, so
// neither is released.
uFixture::~uFixture() {
    if (mpResource)
        mpResource->release();
    if (mpHeld)
        mpHeld->release();
}

// The caller keeps its own reference: a further one is taken here for mpHeld, and the destructor
// gives it back. Null is accepted and takes no reference.
void uFixture::setHeld(cResource* resource) {
    if (resource)
        resource->addRef();
    cResource::replaceRef(mpHeld, resource);
}

void uFixture::onEvent(ZeObject* owner, u32) { ++static_cast<uFixture*>(owner)->mEvents; }

void uFixture::onEvent32(ZeObject* owner, u32 argument) {
    static_cast<uFixture*>(owner)->mEvent32Args.push_back(argument);
}

// Entries hold addresses inside this object, so a list filled here must not be used after the unit
// is gone.
void uFixture::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    list.add(P("mS32", P::TypeS32, 0, this, &mS32));
    list.add(P("mU16", P::TypeU16, 0, this, &mU16));
    list.add(P("mF32", P::TypeF32, 0, this, &mF32));
    list.add(P("mF64", P::TypeF64, 0, this, &mF64));
    list.add(P("mVec3", P::TypeVector3, 0, this, &mVec3));
    list.add(P("mVec4", P::TypeVector4, 0, this, &mVec4));
    list.add(P("mBool", P::TypeBool, 0, this, &mBool));
    list.add(P("mpRef", P::TypeClassRef, 0, this, &mpRef));
    ZeProperty field;
    // Works on the pointer itself with no setter between, so whatever is stored there must come
    // with a reference, since the destructor releases it.
    field.initCustom(this, "mpResource", "resource", &mpResource, 0, 0);
    list.add(field);
    ZeProperty accessor;
    // The same kind of value, but read and written through getHeld and setHeld, which does its own
    // counting.
    accessor.initCustomAccessor(this, "Resource", "resource", zePropertyGetter<&uFixture::getHeld>,
                                zePropertySetter<&uFixture::setHeld>, P::FlagAccessor, nullptr, nullptr);
    list.add(accessor);
    list.add(P("mText", P::TypeString, 0, this, &mText));
    list.add(P("Event", P::TypeEvent, 0, this, &uFixture::onEvent));
    list.add(P("Event32", P::TypeEvent32, 0, this, &uFixture::onEvent32));
    // The last argument is the element count and must match the size of mArray.
    list.add(P("mArray", P::TypeS32, P::FlagArray, this, mArray, 4));
    list.add(P("mpChild", P::TypeClassRef, 0, this, &mpChild));
}

void SchedulerTest::SetUp() {
    std::filesystem::create_directories(mFolder.path() / "nativePC" / "res");
    std::filesystem::create_directories(mFolder.path() / "resource");
    mpResources = new sResource;
    mpResources->setRootDirectory(mFolder.path().string().c_str());
    mpUnits = new sUnit;
}

// Managers go in the reverse of the order SetUp made them. The starting directory is restored here
// because mFolder, a member, is destroyed only after TearDown.
void SchedulerTest::TearDown() {
    delete mpUnits;
    delete mpResources;
    std::filesystem::current_path(mStart);
}

// "res\\a" becomes nativePC/res/a.fix holding one byte. The stream creates no folders, so the
// name's folder must exist already; SetUp makes "res".
void SchedulerTest::writeFixtureFile(const std::string& name) {
    // Resource names use backslashes; the file system takes slashes everywhere.
    std::string file = name + ".fix";
    std::replace(file.begin(), file.end(), '\\', '/');
    std::ofstream(mFolder.path() / "nativePC" / file, std::ios::binary) << "x";
}

// On success the caller owns the one reference; on failure it is released here.
rScheduler* SchedulerTest::loadTimeline(const std::string& bytes) {
    auto* timeline = new rScheduler;
    if (!loadBytes(*timeline, bytes)) {
        timeline->release();
        return nullptr;
    }
    return timeline;
}

// The scheduler keeps the timeline alive after the local reference is released. If the load fails,
// the test is marked as failed but a scheduler with no timeline is still returned, so callers need
// not expect null.
uScheduler* SchedulerTest::play(const rSchedulerWriter& builder) {
    rScheduler* timeline = loadTimeline(builder.build());
    EXPECT_NE(timeline, nullptr);
    auto* scheduler = new uScheduler;
    scheduler->setResource(timeline);
    if (timeline)
        timeline->release();
    return scheduler;
}

// Name offsets are positions in this builder's string area, so the track must be added to the same
// builder.
rSchedulerWriter::TrackSpec SchedulerTest::unitTrack(rSchedulerWriter& builder, u32 line) {
    rSchedulerWriter::TrackSpec track;
    track.mType = rScheduler::TypeUnit;
    track.mLineOrParent = line;
    track.mName = builder.string("unit");
    track.mClassOrIndex = uFixture::sClassRecord.getId();
    return track;
}

// `values` is the raw bytes of the value array; its length is not compared with the number of keys
// here.
rSchedulerWriter::TrackSpec SchedulerTest::valueTrack(rSchedulerWriter& builder, u8 type, u32 parent,
                                                      const std::string& name,
                                                      std::vector<rSchedulerWriter::Key> keys,
                                                      std::string values, u8 propertyType) {
    rSchedulerWriter::TrackSpec track;
    track.mType = type;
    track.mPropertyType = propertyType;
    track.mLineOrParent = parent;
    track.mName = builder.string(name);
    track.mKeys = std::move(keys);
    track.mValues = std::move(values);
    return track;
}

uFixture* SchedulerTest::unitOf(const uScheduler& scheduler, u32 index) {
    return zeCast<uFixture>(scheduler.getUnit(index));
}
