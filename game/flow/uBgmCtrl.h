#pragma once
// A music controller that data can create: plays its own stream on a music channel, stops, pauses or
// swaps the outside music on command, and restores that music and the reverb when it goes.
#include "cUnit.h"

class cResource;
class rSoundStreamRequest;

class uBgmCtrl : public cUnit {
    ZE_CLASS(uBgmCtrl, cUnit)
public:
    /// States in the routine word.
    enum State : u32 {
        StateIdle,
        StateReady,
        StatePlaying,
        StatePaused,
        StateStart,
        StateStop,
        StatePause,
        StateResume
    };
    static constexpr s32 kTrack = 2;

    /// Selects reverb preset 0 and keeps the one in use for the restore.
    uBgmCtrl();
    /// Releases channel 2, restores the outside music by the recorded command and the reverb preset.
    ~uBgmCtrl() override;

    void registerProperties(ZePropertyList& list) override;
    /// Carries out a requested start, stop, pause or resume.
    void move() override;

    /// Commands 1-14; only the first command that changes the outside music is recorded.
    void setCommand(u32 command);
    u32 getCommand() const { return u32(mCommand); }
    /// Accepted while idle or ready: the stream becomes the one to play.
    void setStream(rSoundStreamRequest* stream);
    rSoundStreamRequest* getStream() const { return mpSoundStreamRequest; }
    s32 getTrack() const { return mTrack; }
    void setTrack(s32 track) { mTrack = track; }
    /// The stream to restore for command 9, kept by its key.
    void setNextStream(cResource* stream);
    cResource* getNextStream() const;

private:
    /// A playing or paused controller stops.
    void requestStop();
    /// Keeps the current channel's volume for the restore.
    void saveVolume();
    /// Plays BGM `number` on channel `ch` at `volume`.
    static void playBgm(s32 ch, s32 number, s32 volume);

    s32 mCommand = 0;  // the recorded command; 0 none
    f32 mSavedVolume = 0.0f;
    s32 mTrack = kTrack;
    rSoundStreamRequest* mpSoundStreamRequest = nullptr;  // one reference held
    u64 mNextStqResId = 0;
    s32 mSavedReverb = 0;
};
