#include "platform/Processes.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/Temp_Folder.h"

namespace {

using test_support::Temp_Folder;

bool Listed(std::int64_t id) {
    for (const auto& process : platform::List_Processes()) {
        if (process.Id == id) {
            return true;
        }
    }
    return false;
}

// The id of the program listed under this name, or 0.
std::int64_t Id_Of(const std::string& name) {
    for (const auto& process : platform::List_Processes()) {
        if (process.Executable_Name == name) {
            return process.Id;
        }
    }
    return 0;
}

TEST(Processes_Test, StartedProgramIsListedByFileNameAndEndsWithoutAZombie) {
    Temp_Folder folder;
    const std::string name = "Sleeper" + std::to_string(::getpid()) + ".exe";
    const std::string program = folder / name;
    std::filesystem::copy_file(FAKE_APP, program);
    EXPECT_TRUE(platform::Is_Executable(program));
    ASSERT_TRUE(platform::Start_Program(program, folder.Path()));
    std::int64_t id = 0;
    for (int i = 0; i < 500 && id == 0; ++i) {
        id = Id_Of(name);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(id, 0);
    EXPECT_TRUE(platform::Terminate_Process(id));
    // Ended and reaped: not even a zombie is left in the process table.
    const std::string entry = "/proc/" + std::to_string(id);
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        gone = !std::filesystem::exists(entry);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone);
    EXPECT_FALSE(Listed(id));
}

TEST(Processes_Test, RefusesWhatCannotRun) {
    Temp_Folder folder;
    const std::string text = folder.Write("notes.exe", "not a program");
    EXPECT_FALSE(platform::Is_Executable(text));
    EXPECT_FALSE(platform::Is_Executable(folder.Path()));
    EXPECT_FALSE(platform::Start_Program(folder / "missing.exe", folder.Path()));
    EXPECT_FALSE(platform::Terminate_Process(0));
}

}  // namespace
