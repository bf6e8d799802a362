// window_bench: converts the benchmark recording through the window's code path and compares it
// with tarvex-cli.
//
//   window_bench [--size-mb N] [--runs N]
//
// In a fresh temporary folder (under $TMPDIR, else /tmp) make_sample_recording writes a
// recording of about N MB (default 120) of the KV_ECU channel set, and the KV_ECU configuration
// is put beside it. Each run converts it with line numbers on, once with tarvex-cli in a process
// of its own and once by pressing Convert in the converter's main window (offscreen), taking
// turns, after one pair that only warms up; the median of each counts, since the table's way to
// the disk makes single runs spread by a fifth. While the window converts, a 1 ms timer records the
// longest gap between two events the window thread handled.
//
// Targets: the window takes at most 1.1 times tarvex-cli's time, and no gap reaches 50 ms.
// Exit status: 0 when both are met, 1 when not, 2 when the benchmark could not run.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Window_Bench_Setup.h"
#include "converter/core/settings/Settings_File.h"
#include "converter/ui/TForm_OSC.h"

namespace {

constexpr double Target_Ratio = 1.1;
constexpr double Target_Gap_Ms = 50.0;

double Cli_Seconds(const QString& folder) {
    QElapsedTimer clock;
    clock.start();
    if (!bench::Run(TARVEX_CLI, {"convert", "--line-numbers", "bench.osc"}, folder)) {
        throw std::runtime_error("tarvex-cli failed");
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Window_Run {
    double Seconds = 0;
    double Longest_Gap_Ms = 0;
};

Window_Run Window_Seconds(const std::string& folder) {
    converter::Converter_State state = converter::Make_Converter_State(folder, "kv-tarvex");
    state.Settings.File_OSC_Name = "bench.osc";
    state.Settings.Line_Number = true;
    state.Settings.Launch_Excel = false;
    converter::ui::TForm_OSC window(std::move(state));
    window.show();
    QApplication::processEvents();

    Window_Run run;
    QElapsedTimer since_last;
    QTimer ticker;
    // A 1 ms tick: often enough to see any stall, without spinning a core the conversion needs.
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        run.Longest_Gap_Ms =
            std::max(run.Longest_Gap_Ms, static_cast<double>(since_last.nsecsElapsed()) / 1e6);
        since_last.restart();
    });
    QEventLoop loop;
    QObject::connect(&window, &converter::ui::TForm_OSC::Conversion_Finished, &loop,
                     &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    since_last.start();
    ticker.start();
    window.Convert();
    loop.exec();
    run.Seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    ticker.stop();
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::filesystem::path folder;
    try {
        const bench::Options options = bench::Read_Options(argc, argv, "window_bench");
        std::printf("build: %s\n", BENCH_BUILD_TYPE);
        const long long frames = bench::Make_Bench_Folder(folder, "window_bench", options,
                                                          BENCH_GENERATOR, BENCH_CONFIG_FILE);
        // Each conversion writes a new table: replacing an old one would add the freeing of its
        // blocks to whichever path came second.
        const auto table = folder / "bench.csv";
        std::vector<double> cli_times;
        std::vector<double> window_times;
        double worst_gap = 0;
        for (int run = 0; run <= options.Runs; ++run) {
            std::filesystem::remove(table);
            const double cli = Cli_Seconds(QString::fromStdString(folder.string()));
            std::filesystem::remove(table);
            const Window_Run window = Window_Seconds(folder.string());
            std::printf("%s: tarvex-cli %.3f s, window %.3f s, longest gap %.1f ms\n",
                        run == 0 ? "warm-up" : ("run " + std::to_string(run)).c_str(), cli,
                        window.Seconds, window.Longest_Gap_Ms);
            worst_gap = std::max(worst_gap, window.Longest_Gap_Ms);
            if (run > 0) {
                cli_times.push_back(cli);
                window_times.push_back(window.Seconds);
            }
        }
        const double cli = Median(cli_times);
        const double window = Median(window_times);
        const double ratio = window / cli;
        std::printf("\nrecording:   %lld MB, %lld frames\n", options.Size_MB, frames);
        std::printf("tarvex-cli:  %.3f s (median of %d)\n", cli, options.Runs);
        std::printf("window:      %.3f s (median of %d)\n", window, options.Runs);
        const bool fast = ratio <= Target_Ratio;
        const bool smooth = worst_gap < Target_Gap_Ms;
        std::printf("%s window against tarvex-cli: %.2f times, target at most %.1f\n",
                    fast ? "PASS" : "FAIL", ratio, Target_Ratio);
        std::printf("%s longest gap between window events: %.1f ms, target under %.0f ms\n",
                    smooth ? "PASS" : "FAIL", worst_gap, Target_Gap_Ms);
        std::filesystem::remove_all(folder);
        return fast && smooth ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "window_bench: %s\n", error.what());
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
        return 2;
    }
}
