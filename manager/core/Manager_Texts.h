#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace manager {

// The manager window's text keys with their built-in English texts, in caption order; the rest
// are no captions: what a screen reader reads for the point and its files, the line shown while
// the application is waited for, the question before it is closed ("%1" stands for its
// executable), and the lines that say what a Set or a Return did.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 16> MNG_Built_In_Texts{{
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
    {"MNG_Return_Done", "Returned %1 files; the present ones saved in %2"},
}};

}  // namespace manager
