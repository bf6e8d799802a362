#pragma once

#include <string>

#include "manager/view/Manager_State.h"
#include "manager/core/Suite_Start.h"
#include "platform/Files.h"

namespace manager::ui {

// Why the manager opens no window after starting (no slot installed): what to do about it,
// naming the command line when that was wrong and the folder where Install.ini is looked for.
inline std::string Start_Refusal(const Manager_State& state, const Manager_Command_Line& line) {
    if (!line.Error.empty()) {
        return "the command line: " + line.Error +
               " (give a slot number from 1 to 5 and an application folder, or nothing)";
    }
    const std::string install = state.Base_Dir + "Install.ini";
    if (!platform::File_Exists(install)) {
        return "no Install.ini: the manager looks for Install.ini in the folder above its own: " +
               state.Base_Dir;
    }
    std::string reason = line.App_Select != 0
                             ? "no application found in slot " + std::to_string(line.App_Select)
                             : "no installed application";
    for (const std::string& problem : state.Start_Problems) {
        reason += "\n" + problem;
    }
    return install + ": " + reason;
}

}  // namespace manager::ui
