#ifndef _WIN32
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/Locale.h"
#include "tests/support/Held_Elsewhere.h"
#include "tests/support/Run_Process.h"
#include "tests/support/Temp_Folder.h"
#include "tests/support/Workbook_Check.h"

namespace {

using test_support::Process_Result;
using test_support::Read_Bytes;
using test_support::Temp_Folder;

const std::string Two_Channels =
    "[LOG]\r\nQuantity_GEN=2\r\n[GEN]\r\n"
    "1_Name=RPM\r\n1_Dim=Dim_RPM\r\n1_Prec=0\r\n1_Active=1\r\n"
    "2_Name=TempVap\r\n2_Dim=Dim_Degree\r\n2_Prec=1\r\n2_Active=1\r\n";

// The samples 850, 235, 870, 236.
const std::string Two_Frames("\x52\x03\xEB\x00\x66\x03\xEC\x00", 8);

const std::string Example_Table =
    "    ;R.P.M.,r;Vaporize;\r\n"
    "    ;pm;r temper;\r\n"
    "    ;;ature,\xB0"
    "C;\r\n"
    "    ;;;\r\n"
    "1   ;850;23,5;\r\n"
    "2   ;870;23,6;\r\n";

// The environment of every run: a fixed locale, so no test depends on the machine's.
Process_Result Tarvex(const std::vector<std::string>& arguments, const std::string& folder,
                      std::map<std::string, std::string> environment = {}) {
    environment.try_emplace("LC_ALL", "C");
    return test_support::Run_Process(TARVEX_CLI, arguments, folder, environment);
}

std::size_t Line_Count(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Tarvex_Cli, ConvertsTheBundledSample) {
    Temp_Folder work;
    std::filesystem::copy_file(DATA_FOLDER "/KV_ECU.cfg", work / "KV_ECU.cfg");
    std::filesystem::copy_file(DATA_FOLDER "/sample.osc", work / "sample.osc");
    const auto run = Tarvex({"convert", "-n", "sample.osc"}, work.Path());
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "sample.osc -> " + (work / "sample.csv") + "\n");
    EXPECT_EQ(run.Err, "");  // no progress bar when standard error is no terminal
    const std::string table = Read_Bytes(work / "sample.csv");
    EXPECT_EQ(table.rfind("File data Frequency =   5,sec  Date: ", 0), 0u) << table.substr(0, 80);
    // The header block, four title rows and one numbered row per frame.
    const auto frames = (std::filesystem::file_size(work / "sample.osc") - 96) / (14 * 2);
    EXPECT_EQ(Line_Count(table), 3 + 4 + frames);
    EXPECT_NE(table.find("\r\n" + std::to_string(frames) + " "), std::string::npos);
}

TEST(Tarvex_Cli, ReproducesTheExampleWithChosenSeparators) {
    Temp_Folder work;
    work.Write("KV_ECU.cfg", Two_Channels);
    work.Write("trip.osc", Two_Frames);
    const auto run =
        Tarvex({"convert", "--line-numbers", "-s", ";", "--decimal=,", "trip.osc"}, work.Path());
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_EQ(Read_Bytes(work / "trip.csv"), Example_Table);
}

#ifndef _WIN32
// Here each run's locale variables decide; Windows asks the system (see Tarvex_Sample).
TEST(Tarvex_Cli, SeparatorsFollowTheLocaleByDefault) {
    struct Case {
        const char* Locale;
        const char* First_Row;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", "850;23,5;\r\n"},
        {"en_US.UTF-8", "850 23.5 \r\n"},
        {"C", "850 23.5 \r\n"},
    };
    for (const auto& c : cases) {
        Temp_Folder work;
        work.Write("KV_ECU.cfg", Two_Channels);
        work.Write("trip.osc", Two_Frames);
        const auto run = Tarvex({"convert", "trip.osc"}, work.Path(), {{"LC_ALL", c.Locale}});
        ASSERT_EQ(run.Exit_Status, 0) << run.Err;
        const std::string table = Read_Bytes(work / "trip.csv");
        const auto titles_end = 4;
        std::size_t at = 0;
        for (int i = 0; i < titles_end; ++i) {
            at = table.find("\r\n", at) + 2;
        }
        EXPECT_EQ(table.substr(at, table.find("\r\n", at) + 2 - at), c.First_Row) << c.Locale;
    }
}
#endif

TEST(Tarvex_Cli, ConvertsSeveralRecordingsFromAnyFolderAndReportsEachFailure) {
    Temp_Folder work;
    Temp_Folder elsewhere;
    work.Write("KV_ECU.cfg", Two_Channels);
    std::filesystem::create_directory(work / "rec");
    work.Write("rec/a.osc", Two_Frames);
    elsewhere.Write("b.osc", Two_Frames);
    elsewhere.Write("short.osc", "\x01");
    const auto run = Tarvex({"convert", "-n", "-s", ";", "-d", ",", "rec/a.osc", "missing.osc",
                             elsewhere / "b.osc", elsewhere / "short.osc"},
                            work.Path());
    EXPECT_EQ(run.Exit_Status, 1);
    EXPECT_EQ(Read_Bytes(work / "rec/a.csv"), Example_Table);
    EXPECT_EQ(Read_Bytes(elsewhere / "b.csv"), Example_Table);
    // On Windows the "/" given is shown as the "\\" the program takes it for.
    EXPECT_EQ(run.Out, test_support::Native("rec/a.osc") + " -> " + (work / "rec/a.csv") + "\n" +
                           (elsewhere / "b.osc") + " -> " + (elsewhere / "b.csv") + "\n");
    EXPECT_EQ(run.Err, "tarvex-cli: " + (work / "missing.osc") +
                           ": cannot open the recording: No such file or directory\n"
                           "tarvex-cli: " +
                           (elsewhere / "short.osc") +
                           ": the recording ends before its first sample\n");
}

