#pragma once
// The engine writes paths with backslashes and finds files without regard to case; the system wants
// slashes and matches names exactly.
#include <string>

/// `path` with slashes; where a component is missing, an entry of the same name in another case is
/// taken instead, as far as one exists.
std::string zePosixPath(const char* path);
