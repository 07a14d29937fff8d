#pragma once
// The game's sound front end over the engine's sound system: sound effects by request and number with the
// game's rules, the system sound banks, the three music channels, the sequence players, the reverb
// presets, the curve sets and the under-water state.
#include "SoundSequenceTrack.h"
#include "ZeVector.h"
#include "cSystem.h"
#include "sHavok.h"

class ZeClassInfo;
class cCharacterState;
class cResource;
class rReverb;
class rSoundCurveSet;
class rSoundDirectionalSet;
class rSoundRequest;
class rSoundRrd;
class rSoundSeq;
class rSoundStreamRequest;
class rSoundWed;
class sSeGenerator;
class sSoundN;
class uCharacter;
class uCoord;

class sVelderSound : public cSystem {
    ZE_CLASS(sVelderSound, cSystem)
public:
    /// `mStatus` bit of a muted channel.
    static constexpr u32 kStatusMute = 0x4000;
    static constexpr u32 kChannelNum = 3;
    static constexpr u32 kPlayerNum = 32;
    static constexpr u32 kTrackNum = 32;
    static constexpr u32 kListenerNum = 4;
    static constexpr u32 kBankNameSize = 64;
    static constexpr uintptr_t kUnderWaterKey = 0xF1F1F1F1;  // emitter key of the music-level voices
    static constexpr u32 kSeTable0Num = 256;
    static constexpr u32 kSeTable1Num = 13;
    static constexpr u32 kJointSoundNum = 6200;

    /// Flags of a music channel.
    enum ChannelFlag : u32 {
        ChannelBound = 0x1,
        ChannelPlaying = 0x10,
        ChannelPaused = 0x20,
        ChannelFading = 0x100,
        ChannelStopAtEnd = 0x200,
        ChannelReleaseAtEnd = 0x400,
    };
    /// Loader kinds of the system bank table.
    enum BankKind : s32 {
        BankSe = 0,
        BankCurveSet = 1,
        BankWed = 2,
        BankRrd = 3,
        BankSeq = 4,
        BankSeg = 5,
        BankSe6 = 6,
        BankBgm = 7,
        BankReverb = 11,
        BankSeTable1 = 14,
        BankSeTable0 = 15,
        BankSystem01 = 16,
        BankDirectionalSet = 17,
        BankEnd = 18,
    };

    /// One music channel; its address is the owner key of its stream commands.
    struct Channel {
        u32 mFlags = 0;
        rSoundStreamRequest* mpStream = nullptr;  // counted reference
        s32 mVolume = 127;
        s32 mTarget = 0;
        s32 mFadeRequest = 0;
        s32 mBgmNo = -1;
        const ZeVector3* mpPosition = nullptr;  // followed by the stream; not owned
    };
    /// One sequence player; its address is the owner key of the voices it starts.
    struct SequencePlayer {
        s32 mState = 0;                      // 0 idle, 1 playing, 2 playing at the position
        rSoundRequest* mpRequest = nullptr;  // counted reference while running
        rSoundSeq* mpSequence = nullptr;     // counted reference while running
        SoundSequenceTrack* mpTrack = nullptr;
        const ZeVector3* mpPosition = nullptr;
    };
    /// A unit's record of one layered sound.
    struct SeHandle {
        /// The 16 flag bytes to 1, the active flag and the layer state to 0.
        void reset();
        /// A block of 16 flag bytes from the Resource heap (64-byte aligned), then `reset`; without a
        /// block the handle plays nothing.
        void create();
        /// The flags to 1, the state cleared, the block given back.
        void destroy();

