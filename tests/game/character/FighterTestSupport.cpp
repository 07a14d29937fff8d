#include "FighterTestSupport.h"

ZE_CLASS_DEFINE_EX(TestFighter, uFighter, Unit, TestFighter::kClassId, 0)
ZE_CLASS_DEFINE_EX(TestAbstractFighter, uFighter, Unit, TestAbstractFighter::kClassId,
                   ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(TestNoCharacter, cUnit, Unit, TestNoCharacter::kClassId, 0)

namespace {

/// GoogleTest grows each thread's stack of traces with global allocations, which a main object routes into
/// its own heaps and takes away with itself: the stack is grown here, before any main object exists.
class TraceStackReserve : public testing::Environment {
public:
    void SetUp() override { nest(8); }

private:
    static void nest(int depth) {
        if (depth == 0)
            return;
        SCOPED_TRACE(depth);
        nest(depth - 1);
    }
};

testing::Environment* const gTraceStackReserve = testing::AddGlobalTestEnvironment(new TraceStackReserve);

}  // namespace
