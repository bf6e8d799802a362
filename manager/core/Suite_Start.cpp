/*
 * Turns the command line into a suite that is ready to show. Reading the arguments, checking the
 * folder and starting are separate steps, joined by the command line record: an error set in
 * either of the first two makes the start load nothing. The start sets the folders before it loads
 * the slots, and scans only after that, because the scans need the history folders.
 */
#include "manager/core/Suite_Start.h"

#include "manager/core/Slot_Operations.h"
#include "manager/core/Slot_Records.h"
#include "platform/Files.h"
#include "text/Text.h"

namespace manager {

Manager_Command_Line Read_Command_Line(const std::vector<std::string>& arguments,
                                       const std::string& current_folder) {
    Manager_Command_Line line;
    if (arguments.size() < 2) {
        line.Folder_Text = current_folder;
        return line;
    }
    const auto number = text::Text_To_Integer(arguments[0]);
    if (!number || *number < 0 || *number >= static_cast<std::int32_t>(Slot_Count)) {
        // A slot that is none would otherwise open every slot, as if none were given.
        line.Error = text::Problem("MNG_MSG_Not_A_Slot", {arguments[0]});
    } else {
        line.App_Select = static_cast<std::uint8_t>(*number);
    }
    line.Folder_Given = true;
    std::string folder;
    // The arguments "2", "C:\My" and "App" give " C:\My App", and trimming removes the leading
    // blank.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        folder += " ";
        folder += arguments[i];
    }
    line.Folder_Text = std::string(text::Trim_Text(folder));
    return line;
}

void Check_Given_Folder(Manager_Command_Line& line) {
    if (!line.Error && line.Folder_Given && !platform::Folder_Exists(line.Folder_Text)) {
        line.Error = text::Problem("MNG_MSG_Not_A_Folder", {line.Folder_Text});
    }
}

void Set_Program_Folders(Started_Suite& state, const std::string& folder_text) {
    const auto last = folder_text.rfind(platform::Path_Separator);
    // Adding 1 keeps the separator: "C:\Suite\Manager" gives the base "C:\Suite\".
    state.Base_Dir = last == std::string::npos ? std::string() : folder_text.substr(0, last + 1);
    state.Program_Dir = folder_text + Separator;
}

void Start_Manager(Started_Suite& state, const Manager_Command_Line& command_line) {
    if (command_line.Error) {
        // The start stops here: nothing is loaded, and the window closes when shown.
        state.App_Select = 0;
        state.App_Count = 0;
        return;
    }
    state.App_Select = command_line.App_Select;
    Set_Program_Folders(state, command_line.Folder_Text);
    if (state.App_Select == 0) {
        Load_All_Apps(state);
        for (std::uint8_t n = 1; n < Slot_Count; ++n) {
            // Open_App_History stands before the test of App_Select, so every installed slot is
            // opened, while only the first that opens becomes the one shown.
            if (state.App_Data[n].Installed && Open_App_History(state, n) &&
                state.App_Select == 0) {
                state.App_Select = n;
            }
        }
    } else {
        Load_Current_App(state);
    }
    if (state.App_Select != 0) {
        Scan_Versions(state);
        for (text::Problem& unlisted : Scan_Points(state)) {
            state.Start_Problems.push_back(std::move(unlisted));
        }
    }
    Count_Apps(state);
}

}  // namespace manager
