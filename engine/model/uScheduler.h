#pragma once
// Plays a timeline: binds its tracks to units it creates, to systems and to objects reached through
// properties, and writes the keyed values into their published properties frame by frame.
#include "ZeProperty.h"
#include "cUnit.h"
#include "rScheduler.h"

class uScheduler : public cUnit {
    ZE_CLASS(uScheduler, cUnit)
public:
    /// What one timeline track is bound to.
    struct Track {
        const rScheduler::Track* mpTrack = nullptr;  // null: disabled
        u32 mTypeCursor = 0;                         // track type in bits 0-7, the key used last above
        ZeObject* mpObject = nullptr;                // the bound object, or the owner of the property
        ZeProperty mProperty;                        // a copy of the bound entry
        bool mIsHandedOver = false;                  // a unit given through the unit list, not yet placed

        u32 getType() const { return mTypeCursor & 0xFF; }
        u32 getCursor() const { return mTypeCursor >> 8; }
        void setCursor(u32 key) { mTypeCursor = (mTypeCursor & 0xFF) | (key << 8); }
    };

    uScheduler() = default;
    /// Kills the units of the unit tracks and releases the timeline.
    ~uScheduler() override;

    void registerProperties(ZePropertyList& list) override;
    /// Binds the tracks, evaluates them when the frame changed, then advances the frame.
    void move() override;
    /// Unless fixed, also kills the units of the unit tracks and frees the track records.
    void kill() override;

    /// Keeps `timeline` (with a reference, the old one released), restarts at frame 0 and rebuilds the
    /// track records, killing the units of the old ones.
    void setResource(rScheduler* timeline);
    rScheduler* getResource() const { return mpTimeline; }
    /// A change forces one evaluation.
    void setPause(bool pause);
    bool isPause() const { return mPause; }
    /// The current frame truncated.
    u32 getFrame() const;
    /// Ignored without a timeline.
    void setFrame(u32 frame);
    f32 getFrameF() const { return mFrame; }
    void setFrameF(f32 frame) { mFrame = frame; }
    u32 getFrameNum() const { return mpTimeline ? mpTimeline->getFrameNum() : 0; }
    void setSpeed(f32 speed) { mSpeed = speed; }
    void setLoop(bool loop) { mLoop = loop; }
    bool isLoop() const { return mLoop; }
    bool isFloorFrame() const { return mFloorFrame; }

    /// The last marker at or before the current frame; 0 without markers.
    u32 getMarkerNo() const;
    /// Jumps to marker `marker`, at most the last one.
    void setMarkerNo(u32 marker);
    /// Frames since the current marker.
    f32 getMarkerFrame() const;
    /// The current marker's frame plus `frame`, kept inside the marker's section.
    void setMarkerFrame(f32 frame);

    /// The unit of unit track `index`; null past the unit tracks.
    ZeObject* getUnit(u32 index) const;
    /// Replaces that unit (no reference is taken); the next move puts it on the track's line.
    void setUnit(ZeObject* unit, u32 index);
    u32 getUnitNum() const { return mUnitNum; }
    u32 getTrackNum() const { return mTrackNum; }
    const Track& getTrack(u32 index) const { return mpTracks[index]; }

protected:
    /// Binds every track; with `isEvaluated` also applies the keys at the current frame.
    void updateTracks(bool isEvaluated);
    /// Writes the value of track `record` at frame `frame` (whole frame `wholeFrame`, previous `previous`).
    void applyKeys(Track& record, u32 wholeFrame, f32 frame, f32 previous);

private:
    /// Kills the units of the enabled unit tracks, then frees the records and the unit list.
    void clearTracks();
    void buildTracks();
    /// Forgets the units of unit tracks that the unit manager deleted: only a unit still on one of its
    /// lines (or one handed over and not placed yet) may be touched.
    void forgetDeletedUnits();
    void bindUnit(Track& record);
    void bindSystem(Track& record);
    /// Finds the track's property in `parent`; false (the track disabled) when it has none.
    bool bindProperty(Track& record, ZeObject* parent);
    const rScheduler::Track* getMarkerTrack() const;
    void writeObject(Track& record, u32 key);
    void writeResource(Track& record, u32 key);
    void fireEvent(Track& record, u32 key);

    u32 mTrackNum = 0;
    f32 mFrame = 0.0f;       // "FrameF"
    f32 mPrevFrame = -1.0f;  // the frame last evaluated; -1 forces an evaluation
    f32 mSpeed = 1.0f;       // frames per move at delta time 1
    bool mPause = true;
    bool mLoop = true;
    bool mFloorFrame = false;  // the timeline's, copied at every move
    bool mMarkerAdjust = true;
    Track* mpTracks = nullptr;        // one per timeline track; "Unit" heap, 32-byte aligned
    Track** mppUnitTracks = nullptr;  // the unit tracks' records in order; "Unit" heap
    struct UnitCheck {
        const ZeObject* mpObject;
        Track* mpRecord;
        bool mIsSeen;
    };
    UnitCheck* mpUnitChecks = nullptr;  // scratch of `forgetDeletedUnits`, one per unit track; "Unit" heap
    u32 mUnitNum = 0;
    rScheduler* mpTimeline = nullptr;  // holds a reference
};

/// The scheduler under a second class record; no behaviour of its own.
class uSchedulerEdit : public uScheduler {
    ZE_CLASS(uSchedulerEdit, uScheduler)
};
