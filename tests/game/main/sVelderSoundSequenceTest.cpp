/*
 * Runs small byte-code sequences through the sequence players and checks what they play, then
 * checks the reverb and curve sets that are picked by id. The helpers assemble a sequence file
 * from lines of byte code, and the fixture writes it as a resource, loads it by name and releases
 * it in TearDown. A player works through the lines of its sequence frame by frame and plays
 * numbers of the request it was started with. The last test joins these parts: going under water
 * in a network session selects a reverb, a curve set and a sequence together, and coming out
 * undoes it.
 */
#include "GameAreaSupport.h"
#include "VelderSoundFixture.h"
#include "rReverb.h"
#include "rSoundCurveSet.h"
#include "rSoundSeq.h"
#include "sAreaManager.h"
#include "sNetwork.h"
#include "sResource.h"
#include "sSoundNReverb.h"
#include "sSoundNVoice.h"

#include <cstring>

namespace {

void putWord(std::string& out, u32 value) { out.append(reinterpret_cast<const char*>(&value), 4); }

/// A sequence file with `count` in its header, the offsets given and the byte code.
std::string sequenceImage(u32 count, const std::vector<u32>& offsets, const std::vector<u8>& code) {
    // Count, offsets and code are written as given, without a check that they agree, so that
    // broken files can be built too.
    std::string out;
    putWord(out, 0);
    putWord(out, count);
    putWord(out, 0);
    for (u32 offset : offsets)
        putWord(out, offset);
    out.append(code.begin(), code.end());
    return out;
}

/// A sequence file of whole lines, one after the other.
std::string sequenceOf(const std::vector<std::vector<u8>>& lines) {
    std::vector<u32> offsets;
    std::vector<u8> code;
    for (const auto& line : lines) {
        // An offset counts from the start of the byte code, not of the file: a line of 1 byte
        // followed by one of 6 gives the offsets 0 and 1.
        offsets.push_back(u32(code.size()));
        code.insert(code.end(), line.begin(), line.end());
    }
    return sequenceImage(u32(lines.size()), offsets, code);
}

}  // namespace

class VelderSoundSequenceTest : public VelderSoundTest {
protected:
    void SetUp() override {
        VelderSoundTest::SetUp();
        // With this step a wait of 30 in a sequence lasts 30 frames, which the frame numbers in
        // the tests rely on.
        mpMain->mIsUseTurbo = true;  // a step of 1.0
        mpRequest = writeRequest("TEST\\TEST", {{1}, {5}, {6}});
    }
    /// "SoundN\seq\<name>.seq", loaded.
    rSoundSeq* sequence(const char* name, const std::string& image) {
        // The data must be in place first, because loadSeq looks the sequence up by its name.
        writeData(std::string("SoundN\\seq\\") + name, "seq", image);
        rSoundSeq* sequence = nullptr;
        EXPECT_TRUE(mpSound->loadSeq(name, &sequence));
        mSequences.push_back(sequence);
        return sequence;
    }
    void TearDown() override {
        // The players work on the sequences, so they stop before the sequences are released.
        mpSound->stopAllSequencePlayers();
        for (rSoundSeq* sequence : mSequences)
            sequence->release();
        // Swapping with an empty vector gives the storage back at once, before the base class
        // tears down; clear() would keep it.
        std::vector<rSoundSeq*>().swap(mSequences);
        VelderSoundTest::TearDown();
    }
    u32 voicesOf(s32 number) const {
        u32 count = 0;
        for (const sSoundN::Voice* voice : liveVoices())
            count += voice->mRequestNo == number;
        return count;
    }

    rSoundRequest* mpRequest = nullptr;
    std::vector<rSoundSeq*> mSequences;
};

TEST_F(VelderSoundSequenceTest, aLoopedLineReplaysItsNumberEveryWait) {
    // The line plays number 5, waits 30 steps and starts again.
    rSoundSeq* seq = sequence("loop", sequenceOf({{0xC6, 0xC1, 5, 0xC2, 0xC5, 30, 0xC7}}));
    ASSERT_TRUE(mpSound->startSequencePlayer(3, seq, mpRequest));
    std::vector<u32> plays;
    u32 before = 0;
    for (u32 frame = 1; frame <= 61; ++frame) {
        frames(1);
        const u32 now = voicesOf(5);
        // A play shows as a rise in the number of live voices. This works because the earlier
        // voices are still sounding: all three are alive after frame 61.
        if (now > before)
            plays.push_back(frame);
        before = now;
    }
    EXPECT_EQ(plays, (std::vector<u32>{1, 31, 61}));
    EXPECT_EQ(mpSound->getPlayer(3).mState, 1);

    // The pause switch holds the players; the stop bit of the main object too.
    mpSound->mPauseSwitch = 1;
    // The next play would fall in frame 91, and 40 more frames reach frame 101, so a player that
    // kept running would show a fourth voice.
    frames(40);
    EXPECT_EQ(voicesOf(5), 3u);
    mpSound->mPauseSwitch = 0;
    mpSound->stopSequencePlayer(3);
    frames(1);
    EXPECT_EQ(voicesOf(5), 0u) << "the player's stop takes its request's voices";
    EXPECT_EQ(mpSound->getPlayer(3).mState, 0);
}

