#include "manager/core/Slot_Records.h"

#include <chrono>
#include <set>

#include "manager/core/Archive_Names.h"
#include "manager/core/Point_List.h"
#include "platform/File_Error.h"
#include "platform/File_Lock.h"
#include "platform/Files.h"
#include "platform/Profile_File.h"
#include "platform/Temporary_Files.h"

namespace manager {
namespace {

std::string Slot_Section(std::uint8_t n) {
    return "APP_" + std::to_string(n);
}

void Read_Application_Ini(App_Data_Record& slot, const std::string& path) {
    const platform::Profile_File ini(path);
    slot.Name = ini.Read_Path("Application", "Name", "");
    slot.Ver = ini.Read_String("Application", "Ver", "");
    slot.Date = ini.Read_String("Application", "Date", "");
}

constexpr const char* Switch_Name = "Switching.ini";

bool Same_Contents(const std::string& a, const std::string& b) {
    try {
        return platform::Read_Whole_File(a) == platform::Read_Whole_File(b);
    } catch (const platform::File_Error&) {
        return false;
    }
}

// A switch that was interrupted (a kill, a power cut) between replacing the executable and
// recording its version: the record follows what the executable is.
void Finish_Interrupted_Switch(Started_Suite& state, std::uint8_t n) {
    auto& slot = state.App_Data[n];
    const std::string path = slot.History_App_Dir + Switch_Name;
    if (!platform::File_Exists(path)) {
        return;
    }
    const platform::Profile_File intent(path);
    const std::string source = intent.Read_Path("Switch", "Source", "");
    const std::string executable = Executable_Path(slot);
    if (!source.empty() && Same_Contents(executable, source)) {
        slot.Ver = intent.Read_String("Switch", "Ver", slot.Ver);
        slot.Date = intent.Read_String("Switch", "Date", slot.Date);
        Save_App_Ini(slot);
        state.Start_Problems.push_back(text::Problem(
            "MNG_MSG_Switch_Finished", {Slot_Label(state, n), executable, slot.Ver, slot.Date}));
    } else {
        state.Start_Problems.push_back(text::Problem(
            "MNG_MSG_Switch_Undone", {Slot_Label(state, n), executable, slot.Ver, slot.Date}));
    }
    if (const auto ended = platform::Delete_File(path); !ended) {
        state.Start_Problems.push_back(
            text::Problem("MNG_MSG_Failed", {Slot_Label(state, n), path + ": " + ended.Reason()}));
    }
}

// What replacements of the slot's files left when they were killed: the executable's, the
// lists', the saved copies', and those of the files a return puts back, wherever they lie (every
// point lists them).
void Remove_Leftovers(const App_Data_Record& slot, const text::Problem& who) {
    platform::Remove_Leftover_Temporaries(slot.Dir + slot.Name + ".exe");
    platform::Remove_Leftover_Temporaries_In(slot.History_App_Dir);
    platform::Remove_Leftover_Temporaries_In(slot.History_Rec_Dir);
    std::set<std::string> put_back;
    for (const auto& entry : platform::List_Folder(slot.History_Rec_Dir, "*")) {
        if (!entry.Is_Folder) {
            continue;
        }
        platform::Remove_Leftover_Temporaries_In(slot.History_Rec_Dir + entry.Name + Separator);
        // A damaged list is told when its point is listed; here it only names fewer files.
        for (const App_History_Record& file :
             List_Point_Files(slot.History_Rec_Dir, entry.Name, who).Files) {
            put_back.insert(file.Dir + Separator + file.Name);
        }
    }
    for (const std::string& present : put_back) {
        platform::Remove_Leftover_Temporaries(present);
    }
}

// Leftovers and an interrupted switch are seen to only while no other manager works on the
// suite (its switch in progress looks interrupted); a failure is reported and the slot still
// opens.
void Repair_After_Interruption(Started_Suite& state, std::uint8_t n) {
    try {
        // A suite without a lock file has seen no change by a manager that locks: no lock file
        // is made only to look.
        const std::string lock_path = Application_Lock_Path(state.App_Data[n]);
        const bool lockable = platform::File_Exists(lock_path);
        const auto lock = lockable
                              ? platform::File_Lock::Take(lock_path, std::chrono::milliseconds(0))
                              : std::nullopt;
        if (lockable && !lock) {
            return;
        }
        Remove_Leftovers(state.App_Data[n], Slot_Label(state, n));
        Finish_Interrupted_Switch(state, n);
    } catch (const platform::File_Error& error) {
        state.Start_Problems.push_back(
            text::Problem("MNG_MSG_Failed", {Slot_Label(state, n), error.what()}));
    }
}

// A slot's name must stay inside the suite folder: "Name=.." would make the suite folder the
// application folder.
bool Name_Is_Bare(Started_Suite& state, std::uint8_t n, const std::string& source) {
    const auto& slot = state.App_Data[n];
    if (slot.Name.empty() || Is_Bare_Name(slot.Name)) {
        return true;
    }
    if (n != 0) {
        state.Start_Problems.push_back(
            text::Problem("MNG_MSG_Name_Not_Bare", {Slot_Label(state, n), source}));
    }
    return false;
}

}  // namespace

std::string Executable_Path(const App_Data_Record& slot) {
    return slot.Dir + slot.Name + ".exe";
}

void Load_App_Install(Started_Suite& state, std::uint8_t n) {
    auto& slot = state.App_Data[n];
    const platform::Profile_File install(state.Base_Dir + "Install.ini");
    const std::string section = Slot_Section(n);
    slot.Dir = install.Read_Path(section, "Dir", "");
    slot.Name = install.Read_Path(section, "Name", "");
    slot.Ver = install.Read_String(section, "Ver", "");
    slot.Date = install.Read_String(section, "Date", "");
    if (!slot.Dir.empty() && !platform::Is_Absolute_Path(slot.Dir)) {
        slot.Dir = state.Program_Dir + slot.Dir;  // from the manager's folder, not the shell's
    }
    slot.Installed =
        Name_Is_Bare(state, n, install.Path() + " [" + section + "]") &&
        platform::File_Exists(slot.Dir + Separator + slot.Name + Separator + slot.Name + ".exe");
}

void Load_All_Apps(Started_Suite& state) {
    for (std::uint8_t n = 0; n < Slot_Count; ++n) {
        Load_App_Install(state, n);
    }
}

void Load_Current_App(Started_Suite& state) {
    const std::uint8_t s = state.App_Select;
    auto& slot = state.App_Data[s];
    slot.Name.clear();
    const std::string own_ini =
        state.Program_Dir + "History" + Separator + "Application" + Separator + "Application.ini";
    if (platform::File_Exists(own_ini)) {
        slot.Dir = state.Base_Dir.empty() ? std::string()
                                          : state.Base_Dir.substr(0, state.Base_Dir.size() - 1);
        Read_Application_Ini(slot, own_ini);
        if (!Name_Is_Bare(state, s, own_ini)) {
            state.App_Select = 0;
            return;
        }
    }
    if (slot.Name.empty() && platform::File_Exists(state.Base_Dir + "Install.ini")) {
        Load_App_Install(state, s);
    }
    if (slot.Name.empty() || !Open_App_History(state, s)) {
        state.App_Select = 0;
    }
}

bool Open_App_History(Started_Suite& state, std::uint8_t n) {
    auto& slot = state.App_Data[n];
    if (!Is_Bare_Name(slot.Name)) {
        slot.Installed = false;  // reported where the name was read
        return false;
    }
    slot.Installed = true;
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
    if (!platform::File_Exists(ini)) {
        Save_App_Ini(slot);
        return true;
    }
    Read_Application_Ini(slot, ini);
    if (!Name_Is_Bare(state, n, ini)) {
        slot.Installed = false;
        slot.History_App_Dir.clear();
        slot.History_Rec_Dir.clear();
        return false;
    }
    Repair_After_Interruption(state, n);
    return true;
}

void Begin_Switch(const App_Data_Record& slot, const std::string& source, const std::string& ver,
                  const std::string& date) {
    platform::Profile_File intent(slot.History_App_Dir + Switch_Name);
    intent.Write_Path("Switch", "Source", source);
    intent.Write_String("Switch", "Ver", ver);
    intent.Write_String("Switch", "Date", date);
    intent.Save();
}

void End_Switch(const App_Data_Record& slot) {
    platform::Delete_File(slot.History_App_Dir + Switch_Name);
}

void Save_App_Ini(const App_Data_Record& slot) {
    platform::Profile_File ini(slot.History_App_Dir + "Application.ini");
    ini.Write_Path("Application", "Name", slot.Name);
    ini.Write_String("Application", "Ver", slot.Ver);
    ini.Write_String("Application", "Date", slot.Date);
    ini.Save();
}

std::string Application_Lock_Path(const App_Data_Record& slot) {
    return slot.Dir + "History" + Separator + "Manager.lock";
}

Installed_Version Read_Installed_Version(const App_Data_Record& slot) {
    Installed_Version installed{slot.Ver, slot.Date};
    try {
        const platform::Profile_File ini(slot.History_App_Dir + "Application.ini");
        installed.Ver = ini.Read_String("Application", "Ver", slot.Ver);
        installed.Date = ini.Read_String("Application", "Date", slot.Date);
    } catch (const platform::File_Error&) {
        // The slot's record, read from the same file at the start.
    }
    return installed;
}

void Count_Apps(Started_Suite& state) {
    state.App_Count = 0;
    for (std::uint8_t n = 1; n < Slot_Count; ++n) {
        if (state.App_Data[n].Installed) {
            ++state.App_Count;
        }
    }
}

}  // namespace manager
