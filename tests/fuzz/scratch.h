#pragma once
// What the fuzz targets share. The readers open files by path, so each input
// is first written to a file in a scratch folder of the process's own (made
// on first use, removed at exit); every path given is an absolute DOS path.

#include <cstddef>
#include <cstdint>
#include <string>

// Inputs above this size are passed over: the readers' work grows with the
// file, and longer files find nothing that shorter ones do not.
constexpr size_t MaxFuzzInput = 64 * 1024;

std::string ScratchPath(const std::string& name);
// ScratchPath(name), now holding the bytes.
std::string ScratchFile(const std::string& name, const uint8_t* data, size_t size);
