#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text_Catalogue.h"
#include "manager/core/Manager_Texts.h"

namespace manager {

struct LNG_Type_record {
    std::uint32_t Lang_ID;
    std::string_view Name;  // also the base name of the language's file
    std::string_view Code;
};

// The known languages; row 1 (index 0), English, is the fallback.
extern const std::array<LNG_Type_record, 37> LNG_Types;

struct Font_Style_Set {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike_Out = false;
    bool operator==(const Font_Style_Set&) const = default;
};

// Colours in the 32-bit encoding of the Windows toolkit: 0x00BBGGRR, or a system colour
// 0xFF0000nn.
inline constexpr std::uint32_t Window_Text_Colour = 0xFF000008;

struct LNG_Data_record {
    std::int32_t Index = 0;  // row of LNG_Types (from 1) that matched the system language
    std::uint32_t Lang_ID = 0;
    std::string Name;
    std::string Code;
    std::string File;
    std::string Font_Name = "MS Sans Serif";
    std::int32_t Font_Charset = 1;
    std::int32_t Font_Size = 10;
    Font_Style_Set Font_Style{true, false, false, false};
    std::uint32_t Font_Color = Window_Text_Colour;
};

// The manager's texts: the current language file's entries are open between Open_LNG_Tables and
// Close_LNG_Tables; the built-in texts are always there.
struct LNG_Tables {
    common::Text_Catalogue Catalogue{{MNG_Built_In_Texts, MNG_Message_Texts},
                                     common::Empty_Entry::The_Built_In_Text,
                                     common::Built_In_Keys::Any_Case};
};

// Looks the system language up in LNG_Types; on success sets Index, Name and Code.
bool Detect_Language(LNG_Data_record& data, std::uint32_t system_language_id);

// Fills the record from the settings file folder + separator + application + ".ini"; the
// language file is folder + separator + "Language" + separator + Name + ".lng". Throws
// platform::File_Error when a settings file exists but cannot be read.
void Load_LNG_Settings(LNG_Data_record& data, const std::string& folder,
                       const std::string& application, std::uint32_t system_language_id);

// Style names ("fsBold fsItalic", "fsboldfsitalic") until something else stands in the way.
Font_Style_Set Parse_Font_Style(std::string_view text);

// A colour name such as "clNavy" or "clWindowText", or a number; nothing otherwise.
std::optional<std::uint32_t> Colour_From_Text(std::string_view text);

void Load_LNG_File(const LNG_Data_record& data, LNG_Tables& tables);
void Open_LNG_Tables(const LNG_Data_record& data, LNG_Tables& tables);
void Close_LNG_Tables(LNG_Tables& tables);

// The key's text in the current language, else its built-in text, else the key itself.
std::string LNG_Text(const LNG_Data_record& data, LNG_Tables& tables, std::string_view key);

}  // namespace manager