// A recording given by its full path in a folder named in scripts that no one code page holds
// together, converted in a working folder named so too (as a technician's user folder may be).
TEST(Tarvex_Cli, PathsInAnyScriptAreConverted) {
    Temp_Folder temp;
    for (const char* folder : {"Настройки Σ", "Записи Ивана Σ"}) {
        std::filesystem::create_directory(test_support::Fs_Path(temp / folder));
    }
    temp.Write("Настройки Σ/KV_ECU.cfg", Two_Channels);
    temp.Write("Записи Ивана Σ/поездка.osc", Two_Frames);
    const std::string recording = temp / "Записи Ивана Σ/поездка.osc";
    for (const std::string format : {"csv", "xlsx"}) {
        SCOPED_TRACE(format);
        const auto run = Tarvex({"convert", "-n", "-s", ";", "-d", ",", "-f", format, recording},
                                temp / "Настройки Σ");
        ASSERT_EQ(run.Exit_Status, 0) << run.Err;
        const std::string table = temp / ("Записи Ивана Σ/поездка." + format);
        EXPECT_EQ(run.Out, recording + " -> " + table + "\n");
        if (format == "csv") {
            EXPECT_EQ(Read_Bytes(table), Example_Table);
        } else {
            EXPECT_EQ(converter::Workbook_Fault(table), "");
        }
    }
    const auto missing = Tarvex({"convert", temp / "Записи Ивана Σ/нет.osc"}, temp / "Настройки Σ");
    EXPECT_EQ(missing.Err, "tarvex-cli: " + (temp / "Записи Ивана Σ/нет.osc") +
                               ": cannot open the recording: No such file or directory\n");
}

// --format xlsx gives a workbook beside the recording in place of the table; a build without
// the workbook library says so and writes nothing.
TEST(Tarvex_Cli, FormatChoosesTableOrWorkbook) {
    for (const auto& format : {"--format=xlsx", "-fXLSX", "--format=csv"}) {
        SCOPED_TRACE(format);
        Temp_Folder work;
        work.Write("KV_ECU.cfg", Two_Channels);
        work.Write("trip.osc", Two_Frames);
        const bool workbook = std::string(format) != "--format=csv";
        const std::string written = work / (workbook ? "trip.xlsx" : "trip.csv");
        const auto run = Tarvex({"convert", format, "trip.osc"}, work.Path());
        EXPECT_EQ(run.Exit_Status, 0) << run.Err;
        EXPECT_EQ(run.Out, "trip.osc -> " + written + "\n");
        EXPECT_EQ(Read_Bytes(written).substr(0, 4), workbook ? "PK\x03\x04" : "R.P.");
        if (workbook) {
            EXPECT_EQ(converter::Workbook_Fault(written), "");
        }
        EXPECT_NE(platform::File_Exists(work / "trip.csv"), workbook);
    }
}

// A recording cut inside a frame, or read with a configuration of other channels, is still
// converted (into a sound workbook) and the mismatch is said on standard error.
TEST(Tarvex_Cli, FrameMismatchIsConvertedAndSaid) {
    Temp_Folder work;
    std::filesystem::copy_file(DATA_FOLDER "/sample.osc", work / "sample.osc");
    std::string cfg = Read_Bytes(DATA_FOLDER "/KV_ECU.cfg");
    work.Write("KV_ECU.cfg", cfg);
    work.Write("cut.osc", Read_Bytes(work / "sample.osc").substr(0, 50000));
    // Converted, summed up and mapped alike: without the cut frame, said on standard error.
    const std::vector<std::vector<std::string>> commands = {
        {"convert", "-f", "xlsx"}, {"stats"}, {"map", "--x", "1", "--y", "2"}};
    for (const auto& command : commands) {
        for (const std::string recording : {"cut.osc", "sample.osc"}) {
            SCOPED_TRACE(command[0] + " " + recording);
            auto arguments = command;
            arguments.push_back(recording);
            const auto run = Tarvex(arguments, work.Path());
            EXPECT_EQ(run.Exit_Status, 0) << run.Err;
            if (command[0] == "convert") {
                const std::string workbook =
                    work / (recording.substr(0, recording.size() - 4) + ".xlsx");
                EXPECT_EQ(converter::Workbook_Fault(workbook), "");
            } else if (recording == "cut.osc") {
                EXPECT_NE(run.Out.find("rows 1 to 1782 (frames: 1782)"), std::string::npos)
                    << run.Out;
            }
            // 50000 bytes: 24952 samples after the header, 1782 frames of 14 and 4 samples.
            EXPECT_EQ(run.Err, recording == "cut.osc"
                                   ? "tarvex-cli: " + (work / "cut.osc") +
                                         ": the last frame holds 4 of 14 samples: the recording "
                                         "was cut short, or the configuration " +
                                         (work / "KV_ECU.cfg") + " does not match it\n"
                                   : "");
        }
    }
    // A channel fewer than the recording has: 84000 samples make 6461 frames of 13 and 7.
    cfg.replace(cfg.find("Quantity_GEN=14"), 15, "Quantity_GEN=13");
    work.Write("KV_ECU.cfg", cfg);
    const auto run = Tarvex({"convert", "sample.osc"}, work.Path());
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_NE(run.Err.find("the last frame holds 7 of 13 samples"), std::string::npos) << run.Err;
}

