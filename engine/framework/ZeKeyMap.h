#pragma once
// DirectInput key codes to Windows virtual-key codes, and the keyboard's held-key bits from raw states.
#include "ZeInputBits.h"

using ZeKeyBits = ZeInputBits<8>;

/// Clears the 256-byte map and fills the known pairs; codes without a key map to 0.
void zeFillKeyMap(u8* map);
/// Sets On bit map[c] for every non-zero byte c of a 256-byte DirectInput key state.
void zeKeysFromDevice(const u8* map, const u8* deviceState, ZeKeyBits& bits);
/// Sets the On bit of every virtual key whose 256-byte key-state byte has bit 7 set.
void zeKeysFromVirtualKeys(const u8* keyState, ZeKeyBits& bits);
/// Shift, control and alt (0x10, 0x11, 0x12) held when either side's key is held.
void zeSetGenericModifiers(ZeKeyBits& bits);
