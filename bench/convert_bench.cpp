// convert_bench: measures the conversion of a large recording into its table and its workbook.
//
//   convert_bench [--size-mb N] [--runs N] [--folder DIR]
//
// Makes a fresh temporary folder under DIR (else $CONVERT_BENCH_FOLDER, else /tmp), puts the
// KV_ECU configuration there and has make_sample_recording write a recording of about N MB
// (default 120) of the 14-channel KV_ECU set: decimals 0 to 3, 12 channels active, line
// numbers on. Generating is not measured. After one conversion that only warms up (and whose
// table is checked), the recording is converted N times (default 3) with a progress outlet
// that does nothing and N times with one that formats the percentage and writes it to
// /dev/null on every call, taking turns. Each conversion runs in a forked process that does
// nothing else, so the peak memory it reports (ru_maxrss) is the conversion's own. The figures
// come from the fastest run of each kind. Then the recording is converted N times into a
// workbook (.xlsx, no-op outlet), which goes on to further sheets past 1,048,576 rows. The
// folder is removed at the end.
//
// Targets: at least 50 million active values a second, under 32 MB peak memory, and under 1 %
// of the conversion's time inside the printing outlet (the difference of the best runs is
// printed beside it, with the spread of the runs that it has to be read against). The workbook:
// at least 10 million active values per second of CPU time (user and system, one core), under
// 64 MB peak memory; its CPU and wall time against the table's of the same run are printed.
//
// MB are 10^6 bytes throughout, memory included. The recording is read from the page cache; the
// finished table is flushed to the disk before it replaces the old one, as a user sees it.
//
// Exit status: 0 when every target is met, 1 when one is missed, 2 when the benchmark could
// not run, 130 when interrupted.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Conversion.h"
#include "converter/core/conversion/Conversion_Outlets.h"
#include "converter/core/settings/Settings_File.h"
#include "converter/core/workbook/Deflate.h"
#include "converter/core/workbook/Workbook_Writer.h"

namespace {

constexpr double Mega = 1e6;

// What make_sample_recording writes: a 96-byte header area, then frames of 14 samples.
constexpr std::int64_t Header_Bytes = 96;
constexpr std::int64_t Frame_Channels = 14;
constexpr std::int64_t Frame_Bytes = 2 * Frame_Channels;

// Lines of the table before the first data row: the header block (file data, ECU data, an
// empty line) and the four title rows.
constexpr std::int64_t Heading_Lines = 3 + 4;

constexpr double Target_Values_Per_Second = 50e6;
constexpr double Target_Peak_Bytes = 32e6;
constexpr double Target_Progress_Percent = 1.0;
constexpr double Target_Workbook_Values_Per_Second = 10e6;  // of CPU time, one core
constexpr double Target_Workbook_Peak_Bytes = 64e6;
// The workbook's wall time against the table's; its CPU time against one deflate thread's.
constexpr double Target_Workbook_Wall_Ratio = 1.5;
constexpr double Target_Workbook_Spread_Ratio = 1.3;
constexpr double Target_Workbook_Floor_Ratio = 1.3;

constexpr std::int64_t Default_Size_MB = 120;
constexpr std::int64_t Max_Size_MB = 5000;  // make_sample_recording stops at 200 million frames
constexpr std::int64_t Default_Runs = 3;
constexpr std::int64_t Max_Runs = 100;

const char* const Folder_Variable = "CONVERT_BENCH_FOLDER";
const char* const Config_Name = "KV_ECU.cfg";
const char* const Recording_Name = "bench.osc";
const char* const Table_Name = "bench.csv";
const char* const Workbook_Name = "bench.xlsx";

class Bench_Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string Reason(int error_number) {
    return std::strerror(error_number);
}

// ---------------------------------------------------------------------------------------------
// Interruption: the folder must go even when the user stops the benchmark.

volatile std::sig_atomic_t Interrupted = 0;

extern "C" void On_Stop_Signal(int) {
    Interrupted = 1;
}

void Catch_Stop_Signals() {
    struct sigaction action {};
    action.sa_handler = On_Stop_Signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: waitpid returns so that the child can be stopped
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed output (convert_bench | head) must not end the benchmark before it cleans up.
    std::signal(SIGPIPE, SIG_IGN);
}

void Default_Stop_Signals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void Stop_If_Interrupted() {
    if (Interrupted != 0) {
        throw Bench_Error("interrupted");
    }
}

// Waits for a child process; stops it when the benchmark is interrupted meanwhile.
int Wait_For(pid_t child) {
    bool stopped = false;
    int status = 0;
    for (;;) {
        if (Interrupted != 0 && !stopped) {
            ::kill(child, SIGTERM);
            stopped = true;
        }
        if (::waitpid(child, &status, 0) >= 0) {
            return status;
        }
        if (errno != EINTR) {
            throw Bench_Error("waitpid: " + Reason(errno));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Options

struct Options {
    std::int64_t Size_MB = Default_Size_MB;
    std::int64_t Runs = Default_Runs;
    std::string Folder = "/tmp";
};

void Print_Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: convert_bench [--size-mb N] [--runs N] [--folder DIR]\n"
                 "  --size-mb N   size of the generated recording in MB (default %lld)\n"
                 "  --runs N      conversions with each progress outlet, best counts (default "
                 "%lld)\n"
                 "  --folder DIR  where the temporary folder is made (default $%s, else /tmp)\n",
                 static_cast<long long>(Default_Size_MB), static_cast<long long>(Default_Runs),
                 Folder_Variable);
}

std::int64_t Parse_Count(std::string_view option, std::string_view text, std::int64_t maximum) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 1 || value > maximum) {
        throw Bench_Error(std::string(option) + " wants a whole number from 1 to " +
                          std::to_string(maximum) + ", not \"" + std::string(text) + "\"");
    }
    return value;
}

