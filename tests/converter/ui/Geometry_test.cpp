// How the converter's windows look in every state a technician meets, in English and Russian:
// no overlap, nothing cut, nothing outside the window or the screen. The program is run once a
// screen (the offscreen platform's configuration file on its command line).
#include <filesystem>
#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "converter/core/conversion/Convert_Result.h"
#include "converter/ui/Plot_Lanes.h"
#include "converter/ui/TForm_OSC.h"
#include "converter/ui/TForm_Plot.h"
#include "converter/ui/TForm_Statistics.h"
#include "converter/ui/TForm_XY.h"
#include "tests/converter/ui/Window_Fixture.h"
#include "tests/support/Window_Geometry.h"

using converter::ui::Plot_Lanes;
using converter::ui::TForm_OSC;
using converter::ui::TForm_Plot;
using converter::ui::TForm_XY;
using test_support::Both_Languages;
using test_support::Copy_Data;
using test_support::Find;
using test_support::Temp_Folder;
using test_support::Window_State;

namespace {

constexpr int Wait_Ms = 60000;

// The window's faults, with the screen named, for the test's message.
QString Faults_Of(QWidget& window, const char* state) {
    const QString faults = test_support::Geometry_Faults(window);
    if (faults.isEmpty()) {
        return {};
    }
    const QScreen* screen = window.screen();
    return QStringLiteral("%1 on a %2 x %3 screen at %4:\n%5")
        .arg(QString::fromLatin1(state))
        .arg(screen->availableGeometry().width())
        .arg(screen->availableGeometry().height())
        .arg(screen->devicePixelRatio())
        .arg(faults);
}

// A folder with the sample, its configuration and the Russian texts.
struct Sample_Folder {
    Sample_Folder() {
        for (const char* name : {"KV_ECU.cfg", "sample.osc", "Russian.lng"}) {
            Copy_Data(Folder, name);
        }
    }
    Temp_Folder Folder;
};

// Fails the test, naming the faults, where the window does not look right.
#define VERIFY_LOOKS_RIGHT(window, state)                     \
    do {                                                      \
        const QString faults_ = Faults_Of((window), (state)); \
        QVERIFY2(faults_.isEmpty(), qPrintable(faults_));     \
    } while (false)

// The main window on the sample folder, in the language, its tables into output_folder (empty:
// beside the recordings).
std::unique_ptr<TForm_OSC> Sample_Window(const Temp_Folder& folder, const QString& language,
                                         const std::string& output_folder = {}) {
    converter::Converter_State state = Window_State(folder, language.toStdString());
    state.Settings.File_OSC_Name = "sample.osc";
    state.Settings.Output_Folder = output_folder;
    auto window = std::make_unique<TForm_OSC>(std::move(state));
    window->show();
    return window;
}

void Convert_And_Wait(TForm_OSC& window) {
    QSignalSpy finished(&window, &TForm_OSC::Conversion_Finished);
    window.Convert();
    if (finished.isEmpty() && !finished.wait(Wait_Ms)) {
        qFatal("the conversion did not end");
    }
    QApplication::processEvents();
}

}  // namespace

class Geometry_Test : public QObject {
    Q_OBJECT

