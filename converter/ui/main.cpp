// kv-tarvex: the converter's window.
#include <exception>
#include <memory>

#include <QMessageBox>
#include <QStringList>

#include "converter/core/Tarvel.h"
#include "converter/ui/TForm_OSC.h"
#include "platform/Temporary_Files.h"
#include "ui_common/Guarded_Application.h"

int main(int argc, char** argv) {
    ui_common::Guarded_Application application(argc, argv);
    platform::Remove_Temporaries_On_Signals();
    std::unique_ptr<converter::ui::TForm_OSC> window;
    try {
        window = std::make_unique<converter::ui::TForm_OSC>(converter::Start_Converter_State());
    } catch (const std::exception& error) {
        QMessageBox::warning(nullptr, QStringLiteral("Tarvex"), QString::fromUtf8(error.what()));
        return 1;
    }
    window->show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        window->Open_Recording_File(arguments.at(1));
    }
    return QApplication::exec();
}
