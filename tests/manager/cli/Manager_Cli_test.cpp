#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Code_Page.h"
#include "platform/File_Lock.h"
#include "platform/Files.h"
#include "platform/Processes.h"
#include "platform/Profile_File.h"
#include "tests/manager/support/Manager_Fixture.h"
#include "tests/support/Run_Process.h"
#include "tests/support/Temp_Folder.h"
#include "tests/support/Unreadable_File.h"

namespace {

namespace fs = std::filesystem;
using test_support::Native;
using test_support::Process_Result;
using test_support::Read_Bytes;
using test_support::Suite;

// Every run gets a fixed locale and time zone, so no test depends on the machine's.
Process_Result Manager_Cli(const std::vector<std::string>& arguments, const std::string& folder) {
    return test_support::Run_Process(MANAGER_CLI, arguments, folder,
                                     {{"LC_ALL", "C"}, {"TZ", "UTC"}});
}

// The manager finds a running application by its executable's name anywhere on the machine, so
// each test process gives its application a name no other test uses at the same time.
std::string App_Name() {
    return "Tool" + std::to_string(platform::Own_Process_Id());
}

const std::string& Stand_In() {
    static const std::string bytes = Read_Bytes(FAKE_APP);
    return bytes;
}

// The stand-in program with some bytes more: another version, told apart by its size.
std::string Other_Version(std::size_t extra) {
    return Stand_In() + std::string(extra, '\0');
}

void Write_File(const std::string& path, const std::string& bytes, bool program = false) {
    fs::create_directories(test_support::Fs_Path(path).parent_path());
    std::ofstream out(test_support::Fs_Path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_TRUE(out) << path;
    if (program) {
        fs::permissions(test_support::Fs_Path(path), fs::perms::owner_all, fs::perm_options::add);
    }
}

std::string Read_Quietly(const std::string& path) {
    try {
        std::ifstream in(test_support::Fs_Path(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    } catch (const std::ios_base::failure&) {
        return {};  // a /proc file of a process that ended while it was read
    }
}

std::vector<std::string> Lines_Of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The lines of the stand-in's log: one per start, each the size of the started executable.
std::vector<std::string> Started_Log(const std::string& folder) {
    return Lines_Of(Read_Quietly(folder + "/started.log"));
}

// Waits, with a generous bound, until the log has at least the count of lines.
std::vector<std::string> Wait_For_Starts(const std::string& folder, std::size_t count) {
    for (int i = 0; i < 1000 && Started_Log(folder).size() < count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Started_Log(folder);
}

// The ids of the live processes whose program was started from a path under the folder.
std::vector<std::int64_t> Programs_Under(const std::string& folder) {
    std::vector<std::int64_t> found;
#ifdef _WIN32
    for (const auto& process : platform::List_Processes()) {
        const HANDLE handle =
            ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process.Id));
        if (handle == nullptr) {
            continue;
        }
        DWORD exit_code = 0;
        const bool live = ::GetExitCodeProcess(handle, &exit_code) && exit_code == STILL_ACTIVE;
        if (live && platform::Native_Path(process.Executable_Path)
                            .rfind(platform::Native_Path(folder) + "\\", 0) == 0) {
            found.push_back(process.Id);
        }
        ::CloseHandle(handle);
    }
#else
    std::vector<std::pair<std::int64_t, std::int64_t> > parents;  // id and parent id
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string id = entry.path().filename().string();
        if (id.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::string command_line = Read_Quietly(entry.path().string() + "/cmdline");
        std::string program(command_line.c_str());
        if (program == "/bin/sh" && command_line.size() > program.size() + 1) {
            program = command_line.c_str() + program.size() + 1;  // a script: its own path
        }
        const std::string stat = Read_Quietly(entry.path().string() + "/stat");
        const auto close = stat.rfind(')');
        if (program.rfind(folder + "/", 0) != 0 || close == std::string::npos ||
            close + 2 >= stat.size() || stat[close + 2] == 'Z' || stat[close + 2] == 'X') {
            continue;
        }
        parents.emplace_back(std::stoll(id), std::atoll(stat.c_str() + close + 4));
    }
    // A script's shell forks before it runs a command: the copy is the same program, not another.
    for (const auto& [id, parent] : parents) {
        if (std::none_of(parents.begin(), parents.end(),
                         [parent = parent](const auto& other) { return other.first == parent; })) {
            found.push_back(id);
        }
    }
#endif
    return found;
}

// Ends, by id, every program started from under the folder when the test ends.
class Program_Sweeper {
  public:
    explicit Program_Sweeper(std::string folder) : Folder_(std::move(folder)) {}
    Program_Sweeper(const Program_Sweeper&) = delete;
    Program_Sweeper& operator=(const Program_Sweeper&) = delete;
    ~Program_Sweeper() {
        for (int i = 0; i < 1000; ++i) {
            const auto left = Programs_Under(Folder_);
            if (left.empty()) {
                return;
            }
            for (const std::int64_t id : left) {
                platform::Terminate_Process(id);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

  private:
    std::string Folder_;
};

// A program the test starts itself in a folder; ended and waited for at the end.
class Own_Program {
  public:
    Own_Program(const std::string& program, const std::string& folder) {
#ifdef _WIN32
        std::string command_line = "\"" + program + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (::CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                             DETACHED_PROCESS, nullptr, folder.c_str(), &startup, &started)) {
            ::CloseHandle(started.hThread);
            Process_ = started.hProcess;
        }
#else
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        std::string first = program;
        char* argv[] = {first.data(), nullptr};
        if (::posix_spawn(&Id_, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            Id_ = 0;
        }
        ::posix_spawn_file_actions_destroy(&actions);
#endif
    }
    Own_Program(const Own_Program&) = delete;
    Own_Program& operator=(const Own_Program&) = delete;
    ~Own_Program() {
#ifdef _WIN32
        if (Process_ != nullptr) {
            ::TerminateProcess(Process_, 1);
            ::WaitForSingleObject(Process_, INFINITE);
            ::CloseHandle(Process_);
        }
#else
        if (Running()) {
            ::kill(Id_, SIGKILL);
            int status = 0;
            ::waitpid(Id_, &status, 0);
        }
#endif
    }

    bool Running() {
#ifdef _WIN32
        return Process_ != nullptr && ::WaitForSingleObject(Process_, 0) == WAIT_TIMEOUT;
#else
        int status = 0;
        if (Id_ > 0 && ::waitpid(Id_, &status, WNOHANG) != 0) {
            Id_ = 0;  // ended and reaped
        }
        return Id_ > 0;
#endif
    }

  private:
#ifdef _WIN32
    HANDLE Process_ = nullptr;
#else
    pid_t Id_ = 0;
#endif
};

// Every folder and file under the folder by relative path: a file with its bytes (a large one
// by its size and a hash), a folder as "<folder>".
std::map<std::string, std::string> Tree(const std::string& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = fs::relative(entry.path(), folder).generic_string();
        if (entry.is_directory()) {
            tree[path] = "<folder>";
            continue;
        }
        const std::string bytes = Read_Bytes(entry.path().string());
        tree[path] = bytes.size() < 1024
                         ? bytes
                         : "<" + std::to_string(bytes.size()) + " bytes, hash " +
                               std::to_string(std::hash<std::string>{}(bytes)) + ">";
    }
    return tree;
}

std::string Application_Ini(const std::string& name, const std::string& ver,
                            const std::string& date) {
    return "[Application]\r\nName=" + name + "\r\nVer=" + ver + "\r\nDate=" + date + "\r\n";
}

// One entry of a point's file list, keys in the order the manager writes them.
std::string File_Entry(int number, const std::string& dir, const std::string& name,
                       const std::string& date = "", const std::string& ver = "") {
    std::string text =
        "[File_" + std::to_string(number) + "]\r\nDir=" + dir + "\r\nName=" + name + "\r\n";
    if (!date.empty()) {
        text += "Date=" + date + "\r\n";
    }
    if (!ver.empty()) {
        text += "Ver=" + ver + "\r\n";
    }
    return text;
}

std::string Count_Line(int count) {
    return "[Recovery]\r\nCountner=" + std::to_string(count) + "\r\n";
}

// A point stamp of this moment; the runs use the time zone UTC.
std::string Utc_Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
#ifdef _WIN32
    ::gmtime_s(&parts, &now);
#else
    ::gmtime_r(&now, &parts);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y.%m.%d %H-%M-%S", &parts);
    return text;
}

// A suite with one application in slot 1, installed as version 1.04 of 01.05.2012.
struct One_App {
    // A suite folder named with name_part at its end; its Install.ini is in UTF-16 then, as the
    // installer writes one.
    explicit One_App(const std::string& executable = Stand_In(), std::string_view name_part = {})
        : suite(name_part) {
        Write_File(App + "/" + Name + ".exe", executable, true);
        const std::string install = suite.Install_Section(1, Name, "1.04", "01.05.2012");
        if (name_part.empty()) {
            suite.Write_Install(install);
        } else {
            suite.Write_Install_UTF16(install);
        }
    }

    Process_Result Cli(const std::vector<std::string>& arguments) const {
        return Manager_Cli(arguments, suite.Manager_Folder());
    }
    std::string Executable() const { return App + "/" + Name + ".exe"; }
    std::string Archive(const std::string& ver, const std::string& date) const {
        return App + "/History/Application/" + Name + " " + ver + " " + date + ".exe";
    }
    std::string Point(const std::string& point) const { return App + "/History/Recovery/" + point; }
    std::string Who() const { return "slot 1 (" + Name + ")"; }
    // The application's lock, which Set and Return hold while they change its files.
    std::string Lock() const { return Native(App + "/History/Manager.lock"); }

    Suite suite;
    std::string Name = App_Name();
    std::string App = suite.App_Folder(Name);
    Program_Sweeper sweeper{suite.Folder.Path()};
};

TEST(Manager_Cli, HelpAndVersion) {
    test_support::Temp_Folder work;
    const auto help = Manager_Cli({"--help"}, work.Path());
    EXPECT_EQ(help.Exit_Status, 0);
    EXPECT_EQ(help.Err, "");
    EXPECT_EQ(help.Out.rfind("Usage: manager-cli [--folder DIR] COMMAND [ARGS]\n", 0), 0u);
    for (const char* command : {"  status ", "  set-version SLOT VER DATE ", "  run SLOT ",
                                "  point SLOT POINT ", "  return SLOT POINT [FILE...] "}) {
        EXPECT_NE(help.Out.find(command), std::string::npos) << command;
    }
    EXPECT_EQ(Manager_Cli({"--folder", "x", "-h"}, work.Path()).Out, help.Out);
    const auto version = Manager_Cli({"--version"}, work.Path());
    EXPECT_EQ(version.Exit_Status, 0);
    EXPECT_EQ(version.Out, Native("manager-cli 1.05\n"));
}

TEST(Manager_Cli, UsageErrorsExitWithTwoAndTouchNothing) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Error;
    };
    const Case cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"--bogus", "status"}, "unknown option '--bogus'"},
        {{"--folder"}, "option --folder needs a value"},
        {{"--folder=", "status"}, "option --folder needs a value"},
        {{"run"}, "run needs a slot number"},
        {{"run", "0"}, "'0' is not a slot number from 1 to 5"},
        {{"run", "6"}, "'6' is not a slot number from 1 to 5"},
        {{"point", "x", "p"}, "'x' is not a slot number from 1 to 5"},
        {{"run", "11"}, "'11' is not a slot number from 1 to 5"},
        {{"status", "1"}, "wrong number of arguments for status"},
        {{"run", "1", "now"}, "wrong number of arguments for run"},
        {{"set-version", "1", "1.05"}, "wrong number of arguments for set-version"},
        {{"set-version", "1", "1.05", "01.06.2012", "x"},
         "wrong number of arguments for set-version"},
        {{"point", "1"}, "wrong number of arguments for point"},
        {{"point", "1", "p", "q"}, "wrong number of arguments for point"},
        {{"return", "1"}, "wrong number of arguments for return"},
    };
    One_App app("exe");
    for (const auto& c : cases) {
        const auto run = app.Cli(c.Arguments);
        const std::string shown = ::testing::PrintToString(c.Arguments);
        EXPECT_EQ(run.Exit_Status, 2) << shown;
        EXPECT_EQ(run.Err, Native("manager-cli: " + c.Error + "\nTry 'manager-cli --help'.\n"))
            << shown;
        EXPECT_EQ(run.Out, "") << shown;
    }
    EXPECT_FALSE(fs::exists(app.App + "/History"));
}

