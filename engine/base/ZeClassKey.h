#pragma once
// One address per C++ class, taken without the class's definition: a class record carries its class's
// key, so code that only declares a class can still find its record.

template <class T>
inline constexpr char zeClassKeyOf = 0;
