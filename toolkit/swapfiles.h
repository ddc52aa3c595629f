#pragma once
// Screen swap files: the whole screen in three bands, on disk while a
// full-screen view is open.

#include <string>

void SaveScreenToFiles(const std::string& base);
void RestoreScreenFromFiles(const std::string& base);
void DeleteScreenFiles(const std::string& base);
void SwapFileNames(const std::string& base, std::string& name1, std::string& name2, std::string& name3);
