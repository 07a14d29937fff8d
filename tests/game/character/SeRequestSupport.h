#pragma once
// Effect-sound request tables over one tone package, and the effect voices the game's sound front end
// starts, for the tests of the units that make sounds.
#include "SoundBuilder.h"
#include "SoundSystemSupport.h"
#include "ZeMemoryStream.h"
#include "rSoundPackage.h"
#include "rSoundRequest.h"
#include "sResource.h"
#include "sSoundN.h"
#include "sSoundNVoice.h"
#include "sVelderSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

/// The bytes of a request table of requests 0 to `count` - 1, each over `package` (program 1, split 1,
/// volume 127); each request holds a reference of the package.
inline std::string seRequestTable(cResource* package, u16 count) {
    rSoundRequestXml table;
    table.mElementList.setAutoDelete(true);
    for (u16 n = 0; n < count; ++n) {
        auto* element = new rSoundRequestXml::ElementData;
        element->mReqNo = n;
        element->mProgramNo = 1;
        element->mSplitNo = 1;
        element->mVol = 127;
        package->addRef();
        element->mpPackage = package;
        table.mElementList.add(element);
    }
    table.convert();
    ZeMemoryStream out;
    EXPECT_TRUE(table.saveNative(out));
    return std::string(reinterpret_cast<const char*>(out.getBuffer()), out.tell());
}

/// "SoundN\se\<name>.srq" with requests 0 to count - 1 over one tone, loaded through `resources` and held in
/// `held`. The tone's package "SoundN\se\tone" is built into `tone` and written on the first call;
/// `write(path, extension, bytes)` writes a file of the data folder.
template <class Write>
rSoundRequest* writeSeRequests(sResource* resources, const Write& write, std::string& tone,
                               std::vector<cResource*>& held, const std::string& name, u16 count) {
    if (tone.empty()) {
        holdWorkers(*sVelderSound::spInstance->getSoundN());
        tone = buildPackage(buildFwse(sineSignal(4800, {1000.0f}, 0.5f, 48000), {4800, 0, 4700}));
        write("SoundN\\se\\tone", "spc", tone);
    }
    cResource* package =
        resources->getResource(&rSoundPackage::sClassRecord, "SoundN\\se\\tone", sResource::RequestLoad);
    EXPECT_NE(package, nullptr);
    const std::string bytes = seRequestTable(package, count);
    package->release();
    const std::string path = "SoundN\\se\\" + name;
    write(path, "srq", bytes);
    cResource* request =
        resources->getResource(&rSoundRequest::sClassRecord, path.c_str(), sResource::RequestLoad);
    EXPECT_NE(request, nullptr) << name;
    held.push_back(request);
    return static_cast<rSoundRequest*>(request);
}

/// (request, number) of the effect voices the sound system started since the last call, sorted; then
/// silence.
inline std::vector<std::pair<const cResource*, s32>> takeSeVoices() {
    sVelderSound& sound = *sVelderSound::spInstance;
    sound.move();
    std::vector<std::pair<const cResource*, s32>> plays;
    const sSoundN& voices = *sound.getSoundN();
    for (u32 v = 0; v < voices.getSeVoiceNum(); ++v) {
        const sSoundN::Voice& voice = voices.getSeVoice(v);
        if (voice.isAlive())
            plays.push_back({voice.mpRequest, voice.mRequestNo});
    }
    std::sort(plays.begin(), plays.end());
    sound.stopAllSe();
    sound.move();
    return plays;
}
