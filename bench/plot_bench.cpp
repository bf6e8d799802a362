// plot_bench: measures the plot of a large recording: its summary against reading the file, the
// time to the first full view, redraws far out and close in, and the memory it takes.
//
//   plot_bench [--size-mb N] [--runs N]
//
// In a fresh temporary folder (under $TMPDIR, else /tmp) make_sample_recording writes a
// recording of about N MB (default 120) of the KV_ECU channel set (12 channels ticked), and the
// KV_ECU configuration is put beside it. Then, each the median of N runs (default 5) after one
// that warms up, with the recording in the page cache:
//   - reading the file in 1 MB blocks, and building its summary (the core's Summarize);
//   - in the converter's window (offscreen), Tools, Plot: the time until the window shows, until
//     its summary is in (built on the worker), and the first full view after that;
//   - redraws of the plot's lanes (a 1400 x 900 window) at the full view, at 63 frames a pixel
//     column (the most read from the file itself) and at ten frames;
//   - the statistics of the whole recording: least and greatest from the summary, then every
//     statistic in one pass over the frames;
//   - the XY view's first picture (on the lanes' size) and its map, over the whole recording;
//   - the same redraws with a second recording (the same file, shifted) compared in the lanes.
// Peak memory is the process's ru_maxrss once the summary is in against before the plot opened,
// after a plot of the recording's first MB in the same window (the core's runs come after the
// window's, so that theirs do not hide it).
//
// Targets: the first full view under 1 s after the summary; the summary within four times the
// time of reading the file; every redraw under 16 ms; the plot's memory under 1/8 of the
// recording; the statistics' extremes under 50 ms, all of them under 1 s; the XY picture and
// map each under 1 s. Exit status: 0 when every
// target is met, 1 when one is missed, 2 when the benchmark could not run.

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Window_Bench_Setup.h"
#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Conversion.h"
#include "converter/core/plot/Plot_Columns.h"
#include "converter/core/plot/Plot_Recording.h"
#include "converter/core/plot/Range_Statistics.h"
#include "converter/core/plot/Summarize.h"
#include "converter/core/plot/XY_Map.h"
#include "converter/core/settings/Settings_File.h"
#include "converter/ui/Plot_Lanes.h"
#include "converter/ui/TForm_OSC.h"
#include "converter/ui/TForm_Plot.h"

