// kv-tarvex: the converter's window.
//   kv-tarvex [--folder FOLDER] [--convert | --plot] [RECORDING]
// --folder works in FOLDER (its configurations, language files and settings) instead of the
// current folder: what a file association needs, as Windows starts it in the recording's folder.
// --convert converts RECORDING as Convert would and ends; the exit status tells how it went.
// --plot opens RECORDING's plot beside the window.
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "converter/core/conversion/Conversion.h"
#include "converter/core/settings/Settings_File.h"
#include "converter/ui/TForm_OSC.h"
#include "platform/Files.h"
#include "platform/Temporary_Files.h"
#include "ui_common/Guarded_Application.h"
#include "ui_common/Message_Box.h"

namespace {

constexpr const char* Usage =
    "usage: kv-tarvex [--folder FOLDER] [--convert | --plot] [RECORDING]\n"
    "  --folder FOLDER  work in FOLDER (configurations, languages, settings)\n"
    "  --convert        convert RECORDING as Convert would, then end (status 0 when written)\n"
    "  --plot           open RECORDING's plot beside the window\n";

struct Command_Line {
    QString Folder;
    QString Recording;
    bool Convert = false;
    bool Plot = false;
    QString Error;
};

Command_Line Read_Command_Line(const QStringList& arguments) {
    Command_Line line;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QStringLiteral("--convert")) {
            line.Convert = true;
        } else if (argument == QStringLiteral("--plot")) {
            line.Plot = true;
        } else if (argument == QStringLiteral("--folder")) {
            if (++i == arguments.size()) {
                line.Error = QStringLiteral("--folder needs a folder");
                break;
            }
            line.Folder = arguments.at(i);
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            line.Error = QStringLiteral("unknown option '%1'").arg(argument);
            break;
        } else if (line.Recording.isEmpty()) {
            line.Recording = argument;
        }
    }
    if (line.Error.isEmpty() && line.Convert && line.Plot) {
        line.Error = QStringLiteral("--convert and --plot go one at a time");
    }
    for (const auto& [option, given] :
         {std::pair{"--convert", line.Convert}, std::pair{"--plot", line.Plot}}) {
        if (line.Error.isEmpty() && given && line.Recording.isEmpty()) {
            line.Error = QString::fromLatin1(option) + QStringLiteral(" needs a recording");
        }
    }
    return line;
}

// What the window said, for whoever started --convert: its messages go with it.
void Write_Messages(const converter::ui::TForm_OSC& window) {
    for (const QMessageBox* box : window.findChildren<QMessageBox*>()) {
        std::fprintf(stderr, "%s\n", box->text().toUtf8().constData());
    }
}

// A run that converts and ends is started by a script: it reads the standard error, and a
// message box would wait for nobody.
int Refuse(const QString& text, bool converting) {
    if (converting) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    } else {
        QMessageBox::warning(nullptr, QStringLiteral("Tarvex"), text);
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    ui_common::Guarded_Application application(argc, argv);
    // A file-size limit fails the write that passes it (reported, its temporary file removed)
    // instead of killing the program.
    platform::Report_Writes_Past_Size_Limit();
    platform::Remove_Temporaries_On_Signals();
    const Command_Line line = Read_Command_Line(QApplication::arguments());
    if (!line.Error.isEmpty()) {
        // A wrong command line opens no window: it comes from a script or a shortcut.
        std::fprintf(stderr, "kv-tarvex: %s\n%s", line.Error.toUtf8().constData(), Usage);
        return 2;
    }
    // A recording named relative to the folder the program was started in stays that file.
    const QString recording =
        line.Recording.isEmpty() ? QString() : QDir::current().absoluteFilePath(line.Recording);
    if (!line.Folder.isEmpty() && !QDir::setCurrent(line.Folder)) {
        return Refuse(line.Folder + QStringLiteral(": no such folder"), line.Convert);
    }
    std::unique_ptr<converter::ui::TForm_OSC> window;
    try {
        window = std::make_unique<converter::ui::TForm_OSC>(converter::Start_Converter_State());
    } catch (const std::exception& error) {
        return Refuse(QString::fromUtf8(error.what()), line.Convert);
    }
    // A recording that is not there is said, and not opened: it stays out of the box, the
    // recent list and Convert.
    const bool missing = !recording.isEmpty() && !QFileInfo(recording).isFile();
    const QString no_such =
        QDir::toNativeSeparators(recording) + QStringLiteral(": no such recording");
    if (missing && line.Convert) {
        std::fprintf(stderr, "%s\n", no_such.toUtf8().constData());
        return 1;
    }
    window->show();
    if (!recording.isEmpty() && !missing) {
        window->Open_Recording_File(recording);
    }
    if (!line.Convert) {
        if (missing) {
            ui_common::Show_Message(window.get(), window->windowTitle(), no_such);
        } else if (line.Plot) {
            window->Show_Plot();
        }
        return QApplication::exec();
    }
    int status = 1;
    QObject::connect(
        window.get(), &converter::ui::TForm_OSC::Conversion_Finished,
        [&status, &window](int result) {
            status = result == static_cast<int>(converter::Convert_Status::Converted) ? 0 : 1;
            Write_Messages(*window);
            window->close();
        });
    window->Convert();
    if (!window->Converting()) {
        std::fprintf(stderr, "%s: nothing to convert (no configuration or no such recording)\n",
                     recording.toUtf8().constData());
        Write_Messages(*window);
        window->close();
        return 1;
    }
    QApplication::exec();
    return status;
}
