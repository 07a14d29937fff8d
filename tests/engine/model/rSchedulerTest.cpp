/*
 * Writes timelines with rSchedulerWriter, loads them into rScheduler objects and checks both the
 * decoded tracks and the failure paths. everyType supplies the same 14-track timeline to both
 * tests, which refer to tracks by the order in which it adds them, so inserting or moving a track
 * there means renumbering the expectations and the byte patches. The first test reads the tracks
 * back and follows the resource reference counts through release. The second truncates or corrupts
 * the same bytes and requires each load to fail with heap use and reference counts back where they
 * were.
 */
#include "ModelTestSupport.h"
#include "SchedulerFixture.h"
#include "sResource.h"

using R = rScheduler;

namespace {

/// Tracks of every type over two fixture resources and two strings; the marker track is track 6.
rSchedulerWriter everyType(u32 resourceClass) {
    rSchedulerWriter b;
    b.mFrameNum = 0x123456;
    b.mIsFloorFrame = true;
    // The marker has to be a track with keys, and the second test expects keyless ones to be
    // refused. Track 6 is the vector track, which has two.
    b.mMarkerTrack = 6;
    rSchedulerWriter::TrackSpec named;
    named.mName = b.string("named");
    b.add(named);  // 0
    rSchedulerWriter::TrackSpec unit;
    unit.mType = R::TypeUnit;
    // For a unit track this field is a move line. 31 loads, while the second test patches in 32
    // and expects failure. Object and keyed tracks use the same field as a parent track index,
    // here 1, the unit track.
    unit.mLineOrParent = 31;
    unit.mName = b.string("unit");
    unit.mClassOrIndex = uFixture::sClassRecord.getId();
    b.add(unit);  // 1
    rSchedulerWriter::TrackSpec system;
    system.mType = R::TypeSystem;
    system.mName = b.string("system");
    system.mClassOrIndex = 0x7777;  // not registered
    b.add(system);                  // 2
    rSchedulerWriter::TrackSpec blank;
    blank.mType = R::TypeBlank;
    blank.mName = 0xFFFFFFF0u;  // not read
    b.add(blank);               // 3
    rSchedulerWriter::TrackSpec object;
    object.mType = R::TypeObject;
    object.mLineOrParent = 1;
    object.mName = b.string("mpChild");
    object.mPropertyType = ZeProperty::TypeClassRef;
    b.add(object);  // 4
    // Shared by all the tracks of the table below, so each value list must cover two keys: two
    // words, two bytes for the bool track, or eight floats for the vector track at four per key.
    const std::vector<rSchedulerWriter::Key> two = {{0, R::ModeStep}, {10, R::ModeLinear}};
    const std::string words = rSchedulerWriter::values<u32>({5, 6});
    // A 0 in the resource and string rows means no reference and loads as null. The bool row
    // passes an explicit length because its second value is a zero byte, which would otherwise end
    // the string.
    const struct {
        u8 mType;
        std::string mValues;
    } keyed[] = {
        {R::TypeInteger, rSchedulerWriter::values<s32>({-1, 2})},
        {R::TypeVector, rSchedulerWriter::values<f32>({1, 2, 3, 4, 5, 6, 7, 8})},
        {R::TypeFloat, rSchedulerWriter::values<f32>({0.5f, 1.5f})},
        {R::TypeBool, std::string("\x01\x00", 2)},
        {R::TypeObjectRef, rSchedulerWriter::values<u32>({0, 1})},
        {R::TypeResource, rSchedulerWriter::values<u32>({b.resource(resourceClass, "res\\a"), 0})},
        {R::TypeString, rSchedulerWriter::values<u32>({0, b.string("hello")})},
        {R::TypeEvent, words},
    };
    for (const auto& k : keyed) {
        rSchedulerWriter::TrackSpec track;
        track.mType = k.mType;
        track.mLineOrParent = 1;
        track.mName = b.string("m");
        track.mClassOrIndex = 3;
        track.mKeys = two;
        track.mValues = k.mValues;
        b.add(track);  // 5 to 12
    }
    rSchedulerWriter::TrackSpec second;
    second.mType = R::TypeResource;
    second.mLineOrParent = 1;
    second.mName = b.string("m");
    second.mKeys = {{0, R::ModeStep}, {1, R::ModeStep}, {2, R::ModeStep}};
    // The first entry repeats the resource of track 10, the second is new, and the third pairs an
    // existing path with an unregistered class id, which must load as null without failing the
    // timeline.
    second.mValues =
        rSchedulerWriter::values<u32>({b.resource(resourceClass, "res\\a"),
                                       b.resource(resourceClass, "res\\b"), b.resource(0x12345, "res\\a")});
    b.add(second);  // 13
    return b;
}

}  // namespace

