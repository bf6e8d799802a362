// window_screenshots: renders the converter's three windows, in English and in Russian, and the
// manager's window to PNG files for the README. Offscreen, on the bundled sample data and on a
// sample suite (scripts/make-sample-suite.sh).
//
//   window_screenshots OUTPUT_FOLDER [SUITE_FOLDER]
//
// Writes tarvex-main-<Language>.png, tarvex-plot-<Language>.png and
// tarvex-plot-<Language>-close.png (the sample's plot, and forty frames of it),
// tarvex-plot-<Language>-statistics.png (the statistics between its fixed cursors),
// tarvex-plot-<Language>-xy.png (its XY map), tarvex-plot-<Language>-compared.png (the sample
// compared with itself shifted),
// tarvex-converted-<Language>.png (after converting the
// sample), tarvex-batch-<Language>.png (three recordings at once), tarvex-mismatch-<Language>.png
// and tarvex-plot-cut-<Language>.png (a recording cut inside a frame) with its statistics
// (tarvex-plot-cut-statistics-<Language>.png),
// tarvex-lock-file-<Language>.png (the offer to remove a lock file left beside the table),
// tarvex-designer-<Language>.png and tarvex-about-<Language>.png for English and Russian; with a
// suite, manager-one-slot.png (slot 1 given on the command line), manager-slots.png and
// manager-Russian.png, and manager-returned-<Language>.png (after a Return).

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "converter/core/settings/Settings_File.h"
#include "converter/ui/Plot_Lanes.h"
#include "converter/ui/TForm_OSC.h"
#include "converter/ui/TForm_Plot.h"
#include "manager/core/Suite_Start.h"
#include "manager/ui/TForm_GEN.h"
#include "tests/manager/support/Manager_Fixture.h"

