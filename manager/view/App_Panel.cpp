/*
 * Keeps the view of the selected slot in step with the user's choices, working on Manager_State
 * alone and touching no control. Show_App resets the view from the slot's record; the version and
 * date boxes then go through Select_Version and Select_Date to Check_Set, which decides whether
 * Set is enabled. A chosen recovery point goes through Select_Point to Show_Point, which lists its
 * files, and Check_Return follows their check marks. App_Select and Point_Select are the shared
 * indexes, so they must be set before the functions that read them. Chosen_Point and
 * Checked_Point_Files turn the view back into what Return takes.
 */
#include "manager/view/App_Panel.h"

#include <algorithm>

#include "manager/core/Archive_Names.h"
#include "manager/core/Point_List.h"
#include "manager/core/Slot_Operations.h"
#include "manager/core/Slot_Records.h"
#include "platform/Files.h"

namespace manager {

// The slot s indexes App_Data unchecked, so it must be below Slot_Count. Slot 0 changes only the
// caption, the panel's visibility and App_Select; the rest of the view keeps its former content.
void Show_App(Manager_State& state, std::uint8_t s) {
    auto& view = state.View;
    state.App_Select = s;
    if (s == 0) {
        view.Caption = state.MNG_Title;
        view.Panel_APP_Visible = false;
        return;
    }
    const auto& slot = state.App_Data[s];
    // A slot without a button leaves Pressed_Button as it was.
    if (state.App_Buttons[s]) {
        view.Pressed_Button = s;
    }
    view.Panel_APP_Visible = true;
    view.Caption = state.MNG_Title + " - " + slot.Name;

    view.Ver_Items.clear();
    view.Ver_Text.clear();
    for (std::int32_t i = 0; i < slot.Versions_Count; ++i) {
        const auto& version = slot.Versions[static_cast<std::size_t>(i)];
        // One version may be archived under several dates, each its own record; 1.0 with two dates
        // gives one item here and two in the date box.
        if (!Is_Listed(view.Ver_Items, version.Ver)) {
            view.Ver_Items.push_back(version.Ver);
        }
    }
    // The date list starts with the dates of the installed version. Fill_Dates also writes the
    // first of them into Date_Text, so the texts are cleared after this call, not before: nothing
    // may look chosen yet.
    Fill_Dates(state, slot.Ver);
    view.Ver_Text.clear();
    view.Date_Text.clear();
    view.Chosen_Ver.clear();
    view.Chosen_Date.clear();
    view.App_Set_Enabled = false;
    view.Curr_Ver_Caption = slot.Ver;
    view.Curr_Date_Caption = slot.Date;
    view.Rec_Return_Enabled = false;
    view.Label_Rec_Caption.clear();
    view.Rec_Items.clear();
    for (std::int32_t i = 0; i < slot.Points_Count; ++i) {
        const std::string& dir = slot.Points[static_cast<std::size_t>(i)].Dir;
        // Drops the last character of Dir, so "P1/" is listed as "P1". An empty Dir gives an empty
        // name, because size() - 1 wraps to npos.
        view.Rec_Items.push_back(dir.substr(0, dir.size() - 1));
    }
    ++view.Rec_Items_Filled;
    view.Point_File_Items.clear();
}

// Takes v by reference while it clears Date_Items and Date_Text, so v must not refer to either. A
// version without records leaves both empty.
void Fill_Dates(Manager_State& state, const std::string& v) {
    auto& view = state.View;
    view.Date_Items.clear();
    view.Date_Text.clear();
    const auto& slot = state.App_Data[state.App_Select];
    for (std::int32_t i = 0; i < slot.Versions_Count; ++i) {
        const auto& version = slot.Versions[static_cast<std::size_t>(i)];
        if (version.Ver == v) {
            view.Date_Items.push_back(version.Date);
        }
    }
    if (!view.Date_Items.empty()) {
        view.Date_Text = view.Date_Items.front();
    }
}

void Select_Version(Manager_State& state) {
    auto& view = state.View;
    // A text that is not in the list is put back to the last choice, which is empty if there was
    // none.
    if (Is_Listed(view.Ver_Items, view.Ver_Text)) {
        view.Chosen_Ver = view.Ver_Text;
        Fill_Dates(state, view.Chosen_Ver);
        // Fill_Dates has just set Date_Text to the version's first date, so version and date
        // change together and form an archived pair.
        view.Chosen_Date = view.Date_Text;
    } else {
        view.Ver_Text = view.Chosen_Ver;
    }
    Check_Set(state);
}

void Select_Date(Manager_State& state) {
    auto& view = state.View;
    if (Is_Listed(view.Date_Items, view.Date_Text)) {
        view.Chosen_Date = view.Date_Text;
    } else {
        view.Date_Text = view.Chosen_Date;
    }
    Check_Set(state);
}

void Check_Set(Manager_State& state) {
    auto& view = state.View;
    const auto& slot = state.App_Data[state.App_Select];
    view.App_Set_Enabled = false;
    for (std::int32_t i = 0; i < slot.Versions_Count; ++i) {
        const auto& version = slot.Versions[static_cast<std::size_t>(i)];
        // Both parts must match in the same record: with 1.0 of May and 2.0 of June archived, 1.0
        // with June stays disabled. The test for an empty version keeps Set off when only a date
        // has been picked.
        if (!view.Chosen_Ver.empty() && version.Ver == view.Chosen_Ver &&
            version.Date == view.Chosen_Date) {
            view.App_Set_Enabled = true;
        }
    }
}

text::Problems Select_Point(Manager_State& state, std::int32_t index) {
    // Only the return is disabled; Point_Select and the listed files stay.
    if (index < 0) {
        state.View.Rec_Return_Enabled = false;
        return {};
    }
    state.Point_Select = index;
    return Show_Point(state);
}

text::Problems Show_Point(Manager_State& state) {
    text::Problems problems;
    auto& view = state.View;
    const std::uint8_t s = state.App_Select;
    const auto& slot = state.App_Data[s];
    view.Point_File_Items.clear();
    if (state.Point_Select < 0 || state.Point_Select >= slot.Points_Count) {
        // The message counts points from 1, so index 4 is reported as 5.
        problems.push_back(
            text::Problem("MNG_MSG_No_Point_Number",
                          {Slot_Label(state, s), std::to_string(state.Point_Select + 1)}));
        return problems;
    }
    const std::string& dir = slot.Points[static_cast<std::size_t>(state.Point_Select)].Dir;
    Point_Files listing =
        List_Point_Files(slot.History_Rec_Dir, dir.substr(0, dir.size() - 1), Slot_Label(state, s));
    problems = std::move(listing.Problems);
    if (listing.Listed > 0) {
        state.Point_Files = std::move(listing.Files);
        for (const auto& file : state.Point_Files) {
            // Item i belongs to Point_Files[i]. Checked_Point_Files relies on this equal order, so
            // neither list may be sorted or filtered alone.
            view.Point_File_Items.push_back({Point_File_Line(file), true});
        }
        if (!state.Point_Files.empty()) {
            view.Rec_Return_Enabled = true;
        }
    }
    view.Label_Rec_Caption = dir.substr(0, dir.size() - 1);
    // With nothing listed, Point_Files still holds the files of an earlier point; the count of 0
    // keeps Check_Return and Checked_Point_Files from using them.
    state.Point_Files_Count =
        listing.Listed > 0 ? static_cast<std::int32_t>(state.Point_Files.size()) : 0;
    return problems;
}

void Check_Return(Manager_State& state) {
    auto& view = state.View;
    view.Rec_Return_Enabled = false;
    for (std::int32_t i = 0; i < state.Point_Files_Count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Show_App empties the items without resetting Point_Files_Count, so the index is checked
        // against the items too.
        if (index < view.Point_File_Items.size() && view.Point_File_Items[index].Checked) {
            view.Rec_Return_Enabled = true;
        }
    }
}

std::string Chosen_Point(const Manager_State& state) {
    const auto& points = state.App_Data[state.App_Select].Points;
    if (state.Point_Select < 0 || static_cast<std::size_t>(state.Point_Select) >= points.size()) {
        return {};
    }
    const std::string& dir = points[static_cast<std::size_t>(state.Point_Select)].Dir;
    return dir.substr(0, dir.size() - 1);
}

std::vector<App_History_Record> Checked_Point_Files(const Manager_State& state) {
    std::vector<App_History_Record> files;
    const auto& items = state.View.Point_File_Items;
    // A negative count would become a huge std::size_t, hence the max with 0. The loop ends at the
    // shortest of count, items and files.
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(state.Point_Files_Count, 0)) &&
                            i < items.size() && i < state.Point_Files.size();
         ++i) {
        if (items[i].Checked) {
            files.push_back(state.Point_Files[i]);
        }
    }
    return files;
}

void Show_Installed_Version(Manager_State& state) {
    const auto& slot = state.App_Data[state.App_Select];
    state.View.Curr_Ver_Caption = slot.Ver;
    state.View.Curr_Date_Caption = slot.Date;
}

void Show_Returned(Manager_State& state) {
    // The scan comes first because Show_App copies the points into the view.
    Scan_Points(state);
    Show_App(state, state.App_Select);
}

}  // namespace manager
