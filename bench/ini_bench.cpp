// ini_bench: times the reading of large INI files. A profile used to be parsed again for every
// key, so a configuration of 10,000 channels took 24 s to load and a recovery point of 10,000
// files 15 s to show; now the time must grow with the file's size, not its square.
//
//   ini_bench [--runs N]
//
// In a fresh temporary folder under $TMPDIR (else /tmp), for N = 1,000, 2,500, 5,000 and
// 10,000 entries, it writes
//   - a configuration of N channels, timed by Load_CFG and by Save_CFG;
//   - a suite of one application whose recovery point lists N files, timed by showing the point
//     (Select_Point), and whose register names N points, timed by returning one file to a
//     point (Return_To_Point). Every registered point is the chosen one, which already holds
//     the file, so the return makes no copy per entry: it reads the register and looks for the
//     file in each point.
// Each time is the best of N runs (default 7). A series passes when its time per entry at the
// largest N is under twice that at the smallest; a reader that parses the whole file for every
// key gives about ten times.
//
// Exit status: 0 when every series passes, 1 when one does not, 2 when the benchmark could not
// run. The folder is removed at the end.

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "converter/core/configuration/Configuration.h"
#include "converter/core/settings/Settings_File.h"
#include "manager/core/Archive_Names.h"
#include "manager/core/Point_Return.h"
#include "manager/core/Process_Service.h"
#include "manager/core/Suite_Start.h"
#include "manager/view/App_Panel.h"
#include "manager/view/Manager_State.h"
#include "platform/Files.h"
#include "platform/Profile_File.h"
#include "tests/manager/support/Manager_Fixture.h"

namespace {

constexpr int Entry_Counts[] = {1000, 2500, 5000, 10000};
constexpr int Default_Runs = 7;
constexpr int Max_Runs = 100;
constexpr double Target_Ratio = 2.0;

// The figures before the profile was indexed, at 10,000 entries.
constexpr double Old_Load_Seconds = 24.0;
constexpr double Old_Listing_Seconds = 15.0;

const std::string List_Point = "2012.05.31 14-05-09";  // lists N files
const std::string Back_Point = "2012.06.01 09-00-00";  // the return's point, holds file1.ini
const platform::Local_Date_Time Return_Moment{2026, 12, 15, 13, 45, 7};
const std::string Return_Stamp = manager::Recovery_Stamp(Return_Moment);

class Bench_Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

void Expect(bool condition, const std::string& what) {
    if (!condition) {
        throw Bench_Error(what);
    }
}

class Temp_Folder {
  public:
    Temp_Folder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/ini_bench.XXXXXX";
        Expect(::mkdtemp(pattern.data()) != nullptr, "cannot make a folder like " + pattern);
        Path_ = pattern;
    }
    Temp_Folder(const Temp_Folder&) = delete;
    Temp_Folder& operator=(const Temp_Folder&) = delete;
    ~Temp_Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path_, ignored);
    }

    const std::string& Path() const { return Path_; }

  private:
    std::string Path_;
};

