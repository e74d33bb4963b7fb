#pragma once
// A test fixture with a folder of its own, removed after each test, to write files into.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class TempDirTest : public ::testing::Test {
protected:
    // Prefix names the folder, so tests run side by side never share one.
    explicit TempDirTest(const std::string& prefix)
        : Dir(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {}
    void SetUp() override { std::filesystem::create_directories(Dir); }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    // Writes Bytes to Dir/Name and returns the file's path.
    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(Dir / name, std::ios::binary) << bytes;
        return (Dir / name).string();
    }

    std::filesystem::path Dir;
};
