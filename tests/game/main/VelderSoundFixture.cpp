/*
 * Writes request tables and music files into a scratch data folder and steps the sound front end
 * over them by hand. A table is filled in its XML form, converted, saved to a memory stream and
 * then written to disk; request tables are read back through the resource system. SetUp points the
 * resource root at the scratch folder before any helper runs, so writing and loading share the
 * same short names. The fixture keeps its loaded requests until drop or TearDown, and the main
 * object goes last because its heaps hold the fixture's buffers.
 */
#include "VelderSoundFixture.h"

#include "SoundBuilder.h"
#include "SoundSystemSupport.h"
#include "ZeFile.h"
#include "ZeMemoryStream.h"
#include "rSoundPackage.h"
#include "rSoundRequest.h"
#include "rSoundSourceOggVorbis.h"
#include "rSoundStreamRequest.h"
#include "sResource.h"
#include "sSoundNVoice.h"
#include "uCharacter.h"

namespace {

// The stream's position counts as the length, so the stream must stand at the end of what was
// written and not be rewound. The string is a copy that outlives the stream.
std::string bytesOf(ZeMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
}

}  // namespace

void VelderSoundTest::SetUp() {
    mpMain = std::make_unique<VelderTestMain>();
    sResource::spInstance->setRootDirectory(mFolder.path().string().c_str());
    mpSound = sVelderSound::spInstance;
    ASSERT_NE(mpSound, nullptr);
    mpSoundN = mpSound->getSoundN();
    ASSERT_NE(mpSoundN, nullptr);
    holdWorkers(*mpSoundN);
}

void VelderSoundTest::TearDown() {
    // The references go while the main object is still there. Swapping with empty temporaries then
    // frees the containers' storage at once, which clear() would keep until the fixture itself is
    // destroyed.
    for (cResource* resource : mHeld)
        resource->release();
    // What the main object's heaps hold goes before the heaps.
    std::vector<cResource*>().swap(mHeld);
    std::vector<std::unique_ptr<uCharacter>>().swap(mCharacters);
    std::string().swap(mTone);
    mpMain.reset();
}

void writeDataFile(const std::string& root, const std::string& name, const std::string& ext,
                   const std::string& bytes) {
    // The name may carry folders: "SoundN\se\tone" with "spc" becomes
    // <root>\nativePC\SoundN\se\tone.spc.
    const std::string path = root + "\\nativePC\\" + name + "." + ext;
    ZeFile::createDirectory(path.c_str());
    ZeFile file(path.c_str(), ZeFile::ModeWrite);
    file.write(bytes.data(), u32(bytes.size()));
}

void VelderSoundTest::writeData(const std::string& name, const std::string& ext, const std::string& bytes) {
    writeDataFile(mFolder.path().string(), name, ext, bytes);
}

rSoundRequest* VelderSoundTest::writeRequest(const std::string& name,
                                             const std::vector<TestRequest>& requests) {
    // mTone doubles as the mark that the package is on disk: the first call builds and writes it,
    // later calls of the same test share the file.
    if (mTone.empty()) {
        mTone = buildPackage(buildFwse(sineSignal(48000, {1000.0f}, 0.5f, 48000), {48000, 0, 47000}));
        writeData("SoundN\\se\\tone", "spc", mTone);
    }
    cResource* package = sResource::spInstance->getResource(&rSoundPackage::sClassRecord, "SoundN\\se\\tone",
                                                            sResource::RequestLoad);
    EXPECT_NE(package, nullptr);
    rSoundRequestXml table;
    table.mElementList.setAutoDelete(true);
    for (const TestRequest& spec : requests) {
        auto* element = new rSoundRequestXml::ElementData;
        element->mReqNo = spec.mNumber;
        element->mProgramNo = 1;
        element->mSplitNo = 1;
        element->mVol = 127;
        element->mPan = spec.mPan;
        element->mFreeArea[0] = spec.mFreeArea0;
        package->addRef();
        // Each element has a reference of its own, taken just above; the one this function got
        // from getResource is released separately once the table is saved.
        element->mpPackage = package;
        table.mElementList.add(element);
    }
    table.convert();
    ZeMemoryStream out;
    EXPECT_TRUE(table.saveNative(out));
    package->release();
    writeData("SoundN\\se\\" + name, "srq", bytesOf(out));
    cResource* request = sResource::spInstance->getResource(
        &rSoundRequest::sClassRecord, ("SoundN\\se\\" + name).c_str(), sResource::RequestLoad);
    EXPECT_NE(request, nullptr) << name;
    mHeld.push_back(request);
    return static_cast<rSoundRequest*>(request);
}

