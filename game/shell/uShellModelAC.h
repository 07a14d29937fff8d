#pragma once
// The adhesion marker: a model shell that sits on the character it marks.
#include "uShellModel.h"

class uShellModelAC : public uShellModel {
    ZE_CLASS(uShellModelAC, uShellModel)
public:
    static constexpr u32 kClassId = 0x05AC0000;
    static constexpr u32 kLine = 17;

    uShellModelAC() = default;
    explicit uShellModelAC(uCharacter* parent);

    /// A marker bound to `parent`, with no control status, at the end of its move line; false when it
    /// cannot be made or added.
    static bool create(uCharacter* parent);

    uCharacter* mpOyaChar = nullptr;  // not owned
};