TEST(Tarvex_Cli, ConfigurationCanLiveElsewhere) {
    Temp_Folder work;
    Temp_Folder configs;
    configs.Write("two.cfg", Two_Channels);
    work.Write("trip.osc", Two_Frames);
    for (const std::string& config :
         {configs / "two.cfg", std::string("../") +
                                   std::filesystem::path(configs.Path()).filename().string() +
                                   "/two.cfg"}) {
        const auto run =
            Tarvex({"convert", "-n", "-s;", "-d,", "-c", config, "trip.osc"}, work.Path());
        EXPECT_EQ(run.Exit_Status, 0) << config << run.Err;
        EXPECT_EQ(Read_Bytes(work / "trip.csv"), Example_Table) << config;
    }
}

// --output puts the tables elsewhere; --time adds the seconds (5 Hz here) after the numbers.
TEST(Tarvex_Cli, OutputFolderAndTimeColumn) {
    Temp_Folder work;
    work.Write("KV_ECU.cfg", Two_Channels + "[CAP]\r\nLength=3\r\nFrequency=3\r\n");
    work.Write("trip.osc", std::string("  5\r\n\0", 6) + Two_Frames);  // three samples of header
    std::filesystem::create_directory(work / "out");
    const auto run =
        Tarvex({"convert", "-n", "-t", "-s;", "-d,", "--output=out", "trip.osc"}, work.Path());
    ASSERT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(work / "trip.csv"));
    const std::string table = Read_Bytes(work / "out/trip.csv");
    EXPECT_NE(table.find("    ;Time, s;R.P.M.,r;"), std::string::npos) << table;
    EXPECT_NE(table.find("1   ;0,0;850;23,5;\r\n2   ;0,2;870;23,6;\r\n"), std::string::npos)
        << table;
    EXPECT_EQ(Tarvex({"convert", "-o"}, work.Path()).Exit_Status, 2);
    EXPECT_EQ(Tarvex({"convert", "--time=1", "trip.osc"}, work.Path()).Exit_Status, 2);
}

#ifndef _WIN32
// A table on a volume mounted read-only is not "already open": the message says why it cannot
// be written. The volume is made for real, in a mount namespace of its own (root only).
TEST(Tarvex_Cli, ReadOnlyVolumeIsSaid) {
    Temp_Folder work;
    work.Write("KV_ECU.cfg", Two_Channels);
    work.Write("trip.osc", Two_Frames);
    work.Write("trip.csv", "previous table");
    const std::string script =
        "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" "
        "|| exit 77; cd \"$1\" && exec \"$2\" convert trip.osc";
    const auto run = test_support::Run_Process(
        "/usr/bin/unshare", {"-m", "/bin/sh", "-c", script, "sh", work.Path(), TARVEX_CLI},
        work.Path(), {{"LC_ALL", "C"}});
    if (run.Exit_Status == 77 || run.Err.find("unshare:") != std::string::npos) {
        GTEST_SKIP() << "no read-only mount here: " << run.Err;
    }
    EXPECT_EQ(run.Exit_Status, 1);
    EXPECT_EQ(run.Err, "tarvex-cli: " + (work / "trip.csv") +
                           ": the volume is read-only, so the table cannot be written there\n");
    EXPECT_EQ(Read_Bytes(work / "trip.csv"), "previous table");
}
#endif

TEST(Tarvex_Cli, RefusalsGoToStandardErrorAsOneLine) {
    struct Case {
        const char* What;
        std::string Config;  // empty: none
        std::string Recording;
        bool Table_Read_Only;
        std::string Error;  // after "tarvex-cli: " and the folder
    };
    const std::string header = "abc" + std::string(45, ' ') + "\r\n" + std::string(46, '\0');
    const Case cases[] = {
        {"configuration missing", "", Two_Frames, false, "/KV_ECU.cfg: no such file"},
        {"no parameters", "[LOG]\r\nQuantity_GEN=0\r\n", Two_Frames, false,
         "/KV_ECU.cfg: the configuration has no parameters"},
        {"invalid parameter count", "[LOG]\r\nQuantity_GEN=99999\r\n", Two_Frames, false,
         "/KV_ECU.cfg: invalid configuration: \"Quantity_GEN\" is 99999, more than 10000"},
        {"table open elsewhere", Two_Channels, Two_Frames, true, ""},
        {"bad frequency", Two_Channels + "[CAP]\r\nLength=48\r\n", header + Two_Frames, false,
         "/trip.osc: the frequency field \"abc\" is not a whole number"},
        {"blank frequency", Two_Channels + "[CAP]\r\nLength=48\r\n",
         std::string(48, ' ') + "\r\n" + std::string(46, '\0') + Two_Frames, false,
         "/trip.osc: the frequency field \"   \" is not a whole number"},
    };
    for (const auto& c : cases) {
        Temp_Folder work;
        if (!c.Config.empty()) {
            work.Write("KV_ECU.cfg", c.Config);
        }
        work.Write("trip.osc", c.Recording);
        if (c.Table_Read_Only) {
            work.Write("trip.csv", "kept");
            std::filesystem::permissions(work / "trip.csv", std::filesystem::perms::owner_read);
        }
        const auto run = Tarvex({"convert", "trip.osc"}, work.Path());
        EXPECT_EQ(run.Exit_Status, 1) << c.What;
        EXPECT_EQ(run.Out, "") << c.What;
        const std::string expected =
            c.Table_Read_Only
                ? "tarvex-cli: File is already open. To make the conversion necessary "
                  "to close the file \"trip.csv\"\n"
                : "tarvex-cli: " + work.Path() + test_support::Native(c.Error) + "\n";
        EXPECT_EQ(run.Err, expected) << c.What;
        if (c.Table_Read_Only) {
            EXPECT_EQ(Read_Bytes(work / "trip.csv"), "kept");
            continue;
        }
        // The recording's own refusals are the same for stats and map: one rule for all.
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"stats", "trip.osc"},
              std::vector<std::string>{"map", "--x", "1", "--y", "1", "trip.osc"}}) {
            const auto other = Tarvex(command, work.Path());
            EXPECT_EQ(other.Exit_Status, 1) << c.What << ", " << command[0];
            EXPECT_EQ(other.Out, "") << c.What << ", " << command[0];
            EXPECT_EQ(other.Err, expected) << c.What << ", " << command[0];
        }
    }
}

