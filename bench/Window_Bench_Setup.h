#pragma once

// What the window benchmarks share: their options, and a fresh folder with the KV_ECU
// configuration and a generated recording "bench.osc".

#include <stdlib.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace bench {

struct Options {
    long long Size_MB = 120;
    int Runs = 5;
};

inline Options Read_Options(int argc, char** argv, const std::string& program) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if ((name == "--size-mb" || name == "--runs") && i + 1 < argc) {
            const long long value = std::atoll(argv[++i]);
            if (value <= 0) {
                throw std::invalid_argument(name + " needs a positive number");
            }
            if (name == "--size-mb") {
                options.Size_MB = value;
            } else {
                options.Runs = static_cast<int>(value);
            }
        } else {
            throw std::invalid_argument("usage: " + program + " [--size-mb N] [--runs N]");
        }
    }
    return options;
}

// Runs a program to its end; false when it failed.
inline bool Run(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Makes a folder under $TMPDIR (else /tmp), named in folder as soon as it exists (for the caller
// to remove), with the configuration and a recording of about Size_MB MB from
// make_sample_recording; gives the recording's frames.
inline long long Make_Bench_Folder(std::filesystem::path& folder, const std::string& program,
                                   const Options& options, const char* generator,
                                   const char* configuration) {
    constexpr long long Frame_Bytes = 28;  // 14 channels of 16 bits
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        (std::filesystem::path(base != nullptr ? base : "/tmp") / (program + ".XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    folder = pattern;
    std::filesystem::copy_file(configuration, folder / "KV_ECU.cfg");
    const long long frames = options.Size_MB * 1000000 / Frame_Bytes;
    if (!Run(generator,
             {QString::fromStdString((folder / "bench.osc").string()), QString::number(frames)},
             QString::fromStdString(folder.string()))) {
        throw std::runtime_error("make_sample_recording failed");
    }
    return frames;
}

}  // namespace bench