namespace {

constexpr double Target_First_View_S = 1.0;
// Release builds measured 1.4 to 2.9 times; the rest is room for a shared machine.
constexpr double Target_Summary_Ratio = 4.0;
constexpr double Target_Redraw_Ms = 16.0;
constexpr double Target_Memory_Share = 1.0 / 8.0;
constexpr double Target_Statistics_S = 1.0;
constexpr double Target_Extremes_S = 0.05;
constexpr double Target_XY_S = 1.0;

double Seconds(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// The median of runs of work, after one that warms up.
double Median_Seconds(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        work();
        if (run > 0) {
            times.push_back(Seconds(clock));
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long Peak_KiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Read_File(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw std::runtime_error(path + ": cannot open");
    }
    std::vector<char> block(1 << 20);
    while (std::fread(block.data(), 1, block.size(), file) == block.size()) {
    }
    std::fclose(file);
}

// Opens the window's plot at the benchmark's size, waits for its summary, draws it and closes it.
converter::ui::TForm_Plot* Open_Plot(converter::ui::TForm_OSC& window) {
    converter::ui::TForm_Plot* plot = window.Show_Plot();
    if (plot == nullptr) {
        throw std::runtime_error("the plot does not open");
    }
    plot->resize(1400, 900);
    QApplication::processEvents();
    if (!plot->Summary_Ready()) {
        QEventLoop wait;
        QObject::connect(plot, &converter::ui::TForm_Plot::Summary_Finished, &wait,
                         &QEventLoop::quit);
        wait.exec();
    }
    return plot;
}

void Plot_Once(converter::ui::TForm_OSC& window) {
    converter::ui::TForm_Plot* plot = Open_Plot(window);
    plot->Lanes().repaint();
    plot->close();
    QApplication::processEvents();
}

bool Report(bool met, const char* what, double value, const char* unit, const char* target) {
    std::printf("%s %-44s %9.3f %s  (%s)\n", met ? "PASS" : "FAIL", what, value, unit, target);
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::filesystem::path folder;
    try {
        const bench::Options options = bench::Read_Options(argc, argv, "plot_bench");
        std::printf("build: %s\n", BENCH_BUILD_TYPE);
        const long long frames = bench::Make_Bench_Folder(folder, "plot_bench", options,
                                                          BENCH_GENERATOR, BENCH_CONFIG_FILE);
        const std::string recording_path = (folder / "bench.osc").string();
        const auto recording_bytes =
            static_cast<double>(std::filesystem::file_size(recording_path));

        converter::Converter_State state =
            converter::Make_Converter_State(folder.string(), "plot_bench");
        state.Settings.Language = "English";
        state.Settings.File_OSC_Name = "bench.osc";
        state.Settings.Launch_Excel = false;
        converter::Load_CFG(state);
        const converter::Conversion_Request request = converter::Request_Of(state);

        Read_File(recording_path);  // into the page cache

        // The window, first with the plot of a small recording (the first MB): what a plot
        // window costs whatever it shows (its picture buffer, fonts) is paid before the peak
        // memory is taken.
        std::filesystem::copy_file(recording_path, folder / "small.osc");
        std::filesystem::resize_file(folder / "small.osc", 1000000);
        state.Settings.File_OSC_Name = "small.osc";
        converter::ui::TForm_OSC window(std::move(state));
        window.show();
        QApplication::processEvents();
        Plot_Once(window);
        window.Open_Recording_File(QString::fromStdString(recording_path));
        const long before_kib = Peak_KiB();
        QElapsedTimer clock;
        clock.start();
        converter::ui::TForm_Plot* plot = window.Show_Plot();
        if (plot == nullptr) {
            throw std::runtime_error("the plot does not open");
        }
        const double shown = Seconds(clock);
        plot->close();  // opened again at the benchmark's size, timed to its summary
        QApplication::processEvents();
        clock.restart();
        plot = Open_Plot(window);
        const double summary_in = Seconds(clock);
        converter::ui::Plot_Lanes& lanes = plot->Lanes();
        clock.restart();
        lanes.repaint();
        const double first_view = Seconds(clock);

        const double added = static_cast<double>(Peak_KiB() - before_kib) * 1024.0;
        const double total = lanes.Range().Total();
        const double columns = lanes.Plot_Area().width();
        struct Zoom {
            const char* Name;
            double Span;
        };
        const Zoom zooms[] = {
            {"redraw, full view", total},
            {"redraw, 63 frames a column", 63.0 * columns},
            {"redraw, ten frames", 10.0},
        };
        std::vector<double> redraws;
        for (const Zoom& zoom : zooms) {
            lanes.Show_Frames(total / 2 - zoom.Span / 2, total / 2 + zoom.Span / 2);
            redraws.push_back(Median_Seconds(options.Runs * 4, [&] { lanes.repaint(); }));
        }
        const double redraw_peak = static_cast<double>(Peak_KiB() - before_kib) * 1024.0;
        // The same with a second recording (the same file) compared in the lanes.
        if (!plot->Compare_With(QString::fromStdString(recording_path))) {
            throw std::runtime_error("the second recording does not open");
        }
        if (!plot->Second_Ready()) {
            QEventLoop wait;
            QObject::connect(plot, &converter::ui::TForm_Plot::Second_Finished, &wait,
                             &QEventLoop::quit);
            wait.exec();
        }
        lanes.Set_Shift(1000);
        std::vector<double> compared;
        for (const Zoom& zoom : zooms) {
            lanes.Show_Frames(total / 2 - zoom.Span / 2, total / 2 + zoom.Span / 2);
            compared.push_back(Median_Seconds(options.Runs * 4, [&] { lanes.repaint(); }));
        }
        const QSize lanes_size = lanes.size();
        plot->close();
        QApplication::processEvents();

        // The core: reading the file against summarizing it.
        // Taking turns, so that both meet the machine as it is at the time.
        std::vector<double> reads;
        std::vector<double> summaries;
        for (int run = 0; run <= options.Runs; ++run) {
            QElapsedTimer turn;
            turn.start();
            Read_File(recording_path);
            const double read_seconds = Seconds(turn);
            turn.restart();
            {
                const converter::Plot_Recording recording = converter::Open_Plot_Recording(request);
                converter::Cancellable_Progress quiet;
                converter::Progress_Stepper progress(quiet, recording.Frames);
                converter::Summarize(recording.Source(), progress);
            }
            if (run > 0) {  // the first warms the page cache
                reads.push_back(read_seconds);
                summaries.push_back(Seconds(turn));
            }
        }
        std::sort(reads.begin(), reads.end());
        std::sort(summaries.begin(), summaries.end());

        // Statistics of the whole recording: the extremes from the summary at once, then
        // mean and deviation in one pass over the frames.
        const converter::Plot_Recording whole = converter::Open_Plot_Recording(request);
        std::vector<std::size_t> channels;
        for (std::size_t i = 0; i < request.Channels.size(); ++i) {
            if (request.Channels[i].Active) {
                channels.push_back(i);
            }
        }
        converter::Cancellable_Progress quiet;
        converter::Progress_Stepper stepper(quiet, whole.Frames);
        const converter::Recording_Summary whole_summary =
            converter::Summarize(whole.Source(), stepper);
        const converter::Frame_Reader whole_reader = whole.Reader();
        const double extremes = Median_Seconds(options.Runs, [&] {
            converter::Column_Extents(whole_summary, whole_reader, channels, 0.0,
                                      static_cast<double>(whole.Frames), 1);
        });
        const double statistics = Median_Seconds(options.Runs, [&] {
            converter::Range_Statistics(whole, channels, 0, whole.Frames, quiet);
        });
        // The XY view's first picture (engine speed against gas time, shaded by gas over petrol
        // time, on the lanes' size) and its map of round edges, as the XY window makes them.
        converter::XY_View view;
        view.X = 0;
        view.Y = 1;
        view.Z = {1, 2};
        view.X_Least = 0;
        view.X_Greatest = 8000;
        view.Y_Least = 0;
        view.Y_Greatest = 30;
        view.Width = lanes_size.width();
        view.Height = lanes_size.height();
        const double xy_picture = Median_Seconds(options.Runs, [&] {
            converter::Build_XY_Grid(whole, request.Channels, view, 0, whole.Frames, quiet);
        });
        const double xy_map = Median_Seconds(options.Runs, [&] {
            converter::Build_XY_Map(
                whole, request.Channels, {0, converter::Round_Edges(0, 8000, 0)},
                {1, converter::Round_Edges(0, 30, 0)}, view.Z, 0, whole.Frames, quiet);
        });
        const double read = reads[reads.size() / 2];
        const double summary = summaries[summaries.size() / 2];

        bool met = true;
        std::printf("recording:  %lld MB, %lld frames; lanes %d x %d pixels\n\n", options.Size_MB,
                    frames, lanes_size.width(), lanes_size.height());
        met = Report(summary / read <= Target_Summary_Ratio, "summary against reading the file",
                     summary / read, "times", "at most 4") &&
              met;
        std::printf("     (reading %.3f s, summary %.3f s, %.0f MB/s)\n", read, summary,
                    recording_bytes / summary / 1e6);
        std::printf("     window shows after %.3f s, summary in after %.3f s\n", shown, summary_in);
        met = Report(extremes < Target_Extremes_S, "statistics: least and greatest (summary)",
                     extremes * 1000, "ms", "under 50 ms") &&
              met;
        met = Report(statistics < Target_Statistics_S, "statistics of the whole recording",
                     statistics, "s", "under 1 s") &&
              met;
        std::printf("     (%.0f MB/s; reading the file %.0f MB/s)\n",
                    recording_bytes / statistics / 1e6, recording_bytes / read / 1e6);
        met = Report(xy_picture < Target_XY_S, "XY view: first picture", xy_picture, "s",
                     "under 1 s") &&
              met;
        met = Report(xy_map < Target_XY_S, "XY map", xy_map, "s", "under 1 s") && met;
        met = Report(first_view < Target_First_View_S, "first full view after the summary",
                     first_view * 1000, "ms", "under 1 s") &&
              met;
        for (std::size_t i = 0; i < std::size(zooms); ++i) {
            met = Report(redraws[i] * 1000 < Target_Redraw_Ms, zooms[i].Name, redraws[i] * 1000,
                         "ms", "under 16 ms") &&
                  met;
        }
        for (std::size_t i = 0; i < std::size(zooms); ++i) {
            const std::string what = std::string(zooms[i].Name) + ", two recordings";
            met = Report(compared[i] * 1000 < Target_Redraw_Ms, what.c_str(), compared[i] * 1000,
                         "ms", "under 16 ms") &&
                  met;
        }
        met = Report(added < recording_bytes * Target_Memory_Share, "plot's peak memory",
                     added / 1e6, "MB", "under 1/8 of the recording") &&
              met;
        std::printf(
            "     (%.1f %% of the recording once the summary is in; %.1f MB after the "
            "redraws)\n",
            100.0 * added / recording_bytes, redraw_peak / 1e6);
        std::filesystem::remove_all(folder);
        return met ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "plot_bench: %s\n", error.what());
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
        return 2;
    }
}
