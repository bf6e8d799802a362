// kv-manager: the application manager's window.
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "manager/core/Process_Service.h"
#include "manager/core/Suite_Start.h"
#include "manager/ui/Start_Refusal.h"
#include "manager/ui/TForm_GEN.h"
#include "platform/Code_Page.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/Temporary_Files.h"
#include "ui_common/Guarded_Application.h"
#include "ui_common/Shown_Text.h"

namespace {

// Display_Text keeps the UTF-8 file names in a message and reads its other bytes in the system's
// code page. The 1 given back becomes the exit code of main.
int Refuse(const std::string& text) {
    const std::string shown = platform::Display_Text(text, platform::System_Code_Page());
    QMessageBox::warning(nullptr, QStringLiteral("Manager"), ui_common::Shown_UTF8(shown));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // It must exist before QApplication::arguments() is read and before Refuse opens a message
    // box.
    ui_common::Guarded_Application application(argc, argv);
    // A file-size limit fails the write that passes it (reported, its temporary file removed)
    // instead of killing the program.
    platform::Report_Writes_Past_Size_Limit();
    platform::Remove_Temporaries_On_Signals();
    std::vector<std::string> arguments;
    const QStringList given = QApplication::arguments();
    for (qsizetype i = 1; i < given.size(); ++i) {
        arguments.push_back(ui_common::Path_Text(given.at(i)));
    }
    // The state keeps only a pointer to this object, and the pointer moves into the window with
    // it. Declared before the window, it is destroyed after it.
    manager::System_Processes processes;
    manager::Manager_State state;
    state.Processes = &processes;
    state.System_Language_Id = platform::Get_System_Language().Id;
    manager::Manager_Command_Line line =
        manager::Read_Command_Line(arguments, platform::Current_Folder());
    manager::Check_Given_Folder(line);
    try {
        manager::Start_Manager(state, line);
    } catch (const std::exception& error) {
        return Refuse(error.what());
    }
    // The window's constructor expects at least one installed application, so an empty suite ends
    // here with its reason.
    if (state.App_Count == 0) {
        return Refuse(manager::ui::Start_Refusal(state, line));
    }
    // The state is the window's from here on; main must not read its own copy again.
    manager::ui::TForm_GEN window(std::move(state));
    window.show();
    return QApplication::exec();
}
