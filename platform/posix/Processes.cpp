#include "platform/Processes.h"

#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/posix/Spawn.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// What a /proc file holds now; empty when the process has ended meanwhile (reading then fails
// with ESRCH, which must not break the listing).
std::string Read_Proc_File(const std::string& path) {
    try {
        return Read_Whole_File(path);
    } catch (const File_Error&) {
        return {};
    }
}

// State letter and flags of /proc/PID/stat; the command name in parentheses may hold blanks.
bool Is_Live_User_Process(const std::string& stat) {
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) {
        return false;
    }
    const char state = stat[close + 2];
    if (state == 'Z' || state == 'X' || state == 'x') {
        return false;
    }
    // Field 9 is the flags word; PF_KTHREAD marks kernel threads.
    std::string_view rest = std::string_view(stat).substr(close + 2);
    for (int field = 3; field < 9; ++field) {
        const auto blank = rest.find(' ');
        if (blank == std::string_view::npos) {
            return false;
        }
        rest.remove_prefix(blank + 1);
    }
    constexpr unsigned long Kernel_Thread = 0x00200000;
    const unsigned long flags =
        std::strtoul(std::string(rest.substr(0, rest.find(' '))).c_str(), nullptr, 10);
    return (flags & Kernel_Thread) == 0;
}

std::string File_Name_Part(std::string_view path) {
    const auto cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string Executable_Name_Of(const std::string& folder) {
    const std::string command_line = Read_Proc_File(folder + "/cmdline");
    const std::string first(command_line.c_str());  // up to the first NUL
    if (!first.empty()) {
        const std::string name = File_Name_Part(first);
        if (!name.empty()) {
            return name;
        }
    }
    std::string comm = Read_Proc_File(folder + "/comm");
    while (!comm.empty() && comm.back() == '\n') {
        comm.pop_back();
    }
    return comm;
}

}  // namespace

std::vector<Process_Entry> List_Processes() {
    std::vector<Process_Entry> processes;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) {
        return processes;
    }
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long long id = std::strtoll(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || id <= 0) {
            continue;
        }
        const std::string folder = std::string("/proc/") + entry->d_name;
        if (!Is_Live_User_Process(Read_Proc_File(folder + "/stat"))) {
            continue;  // ended meanwhile, a zombie, or a kernel thread
        }
        std::string name = Executable_Name_Of(folder);
        if (!name.empty()) {
            processes.push_back({id, std::move(name)});
        }
    }
    ::closedir(proc);
    return processes;
}

std::int64_t Own_Process_Id() {
    return ::getpid();
}

Outcome Terminate_Process(std::int64_t id) {
    if (id <= 0) {
        return Outcome::Failed(System_Reason(ESRCH));
    }
    if (::kill(static_cast<pid_t>(id), SIGKILL) != 0) {
        return Outcome::Failed(System_Reason(errno));
    }
    return {};
}

Outcome Start_Program(const std::string& given, const std::string& folder) {
    // The folder change comes first, so a relative path must not depend on it.
    const std::string executable = given.empty() || Is_Absolute_Path(given)
                                       ? given
                                       : Current_Folder() + Path_Separator + given;
    return Spawn_Detached(Actual_Path(executable), {}, Actual_Path(folder), false);
}

bool Is_Executable(const std::string& path) {
    const std::string actual = Actual_Path(path);
    struct stat info {};
    return ::stat(actual.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 &&
           ::access(actual.c_str(), X_OK) == 0;
}

}  // namespace platform
