// Reading a small file whole, and replacing one atomically: what the stored
// anniversary list and the imported years of the office calendar share.
#pragma once

#include <filesystem>
#include <string>

// Which step on a file failed, the path it failed on and the system's error
// number, for a program to word in its own language.
enum class FileStep { None, NoPlace, FollowLink, Open, NotRegularFile, Read, CreateFolder, OpenLock, Lock, CreateTemporary, Write, Rename };
struct FileProblem {
    FileStep Step = FileStep::None;
    std::filesystem::path Path;
    int Errno = 0;  // 0 when the system gave none; EISDIR for a folder where a file should be
};
// The problem in English, one line ("cannot open /a/b: Permission denied").
std::string FileProblemText(const FileProblem& problem);

// The whole file; a missing file is empty text. False (and the reason) when it
// cannot be read, or is not a regular file.
bool ReadWhole(const std::filesystem::path& file, std::string& text, std::string& reason);
bool ReadWhole(const std::filesystem::path& file, std::string& text, FileProblem& problem);

// The folder, made when missing (the last level with mode 0700).
bool MakeFolder(const std::filesystem::path& folder, std::string& reason);
bool MakeFolder(const std::filesystem::path& folder, FileProblem& problem);

// Replaces `file` by `text`: a temporary file beside it, written, synced,
// renamed over it, and the folder synced. A replaced file keeps its mode.
bool ReplaceFile(const std::filesystem::path& file, const std::string& text, std::string& reason);
bool ReplaceFile(const std::filesystem::path& file, const std::string& text, FileProblem& problem);