        u8* mpFlag = nullptr;  // 16 per-layer bytes, the unit's
        u8 mIsActive = 0;
        s32 mVolume = 0;
        s32 mSemitones = 0;
        s32 mCents = 0;
        u16 mMask = 0;
        u16 mPrevMask = 0;
    };
    /// A slot of shared table 1: the request's resource key and the joint its variant marks (-1 none).
    struct SeTable1Slot {
        u64 mKey = 0;
        s32 mMarkedJoint = 3;
    };
    /// A row of the joint-sound table: A bits 4-7 the Doppler level, 0-3 the sound slot; B the number; C bit
    /// 7 at the joint's position (else attached), bits 0-5 the joint.
    struct JointSound {
        u8 mA = 0;
        u8 mB = 0;
        u8 mC = 0;
    };
    /// A row of the system bank table; kinds 14 and 15 hold their shared-table index in the resource
    /// word until the row is loaded.
    struct Bank {
        s32 mKind;
        char mName[kBankNameSize];
        uintptr_t mResource;
    };

    /// Creates the engine's sound system and the ambient generator, then resets.
    sVelderSound();
    /// Stops the players, releases the channels and the banks, deletes the two systems it created.
    ~sVelderSound() override;

    void cleanup() override;
    /// The frame's sound: engine settings, listeners, water, levels, generator, sequences, music, engine.
    void move() override;
    virtual void stopSequencePlayer(u32 index);
    virtual void stopAllSequencePlayers();

    // Banks and loaders.
    /// Releases every row of the bank table, then loads every row not named "unknown" by its kind.
    bool loadSystemBanks();
    void loadSystem01();
    void releaseSystem01();
    bool loadSe(const char* name, rSoundRequest** out);
    bool loadWed(const char* name, cResource** out);
    bool loadRrd(const char* name, cResource** out);
    bool loadSeq(const char* name, rSoundSeq** out);
    bool loadSeg(const char* name, cResource** out);
    bool loadBgm(const char* name, rSoundStreamRequest** out);
    /// Also makes the set the engine's curve set.
    bool loadCurveSet(const char* name, rSoundCurveSet** out);
    /// Also makes the set the engine's directional curve set.
    bool loadDirectionalSet(const char* name, rSoundDirectionalSet** out);
    /// With `preset` other than -1 the set also becomes the reverb set and the preset is selected.
    bool loadReverb(const char* name, rReverb** out, s32 preset);

    // Levels (percent) and listeners.
    void setSeLevel(s32 percent);
    s32 getSeLevel() const;
    /// Both the music and the environment masters.
    void setMusicLevel(s32 percent);
    s32 getMusicLevel() const;
    ZeVector3 getListenerPosition(u32 index) const;

    // The shared claim counter.
    void resetSeLock();
    /// True for the first claimer only.
    bool lockSe();
    /// True once the counter is back at 0.
    bool unlockSe();

    // Sound-effect requests. `markLocal` 1 plays a locally controlled mech's own variant (number | 0x80).
    void playSe(rSoundRequest* request, s32 no, const void* emitter, ZeObject* owner, s32 markLocal);
    void playSeAt(rSoundRequest* request, s32 no, const void* emitter, const ZeVector3& position,
                  ZeObject* owner, s32 markLocal);
    void playSeJoint(rSoundRequest* request, s32 no, const void* emitter, uCoord* object, s32 joint,
                     ZeObject* owner, s32 markLocal);
    void playSeByName(const char* name, s32 no, const void* emitter, ZeObject* owner, s32 markLocal);
    void playSeByNameAt(const char* name, s32 no, const void* emitter, const ZeVector3& position,
                        ZeObject* owner, s32 markLocal);
    void playSeByNameJoint(const char* name, s32 no, const void* emitter, uCoord* object, s32 joint,
                           ZeObject* owner, s32 markLocal);
    /// Plays while sound effects are muted too.
    void playSeByNameAlways(const char* name, s32 no, const void* emitter, ZeObject* owner, s32 markLocal);
    void setSeVolume(rSoundRequest* request, s32 no, ZeObject* emitter, f32 factor, s32 markLocal);
    /// The Doppler scaler (0 to 40).
    void setSeParam14(rSoundRequest* request, s32 no, ZeObject* emitter, f32 value, s32 markLocal);
    void setSeVolumeByName(const char* name, s32 no, ZeObject* emitter, f32 factor, s32 markLocal);
    void setSeParam14ByName(const char* name, s32 no, ZeObject* emitter, f32 value, s32 markLocal);
    /// Active voices of (request, number, emitter).
    s32 countSe(rSoundRequest* request, s32 no, ZeObject* emitter, s32 markLocal);
    void stopAllSe();
    /// The pause switch over every request and stream of the sound system, and the sequence players.
    void pauseAll();
    void resumeAll();
    void stopSe(rSoundRequest* request, s32 no, const void* emitter);
    /// A mech stops both its plain and its local variant.
    void stopSeOfUnit(rSoundRequest* request, s32 no, ZeObject* unit);
    void stopSeNo(rSoundRequest* request, s32 no);
    void stopUnitSe(rSoundRequest* request, const void* emitter);
    void stopAllUnitSe(const void* emitter);
    void stopSeByName(const char* name, s32 no, const void* emitter);
    void stopSeByNameOfUnit(const char* name, s32 no, ZeObject* unit);
    void stopSeByNameAll(const char* name, s32 no);
    /// Stops the voices whose request entry has "mFreeArea00" 1.
    void stopFlaggedSe();
    void stopFlaggedSeOfUnit(const void* emitter);
    void stopSeHandle(rSoundRequest* request, const void* emitter, SeHandle& handle);
    /// The pause menu's hold on sound effects: every effect request paused unless already paused; resumed
    /// only when paused. Both under the system's lock.
    void pauseAllSe();
    void resumeAllSe();
    bool isAllSePaused() const { return mIsAllSePaused != 0; }
    /// A player's new character after an online respawn: counted; the sound front end plays no sound for it
    /// yet.
    void requestRespawnSe() { ++mRespawnSeReqNum; }
    u32 getRespawnSeReqNum() const { return mRespawnSeReqNum; }

