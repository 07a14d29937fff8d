#pragma once
// The size of the layout space that screens and message windows are placed in, before the viewport's scale.
#include "ZeTypes.h"

constexpr f32 kLayoutWidth = 1280.0f;
constexpr f32 kLayoutHeight = 720.0f;