TEST(Manager_Cli, StatusListsEveryOpenedSlot) {
    Suite suite;
    const std::string base = suite.Folder.Path();
    suite.Add_Application("Tool");
    suite.Add_Application("Gauge");
    fs::create_directory(base + "/Missing");  // named, but without its executable
    suite.Write_Install(suite.Install_Section(1, "Tool", "1.04", "01.05.2012") +
                        suite.Install_Section(2, "Missing", "1.00", "01.01.2012") +
                        suite.Install_Section(3, "Gauge", "3.00", "01.01.2013"));
    Write_File(base + "/Tool/History/Application/Tool 1.04 01.05.2012.exe", "old");
    Write_File(base + "/Tool/History/Application/Tool 1.05 01.06.2012.exe", "new");
    const std::string rec = base + "/Tool/History/Recovery/";
    Write_File(rec + "2012.05.31 14-05-09/Recovery.ini", Count_Line(0));
    Write_File(rec + ".hidden/Recovery.ini", Count_Line(0));
    fs::create_directories(rec + "no list");
    Write_File(rec + "notes.txt", "a file, no point");
    // Gauge's own record of what is installed wins over Install.ini.
    const std::string gauge_ini = Application_Ini("Gauge", "3.01", "02.02.2013");
    Write_File(base + "/Gauge/History/Application/Application.ini", gauge_ini);
    Write_File(base + "/Gauge/History/Application/Gauge 3.01 02.02.2013.exe", "exe");

    const std::string expected =
        "slot 1: Tool\n  version: 1.04\n  date: 01.05.2012\n  folder: " + base +
        "/Tool/\n"
        "  archived: 1.04 01.05.2012\n"
        "  archived: 1.05 01.06.2012\n"
        "  point: 2012.05.31 14-05-09\n"
        "slot 3: Gauge\n  version: 3.01\n  date: 02.02.2013\n  folder: " +
        base +
        "/Gauge/\n"
        "  archived: 3.01 02.02.2013\n";
    // The folder listing decides the order of archived versions and points; compare them sorted.
    const auto sorted_runs = [](const std::string& text) {
        auto lines = Lines_Of(text);
        const auto key = [](const std::string& line) { return line.substr(0, line.find(':')); };
        for (auto first = lines.begin(); first != lines.end();) {
            const auto last = std::find_if(first, lines.end(), [&](const std::string& line) {
                return key(line) != key(*first);
            });
            std::sort(first, last);
            first = last;
        }
        return lines;
    };
    struct Way {
        std::vector<std::string> Arguments;
        std::string Folder;
    };
    const Way ways[] = {
        {{"status"}, suite.Manager_Folder()},
        {{"--folder", "Manager", "status"}, base},
        {{"--folder=" + suite.Manager_Folder() + "/", "status"}, base + "/Missing"},
        {{"--folder", ".", "status"}, suite.Manager_Folder()},
    };
    for (const auto& way : ways) {
        const auto run = Manager_Cli(way.Arguments, way.Folder);
        const std::string shown = ::testing::PrintToString(way.Arguments);
        EXPECT_EQ(run.Exit_Status, 0) << shown << run.Err;
        EXPECT_EQ(run.Err, "") << shown;
        EXPECT_EQ(sorted_runs(run.Out), Lines_Of(Native(expected))) << shown;
    }
    EXPECT_EQ(Read_Bytes(base + "/Tool/History/Application/Application.ini"),
              Application_Ini("Tool", "1.04", "01.05.2012"));
    EXPECT_EQ(Read_Bytes(base + "/Gauge/History/Application/Application.ini"), gauge_ini);
    EXPECT_TRUE(fs::is_directory(base + "/Gauge/History/Recovery"));
    EXPECT_FALSE(fs::exists(base + "/Missing/History"));
}

