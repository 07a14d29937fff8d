/*
 * Supplies the scalar aliases and the macros for token pasting and printf argument checking.
 */
#pragma once
// Fixed-size scalar names used across the engine.
#include <cstddef>
#include <cstdint>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using s8 = std::int8_t;
using s16 = std::int16_t;
using s32 = std::int32_t;
using s64 = std::int64_t;
using f32 = float;
using f64 = double;

#define ZE_CONCAT_INNER(a, b) a##b
// The extra level expands macro arguments such as __LINE__ before they are pasted.
#define ZE_CONCAT(a, b) ZE_CONCAT_INNER(a, b)
#if defined(__clang__)
#define ZE_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ZE_PRINTF_FORMAT(fmt, args) __attribute__((format(gnu_printf, fmt, args)))
#endif