// Gives false when only the usage was asked for.
bool Parse_Options(int argc, char** argv, Options& options) {
    if (const char* folder = std::getenv(Folder_Variable); folder != nullptr && *folder != '\0') {
        options.Folder = folder;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            Print_Usage(stdout);
            return false;
        }
        if (option != "--size-mb" && option != "--runs" && option != "--folder") {
            throw Bench_Error("unknown option \"" + std::string(option) + "\"");
        }
        if (i + 1 == argc) {
            throw Bench_Error(std::string(option) + " wants a value");
        }
        const std::string_view value = argv[++i];
        if (option == "--size-mb") {
            options.Size_MB = Parse_Count(option, value, Max_Size_MB);
        } else if (option == "--runs") {
            options.Runs = Parse_Count(option, value, Max_Runs);
        } else {
            options.Folder = value;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The temporary folder

class Temp_Folder {
  public:
    explicit Temp_Folder(const std::string& base) {
        std::string pattern = base + "/convert_bench.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw Bench_Error("cannot make a temporary folder in \"" + base +
                              "\": " + Reason(errno));
        }
        Path_ = pattern;
    }
    Temp_Folder(const Temp_Folder&) = delete;
    Temp_Folder& operator=(const Temp_Folder&) = delete;
    ~Temp_Folder() { Remove(); }

    const std::string& Path() const { return Path_; }
    std::string operator/(const char* name) const { return Path_ + "/" + name; }

    bool Remove() {
        if (Path_.empty()) {
            return true;
        }
        std::error_code error;
        std::filesystem::remove_all(Path_, error);
        if (error) {
            std::fprintf(stderr, "convert_bench: cannot remove \"%s\": %s\n", Path_.c_str(),
                         error.message().c_str());
            return false;
        }
        Path_.clear();
        return true;
    }

  private:
    std::string Path_;
};

// The kind of file system, to warn when the folder is not on a disk.
std::string File_System_Of(const std::string& path, bool& in_memory) {
    struct statfs info {};
    in_memory = false;
    if (::statfs(path.c_str(), &info) != 0) {
        return "unknown";
    }
    const auto type = static_cast<unsigned long>(info.f_type);
    switch (type) {
        case 0xEF53UL:
            return "ext2/3/4";
        case 0x58465342UL:
            return "xfs";
        case 0x9123683EUL:
            return "btrfs";
        case 0x794C7630UL:
            return "overlayfs";
        case 0x01021994UL:
            in_memory = true;
            return "tmpfs";
        case 0x858458F6UL:
            in_memory = true;
            return "ramfs";
        default: {
            char text[32];
            std::snprintf(text, sizeof text, "type 0x%lx", type);
            return text;
        }
    }
}

std::int64_t Free_Bytes(const std::string& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

std::int64_t Size_Of(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(info.st_size);
}

void Remove_File(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        throw Bench_Error("cannot remove \"" + path + "\": " + Reason(errno));
    }
}

double Seconds_Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Seconds_Of(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

// ---------------------------------------------------------------------------------------------
// The recording

struct Channel_Set {
    std::size_t Channels = 0;
    std::size_t Active = 0;
    std::set<int> Decimals;  // of the active channels
};

Channel_Set Describe_Channels(const std::string& folder) {
    converter::Converter_State state = converter::Make_Converter_State(folder, "convert_bench");
    state.Settings.Language = "English";
    converter::Load_CFG(state);
    Channel_Set set;
    set.Channels = state.Config_Records.size();
    for (const auto& record : state.Config_Records) {
        if (record.Active) {
            ++set.Active;
            set.Decimals.insert(record.Prec);
        }
    }
    return set;
}

// Runs make_sample_recording; gives the seconds it took.
double Generate_Recording(const std::string& path, std::int64_t frames) {
    std::string program = BENCH_GENERATOR;
    std::string output = path;
    std::string count = std::to_string(frames);
    char* arguments[] = {program.data(), output.data(), count.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int error = ::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ);
    if (error != 0) {
        throw Bench_Error("cannot run \"" + program + "\": " + Reason(error));
    }
    const int status = Wait_For(child);
    Stop_If_Interrupted();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw Bench_Error("\"" + program + "\" did not write the recording");
    }
    return Seconds_Since(start);
}

