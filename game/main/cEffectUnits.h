#pragma once
// The game's effect units that the effect system and the scripted requests spawn, one maker per kind: each
// unit is built on no move line; null when the heap refuses or, for the effect system's kinds but the mark,
// when its set-up failed (the unit is deleted). The effect units (game/shell) define it.
#include "ZeTypes.h"

class rEffectSetData;
class rEffectSetDataList;
class cUnit;
class uCoord;
class uEffectEdit;
class uEffectGenerator;
struct ZeVector3;

class cEffectUnits {
public:
    /// The parts number that ties a unit to no broken part of its parent.
    static constexpr u8 kNoParts = 255;
    /// The units of a weather set.
    static constexpr u32 kWeatherNum = 11;

    /// An effect unit of a set-data list; `startNo` is the random seed index (-1 none).
    static uEffectEdit* createEdit(rEffectSetDataList* list, const ZeVector3* pos, const ZeVector3* dir,
                                   uCoord* owner, u32 jointNo, u32 synchroFlag, s32 groupNo, s32 materialNo,
                                   s32 startNo, u8 partsNo, u8 lightFlag);
    /// An effect unit of a single set data.
    static uEffectEdit* createEdit(rEffectSetData* setData, const ZeVector3* pos, const ZeVector3* dir,
                                   uCoord* owner, u32 jointNo, u32 synchroFlag, u8 lightFlag);
    /// An effect generator of a set-data list.
    static uEffectGenerator* createGenerator(rEffectSetDataList* list, const ZeVector3* pos,
                                             const ZeVector3* dir, uCoord* owner, u32 jointNo,
                                             u32 synchroFlag, s32 groupNo, s32 materialNo, u8 lightFlag);
    /// The unit that plays effect `effectId`'s list at its owner (uVelderEffectFreeze).
    static uEffectEdit* createFreeze(u32 effectId, rEffectSetDataList* list, const ZeVector3* dir,
                                     uCoord* owner, u32 synchroFlag, u8 endOption, s32 groupNo, u8 lightFlag);
    /// The ground mark under `character`'s joint `jointNo` (uVelderEffectMark).
    static uEffectEdit* createMark(uCoord* character, u32 jointNo, const ZeVector3* pos, s32 groupNo,
                                   s32 materialNo);
    /// Block `blockNo` (below `kWeatherNum`) of a weather set (uVelderEffectWeather).
    static uEffectEdit* createWeather(rEffectSetDataList* list, u32 blockNo);
    /// A stage field unit (uVelderEffectField).
    static uEffectEdit* createField(rEffectSetDataList* list, f32 cullingDist, u32 cullingFlag,
                                    const ZeVector3* pos, const ZeVector3* dir, s32 groupNo, s32 materialNo,
                                    s32 startNo);
    /// A stage generator whose children are field units playing sound `soundName` number `soundId`
    /// (uVelderEffectFieldGenerator).
    static uEffectGenerator* createFieldGenerator(rEffectSetDataList* list, f32 cullingDist, u32 cullingFlag,
                                                  const ZeVector3* pos, const ZeVector3* dir, s32 groupNo,
                                                  s32 materialNo, const char* soundName, u32 soundId);

    /// A blade's trail on `parent` (uShellEffect15) of trail type `type`, with its blade off; "Effect" heap.
    static cUnit* createBladeTrail(cUnit* parent, u32 synchroFlag, u8 type);
    /// The blade blur on `owner` (uVelderEffectBlur) of blur type `type`; "Effect" heap.
    static cUnit* createBladeBlur(uCoord* owner, u32 synchroFlag, u32 type);
    /// Adds the requests that the blade blur on a game actor model reads: to appear, to go off; nothing for
    /// another unit.
    static void requestActorBlur(cUnit* model, bool appear, bool off);
};