#ifndef _WIN32
// POSIX systems: the file size limit, signals, pipes and devices.
// A rewrite that cannot finish (here the file size limit, as on a full disk) is reported and
// leaves the previous table whole, not a truncated one; the program is not ended by SIGXFSZ.
TEST(Tarvex_Cli, FailedRewriteKeepsThePreviousTable) {
    Temp_Folder work;
    work.Write("KV_ECU.cfg", Two_Channels);
    std::string frames;
    for (int i = 0; i < 2000; ++i) {
        frames += Two_Frames;
    }
    work.Write("trip.osc", frames);
    work.Write("trip.csv", "the previous, complete table");
    const auto run = test_support::Run_Process(TARVEX_CLI, {"convert", "trip.osc"}, work.Path(),
                                               {{"LC_ALL", "C"}}, 4096);
    EXPECT_EQ(run.Exit_Status, 1);
    EXPECT_EQ(run.Err,
              "tarvex-cli: " + (work / "trip.csv") + ": cannot write the table: File too large\n");
    EXPECT_EQ(Read_Bytes(work / "trip.csv"), "the previous, complete table");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work.Path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"KV_ECU.cfg", "trip.csv", "trip.osc"}));
}

// A workbook that cannot be written whole (the file size limit, anywhere from its first bytes to
// its last) is refused with the system's reason, in one line, and the previous workbook stays.
TEST(Tarvex_Cli, WorkbookCutByTheSizeLimitKeepsThePreviousOne) {
    Temp_Folder work;
    std::filesystem::copy_file(DATA_FOLDER "/KV_ECU.cfg", work / "KV_ECU.cfg");
    std::filesystem::copy_file(DATA_FOLDER "/sample.osc", work / "sample.osc");
    ASSERT_EQ(Tarvex({"convert", "--format", "xlsx", "sample.osc"}, work.Path()).Exit_Status, 0);
    EXPECT_EQ(converter::Workbook_Fault(work / "sample.xlsx"), "");
    const auto size = static_cast<long long>(std::filesystem::file_size(work / "sample.xlsx"));
    for (const long long limit : {1LL << 10, 64LL << 10, size / 2, size - 1}) {
        SCOPED_TRACE(limit);
        work.Write("sample.xlsx", "the previous workbook");
        const auto run =
            test_support::Run_Process(TARVEX_CLI, {"convert", "--format", "xlsx", "sample.osc"},
                                      work.Path(), {{"LC_ALL", "C"}}, limit);
        EXPECT_EQ(run.Exit_Status, 1);
        EXPECT_EQ(run.Err, "tarvex-cli: " + (work / "sample.xlsx") +
                               ": cannot write the workbook: File too large\n");
        EXPECT_EQ(Read_Bytes(work / "sample.xlsx"), "the previous workbook");
    }
    // A long recording is cut while its rows are still being deflated on the second thread.
    std::string long_recording(std::filesystem::file_size(work / "sample.osc") * 40, '\0');
    std::uint32_t bits = 12345;
    for (char& byte : long_recording) {
        bits = bits * 1103515245U + 12345U;
        byte = static_cast<char>(bits >> 24);
    }
    work.Write("long.osc", Read_Bytes(work / "sample.osc").substr(0, 96) + long_recording);
    work.Write("long.xlsx", "the previous workbook");
    const auto cut =
        test_support::Run_Process(TARVEX_CLI, {"convert", "--format", "xlsx", "long.osc"},
                                  work.Path(), {{"LC_ALL", "C"}}, 2LL << 20);
    EXPECT_EQ(cut.Exit_Status, 1);
    EXPECT_EQ(cut.Err, "tarvex-cli: " + (work / "long.xlsx") +
                           ": cannot write the workbook: File too large\n");
    EXPECT_EQ(Read_Bytes(work / "long.xlsx"), "the previous workbook");
    std::filesystem::remove(work / "long.osc");
    std::filesystem::remove(work / "long.xlsx");

    const auto whole = Tarvex({"convert", "--format", "xlsx", "sample.osc"}, work.Path());
    EXPECT_EQ(whole.Exit_Status, 0) << whole.Err;
    EXPECT_EQ(converter::Workbook_Fault(work / "sample.xlsx"), "");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work.Path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"KV_ECU.cfg", "sample.osc", "sample.xlsx"}));
}

