#include "platform/Processes.h"

#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/posix/Spawn.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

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

// The arguments of a process's command line.
std::vector<std::string> Arguments_Of(const std::string& folder) {
    const std::string command_line = Read_Proc_File(folder + "/cmdline");
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < command_line.size()) {
        const std::size_t end = command_line.find('\0', start);
        arguments.push_back(command_line.substr(start, end - start));
        start = end == std::string::npos ? command_line.size() : end + 1;
    }
    return arguments;
}

// Where a link of /proc leads; empty when it cannot be read (another user's process).
std::string Read_Proc_Link(const std::string& path) {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
    if (length <= 0) {
        return {};
    }
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}

// The file is a script run by the interpreter named: it begins with "#!" and its first line
// names the interpreter (the program itself, or a program that env starts).
bool Is_Script_For(const std::string& path, std::string_view interpreter) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;  // a pipe would block the listing
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char buffer[256] = {};
    const std::size_t read = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    const std::string_view head(buffer, read);
    if (!head.starts_with("#!")) {
        return false;
    }
    std::string_view line = head.substr(2);
    line = line.substr(0, line.find('\n'));
    const std::string wanted = File_Name_Part(interpreter);
    while (!line.empty()) {
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string_view::npos) {
            break;
        }
        line.remove_prefix(start);
        const auto end = line.find_first_of(" \t\r");
        if (File_Name_Part(line.substr(0, end)) == wanted) {
            return true;
        }
        line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    }
    return false;
}

// The program file of a process: the script an interpreter runs, else its executable. A file
// replaced while it runs still counts by its path.
std::string Executable_Path_Of(const std::string& folder,
                               const std::vector<std::string>& arguments) {
    std::string executable = Read_Proc_Link(folder + "/exe");
    if (executable.empty()) {
        return {};
    }
    constexpr std::string_view Deleted = " (deleted)";
    if (executable.ends_with(Deleted)) {
        executable.resize(executable.size() - Deleted.size());
    }
    // The kernel runs "#!INTERPRETER [OPTION]" scripts as INTERPRETER [OPTION] SCRIPT.
    for (std::size_t i = 1; i < arguments.size() && i <= 2; ++i) {
        std::string script = arguments[i];
        if (script.empty() || script.front() == '-') {
            continue;
        }
        if (script.front() != '/') {
            script = Read_Proc_Link(folder + "/cwd") + "/" + script;
        }
        if (Is_Script_For(script, arguments[0])) {
            char resolved[PATH_MAX];
            return ::realpath(script.c_str(), resolved) != nullptr ? resolved : script;
        }
    }
    return executable;
}

std::string Executable_Name_Of(const std::string& folder,
                               const std::vector<std::string>& arguments) {
    const std::string first = arguments.empty() ? std::string() : arguments[0];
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
        const std::vector<std::string> arguments = Arguments_Of(folder);
        std::string name = Executable_Name_Of(folder, arguments);
        if (!name.empty()) {
            processes.push_back({id, std::move(name), Executable_Path_Of(folder, arguments)});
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
