#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "manager/view/Manager_State.h"

namespace manager {

// Selects slot s and fills the panel view from its data; 0 shows the general page.
void Show_App(Manager_State& state, std::uint8_t s);
// Fills the date box with the archived dates of version v.
void Fill_Dates(Manager_State& state, const std::string& v);
// The version box's text changed: an archived version becomes the choice for Set, with its
// first date; another text is replaced by the choice. The slot's installed version stays.
void Select_Version(Manager_State& state);
// The date box's text changed, likewise.
void Select_Date(Manager_State& state);
// Set is enabled exactly when the chosen version and date name an archived version.
void Check_Set(Manager_State& state);
// A recovery point was chosen (-1: none). text::Problems entries of its list that were skipped.
text::Problems Select_Point(Manager_State& state, std::int32_t index);

// Lists the files of the point Points[Point_Select] of the selected slot, all checked.
// Entries whose name is no bare file name are skipped and reported.
text::Problems Show_Point(Manager_State& state);

// Enables the return exactly when some file of the point is checked.
void Check_Return(Manager_State& state);

// The chosen point's folder name and its files whose items are checked: what Return takes.
std::string Chosen_Point(const Manager_State& state);
std::vector<App_History_Record> Checked_Point_Files(const Manager_State& state);

// After a Set: the labels show the version now installed in the selected slot.
void Show_Installed_Version(Manager_State& state);
// After a Return: the points are listed again and the slot is shown anew.
void Show_Returned(Manager_State& state);

}  // namespace manager
