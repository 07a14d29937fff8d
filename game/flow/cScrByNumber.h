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

class cScr131 : public cScr {
    ZE_CLASS(cScr131, cScr)
public:
    ~cScr131() override;
    bool init() override;

    cResource* mpHkCollision = nullptr;  // the alternate stage physics, one reference each
    cResource* mpHkMaterial = nullptr;
};

class cScr224 : public cScr {
    ZE_CLASS(cScr224, cScr)
public:
    /// In trial battle mission word 0 gets 0x01000000 before the script base's `init`.
    bool init() override;

    u8 mIsDone = 0;
};

class cScr412 : public cScr {
    ZE_CLASS(cScr412, cScr)
public:
    bool init() override;

    u32 mState = 0;
};

class cScr603 : public cScr {
    ZE_CLASS(cScr603, cScr)
public:
    /// The trial start, then mission word 5 gets 0x40000000.
    bool init() override;

    u32 mState = 0;
};

class cScr830 : public cScr {
    ZE_CLASS(cScr830, cScr)
};

class cScr840 : public cScr {
    ZE_CLASS(cScr840, cScr)
};

class cScr902 : public cScr {
    ZE_CLASS(cScr902, cScr)
};

class cScr906 : public cScr {
    ZE_CLASS(cScr906, cScr)
};

class cScr920 : public cScr {
    ZE_CLASS(cScr920, cScr)
public:
    u8 mIsDone = 0;
};

class cScr921 : public cScr {
    ZE_CLASS(cScr921, cScr)
public:
    u8 mIsDone = 0;
};

class cScr923 : public cScr {
    ZE_CLASS(cScr923, cScr)
public:
    u8 mIsDone = 0;
};

class cScr922 : public cScr {
    ZE_CLASS(cScr922, cScr)
public:
    static constexpr u32 kEmitterNum = 48;

    u8 mIsDone = 0;
    f32 mEmitterTimer[kEmitterNum] = {};  // frame steps
};
