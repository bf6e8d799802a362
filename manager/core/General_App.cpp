/*
 * Reads the slots from Install.ini and each application's Application.ini, and installs an
 * archived version over the present executable. A slot is first loaded, with Dir as the folder
 * above the application, and then opened, which turns Dir into the application's own folder with a
 * separator at the end. Stopping, starting and switching need an opened slot and work on the one
 * in App_Select. Stop_Application leaves in Was_Running whether it found a program to end, and
 * Restart_If_It_Ran acts on that at the end of the switch.
 */
#include "manager/core/General_App.h"

#include <chrono>

#include "manager/core/General_Process.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/Profile_File.h"

namespace manager {
namespace {

constexpr std::chrono::milliseconds Settle_Time{300};

std::string Slot_Section(std::uint8_t n) {
    return "APP_" + std::to_string(n);
}

void Read_Application_Ini(App_Data_Record& slot, const std::string& path) {
    const platform::Profile_File ini(path);
    slot.Name = ini.Read_String("Application", "Name", "");
    slot.Ver = ini.Read_String("Application", "Ver", "");
    slot.Date = ini.Read_String("Application", "Date", "");
}

// Valid only after Open_App_History, when Dir ends in a separator and already includes the
// application's folder.
std::string Executable_Path(const App_Data_Record& slot) {
    return slot.Dir + slot.Name + ".exe";
}

}  // namespace

std::string Slot_Label(const Manager_State& state, std::uint8_t slot) {
    return "slot " + std::to_string(slot) + " (" + state.App_Data[slot].Name + ")";
}

void Load_App_Install(Manager_State& state, std::uint8_t n) {
    auto& slot = state.App_Data[n];
    const platform::Profile_File install(state.Base_Dir + "Install.ini");
    const std::string section = Slot_Section(n);
    slot.Dir = install.Read_String(section, "Dir", "");
    slot.Name = install.Read_String(section, "Name", "");
    slot.Ver = install.Read_String(section, "Ver", "");
    slot.Date = install.Read_String(section, "Date", "");
    // An entry alone is not enough; the executable must be there. Dir is still the upper folder,
    // so "C:\Suite" and "Edit" are tested as "C:\Suite\Edit\Edit.exe".
    slot.Installed =
        platform::File_Exists(slot.Dir + Separator + slot.Name + Separator + slot.Name + ".exe");
}

void Load_All_Apps(Manager_State& state) {
    for (std::uint8_t n = 0; n < Slot_Count; ++n) {
        Load_App_Install(state, n);
    }
}

void Load_Current_App(Manager_State& state) {
    const std::uint8_t s = state.App_Select;
    auto& slot = state.App_Data[s];
    // An empty name is the sign for "not found yet" in the steps below, so a name left from before
    // has to go.
    slot.Name.clear();
    const std::string own_ini =
        state.Program_Dir + "History" + Separator + "Application" + Separator + "Application.ini";
    if (platform::File_Exists(own_ini)) {
        // The separator at the end of Base_Dir is cut off because Open_App_History adds its own
        // before the application's name.
        slot.Dir = state.Base_Dir.empty() ? std::string()
                                          : state.Base_Dir.substr(0, state.Base_Dir.size() - 1);
        Read_Application_Ini(slot, own_ini);
    }
    // Install.ini is the second choice, used when the program's own Application.ini is missing or
    // gives no name.
    if (slot.Name.empty() && platform::File_Exists(state.Base_Dir + "Install.ini")) {
        Load_App_Install(state, s);
    }
    // Neither source named an application: selection 0 stands for none, and the slot is not
    // opened.
    if (slot.Name.empty()) {
        state.App_Select = 0;
        return;
    }
    Open_App_History(state, s);
}

void Open_App_History(Manager_State& state, std::uint8_t n) {
    auto& slot = state.App_Data[n];
    slot.Installed = true;
    // Dir is extended in place, so a slot must be opened once per load; a second call would append
    // the name again.
    slot.Dir = slot.Dir + Separator + slot.Name + Separator;
    const std::string history = slot.Dir + "History";
    platform::Create_Folder(history);
    slot.History_App_Dir = history + Separator + "Application";
    platform::Create_Folder(slot.History_App_Dir);
    slot.History_App_Dir += Separator;
    slot.History_Rec_Dir = history + Separator + "Recovery";
    platform::Create_Folder(slot.History_Rec_Dir);
    slot.History_Rec_Dir += Separator;
    const std::string ini = slot.History_App_Dir + "Application.ini";
    // An existing Application.ini overrides the name, version and date the slot was loaded with.
    // Without one, those values are written out as its first contents.
    if (platform::File_Exists(ini)) {
        Read_Application_Ini(slot, ini);
    } else {
        Save_App_Ini(state, n);
    }
}

void Save_App_Ini(Manager_State& state, std::uint8_t n) {
    const auto& slot = state.App_Data[n];
    platform::Profile_File ini(slot.History_App_Dir + "Application.ini");
    ini.Write_String("Application", "Name", slot.Name);
    ini.Write_String("Application", "Ver", slot.Ver);
    ini.Write_String("Application", "Date", slot.Date);
    ini.Save();
}

void Count_Apps(Manager_State& state) {
    state.App_Count = 0;
    // Slot 0 is not counted, although Load_All_Apps reads it too.
    for (std::uint8_t n = 1; n < Slot_Count; ++n) {
        if (state.App_Data[n].Installed) {
            ++state.App_Count;
        }
    }
}

bool Wait_Until_Gone(Manager_State& state, const std::string& name) {
    std::chrono::milliseconds waited{0};
    // The list is looked at once more after the last sleep, before giving up. With a limit of 1000
    // ms and steps of 400 ms it is read at 0, 400, 800 and 1200 ms, so the wait can pass the limit
    // by less than a step.
    while (Find_Process(*state.Processes, name, false)) {
        if (waited >= state.Wait_Limit) {
            return false;
        }
        state.Processes->Sleep(state.Wait_Step);
        waited += state.Wait_Step;
    }
    return true;
}

bool Stop_Application(Manager_State& state, Reports& problems) {
    const std::uint8_t s = state.App_Select;
    const auto& slot = state.App_Data[s];
    // Ends the first program found by the name, not all of them. When none runs, the wait below
    // succeeds at once and Was_Running is false.
    const auto ended = Find_Process_Id(*state.Processes, slot.Name, true);
    state.Was_Running = ended.has_value();
    if (Wait_Until_Gone(state, slot.Name)) {
        return true;
    }
    const std::string what = Slot_Label(state, s) + ": " + Executable_Path(slot) + ": ";
    // Tells two failures apart: the ended program is still listed, or it is gone and another of
    // the same name keeps the wait from succeeding. If none was ended, this stays false.
    bool ended_is_gone = ended.has_value();
    for (const auto& process : state.Processes->List()) {
        ended_is_gone = ended_is_gone && process.Id != *ended;
    }
    if (!ended_is_gone) {
        problems.push_back(what + "the program did not stop; nothing was changed");
        return false;
    }
    // Another program of the name holds on: put back the one that was ended.
    const Run_Outcome restart = Start_Slot_Program(state);
    const bool restarted =
        restart == Run_Outcome::Started || restart == Run_Outcome::Handed_To_Desktop;
    problems.push_back(what + "another program named " + slot.Name +
                       " still runs; nothing was changed, the ended program " +
                       (restarted ? "was started again" : "could not be started again"));
    return false;
}

// The caller puts the wanted version and date into the selected slot first; the archive's name is
// built from them.
Operation_Result Set_Version(Manager_State& state) {
    Operation_Result result;
    const std::uint8_t s = state.App_Select;
    auto& slot = state.App_Data[s];
    const std::string archive =
        slot.History_App_Dir + slot.Name + " " + slot.Ver + " " + slot.Date + ".exe";
    // Checked before the program is stopped, so a missing archive does not interrupt a running
    // application.
    if (!platform::File_Exists(archive)) {
        result.Problems.push_back(Slot_Label(state, s) + ": " + archive +
                                  ": no such archived version");
        return result;
    }
    if (!Stop_Application(state, result.Problems)) {
        return result;
    }
    // A pause after the program has left the process list and before its executable is
    // overwritten.
    state.Processes->Sleep(Settle_Time);
    try {
        platform::Copy_File(archive, Executable_Path(slot));
    } catch (const platform::File_Error& error) {
        result.Problems.push_back(Slot_Label(state, s) + ": " + error.what() +
                                  " (the installed version was kept)");
        // The program was stopped for a switch that did not happen, so it is started again before
        // leaving, and Done stays false.
        Restart_If_It_Ran(state, result.Problems);
        return result;
    }
    // The executable is already replaced here. A failure to write Application.ini is therefore
    // only reported, and the operation still counts as done.
    try {
        Save_App_Ini(state, s);
    } catch (const platform::File_Error& error) {
        result.Problems.push_back(Slot_Label(state, s) + ": " + error.what());
    }
    state.View.Curr_Ver_Caption = slot.Ver;
    state.View.Curr_Date_Caption = slot.Date;
    Restart_If_It_Ran(state, result.Problems);
    result.Done = true;
    return result;
}

Run_Outcome Start_Slot_Program(Manager_State& state) {
    const auto& slot = state.App_Data[state.App_Select];
    const std::string executable = Executable_Path(slot);
    if (!platform::File_Exists(executable)) {
        return Run_Outcome::No_Executable;
    }
    // Started in its own folder; the manager's current folder stays as it is.
    if (state.Processes->Is_Executable(executable)) {
        return state.Processes->Start(executable, slot.Dir) ? Run_Outcome::Started
                                                            : Run_Outcome::Not_Started;
    }
    return state.Processes->Open_With_Desktop(executable) ? Run_Outcome::Handed_To_Desktop
                                                          : Run_Outcome::Not_Started;
}

Run_Outcome Run_App(Manager_State& state) {
    if (Find_Process(*state.Processes, state.App_Data[state.App_Select].Name, false)) {
        return Run_Outcome::Already_Running;
    }
    return Start_Slot_Program(state);
}

void Restart_If_It_Ran(Manager_State& state, Reports& problems) {
    if (!state.Was_Running) {
        return;
    }
    // Goes through Run_App so that a program someone has started in the meantime is not started
    // twice; that outcome is no problem to report.
    const Run_Outcome outcome = Run_App(state);
    if (outcome == Run_Outcome::No_Executable || outcome == Run_Outcome::Not_Started) {
        const auto& slot = state.App_Data[state.App_Select];
        problems.push_back(Slot_Label(state, state.App_Select) + ": " + Executable_Path(slot) +
                           ": the program ran before but could not be started again");
    }
}

}  // namespace manager