// The names in the folder that begin with a table's name and are not the table.
std::vector<std::string> Temporaries_Of(const Temp_Folder& work, const std::string& table) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(table + ".", 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

// Starts a conversion of a large recording and ends it with the signal once the new table has
// begun beside the old one; gives how it ended.
int Signalled_Conversion(const Temp_Folder& work, int signal_number) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(work.Path().c_str()) != 0) {
            ::_exit(127);
        }
        // A suite started with a signal ignored (nohup, a background job) hands that on: the
        // conversion must meet the signal as a terminal's user sends it.
        ::signal(signal_number == SIGKILL ? SIGTERM : signal_number, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execl(TARVEX_CLI, TARVEX_CLI, "convert", "trip.osc", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    bool begun = false;
    for (int i = 0; i < 2000 && !begun; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(work.Path())) {
            const std::string name = entry.path().filename().string();
            begun = begun || (name.rfind("trip.csv.part-", 0) == 0 && entry.file_size() > 0);
        }
        if (!begun) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ::kill(child, signal_number);
    int status = 0;
    ::waitpid(child, &status, 0);
    return begun ? status : -1;
}

// A conversion ended part way leaves the previous table, not a half-written one. Ended by
// SIGTERM, SIGHUP or SIGINT it removes its temporary file; killed, it cannot, and the next
// conversion of the table removes what it left.
TEST(Tarvex_Cli, EndedConversionKeepsThePreviousTableAndLeavesNoTemporaryFile) {
    Temp_Folder work;
    work.Write("KV_ECU.cfg", Two_Channels);
    std::string frames;
    frames.reserve(Two_Frames.size() << 22);
    for (int i = 0; i < (1 << 22); ++i) {
        frames += Two_Frames;  // 32 MiB, many times what one write of the table holds
    }
    work.Write("trip.osc", frames);
    work.Write("trip.csv", "the previous, complete table");
    work.Write("trip.csv.backup", "the technician's own copy");  // never taken for a leftover
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal_number);
        const int status = Signalled_Conversion(work, signal_number);
        ASSERT_NE(status, -1) << "the table was not begun";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the conversion ended before the signal";
        EXPECT_EQ(WTERMSIG(status), signal_number);
        EXPECT_EQ(Read_Bytes(work / "trip.csv"), "the previous, complete table");
        const auto left = Temporaries_Of(work, "trip.csv");
        EXPECT_EQ(left.size(), signal_number == SIGKILL ? 2u : 1u);
    }
    // A temporary file another conversion still writes (it holds a lock) is not a leftover.
    const std::string busy = work.Write("trip.csv.part-Busy01", "being written");
    const test_support::Held_Elsewhere held(busy);
    work.Write("trip.osc", Two_Frames);
    const auto run = Tarvex({"convert", "trip.osc"}, work.Path());
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    std::vector<std::string> left = Temporaries_Of(work, "trip.csv");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"trip.csv.backup", "trip.csv.part-Busy01"}));
}

