// What files and processes do on Windows: share modes, the read-only attribute, executables
// that stay in use while they are replaced, programs found by ToolHelp and ended.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/Processes.h"
#include "tests/support/Temp_Folder.h"

namespace {

using test_support::Read_Bytes;
using test_support::Temp_Folder;

// A handle on a file held as another program holds it, closed at the end of the test.
class Held_File {
  public:
    Held_File(const std::string& path, DWORD share)
        : Handle_(::CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    Held_File(const Held_File&) = delete;
    Held_File& operator=(const Held_File&) = delete;
    ~Held_File() { Close(); }
    bool Held() const { return Handle_ != INVALID_HANDLE_VALUE; }
    void Close() {
        if (Held()) {
            ::CloseHandle(Handle_);
            Handle_ = INVALID_HANDLE_VALUE;
        }
    }

  private:
    HANDLE Handle_;
};

std::int64_t Id_Of(const std::string& name) {
    for (const auto& process : platform::List_Processes()) {
        if (process.Executable_Name == name) {
            return process.Id;
        }
    }
    return 0;
}

std::int64_t Wait_For_Process(const std::string& name) {
    std::int64_t id = 0;
    for (int i = 0; i < 1000 && id == 0; ++i) {
        id = Id_Of(name);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return id;
}

TEST(Windows_Files_Test, FileHeldWithoutSharingIsOpenElsewhereAndKeptWhole) {
    const Temp_Folder temp;
    const std::string table = temp.Write("trip.csv", "old");
    {
        Held_File holder(table, 0);
        ASSERT_TRUE(holder.Held());
        EXPECT_TRUE(platform::File_Is_Open_Elsewhere(table));
        EXPECT_EQ(platform::File_Size(table), 3);  // read without opening it
        EXPECT_THROW(platform::Replace_File(table, "new"), platform::File_Error);
    }
    EXPECT_EQ(Read_Bytes(table), "old");
    EXPECT_FALSE(platform::File_Is_Open_Elsewhere(table));
    // Any other opener counts: the sharing test cannot tell a viewer from an editor.
    Held_File reader(table, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_TRUE(platform::File_Is_Open_Elsewhere(table));
}

// A running program's executable may be renamed but not overwritten: it is replaced by moving
// it aside, and the new copy is in place while the old one still runs.
TEST(Windows_Files_Test, ExecutableInUseIsReplaced) {
    const Temp_Folder temp;
    const std::string name = "Running" + std::to_string(platform::Own_Process_Id()) + ".exe";
    const std::string program = temp / name;
    std::filesystem::copy_file(FAKE_APP, program);
    const platform::Outcome started = platform::Start_Program(program, temp.Path());
    ASSERT_TRUE(started) << started.Reason();
    const std::int64_t id = Wait_For_Process(name);
    ASSERT_NE(id, 0);

    const std::string newer = temp.Write("newer.bin", std::string(1000, 'n'));
    platform::Copy_File(newer, program);
    EXPECT_EQ(Read_Bytes(program), std::string(1000, 'n'));
    EXPECT_NE(Id_Of(name), 0);  // the old copy still runs
    EXPECT_TRUE(platform::Terminate_Process(id));
    EXPECT_EQ(Id_Of(name), 0);  // ended and waited for
}

TEST(Windows_Processes_Test, RefusesWhatCannotRunWithTheReason) {
    const Temp_Folder temp;
    EXPECT_TRUE(platform::Is_Executable(temp.Write("Tool.EXE", "")));
    EXPECT_FALSE(platform::Is_Executable(temp.Write("notes.txt", "")));
    EXPECT_FALSE(platform::Is_Executable(temp.Path()));
    EXPECT_FALSE(platform::Start_Program(temp / "missing.exe", temp.Path()));
    EXPECT_FALSE(platform::Start_Program(temp.Write("broken.exe", "not a program"), temp.Path()));
    EXPECT_FALSE(platform::Terminate_Process(0));
}

TEST(Windows_Paths_Test, DrivesAndBothSeparators) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"C:\\data\\trip.osc", true}, {"c:/data/trip.osc", true},
        {"\\\\server\\share", true},  {"\\data", true},
        {"C:trip.osc", false},        {"data\\trip.osc", false},
    };
    for (const auto& [path, absolute] : cases) {
        EXPECT_EQ(platform::Is_Absolute_Path(path), absolute) << path;
    }
    EXPECT_EQ(platform::Native_Path("C:/data/trip.osc"), "C:\\data\\trip.osc");
}

}  // namespace
