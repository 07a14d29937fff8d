#pragma once
// Small helpers of the renderer's Direct3D 10 files.

/// Releases a COM interface and clears the pointer; null is ignored.
template <class T>
void comRelease(T*& object) {
    if (object) {
        object->Release();
        object = nullptr;
    }
}
