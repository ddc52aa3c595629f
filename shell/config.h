#pragma once
// The configuration file system\tilmap.cfg, read once at start.

#include <string>

constexpr const char* ConfigPath = "system\\tilmap.cfg";

void ReadConfig();
void ReadConfigFrom(const std::string& dosPath);  // ReadConfig with another file