    // Game states.
    /// The players; every sound effect on stage 0x151.
    void stopStageSound();
    void stopAllSound();
    /// Before the updater starts: sound effects, SYSTEM_01 and the music channels.
    void shutdownSound();
    /// The listeners and the under-water state outside the frame.
    void refreshListener();
    bool releaseResource(cResource* resource);

    // Music channels; channel -1 is the current one.
    bool prepareBgm(s32 ch, s32 n);
    void startBgm(s32 ch, const ZeVector3* position);
    bool setBgmStream(s32 ch, rSoundStreamRequest* stream);
    u32 stopBgm(s32 ch, s32 target, s32 fade, s32 release);
    void setBgmVolume(s32 ch, s32 volume, s32 fade, s32 raw);
    void setBgmVolumeCurve(s32 ch, s32 volume, s32 requestNo, s32 raw);
    void releaseBgm(s32 ch);
    void releaseAllBgm();
    /// `ch` 0 to 2.
    void toggleBgmPause(s32 ch);
    /// Makes the other of channels 0 and 1 the current one.
    void switchChannel() { mChannelIndex ^= 1; }
    u32 getBgmFlags(s32 ch);
    s32 getBgmNumber(s32 ch);
    s32 getBgmVolume(s32 ch, s32 raw) const;
    bool isBgmPlaying(s32 ch) const;
    /// 1 when a playing channel's music plays, -1 while it prepares, else 0.
    s8 checkBgmState();
    bool playStageBgm(u32 step, u32 stage);
    bool playRandomBgm(s32 n);
    bool playEventBgm(s32 type);
    bool fadeOutEventBgm(s32 type, s32 kind);
    void suspendGameSound();
    u32 resumeGameSound(s32 fade);
    void stopGameSound();
    void fadeOutAllBgm(s32 fade);
    void fadeOutAllSound(s32 fade);
    void resetReverbAndFadeOutAllBgm(s32 fade);
    // Channel primitives; callers hold the lock.
    void resetChannel(u32 ch);
    bool bindStream(u32 ch, rSoundStreamRequest* stream);
    void stopChannelStream(u32 ch);
    /// Fades towards `target`: 0 at once, positive by request 2 up or 1 down, bit 31 an explicit request.
    void fadeBgm(u32 ch, s32 target, s32 fade);
    void fadeBgmWithRequest(u32 ch, s32 target, s32 requestNo);

