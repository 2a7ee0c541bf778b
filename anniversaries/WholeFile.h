// Reading a small file whole, and replacing one atomically: what the stored
// anniversary list and the imported years of the office calendar share.
#pragma once

#include <filesystem>
#include <string>

// The whole file; a missing file is empty text. False (and the reason) when it
// cannot be read, or is not a regular file.
bool ReadWhole(const std::filesystem::path& file, std::string& text, std::string& reason);

// The folder, made when missing (the last level with mode 0700).
bool MakeFolder(const std::filesystem::path& folder, std::string& reason);

// Replaces `file` by `text`: a temporary file beside it, written, synced,
// renamed over it, and the folder synced. A replaced file keeps its mode.
bool ReplaceFile(const std::filesystem::path& file, const std::string& text, std::string& reason);
