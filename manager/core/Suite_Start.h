#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "manager/core/Suite.h"
#include "text/Problem.h"

namespace manager {

struct Manager_Command_Line {
    std::uint8_t App_Select = 0;  // 0: no slot given
    std::string Folder_Text;      // the application folder, or the program folder
    bool Folder_Given = false;    // the folder came from the command line
    // A first argument that is no slot number (0 to 5), or a given folder that is none.
    std::optional<text::Problem> Error;
};

// Two or more arguments: a slot number (0 for every slot, 1 to 5 for one) and the folder, which
// may come split at its blanks. Fewer: the current folder, and the argument is ignored.
Manager_Command_Line Read_Command_Line(const std::vector<std::string>& arguments,
                                       const std::string& current_folder);

// A folder given on the command line that is no folder makes the command line wrong: a mistyped
// one would otherwise manage the suite found above it.
void Check_Given_Folder(Manager_Command_Line& line);

// Program_Dir is the folder text with a separator; Base_Dir the text up to and including its
// last separator, empty when it has none.
void Set_Program_Folders(Started_Suite& state, const std::string& folder_text);

// The start-up of the window: loads and opens the slots, lists their archived versions and
// recovery points, counts the installed ones. A command line with an error loads nothing.
// Throws platform::File_Error when a history folder cannot be made.
void Start_Manager(Started_Suite& state, const Manager_Command_Line& command_line);

}  // namespace manager
