/*
 * Rebuilds each slot's lists of archived executables and recovery points from what its history
 * folders hold. Both scans walk the suite's table from index 1, empty the slot's list first and
 * leave it empty when the folder path is empty, so a slot must be opened before its files can
 * appear. Each stored count is the size of its list, taken after the folder has been read.
 */
#include "manager/core/Suite.h"

#include "manager/core/Archive_Names.h"
#include "platform/Files.h"

namespace manager {

text::Problem Slot_Label(const Suite& suite, std::uint8_t slot) {
    return text::Problem("MNG_MSG_Slot", {std::to_string(slot), suite.App_Data[slot].Name});
}

void Scan_Versions(Suite& suite) {
    for (std::uint8_t n = 1; n < Slot_Count; ++n) {
        auto& slot = suite.App_Data[n];
        slot.Versions.clear();
        slot.Versions_Count = 0;
        if (slot.History_App_Dir.empty()) {
            continue;  // not opened
        }
        for (const auto& entry : platform::List_Folder(slot.History_App_Dir, "*.exe")) {
            slot.Versions.push_back({"", Name_From_File(entry.Name), Ver_From_File(entry.Name),
                                     Date_From_File(entry.Name)});
        }
        slot.Versions_Count = static_cast<std::int32_t>(slot.Versions.size());
    }
}

text::Problems Scan_Points(Suite& suite) {
    text::Problems unlisted;
    for (std::uint8_t n = 1; n < Slot_Count; ++n) {
        auto& slot = suite.App_Data[n];
        slot.Points.clear();
        slot.Points_Count = 0;
        if (slot.History_Rec_Dir.empty()) {
            continue;
        }
        for (const auto& entry : platform::List_Folder(slot.History_Rec_Dir, "*")) {
            if (!entry.Is_Folder || entry.Name.front() == '.') {
                continue;
            }
            // The parts are joined as they stand, so History_Rec_Dir must already end with a
            // separator.
            const std::string folder = slot.History_Rec_Dir + entry.Name + Separator;
            if (!platform::File_Exists(folder + "Recovery.ini")) {
                // A folder holding "a.exe" and "b.txt" but no list is reported with "a.exe,
                // b.txt"; an empty one is passed over silently.
                std::string held;
                for (const auto& file : platform::List_Folder(folder, "*")) {
                    held += (held.empty() ? "" : ", ") + file.Name;
                }
                if (!held.empty()) {
                    unlisted.push_back(text::Problem("MNG_MSG_Unlisted_Point",
                                                     {Slot_Label(suite, n), folder, held}));
                }
                continue;
            }
            slot.Points.push_back({entry.Name + Separator, "", "", ""});
        }
        slot.Points_Count = static_cast<std::int32_t>(slot.Points.size());
    }
    return unlisted;
}

}  // namespace manager
