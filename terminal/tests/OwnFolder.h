// A folder of the test program's own in place of one XDG base directory: set
// in the environment for the program and every lunarcal it starts, so that no
// test reads or writes the user's own files, and removed when the program ends.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

struct OwnFolder {
    std::filesystem::path Folder;
    explicit OwnFolder(const char* variable)
    {
        std::string pattern = "/tmp/lunarcal-test-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        Folder = pattern;
        setenv(variable, pattern.c_str(), 1);
    }
    ~OwnFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
};
