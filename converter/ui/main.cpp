// kv-tarvex: the converter's window.
#include <QApplication>
#include <QStringList>

#include "converter/core/Tarvel.h"
#include "converter/ui/TForm_OSC.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    converter::ui::TForm_OSC window(converter::Start_Converter_State());
    window.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        window.Open_Recording_File(arguments.at(1));
    }
    return QApplication::exec();
}