TEST_F(VelderSoundSequenceTest, anEndingByteEndsThePlayerAfterItsOtherLinesRan) {
    rSoundSeq* seq = sequence("end", sequenceOf({{0xC8}, {0xC1, 6, 0xC2, 0xC5, 10, 0xC2}}));
    ASSERT_TRUE(mpSound->startSequencePlayer(0, seq, mpRequest));
    frames(1);
    EXPECT_EQ(voicesOf(6), 1u);
    EXPECT_EQ(mpSound->getPlayer(0).mState, 0);
    frames(20);
    EXPECT_EQ(voicesOf(6), 1u);

    // While muted the players run without playing.
    mpMain->setStatusFlag(0x4000);
    // The start succeeds even while muted; only the voice is missing, so the count stays at the
    // one from before.
    ASSERT_TRUE(mpSound->startSequencePlayer(0, seq, mpRequest));
    frames(1);
    EXPECT_EQ(voicesOf(6), 1u);
    EXPECT_FALSE(mpSound->startSequencePlayer(1, nullptr, mpRequest));
    EXPECT_FALSE(mpSound->startSequencePlayer(1, seq, nullptr));
}

TEST_F(VelderSoundSequenceTest, badSequencesEndLinesOrPlayersWithoutReadingOutside) {
    struct Case {
        const char* mWhat;
        std::string mImage;
        s32 mState;     // of the player after one frame
        u32 mPlaysOf5;  // voices of number 5 after one frame
    };
    std::vector<std::vector<u8>> manyLines(40, std::vector<u8>{0xC5, 100});
    manyLines[33] = {0xC1, 5, 0xC2, 0xC8};
    // A line that runs out of code ends its player (state 0), while a line that starts outside the
    // code is left out and the player stays in state 1. The wait-less loop must be broken off
    // within the frame, or frames(1) would not return.
    const Case cases[] = {
        {"a wait-less loop", sequenceOf({{0xC6, 0xC2, 0xC7}}), 0, 0},
        {"a loop without its point", sequenceOf({{0xC1, 5, 0xC2, 0xC7}}), 0, 1},
        {"an operand cut at the end", sequenceOf({{0xC1, 5, 0xC2, 0xC1}}), 0, 1},
        {"a line running off the end", sequenceOf({{0xC1, 5, 0xC2}}), 0, 1},
        {"a line offset past the code", sequenceImage(2, {0, 500}, {0xC1, 5, 0xC2, 0xC5, 9}), 1, 1},
        {"lines beyond 32", sequenceOf(manyLines), 1, 0},
        {"an empty code", sequenceImage(1, {0}, {}), 1, 0},
    };
    for (const Case& c : cases) {
        // The name is the same in each pass, so the pass releases its sequence before the next
        // file is loaded under it.
        rSoundSeq* seq = sequence("bad", c.mImage);
        ASSERT_NE(seq, nullptr) << c.mWhat;
        ASSERT_TRUE(mpSound->startSequencePlayer(7, seq, mpRequest)) << c.mWhat;
        frames(1);
        EXPECT_EQ(mpSound->getPlayer(7).mState, c.mState) << c.mWhat;
        EXPECT_EQ(voicesOf(5), c.mPlaysOf5) << c.mWhat;
        mpSound->stopSequencePlayer(7);
        mpSound->stopAllSe();
        frames(1);
        // Taken off the list because it is released right here; TearDown would otherwise release
        // it a second time.
        mSequences.pop_back();
        seq->release();
    }
}