TEST(Manager_Cli, RefusesWhenTheSlotHoldsNoApplication) {
    struct Case {
        const char* What;
        bool Install_Ini;
        bool Executable;
        std::vector<std::string> Arguments;
        std::string Error;  // after "manager-cli: "; "@" stands for the suite folder
    };
    const Case cases[] = {
        {"no Install.ini", false, false, {"status"}, "@/Install.ini: no installed application"},
        {"no executable", true, false, {"run", "1"}, "@/Install.ini: no installed application"},
        {"empty slot",
         true,
         true,
         {"run", "2"},
         "slot 2: @/Install.ini: no application installed in this slot"},
        {"empty slot",
         true,
         true,
         {"point", "5", "p"},
         "slot 5: @/Install.ini: no application installed in this slot"},
    };
    for (const auto& c : cases) {
        Suite suite;
        if (c.Install_Ini) {
            suite.Write_Install(suite.Install_Section(1, "Tool", "1.04", "01.05.2012"));
        }
        if (c.Executable) {
            suite.Add_Application("Tool");
        }
        const auto run = Manager_Cli(c.Arguments, suite.Manager_Folder());
        std::string error = c.Error;
        if (const auto at = error.find('@'); at != std::string::npos) {
            error.replace(at, 1, suite.Folder.Path());
        }
        EXPECT_EQ(run.Exit_Status, 1) << c.What;
        EXPECT_EQ(run.Out, "") << c.What;
        EXPECT_EQ(run.Err, Native("manager-cli: " + error + "\n")) << c.What;
    }
}

TEST(Manager_Cli, RunStartsTheApplicationOnlyOnce) {
    One_App app;
    const auto first = app.Cli({"run", "1"});
    EXPECT_EQ(first.Exit_Status, 0) << first.Err;
    EXPECT_EQ(first.Out, Native(app.Who() + ": started " + app.Executable() + "\n"));
    ASSERT_EQ(Wait_For_Starts(app.App, 1),
              std::vector<std::string>{std::to_string(Stand_In().size())});

    const auto again = app.Cli({"run", "1"});
    EXPECT_EQ(again.Exit_Status, 0) << again.Err;
    EXPECT_EQ(again.Out, Native(app.Who() + ": already running\n"));
    EXPECT_EQ(again.Err, "");
    EXPECT_EQ(Programs_Under(app.App).size(), 1u);
    EXPECT_EQ(Started_Log(app.App).size(), 1u);
}

