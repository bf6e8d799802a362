#pragma once

#include <string>

#include "manager/core/Manager_Messages.h"
#include "manager/core/Suite_Start.h"
#include "manager/view/Manager_State.h"
#include "platform/Files.h"

namespace manager::ui {

// Why the manager opens no window after starting (no slot installed): what to do about it,
// naming the command line when that was wrong and the folder where Install.ini is looked for.
inline std::string Start_Refusal(const Manager_State& state, const Manager_Command_Line& line) {
    if (line.Error) {
        return "the command line: " + Worded(*line.Error, state.Texts) +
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
    for (const text::Problem& problem : state.Start_Problems) {
        reason += '\n';
        reason += Worded(problem, state.Texts);
    }
    return install + ": " + reason;
}

}  // namespace manager::ui