// Lines (line feeds) of a file, read in small pieces so that the benchmark stays small.
std::int64_t Count_Lines(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        throw Bench_Error("cannot open \"" + path + "\": " + Reason(errno));
    }
    std::vector<char> buffer(64 * 1024);
    std::int64_t lines = 0;
    for (;;) {
        const ssize_t got = ::read(file, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            ::close(file);
            throw Bench_Error("cannot read \"" + path + "\": " + Reason(error));
        }
        if (got == 0) {
            break;
        }
        lines += std::count(buffer.data(), buffer.data() + got, '\n');
    }
    ::close(file);
    return lines;
}

// ---------------------------------------------------------------------------------------------
// The outlets of a measured conversion

// Counts the calls and nothing else.
class Quiet_Progress final : public converter::Progress_Outlet {
  public:
    void Show() override {}
    void Set_Maximum(std::int64_t maximum) override { Maximum = maximum; }
    void Set_Position(std::int64_t) override { ++Calls; }
    void Hide() override {}

    std::int64_t Maximum = 0;
    std::int64_t Calls = 0;
};

// Does what a gauge on a terminal does on every call: formats the percentage and writes it.
// Keeps the time it spends.
class Printing_Progress final : public converter::Progress_Outlet {
  public:
    explicit Printing_Progress(int file) : File_(file) {}

    void Show() override { Put("\r  0.00 %", 9); }
    void Set_Maximum(std::int64_t maximum) override { Maximum = maximum; }
    void Set_Position(std::int64_t position) override {
        const auto start = std::chrono::steady_clock::now();
        const double percent =
            Maximum > 0 ? 100.0 * static_cast<double>(position) / static_cast<double>(Maximum)
                        : 0.0;
        char text[32];
        const int length = std::snprintf(text, sizeof text, "\r%6.2f %%", percent);
        Put(text, static_cast<std::size_t>(std::max(length, 0)));
        ++Calls;
        Seconds += Seconds_Since(start);
    }
    void Hide() override { Put("\n", 1); }

    std::int64_t Maximum = 0;
    std::int64_t Calls = 0;
    double Seconds = 0.0;

  private:
    void Put(const char* text, std::size_t length) {
        if (::write(File_, text, length) < 0) {
            ++Write_Errors;
        }
    }

    int File_;
    std::int64_t Write_Errors = 0;
};

class No_Shell final : public converter::Shell_Outlet {
  public:
    void Open(const std::string&) override {}
};

// ---------------------------------------------------------------------------------------------
// One conversion in a process of its own

enum class Outlet_Kind { Quiet, Printing };

// What the conversion process sends back through its pipe.
struct Run_Report {
    bool Converted = false;
    double Wall_Seconds = 0.0;
    double User_Seconds = 0.0;    // CPU time in the program
    double System_Seconds = 0.0;  // CPU time in the kernel: reading and writing the files
    long Start_Rss_KiB = 0;       // ru_maxrss as the process began (what fork gave it)
    long Peak_Rss_KiB = 0;        // ru_maxrss after the conversion
    std::int64_t Progress_Calls = 0;
    std::int64_t Progress_Maximum = 0;
    double Outlet_Seconds = 0.0;  // inside Set_Position, printing outlet only
    char Message[512] = {};
};

void Keep_Message(Run_Report& report, std::string_view text) {
    const std::size_t length = std::min(text.size(), sizeof report.Message - 1);
    std::memcpy(report.Message, text.data(), length);
    report.Message[length] = '\0';
}

