#include "platform/Processes.h"

#ifndef _WIN32
#include <unistd.h>
#endif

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

// The path of the program file a listed process runs, or nothing.
std::string Path_Of(std::int64_t id) {
    for (const auto& process : platform::List_Processes()) {
        if (process.Id == id) {
            return process.Executable_Path;
        }
    }
    return {};
}

TEST(Processes_Test, StartedProgramIsListedByFileNameAndEndsWithoutAZombie) {
    Temp_Folder folder;
    const std::string name = "Sleeper" + std::to_string(platform::Own_Process_Id()) + ".exe";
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
    EXPECT_TRUE(platform::Same_Path(Path_Of(id), program)) << Path_Of(id);
    EXPECT_TRUE(platform::Terminate_Process(id));
#ifndef _WIN32
    // Ended and reaped: not even a zombie is left in the process table.
    const std::string entry = "/proc/" + std::to_string(id);
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        gone = !std::filesystem::exists(entry);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone);
#endif
    EXPECT_FALSE(Listed(id));
}

#ifndef _WIN32
// POSIX systems: descriptors, sessions, execute permission and errno texts.

// A started program must not hold the caller's pipes (x=$(manager-cli run 1) would wait for it)
// nor its terminal.
TEST(Processes_Test, StartedProgramInheritsNothingAndLeadsItsOwnSession) {
    Temp_Folder folder;
    const std::string name = "Detached" + std::to_string(platform::Own_Process_Id()) + ".exe";
    const std::string program = folder / name;
    std::filesystem::copy_file(FAKE_APP, program);
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);  // inheritable, as a caller's output pipe is
    const auto started = platform::Start_Program(program, folder.Path());
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    ASSERT_TRUE(started) << started.Reason();
    const std::string log = folder / "inherited.log";
    for (int i = 0; i < 500 && !std::filesystem::exists(log); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(test_support::Read_Bytes(log),
              "session leader: yes\nfd 0: /dev/null\nfd 1: /dev/null\nfd 2: /dev/null\n");
    for (int i = 0; i < 500 && Id_Of(name) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(platform::Terminate_Process(Id_Of(name)));
}

// A script is listed by its own path, not by its interpreter's, so the manager finds the
// script programs it starts; what the script runs in its turn is not taken for it.
TEST(Processes_Test, ScriptIsListedByItsOwnPath) {
    Temp_Folder folder;
    struct Case {
        std::string Name;
        std::string First_Line;
    };
    const Case cases[] = {
        {"Plain.exe", "#!/bin/sh"},
        {"With option.exe", "#!/bin/sh -e"},
        {"Through env.exe", "#!/usr/bin/env sh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string script = folder.Write(c.Name, c.First_Line + "\nsleep 600\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        ASSERT_TRUE(platform::Start_Program(script, folder.Path()));
        std::int64_t id = 0;
        for (int i = 0; i < 500 && id == 0; ++i) {
            for (const auto& process : platform::List_Processes()) {
                if (platform::Same_Path(process.Executable_Path, script)) {
                    id = process.Id;
                    EXPECT_NE(process.Executable_Name, "sleep");
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_NE(id, 0);
        EXPECT_TRUE(platform::Terminate_Process(id));
    }
}

TEST(Processes_Test, RefusesWhatCannotRunWithTheReason) {
    Temp_Folder folder;
    const std::string text = folder.Write("notes.exe", "not a program");
    EXPECT_FALSE(platform::Is_Executable(text));
    EXPECT_FALSE(platform::Is_Executable(folder.Path()));
    const auto missing = platform::Start_Program(folder / "missing.exe", folder.Path());
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Reason(), "No such file or directory");
    const auto not_a_program = platform::Start_Program(text, folder.Path());
    EXPECT_FALSE(not_a_program);
    EXPECT_EQ(not_a_program.Reason(), "Permission denied");
    const auto no_process = platform::Terminate_Process(0);
    EXPECT_FALSE(no_process);
    EXPECT_EQ(no_process.Reason(), "No such process");
}
#endif

}  // namespace