// The best time of the runs; prepare, when given, runs before each and is not timed.
double Best_Of(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        if (prepare) {
            prepare();
        }
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

double Best_Of(int runs, const std::function<void()>& work) {
    return Best_Of(runs, nullptr, work);
}

struct Sample {
    int Entries = 0;
    std::int64_t Bytes = 0;
    double Seconds = 0.0;
    double Per_Entry_Us() const { return Seconds * 1e6 / Entries; }
};

struct Series {
    std::string Title;
    double Old_Seconds = 0.0;  // at the largest N; 0 when there is no old figure
    std::vector<Sample> Samples;
};

// ---------------------------------------------------------------------------------------------
// Configuration

// Like data/KV_ECU.cfg, with CR LF line ends as Save_CFG writes them.
std::string Configuration_Text(int channels) {
    static const char* const Names[] = {"RPM", "Gas", "TempVap", "PressDiff", "Lambda", "TPS"};
    static const char* const Dims[] = {"Dim_RPM", "Dim_MS", "Dim_Degree", "Dim_Bar", "Dim_Volt"};
    std::string text = "[LOG]\r\nQuantity_GEN=" + std::to_string(channels) + "\r\n[GEN]\r\n";
    for (int n = 1; n <= channels; ++n) {
        const std::string key = std::to_string(n);
        text += key + "_Name=" + Names[n % 6] + "\r\n";
        text += key + "_Dim=" + Dims[n % 5] + "\r\n";
        text += key + "_Prec=" + std::to_string(n % 4) + "\r\n";
        text += key + "_Active=" + (n % 7 == 0 ? "0" : "1") + "\r\n";
    }
    text +=
        "[CAP]\r\nLength=48\r\nFrequency=3\r\nFile_Date=10\r\nFile_Time=5\r\nECU_Name=16\r\n"
        "ECU_Date=10\r\nECU_Version=4\r\n";
    return text;
}

void Time_Configuration(const std::string& folder, int channels, int runs, Series& load,
                        Series& save) {
    const std::string name = "bench" + std::to_string(channels) + ".cfg";
    const std::string path = folder + "/" + name;
    const std::string text = Configuration_Text(channels);
    platform::Replace_File(path, text);

    converter::Converter_State state = converter::Make_Converter_State(folder, "bench");
    state.Settings.File_CFG_Name = name;
    state.Settings.Language = "English";  // built-in texts: no language file is read
    const auto bytes = static_cast<std::int64_t>(text.size());

    const double load_seconds = Best_Of(runs, [&] { converter::Load_CFG(state); });
    Expect(state.Config_Records.size() == static_cast<std::size_t>(channels),
           path + ": loaded " + std::to_string(state.Config_Records.size()) + " channels");
    load.Samples.push_back({channels, bytes, load_seconds});

    const double save_seconds = Best_Of(runs, [&] { converter::Save_CFG(state); });
    Expect(platform::Read_Whole_File(path) == text, path + ": saved other bytes than it read");
    save.Samples.push_back({channels, bytes, save_seconds});
}

// ---------------------------------------------------------------------------------------------
// Recovery points

// A suite of one application, Tool, under base: Install.ini, Manager/, Tool/Tool.exe and the
// data folder whose file1.ini the return puts back.
struct Manager_Suite {
    std::string Base;
    std::string Data;
    std::string Rec;  // the application's recovery folder, with its separator
};

Manager_Suite Write_Suite(const std::string& base, int entries) {
    Manager_Suite suite{base, base + "/Data", base + "/Tool/History/Recovery/"};
    for (const std::string& folder :
         {base, base + "/Manager", base + "/Tool", base + "/Tool/History", suite.Rec,
          suite.Rec + List_Point, suite.Rec + Back_Point, suite.Data}) {
        platform::Create_Folder(folder);
    }
    platform::Replace_File(
        base + "/Install.ini",
        "[APP_1]\r\nDir=" + base + "\r\nName=Tool\r\nVer=1.05\r\nDate=01.06.2012\r\n");
    platform::Replace_File(base + "/Tool/Tool.exe", "exe");
    platform::Replace_File(suite.Data + "/file1.ini", "present");

    std::string list = "[Recovery]\r\nCountner=" + std::to_string(entries) + "\r\n";
    for (int n = 1; n <= entries; ++n) {
        list += "[File_" + std::to_string(n) + "]\r\nDir=" + suite.Data + "\r\nName=file" +
                std::to_string(n) + ".ini\r\nVer=1.05\r\nDate=01.06.2012\r\n";
    }
    platform::Replace_File(suite.Rec + List_Point + "/Recovery.ini", list);
    platform::Replace_File(suite.Rec + Back_Point + "/Recovery.ini",
                           "[Recovery]\r\nCountner=1\r\n[File_1]\r\nDir=" + suite.Data +
                               "\r\nName=file1.ini\r\nVer=1.05\r\nDate=01.06.2012\r\n");
    platform::Replace_File(suite.Rec + Back_Point + "/file1.ini", "saved");
    return suite;
}

std::string Register_Text(int entries) {
    std::string text = "[Recovery]\r\nCountner=" + std::to_string(entries) + "\r\n";
    for (int k = 1; k <= entries; ++k) {
        text += "[Dir_" + std::to_string(k) + "]\r\nName=" + Back_Point + "\r\n";
    }
    return text;
}

// The index of the named point in the list the window shows.
std::int32_t Point_Index(const manager::Manager_State& state, const std::string& name) {
    const auto& items = state.View.Rec_Items;
    const auto at = std::find(items.begin(), items.end(), name);
    Expect(at != items.end(), "the point " + name + " is not listed");
    return static_cast<std::int32_t>(at - items.begin());
}

void Expect_No_Problems(const text::Problems& problems) {
    Expect(problems.empty(), problems.empty() ? std::string() : manager::Worded(problems.front()));
}

void Time_Points(const std::string& folder, int entries, int runs, Series& listing,
                 Series& giving_back) {
    const Manager_Suite suite = Write_Suite(folder + "/suite" + std::to_string(entries), entries);
    test_support::Scripted_Processes processes;  // no program runs, waiting costs nothing
    processes.Clock = Return_Moment;
    manager::Manager_State state;
    state.Processes = &processes;
    manager::Manager_Command_Line line;
    line.Folder_Text = suite.Base + "/Manager";
    manager::Start_Manager(state, line);
    Expect(state.App_Select == 1, suite.Base + "/Install.ini: the manager opened no application");
    manager::Show_App(state, state.App_Select);

    const std::string list_path = suite.Rec + List_Point + "/Recovery.ini";
    const std::int32_t list_index = Point_Index(state, List_Point);
    const double list_seconds =
        Best_Of(runs, [&] { Expect_No_Problems(manager::Select_Point(state, list_index)); });
    Expect(state.Point_Files_Count == entries,
           list_path + ": listed " + std::to_string(state.Point_Files_Count) + " files");
    listing.Samples.push_back({entries, platform::File_Size(list_path), list_seconds});

    // Every run finds what the first found: the register of N entries and no new point yet.
    const std::string register_path = suite.Rec + "Recovery.ini";
    const std::string register_text = Register_Text(entries);
    const auto prepare = [&] {
        std::filesystem::remove_all(suite.Rec + Return_Stamp);
        platform::Replace_File(register_path, register_text);
        Expect_No_Problems(manager::Select_Point(state, Point_Index(state, Back_Point)));
        Expect(state.Point_Files_Count == 1, Back_Point + ": not one file listed");
    };
    const double return_seconds = Best_Of(runs, prepare, [&] {
        // As the window returns: the operation, then the points listed again.
        const manager::Return_Result result =
            manager::Return_To_Point(state, state.App_Select, manager::Chosen_Point(state),
                                     manager::Checked_Point_Files(state));
        manager::Show_Returned(state);
        Expect_No_Problems(result.Problems);
        Expect(result.Done, "the return was not done");
    });
    const platform::Profile_File written(register_path);
    Expect(written.Read_String("Recovery", "Countner", "") == std::to_string(entries + 1),
           register_path + ": the new point was not registered");
    Expect(platform::Read_Whole_File(suite.Data + "/file1.ini") == "saved",
           "the point's copy was not put back");
    giving_back.Samples.push_back(
        {entries, static_cast<std::int64_t>(register_text.size()), return_seconds});
}

// ---------------------------------------------------------------------------------------------

// Prints the series; gives whether it grows linearly.
bool Report(const Series& series, int runs) {
    std::printf("%s, best of %d\n", series.Title.c_str(), runs);
    std::printf("  %8s %10s %11s %12s\n", "N", "file KB", "time ms", "us/entry");
    for (const Sample& sample : series.Samples) {
        std::printf("  %8d %10.1f %11.3f %12.3f\n", sample.Entries,
                    static_cast<double>(sample.Bytes) / 1e3, sample.Seconds * 1e3,
                    sample.Per_Entry_Us());
    }
    const Sample& smallest = series.Samples.front();
    const Sample& largest = series.Samples.back();
    const double ratio = largest.Per_Entry_Us() / smallest.Per_Entry_Us();
    const bool linear = ratio < Target_Ratio;
    std::printf("  %s time per entry at %d against %d: %.2f times (target under %.0f)\n",
                linear ? "PASS" : "FAIL", largest.Entries, smallest.Entries, ratio, Target_Ratio);
    if (series.Old_Seconds > 0.0) {
        std::printf("  at %d: %.3f s, was %.0f s\n", largest.Entries, largest.Seconds,
                    series.Old_Seconds);
    }
    std::printf("\n");
    return linear;
}

std::string Usage() {
    return "usage: ini_bench [--runs N], N from 1 to " + std::to_string(Max_Runs) + " (default " +
           std::to_string(Default_Runs) + ")";
}

// Gives 0 when only the usage was asked for.
int Parse_Runs(int argc, char** argv) {
    if (argc == 1) {
        return Default_Runs;
    }
    const std::string_view option = argv[1];
    if (argc == 2 && (option == "--help" || option == "-h")) {
        std::printf("%s\n", Usage().c_str());
        return 0;
    }
    int runs = 0;
    if (argc == 3 && option == "--runs") {
        const std::string_view text = argv[2];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), runs);
        if (error == std::errc{} && end == text.data() + text.size() && runs >= 1 &&
            runs <= Max_Runs) {
            return runs;
        }
    }
    throw Bench_Error(Usage());
}