TEST_F(SchedulerTest, timelinesLoadEveryTrackTheyHold) {
    writeFixtureFile("res\\a");
    writeFixtureFile("res\\b");
    const rSchedulerWriter builder = everyType(rFixture::sClassRecord.getId());
    rScheduler* timeline = loadTimeline(builder.build());
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getAttr(), 0x10u);
    EXPECT_STREQ(timeline->getExtension(), "sdl");
    EXPECT_EQ(timeline->getTrackNum(), 14u);
    EXPECT_EQ(timeline->getFrameNum(), 0x123456u);
    EXPECT_TRUE(timeline->isFloorFrame());
    EXPECT_EQ(timeline->getMarkerTrack(), 6u);
    EXPECT_STREQ(timeline->getTrack(0).mpName, "named");
    EXPECT_EQ(timeline->getTrack(1).mpClass, &uFixture::sClassRecord);
    EXPECT_EQ(timeline->getTrack(1).mpRecord->mLineOrParent, 31u);
    EXPECT_EQ(timeline->getTrack(2).mpClass, nullptr);
    EXPECT_EQ(timeline->getTrack(3).mpName, nullptr);
    EXPECT_STREQ(timeline->getTrack(4).mpName, "mpChild");
    const R::Track& integer = timeline->getTrack(5);
    ASSERT_EQ(integer.getKeyNum(), 2u);
    EXPECT_EQ(integer.getKeyFrame(1), 10u);
    EXPECT_EQ(integer.getKeyMode(1), u32(R::ModeLinear));
    EXPECT_EQ(s32(integer.getWord(0)), -1);
    EXPECT_EQ(integer.mpRecord->mClassOrIndex, 3u);
    // Key 1, component 3 is float 1 * 4 + 3 = 7 of the value list, counted from zero, which is 8.
    EXPECT_EQ(timeline->getTrack(6).getComponent(1, 3), 8.0f);
    EXPECT_EQ(timeline->getTrack(7).getFloat(1), 1.5f);
    EXPECT_EQ(timeline->getTrack(8).getByte(0), 1);
    EXPECT_EQ(timeline->getTrack(9).getWord(1), 1u);
    const R::Track& resources = timeline->getTrack(10);
    ASSERT_NE(resources.mppResources[0], nullptr);
    EXPECT_EQ(resources.mppResources[1], nullptr);
    EXPECT_STREQ(resources.mppResources[0]->getPath(), "res\\a");
    EXPECT_EQ(resources.mppResources[0]->getClassInfo(), &rFixture::sClassRecord);
    const R::Track& strings = timeline->getTrack(11);
    EXPECT_EQ(strings.mppStrings[0], nullptr);
    EXPECT_STREQ(strings.mppStrings[1], "hello");
    EXPECT_EQ(timeline->getTrack(12).getWord(1), 6u);
    const R::Track& second = timeline->getTrack(13);
    EXPECT_EQ(second.mppResources[0], resources.mppResources[0]);
    EXPECT_STREQ(second.mppResources[1]->getPath(), "res\\b");
    EXPECT_EQ(second.mppResources[2], nullptr);  // a class id of no registered class
    cResource* a = resources.mppResources[0];
    cResource* b = second.mppResources[1];
    // Each non-null entry holds its own reference: the first resource is used by tracks 10 and 13,
    // the second by track 13 alone.
    EXPECT_EQ(a->getRefCount(), 2);
    EXPECT_EQ(b->getRefCount(), 1);
    // These extra references keep both resources alive across the timeline's release, so their
    // counts can still be read afterwards: a goes from 3 to 1, b from 2 to 1.
    a->addRef();
    b->addRef();
    timeline->release();
    EXPECT_EQ(a->getRefCount(), 1);
    EXPECT_EQ(b->getRefCount(), 1);
    a->release();
    b->release();

    // No tracks at all.
    rSchedulerWriter empty;
    rScheduler* none = loadTimeline(empty.build());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getTrackNum(), 0u);
    none->release();

    rScheduler unloaded;
    EXPECT_EQ(unloaded.getTrackNum(), 0u);
    EXPECT_EQ(unloaded.getFrameNum(), 0u);
    EXPECT_FALSE(unloaded.isFloorFrame());
}