// A pipe would block the reader for ever and a device never end: both are refused at once.
TEST(Tarvex_Cli, InputsThatAreNoRegularFilesAreRefused) {
    Temp_Folder work;
    work.Write("KV_ECU.cfg", Two_Channels);
    ASSERT_EQ(::mkfifo((work / "pipe.osc").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((work / "pipe.cfg").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (work / "zero.osc").c_str()), 0);
    struct Case {
        std::vector<std::string> Arguments;
        std::string Error;
    };
    const std::vector<Case> cases = {
        {{"convert", "pipe.osc"},
         work / "pipe.osc" + ": cannot open the recording: not a regular file"},
        {{"convert", "zero.osc"},
         work / "zero.osc" + ": cannot open the recording: not a regular file"},
        {{"convert", "-c", "pipe.cfg", "pipe.osc"},
         work / "pipe.cfg" + ": cannot read the configuration: not a regular file"},
    };
    for (const auto& c : cases) {
        const auto run = Tarvex(c.Arguments, work.Path());
        EXPECT_EQ(run.Exit_Status, 1) << c.Error;
        EXPECT_EQ(run.Err, "tarvex-cli: " + c.Error + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(work / "pipe.csv"));
    EXPECT_FALSE(std::filesystem::exists(work / "zero.csv"));
}
#endif

// Texts of the language's code page reach a UTF-8 terminal as UTF-8, and header bytes of a
// recording never reach it raw; names are found in any letter case, as on Windows.
TEST(Tarvex_Cli, MessagesAreShownAsUTF8WithControlBytesEscaped) {
    Temp_Folder work;
    work.Write("kv_ecu.CFG", Two_Channels + "[CAP]\r\nLength=48\r\n");
    work.Write("Russian.lng", Read_Bytes(std::string(DATA_FOLDER) + "/Russian.lng"));
    work.Write("trip.osc", Two_Frames);
    work.Write("trip.csv", "kept");
    std::filesystem::permissions(work / "trip.csv", std::filesystem::perms::owner_read);
    auto run = Tarvex({"convert", "-c", "KV_ECU.cfg", "-l", "russian", "trip.osc"}, work.Path());
    EXPECT_EQ(run.Exit_Status, 1);
    EXPECT_EQ(run.Err,
              // The source is UTF-8, and so are its narrow literals.
              "tarvex-cli: Файл уже открыт. Для выполнения конвертации необходимо закрыть файл "
              "\"trip.csv\"\n");

    test_support::Set_Read_Only(work / "trip.csv", false);
    std::filesystem::remove(work / "trip.csv");
    work.Write("trip.osc", std::string("\x1b[2", 3) + std::string(45, ' ') + "\r\n" +
                               std::string(46, '\0') + Two_Frames);
    run = Tarvex({"convert", "-c", "KV_ECU.cfg", "trip.osc"}, work.Path());
    EXPECT_EQ(run.Exit_Status, 1);
    EXPECT_EQ(run.Err, "tarvex-cli: " + (work / "trip.osc") +
                           ": the frequency field \"\\x1b[2\" is not a whole number\n");
}

TEST(Tarvex_Cli, UsageErrorsExitWithTwo) {
    Temp_Folder work;
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"trip.osc"},
        {"convert"},
        {"convert", "--bogus", "trip.osc"},
        {"convert", "-s"},
        {"convert", "-s", "ab", "trip.osc"},
        {"convert", "--decimal=", "trip.osc"},
        {"convert", "-c"},
        {"convert", "--open=yes", "trip.osc"},
        {"convert", "--format", "ods", "trip.osc"},
        {"convert", "trip.osc", "-f"},
        {"stats"},
        {"stats", "--rows", "0-3", "trip.osc"},
        {"stats", "--rows", "3-1", "trip.osc"},
        {"stats", "--rows=2", "trip.osc"},
        {"stats", "--rows", "1-x", "trip.osc"},
        {"stats", "-f", "xlsx", "trip.osc"},
        {"convert", "--rows", "1-2", "trip.osc"},
        {"map", "--x", "1", "trip.osc"},
        {"map", "--x", "1", "--y", "0", "trip.osc"},
        {"map", "--x", "1", "--y", "2", "--ratio", "2", "trip.osc"},
        {"map", "--x", "1", "--y", "2", "trip.osc", "other.osc"},
        {"map", "--x", "1", "--y", "2", "-n", "trip.osc"},
        {"stats", "--x", "1", "trip.osc"},
    };
    for (const auto& arguments : cases) {
        const auto run = Tarvex(arguments, work.Path());
        EXPECT_EQ(run.Exit_Status, 2) << ::testing::PrintToString(arguments);
        EXPECT_EQ(run.Err.rfind("tarvex-cli: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find("--help"), std::string::npos);
        EXPECT_EQ(run.Out, "");
    }

    // Those only the configuration tells, in the words of the language asked for.
    work.Write("KV_ECU.cfg", Two_Channels);
    work.Write("trip.osc", Two_Frames);
    std::filesystem::copy_file(DATA_FOLDER "/Russian.lng", work / "Russian.lng");
    struct Case {
        std::vector<std::string> Arguments;
        std::string Error;
    };
    const Case late_cases[] = {
        {{"map", "--x", "3", "--y", "2", "trip.osc"},
         "tarvex-cli: channel 3: the configuration " + (work / "KV_ECU.cfg") +
             " has 2 channels\nTry 'tarvex-cli --help'.\n"},
        {{"map", "--x", "1", "--y", "2", "--ratio", "1/9", "trip.osc"},
         "tarvex-cli: channel 9: the configuration " + (work / "KV_ECU.cfg") +
             " has 2 channels\nTry 'tarvex-cli --help'.\n"},
        {{"map", "--x", "1", "--y", "2", "--x-bins", "5,1", "trip.osc"},
         "tarvex-cli: --x-bins '5,1': 2 to 1001 numbers, each greater than the one before\n"
         "Try 'tarvex-cli --help'.\n"},
        {{"map", "-l", "Russian", "--x", "1", "--y", "2", "--y-bins", "x", "trip.osc"},
         "tarvex-cli: --y-bins «x»: от 2 до 1001 чисел, каждое больше предыдущего\n"
         "Справка: «tarvex-cli --help».\n"},
    };
    for (const Case& c : late_cases) {
        const auto run = Tarvex(c.Arguments, work.Path());
        EXPECT_EQ(run.Exit_Status, 2) << ::testing::PrintToString(c.Arguments);
        EXPECT_EQ(run.Err, c.Error);
        EXPECT_EQ(run.Out, "");
    }
}

TEST(Tarvex_Cli, HelpAndVersion) {
    Temp_Folder work;
    const auto help = Tarvex({"--help"}, work.Path());
    EXPECT_EQ(help.Exit_Status, 0);
    EXPECT_NE(help.Out.find("tarvex-cli convert [options] RECORDING..."), std::string::npos);
    EXPECT_NE(help.Out.find("--line-numbers"), std::string::npos);
    const auto short_help = Tarvex({"convert", "-h"}, work.Path());
    EXPECT_EQ(short_help.Out, help.Out);
    const auto version = Tarvex({"--version"}, work.Path());
    EXPECT_EQ(version.Exit_Status, 0);
    EXPECT_EQ(version.Out, "tarvex-cli 1.05\n");
}

// stats: a line per active channel, in columns for the eye or joined by the separator with the
// recording first; a range of rows; rows the recording does not have are an error naming it.
TEST(Tarvex_Cli, StatsOfRecordingsAndRanges) {
    Temp_Folder work;
    work.Write("KV_ECU.cfg", Two_Channels);
    work.Write("trip.osc", Two_Frames);
    auto run = Tarvex({"stats", "-s;", "-d,", "trip.osc", "trip.osc"}, work.Path());
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    const std::string lines =
        "trip.osc;1;2;R.P.M.,rpm;850;1;870;2;860;10\n"
        "trip.osc;1;2;Vaporizer temperature,\xC2\xB0"
        "C;23,5;1;23,6;2;23,6;0,1\n";
    EXPECT_EQ(run.Out,
              "Recording;First row;Last row;Channel;Least;Row;Greatest;Row;Mean;Deviation\n" +
                  lines + lines);

    run = Tarvex({"stats", "-d.", "--rows", "2-9", "trip.osc"}, work.Path());
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_EQ(run.Out,
              "trip.osc: rows 2 to 2 (frames: 1)\n"
              "Channel                   Least  Row  Greatest  Row  Mean  Deviation\n"
              "R.P.M.,rpm                  870    2       870    2   870          0\n"
              "Vaporizer temperature,\xC2\xB0"
              "C   23.6    2      23.6    2  23.6        0.0\n");

    run = Tarvex({"stats", "--rows", "3-4", "trip.osc"}, work.Path());
    EXPECT_EQ(run.Exit_Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "tarvex-cli: " + (work / "trip.osc") +
                           ": rows 3 to 4 are past the recording's 2 rows\n");
}

// map: Z's mean over X by Y bins (an edge in the bin above it, the last edge in the last bin),
// then the frames; saved as a workbook a strict reader takes; channels and edges it cannot use
// are said.
TEST(Tarvex_Cli, MapOfARecording) {
    Temp_Folder work;
    work.Write("KV_ECU.cfg", Two_Channels);
    // (850, 23.5), (870, 23.6), (1500, 30.0), (2000, 25.0)
    work.Write("trip.osc", std::string("\x52\x03\xEB\x00\x66\x03\xEC\x00"
                                       "\xDC\x05\x2C\x01\xD0\x07\xFA\x00",
                                       16));
    const std::vector<std::string> map = {
        "map",      "--x",           "1",        "--y",      "2",   "--z", "2",
        "--x-bins", "800,1000,2000", "--y-bins", "20,25,30", "-s;", "-d,"};
    auto arguments = map;
    arguments.push_back("trip.osc");
    auto run = Tarvex(arguments, work.Path());
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_EQ(run.Out,
              "trip.osc: rows 1 to 4 (frames: 4); Mean: Vaporizer temperature,\xC2\xB0"
              "C\n"
              "Vaporizer temperature,\xC2\xB0"
              "C \\ R.P.M.,rpm;800-1000;1000-2000\n"
              "20,0-25,0;23,6;\n"
              "25,0-30,0;;27,5\n"
              "\n"
              "Frames;800-1000;1000-2000\n"
              "20,0-25,0;2;0\n"
              "25,0-30,0;0;2\n");

    arguments = map;
    arguments.insert(arguments.end(), {"--save", "map.xlsx", "trip.osc"});
    run = Tarvex(arguments, work.Path());
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_EQ(converter::Workbook_Fault(work / "map.xlsx"), "");

    // Without edges, round ones over the values.
    run = Tarvex({"map", "--x", "1", "--y", "2", "-s;", "trip.osc"}, work.Path());
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_NE(run.Out.find(";800-900;900-1000;"), std::string::npos) << run.Out;
}

// stats --save and map --save write as a conversion does: a file another program holds is refused
// in its words (the lock file's advice on a line of its own) and kept byte for byte; a .csv in
// the code page unless a name needs UTF-8.
TEST(Tarvex_Cli, SavedStatisticsAndMapsFollowTheConversionsRules) {
    Temp_Folder work;
    work.Write("KV_ECU.cfg", Two_Channels);
    work.Write("trip.osc", Two_Frames);
    const std::vector<std::vector<std::string>> commands = {
        {"stats", "-s;", "-d,", "--save"}, {"map", "--x", "1", "--y", "2", "-s;", "--save"}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0]);
        for (const std::string name : {"saved.csv", "saved.xlsx"}) {
            auto arguments = command;
            arguments.insert(arguments.end(), {name, "trip.osc"});
            auto run = Tarvex(arguments, work.Path());
            EXPECT_EQ(run.Exit_Status, 0) << run.Err;
            EXPECT_EQ(run.Err, "");
            if (name == "saved.xlsx") {
                EXPECT_EQ(converter::Workbook_Fault(work / name), "");
            }

            work.Write(name, "previous table");
            {
                const test_support::Held_Elsewhere held(work / name);
                run = Tarvex(arguments, work.Path());
            }
            EXPECT_EQ(run.Exit_Status, 1);
            EXPECT_EQ(run.Err,
                      "tarvex-cli: File is already open. To make the conversion "
                      "necessary to close the file \"" +
                          name + "\"\n");
            EXPECT_EQ(Read_Bytes(work / name), "previous table");

            const std::string lock = platform::Office_Lock_File_Path(work / name);
            platform::Replace_File(lock, "someone");
            run = Tarvex(arguments, work.Path());
            std::filesystem::remove(lock);
            EXPECT_EQ(run.Exit_Status, 1);
            EXPECT_EQ(run.Err,
                      "tarvex-cli: File is already open. To make the conversion "
                      "necessary to close the file \"" +
                          name + "\"\nThe lock file " + lock +
                          " says it is open. Close the program that has the "
                          "table open; if none has, delete that file.\n");
            EXPECT_EQ(Read_Bytes(work / name), "previous table");
        }
    }
    auto run = Tarvex({"stats", "-s;", "-d,", "--save", "saved.csv", "trip.osc"}, work.Path());
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_EQ(Read_Bytes(work / "saved.csv"),
              "Recording;First row;Last row;Channel;Least;Row;Greatest;Row;Mean;Deviation\r\n"
              "trip.osc;1;2;R.P.M.,rpm;850;1;870;2;860;10\r\n"
              "trip.osc;1;2;Vaporizer temperature,\xB0"
              "C;23,5;1;23,6;2;23,6;0,1\r\n");
    // A name the code page cannot hold: the file is UTF-8, the name whole.
    work.Write("поездка.osc", Two_Frames);
    run = Tarvex({"stats", "-s;", "-d,", "--save", "saved.csv", "поездка.osc"}, work.Path());
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_EQ(Read_Bytes(work / "saved.csv").substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(Read_Bytes(work / "saved.csv").find("\r\nпоездка.osc;1;2;R.P.M.,rpm;850;"),
              std::string::npos);
    EXPECT_NE(Read_Bytes(work / "saved.csv")
                  .find(";Vaporizer temperature,\xC2\xB0"
                        "C;"),
              std::string::npos);
}

TEST(Tarvex_Cli, LanguageFileGivesCaptions) {
    Temp_Folder work;
    work.Write("KV_ECU.cfg", Two_Channels);
    work.Write("trip.osc", Two_Frames);
    work.Write("Test.lng", "Single_Byte_Character 1\r\nRPM Speed\r\nDim_RPM 1/min\r\n");
    auto run = Tarvex({"convert", "-s;", "-l", "Test", "trip.osc"}, work.Path());
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_EQ(Read_Bytes(work / "trip.csv").substr(0, 20), "Speed,1/;Vaporize;\r\n");

    run = Tarvex({"convert", "-s;", "-l", "Klingon", "trip.osc"}, work.Path());
    EXPECT_EQ(run.Exit_Status, 0);
    EXPECT_EQ(run.Err, "tarvex-cli: " + (work / "Klingon.lng") +
                           ": no such language file, built-in English texts used\n");
    EXPECT_EQ(Read_Bytes(work / "trip.csv").substr(0, 20), "R.P.M.,r;Vaporize;\r\n");
}

// The bundled sample gives the same bytes on every system: the table of the system's language
// (a Russian system separates cells with ";" and decimals with ","). Run once more in an English
// and a Russian locale by CTest; the locale is inherited, not set here.
TEST(Tarvex_Sample, TableOfTheSystemLanguageIsTheSameOnEverySystem) {
    Temp_Folder work;
    std::filesystem::copy_file(DATA_FOLDER "/KV_ECU.cfg", work / "KV_ECU.cfg");
    std::filesystem::copy_file(DATA_FOLDER "/sample.osc", work / "sample.osc");
    const auto run =
        test_support::Run_Process(TARVEX_CLI, {"convert", "-n", "sample.osc"}, work.Path());
    ASSERT_EQ(run.Exit_Status, 0) << run.Err;
    const bool russian = platform::Get_System_Language().Id == 0x0419;
    const std::string golden =
        std::string(GOLDEN_FOLDER) + (russian ? "/sample-russian.csv" : "/sample-english.csv");
    EXPECT_TRUE(Read_Bytes(work / "sample.csv") == Read_Bytes(golden)) << "differs from " << golden;
}

#ifndef _WIN32
// POSIX systems: a pseudo-terminal, and xdg-open found on PATH.
// Runs tarvex-cli with its standard error on a terminal and gives what the terminal showed.
std::string Run_On_Terminal(const std::vector<std::string>& arguments, const std::string& folder) {
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) {
            ::_exit(127);
        }
        std::vector<std::string> texts{TARVEX_CLI};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& text : texts) {
            argv.push_back(text.data());
        }
        argv.push_back(nullptr);
        ::setenv("LC_ALL", "C", 1);
        ::execv(TARVEX_CLI, argv.data());
        ::_exit(127);
    }
    std::string shown;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got <= 0) {
            break;  // the program ended and closed the terminal
        }
        shown.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(terminal);
    int status = 0;
    ::waitpid(child, &status, 0);
    return shown;
}