// Programs running beside the benchmark share the processors and their caches, which the large
// files need most: their times per entry grow.
void Warn_If_Busy() {
    std::ifstream file("/proc/loadavg");
    double average = 0.0;
    std::string skip;
    std::string tasks;  // "running/all"
    if (file >> average >> skip >> skip >> tasks) {
        const int others = std::atoi(tasks.c_str()) - 1;  // this benchmark is running
        if (others > 0) {
            std::printf("warning: %d other tasks running on %ld processors (load average %.2f)\n",
                        others, ::sysconf(_SC_NPROCESSORS_ONLN), average);
        }
    }
}

int Run_Bench(int runs) {
    // Freed memory stays in the process. Otherwise the allocator gives back to the system what
    // the large files used, and each of their runs pays for fresh pages (on a virtual machine as
    // much as the reading itself) while the small files reuse theirs: that would be measured as
    // growth.
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    Temp_Folder folder;
    std::printf("folder: %s\n", folder.Path().c_str());
    Warn_If_Busy();
    std::printf("\n");
    Series loading{"Configuration loading (Load_CFG)", Old_Load_Seconds, {}};
    Series save{"Configuration saving (Save_CFG)", 0.0, {}};
    Series listing{"Point listing (Select_Point)", Old_Listing_Seconds, {}};
    Series giving_back{"Return with a register of N points (Return_To_Point)", 0.0, {}};
    for (const int entries : Entry_Counts) {
        Time_Configuration(folder.Path(), entries, runs, loading, save);
        Time_Points(folder.Path(), entries, runs, listing, giving_back);
    }
    bool linear = true;
    for (const Series* series : {&loading, &save, &listing, &giving_back}) {
        linear = Report(*series, runs) && linear;
    }
    return linear ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const int runs = Parse_Runs(argc, argv);
        if (runs == 0) {
            return 0;
        }
        std::printf("build: %s\n", BENCH_BUILD_TYPE);
        return Run_Bench(runs);
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "ini_bench: %s\n", error.what());
        return 2;
    }
}
