// window_screenshots: renders the converter's three windows, in English and in Russian, to PNG
// files for the README. Offscreen, on the bundled sample data.
//
//   window_screenshots OUTPUT_FOLDER
//
// Writes tarvex-main-<Language>.png, tarvex-designer-<Language>.png and
// tarvex-about-<Language>.png for English and Russian.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <string>

#include "converter/core/Tarvel.h"
#include "converter/ui/TForm_OSC.h"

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
    converter::ui::TForm_OSC window(std::move(state));
    window.show();
    const QString suffix = QString::fromStdString(language) + ".png";
    bool saved = Save(window, output + "/tarvex-main-" + suffix);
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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);
    const bool english = Render(output, "English");
    const bool russian = Render(output, "Russian");
    return english && russian ? 0 : 1;
}
