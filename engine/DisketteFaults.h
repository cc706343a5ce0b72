#pragma once
// A fault hook for the tests of the diskette mode: when set, it is given the bytes that a
// written file read back as, before they are compared, and may change them, as a diskette with
// a bad sector would.

#include <cstdint>

namespace ModKestrovane {

inline void (*ReadBackFault)(unsigned char* bytes, std::uint32_t length) = nullptr;

}  // namespace ModKestrovane