    // Shared SE tables and contact sounds. A slot holds a request's key and plays while it is loaded.
    /// 0 when the slot's request is still loaded (it keeps the slot), else the new key's low word.
    u32 registerSeTable0(u32 index, rSoundRequest* request);
    u32 registerSeTable1(u32 index, rSoundRequest* request);
    /// Loads "SoundN\se\<name>" and registers it at the index `word` holds; `word` then holds the request.
    bool loadSeTable0(const char* name, uintptr_t* word);
    bool loadSeTable1(const char* name, uintptr_t* word);
    /// Number `no` + 6 of table-0 slot `index`.
    void playSeTable0At(s32 index, s32 no, const void* emitter, const ZeVector3& position);
    /// `type`: bits 0-7 the table (1 table 1, 0 or 2 table 0), bits 8-15 the number. The request or null.
    rSoundRequest* playSeFromTable(s32 index, u32 type, f32 volume, const ZeVector3& position);
    rSoundRequest* playSeFromTableJoint(s32 index, u32 type, f32 volume, const void* emitter, uCoord* attach,
                                        s32 joint);
    void playImpactSe(const sHavok::ContactRecord& contact, u32 ownMaterial, f32 volumeScale);
    void playShellImpactSe(const sHavok::ContactRecord& contact, u32 ownMaterial, f32 volumeScale);
    void playShellModelImpactSe(const sHavok::ContactRecord& contact, u32 ownMaterial);
    /// `surfaceSlot` -1: no surface sound.
    void playFootstepSe(uCharacter* unit, u32 footJoint, s32 surfaceSlot);
    /// `counter` is the caller's; the emitter key is the unit's address plus `offset`.
    void playGroundTickSe(s32 level, u32& counter, uintptr_t offset, uCharacter* unit, s32 joint);
    /// A layered loop sound: every frame with the unit's control value `input`; layers whose handle flag
    /// is 0 are held silent, the others follow their envelope at the curve's output.
    void playLayeredSe(rSoundWed* envelope, rSoundRrd* curve, rSoundRequest* request, s32 input,
                       SeHandle* handle, uCoord* emitter, s32 joint, s32 baseNumber, f32 volumeScale);
    /// The sounds of the character's motion-sequence bits 16-31 when the word changed since the last frame:
    /// the joint-sound table's sound at its joint, with water splashes and the magma sizzle.
    void playJointSounds(cCharacterState* character);
    /// Row `id` of the joint-sound table; zero beyond it.
    static JointSound getJointSound(u32 id);
    static u64 getSeTable0Key(u32 index);
    static SeTable1Slot* getSeTable1();

    // Sequence players, reverb and curve sets.
    bool startSequencePlayer(u32 index, rSoundSeq* sequence, rSoundRequest* request);
    bool startSequencePlayerAt(u32 index, rSoundSeq* sequence, rSoundRequest* request,
                               const ZeVector3* position);
    /// No set: 0; an index of -1 or outside the presets: the preset count.
    s32 selectReverb(s32 index);
    /// -1 keeps an id; false when the curve set "VRL_%02x%02x%02x" is missing.
    bool selectCurveSet(s32 volume, s32 reverb, s32 lfe);
    void resetCurveSets();
    void updateUnderWater();

    /// The bank table, ended by a row of kind 18.
    static Bank* getBankTable();
    /// The position callback of positioned and attached voices.
    static void updateVoicePosition(uintptr_t owner);

    sSoundN* getSoundN() const { return mpSoundN; }
    sSeGenerator* getGenerator() const { return mpGenerator; }
    const Channel& getChannel(u32 ch) const { return mChannel[ch]; }
    s32 getChannelIndex() const { return mChannelIndex; }
    const SequencePlayer& getPlayer(u32 index) const { return mPlayer[index]; }
    rReverb* getReverbSet() const { return mpReverb; }
    s32 getReverbIndex() const { return mReverbIndex; }
    s32 getCurveId(u32 index) const { return mCurveId[index]; }
    bool isListenerUnderWater() const { return mIsListenerUnderWater != 0; }
    bool isUnderWaterLatched() const { return mIsUnderWaterLatched != 0; }
    static rSoundRequest* getSystem01() { return spSystem01; }

