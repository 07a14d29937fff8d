#pragma once
// The stage scripts by stage number: the start points, main models, bounds, water levels and slope limits
// their `init` adds, and the small per-frame scripts that follow the game flags.
#include "cScr.h"

class cResource;

/// What the `init` of a stage script adds after the script base.
struct cScrInit {
    enum Step : u32 {
        kMainModel = 0x1,
        kFullBounds = 0x2,
        kStart = 0x4,
        kTrialStart = 0x8,  // only in trial battle
        kWater = 0x10,
        kSlope = 0x20,
    };
    u32 mStage;
    u32 mSteps;
    ZeVector3 mStart;
    f32 mStartRotY;  // radians
    f32 mWaterHeight;

    /// The row of `stage`; null for a script whose `init` adds nothing.
    static const cScrInit* find(u32 stage);
    /// Applies the steps of `stage`'s row to `script` (the start of stage 0x130 depends on the chapter).
    static void apply(cScr& script, u32 stage);
};

/// Shows (draw flag on) or hides the unit in model slot `slot` of the script edit data.
void showScrModel(u32 slot, bool show);
/// Switches the static collision in collision slot `slot` of the script edit data; whether it was found.
bool setCollisionSlotActive(u32 slot, bool active);
/// Whether collision slot `slot` holds a collision that is active.
bool isCollisionSlotActive(u32 slot);
/// Kills the effect fields of move line 21 made from one of `paths`.
void killEffectFields(const char* const* paths, u32 count);
/// The fixed creature entry of a spawn script; its state word keeps it unspawned until stage data
/// supplies it.
bool spawnFixedCreature();
/// Kills the timeline units of move line 2 shown as "uScheduler" whose timeline resource is `path`.
void killScrTimeline(const char* path);
/// Model swap A: slot 1 instead of slot 0 while mission word 5 has 0x80000000.
void swapScrModelA();
/// Model swap B: by the local character's position.
void swapScrModelB();

#define HV_SCR_PLAIN(N)                                                                                      \
    class cScr##N : public cScr {                                                                            \
        ZE_CLASS(cScr##N, cScr)                                                                              \
    };
#define HV_SCR_INIT(N)                                                                                       \
    class cScr##N : public cScr {                                                                            \
        ZE_CLASS(cScr##N, cScr)                                                                              \
    public:                                                                                                  \
        bool init() override;                                                                                \
        f32 getScriptWaterHeight() override;                                                                 \
    };
HV_SCR_INIT(100)
HV_SCR_PLAIN(101)
HV_SCR_INIT(102)
HV_SCR_PLAIN(103)
HV_SCR_PLAIN(105)
HV_SCR_INIT(106)
HV_SCR_INIT(110)
HV_SCR_PLAIN(112)
HV_SCR_INIT(113)
HV_SCR_INIT(120)
HV_SCR_PLAIN(121)
HV_SCR_PLAIN(122)
HV_SCR_INIT(123)
HV_SCR_PLAIN(124)
HV_SCR_INIT(130)
HV_SCR_PLAIN(132)
HV_SCR_INIT(140)
HV_SCR_INIT(141)
HV_SCR_PLAIN(151)
HV_SCR_INIT(200)
HV_SCR_PLAIN(201)
HV_SCR_INIT(202)
HV_SCR_PLAIN(203)
HV_SCR_INIT(205)
HV_SCR_INIT(210)
HV_SCR_INIT(211)
HV_SCR_PLAIN(220)
HV_SCR_PLAIN(221)
HV_SCR_PLAIN(222)
HV_SCR_INIT(400)
HV_SCR_PLAIN(401)
HV_SCR_PLAIN(402)
HV_SCR_INIT(410)
HV_SCR_PLAIN(411)
HV_SCR_PLAIN(413)
HV_SCR_INIT(500)
HV_SCR_PLAIN(501)
HV_SCR_INIT(502)
HV_SCR_INIT(600)
HV_SCR_INIT(601)
HV_SCR_PLAIN(602)
HV_SCR_INIT(610)
HV_SCR_PLAIN(611)
HV_SCR_INIT(612)
HV_SCR_INIT(620)
HV_SCR_PLAIN(621)
HV_SCR_INIT(622)
HV_SCR_PLAIN(800)
HV_SCR_PLAIN(810)
HV_SCR_PLAIN(820)
HV_SCR_PLAIN(850)
HV_SCR_PLAIN(870)
HV_SCR_PLAIN(880)
HV_SCR_PLAIN(890)
HV_SCR_PLAIN(900)
HV_SCR_PLAIN(901)
HV_SCR_PLAIN(903)
HV_SCR_PLAIN(904)
HV_SCR_PLAIN(905)
HV_SCR_PLAIN(907)
HV_SCR_PLAIN(908)
#undef HV_SCR_PLAIN
#undef HV_SCR_INIT