TEST(Tarvex_Cli, ShowsProgressOnATerminal) {
    Temp_Folder work;
    std::filesystem::copy_file(DATA_FOLDER "/KV_ECU.cfg", work / "KV_ECU.cfg");
    std::filesystem::copy_file(DATA_FOLDER "/sample.osc", work / "sample.osc");
    const std::string shown = Run_On_Terminal({"convert", "sample.osc"}, work.Path());
    EXPECT_NE(shown.find("sample.osc ["), std::string::npos) << shown;
    EXPECT_NE(shown.find(" 99%"), std::string::npos) << shown;  // the header counts as rows
    EXPECT_NE(shown.find("\r\033[K"), std::string::npos);       // the bar is cleared at the end
    EXPECT_NE(shown.find("sample.osc -> "), std::string::npos);
}

TEST(Tarvex_Cli, OpenHandsEachTableToTheDesktop) {
    Temp_Folder work;
    Temp_Folder bin;
    work.Write("KV_ECU.cfg", Two_Channels);
    work.Write("trip.osc", Two_Frames);
    const std::string opener = bin.Write("xdg-open", "#!/bin/sh\necho \"$1\" >> \"$OPENED_LOG\"\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const std::string log = bin / "opened.log";
    const std::string path = bin.Path() + ":" + std::string(std::getenv("PATH"));
    const auto run = Tarvex({"convert", "--open", "trip.osc"}, work.Path(),
                            {{"PATH", path}, {"OPENED_LOG", log}});
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    // The opener runs on its own after tarvex-cli has ended.
    for (int i = 0; i < 500 && !platform::File_Exists(log); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (int i = 0; i < 100 && Read_Bytes(log).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(Read_Bytes(log), (work / "trip.csv") + "\n");
}
#endif

}  // namespace
