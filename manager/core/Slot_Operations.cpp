#include "manager/core/Slot_Operations.h"

#include <chrono>

#include "manager/core/Archive_Names.h"
#include "manager/core/Process_Matching.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/Profile_File.h"
#include "platform/Temporary_Files.h"

namespace manager {
namespace {

constexpr std::chrono::milliseconds Settle_Time{300};

std::string Slot_Section(std::uint8_t n) {
    return "APP_" + std::to_string(n);
}

void Read_Application_Ini(App_Data_Record& slot, const std::string& path) {
    const platform::Profile_File ini(path);
    slot.Name = ini.Read_Path("Application", "Name", "");
    slot.Ver = ini.Read_String("Application", "Ver", "");
    slot.Date = ini.Read_String("Application", "Date", "");
}

std::string Executable_Path(const App_Data_Record& slot) {
    return slot.Dir + slot.Name + ".exe";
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
void Finish_Interrupted_Switch(Manager_State& state, std::uint8_t n) {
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
        state.Start_Problems.push_back(
            Message(state, "MNG_MSG_Switch_Finished",
                    {Slot_Label(state, n), executable, slot.Ver, slot.Date}));
    } else {
        state.Start_Problems.push_back(
            Message(state, "MNG_MSG_Switch_Undone",
                    {Slot_Label(state, n), executable, slot.Ver, slot.Date}));
    }
    if (const auto ended = platform::Delete_File(path); !ended) {
        state.Start_Problems.push_back(Slot_Label(state, n) + ": " + path + ": " + ended.Reason());
    }
}

// What replacements of the slot's files left when they were killed: the executable's, the
// lists', the saved copies'.
void Remove_Leftovers(const App_Data_Record& slot) {
    platform::Remove_Leftover_Temporaries(slot.Dir + slot.Name + ".exe");
    platform::Remove_Leftover_Temporaries_In(slot.History_App_Dir);
    platform::Remove_Leftover_Temporaries_In(slot.History_Rec_Dir);
    for (const auto& entry : platform::List_Folder(slot.History_Rec_Dir, "*")) {
        if (entry.Is_Folder) {
            platform::Remove_Leftover_Temporaries_In(slot.History_Rec_Dir + entry.Name + Separator);
        }
    }
}

// Leftovers and an interrupted switch are seen to only while no other manager works on the
// suite (its switch in progress looks interrupted); a failure is reported and the slot still
// opens.
void Repair_After_Interruption(Manager_State& state, std::uint8_t n) {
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
        Remove_Leftovers(state.App_Data[n]);
        Finish_Interrupted_Switch(state, n);
    } catch (const platform::File_Error& error) {
        state.Start_Problems.push_back(Slot_Label(state, n) + ": " + error.what());
    }
}

// A slot's name must stay inside the suite folder: "Name=.." would make the suite folder the
// application folder.
bool Name_Is_Bare(Manager_State& state, std::uint8_t n, const std::string& source) {
    const auto& slot = state.App_Data[n];
    if (slot.Name.empty() || Is_Bare_Name(slot.Name)) {
        return true;
    }
    if (n != 0) {
        state.Start_Problems.push_back(Slot_Label(state, n) + ": " + source +
                                       ": \"Name\" is not a bare file name; not installed");
    }
    return false;
}

// Keeps the installed executable in the archive when its version has no archived copy there,
// so switching away never loses it; an archive that exists is never overwritten. False, with a
// report, when it could not be kept.
bool Archive_Installed_Version(Suite& suite, std::uint8_t s, Operation_Result& result) {
    const auto& slot = suite.App_Data[s];
    const std::string installed = Executable_Path(slot);
    if (!platform::File_Exists(installed)) {
        return true;
    }
    const auto [ver, date] = Read_Installed_Version(slot);
    std::string name = slot.Name + " " + ver + " " + date + ".exe";
    // The version listing reads only a 4-character version and a 10-character date.
    const bool listed = ver.size() == 4 && date.size() == 10 && Is_Bare_Name(name);
    if (listed && platform::File_Exists(slot.History_App_Dir + name)) {
        return true;
    }
    if (!listed) {
        // A name the listing of "*.exe" passes over.
        name = platform::Free_Name(slot.History_App_Dir,
                                   slot.Name + ".exe " + Recovery_Stamp(suite.Processes->Now()),
                                   ".kept");
    }
    const std::string archive = slot.History_App_Dir + name;
    try {
        platform::Copy_File(installed, archive);
    } catch (const platform::File_Error& error) {
        result.Problems.push_back(
            Message(suite, "MNG_MSG_Not_Archived", {Slot_Label(suite, s), error.what()}));
        return false;
    }
    result.Notes.push_back(Message(suite, listed ? "MNG_MSG_Archived" : "MNG_MSG_Kept",
                                   {Slot_Label(suite, s), ver, date, archive}));
    return true;
}

}  // namespace