void Convert_In_This_Process(const std::string& folder, Outlet_Kind kind,
                             converter::Table_Type format, std::size_t deflate_workers,
                             Run_Report& report) {
    converter::Converter_State state = converter::Make_Converter_State(folder, "convert_bench");
    state.Settings.Table_Format = format;
    state.Settings.Language = "English";
    state.Settings.File_OSC_Name = Recording_Name;
    state.Settings.Line_Number = true;
    state.Settings.Launch_Excel = false;
    state.Field_Separator = ';';
    state.Decimal_Separator = ',';
    converter::Load_CFG(state);

    Quiet_Progress quiet;
    const int null_file = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null_file < 0) {
        throw Bench_Error("cannot open /dev/null: " + Reason(errno));
    }
    Printing_Progress printing(null_file);
    No_Shell shell;
    converter::Progress_Outlet& progress =
        kind == Outlet_Kind::Quiet ? static_cast<converter::Progress_Outlet&>(quiet) : printing;
    const converter::Conversion_Outlets outlets{progress, shell};

    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    converter::Conversion_Request request = converter::Request_Of(state);
    request.Deflate_Workers = deflate_workers;
    const converter::Convert_Result result = converter::Convert(request, outlets);
    report.Wall_Seconds = Seconds_Since(start);
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    report.User_Seconds = Seconds_Of(after.ru_utime) - Seconds_Of(before.ru_utime);
    report.System_Seconds = Seconds_Of(after.ru_stime) - Seconds_Of(before.ru_stime);
    ::close(null_file);

    report.Converted = result.Status == converter::Convert_Status::Converted;
    if (result.Problem) {
        Keep_Message(report, converter::Worded(request, *result.Problem));
    }
    if (kind == Outlet_Kind::Quiet) {
        report.Progress_Calls = quiet.Calls;
        report.Progress_Maximum = quiet.Maximum;
    } else {
        report.Progress_Calls = printing.Calls;
        report.Progress_Maximum = printing.Maximum;
        report.Outlet_Seconds = printing.Seconds;
    }
}

[[noreturn]] void Conversion_Child(const std::string& folder, Outlet_Kind kind,
                                   converter::Table_Type format, std::size_t deflate_workers,
                                   int pipe_end) {
    Default_Stop_Signals();
    Run_Report report;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    report.Start_Rss_KiB = usage.ru_maxrss;
    try {
        Convert_In_This_Process(folder, kind, format, deflate_workers, report);
    } catch (const std::exception& error) {
        report.Converted = false;
        Keep_Message(report, error.what());
    } catch (...) {
        report.Converted = false;
        Keep_Message(report, "an exception of unknown type");
    }
    ::getrusage(RUSAGE_SELF, &usage);
    report.Peak_Rss_KiB = usage.ru_maxrss;
    const bool sent = ::write(pipe_end, &report, sizeof report) == sizeof report;
    ::_exit(sent ? 0 : 1);
}

// deflate_workers: a workbook's deflate threads (0: one per core).
Run_Report Run_Conversion(const std::string& folder, Outlet_Kind kind,
                          converter::Table_Type format = converter::Table_Type::Csv,
                          std::size_t deflate_workers = 0) {
    int ends[2];
    if (::pipe(ends) != 0) {
        throw Bench_Error("pipe: " + Reason(errno));
    }
    std::fflush(nullptr);  // nothing buffered may be written twice
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        throw Bench_Error("fork: " + Reason(error));
    }
    if (child == 0) {
        ::close(ends[0]);
        Conversion_Child(folder, kind, format, deflate_workers, ends[1]);
    }
    ::close(ends[1]);
    Run_Report report;
    ssize_t got = 0;
    do {
        got = ::read(ends[0], &report, sizeof report);
    } while (got < 0 && errno == EINTR && Interrupted == 0);
    ::close(ends[0]);
    const int status = Wait_For(child);
    Stop_If_Interrupted();
    if (got != static_cast<ssize_t>(sizeof report) || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        throw Bench_Error("the conversion process ended without its report");
    }
    if (!report.Converted) {
        throw Bench_Error(std::string("the conversion failed: ") + report.Message);
    }
    return report;
}

// ---------------------------------------------------------------------------------------------
// The workbook's floor

std::uint32_t Little_Endian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

