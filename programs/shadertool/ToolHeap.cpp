#include "ToolHeap.h"

#include "ZeHeapAllocator.h"
#include "ZeMemory.h"

#include <new>

namespace {

/// Room for a tool's largest build with its compiler's scratch; the system hands out pages only as they
/// are used.
constexpr u32 kToolHeapSize = 0x20000000;

}  // namespace

void installToolHeap() {
    void* memory = allocStatic(sizeof(ZeHeapAllocator));
    auto* heap = new (memory) ZeHeapAllocator("Tool", 3, kToolHeapSize);
    zeSetSlot(ZeHeapSlot::Default, heap);
    zeSetSlot(ZeHeapSlot::Temp, heap);
    zeSetSlot(ZeHeapSlot::Text, heap);
}
