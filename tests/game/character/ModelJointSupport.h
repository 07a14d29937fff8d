#pragma once
// Joints and a joint-number map for a test's model unit, whatever its class.
#include "ZeMemory.h"
#include "uModel.h"

#include <array>
#include <new>

/// Gives `unit`, whatever its class, `count` joints at its origin; joint number n names joint n, as a model
/// of `count` joints would (casings and sounds at a joint then have one to go to).
inline void giveModelJoints(uModel& unit, u32 count) {
    struct Access : uModel {
        static void give(uModel& model, u32 num) {
            static const auto kMap = [] {
                std::array<u8, 256> map{};
                for (u32 i = 0; i < 256; ++i)
                    map[i] = u8(i);
                return map;
            }();
            // Joints given before go; the model's destructor frees the new array.
            if (Joint* old = model.*(&Access::mpJoint)) {
                for (u32 j = 0; j < model.*(&Access::mJointNum); ++j)
                    old[j].~Joint();
                zeFree(old);
            }
            auto* joints = static_cast<Joint*>(zeAlloc(ZeHeapSlot::Unit, sizeof(Joint) * num, 32));
            for (u32 j = 0; j < num; ++j) {
                new (&joints[j]) Joint();
                joints[j].mNo = u8(j);
            }
            model.*(&Access::mpJoint) = joints;
            model.*(&Access::mJointNum) = num;
            model.*(&Access::mpJointMap) = kMap.data();
        }
    };
    Access::give(unit, count);
}

/// Points `unit`'s joint-number map at `map` (256 entries that outlive the unit); 255 maps a number to no
/// joint.
inline void setModelJointMap(uModel& unit, const u8* map) {
    struct Access : uModel {
        static void set(uModel& model, const u8* numbers) { model.*(&Access::mpJointMap) = numbers; }
    };
    Access::set(unit, map);
}
