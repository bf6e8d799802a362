/*
 * Starts a program, waits for it to end and hands back its exit status with the text it wrote. The
 * two outputs go to files in a temporary folder rather than through pipes, so a program that
 * writes a lot can't block on a full pipe, and nothing has to be read while it runs. The
 * environment is merged first, then the Windows or the POSIX branch starts the program and turns
 * its end into one int, and last the files are read back.
 */
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/Temp_Folder.h"

namespace test_support {

struct Process_Result {
    // Stays -1 until the program has been waited for; on POSIX a program ended by a signal gets
    // 128 plus the signal's number.
    int Exit_Status = -1;
    std::string Out;
    std::string Err;
};

namespace detail {

// The environment of this process with the given variables set in it, as NAME=VALUE texts.
inline std::vector<std::string> Environment_With(
    const std::map<std::string, std::string>& environment) {
    std::vector<std::string> texts;
#ifdef _WIN32
    char* block = ::GetEnvironmentStringsA();
    // The block is a run of NUL-terminated entries closed by an empty one, so each step skips the
    // entry's length and its NUL.
    for (const char* entry = block; *entry != '\0'; entry += std::string(entry).size() + 1) {
        texts.emplace_back(entry);
    }
    ::FreeEnvironmentStringsA(block);
#else
    for (char** entry = environ; *entry != nullptr; ++entry) {
        texts.emplace_back(*entry);
    }
#endif
    std::vector<std::string> kept;
    for (auto& text : texts) {
        // Windows keeps per-drive folders as "=C:=C:\..."; the name is what precedes the second
        // "=".
        const auto cut = text.find('=', 1);
        // A variable about to be set is dropped here, so the inherited value can't stand beside
        // the new one. "=C:=C:\x" is cut at 3, which gives the name "=C:".
        if (!environment.count(text.substr(0, cut))) {
            kept.push_back(std::move(text));
        }
    }
    for (const auto& [name, value] : environment) {
        kept.push_back(name + "=" + value);
    }
    return kept;
}

#ifdef _WIN32
// UTF-8, as the programs hold paths, for Windows' wide functions.
inline std::wstring Wide(const std::string& text) {
    // MultiByteToWideChar fails for a length of 0, so empty text is answered here.
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    // The first call only measures. With the size passed explicitly, no terminating NUL is
    // counted.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

// One argument quoted as the C runtime splits a command line.
inline std::string Quote_Argument(const std::string& argument) {
    // An empty argument needs its quotes, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) {
        return argument;
    }
    std::string quoted = "\"";
    // Backslashes are held back until the next character shows whether they precede a quote, the
    // only place where they need escaping.
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, each backslash is doubled and one more escapes the quote: a\"b becomes
        // a\\\"b. Before another character they go out unchanged.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}
#endif

}  // namespace detail

// Runs a program in a folder with extra environment variables, standard input empty and both
// outputs captured, and waits for it. A file size limit in bytes, when given, is the program's
// (ulimit -f; POSIX systems only).
inline Process_Result Run_Process(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& folder,
                                  const std::map<std::string, std::string>& environment = {},
                                  std::optional<std::uint64_t> file_size_limit = std::nullopt) {
    Temp_Folder outputs;
    const std::string out_path = outputs / "out";
    const std::string err_path = outputs / "err";
    std::vector<std::string> env_text = detail::Environment_With(environment);
    Process_Result result;
#ifdef _WIN32
    if (file_size_limit) {
        throw std::runtime_error("no file size limit on this system");
    }
    std::string command_line = detail::Quote_Argument(program);
    for (const auto& argument : arguments) {
        command_line += ' ';
        command_line += detail::Quote_Argument(argument);
    }
    std::wstring env_block;
    for (const auto& text : env_text) {
        env_block += detail::Wide(text);
        env_block += L'\0';
    }
    env_block += L'\0';
    // Not const, because CreateProcessW may write into the command line's buffer.
    std::wstring wide_line = detail::Wide(command_line);
    const std::wstring wide_program = detail::Wide(program);
    const std::wstring wide_folder = detail::Wide(folder);
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const auto open = [&](const std::string& path, DWORD access, DWORD disposition) {
        return ::CreateFileW(detail::Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE in = open("NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = open(out_path, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = open(err_path, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION started{};
    // Wine now and then refuses a start while it sets up another program of the prefix.
    BOOL ok = FALSE;
    DWORD error = 0;
    for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
        if (attempt > 0) {
            ::Sleep(200);
        }
        ok = ::CreateProcessW(wide_program.c_str(), wide_line.data(), nullptr, nullptr, TRUE,
                              CREATE_UNICODE_ENVIRONMENT, env_block.data(), wide_folder.c_str(),
                              &startup, &started);
        // The error is fetched at once, before Sleep or CloseHandle can overwrite it.
        error = ok ? 0 : ::GetLastError();
    }
    // The started program has inherited its own copies, so these are closed whether or not the
    // start succeeded.
    for (const HANDLE handle : {in, out, err}) {
        ::CloseHandle(handle);
    }
    if (!ok) {
        throw std::runtime_error("cannot start " + program + " (error " + std::to_string(error) +
                                 ")");
    }
    ::WaitForSingleObject(started.hProcess, INFINITE);
    DWORD exit_code = 0;
    ::GetExitCodeProcess(started.hProcess, &exit_code);
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    result.Exit_Status = static_cast<int>(exit_code);
#else
    // The pointers lead into env_text and argv_text, which must not change until execve. Both
    // arrays are built before the fork and end in a null pointer, as execve requires.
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
        // A failed setup step exits with 127, the same status as a failed execve. As chdir comes
        // first, a relative program path is resolved from the folder.
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0 || ::chdir(folder.c_str()) != 0) {
            ::_exit(127);
        }
        if (file_size_limit) {
            // Soft and hard limits are both set, and they outlast execve. The captured output
            // files fall under the limit too.
            const rlimit limit{*file_size_limit, *file_size_limit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(127);
            }
        }
        ::execve(program.c_str(), argv.data(), env.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A program killed by signal 9 gives 128 + 9 = 137.
    result.Exit_Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
    // Both files must be read before outputs goes out of scope and removes them. Read_Bytes throws
    // when a file was never created.
    result.Out = Read_Bytes(out_path);
    result.Err = Read_Bytes(err_path);
#ifdef _WIN32
    // Standard output and error are text there: every line ends in CR LF.
    for (std::string* text : {&result.Out, &result.Err}) {
        std::string lines;
        for (std::size_t i = 0; i < text->size(); ++i) {
            // A CR is dropped only right before an LF, so a lone one stays: "a\r\r\n" becomes
            // "a\r\n".
            if (!((*text)[i] == '\r' && i + 1 < text->size() && (*text)[i + 1] == '\n')) {
                lines += (*text)[i];
            }
        }
        *text = std::move(lines);
    }
#endif
    return result;
}

}  // namespace test_support
