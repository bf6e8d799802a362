/*
 * Stops, switches and starts the application of a slot, with the slot's lock keeping other
 * managers out. A switch runs in a fixed order: lock, stop the program, archive the installed
 * executable, note the intent, copy, record the version, restart. Failures are gathered as
 * Problems in the result, and a switch given up after the program was stopped starts it again.
 * Functions that run under a lock already held use Start_Unless_Running, while Run_Application
 * takes the lock first.
 */
#include "manager/core/Slot_Operations.h"

#include <chrono>

#include "manager/core/Archive_Names.h"
#include "manager/core/Process_Matching.h"
#include "manager/core/Slot_Records.h"
#include "platform/File_Error.h"
#include "platform/Files.h"

namespace manager {
namespace {

constexpr std::chrono::milliseconds Settle_Time{300};

// Keeps the installed executable in the archive when its version has no archived copy there,
// so switching away never loses it; an archive that exists is never overwritten. False, with a
// report, when it could not be kept.
bool Archive_Installed_Version(Suite& suite, std::uint8_t s, Operation_Result& result) {
    // Must run before the switch touches the executable or "Application.ini", since both still
    // have to describe the old version here.
    const auto& slot = suite.App_Data[s];
    const std::string installed = Executable_Path(slot);
    if (!platform::File_Exists(installed)) {
        // With no executable installed there is nothing to lose, so the switch may go on.
        return true;
    }
    // Read from "Application.ini" rather than from the slot's fields, which can be older than the
    // file.
    const auto [ver, date] = Read_Installed_Version(slot);
    std::string name = slot.Name + " " + ver + " " + date + ".exe";
    // The version listing reads only a 4-character version and a 10-character date.
    const bool listed = ver.size() == 4 && date.size() == 10 && Is_Bare_Name(name);
    // For the name "Scale", version "1.20" and a 10-character date, the copy is "Scale 1.20
    // <date>.exe". A version "1.2" has 3 characters, so the copy becomes "Scale.exe <stamp>" with
    // the ending ".kept" instead.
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
            text::Problem("MNG_MSG_Not_Archived", {Slot_Label(suite, s), error.what()}));
        return false;
    }
    result.Notes.push_back(text::Problem(listed ? "MNG_MSG_Archived" : "MNG_MSG_Kept",
                                         {Slot_Label(suite, s), ver, date, archive}));
    return true;
}

}  // namespace

// The caller must keep the returned lock alive for as long as it changes files. Both a wait that
// ran out and a lock file that could not be made come back as nothing, with different reports.
std::optional<platform::File_Lock> Lock_Application(const Suite& suite, std::uint8_t s,
                                                    text::Problems& problems) {
    const std::string path = Application_Lock_Path(suite.App_Data[s]);
    const text::Problem who = Slot_Label(suite, s);
    try {
        auto lock = platform::File_Lock::Take(path, suite.Lock_Wait);
        if (!lock) {
            problems.push_back(text::Problem("MNG_MSG_Locked", {who, path}));
        }
        return lock;
    } catch (const platform::File_Error& error) {
        problems.push_back(
            text::Problem("MNG_MSG_Lock_Failed", {who, error.Path(), error.Reason()}));
        return std::nullopt;
    }
}

bool Wait_Until_Gone(const Suite& suite, const std::string& executable) {
    std::chrono::milliseconds waited{0};
    while (Find_Process(*suite.Processes, executable, false)) {
        // The limit is tested after a look, so a last look follows the last sleep: with a limit of
        // 1000 ms and a step of 250 ms the list is searched at 0, 250, 500, 750 and 1000.
        // Wait_Step must be above zero, or waited never grows.
        if (waited >= suite.Wait_Limit) {
            return false;
        }
        suite.Processes->Sleep(suite.Wait_Step);
        waited += suite.Wait_Step;
    }
    return true;
}

bool Stop_Application(const Suite& suite, std::uint8_t s, bool& was_running,
                      text::Problems& problems) {
    const auto& slot = suite.App_Data[s];
    const std::string executable = Executable_Path(slot);
    // The id is kept so that, after a failed wait, the program ended here can be told from another
    // that matches the same executable.
    const auto ended = Find_Process_Id(*suite.Processes, executable, false);
    const platform::Outcome terminated =
        ended ? suite.Processes->Terminate(*ended) : platform::Outcome();
    was_running = ended.has_value();
    if (Wait_Until_Gone(suite, executable)) {
        return true;
    }
    const text::Problem who = Slot_Label(suite, s);
    // Starts false when nothing was ended, which also keeps the loop from reading an empty id.
    bool ended_is_gone = ended.has_value();
    for (const auto& process : suite.Processes->List()) {
        ended_is_gone = ended_is_gone && process.Id != *ended;
    }
    // Either nothing was ended or the ended program is still listed, so there is nothing to put
    // back; the system's reason is added when Terminate itself failed.
    if (!ended_is_gone) {
        problems.push_back(terminated ? text::Problem("MNG_MSG_Not_Stopped", {who, executable})
                                      : text::Problem("MNG_MSG_Not_Stopped_Why",
                                                      {who, executable, terminated.Reason()}));
        return false;
    }
    // Another program of the name holds on: put back the one that was ended.
    const Run_Result restart = Start_Slot_Program(suite, s);
    // The restart goes straight to Start_Slot_Program: Start_Unless_Running would take the other
    // copy for this application and start nothing.
    problems.push_back(restart.Done
                           ? text::Problem("MNG_MSG_Copy_Runs", {who, executable, slot.Name})
                           : text::Problem("MNG_MSG_Copy_Runs_Not_Restarted",
                                           {who, executable, slot.Name, restart.Reason}));
    return false;
}

