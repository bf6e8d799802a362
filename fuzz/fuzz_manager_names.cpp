// Names the manager takes from folder listings, settings files and its command line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/Fuzz_Support.h"
#include "manager/core/Archive_Names.h"
#include "manager/core/Manager_Language.h"
#include "manager/core/Suite_Start.h"

namespace {

using fuzz_support::Fuzz_Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz_support::As_Text(data, size);

    (void)manager::Name_From_File(input);
    Fuzz_Check(manager::Ver_From_File(input).size() <= 4);
    Fuzz_Check(manager::Date_From_File(input).size() <= 10);
    // The result must be strictly shorter than a non-empty input, whether or not that input has a
    // dot in it. Empty input is let through separately, since no size is below zero.
    Fuzz_Check(manager::Cut_Extension(input).size() < size || size == 0);
    if (manager::Is_Bare_Name(input)) {
        Fuzz_Check(input.find('/') == std::string_view::npos && input != "." && input != "..");
    }
    (void)manager::Parse_Font_Style(input);
    (void)manager::Colour_From_Text(input);

    // Splitting gives at least one piece, an empty one for empty input, so the list handed on is
    // never empty.
    const std::vector<std::string> arguments = fuzz_support::Split_At_Nul(input);
    const manager::Manager_Command_Line line =
        manager::Read_Command_Line(arguments, "/opt/suite/Manager");
    Fuzz_Check(line.App_Select < manager::Slot_Count);
    // Without a NUL there is a single piece, and it must not count as an option: the folder passed
    // in comes back unchanged and no error is set.
    if (arguments.size() < 2) {
        Fuzz_Check(line.Folder_Text == "/opt/suite/Manager" && !line.Error);
    }
    return 0;
}