TEST_F(SchedulerTest, badTimelinesFailAndGiveEverythingBack) {
    writeFixtureFile("res\\a");
    writeFixtureFile("res\\b");
    const rSchedulerWriter builder = everyType(rFixture::sClassRecord.getId());
    const std::string good = builder.build();
    ZeAllocator* heap = zeGetSlot(ZeHeapSlot::Static);
    // Held here, so the references a failed load takes and gives back show in its count.
    cResource* a = mpResources->getResource(&rFixture::sClassRecord, "res\\a", sResource::RequestLoad);
    ASSERT_NE(a, nullptr);
    for (size_t cut = 0; cut < good.size(); ++cut) {
        auto* timeline = new rScheduler;
        // Measured after the object is created, so the comparison covers only what the load itself
        // allocates.
        const u32 before = heap->getUsedSize();
        ASSERT_FALSE(loadBytes(*timeline, good.substr(0, cut))) << "cut at " << cut;
        ASSERT_EQ(heap->getUsedSize(), before) << "cut at " << cut;
        ASSERT_EQ(a->getRefCount(), 1) << "cut at " << cut;
        timeline->release();
    }
    // A 20-byte header and 24 bytes for each of the 14 tracks put the string area at 356. Names,
    // strings and resource references count from there, while key and value array offsets count
    // from the start of the file.
    const u32 strings = 20 + 24 * 14;
    auto record = [](u32 track, u32 field) { return 20 + 24 * track + field; };
    auto patched = [&](u32 offset, u32 value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    auto patchedByte = [&](u32 offset, u8 value) {
        std::string bytes = good;
        bytes[offset] = char(value);
        return bytes;
    };
    rSchedulerWriter markerWithoutKeys = builder;
    markerWithoutKeys.mTracks[5].mKeys.clear();
    markerWithoutKeys.mTracks[5].mValues.clear();
    markerWithoutKeys.mMarkerTrack = 5;
    rSchedulerWriter markerOnUnit = builder;
    markerOnUnit.mMarkerTrack = 1;
    rSchedulerWriter version8 = builder;
    version8.mVersion = 8;
    rSchedulerWriter version10 = builder;
    version10.mVersion = 10;
    const u32 size = u32(good.size());
    // Value `key` of track `track` set to `value` (a string-area offset), after `tail` is appended.
    auto value = [&](u32 track, u32 key, u32 value, const std::string& tail = "") {
        std::string bytes = good + tail;
        u32 at;
        // Field 20 of a track record holds the file offset of its value array, whose entries are
        // four bytes wide in the tracks patched this way.
        std::memcpy(&at, bytes.data() + record(track, 20), 4);
        std::memcpy(bytes.data() + at + 4 * key, &value, 4);
        return bytes;
    };
    // One named track whose name is the file's last bytes, without its terminator.
    rSchedulerWriter lastName;
    rSchedulerWriter::TrackSpec named;
    named.mName = lastName.string("abc");
    lastName.add(named);
    std::string unterminatedName = lastName.build();
    unterminatedName.pop_back();
    // Used as a string-area offset, this is the end of the file, the first position with no byte
    // to read.
    const u32 area = size - strings;
    // A resource reference points at a four-byte class id followed by the path: area - 2 cuts the
    // id short, area - 4 leaves room for the id but no path, and the five appended bytes give an
    // id and one character without a terminator. The value array case leaves 16 bytes where two
    // vectors need 32. The track count patch keeps 9 in the low bytes, the version between the
    // refused 8 and 10, so the count is what gets tested.
    const struct {
        const char* mpWhat;
        std::string mBytes;
    } cases[] = {
        {"version 8", version8.build()},
        {"version 10", version10.build()},
        {"SDL without its zero byte", patchedByte(3, 'X')},
        {"track type 0", patchedByte(record(0, 0), 0)},
        {"track type 14", patchedByte(record(0, 0), 14)},
        {"track count past the end", patched(4, 0x4000'0009)},
        {"string area past the end", patched(0x10, size + 1)},
        {"move line 32", patched(record(1, 4), 32)},
        {"parent index = T", patched(record(5, 4), 14)},
        {"object parent index past T", patched(record(4, 4), 100)},
        {"name past the end", patched(record(0, 8), area)},
        {"name unterminated", unterminatedName},
        {"key array past the end", patched(record(5, 16), size - 4)},
        {"value array past the end", patched(record(6, 20), size - 16)},
        {"resource reference past the end", value(10, 0, area - 2)},
        {"resource path past the end", value(10, 0, area - 4)},
        {"resource path unterminated", value(10, 0, area, "ZZZZZ")},
        {"string past the end", value(11, 1, area)},
        {"string unterminated", value(11, 1, area, "Z")},
        {"marker index = T", patched(0x0C, 14)},
        {"marker track without keys", markerWithoutKeys.build()},
        {"marker track without key array", markerOnUnit.build()},
    };
    // EXPECT lets the remaining cases run after one fails, and mpWhat tells which one it was.
    for (const auto& c : cases) {
        auto* timeline = new rScheduler;
        const u32 before = heap->getUsedSize();
        EXPECT_FALSE(loadBytes(*timeline, c.mBytes)) << c.mpWhat;
        EXPECT_EQ(heap->getUsedSize(), before) << c.mpWhat;
        EXPECT_EQ(a->getRefCount(), 1) << c.mpWhat;
        timeline->release();
    }
    a->release();
    rScheduler empty;
    EXPECT_FALSE(loadBytes(empty, ""));
}