TEST_F(VelderSoundSequenceTest, reverbPresetsAndCurveSetsFollowTheirIds) {
    EXPECT_EQ(mpSound->selectReverb(0), 0) << "no set";
    // The set is created under the path that loadReverb builds from the name, so the load finds
    // this object instead of needing a file.
    cResource* set =
        sResource::spInstance->createFromEntry(&rReverb::sClassRecord, "SoundN\\rev\\REVS_0000", 0, 2);
    auto* reverb = static_cast<rReverb*>(set);
    ASSERT_TRUE(reverb->resizePresets(2));
    reverb->getPreset(1)->mReverbData.mReverbTime = 2.0f;
    rReverb* loaded = nullptr;
    ASSERT_TRUE(mpSound->loadReverb("REVS_0000", &loaded, 0));
    EXPECT_EQ(mpSound->getReverbSet(), reverb);
    EXPECT_EQ(mpSound->getReverbIndex(), 0);
    // Indices outside the count, here -1 and 2 with two presets, answer 2 and leave the current
    // preset alone.
    EXPECT_EQ(mpSound->selectReverb(-1), 2);
    EXPECT_EQ(mpSound->selectReverb(2), 2);
    EXPECT_EQ(mpSound->getReverbIndex(), 0);
    EXPECT_NE(mpSound->selectReverb(1), 0);
    EXPECT_EQ(mpSound->getReverbIndex(), 1);
    EXPECT_FLOAT_EQ(mpSoundN->getReverbParam().mReverbTime, 2.0f);
    reverb->mReverbDataNum = 5;  // a count beyond the presets
    // Index 3 is below the raised count, but no preset stands behind it: the answer is 0 and
    // preset 1 stays selected.
    EXPECT_EQ(mpSound->selectReverb(3), 0);
    EXPECT_EQ(mpSound->getReverbIndex(), 1);
    // The count matches the presets again before the set is released.
    reverb->mReverbDataNum = 2;
    // Two releases for one object: one for the reference from loadReverb, one for that from
    // createFromEntry.
    loaded->release();
    set->release();

    cResource* curves = sResource::spInstance->createFromEntry(&rSoundCurveSet::sClassRecord,
                                                               "SoundN\\CDP\\VRL_001100", 0, 2);
    // The path holds the three ids as two hex digits each, 00, 11 and 00. An argument of -1 keeps
    // the id it stands for.
    EXPECT_TRUE(mpSound->selectCurveSet(-1, 0x11, -1));
    EXPECT_EQ(mpSound->getCurveId(0), 0);
    EXPECT_EQ(mpSound->getCurveId(1), 0x11);
    EXPECT_EQ(mpSound->getCurveId(2), 0);
    EXPECT_EQ(mpSoundN->getCurveSet(), curves);
    EXPECT_FALSE(mpSound->selectCurveSet(0x12, -1, -1)) << "missing set";
    EXPECT_EQ(mpSound->getCurveId(0), 0x12) << "the ids move all the same";
    EXPECT_EQ(mpSoundN->getCurveSet(), curves);
    curves->release();
}

TEST_F(VelderSoundSequenceTest, enteringWaterInASessionLatchesOnceAndLeavingRestores) {
    cResource* set =
        sResource::spInstance->createFromEntry(&rReverb::sClassRecord, "SoundN\\rev\\REVS_0000", 0, 2);
    // Two presets are needed because the under-water state selects index 1.
    ASSERT_TRUE(static_cast<rReverb*>(set)->resizePresets(2));
    rReverb* loaded = nullptr;
    ASSERT_TRUE(mpSound->loadReverb("REVS_0000", &loaded, 0));
    cResource* curves = sResource::spInstance->createFromEntry(&rSoundCurveSet::sClassRecord,
                                                               "SoundN\\CDP\\VRL_848400", 0, 2);
    // The request and the sequence that the under-water state starts on player 0 must exist before
    // it is entered.
    writeRequest("EF\\SEQ_BGS_8400\\SEQ_BGS_8400", {{1}});
    sequence("SEQ_BGS_8400", sequenceOf({{0xC6, 0xC1, 1, 0xC2, 0xC5, 200, 0xC7}}));

    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    setStageWater(true, 10.0f);
    frames(2);
    EXPECT_FALSE(mpSound->isUnderWaterLatched()) << "only in a session";

    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
    frames(2);
    EXPECT_TRUE(mpSound->isUnderWaterLatched());
    EXPECT_EQ(mpSound->getReverbIndex(), 1);
    EXPECT_EQ(mpSound->getCurveId(0), 0x84);
    EXPECT_EQ(mpSound->getCurveId(1), 0x84);
    EXPECT_EQ(mpSoundN->getCurveSet(), curves);
    EXPECT_EQ(mpSound->getPlayer(0).mState, 1);
    // The line waits 200 steps between plays, so a second voice after two frames could only come
    // from a second start.
    EXPECT_EQ(liveVoices().size(), 1u) << "started once";

    // The surface is now below the listener, which ends the state while the session is still on.
    setStageWater(true, -10.0f);
    frames(1);
    EXPECT_FALSE(mpSound->isUnderWaterLatched());
    EXPECT_EQ(mpSound->getReverbIndex(), 0);
    EXPECT_EQ(mpSound->getCurveId(0), 0);
    EXPECT_EQ(mpSound->getCurveId(1), 0);
    EXPECT_EQ(mpSound->getPlayer(0).mState, 0);
    // The network object is shared, so the flags go back to 0 for the tests that follow.
    sNetwork::spInstance->mNetFlags = 0;
    setStageWater(false);
    loaded->release();
    set->release();
    curves->release();
}
