#pragma once
// One block of a weather set: plays the weather effect in a block of space around viewport 0's camera,
// turned with the camera's horizontal view, and switches off where the scene boxes or a wall say so.
#include "ZeMatrix.h"
#include "cEffectUnits.h"
#include "uVelderEffectEdit.h"

class uVelderEffectWeather : public uVelderEffectEdit {
    ZE_CLASS(uVelderEffectWeather, uVelderEffectEdit)
public:
    static constexpr u32 kWeatherNum = cEffectUnits::kWeatherNum;
    /// The element record's emission box: centre offsets at 16, 24, 32 and half extents at 20, 28, 36.
    static constexpr u32 kBoxOffset = 16;
    enum Status : u32 { StatusOn, StatusFinishing, StatusDormant, StatusEnded };

    /// The reset state with "SchedulerMode", no list.
    uVelderEffectWeather();
    /// Block `blockNo` of the set, placed and grouped by the block table.
    uVelderEffectWeather(rEffectSetDataList* list, u32 blockNo);

    void registerProperties(ZePropertyList& list) override;
    /// The camera, the block's place, the weather test, wind, timer and status.
    void fetchForce() override;
    /// The engine's step with a reduced particle update: only sprites (type 0) and GPU sprites (type 9)
    /// move, fade and grow their particles; other types keep them as they are.
    bool updateElement(Element& element) override;

    /// Block `blockNo`'s offset and element group for the half extents `a` (group 5) and `b` (group 0);
    /// a block above 10 has offset (0, 0, 0) and any group.
    static ZeVector3 blockOffset(u32 blockNo, f32 a, f32 b);
    static s32 blockGroup(u32 blockNo);
    /// |x half extent| of the element of the list's last entry of `groupNo`; 0 without one or when the
    /// record is shorter than the read.
    static f32 halfExtentOf(const rEffectSetDataList& list, s32 groupNo);
    /// Whether the weather falls here: no box, or a box whose generator type is not 0.
    static bool isWeatherAt(const ZeVector3& pos);

    const ZeMatrix& getBlockMatrix() const { return mBlockMatrix; }

    ZeVector3 mCenterPos;
    ZeQuaternion mQuat = ZeQuaternion::identity();
    ZeMatrix mBlockMatrix = ZeMatrix::identity();
    u32 mWeatherStatus = StatusOn;
    u16 mStageNo = 0;
    u32 mWeatherType = 0;

private:
    void reset();
    /// The weather test of one frame: the stage, the boxes at the block and its corners, the wall.
    bool testWeather();
    /// Moves and fades `particle`, whose part is `p`: false, the particle dead, once it has ended.
    template <class Part>
    bool moveAndFade(Part& p, Particle& particle, Element& element);
    void updateWeatherSprite(Particle& particle, Element& element);
    void updateWeatherGpuSprite(Particle& particle, Element& element);
    u32 getStageWord() const { return mStageNo; }
    void setStageWord(u32 no) { mStageNo = u16(no); }
};