void VelderSoundTest::drop(rSoundRequest* request) {
    for (auto it = mHeld.begin(); it != mHeld.end(); ++it) {
        if (*it == request) {
            // Taken off the list before the release, so TearDown does not release it a second
            // time. A request that is not on the list is left alone.
            mHeld.erase(it);
            request->release();
            return;
        }
    }
}

std::string writeBgmFile(const std::string& root, s32 number) {
    char name[32];
    // The number is written in hexadecimal: 26 gives tone1a here and BGM0001a below. Even eight
    // digits fit the buffer, as 19 + 8 characters and the terminator make 28.
    std::snprintf(name, sizeof(name), "SoundN\\BGM\\ogg\\tone%02x", number);
    // 9600 samples at 48000 a second are 0.2 s of tone, and the loop end at 9000 lies inside them.
    const OggFile ogg = buildOgg(sineSignal(9600, {440.0f}, 0.5f), 48000, {"LoopStart=0", "LoopEnd=9000"});
    writeDataFile(root, name, "sngw", ogg.mBytes);
    cResource* source =
        sResource::spInstance->getResource(&rSoundSourceMusic::sClassRecord, name, sResource::RequestLoad);
    EXPECT_NE(source, nullptr);
    rSoundStreamRequestXml table;
    table.mElementList.setAutoDelete(true);
    auto add = [&](u16 number, u32 command, s16 volume) {
        auto* element = new rSoundStreamRequestXml::ElementData;
        element->mReqNo = number;
        element->mCommand = command;
        element->mVol = volume;
        source->addRef();
        element->mpSource = source;
        table.mElementList.add(element);
    };
    add(0, 1, 127);
    add(1, 7, 0);
    add(2, 7, 127);
    table.convert();
    ZeMemoryStream out;
    EXPECT_TRUE(table.saveNative(out));
    source->release();
    std::snprintf(name, sizeof(name), "SoundN\\BGM\\BGM%05x", number);
    const std::string bytes = bytesOf(out);
    writeDataFile(root, name, "stq", bytes);
    return bytes;
}

std::string VelderSoundTest::writeBgm(s32 number) { return writeBgmFile(mFolder.path().string(), number); }

void VelderSoundTest::frames(u32 count) {
    // The decoder is stepped here, after the front end's move, so how far a stream gets depends on
    // the frame count and not on thread timing.
    for (u32 i = 0; i < count; ++i) {
        mpSound->move();
        mpSoundN->decodeStreams();
    }
}

std::vector<const sSoundN::Voice*> VelderSoundTest::liveVoices() const {
    // The pointers lead to the sound system's own voices, not to copies: a later frame can change
    // or end them, and they must not be used after the main object is gone.
    std::vector<const sSoundN::Voice*> voices;
    for (u32 v = 0; v < mpSoundN->getSeVoiceNum(); ++v) {
        const sSoundN::Voice& voice = mpSoundN->getSeVoice(v);
        if (voice.isAlive())
            voices.push_back(&voice);
    }
    return voices;
}

uCharacter* VelderSoundTest::character(u8 group, bool local, u32 flag0) {
    // The list owns the character through a pointer, so the address handed out stays good when
    // later calls make the list grow. It ends in TearDown.
    auto& unit = mCharacters.emplace_back(std::make_unique<uCharacter>());
    unit->mGroup = group;
    unit->mControlStatus = local ? 1 : 2;
    unit->mUCharFlag0 = flag0;
    return unit.get();
}