double Thread_Cpu_Seconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The least CPU time the workbook's deflate can take: its sheets' XML, read back from the
// workbook, deflated again on this one thread with the writer's own calls (1 MB pieces, each
// with the 32 KB before it), their CRC and writes (into a file beside the workbook, as the
// workbook's are: /dev/null would leave out the file system's share); the reading is not
// counted.
double Deflate_Floor_Seconds(const std::string& workbook) {
    std::ifstream file(workbook, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    const std::string floor_path = workbook + ".floor";
    const int floor_file =
        ::open(floor_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (floor_file < 0) {
        throw Bench_Error("cannot create " + floor_path + ": " + Reason(errno));
    }
    // The file goes however the measurement ends.
    struct Floor_File_Remover {
        const std::string& Path;
        int File;
        ~Floor_File_Remover() {
            ::close(File);
            ::unlink(Path.c_str());
        }
    } remover{floor_path, floor_file};
    converter::Deflate_Stream deflate;
    constexpr std::size_t Piece_Size = 1 << 20;
    std::vector<char> piece(Piece_Size);
    std::string before;
    std::string out;
    double seconds = 0.0;
    std::size_t at = 0;
    while (at + 30 <= bytes.size() && Little_Endian(bytes, at, 4) == 0x04034b50) {
        const std::size_t compressed = Little_Endian(bytes, at + 18, 4);
        const std::size_t name_size = Little_Endian(bytes, at + 26, 2);
        const std::size_t extra_size = Little_Endian(bytes, at + 28, 2);
        const std::string name = bytes.substr(at + 30, name_size);
        const std::size_t data = at + 30 + name_size + extra_size;
        if (compressed == 0xFFFFFFFF || data + compressed > bytes.size()) {
            throw Bench_Error("the floor reads no ZIP64 or damaged workbook");
        }
        if (name.rfind("xl/worksheets/", 0) == 0) {
            z_stream stream{};
            if (inflateInit2(&stream, -15) != Z_OK) {
                throw Bench_Error("inflateInit2 failed");
            }
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + data));
            stream.avail_in = static_cast<uInt>(compressed);
            std::uint32_t crc = 0;
            before.clear();
            int status = Z_OK;
            while (status != Z_STREAM_END) {
                stream.next_out = reinterpret_cast<Bytef*>(piece.data());
                stream.avail_out = static_cast<uInt>(piece.size());
                status = inflate(&stream, Z_NO_FLUSH);
                if (status != Z_OK && status != Z_STREAM_END) {
                    inflateEnd(&stream);
                    throw Bench_Error("the workbook's sheet does not inflate");
                }
                const std::string_view made(piece.data(), piece.size() - stream.avail_out);
                const double start = Thread_Cpu_Seconds();
                out.clear();
                deflate.Compress_Piece(before, made, out);
                crc = converter::Crc32(crc, made.data(), made.size());
                if (::write(floor_file, out.data(), out.size()) !=
                    static_cast<ssize_t>(out.size())) {
                    throw Bench_Error("cannot write " + floor_path + ": " + Reason(errno));
                }
                before.assign(made.substr(made.size() - std::min<std::size_t>(made.size(), 32768)));
                seconds += Thread_Cpu_Seconds() - start;
            }
            inflateEnd(&stream);
        }
        at = data + compressed;
    }
    return seconds;
}

// ---------------------------------------------------------------------------------------------

double MB(std::int64_t bytes) {
    return static_cast<double>(bytes) / Mega;
}

double MB_Of_KiB(long kib) {
    return static_cast<double>(kib) * 1024.0 / Mega;
}

const char* Verdict(bool met) {
    return met ? "PASS" : "FAIL";
}

std::string Decimal_Range(const std::set<int>& decimals) {
    if (decimals.empty()) {
        return "none";
    }
    return std::to_string(*decimals.begin()) + " to " + std::to_string(*decimals.rbegin());
}