    /// The request "SoundN\se\<name>", found or loaded, with one reference; null when missing.
    static rSoundRequest* findSe(const char* name);
    /// The front end; set by the constructor, cleared by the destructor.
    static sVelderSound* spInstance;

    s32 mPauseSwitch = 0;  // the sequence players wait while non-zero

private:
    void reset();
    /// `no` | 0x80 for a locally controlled mech without the plain-sound bit when `markLocal` is 1.
    static s32 markNumber(s32 no, const ZeObject* unit, s32 markLocal);
    /// Scales a locally controlled creature's new voice to 0.8.
    void applyCreatureRule(rSoundRequest* request, s32 no, const void* emitter, const ZeObject* owner);
    /// Finds or loads "<prefix>\<name>" of `record` and stores it in `out` under the lock.
    bool load(const ZeClassInfo* record, const char* prefix, const char* name, cResource** out);
    /// `load` of a resource of class T, handed out as one.
    template <class T>
    bool loadAs(const char* prefix, const char* name, T** out) {
        cResource* resource = nullptr;
        const bool found = load(&T::sClassRecord, prefix, name, &resource);
        *out = static_cast<T*>(resource);
        return found;
    }
    bool loadBank(Bank& row);
    static bool isMuted();
    void updateListeners();
    void updateLevels();
    void stepSequencePlayers();
    void stepUnderWater();
    void updateChannels();
    u32 channelOf(s32 ch) const { return ch < 0 ? u32(mChannelIndex) : u32(ch); }
    /// Flips the current channel and fades out or releases the old one.
    void flipChannel();
    static void playSequenceNumber(void* context, s32 number);
    u32 registerSeTable(u64& slot, rSoundRequest* request);
    bool loadSeTable(u32 table, const char* name, uintptr_t* word);
    /// The loaded request of a table slot with one reference, or null.
    static rSoundRequest* findTableRequest(s32 index, u32 type);
    /// The contact's sides by the mesh flags and `ownMaterial`: the surface sound and the impact `impact`.
    void playContactSides(const sHavok::ContactRecord& contact, u32 ownMaterial, u32 impact, f32 gainA,
                          f32 gainB);
    /// With `signRule`, a gain that is not positive takes the other one's when that one is.
    static void contactGains(const sHavok::ContactRecord& contact, bool signRule, f32& gainA, f32& gainB);
    /// The splash, surface and under-water sounds of a joint at `at` where the stage has water.
    void playJointWater(cCharacterState* character, const ZeVector3& at);
    static void countVoice(uintptr_t self);
    static void stopIfFlagged(uintptr_t self);

    rReverb* mpReverb = nullptr;  // the reverb set; counted reference
    s32 mReverbIndex = -1;
    s32 mVoiceCount = 0;
    s32 mSeLevel = 127;
    s32 mMusicLevel = 127;
    s32 mChannelIndex = 0;
    Channel mChannel[kChannelNum];
    f32 mListenerOffset[kListenerNum] = {0.0f, 100.0f, 200.0f, -150.0f};
    s32 mRestorePreset = 0;
    s32 mSavedPreset = 0;
    s32 mCurveId[3] = {};  // volume, reverb, LFE
    s32 mPrevCurveId[3] = {};
    rSoundCurveSet* mpCurveLookup = nullptr;
    u8 mIsListenerUnderWater = 0;
    u8 mIsUnderWaterLatched = 0;
    s32 mClaimCount = 0;
    u32 mRespawnSeReqNum = 0;
    u8 mIsAllSePaused = 0;
    SequencePlayer mPlayer[kPlayerNum];
    SoundSequenceTrack mTrack[kPlayerNum][kTrackNum];
    sSoundN* mpSoundN = nullptr;          // owned
    sSeGenerator* mpGenerator = nullptr;  // owned

    static rSoundRequest* spSystem01;  // counted reference
};

inline sVelderSound* sounds() { return sVelderSound::spInstance; }
