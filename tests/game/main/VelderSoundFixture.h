#pragma once
// The game's sound front end in a main object over a scratch data folder: request tables and music files
// written with the sound system's own writers, frames run with the sound workers held.
#include "VelderTestMain.h"
#include "ZeTestFolder.h"
#include "sSoundN.h"
#include "sVelderSound.h"
#include "uCharacter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class rSoundRequest;

/// Writes "<name>.<ext>" under the native data folder of `root`.
void writeDataFile(const std::string& root, const std::string& name, const std::string& ext,
                   const std::string& bytes);
/// "SoundN\BGM\BGM%05x.stq" under `root` (the resource root must be `root`): request 0 plays a tone, 1 fades
/// to 0 and 2 to 127 at once; the file's bytes.
std::string writeBgmFile(const std::string& root, s32 number);

/// One request of a test table.
struct TestRequest {
    u16 mNumber = 0;
    s32 mFreeArea0 = 0;
    s16 mPan = -1;
};

class VelderSoundTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes `bytes` as "<name>.<ext>" under the native data folder.
    void writeData(const std::string& name, const std::string& ext, const std::string& bytes);
    /// "SoundN\se\<name>.srq" over one tone package, loaded; the fixture keeps the reference.
    rSoundRequest* writeRequest(const std::string& name, const std::vector<TestRequest>& requests);
    /// "SoundN\BGM\BGM%05x.stq": request 0 plays a tone, 1 fades to 0 and 2 to 127 at once; the file's
    /// bytes.
    std::string writeBgm(s32 number);
    /// Lets go of a request `writeRequest` loaded.
    void drop(rSoundRequest* request);
    /// `count` frames of the front end, each with one step of the stream decoder.
    void frames(u32 count);
    /// The effect voices alive now.
    std::vector<const sSoundN::Voice*> liveVoices() const;
    /// A character of `group` under local control (or not), with `flag0`.
    uCharacter* character(u8 group, bool local, u32 flag0 = 0);

    ZeTestFolder mFolder;
    std::unique_ptr<VelderTestMain> mpMain;
    sVelderSound* mpSound = nullptr;
    sSoundN* mpSoundN = nullptr;

private:
    std::vector<cResource*> mHeld;
    std::vector<std::unique_ptr<uCharacter>> mCharacters;
    std::string mTone;
};
