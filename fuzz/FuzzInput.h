#pragma once
// One fuzz target: a function of raw bytes that must never crash, hang or leak. Built with
// libFuzzer in the fuzz preset, and in every build as a replay program over kept inputs.
#include <cstddef>
#include <cstdint>
#include <string>

inline std::string AsText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