int Run_Bench(const Options& options) {
    const std::int64_t frames =
        (options.Size_MB * 1'000'000 - Header_Bytes + Frame_Bytes - 1) / Frame_Bytes;
    const std::int64_t input_bytes = Header_Bytes + frames * Frame_Bytes;

    bool in_memory = false;
    const std::string file_system = File_System_Of(options.Folder, in_memory);
    // The table takes about three times the recording.
    const std::int64_t free_bytes = Free_Bytes(options.Folder);
    if (free_bytes >= 0 && free_bytes < 5 * input_bytes) {
        throw Bench_Error("\"" + options.Folder + "\" has " +
                          std::to_string(free_bytes / 1'000'000) +
                          " MB free, the benchmark needs about " +
                          std::to_string(5 * input_bytes / 1'000'000) + " MB");
    }

    Temp_Folder folder(options.Folder);
    std::printf("folder:          %s (%s)\n", folder.Path().c_str(), file_system.c_str());
    if (in_memory) {
        std::printf("warning:         the folder is in memory, not on a disk\n");
    }
    if (options.Size_MB < 100) {
        std::printf("warning:         recordings under 100 MB do not show the steady speed\n");
    }

    std::filesystem::copy_file(BENCH_CONFIG_FILE, folder / Config_Name);
    const Channel_Set channels = Describe_Channels(folder.Path());
    if (static_cast<std::int64_t>(channels.Channels) != Frame_Channels) {
        throw Bench_Error("the configuration has " + std::to_string(channels.Channels) +
                          " channels, the generator writes " + std::to_string(Frame_Channels));
    }

    const double generate_seconds = Generate_Recording(folder / Recording_Name, frames);
    if (Size_Of(folder / Recording_Name) != input_bytes) {
        throw Bench_Error("the generated recording does not have the expected size");
    }
    ::sync();  // its writeback must not run during the measurement

    const std::int64_t samples = frames * Frame_Channels;
    const std::int64_t values = frames * static_cast<std::int64_t>(channels.Active);
    std::printf(
        "recording:       %lld frames of %zu channels, %zu active, decimals %s, line "
        "numbers on, generated in %.2f s (not measured)\n",
        static_cast<long long>(frames), channels.Channels, channels.Active,
        Decimal_Range(channels.Decimals).c_str(), generate_seconds);

    // Every conversion writes a new table: the previous one is gone and its dirty pages with it.
    const std::string table_path = folder / Table_Name;
    std::int64_t table_bytes = -1;
    const auto convert = [&](const char* label, Outlet_Kind kind) {
        Remove_File(table_path);
        ::sync();
        const Run_Report report = Run_Conversion(folder.Path(), kind);
        const std::int64_t size = Size_Of(table_path);
        if (table_bytes < 0) {
            table_bytes = size;
            const std::int64_t lines = Count_Lines(table_path);
            if (lines != frames + Heading_Lines) {
                throw Bench_Error("the table has " + std::to_string(lines) + " lines, not " +
                                  std::to_string(frames + Heading_Lines));
            }
        } else if (size != table_bytes) {
            throw Bench_Error("the tables of two runs differ in size");
        }
        Remove_File(table_path);
        std::printf(
            "%-19s %7.3f s wall, CPU %.3f s user + %.3f s system, peak %5.1f MB, %lld "
            "progress calls\n",
            label, report.Wall_Seconds, report.User_Seconds, report.System_Seconds,
            MB_Of_KiB(report.Peak_Rss_KiB), static_cast<long long>(report.Progress_Calls));
        return report;
    };

    // The first conversion after generating is slower than the rest; it is checked (the table's
    // line count) but not counted. The two outlets then take turns at going first.
    const Run_Report warm_up = convert("warm-up:", Outlet_Kind::Quiet);
    std::vector<Run_Report> quiet_runs;
    std::vector<Run_Report> printing_runs;
    for (std::int64_t run = 1; run <= options.Runs; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool quiet = (turn == 0) == (run % 2 == 1);
            char label[48];
            std::snprintf(label, sizeof label, "run %lld %s:", static_cast<long long>(run),
                          quiet ? "no-op" : "printing");
            const Outlet_Kind kind = quiet ? Outlet_Kind::Quiet : Outlet_Kind::Printing;
            (quiet ? quiet_runs : printing_runs).push_back(convert(label, kind));
        }
    }

    const auto faster = [](const Run_Report& a, const Run_Report& b) {
        return a.Wall_Seconds < b.Wall_Seconds;
    };
    const Run_Report& best = *std::min_element(quiet_runs.begin(), quiet_runs.end(), faster);
    const Run_Report& best_printing =
        *std::min_element(printing_runs.begin(), printing_runs.end(), faster);
    const Run_Report& slowest = *std::max_element(quiet_runs.begin(), quiet_runs.end(), faster);
    long peak_kib = warm_up.Peak_Rss_KiB;
    long start_kib = warm_up.Start_Rss_KiB;
    for (const auto* runs : {&quiet_runs, &printing_runs}) {
        for (const Run_Report& report : *runs) {
            peak_kib = std::max(peak_kib, report.Peak_Rss_KiB);
            start_kib = std::max(start_kib, report.Start_Rss_KiB);
        }
    }

    const double seconds = best.Wall_Seconds;
    const double values_per_second = static_cast<double>(values) / seconds;
    const double peak_bytes = static_cast<double>(peak_kib) * 1024.0;
    // The outlet's cost two ways: the difference of the best runs, which includes whatever the
    // calls disturb but is only as exact as the runs are alike (the spread of the no-op runs
    // tells how alike), and the time spent inside the printing outlet, which is exact but leaves
    // out the calling side.
    const double difference_percent =
        100.0 * (best_printing.Wall_Seconds - best.Wall_Seconds) / best.Wall_Seconds;
    const double spread_percent = 100.0 * (slowest.Wall_Seconds - best.Wall_Seconds) / seconds;
    const double inside_percent = 100.0 * best_printing.Outlet_Seconds / best_printing.Wall_Seconds;
    const double call_microseconds =
        best_printing.Progress_Calls > 0
            ? 1e6 * best_printing.Outlet_Seconds / static_cast<double>(best_printing.Progress_Calls)
            : 0.0;

    std::printf("\n");
    std::printf("input:           %.2f MB\n", MB(input_bytes));
    std::printf("table:           %.2f MB\n", MB(table_bytes));
    std::printf(
        "seconds:         %.3f (best of %lld, no-op progress outlet; CPU %.3f s user + "
        "%.3f s system)\n",
        seconds, static_cast<long long>(options.Runs), best.User_Seconds, best.System_Seconds);
    std::printf(
        "values/s:        %.1f million (active values, written as cells: %lld of %lld "
        "samples read)\n",
        values_per_second / Mega, static_cast<long long>(values), static_cast<long long>(samples));
    std::printf("samples/s:       %.1f million (all samples read, inactive ones included)\n",
                static_cast<double>(samples) / seconds / Mega);
    std::printf("table MB/s:      %.1f\n", MB(table_bytes) / seconds);
    std::printf(
        "peak memory:     %.1f MB (ru_maxrss %ld KiB of the conversion process, highest "
        "of all runs; %.1f MB of it before the conversion began)\n",
        peak_bytes / Mega, peak_kib, MB_Of_KiB(start_kib));
    std::printf("progress calls:  %lld Set_Position per conversion (gauge maximum %lld)\n",
                static_cast<long long>(best_printing.Progress_Calls),
                static_cast<long long>(best_printing.Progress_Maximum));
    std::printf(
        "progress outlet: %+.2f %% (best printing %.3f s against best no-op %.3f s; the "
        "no-op runs spread %.2f %%)\n",
        difference_percent, best_printing.Wall_Seconds, best.Wall_Seconds, spread_percent);
    std::printf(
        "                 %.2f ms inside the printing outlet = %.3f %% of its run "
        "(%.2f us a call)\n",
        best_printing.Outlet_Seconds * 1e3, inside_percent, call_microseconds);
    std::printf("\n");

    const bool fast = values_per_second >= Target_Values_Per_Second;
    const bool small = peak_bytes < Target_Peak_Bytes;
    // Judged by the time inside the outlet: on a busy machine the runs differ by more than the
    // whole target, and the difference of the best runs is printed for what it is worth.
    const bool cheap_progress = inside_percent < Target_Progress_Percent;
    std::printf("%s values per second: %.1f million, target at least %.0f million\n", Verdict(fast),
                values_per_second / Mega, Target_Values_Per_Second / Mega);
    std::printf("%s peak memory: %.1f MB, target under %.0f MB\n", Verdict(small),
                peak_bytes / Mega, Target_Peak_Bytes / Mega);
    std::printf(
        "%s progress outlet: %.3f %% of the time inside it, %+.2f %% difference of the "
        "best runs (noise %.2f %%), target under %.0f %%\n",
        Verdict(cheap_progress), inside_percent, difference_percent, spread_percent,
        Target_Progress_Percent);

    // The workbook: the same recording, the same rows, numbers with their formats.
    const std::string workbook_path = folder / Workbook_Name;
    std::vector<Run_Report> workbook_runs;
    std::int64_t workbook_bytes = -1;
    for (std::int64_t run = 1; run <= options.Runs; ++run) {
        Remove_File(workbook_path);
        ::sync();
        workbook_runs.push_back(
            Run_Conversion(folder.Path(), Outlet_Kind::Quiet, converter::Table_Type::Xlsx));
        const Run_Report& report = workbook_runs.back();
        workbook_bytes = Size_Of(workbook_path);
        if (workbook_bytes <= 0) {
            throw Bench_Error("the workbook was not written");
        }
        std::printf(
            "xlsx run %lld:          %7.3f s wall, CPU %.3f s user + %.3f s system, peak "
            "%5.1f MB\n",
            static_cast<long long>(run), report.Wall_Seconds, report.User_Seconds,
            report.System_Seconds, MB_Of_KiB(report.Peak_Rss_KiB));
    }
    // The floor as the runs are taken: the least of as many.
    double floor_seconds = Deflate_Floor_Seconds(workbook_path);
    for (std::int64_t run = 2; run <= options.Runs; ++run) {
        floor_seconds = std::min(floor_seconds, Deflate_Floor_Seconds(workbook_path));
    }
    // The same with one deflate thread: what the spread over the cores costs in CPU time.
    std::vector<Run_Report> one_thread_runs;
    for (std::int64_t run = 1; run <= options.Runs; ++run) {
        Remove_File(workbook_path);
        ::sync();
        one_thread_runs.push_back(
            Run_Conversion(folder.Path(), Outlet_Kind::Quiet, converter::Table_Type::Xlsx, 1));
        const Run_Report& report = one_thread_runs.back();
        std::printf(
            "xlsx run %lld, 1 thread: %6.3f s wall, CPU %.3f s user + %.3f s system, peak "
            "%5.1f MB\n",
            static_cast<long long>(run), report.Wall_Seconds, report.User_Seconds,
            report.System_Seconds, MB_Of_KiB(report.Peak_Rss_KiB));
    }
    Remove_File(workbook_path);
    const auto cpu_seconds = [](const Run_Report& report) {
        return report.User_Seconds + report.System_Seconds;
    };
    const Run_Report& best_one_thread = *std::min_element(
        one_thread_runs.begin(), one_thread_runs.end(),
        [&](const Run_Report& a, const Run_Report& b) { return cpu_seconds(a) < cpu_seconds(b); });
    const Run_Report& best_workbook = *std::min_element(
        workbook_runs.begin(), workbook_runs.end(),
        [&](const Run_Report& a, const Run_Report& b) { return cpu_seconds(a) < cpu_seconds(b); });
    long workbook_peak_kib = 0;
    for (const Run_Report& report : workbook_runs) {
        workbook_peak_kib = std::max(workbook_peak_kib, report.Peak_Rss_KiB);
    }
    const double workbook_peak = static_cast<double>(workbook_peak_kib) * 1024.0;
    const std::int64_t rows_per_sheet = converter::Workbook_Writer::Max_Sheet_Rows - 4;
    const double workbook_values_per_cpu_second =
        static_cast<double>(values) / cpu_seconds(best_workbook);
    const bool workbook_fast = workbook_values_per_cpu_second >= Target_Workbook_Values_Per_Second;
    const bool workbook_small = workbook_peak < Target_Workbook_Peak_Bytes;
    std::printf("\n");
    std::printf("workbook:        %.2f MB, %lld sheets (deflate: %s)\n", MB(workbook_bytes),
                static_cast<long long>((frames + 3 + rows_per_sheet - 1) / rows_per_sheet),
                converter::Deflate_Stream::Library());
    std::printf(
        "xlsx seconds:    %.3f wall (best of %lld by CPU; CPU %.3f s user + %.3f s "
        "system)\n",
        best_workbook.Wall_Seconds, static_cast<long long>(options.Runs),
        best_workbook.User_Seconds, best_workbook.System_Seconds);
    const double wall_ratio = best_workbook.Wall_Seconds / best.Wall_Seconds;
    const double spread_ratio = cpu_seconds(best_workbook) / cpu_seconds(best_one_thread);
    const bool workbook_quick = wall_ratio <= Target_Workbook_Wall_Ratio;
    const bool spread_cheap = spread_ratio <= Target_Workbook_Spread_Ratio;
    const double floor_ratio = cpu_seconds(best_workbook) / floor_seconds;
    const bool near_floor = floor_ratio <= Target_Workbook_Floor_Ratio;
    std::printf("xlsx, 1 thread:  %.3f wall, CPU %.3f s (best of %lld by CPU)\n",
                best_one_thread.Wall_Seconds, cpu_seconds(best_one_thread),
                static_cast<long long>(options.Runs));
    std::printf("xlsx/csv:        %.1f times the table's CPU time, %.2f times its wall time\n",
                cpu_seconds(best_workbook) / (best.User_Seconds + best.System_Seconds), wall_ratio);
    std::printf("%s xlsx wall time: %.2f times the table's, target at most %.1f (%u cores)\n",
                Verdict(workbook_quick), wall_ratio, Target_Workbook_Wall_Ratio,
                std::thread::hardware_concurrency());
    // What the cores allow: the floor's CPU time shared evenly, with nothing else to do.
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    std::printf("                 (its floor alone over %u cores: %.2f times the table's wall)\n",
                cores, floor_seconds / cores / best.Wall_Seconds);
    std::printf("%s xlsx CPU time: %.2f times with one deflate thread, target at most %.1f\n",
                Verdict(spread_cheap), spread_ratio, Target_Workbook_Spread_Ratio);
    std::printf(
        "%s xlsx CPU time: %.2f times its floor (%.3f s, best of as many: its sheets deflated "
        "again "
        "alone, with the CRC and the writes), target at most %.1f\n",
        Verdict(near_floor), floor_ratio, floor_seconds, Target_Workbook_Floor_Ratio);
    std::printf("%s xlsx values per CPU second: %.1f million, target at least %.0f million\n",
                Verdict(workbook_fast), workbook_values_per_cpu_second / Mega,
                Target_Workbook_Values_Per_Second / Mega);
    std::printf("%s xlsx peak memory: %.1f MB, target under %.0f MB\n", Verdict(workbook_small),
                workbook_peak / Mega, Target_Workbook_Peak_Bytes / Mega);

    const std::string removed = folder.Path();
    if (folder.Remove()) {
        std::printf("removed %s\n", removed.c_str());
    }
    return fast && small && cheap_progress && workbook_fast && workbook_small && workbook_quick &&
                   spread_cheap && near_floor
               ? 0
               : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Catch_Stop_Signals();
    try {
        Options options;
        if (!Parse_Options(argc, argv, options)) {
            return 0;
        }
        std::printf("build: %s\n", BENCH_BUILD_TYPE);
        return Run_Bench(options);
    } catch (const Bench_Error& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "convert_bench: %s\n", error.what());
        return Interrupted != 0 ? 130 : 2;
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "convert_bench: %s\n", error.what());
        return 2;
    }
}
