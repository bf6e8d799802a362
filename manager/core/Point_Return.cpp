/*
 * Replaces an application's present files with those of a recovery point, saving the present ones
 * in a new point first. Once the point is found in the slot's list, the application is locked and
 * stopped, and two passes follow: the first saves, lists and shares out the present files, the
 * second puts the chosen point's copies in place. Trouble with a single file is added to the
 * result's problems and the next file follows, while a File_Error outside the inner handlers ends
 * the work. Either way the restart step comes last.
 */
#include "manager/core/Point_Return.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "manager/core/Archive_Names.h"
#include "manager/core/Point_List.h"
#include "manager/core/Slot_Records.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/Profile_File.h"
#include "text/Text.h"

namespace manager {
namespace {

// A registered older point that lacks the file receives the present copy and an entry. A
// point folder that cannot be made ends the return; a copy that fails, or a point whose list
// is invalid, is reported and left as it is.
void Give_To_Registered_Points(const std::string& rec, const std::vector<std::string>& points,
                               const std::string& present, const App_History_Record& file,
                               const text::Problem& who, text::Problems& problems) {
    for (const auto& point : points) {
        const std::string folder = rec + point;
        platform::Create_Folder(folder);
        const std::string copy = folder + Separator + file.Name;
        // A copy already there is the state this point stands for, so it is not overwritten.
        if (platform::File_Exists(copy)) {
            continue;
        }
        platform::Profile_File list(folder + Separator + Point_List_Name);
        // Checked_Count gives 0 for an empty list and for a damaged one alike, so a newly added
        // problem is what tells them apart. Going on from 0 would write over a damaged list from
        // File_1.
        const std::size_t reported = problems.size();
        const std::int32_t known = Checked_Count(list, who, problems);
        if (problems.size() != reported) {
            continue;
        }
        try {
            // The copy comes before the entry, so a failed copy leaves the list without a mention
            // of the file.
            platform::Copy_File(present, copy);
        } catch (const platform::File_Error& error) {
            problems.push_back(text::Problem("MNG_MSG_Not_Given", {who, error.what(), point}));
            continue;
        }
        // With two entries known, the count becomes 3 and the file is written as File_3.
        const std::int32_t count = std::max(known, 0) + 1;
        list.Write_String("Recovery", "Countner", std::to_string(count));
        Write_File_Entry(list, count, file);
        list.Save();
    }
}

}  // namespace

Return_Result Return_To_Point(Suite& suite, std::uint8_t s, const std::string& point,
                              const std::vector<App_History_Record>& files) {
    Return_Result result;
    auto& slot = suite.App_Data[s];
    const text::Problem who = Slot_Label(suite, s);
    // The slot's points carry a trailing separator in Dir, while the caller gives the bare folder
    // name; without the added separator no point would match.
    const std::string point_dir = point + Separator;
    const bool listed =
        std::any_of(slot.Points.begin(), slot.Points.end(),
                    [&](const App_History_Record& p) { return p.Dir == point_dir; });
    if (!listed) {
        result.Problems.push_back(text::Problem("MNG_MSG_No_Point", {who, point}));
        return result;
    }
    // Taken before the program is stopped, so a return refused for want of the lock leaves the
    // program running.
    const auto lock = Lock_Application(suite, s, result.Problems);
    if (!lock) {
        return result;
    }
    if (!Stop_Application(suite, s, result.Was_Running, result.Problems)) {
        return result;
    }
    // The present executable is the installed version: its saved copy is filed as that.
    const Installed_Version installed = Read_Installed_Version(slot);

    const std::string rec = slot.History_Rec_Dir;
    // A point of the same second (another return) is never reused: the name takes a number.
    const std::string stamp = platform::Free_Name(rec, Recovery_Stamp(suite.Processes->Now()), "");
    const std::string new_point = rec + stamp + Separator;
    result.New_Point = stamp;
    try {
        platform::Create_Folder(rec + stamp);
        platform::Profile_File new_list(new_point + Point_List_Name);
        std::int32_t k = Checked_Count(new_list, who, result.Problems);
        platform::Profile_File register_list(rec + Point_List_Name);
        const std::size_t reported = result.Problems.size();
        const std::int32_t m = Checked_Count(register_list, who, result.Problems);
        // An invalid register is left as it is rather than overwritten from its start.
        const bool register_valid = result.Problems.size() == reported;
        std::vector<std::string> registered;
        // Each name is later joined to the recovery folder, so one that held a path could lead out
        // of it. The new point is not in the register yet and so is not among these.
        for (std::int32_t j = 1; j <= m; ++j) {
            const std::string name =
                register_list.Read_Path("Dir_" + std::to_string(j), "Name", "");
            if (Is_Bare_Name(name)) {
                registered.push_back(name);
            } else {
                result.Problems.push_back(
                    text::Problem("MNG_MSG_Bad_Register_Entry",
                                  {who, register_list.Path(), std::to_string(j), name}));
            }
        }

        // First the present files are saved, listed and registered (each file synced to the disk
        // before it is renamed into place), so an interruption of what follows loses none.
        struct Planned {
            // Points into the caller's files, which must stay unchanged until the second pass is
            // over.
            const App_History_Record* File;
            std::string Present;
            std::string Saved;  // the chosen point's copy
            bool Is_Executable;
            bool Present_Saved;
        };
        std::vector<Planned> planned;
        for (const App_History_Record& file : files) {
            if (const auto fault = Find_Entry_Fault(file)) {
                const bool bare = *fault == Entry_Fault::Name_Not_Bare;
                result.Problems.push_back(
                    text::Problem(bare ? "MNG_MSG_Entry_Not_Bare" : "MNG_MSG_Entry_Not_Absolute",
                                  {who, file.Name, bare ? file.Name : file.Dir}));
                ++result.Not_Returned;
                continue;
            }
            // The extension and the case do not count: in a slot named "Editor", the file
            // "editor.exe" is the executable. The test is made here because the second pass may
            // change slot.Name.
            Planned plan{&file, file.Dir + Separator + file.Name, rec + point_dir + file.Name,
                         text::Same_Ignoring_Case(Cut_Extension(file.Name), slot.Name), false};
            // The entry describes the chosen point's copy. For the executable, the installed
            // version and date take their place; other files keep those of the entry.
            App_History_Record present_copy = file;
            if (plan.Is_Executable) {
                present_copy.Ver = installed.Ver;
                present_copy.Date = installed.Date;
            }
            if (platform::File_Exists(plan.Present)) {
                try {
                    platform::Copy_File(plan.Present, new_point + file.Name);
                } catch (const platform::File_Error& error) {
                    // The present file is kept as it is when it could not be saved.
                    result.Problems.push_back(
                        text::Problem("MNG_MSG_Not_Saved", {who, plan.Present, error.what()}));
                    ++result.Not_Saved;
                    ++result.Not_Returned;
                    continue;
                }
                plan.Present_Saved = true;
                Give_To_Registered_Points(rec, registered, plan.Present, present_copy, who,
                                          result.Problems);
            }
            // Only files that get this far take a number, so the entries have no gaps: if the
            // second of three is refused, the others become File_1 and File_2. A file missing from
            // its folder is listed too, but without a copy.
            ++k;
            new_list.Write_String("Recovery", "Countner", std::to_string(k));
            Write_File_Entry(new_list, k, present_copy);
            // The second pass sees only planned files, so one that was refused or could not be
            // saved is neither overwritten nor removed.
            planned.push_back(std::move(plan));
        }
        if (!planned.empty()) {
            new_list.Save();
        }
        if (register_valid) {
            // With two points registered, this writes a count of 3 and the entry Dir_3. The new
            // point's list is saved before this, so an interruption between the two cannot leave a
            // registered point whose planned files are unlisted.
            register_list.Write_String("Recovery", "Countner", std::to_string(m + 1));
            register_list.Write_Path("Dir_" + std::to_string(m + 1), "Name", stamp);
            register_list.Save();
        }

        // Then the point's copies are put back.
        for (const Planned& plan : planned) {
            const App_History_Record& file = *plan.File;
            bool returned = true;
            // A present file is removed only if the first pass saved it in the new point and the
            // chosen point still has no copy of it.
            if (plan.Present_Saved && !platform::File_Exists(plan.Saved)) {
                if (const auto removed = platform::Delete_File(plan.Present); !removed) {
                    result.Problems.push_back(text::Problem("MNG_MSG_Not_Removed",
                                                            {who, plan.Present, removed.Reason()}));
                    returned = false;
                }
            }
            // Kept apart from returned: a file that was removed, or that exists in neither place,
            // counts as returned although nothing was put back, and must not change the slot's
            // version.
            bool put_back = false;
            if (platform::File_Exists(plan.Saved)) {
                try {
                    if (plan.Is_Executable) {
                        // Comes before the copy, while the old executable is still in place, and
                        // is given the version and date about to be installed.
                        Begin_Switch(slot, plan.Saved, file.Ver, file.Date);
                    }
                    platform::Copy_File(plan.Saved, plan.Present);
                    put_back = true;
                } catch (const platform::File_Error& error) {
                    result.Problems.push_back(
                        text::Problem("MNG_MSG_Not_Put_Back", {who, error.what()}));
                    returned = false;
                }
            }
            ++(returned ? result.Returned : result.Not_Returned);
            // The installed version changes only when the point's executable is in place.
            if (plan.Is_Executable && put_back) {
                slot.Name = Cut_Extension(file.Name);
                slot.Ver = file.Ver;
                slot.Date = file.Date;
                Save_App_Ini(slot);
            }
            // Comes after Save_App_Ini, so the new version is saved before the switch ends. It is
            // also reached when the copy failed or the point had none.
            if (plan.Is_Executable) {
                End_Switch(slot);
            }
        }
    } catch (const platform::File_Error& error) {
        // Files already put back stay so, and the counts reached so far remain in the result.
        result.Problems.push_back(text::Problem("MNG_MSG_Failed", {who, error.what()}));
        Restart_If_It_Ran(suite, s, result);
        return result;
    }

    Restart_If_It_Ran(suite, s, result);
    // Done means that both passes ran to their end, not that each file came back; those that did
    // not are counted in Not_Returned.
    result.Done = true;
    return result;
}

}  // namespace manager
