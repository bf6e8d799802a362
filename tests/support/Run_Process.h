#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/Temp_Folder.h"

extern char** environ;

namespace test_support {

struct Process_Result {
    int Exit_Status = -1;
    std::string Out;
    std::string Err;
};

// Runs a program in a folder with extra environment variables, standard input empty and both
// outputs captured, and waits for it. A file size limit in bytes, when given, is the program's
// (ulimit -f).
inline Process_Result Run_Process(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& folder,
                                  const std::map<std::string, std::string>& environment = {},
                                  rlim_t file_size_limit = RLIM_INFINITY) {
    Temp_Folder outputs;
    const std::string out_path = outputs / "out";
    const std::string err_path = outputs / "err";

    std::vector<std::string> env_text;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (!environment.count(text.substr(0, text.find('=')))) {
            env_text.push_back(text);
        }
    }
    for (const auto& [name, value] : environment) {
        env_text.push_back(name + "=" + value);
    }
    std::vector<char*> env;
    for (auto& text : env_text) {
        env.push_back(text.data());
    }
    env.push_back(nullptr);
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : argv_text) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0 || ::chdir(folder.c_str()) != 0) {
            ::_exit(127);
        }
        const rlimit limit{file_size_limit, file_size_limit};
        if (file_size_limit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(127);
        }
        ::execve(program.c_str(), argv.data(), env.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    Process_Result result;
    result.Exit_Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.Out = Read_Bytes(out_path);
    result.Err = Read_Bytes(err_path);
    return result;
}

}  // namespace test_support
