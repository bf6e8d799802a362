#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace manager {

// The manager window's text keys with their built-in English texts, in caption order; the rest
// are no captions: what a screen reader reads for the point and its files, the line shown while
// the application is waited for, the question before it is closed ("%1" stands for its
// executable), and the lines that say what a Set or a Return did.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 18> MNG_Built_In_Texts{{
    {"MNG_Manager", "Manager"},
    {"MNG_General", "General"},
    {"MNG_Application", "Application"},
    {"MNG_Curr_Version", "Curren version"},
    {"MNG_Curr_Date", "Date"},
    {"MNG_Set_Version", "Set version"},
    {"MNG_Set", "Set"},
    {"MNG_Run", "Run"},
    {"MNG_Recovery", "Recovery points"},
    {"MNG_Return", "Return to this point"},
    {"MNG_Point", "Recovery point"},
    {"MNG_Point_Files", "Files of the recovery point"},
    {"MNG_Waiting", "Waiting for %1 to close..."},
    {"MNG_Close_Running", "%1 is running and will be closed. Continue?"},
    {"MNG_Set_Done", "Installed version %1 of %2"},
    {"MNG_Return_Done", "Returned %1; the present ones saved in %2"},
    // A count of files in the language's plural forms, separated by "|".
    {"MNG_Files", "%1 file|%1 files"},
    // F1: what the manager does ("%1" its version).
    {"MNG_About",
     "Manager %1. Keeps archived versions and recovery points of the service suite's "
     "applications. Set installs the chosen archived version (the running program is closed "
     "and started again); Run starts the application; Return to this point puts back the "
     "point's ticked files after saving the present ones in a new point. Ctrl+Q ends the "
     "manager."},
}};

// The manager's messages with their built-in English texts ("%1"... stand for the slot, files,
// versions and reasons they name).
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 35> MNG_Message_Texts{{
    {"MNG_MSG_Slot", "slot %1 (%2)"},
    {"MNG_MSG_Failed", "%1: %2"},
    {"MNG_MSG_Missing", "No such file or directory"},
    {"MNG_MSG_No_Point_Number", "%1: no recovery point number %2"},
    {"MNG_MSG_Not_A_Slot", "'%1' is not a slot number"},
    {"MNG_MSG_Not_A_Folder", "'%1' is no folder"},
    {"MNG_MSG_Not_Archived",
     "%1: %2 (the installed version could not be archived; nothing was changed)"},
    {"MNG_MSG_Archived", "%1: the installed version %2 of %3 had no archived copy; archived as %4"},
    {"MNG_MSG_Kept",
     "%1: the installed version %2 of %3 had no archived copy; its version or date cannot be "
     "listed, so it was kept as %4"},
    {"MNG_MSG_Locked",
     "%1: another manager is working on this application (%2); nothing was changed"},
    {"MNG_MSG_Lock_Failed", "%1: the lock file %2 cannot be made: %3; nothing was changed"},
    {"MNG_MSG_Not_Stopped", "%1: %2: the program did not stop; nothing was changed"},
    {"MNG_MSG_Not_Stopped_Why", "%1: %2: the program did not stop (%3); nothing was changed"},
    {"MNG_MSG_Copy_Runs",
     "%1: %2: another copy of %3.exe still runs; nothing was changed, the ended program was "
     "started again"},
    {"MNG_MSG_Copy_Runs_Not_Restarted",
     "%1: %2: another copy of %3.exe still runs; nothing was changed, the ended program could not "
     "be started again (%4)"},
    {"MNG_MSG_No_Archive", "%1: %2: no such archived version"},
    {"MNG_MSG_Kept_Installed", "%1: %2 (the installed version was kept)"},
    {"MNG_MSG_Not_Restarted", "%1: %2: the program ran before but could not be started again (%3)"},
    {"MNG_MSG_Not_Given", "%1: %2 (not given to point %3)"},
    {"MNG_MSG_No_Point", "%1: no recovery point \"%2\""},
    {"MNG_MSG_Bad_Register_Entry",
     "%1: %2: entry Dir_%3 names \"%4\", not a bare folder name; skipped"},
    {"MNG_MSG_Entry_Not_Bare",
     "%1: the entry of \"%2\" names \"%3\", not a bare file name; skipped"},
    {"MNG_MSG_Entry_Not_Absolute",
     "%1: the entry of \"%2\" has the folder \"%3\", not an absolute path; skipped"},
    {"MNG_MSG_List_Entry_Not_Bare", "%1: %2: entry %3 names \"%4\", not a bare file name; skipped"},
    {"MNG_MSG_List_Entry_Not_Absolute",
     "%1: %2: entry %3 has the folder \"%4\", not an absolute path; skipped"},
    {"MNG_MSG_Bad_Count",
     "%1: %2: invalid list: \"Countner\" is %3, more entries than the file holds; read as no "
     "entries"},
    {"MNG_MSG_Name_Not_Bare", "%1: %2: \"Name\" is not a bare file name; not installed"},
    {"MNG_MSG_Not_Saved", "%1: %2: not saved (%3); left as it is"},
    {"MNG_MSG_Not_Removed", "%1: %2: could not be removed, as the point holds no copy (%3)"},
    {"MNG_MSG_Not_Put_Back", "%1: %2 (not put back)"},
    {"MNG_MSG_No_Executable", "%1: %2: no such executable"},
    {"MNG_MSG_Not_Started", "%1: %2: could not be started (%3)"},
    {"MNG_MSG_Unlisted_Point",
     "%1: the recovery point folder %2 has no list (Recovery.ini), so it is not shown; it holds: "
     "%3"},
    {"MNG_MSG_Switch_Finished",
     "%1: a version switch was interrupted; %2 is version %3 of %4 and is now recorded so"},
    {"MNG_MSG_Switch_Undone",
     "%1: a version switch was interrupted before %2 was replaced; version %3 of %4 stays "
     "recorded"},
}};

}  // namespace manager
