#pragma once
// The online leaderboard screen of a board type with two values (the difficulty and a chapter); its
// creator waits for its state 5 (closed).
#include "cUnit.h"

class uIdRanking : public cUnit {
    ZE_CLASS(uIdRanking, cUnit)
public:
    static constexpr s32 StateClosed = 5;

    uIdRanking() = default;
    uIdRanking(u32 boardType, s32 value0, s32 value1) : mBoardType(boardType), mValue{value0, value1} {}

    void registerProperties(ZePropertyList& list) override;

    u32 mBoardType = 0;
    s32 mValue[2] = {};
    s32 mState = 0;
};
