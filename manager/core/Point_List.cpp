#include "manager/core/Point_List.h"

#include "manager/core/General_Names.h"
#include "platform/Files.h"
#include "text/Text.h"

namespace manager {

std::int32_t Checked_Count(const platform::Profile_File& list, const std::string& who,
                           Reports& problems) {
    const auto count = text::Text_To_Count(list.Read_String("Recovery", "Countner", ""));
    if (!count || *count <= 0) {
        return 0;
    }
    if (*count > static_cast<std::int64_t>(list.Section_Count())) {
        problems.push_back(who + ": " + list.Path() + ": invalid list: \"Countner\" is " +
                           std::to_string(*count) + ", more entries than the file holds; read " +
                           "as no entries");
        return 0;
    }
    return static_cast<std::int32_t>(*count);
}

std::optional<std::string> Entry_Fault(const App_History_Record& file) {
    if (!Is_Bare_Name(file.Name)) {
        return "names \"" + file.Name + "\", not a bare file name";
    }
    if (!platform::Is_Absolute_Path(file.Dir)) {
        return "has the folder \"" + file.Dir + "\", not an absolute path";
    }
    return std::nullopt;
}

void Write_File_Entry(platform::Profile_File& list, std::int32_t number,
                      const App_History_Record& file) {
    const std::string section = "File_" + std::to_string(number);
    list.Write_Path(section, "Dir", file.Dir);
    list.Write_Path(section, "Name", file.Name);
    if (!file.Date.empty()) {
        list.Write_String(section, "Date", file.Date);
    }
    if (!file.Ver.empty()) {
        list.Write_String(section, "Ver", file.Ver);
    }
}

}  // namespace manager