// Two runs at once start one program; neither starts while another manager changes the suite.
TEST(Manager_Cli, RunsAtOnceStartOneProgram) {
    One_App app;
    ASSERT_EQ(app.Cli({"status"}).Exit_Status, 0);
    auto held = platform::File_Lock::Take(app.Lock(), std::chrono::milliseconds(0));
    ASSERT_TRUE(held.has_value());
    Process_Result runs[2];
    std::thread first([&] { runs[0] = app.Cli({"run", "1"}); });
    std::thread second([&] { runs[1] = app.Cli({"run", "1"}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(Started_Log(app.App).empty());
    held.reset();
    first.join();
    second.join();
    ASSERT_EQ(Wait_For_Starts(app.App, 1).size(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Programs_Under(app.App).size(), 1u);
    EXPECT_EQ(Started_Log(app.App).size(), 1u);
    std::multiset<std::string> said{runs[0].Out, runs[1].Out};
    EXPECT_EQ(said, (std::multiset<std::string>{
                        Native(app.Who() + ": started " + app.Executable() + "\n"),
                        Native(app.Who() + ": already running\n")}));
}

#ifndef _WIN32
// x=$(manager-cli run 1) must not wait for the started program: it gets /dev/null for its
// standard streams, no other descriptor of the manager, and a session of its own.
TEST(Manager_Cli, StartedProgramHoldsNoneOfTheCallersPipes) {
    One_App app;
    const auto run = test_support::Run_Process(
        "/usr/bin/timeout",
        {"20", "/bin/sh", "-c", "x=$(\"$0\" run 1) && echo \"$x\"", MANAGER_CLI},
        app.suite.Manager_Folder(), {{"LC_ALL", "C"}});
    EXPECT_EQ(run.Exit_Status, 0) << "124 means the caller waited for the program";
    EXPECT_EQ(run.Out, Native(app.Who() + ": started " + app.Executable() + "\n"));
    ASSERT_EQ(Wait_For_Starts(app.App, 1).size(), 1u);
    EXPECT_EQ(Read_Bytes(app.App + "/inherited.log"),
              "session leader: yes\nfd 0: /dev/null\nfd 1: /dev/null\nfd 2: /dev/null\n");
}
#endif

#ifndef _WIN32
// The sample suite's programs are shell scripts: they run as /bin/sh SCRIPT and are found by
// the script's path, so Run starts one and no more, and Set stops it and starts the new one.
TEST(Manager_Cli, ScriptProgramsAreFoundAsRunning) {
    const auto script = [](const std::string& version) {
        return "#!/bin/sh\n# " + version + "\necho " + version +
               " >> started.log\nwhile :; do sleep 1; done\n";
    };
    One_App app(script("1.04"));
    Write_File(app.Archive("1.05", "01.06.2012"), script("1.05"), true);
    ASSERT_EQ(app.Cli({"run", "1"}).Exit_Status, 0);
    ASSERT_EQ(Wait_For_Starts(app.App, 1).size(), 1u);
    const auto again = app.Cli({"run", "1"});
    EXPECT_EQ(again.Out, Native(app.Who() + ": already running\n"));
    EXPECT_EQ(Programs_Under(app.App).size(), 1u);

    const auto set = app.Cli({"set-version", "1", "1.05", "01.06.2012"});
    EXPECT_EQ(set.Exit_Status, 0) << set.Err;
    EXPECT_EQ(Wait_For_Starts(app.App, 2), (std::vector<std::string>{"1.04", "1.05"}));
    EXPECT_EQ(Programs_Under(app.App).size(), 1u);
}
#endif

// A relative "Dir" in Install.ini is taken from the manager's folder, wherever the shell is.
TEST(Manager_Cli, RelativeInstallFolderFollowsTheManagersFolder) {
    Suite suite;
    suite.Add_Application("Tool");
    suite.Write_Install("[APP_1]\r\nDir=..\r\nName=Tool\r\nVer=1.04\r\nDate=01.05.2012\r\n");
    test_support::Temp_Folder elsewhere;
    const auto run = Manager_Cli({"--folder", suite.Manager_Folder(), "status"}, elsewhere.Path());
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_EQ(Lines_Of(run.Out).at(0), "slot 1: Tool");
}

TEST(Manager_Cli, SlotsWhoseNameLeavesTheSuiteAreReported) {
    Suite suite;
    suite.Add_Application("Tool");
    suite.Folder.Write("..exe", "");
    suite.Write_Install(suite.Install_Section(1, "Tool", "1.04", "01.05.2012") +
                        "[APP_2]\r\nDir=" + suite.Manager_Folder() + "\r\nName=..\r\n");
    const auto run = Manager_Cli({"status"}, suite.Manager_Folder());
    EXPECT_EQ(run.Exit_Status, 0);  // reported, the slot it could not open said
    EXPECT_EQ(run.Err,
              Native("manager-cli: slot 2 (..): " + suite.Base() + "Install.ini [APP_2]: " +
                     "\"Name\" is not a bare file name; not installed\n"));
    EXPECT_EQ(Lines_Of(run.Out).at(0), "slot 1: Tool");
    EXPECT_FALSE(fs::exists(suite.Folder / "History"));
}

TEST(Manager_Cli, SetVersionSwapsTheRunningProgramAndStartsItAgain) {
    One_App app;
    const std::string archived = Other_Version(7);
    Write_File(app.Archive("1.05", "01.06.2012"), archived, true);
    // A program whose name merely begins with the application's name is another program.
    const std::string box_folder = app.suite.Folder / "Box";
    Write_File(box_folder + "/" + app.Name + "box.exe", Stand_In(), true);
    Own_Program box(box_folder + "/" + app.Name + "box.exe", box_folder);
    ASSERT_EQ(Wait_For_Starts(box_folder, 1).size(), 1u);

    ASSERT_EQ(app.Cli({"run", "1"}).Exit_Status, 0);
    ASSERT_EQ(Wait_For_Starts(app.App, 1).size(), 1u);
    const auto old_program = Programs_Under(app.App);

    const auto run = app.Cli({"set-version", "1", "1.05", "01.06.2012"});
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    // The installed 1.04 had no archived copy: it is kept, so the switch can be undone.
    EXPECT_EQ(run.Out,
              Native(app.Who() + ": the installed version 1.04 of 01.05.2012 had no archived " +
                     "copy; archived as " + app.Archive("1.04", "01.05.2012") + "\n" + app.Who() +
                     ": installed version 1.05 of 01.06.2012\n"));
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(Read_Bytes(app.Executable()), archived);
    EXPECT_EQ(Read_Bytes(app.Archive("1.05", "01.06.2012")), archived);
    EXPECT_EQ(Read_Bytes(app.Archive("1.04", "01.05.2012")), Stand_In());
    EXPECT_EQ(Read_Bytes(app.App + "/History/Application/Application.ini"),
              Application_Ini(app.Name, "1.05", "01.06.2012"));
    // Once the new program has logged its start its command line is readable: just after its
    // start /proc may still show it empty.
    EXPECT_EQ(Wait_For_Starts(app.App, 2),
              (std::vector<std::string>{std::to_string(Stand_In().size()),
                                        std::to_string(archived.size())}));
    const auto new_program = Programs_Under(app.App);
    EXPECT_EQ(new_program.size(), 1u);
    EXPECT_NE(new_program, old_program);
    EXPECT_TRUE(box.Running());
    EXPECT_EQ(Started_Log(box_folder).size(), 1u);

    const auto status = app.Cli({"status"});
    EXPECT_NE(status.Out.find("  version: 1.05\n  date: 01.06.2012\n"), std::string::npos)
        << status.Out;
}

// A suite under a user folder named in scripts that no one code page holds together (the
// installer's default folder holds the user's name): Run, Set and Return work there, and the
// point list the Return writes names the data folder whole, so returning to it works too.
TEST(Manager_Cli, SuiteInAFolderOfAnyScriptIsManaged) {
    One_App app(Stand_In(), " Иван Σ");
    ASSERT_EQ(app.Cli({"run", "1"}).Exit_Status, 0);
    ASSERT_EQ(Wait_For_Starts(app.App, 1).size(), 1u);

    const std::string archived = Other_Version(5);
    Write_File(app.Archive("1.05", "01.06.2012"), archived, true);
    const auto set = app.Cli({"set-version", "1", "1.05", "01.06.2012"});
    EXPECT_EQ(set.Exit_Status, 0) << set.Err;
    EXPECT_EQ(Read_Bytes(app.Executable()), archived);
    EXPECT_EQ(Wait_For_Starts(app.App, 2).size(), 2u);

    const std::string data = app.suite.Folder / "Данные";
    const std::string then = "2012.05.31 14-05-09";
    Write_File(data + "/a.ini", "a now");
    Write_File(app.Point(then) + "/a.ini", "a then");
    Write_File(
        app.Point(then) + "/Recovery.ini",
        "\xFF\xFE" + platform::UTF8_To_UTF16LE(Count_Line(1) + File_Entry(1, data, "a.ini")));
    const auto back = app.Cli({"return", "1", then});
    EXPECT_EQ(back.Exit_Status, 0) << back.Err;
    EXPECT_EQ(Read_Bytes(data + "/a.ini"), "a then");
    const std::string said =
        app.Who() + ": returned to point \"" + then + "\"; the present files are saved in point \"";
    ASSERT_EQ(back.Out.rfind(said, 0), 0u) << back.Out;
    const std::string saved = back.Out.substr(said.size(), 19);
    const auto again = app.Cli({"return", "1", saved});
    EXPECT_EQ(again.Exit_Status, 0) << again.Err;
    EXPECT_EQ(Read_Bytes(data + "/a.ini"), "a now");
}

#ifndef _WIN32
// A suite whose own folder cannot be written (a drive's root, a protected parent): Set and
// Return write only in the application's folder, and so does their lock.
TEST(Manager_Cli, SuiteFolderThatCannotBeWrittenIsManaged) {
    One_App app;
    Write_File(app.Archive("1.05", "01.06.2012"), Other_Version(5), true);
    const std::string then = "2012.05.31 14-05-09";
    Write_File(app.App + "/data.ini", "now");
    Write_File(app.Point(then) + "/data.ini", "then");
    Write_File(app.Point(then) + "/Recovery.ini",
               Count_Line(1) + File_Entry(1, app.App + "/", "data.ini"));
    ASSERT_EQ(app.Cli({"status"}).Exit_Status, 0);
    // The suite folder read-only, the application's folder below it writable.
    const std::string script =
        "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && "
        "mount --bind \"$2\" \"$2\" && mount -o remount,bind,rw \"$2\" || exit 77; "
        "cd \"$1/Manager\" && \"$3\" set-version 1 1.05 01.06.2012 && \"$3\" return 1 \"$4\"";
    const auto run = test_support::Run_Process(
        "/usr/bin/unshare",
        {"-m", "/bin/sh", "-c", script, "sh", app.suite.Folder.Path(), app.App, MANAGER_CLI, then},
        app.suite.Folder.Path(), {{"LC_ALL", "C"}, {"TZ", "UTC"}});
    if (run.Exit_Status == 77 || run.Err.find("unshare:") != std::string::npos) {
        GTEST_SKIP() << "no read-only mount here: " << run.Err;
    }
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_EQ(Read_Bytes(app.Executable()), Other_Version(5));
    EXPECT_EQ(Read_Bytes(app.App + "/data.ini"), "then");
    EXPECT_FALSE(fs::exists(app.suite.Folder / "Manager.lock"));
}
#endif

TEST(Manager_Cli, SetVersionLeavesAStoppedApplicationStopped) {
    One_App app;
    const std::string archived = Other_Version(3);
    Write_File(app.Archive("1.03", "01.03.2012"), archived, true);
    const auto run = app.Cli({"set-version", "1", "1.03", "01.03.2012"});
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_EQ(Read_Bytes(app.Executable()), archived);
    EXPECT_EQ(Read_Bytes(app.App + "/History/Application/Application.ini"),
              Application_Ini(app.Name, "1.03", "01.03.2012"));
    EXPECT_TRUE(Programs_Under(app.App).empty());
    EXPECT_FALSE(fs::exists(app.App + "/started.log"));
}

TEST(Manager_Cli, SetVersionRefusalsChangeNothing) {
    struct Case {
        std::string Ver;
        std::string Date;
        std::string Error;  // after "manager-cli: " and the slot
    };
    One_App app;
    Write_File(app.Archive("1.05", "01.06.2012"), Other_Version(5), true);
    // Listed by its version and date although it is another program's archive.
    const std::string foreign = app.App + "/History/Application/Other 1.06 03.03.2012.exe";
    Write_File(foreign, Other_Version(6), true);
    const Case cases[] = {
        {"2.00", "01.06.2012", ": " + app.App + "/History/Application/: no archived version 2.00"},
        {"1.05", "09.09.2012",
         ": " + app.App + "/History/Application/: no archived version 1.05 of 09.09.2012"},
        {"1.06", "03.03.2012",
         ": " + app.Archive("1.06", "03.03.2012") + ": no such archived version"},
    };
    ASSERT_EQ(app.Cli({"run", "1"}).Exit_Status, 0);
    ASSERT_EQ(Wait_For_Starts(app.App, 1).size(), 1u);
    const auto program = Programs_Under(app.App);
    const auto before = Tree(app.suite.Folder.Path());
    for (const auto& c : cases) {
        const auto run = app.Cli({"set-version", "1", c.Ver, c.Date});
        EXPECT_EQ(run.Exit_Status, 1) << c.Ver << " " << c.Date;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, Native("manager-cli: " + app.Who() + c.Error + "\n"));
        EXPECT_EQ(Tree(app.suite.Folder.Path()), before) << c.Ver << " " << c.Date;
        EXPECT_EQ(Programs_Under(app.App), program) << "the application keeps running";
    }
}

// Programs are told apart by their path: one of the same name elsewhere is not the application.
TEST(Manager_Cli, SetVersionLeavesAProgramOfTheSameNameElsewhereAlone) {
    One_App app;
    Write_File(app.Archive("1.05", "01.06.2012"), Other_Version(5), true);
    const std::string elsewhere = app.suite.Folder / "Elsewhere";
    Write_File(elsewhere + "/" + app.Name + ".exe", Stand_In(), true);
    Own_Program copy(elsewhere + "/" + app.Name + ".exe", elsewhere);
    ASSERT_EQ(Wait_For_Starts(elsewhere, 1).size(), 1u);
    const auto unrelated = Programs_Under(elsewhere);
    ASSERT_EQ(unrelated.size(), 1u);

    // Not running: Run starts it although a program of its name runs elsewhere.
    ASSERT_EQ(app.Cli({"run", "1"}).Exit_Status, 0);
    ASSERT_EQ(Wait_For_Starts(app.App, 1).size(), 1u);
    EXPECT_EQ(app.Cli({"run", "1"}).Exit_Status, 0);  // running now: nothing more started

    const auto run = app.Cli({"set-version", "1", "1.05", "01.06.2012"});
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_EQ(Read_Bytes(app.Executable()), Other_Version(5));
    EXPECT_EQ(Wait_For_Starts(app.App, 2).size(), 2u) << "the application was not started again";
    EXPECT_EQ(Programs_Under(app.App).size(), 1u);
    EXPECT_EQ(Programs_Under(elsewhere), unrelated) << "the other program was stopped";
}

TEST(Manager_Cli, PointListsItsFiles) {
    struct Case {
        std::string Point;
        int Exit_Status;
        std::string Out;
        std::string Error;  // empty, or the line after "manager-cli: " and the slot
    };
    One_App app("exe");
    const std::string data = app.suite.Folder / "Data";
    const std::string good = "2012.05.31 14-05-09";
    Write_File(app.Point(good) + "/Recovery.ini",
               Count_Line(3) + File_Entry(1, app.App, app.Name + ".exe", "01.03.2012", "1.03") +
                   File_Entry(2, data, "a.ini", "05.05.2012") + File_Entry(3, data, "b.ini"));
    Write_File(app.Point("odd") + "/Recovery.ini",
               Count_Line(2) + File_Entry(1, data, "a.ini", "", "1.00") +
                   File_Entry(2, data, Native("../Install.ini")));
    fs::create_directories(app.Point("no list"));
    const Case cases[] = {
        {good, 0,
         app.Name + ".exe Version : 1.03 Date : 01.03.2012\n"
                    "a.ini Date : 05.05.2012\n"
                    "b.ini\n",
         ""},
        {"odd", 1, "a.ini Version : 1.00\n",
         ": " + app.Point("odd") + "/Recovery.ini: entry File_2 names \"" +
             Native("../Install.ini") + "\", not a bare file name; skipped"},
        {"nope", 1, "", ": no recovery point \"nope\""},
        {"no list", 1, "", ": no recovery point \"no list\""},
    };
    for (const auto& c : cases) {
        const auto run = app.Cli({"point", "1", c.Point});
        EXPECT_EQ(run.Exit_Status, c.Exit_Status) << c.Point;
        EXPECT_EQ(run.Out, Native(c.Out)) << c.Point;
        EXPECT_EQ(run.Err,
                  Native(c.Error.empty() ? "" : "manager-cli: " + app.Who() + c.Error + "\n"))
            << c.Point;
    }
}

// Files of the application in a data folder, and two points: "then", not registered, with
// older copies of some of them, and the registered "older", which holds only a.ini.
struct Return_Suite : One_App {
    Return_Suite() : One_App("exe") {
        Write_File(Data + "/a.ini", "a now");
        Write_File(Data + "/b.ini", "b now");
        Write_File(Data + "/d.ini", "d now");  // the point holds no copy: returning removes it
        Write_File(Point(Then) + "/a.ini", "a then");
        Write_File(Point(Then) + "/b.ini", "b then");
        Write_File(Point(Then) + "/c.ini", "c then");  // absent now
        std::string list = Count_Line(4);
        for (int n = 1; n <= 4; ++n) {
            list += Entry(n, n);
        }
        Write_File(Point(Then) + "/Recovery.ini", list);
        Write_File(Point(Older) + "/a.ini", "a older");
        Write_File(Point(Older) + "/Recovery.ini", Count_Line(1) + File_Entry(1, Data, "a.ini"));
        Write_File(Point("Empty") + "/Recovery.ini", Count_Line(0));
        Write_File(App + "/History/Recovery/Recovery.ini",
                   Count_Line(1) + "[Dir_1]\r\nName=" + Older + "\r\n");
        // The first run makes the history folders and Application.ini.
        EXPECT_EQ(Cli({"status"}).Exit_Status, 0);
    }

    std::string Data = suite.Folder / "Data";
    std::string Then = "2012.05.31 14-05-09";
    std::string Older = "2012.04.01 10-00-00";
    struct Listed_File {
        std::string Name;
        std::string Date;
        std::string Ver;
    };
    Listed_File Then_Files[4] = {
        {"a.ini", "01.05.2012", "1.04"},
        {"b.ini", "", ""},
        {"c.ini", "", "1.02"},
        {"d.ini", "02.02.2012", ""},
    };

    // List entry number of file k (from 1) of "then".
    std::string Entry(int number, int k) const {
        const auto& file = Then_Files[k - 1];
        return File_Entry(number, Data, file.Name, file.Date, file.Ver);
    }
};

TEST(Manager_Cli, ReturnPutsTheChosenFilesBackAndSavesThePresentOnes) {
    struct Case {
        std::vector<std::string> Files;
        std::map<std::string, std::string> Data;   // the data folder after: name, bytes
        std::map<std::string, std::string> Saved;  // copies in the new point
        std::vector<int> Listed;                   // entries of "then" in the new point's list
        std::map<std::string, std::string> Given;  // copies the registered point receives
    };
    const Case cases[] = {
        {{},
         {{"a.ini", "a then"}, {"b.ini", "b then"}, {"c.ini", "c then"}},
         {{"a.ini", "a now"}, {"b.ini", "b now"}, {"d.ini", "d now"}},
         {1, 2, 3, 4},
         {{"b.ini", "b now"}, {"d.ini", "d now"}}},
        {{"b.ini"},
         {{"a.ini", "a now"}, {"b.ini", "b then"}, {"d.ini", "d now"}},
         {{"b.ini", "b now"}},
         {2},
         {{"b.ini", "b now"}}},
        {{"c.ini", "a.ini"},
         {{"a.ini", "a then"}, {"b.ini", "b now"}, {"c.ini", "c then"}, {"d.ini", "d now"}},
         {{"a.ini", "a now"}},
         {1, 3},
         {}},
    };
    for (const auto& c : cases) {
        const std::string shown = ::testing::PrintToString(c.Files);
        Return_Suite s;
        const auto before = Tree(s.suite.Folder.Path());
        std::vector<std::string> arguments{"return", "1", s.Then};
        arguments.insert(arguments.end(), c.Files.begin(), c.Files.end());
        const std::string earliest = Utc_Stamp();
        const auto run = s.Cli(arguments);
        const std::string latest = Utc_Stamp();
        EXPECT_EQ(run.Exit_Status, 0) << shown << run.Err;
        EXPECT_EQ(run.Err, "") << shown;
        const std::string said = s.Who() + ": returned to point \"" + s.Then +
                                 "\"; the present files are saved in point \"";
        ASSERT_EQ(run.Out.rfind(said, 0), 0u) << run.Out;
        const std::string stamp = run.Out.substr(said.size(), 19);
        EXPECT_EQ(run.Out, Native(said + stamp + "\"\n"));
        EXPECT_LE(earliest, stamp);
        EXPECT_GE(latest, stamp);

        // Everything else in the suite stays as it was.
        auto expected = before;
        std::erase_if(expected,
                      [](const auto& entry) { return entry.first.rfind("Data/", 0) == 0; });
        for (const auto& [name, bytes] : c.Data) {
            expected["Data/" + name] = bytes;
        }
        const std::string rec = s.Name + "/History/Recovery/";
        expected[rec + stamp] = "<folder>";
        std::string list = Count_Line(static_cast<int>(c.Listed.size()));
        int number = 0;
        for (const int k : c.Listed) {
            list += s.Entry(++number, k);
        }
        expected[rec + stamp + "/Recovery.ini"] = list;
        for (const auto& [name, bytes] : c.Saved) {
            expected[rec + stamp + "/" + name] = bytes;
        }
        std::string older_list = File_Entry(1, s.Data, "a.ini");
        number = 1;
        for (const int k : c.Listed) {
            const std::string& name = s.Then_Files[k - 1].Name;
            if (c.Given.count(name)) {
                older_list += s.Entry(++number, k);
                expected[rec + s.Older + "/" + name] = c.Given.at(name);
            }
        }
        expected[rec + s.Older + "/Recovery.ini"] = Count_Line(number) + older_list;
        expected[rec + "Recovery.ini"] =
            Count_Line(2) + "[Dir_1]\r\nName=" + s.Older + "\r\n[Dir_2]\r\nName=" + stamp + "\r\n";
        expected[s.Name + "/History/Manager.lock"] = "";  // taken while the files changed
        EXPECT_EQ(Tree(s.suite.Folder.Path()), expected) << shown;

        const auto status = s.Cli({"status"});
        EXPECT_NE(status.Out.find("  point: " + stamp + "\n"), std::string::npos) << status.Out;
    }
}

#ifndef _WIN32
// manager-cli with the arguments, killed (SIGKILL, as a power cut ends it) at its n-th rename,
// the step that puts each file in place; exit status 137 when it was killed there. Nothing
// when strace cannot run here.
std::optional<Process_Result> Killed_At_Rename(const std::string& folder, int n,
                                               std::vector<std::string> arguments) {
    // strace must be there and allowed to trace (ptrace may be denied in a container).
    static const bool strace =
        fs::exists("/usr/bin/strace") &&
        test_support::Run_Process("/usr/bin/strace", {"-o", "/dev/null", "/bin/true"}, folder)
                .Exit_Status == 0;
    if (!strace) {
        return std::nullopt;
    }
    // Whichever rename call the C library makes on this machine.
    const std::string calls = "rename,renameat,renameat2";
    std::vector<std::string> traced{"-f",
                                    "-o",
                                    "/dev/null",
                                    "-e",
                                    "trace=" + calls,
                                    "-e",
                                    "inject=" + calls + ":signal=SIGKILL:when=" + std::to_string(n),
                                    MANAGER_CLI};
    traced.insert(traced.end(), arguments.begin(), arguments.end());
    // LeakSanitizer cannot work in a traced program: a sanitized build checks leaks elsewhere.
    return test_support::Run_Process(
        "/usr/bin/strace", traced, folder,
        {{"LC_ALL", "C"}, {"TZ", "UTC"}, {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
}

// Killed at any step, a return loses no present file: each is at its place or saved in a
// listed point; the next start finishes nothing by guess and leaves no temporary file.
TEST(Manager_Cli, InterruptedReturnLosesNoPresentFile) {
    for (int n = 1;; ++n) {
        SCOPED_TRACE("killed at rename " + std::to_string(n));
        Return_Suite s;
        const auto run = Killed_At_Rename(s.suite.Manager_Folder(), n, {"return", "1", s.Then});
        if (!run) {
            GTEST_SKIP() << "no strace";
        }
        // Names a new point left without its list; reported, so exit status 0.
        EXPECT_EQ(s.Cli({"status"}).Exit_Status, 0);
        const auto tree = Tree(s.suite.Folder.Path());
        for (const auto& [name, bytes] : std::map<std::string, std::string>{
                 {"a.ini", "a now"}, {"b.ini", "b now"}, {"d.ini", "d now"}}) {
            bool kept = tree.count("Data/" + name) && tree.at("Data/" + name) == bytes;
            for (const auto& [path, held] : tree) {
                const auto slash = path.rfind('/');
                if (held == bytes && path.substr(slash + 1) == name &&
                    path.rfind(s.Name + "/History/Recovery/", 0) == 0) {
                    const std::string list = path.substr(0, slash) + "/Recovery.ini";
                    kept = kept || (tree.count(list) &&
                                    tree.at(list).find("Name=" + name) != std::string::npos);
                }
            }
            EXPECT_TRUE(kept) << name;
        }
        // A start removes what the killed run left, in the application's folders and beside
        // every file a return puts back (settings.ini.part-XXXXXX in the data folder).
        for (const auto& entry : tree) {
            EXPECT_EQ(entry.first.find(".part-"), std::string::npos) << entry.first;
        }
        EXPECT_EQ(s.Cli({"return", "1", s.Then}).Exit_Status, 0);
        for (const auto& entry : Tree(s.suite.Folder.Path())) {
            EXPECT_EQ(entry.first.find(".part-"), std::string::npos) << entry.first;
        }
        if (run->Exit_Status != 128 + SIGKILL) {
            EXPECT_EQ(run->Exit_Status, 0) << run->Err;  // no more renames: the return is whole
            EXPECT_GT(n, 3);
            break;
        }
    }
}

// Killed at any step, a version switch leaves the executable and its recorded version agreeing
// after the next start.
TEST(Manager_Cli, InterruptedSetVersionRecordsTheInstalledVersion) {
    for (int n = 1;; ++n) {
        SCOPED_TRACE("killed at rename " + std::to_string(n));
        One_App app;
        ASSERT_EQ(app.Cli({"status"}).Exit_Status, 0);
        Write_File(app.Archive("1.04", "01.05.2012"), Stand_In(), true);
        Write_File(app.Archive("1.05", "01.06.2012"), Other_Version(7), true);
        const auto run = Killed_At_Rename(app.suite.Manager_Folder(), n,
                                          {"set-version", "1", "1.05", "01.06.2012"});
        if (!run) {
            GTEST_SKIP() << "no strace";
        }
        // Reported, also after a repair of the switch, which is said on standard error.
        const auto status = app.Cli({"status"});
        EXPECT_EQ(status.Exit_Status, 0) << status.Err;
        EXPECT_TRUE(status.Err.empty() ||
                    status.Err.find("a version switch was interrupted") != std::string::npos)
            << status.Err;
        const bool switched = Read_Bytes(app.Executable()) == Other_Version(7);
        EXPECT_NE(status.Out.find(switched ? "  version: 1.05\n  date: 01.06.2012\n"
                                           : "  version: 1.04\n  date: 01.05.2012\n"),
                  std::string::npos)
            << status.Out;
        for (const auto& entry : Tree(app.suite.Folder.Path())) {
            EXPECT_EQ(entry.first.find(".part-"), std::string::npos) << entry.first;
            EXPECT_EQ(entry.first.find("Switching.ini"), std::string::npos) << entry.first;
        }
        if (run->Exit_Status != 128 + SIGKILL) {
            EXPECT_EQ(run->Exit_Status, 0) << run->Err;
            EXPECT_TRUE(switched);
            EXPECT_GT(n, 2);
            break;
        }
    }
}

// A point folder that lost its list (a return interrupted by an older manager, a copy by hand)
// is named at the start with what it holds, not passed over in silence.
TEST(Manager_Cli, PointFolderWithoutItsListIsReported) {
    Return_Suite s;
    Write_File(s.Point("2026.11.02 09-15-00") + "/b.ini", "b saved");
    fs::create_directories(s.Point("2026.11.03 10-00-00"));  // empty: nothing to tell
    const auto status = s.Cli({"status"});
    EXPECT_NE(status.Err.find(Native(s.Who() + ": the recovery point folder " +
                                     s.Point("2026.11.02 09-15-00") +
                                     "/ has no list (Recovery.ini), so it is not shown; it "
                                     "holds: b.ini")),
              std::string::npos)
        << status.Err;
    EXPECT_EQ(status.Err.find("10-00-00"), std::string::npos) << status.Err;
}
#endif

TEST(Manager_Cli, ReturnRefusalsChangeNothing) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Error;  // after "manager-cli: " and the slot
    };
    Return_Suite s;
    const Case cases[] = {
        {{"return", "1", s.Then, "z.ini"}, ": point \"" + s.Then + "\" holds no file \"z.ini\""},
        {{"return", "1", s.Then, "a.ini", "z.ini"},
         ": point \"" + s.Then + "\" holds no file \"z.ini\""},
        {{"return", "1", s.Then, "a.ini", Native(s.Data + "/b.ini")},
         ": point \"" + s.Then + "\" holds no file \"" + Native(s.Data + "/b.ini") + "\""},
        {{"return", "1", "nope"}, ": no recovery point \"nope\""},
        {{"return", "1", "Empty"}, ": point \"Empty\" lists no file to return"},
    };
    const auto before = Tree(s.suite.Folder.Path());
    for (const auto& c : cases) {
        const std::string shown = ::testing::PrintToString(c.Arguments);
        const auto run = s.Cli(c.Arguments);
        EXPECT_EQ(run.Exit_Status, 1) << shown;
        EXPECT_EQ(run.Out, "") << shown;
        EXPECT_EQ(run.Err, Native("manager-cli: " + s.Who() + c.Error + "\n")) << shown;
        EXPECT_EQ(Tree(s.suite.Folder.Path()), before) << shown;
    }
}

TEST(Manager_Cli, ReturnStopsAndRestartsTheRunningApplication) {
    One_App app;
    const std::string then = "2012.03.01 09-00-00";
    const std::string earlier = Other_Version(9);
    Write_File(app.Point(then) + "/" + app.Name + ".exe", earlier, true);
    Write_File(app.Point(then) + "/Recovery.ini",
               Count_Line(1) + File_Entry(1, app.App, app.Name + ".exe", "01.03.2012", "1.03"));
    ASSERT_EQ(app.Cli({"run", "1"}).Exit_Status, 0);
    ASSERT_EQ(Wait_For_Starts(app.App, 1).size(), 1u);
    const auto old_program = Programs_Under(app.App);

    const auto run = app.Cli({"return", "1", then});
    EXPECT_EQ(run.Exit_Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::string stamp = run.Out.substr(run.Out.size() - 21, 19);
    EXPECT_EQ(Read_Bytes(app.Executable()), earlier);
    EXPECT_EQ(Read_Bytes(app.Point(stamp) + "/" + app.Name + ".exe"), Stand_In());
    EXPECT_EQ(Read_Bytes(app.App + "/History/Application/Application.ini"),
              Application_Ini(app.Name, "1.03", "01.03.2012"));
    EXPECT_EQ(Wait_For_Starts(app.App, 2),
              (std::vector<std::string>{std::to_string(Stand_In().size()),
                                        std::to_string(earlier.size())}));
    const auto new_program = Programs_Under(app.App);
    EXPECT_EQ(new_program.size(), 1u);
    EXPECT_NE(new_program, old_program);
}

// Two managers at once on one suite: the second waits for the first, and nothing is lost.
// Bounded: a few rounds, each of two short runs.
TEST(Manager_Cli, TwoSetVersionsAtOnceLeaveOneConsistentVersion) {
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE(round);
        One_App app("installed");
        Write_File(app.Archive("1.05", "01.06.2012"), "archived 1.05", true);
        Write_File(app.Archive("1.06", "01.07.2012"), "archived 1.06", true);
        ASSERT_EQ(app.Cli({"status"}).Exit_Status, 0);  // history folders made
        Process_Result first;
        Process_Result second;
        std::thread other([&] { second = app.Cli({"set-version", "1", "1.06", "01.07.2012"}); });
        first = app.Cli({"set-version", "1", "1.05", "01.06.2012"});
        other.join();
        EXPECT_EQ(first.Exit_Status, 0) << first.Err;
        EXPECT_EQ(second.Exit_Status, 0) << second.Err;
        const std::string installed = Read_Bytes(app.Executable());
        const std::string ini = Read_Bytes(app.App + "/History/Application/Application.ini");
        if (installed == "archived 1.05") {
            EXPECT_EQ(ini, Application_Ini(app.Name, "1.05", "01.06.2012"));
        } else {
            EXPECT_EQ(installed, "archived 1.06");
            EXPECT_EQ(ini, Application_Ini(app.Name, "1.06", "01.07.2012"));
        }
    }
}

// Two returns in the same second: each saves the present files into a point of its own, and
// the register lists both.
TEST(Manager_Cli, TwoReturnsAtOnceEachKeepTheirSavedFiles) {
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        Return_Suite s;
        Process_Result first;
        Process_Result second;
        std::thread other([&] { second = s.Cli({"return", "1", s.Then, "b.ini"}); });
        first = s.Cli({"return", "1", s.Then, "a.ini"});
        other.join();
        ASSERT_EQ(first.Exit_Status, 0) << first.Err;
        ASSERT_EQ(second.Exit_Status, 0) << second.Err;
        const platform::Profile_File register_list(s.App + "/History/Recovery/Recovery.ini");
        EXPECT_EQ(register_list.Read_String("Recovery", "Countner", ""), "3");
        const std::string one = register_list.Read_String("Dir_2", "Name", "");
        const std::string two = register_list.Read_String("Dir_3", "Name", "");
        EXPECT_NE(one, two);
        std::set<std::string> saved;
        for (const std::string& point : {one, two}) {
            for (const char* name : {"a.ini", "b.ini"}) {
                const std::string copy = s.Point(point) + "/" + name;
                if (fs::exists(copy)) {
                    saved.insert(std::string(name) + "=" + Read_Bytes(copy));
                }
            }
        }
        EXPECT_EQ(saved, (std::set<std::string>{"a.ini=a now", "b.ini=b now"}));
        EXPECT_EQ(Read_Bytes(s.Data + "/a.ini"), "a then");
        EXPECT_EQ(Read_Bytes(s.Data + "/b.ini"), "b then");
    }
}

// A manager that finds another at work on the suite waits a few seconds, then changes nothing
// and says so.
TEST(Manager_Cli, SetVersionWhileAnotherManagerWorksChangesNothing) {
    One_App app("installed");
    Write_File(app.Archive("1.05", "01.06.2012"), "archived 1.05", true);
    ASSERT_EQ(app.Cli({"status"}).Exit_Status, 0);
    const auto before = Tree(app.suite.Folder.Path());
    const auto held = platform::File_Lock::Take(app.Lock(), std::chrono::seconds(1));
    ASSERT_TRUE(held.has_value());
    const auto run = app.Cli({"set-version", "1", "1.05", "01.06.2012"});
    EXPECT_EQ(run.Exit_Status, 1);
    EXPECT_EQ(run.Err, "manager-cli: " + app.Who() +
                           ": another manager is working on this application (" + app.Lock() +
                           "); nothing was changed\n");
    auto expected = before;
    expected[app.Name + "/History/Manager.lock"] = "";
    EXPECT_EQ(Tree(app.suite.Folder.Path()), expected);
}

// A return that could not save a present file says so on standard output too, not only in
// the error line: it returned in part.
TEST(Manager_Cli, ReturnInPartSaysSoOnItsOutput) {
    Return_Suite s;
    fs::remove(s.Data + "/a.ini");
    const test_support::Unreadable_File held(Native(s.Data + "/a.ini"));
    const auto run = s.Cli({"return", "1", s.Then, "a.ini", "b.ini"});
    EXPECT_EQ(run.Exit_Status, 1);
    EXPECT_EQ(Lines_Of(run.Err).size(), 1u) << run.Err;
    EXPECT_NE(run.Err.find("not saved"), std::string::npos) << run.Err;
    const std::string said = s.Who() + ": returned to point \"" + s.Then +
                             "\" in part: 1 of 2 files put back, 1 left as they were because " +
                             "they could not be saved; the present files that were saved are in " +
                             "point \"";
    EXPECT_EQ(run.Out.rfind(Native(said), 0), 0u) << run.Out;
    EXPECT_EQ(Read_Bytes(s.Data + "/b.ini"), "b then");
}

}  // namespace