namespace {

bool Save(QWidget& window, const QString& path) {
    QApplication::processEvents();
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "window_screenshots: %s: cannot write\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The plot's statistics window, once its numbers are in.
converter::ui::TForm_Statistics* Shown_Statistics(converter::ui::TForm_Plot& plot) {
    plot.Show_Statistics();
    converter::ui::TForm_Statistics* statistics = plot.Statistics();
    if (statistics != nullptr && !statistics->Ready()) {
        QEventLoop wait;
        QObject::connect(statistics, &converter::ui::TForm_Statistics::Finished, &wait,
                         &QEventLoop::quit);
        wait.exec();
    }
    return statistics;
}

// The sample's plot, with the cursor and both fixed cursors placed in a part zoomed in on.
bool Render_Plot(converter::ui::TForm_OSC& window, const QString& path) {
    converter::ui::TForm_Plot* plot = window.Show_Plot();
    if (plot == nullptr) {
        std::fprintf(stderr, "window_screenshots: the sample's plot does not open\n");
        return false;
    }
    if (!plot->Summary_Ready()) {
        QEventLoop wait;
        QObject::connect(plot, &converter::ui::TForm_Plot::Summary_Finished, &wait,
                         &QEventLoop::quit);
        wait.exec();
    }
    converter::ui::Plot_Lanes& lanes = plot->Lanes();
    const double total = lanes.Range().Total();
    lanes.Show_Frames(total * 0.30, total * 0.70);
    for (const auto& [at, mark] : {std::pair{0.38, 0}, std::pair{0.52, 1}}) {
        lanes.Set_Cursor(static_cast<std::int64_t>(total * at));
        lanes.Fix_Mark(mark);
    }
    lanes.Set_Cursor(static_cast<std::int64_t>(total * 0.45));
    bool saved = Save(*plot, path + ".png");
    // The statistics between the fixed cursors.
    if (converter::ui::TForm_Statistics* statistics = Shown_Statistics(*plot)) {
        saved = Save(*statistics, path + "-statistics.png") && saved;
        statistics->close();
    }
    // The XY map of the whole recording: engine speed against gas time, shaded by gas time over
    // petrol time.
    lanes.Fit();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);  // lets A and B go
    QApplication::sendEvent(&lanes, &escape);
    plot->Show_XY();
    if (converter::ui::TForm_XY* xy = plot->XY()) {
        const auto wait_for = [xy] {
            if (!xy->Ready()) {
                QEventLoop wait;
                QObject::connect(xy, &converter::ui::TForm_XY::Finished, &wait, &QEventLoop::quit);
                wait.exec();
            }
        };
        wait_for();
        xy->findChild<QComboBox*>(QStringLiteral("ComboBox_XY_Z"))->setCurrentIndex(2);
        xy->findChild<QComboBox*>(QStringLiteral("ComboBox_XY_Divided_By"))->setCurrentIndex(3);
        wait_for();
        saved = Save(*xy, path + "-xy.png") && saved;
        xy->close();
    }
    // The sample compared with itself shifted by 40 frames (two trips over the same road).
    const QString self =
        QString::fromStdString(window.State().Working_Folder) + QStringLiteral("/sample.osc");
    if (plot->Compare_With(self)) {
        if (!plot->Second_Ready()) {
            QEventLoop wait;
            QObject::connect(plot, &converter::ui::TForm_Plot::Second_Finished, &wait,
                             &QEventLoop::quit);
            wait.exec();
        }
        lanes.Set_Shift(40);
        lanes.Show_Frames(total * 0.30, total * 0.36);
        lanes.Set_Cursor(static_cast<std::int64_t>(total * 0.33));
        saved = Save(*plot, path + "-compared.png") && saved;
    }
    // Close in, forty frames: the samples themselves.
    lanes.Show_Frames(total * 0.45 - 20, total * 0.45 + 20);
    saved = Save(*plot, path + "-close.png") && saved;
    plot->close();
    QApplication::processEvents();
    return saved;
}

// The window as a technician finds it on the sample folder, in the language.
bool Render(const QString& output, const std::string& language) {
    QTemporaryDir work;
    for (const char* name : {"KV_ECU.cfg", "sample.osc", "Russian.lng"}) {
        std::filesystem::copy_file(std::filesystem::path(DATA_FOLDER) / name,
                                   std::filesystem::path(work.path().toStdString()) / name);
    }
    converter::Converter_State state =
        converter::Make_Converter_State(work.path().toStdString(), "kv-tarvex");
    state.Settings.Language = language;
    state.Settings.File_OSC_Name = "sample.osc";
    state.Settings.Launch_Excel = false;
    converter::ui::TForm_OSC window(std::move(state));
    window.show();
    const QString suffix = QString::fromStdString(language) + ".png";
    bool saved = Save(window, output + "/tarvex-main-" + suffix);
    saved =
        Render_Plot(window, output + "/tarvex-plot-" + QString::fromStdString(language)) && saved;
    // Once more after converting the sample: the status line and its buttons.
    QEventLoop wait;
    QObject::connect(&window, &converter::ui::TForm_OSC::Conversion_Finished, &wait,
                     &QEventLoop::quit);
    window.Convert();
    if (window.Converting()) {
        wait.exec();
    }
    saved = Save(window, output + "/tarvex-converted-" + suffix) && saved;
    // Several recordings at once, one of them cut short: the outcome list.
    const std::filesystem::path folder(work.path().toStdString());
    std::filesystem::copy_file(folder / "sample.osc", folder / "sample-2.osc");
    std::filesystem::copy_file(folder / "sample.osc", folder / "cut.osc");
    std::filesystem::resize_file(folder / "cut.osc", 40);  // ends inside its header
    window.Open_Recording_Files(
        {work.filePath("sample.osc"), work.filePath("sample-2.osc"), work.filePath("cut.osc")});
    window.Convert();
    if (window.Converting()) {
        wait.exec();
    }
    saved = Save(window, output + "/tarvex-batch-" + suffix) && saved;
    // A recording whose last frame is cut short: converted, and said in the status line and
    // above the plot's lanes.
    std::filesystem::copy_file(folder / "sample.osc", folder / "trip.osc");
    std::filesystem::resize_file(folder / "trip.osc", 50000);
    window.Open_Recording_File(work.filePath("trip.osc"));
    window.Convert();
    if (window.Converting()) {
        wait.exec();
    }
    saved = Save(window, output + "/tarvex-mismatch-" + suffix) && saved;
    if (converter::ui::TForm_Plot* plot = window.Show_Plot()) {
        saved = Save(*plot, output + "/tarvex-plot-cut-" + suffix) && saved;
        // Its statistics say that the cut frame is left out.
        if (!plot->Summary_Ready()) {
            QEventLoop summary;
            QObject::connect(plot, &converter::ui::TForm_Plot::Summary_Finished, &summary,
                             &QEventLoop::quit);
            summary.exec();
        }
        if (converter::ui::TForm_Statistics* statistics = Shown_Statistics(*plot)) {
            saved = Save(*statistics, output + "/tarvex-plot-cut-statistics-" + suffix) && saved;
            statistics->close();
        }
        plot->close();
    }
    // A lock file that a spreadsheet program left: the offer to remove it.
    std::FILE* lock = std::fopen((folder / ".~lock.trip.csv#").string().c_str(), "wb");
    if (lock != nullptr) {
        std::fclose(lock);
    }
    window.Convert();
    if (window.Converting()) {
        wait.exec();
    }
    if (auto* box = window.findChild<QWidget*>(QStringLiteral("Message_Box_Lock_File"))) {
        saved = Save(*box, output + "/tarvex-lock-file-" + suffix) && saved;
        box->close();
    }
    for (const char* action : {"Config", "Menu_About"}) {
        if (auto* item = window.findChild<QAction*>(action)) {
            item->trigger();
        }
    }
    for (const auto& [name, file] :
         {std::pair{"Form_CFG", "tarvex-designer-"}, std::pair{"Form_About", "tarvex-about-"}}) {
        auto* shown = window.findChild<QWidget*>(name);
        saved = shown != nullptr && Save(*shown, output + "/" + file + suffix) && saved;
    }
    return saved;
}

// The manager on the suite, started with the arguments as its command line; after_return: once
// the newest recovery point was returned to, with the line that says so.
bool Render_Manager(const QString& path, const std::string& suite,
                    const std::vector<std::string>& arguments, bool after_return = false) {
    test_support::Scripted_Processes processes;  // nothing runs; no program is started
    manager::Manager_State state;
    state.Processes = &processes;
    manager::Start_Manager(state, manager::Read_Command_Line(arguments, suite + "/Manager"));
    if (state.App_Count == 0) {
        std::fprintf(stderr, "window_screenshots: %s: no installed application\n", suite.c_str());
        return false;
    }
    manager::ui::TForm_GEN window(std::move(state));
    window.show();
    if (after_return) {
        auto* points = window.findChild<QListWidget*>(QStringLiteral("ListBox_Rec"));
        auto* back = window.findChild<QPushButton*>(QStringLiteral("Button_Rec_Return"));
        if (points == nullptr || back == nullptr || points->count() == 0) {
            std::fprintf(stderr, "window_screenshots: %s: no recovery point\n", suite.c_str());
            return false;
        }
        points->setCurrentRow(0);
        QEventLoop wait;
        QObject::connect(&window, &manager::ui::TForm_GEN::Operation_Finished, &wait,
                         &QEventLoop::quit);
        back->click();
        if (window.Busy()) {
            wait.exec();
        }
    }
    return Save(window, path);
}

// The first application's settings choose the manager's language and font.
void Write_Settings(const std::string& suite, const std::string& text) {
    std::FILE* file = std::fopen((suite + "/Tool/Tool.ini").c_str(), "wb");
    if (file != nullptr) {
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: window_screenshots OUTPUT_FOLDER [SUITE_FOLDER]\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);
    const bool english = Render(output, "English");
    const bool russian = Render(output, "Russian");
    bool manager = true;
    if (argc == 3) {
        const std::string suite = argv[2];
        manager = Render_Manager(output + "/manager-one-slot.png", suite, {"1", suite + "/Tool"});
        manager = Render_Manager(output + "/manager-slots.png", suite, {}) && manager;
        Write_Settings(suite, "Language Russian\r\nRussian_C 204\r\n");
        manager = Render_Manager(output + "/manager-Russian.png", suite, {}) && manager;
        // Returns change the suite: last.
        Write_Settings(suite, "Language English\r\n");
        manager = Render_Manager(output + "/manager-returned-English.png", suite,
                                 {"1", suite + "/Tool"}, true) &&
                  manager;
        Write_Settings(suite, "Language Russian\r\nRussian_C 204\r\n");
        manager = Render_Manager(output + "/manager-returned-Russian.png", suite,
                                 {"1", suite + "/Tool"}, true) &&
                  manager;
        Write_Settings(suite, "Language English\r\n");
    }
    return english && russian && manager ? 0 : 1;
}
