#pragma once
// The heap a data tool allocates from, as the game allocates from its heaps: without one, every block of
// the tool (each string, each vector) would be a reservation of its own from the system.

/// Points the default, temporary and text slots at a heap of the tool's own, which lives to the end of the
/// process: what the tool's statics still hold when they go is released with the process.
void installToolHeap();
