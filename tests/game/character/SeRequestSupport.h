#pragma once
// Effect-sound request tables over one tone package, and the effect voices the game's sound front end
// starts, for the tests of the units that make sounds.
#include "ZeMemoryStream.h"
#include "rSoundRequest.h"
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
