// kv-tarvex started by a script or a file association: --folder and --convert.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Keyed_Store.h"
#include "tests/support/Run_Process.h"
#include "tests/support/Temp_Folder.h"

namespace {

using test_support::Temp_Folder;

test_support::Process_Result Run_Window(const std::vector<std::string>& arguments,
                                        const std::string& folder) {
    std::vector<std::string> all{"-platform", "offscreen"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return test_support::Run_Process(KV_TARVEX, all, folder);
}

// The program's folder holds configuration and settings; the recording lies elsewhere and is
// named relative to the folder the program starts in, as a file manager starts it.
TEST(Window_Command_Line, ConvertsInTheGivenFolderAndEnds) {
    const Temp_Folder program;
    const Temp_Folder recordings;
    std::filesystem::copy_file(DATA_FOLDER "/KV_ECU.cfg", program / "KV_ECU.cfg");
    std::filesystem::copy_file(DATA_FOLDER "/sample.osc", recordings / "sample.osc");
    std::filesystem::copy_file(DATA_FOLDER "/sample.osc", program / "reference.osc");
    // Convert would open the table in the desktop's spreadsheet program otherwise.
    program.Write("kv-tarvex.ini", "Launch_Excel False {}\r\n");

    const auto reference =
        test_support::Run_Process(TARVEX_CLI, {"convert", "reference.osc"}, program.Path());
    ASSERT_EQ(reference.Exit_Status, 0) << reference.Err;
    const auto run =
        Run_Window({"--folder", program.Path(), "--convert", "sample.osc"}, recordings.Path());
    ASSERT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_EQ(test_support::Read_Bytes(recordings / "sample.csv"),
              test_support::Read_Bytes(program / "reference.csv"));
    // The settings of the program's folder are the ones used and kept.
    const std::string settings = test_support::Read_Bytes(program / "kv-tarvex.ini");
    EXPECT_NE(settings.find("sample.osc"), std::string::npos) << settings;
    EXPECT_FALSE(std::filesystem::exists(recordings / "kv-tarvex.ini"));
}

// The program's folder and the recording's, named in scripts that no one code page holds
// together, the recording given by its full path as a file association gives it. The settings
// name the recording's folder whole, so a second start reads them back.
TEST(Window_Command_Line, ConvertsWithPathsInAnyScript) {
    const Temp_Folder program(" Программа Σ");
    const Temp_Folder recordings(" Записи Ивана Σ");
    std::filesystem::copy_file(DATA_FOLDER "/KV_ECU.cfg",
                               test_support::Fs_Path(program / "KV_ECU.cfg"));
    std::filesystem::copy_file(DATA_FOLDER "/sample.osc",
                               test_support::Fs_Path(recordings / "поездка.osc"));
    std::filesystem::copy_file(DATA_FOLDER "/sample.osc",
                               test_support::Fs_Path(program / "reference.osc"));
    program.Write("kv-tarvex.ini", "Launch_Excel False {}\r\n");
    const auto reference =
        test_support::Run_Process(TARVEX_CLI, {"convert", "reference.osc"}, program.Path());
    ASSERT_EQ(reference.Exit_Status, 0) << reference.Err;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        std::filesystem::remove(test_support::Fs_Path(recordings / "поездка.csv"));
        const auto run = Run_Window(
            {"--folder", program.Path(), "--convert", recordings / "поездка.osc"}, program.Path());
        ASSERT_EQ(run.Exit_Status, 0) << run.Err;
        EXPECT_EQ(test_support::Read_Bytes(recordings / "поездка.csv"),
                  test_support::Read_Bytes(program / "reference.csv"));
    }
    common::Keyed_Store settings;
    ASSERT_TRUE(settings.Load_Keyed_File(program / "kv-tarvex.ini"));
    ASSERT_TRUE(settings.Find_Path_Key("File_OSC_Path"));
    EXPECT_EQ(settings.Last_Value, recordings.Path());
    ASSERT_TRUE(settings.Read_Key_Boolean("Launch_Excel"));
    EXPECT_FALSE(settings.Last_Boolean);
}

TEST(Window_Command_Line, FailuresEndWithAStatusAndTheReason) {
    const Temp_Folder program;
    std::filesystem::copy_file(DATA_FOLDER "/KV_ECU.cfg", program / "KV_ECU.cfg");
    const std::string missing = program / "no-such-folder";
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        int Status;
        std::string Said;
    };
    const std::vector<Case> cases{
        {"missing recording",
         {"--folder", program.Path(), "--convert", "absent.osc"},
         1,
         "absent.osc"},
        {"missing folder", {"--folder", missing, "--convert", "absent.osc"}, 2, missing},
        {"nothing to convert", {"--folder", program.Path(), "--convert"}, 2, "--convert"},
        {"folder not named", {"--convert", "absent.osc", "--folder"}, 2, "--folder"},
        // Without --convert too: no window opens for a wrong command line.
        {"unknown option", {"--bogus"}, 2, "kv-tarvex: unknown option '--bogus'\nusage: kv-tarvex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto run = Run_Window(c.Arguments, program.Path());
        EXPECT_EQ(run.Exit_Status, c.Status);
        EXPECT_NE(run.Err.find(c.Said), std::string::npos) << run.Err;
    }
}

#ifndef _WIN32
// Under a file-size limit the window's conversion fails with the reason, keeps the previous
// table and leaves no temporary file, as tarvex-cli does; no signal ends it.
TEST(Window_Command_Line, FileSizeLimitFailsTheConversionCleanly) {
    const Temp_Folder program;
    std::filesystem::copy_file(DATA_FOLDER "/KV_ECU.cfg", program / "KV_ECU.cfg");
    std::filesystem::copy_file(DATA_FOLDER "/sample.osc", program / "sample.osc");
    program.Write("kv-tarvex.ini", "Launch_Excel False {}\r\n");
    program.Write("sample.csv", "previous table");
    const auto run = test_support::Run_Process(
        "/bin/sh",
        {"-c", "ulimit -f 64 && exec \"$0\" -platform offscreen --convert sample.osc", KV_TARVEX},
        program.Path());
    EXPECT_EQ(run.Exit_Status, 1) << run.Err;
    EXPECT_NE(run.Err.find("File too large"), std::string::npos) << run.Err;
    EXPECT_EQ(test_support::Read_Bytes(program / "sample.csv"), "previous table");
    for (const auto& entry : std::filesystem::directory_iterator(program.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos)
            << entry.path();
    }
}
#endif

}  // namespace