Operation_Result Set_Version(Suite& suite, std::uint8_t s, const std::string& ver,
                             const std::string& date) {
    Operation_Result result;
    auto& slot = suite.App_Data[s];
    const std::string archive = slot.History_App_Dir + slot.Name + " " + ver + " " + date + ".exe";
    // Checked before the lock and the stop, so a missing archive never interrupts the running
    // program.
    if (!platform::File_Exists(archive)) {
        result.Problems.push_back(
            text::Problem("MNG_MSG_No_Archive", {Slot_Label(suite, s), archive}));
        return result;
    }
    // Held until the function returns, so the restart at the end is covered as well.
    const auto lock = Lock_Application(suite, s, result.Problems);
    if (!lock) {
        return result;
    }
    // No restart here: Stop_Application has already put back what it ended, where that was
    // possible.
    if (!Stop_Application(suite, s, result.Was_Running, result.Problems)) {
        return result;
    }
    suite.Processes->Sleep(Settle_Time);
    if (!Archive_Installed_Version(suite, s, result)) {
        Restart_If_It_Ran(suite, s, result);
        return result;
    }
    try {
        // Written before the copy: if the manager is killed after the executable is replaced, the
        // next opening of the slot compares it with this source and corrects the record.
        Begin_Switch(slot, archive, ver, date);
        platform::Copy_File(archive, Executable_Path(slot));
    } catch (const platform::File_Error& error) {
        // The executable was not replaced, so the intent is withdrawn; the slot's Ver and Date
        // have not been changed yet and still fit.
        End_Switch(slot);
        result.Problems.push_back(
            text::Problem("MNG_MSG_Kept_Installed", {Slot_Label(suite, s), error.what()}));
        Restart_If_It_Ran(suite, s, result);
        return result;
    }
    slot.Ver = ver;
    slot.Date = date;
    try {
        // The intent may end only after the record is saved; if saving throws, End_Switch is
        // skipped and the intent stays for the next start.
        Save_App_Ini(slot);
        End_Switch(slot);
    } catch (const platform::File_Error& error) {
        // The next start finds the switch unended and records the version then.
        result.Problems.push_back(
            text::Problem("MNG_MSG_Failed", {Slot_Label(suite, s), error.what()}));
    }
    Restart_If_It_Ran(suite, s, result);
    // Done means the executable was replaced; Problems can still hold an unsaved record or a
    // failed restart.
    result.Done = true;
    return result;
}

bool Application_Runs(const Suite& suite, std::uint8_t s) {
    // Slot 0 stands for no application, so it never counts as running.
    return s != 0 && Find_Process(*suite.Processes, Executable_Path(suite.App_Data[s]), false);
}

Run_Result Start_Slot_Program(const Suite& suite, std::uint8_t s) {
    const auto& slot = suite.App_Data[s];
    const std::string executable = Executable_Path(slot);
    const text::Problem who = Slot_Label(suite, s);
    Run_Result result;
    if (!platform::File_Exists(executable)) {
        result.Outcome = Run_Outcome::No_Executable;
        // Reason is the bare cause, for callers to set into their own report; Problems holds the
        // full message with slot and path.
        result.Reason = text::Problem("MNG_MSG_Missing", {});
        result.Problems.push_back(text::Problem("MNG_MSG_No_Executable", {who, executable}));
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
            text::Problem("MNG_MSG_Not_Started", {who, executable, started.Reason()}));
        return result;
    }
    result.Outcome = direct ? Run_Outcome::Started : Run_Outcome::Handed_To_Desktop;
    result.Done = true;
    return result;
}

namespace {

// Run_Application where the application's lock is held already.
Run_Result Start_Unless_Running(const Suite& suite, std::uint8_t s) {
    // A program already running counts as success, so asking twice starts one program only.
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
    // An empty lock has two meanings: with lockable still true another manager held it past
    // Lock_Wait, and the run is refused; otherwise no lock file could be made and the start goes
    // on without one.
    if (!lock && lockable) {
        Run_Result result;
        result.Problems.push_back(text::Problem(
            "MNG_MSG_Locked", {Slot_Label(suite, s), Application_Lock_Path(suite.App_Data[s])}));
        result.Reason = result.Problems.back();
        return result;
    }
    return Start_Unless_Running(suite, s);
}

// Expects the caller to hold the application's lock, and leaves Done as it is. Only the Reason of
// a failed start is taken over, so the failure is reported once.
void Restart_If_It_Ran(const Suite& suite, std::uint8_t s, Operation_Result& result) {
    if (!result.Was_Running) {
        return;
    }
    const Run_Result run = Start_Unless_Running(suite, s);
    if (!run.Done) {
        result.Problems.push_back(
            text::Problem("MNG_MSG_Not_Restarted",
                          {Slot_Label(suite, s), Executable_Path(suite.App_Data[s]), run.Reason}));
    }
}

}  // namespace manager