  private slots:
    // The main window opened, after a conversion, after a batch with a refusal's advice, with a
    // cut recording's warning and with a long output path.
    void MainWindow_data() { Both_Languages(); }
    void MainWindow() {
        QFETCH(QString, language);
        Sample_Folder sample;
        const Temp_Folder& folder = sample.Folder;
        auto window = Sample_Window(folder, language);
        // The whole channel list of the shipped configuration, where the screen has the room:
        // the window grows to it once it is laid out.
        auto* list = Find<QListWidget>(*window, "CheckListBox_GEN");
        QCOMPARE(list->count(), 14);
        if (window->screen()->availableGeometry().height() >= 700) {
            QTRY_VERIFY2(list->viewport()->height() >= 14 * list->sizeHintForRow(0),
                         qPrintable(QString::number(list->viewport()->height())));
        }
        VERIFY_LOOKS_RIGHT(*window, "opened");

        Convert_And_Wait(*window);
        VERIFY_LOOKS_RIGHT(*window, "converted");

        // A recording cut inside a frame: converted, and said.
        std::filesystem::copy_file(folder / "sample.osc", folder / "cut.osc");
        std::filesystem::resize_file(folder / "cut.osc", 50000);
        window->Open_Recording_File(QString::fromStdString(folder / "cut.osc"));
        Convert_And_Wait(*window);
        VERIFY_LOOKS_RIGHT(*window, "cut");

        // Three at once into a folder that is not there: each refused with the advice to choose
        // another.
        std::filesystem::copy_file(folder / "sample.osc", folder / "copy.osc");
        window = Sample_Window(folder, language, folder / "gone");
        window->Open_Recording_Files({QString::fromStdString(folder / "sample.osc"),
                                      QString::fromStdString(folder / "copy.osc"),
                                      QString::fromStdString(folder / "cut.osc")});
        Convert_And_Wait(*window);
        VERIFY_LOOKS_RIGHT(*window, "batch refused");

        // A long output path.
        std::string deep = folder.Path();
        for (int i = 0; i < 6; ++i) {
            deep += "/a folder with a long name for the tables " + std::to_string(i);
        }
        std::filesystem::create_directories(deep);
        window = Sample_Window(folder, language, deep);
        Convert_And_Wait(*window);
        VERIFY_LOOKS_RIGHT(*window, "long output path");
    }

    // The plot with one recording and with two, both cursors fixed; its statistics; its XY map
    // with 3 and with 12 bins a side.
    void PlotAndItsTools_data() { Both_Languages(); }
    void PlotAndItsTools() {
        QFETCH(QString, language);
        Sample_Folder sample;
        const auto window = Sample_Window(sample.Folder, language);
        TForm_Plot* plot = window->Show_Plot();
        QVERIFY(plot != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(plot->Summary_Ready(), Wait_Ms);
        Plot_Lanes& lanes = plot->Lanes();
        const double total = lanes.Range().Total();
        lanes.Show_Frames(total * 0.3, total * 0.7);
        lanes.Set_Cursor(static_cast<std::int64_t>(total * 0.4));
        lanes.Fix_Mark(0);
        VERIFY_LOOKS_RIGHT(*plot, "plot, A fixed");
        lanes.Set_Cursor(static_cast<std::int64_t>(total * 0.5));
        lanes.Fix_Mark(1);
        VERIFY_LOOKS_RIGHT(*plot, "plot, A and B fixed");

        plot->Show_Statistics();
        QVERIFY(plot->Statistics() != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(plot->Statistics()->Ready(), Wait_Ms);
        VERIFY_LOOKS_RIGHT(*plot->Statistics(), "statistics");

        plot->Show_XY();
        TForm_XY* xy = plot->XY();
        QVERIFY(xy != nullptr);
        for (const char* edges : {"800 1500 2500 3500",
                                  "800 1000 1200 1400 1600 1800 2000 2200 2400 "
                                  "2600 2800 3000 3200"}) {
            auto* x_edges = Find<QLineEdit>(*xy, "Edit_XY_X_Edges");
            x_edges->setText(QString::fromLatin1(edges));
            emit x_edges->editingFinished();
            QTRY_VERIFY_WITH_TIMEOUT(xy->Ready(), Wait_Ms);
            VERIFY_LOOKS_RIGHT(*xy, edges);
        }

        QVERIFY(plot->Compare_With(QString::fromStdString(sample.Folder / "sample.osc")));
        QTRY_VERIFY_WITH_TIMEOUT(plot->Second_Ready(), Wait_Ms);
        VERIFY_LOOKS_RIGHT(*plot, "plot of two");
    }

    // The designer and About.
    void DesignerAndAbout_data() { Both_Languages(); }
    void DesignerAndAbout() {
        QFETCH(QString, language);
        Sample_Folder sample;
        const auto window = Sample_Window(sample.Folder, language);
        for (const char* action : {"Config", "Menu_About"}) {
            Find<QAction>(*window, action)->trigger();
        }
        for (const char* name : {"Form_CFG", "Form_About"}) {
            auto* shown = Find<QWidget>(*window, name);
            QVERIFY(shown->isVisible());
            VERIFY_LOOKS_RIGHT(*shown, name);
        }
    }
};

QTEST_MAIN(Geometry_Test)
#include "Geometry_test.moc"
