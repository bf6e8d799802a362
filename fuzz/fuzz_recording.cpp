// A configuration and a recording, converted into a table as tarvex-cli does it, and into a
// workbook of short sheets (so sheets change often) where the build writes workbooks; the header
// fields and the [CAP] widths also on their own. The input is the configuration, the separator
// line and the recording.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Conversion.h"
#include "converter/core/recording/Recording_Header.h"
#include "converter/core/settings/Settings_File.h"
#include "converter/core/workbook/Workbook_Writer.h"
#include "fuzz/Fuzz_Support.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/Profile_File.h"
#include "tests/converter/core/Converter_Fixture.h"
#include "tests/support/Workbook_Check.h"

namespace {

using fuzz_support::Fuzz_Check;

// Recordings of a few frames show every path of the conversion but the cell tables, which it
// makes only for 64K samples and more; longer ones would only make each run slower.
constexpr std::size_t Max_Recording_Size = 4096;

const std::string& Working_Folder() {
    static const std::string folder = fuzz_support::Make_Scratch_Folder("fuzz_recording");
    return folder;
}

// The first line of the recording, as the conversion reads its header.
std::string Header_Line(std::string_view recording, std::int64_t limit) {
    std::string header;
    for (const char c : recording) {
        if (static_cast<std::int64_t>(header.size()) >= limit || c == '\n' || c == 26) {
            break;
        }
        if (c != '\r') {
            header += c;
        }
    }
    return header;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [configuration, whole_recording] =
        fuzz_support::Split_Parts(fuzz_support::As_Text(data, size));
    const std::string_view recording = whole_recording.substr(0, Max_Recording_Size);

    const platform::Profile_File profile("fuzz.cfg", configuration);
    const auto widths = converter::Read_Cap_Widths(profile);
    if (widths) {
        for (const char separator : {' ', ';'}) {
            const auto block = converter::Build_Header_Block(
                Header_Line(recording, widths->Used_Length()), *widths, separator);
            Fuzz_Check(block.Bad_Frequency.has_value() || block.Text.ends_with("\r\n\r\n"));
        }
    }

    const std::string& folder = Working_Folder();
    fuzz_support::Write_Bytes(folder + "/fuzz.cfg", configuration);
    fuzz_support::Write_Bytes(folder + "/fuzz.osc", recording);

    converter::Converter_State state = converter::Make_Converter_State(folder, "fuzz");
    state.Settings.File_CFG_Name = "fuzz.cfg";
    state.Settings.File_OSC_Path = folder;
    state.Settings.File_OSC_Name = "fuzz.osc";
    state.Settings.Launch_Excel = false;
    state.Settings.Line_Number = size % 2 == 1;
    // Every third input goes into a workbook, which is read back whole when it is written.
    const bool workbook = size % 3 == 0;
    if (workbook) {
        state.Settings.Table_Format = converter::Table_Type::Xlsx;
        state.Workbook_Sheet_Rows = 7;
    }
    try {
        converter::Load_CFG(state);
    } catch (const text::Problem_Error&) {
        // Too many parameters: refused with an empty list, which the conversion refuses too.
    }
    // A table from before: a conversion that does not finish leaves it byte for byte.
    const std::string table = folder + (workbook ? "/fuzz.xlsx" : "/fuzz.csv");
    constexpr std::string_view Previous = "the previous table";
    fuzz_support::Write_Bytes(table, Previous);
    std::filesystem::remove(folder + (workbook ? "/fuzz.csv" : "/fuzz.xlsx"));
    test_support::Recording_Outlets outlets;
    const converter::Convert_Result result =
        converter::Convert_Recording(state, {outlets, outlets});
    Fuzz_Check(result.Status != converter::Convert_Status::Config_Missing &&
               result.Status != converter::Convert_Status::Cancelled);
    if (result.Status == converter::Convert_Status::Converted) {
        Fuzz_Check(!workbook || converter::Workbook_Fault(table).empty());
    } else {
        Fuzz_Check(platform::Read_Whole_File(table) == Previous);
    }
    // Nothing else is left in the folder: no temporary file, no table of the other kind.
    Fuzz_Check(platform::List_Folder(folder, "*").size() == 3);
    return 0;
}