void Load_App_Install(Manager_State& state, std::uint8_t n) {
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

void Load_All_Apps(Manager_State& state) {
    for (std::uint8_t n = 0; n < Slot_Count; ++n) {
        Load_App_Install(state, n);
    }
}

void Load_Current_App(Manager_State& state) {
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

bool Open_App_History(Manager_State& state, std::uint8_t n) {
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

std::optional<platform::File_Lock> Lock_Application(const Suite& suite, std::uint8_t s,
                                                    Reports& problems) {
    const std::string path = Application_Lock_Path(suite.App_Data[s]);
    const std::string who = Slot_Label(suite, s);
    try {
        auto lock = platform::File_Lock::Take(path, suite.Lock_Wait);
        if (!lock) {
            problems.push_back(Message(suite, "MNG_MSG_Locked", {who, path}));
        }
        return lock;
    } catch (const platform::File_Error& error) {
        problems.push_back(
            Message(suite, "MNG_MSG_Lock_Failed", {who, error.Path(), error.Reason()}));
        return std::nullopt;
    }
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

void Count_Apps(Manager_State& state) {
    state.App_Count = 0;
    for (std::uint8_t n = 1; n < Slot_Count; ++n) {
        if (state.App_Data[n].Installed) {
            ++state.App_Count;
        }
    }
}

bool Wait_Until_Gone(const Suite& suite, const std::string& executable) {
    std::chrono::milliseconds waited{0};
    while (Find_Process(*suite.Processes, executable, false)) {
        if (waited >= suite.Wait_Limit) {
            return false;
        }
        suite.Processes->Sleep(suite.Wait_Step);
        waited += suite.Wait_Step;
    }
    return true;
}

bool Stop_Application(const Suite& suite, std::uint8_t s, bool& was_running, Reports& problems) {
    const auto& slot = suite.App_Data[s];
    const std::string executable = Executable_Path(slot);
    const auto ended = Find_Process_Id(*suite.Processes, executable, false);
    const platform::Outcome terminated =
        ended ? suite.Processes->Terminate(*ended) : platform::Outcome();
    was_running = ended.has_value();
    if (Wait_Until_Gone(suite, executable)) {
        return true;
    }
    const std::string who = Slot_Label(suite, s);
    bool ended_is_gone = ended.has_value();
    for (const auto& process : suite.Processes->List()) {
        ended_is_gone = ended_is_gone && process.Id != *ended;
    }
    if (!ended_is_gone) {
        problems.push_back(terminated ? Message(suite, "MNG_MSG_Not_Stopped", {who, executable})
                                      : Message(suite, "MNG_MSG_Not_Stopped_Why",
                                                {who, executable, terminated.Reason()}));
        return false;
    }
    // Another program of the name holds on: put back the one that was ended.
    const Run_Result restart = Start_Slot_Program(suite, s);
    problems.push_back(restart.Done
                           ? Message(suite, "MNG_MSG_Copy_Runs", {who, executable, slot.Name})
                           : Message(suite, "MNG_MSG_Copy_Runs_Not_Restarted",
                                     {who, executable, slot.Name, restart.Reason}));
    return false;
}

Operation_Result Set_Version(Suite& suite, std::uint8_t s, const std::string& ver,
                             const std::string& date) {
    Operation_Result result;
    auto& slot = suite.App_Data[s];
    const std::string archive = slot.History_App_Dir + slot.Name + " " + ver + " " + date + ".exe";
    if (!platform::File_Exists(archive)) {
        result.Problems.push_back(
            Message(suite, "MNG_MSG_No_Archive", {Slot_Label(suite, s), archive}));
        return result;
    }
    const auto lock = Lock_Application(suite, s, result.Problems);
    if (!lock) {
        return result;
    }
    if (!Stop_Application(suite, s, result.Was_Running, result.Problems)) {
        return result;
    }
    suite.Processes->Sleep(Settle_Time);
    if (!Archive_Installed_Version(suite, s, result)) {
        Restart_If_It_Ran(suite, s, result);
        return result;
    }
    try {
        Begin_Switch(slot, archive, ver, date);
        platform::Copy_File(archive, Executable_Path(slot));
    } catch (const platform::File_Error& error) {
        End_Switch(slot);
        result.Problems.push_back(
            Message(suite, "MNG_MSG_Kept_Installed", {Slot_Label(suite, s), error.what()}));
        Restart_If_It_Ran(suite, s, result);
        return result;
    }
    slot.Ver = ver;
    slot.Date = date;
    try {
        Save_App_Ini(slot);
        End_Switch(slot);
    } catch (const platform::File_Error& error) {
        // The next start finds the switch unended and records the version then.
        result.Problems.push_back(Slot_Label(suite, s) + ": " + error.what());
    }
    Restart_If_It_Ran(suite, s, result);
    result.Done = true;
    return result;
}

bool Application_Runs(const Suite& suite, std::uint8_t s) {
    return s != 0 && Find_Process(*suite.Processes, Executable_Path(suite.App_Data[s]), false);
}

Run_Result Start_Slot_Program(const Suite& suite, std::uint8_t s) {
    const auto& slot = suite.App_Data[s];
    const std::string executable = Executable_Path(slot);
    const std::string who = Slot_Label(suite, s);
    Run_Result result;
    if (!platform::File_Exists(executable)) {
        result.Outcome = Run_Outcome::No_Executable;
        result.Reason = "No such file or directory";
        result.Problems.push_back(Message(suite, "MNG_MSG_No_Executable", {who, executable}));
        return result;
    }
    // Started in its own folder; the manager's current folder stays as it is.
    const bool direct = suite.Processes->Is_Executable(executable);
    const platform::Outcome started = direct ? suite.Processes->Start(executable, slot.Dir)
                                             : suite.Processes->Open_With_Desktop(executable);
    if (!started) {
        result.Outcome = Run_Outcome::Not_Started;
        result.Reason = started.Reason();
        result.Problems.push_back(
            Message(suite, "MNG_MSG_Not_Started", {who, executable, started.Reason()}));
        return result;
    }
    result.Outcome = direct ? Run_Outcome::Started : Run_Outcome::Handed_To_Desktop;
    result.Done = true;
    return result;
}

namespace {

// Run_Application where the application's lock is held already.
Run_Result Start_Unless_Running(const Suite& suite, std::uint8_t s) {
    if (Application_Runs(suite, s)) {
        Run_Result result;
        result.Outcome = Run_Outcome::Already_Running;
        result.Done = true;
        return result;
    }
    return Start_Slot_Program(suite, s);
}

}  // namespace

Run_Result Run_Application(const Suite& suite, std::uint8_t s) {
    bool lockable = true;
    const auto lock = [&]() -> std::optional<platform::File_Lock> {
        try {
            return platform::File_Lock::Take(Application_Lock_Path(suite.App_Data[s]),
                                             suite.Lock_Wait);
        } catch (const platform::File_Error&) {
            // An application that cannot hold a lock file (read-only media) can be changed by
            // no manager: starting its program is safe.
            lockable = false;
            return std::nullopt;
        }
    }();
    if (!lock && lockable) {
        Run_Result result;
        result.Problems.push_back(
            Message(suite, "MNG_MSG_Locked",
                    {Slot_Label(suite, s), Application_Lock_Path(suite.App_Data[s])}));
        result.Reason = result.Problems.back();
        return result;
    }
    return Start_Unless_Running(suite, s);
}

void Restart_If_It_Ran(const Suite& suite, std::uint8_t s, Operation_Result& result) {
    if (!result.Was_Running) {
        return;
    }
    const Run_Result run = Start_Unless_Running(suite, s);
    if (!run.Done) {
        result.Problems.push_back(
            Message(suite, "MNG_MSG_Not_Restarted",
                    {Slot_Label(suite, s), Executable_Path(suite.App_Data[s]), run.Reason}));
    }
}

}  // namespace manager