/// Model swap A after the script base's move.
class cScr104 : public cScr {
    ZE_CLASS(cScr104, cScr)
public:
    bool init() override;
    bool move() override;
    f32 getScriptWaterHeight() override;
};

class cScr107 : public cScr {
    ZE_CLASS(cScr107, cScr)
public:
    bool move() override;
};

/// Model swap B after the script base's move.
class cScr204 : public cScr {
    ZE_CLASS(cScr204, cScr)
public:
    bool move() override;
};

/// Collision slot 5 made and switched off.
class cScr111 : public cScr {
    ZE_CLASS(cScr111, cScr)
public:
    bool init() override;
};

/// Switches to the alternate stage physics once mission word 7 gets 0x80000000.
class cScr131 : public cScr {
    ZE_CLASS(cScr131, cScr)
public:
    /// Releases the alternate physics.
    ~cScr131() override;
    bool init() override;
    bool move() override;

    cResource* mpHkCollision = nullptr;  // the alternate stage physics, one reference each
    cResource* mpHkMaterial = nullptr;
};

class cScr224 : public cScr {
    ZE_CLASS(cScr224, cScr)
public:
    /// In trial battle mission word 0 gets 0x01000000 before the script base's `init`.
    bool init() override;
    /// Once mission word 7 has 0x80000000 while a puppet demo fades back into play: the tower's models and
    /// timeline go.
    bool move() override;

    u8 mIsDone = 0;
};

/// Once mission word 5 has 0x40000000: the boss area's models and effects go, and after the file queue
/// the fixed creature entry is spawned.
class cScr412 : public cScr {
    ZE_CLASS(cScr412, cScr)
public:
    bool init() override;
    bool move() override;

    u32 mState = 0;
};

class cScr603 : public cScr {
    ZE_CLASS(cScr603, cScr)
public:
    /// The trial start, then mission word 5 gets 0x40000000.
    bool init() override;
    bool move() override;

    u32 mState = 0;
};

/// The stage models split by the water: which model draws in which pass follows the camera; the destructor
/// sets the effect system's conditional draw again.
#define HV_SCR_WATER_VIEW(N)                                                                                 \
    class cScr##N : public cScr {                                                                            \
        ZE_CLASS(cScr##N, cScr)                                                                              \
    public:                                                                                                  \
        ~cScr##N() override;                                                                                 \
        bool move() override;                                                                                \
    };
HV_SCR_WATER_VIEW(830)
HV_SCR_WATER_VIEW(840)
HV_SCR_WATER_VIEW(902)
HV_SCR_WATER_VIEW(906)
#undef HV_SCR_WATER_VIEW

/// Marks the stage model for the extra draw pass once it exists.
#define HV_SCR_MARK(N)                                                                                       \
    class cScr##N : public cScr {                                                                            \
        ZE_CLASS(cScr##N, cScr)                                                                              \
    public:                                                                                                  \
        bool move() override;                                                                                \
        u8 mIsDone = 0;                                                                                      \
    };
HV_SCR_MARK(920)
HV_SCR_MARK(921)
HV_SCR_MARK(923)
#undef HV_SCR_MARK

/// Whether the local player's camera sits within 30 of the water crossing below or above it.
bool isCameraAtWaterSurface();
/// The water-view step of stage script `stage` (0x830, 0x840, 0x902, 0x906).
void switchWaterView(u32 stage);
/// Until `done` is set: the draw-pass bit 0x10 on every stage model of resource `path`; `done` once one
/// was found.
void markStageModel(const char* path, u8& done);

/// The stage-model mark and 48 point sound emitters near the local character.
class cScr922 : public cScr {
    ZE_CLASS(cScr922, cScr)
public:
    static constexpr u32 kEmitterNum = 48;
    static constexpr f32 kEmitterRange = 1000.0f;
    static constexpr f32 kEmitterPeriod = 30.0f;  // frame steps

    /// Stops the ambient sound.
    ~cScr922() override;
    /// Random emitter timers and the ambient sound.
    bool init() override;
    bool move() override;
    /// Emitter point `index`; false for a point the stage data leaves out.
    static bool getEmitterPoint(u32 index, ZeVector3& point);

    u8 mIsDone = 0;
    f32 mEmitterTimer[kEmitterNum] = {};  // frame steps
};
