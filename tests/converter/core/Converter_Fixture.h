#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "converter/core/conversion/Conversion.h"
#include "converter/core/conversion/Conversion_Outlets.h"
#include "converter/core/settings/Settings_File.h"
#include "tests/support/Temp_Folder.h"

namespace test_support {

// Little-endian 16-bit samples after an optional header area.
inline std::string Samples(std::span<const std::int16_t> values, std::string header = {}) {
    std::string bytes = std::move(header);
    for (const std::int16_t value : values) {
        const auto bits = static_cast<std::uint16_t>(value);
        bytes.push_back(static_cast<char>(bits & 0xFF));
        bytes.push_back(static_cast<char>(bits >> 8));
    }
    return bytes;
}

inline std::string Samples(std::initializer_list<std::int16_t> values, std::string header = {}) {
    return Samples(std::span<const std::int16_t>(values.begin(), values.size()), std::move(header));
}

// RPM (no decimals) and TempVap (one decimal), both active: the captions R.P.M.,rpm and
// Vaporizer temperature,°C.
inline const std::string Two_Channels =
    "[LOG]\r\nQuantity_GEN=2\r\n[GEN]\r\n"
    "1_Name=RPM\r\n1_Dim=Dim_RPM\r\n1_Prec=0\r\n1_Active=1\r\n"
    "2_Name=TempVap\r\n2_Dim=Dim_Degree\r\n2_Prec=1\r\n2_Active=1\r\n";

// A state for a temporary working folder with fixed separators, as a test wants them.
inline converter::Converter_State Make_State(const Temp_Folder& folder, char field = ';',
                                             char decimal = ',') {
    converter::Converter_State state = converter::Make_Converter_State(folder.Path(), "Tarvex");
    state.Field_Separator = field;
    state.Decimal_Separator = decimal;
    state.Settings.Language = "English";
    return state;
}

// The result's problem as a window words it, in the request's language; empty without one.
inline std::string Message_Of(const converter::Convert_Result& result,
                              const converter::Conversion_Request& request) {
    return result.Problem ? converter::Worded(request, *result.Problem) : std::string();
}
inline std::string Message_Of(const converter::Convert_Result& result,
                              const converter::Converter_State& state) {
    return Message_Of(result, converter::Request_Of(state));
}

// Records what the conversion tells its outlets.
struct Recording_Outlets : converter::Progress_Outlet, converter::Shell_Outlet {
    void Show() override { ++Shown; }
    void Set_Maximum(std::int64_t maximum) override { Maximum = maximum; }
    void Set_Position(std::int64_t position) override { Positions.push_back(position); }
    void Hide() override { ++Hidden; }
    void Open(const std::string& path) override { Opened.push_back(path); }

    converter::Conversion_Outlets Outlets() { return {*this, *this}; }

    int Shown = 0;
    int Hidden = 0;
    std::int64_t Maximum = -1;
    std::vector<std::int64_t> Positions;
    std::vector<std::string> Opened;
};

}  // namespace test_support
