/*
 * Chooses the manager's language, reads its font settings and looks up texts by key.
 * Load_LNG_Settings starts from the system's language, lets the application's settings file
 * override it and then fixes the path of the language file. The lookups use that path through
 * LNG_Tables, so the settings must be loaded before the tables are opened. A caller with many
 * lookups opens the tables itself and closes them afterwards; a single lookup does both on its
 * own.
 */
#include "manager/core/Manager_Language.h"

#include <utility>

#include "common/Keyed_Store.h"
#include "manager/core/Manager_Records.h"
#include "platform/Files.h"
#include "text/Text.h"

namespace manager {
namespace {

// The lowest byte of a plain colour is red and the third is blue: clRed is 0x0000FF and clBlue
// 0xFF0000.
struct Named_Colour {
    std::string_view Name;
    std::uint32_t Value;
};

// The size must equal the number of rows. A larger one would add rows with an empty name, which an
// empty colour text would match.
constexpr std::array<Named_Colour, 52> Colour_Names{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", 0xFF000000},
    {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007},
    {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009},
    {"clActiveBorder", 0xFF00000A},
    {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F},
    {"clBtnShadow", 0xFF000010},
    {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012},
    {"clInactiveCaptionText", 0xFF000013},
    {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018},
    {"clHotLight", 0xFF00001A},
    {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C},
}};

}  // namespace

// English must stay the first row, since the fallbacks take the name from row 0 and LNG_Text
// compares with that spelling. Some codes differ from ISO 639-1, such as "cz", "gr" and "jp", so
// they cannot serve where standard codes are needed.
const std::array<LNG_Type_record, 37> LNG_Types{{
    {0x0409, "English", "en"},    {0x0419, "Russian", "ru"},    {0x0427, "Lithuanian", "lt"},
    {0x0415, "Polish", "pl"},     {0x0407, "Deutsch", "de"},    {0x0410, "Italian", "it"},
    {0x0402, "Bulgarian", "bg"},  {0x041A, "Croatian", "hr"},   {0x0405, "Czech", "cz"},
    {0x0406, "Danish", "da"},     {0x0413, "Dutch", "nl"},      {0x0425, "Estonian", "ee"},
    {0x040B, "Finnish", "fi"},    {0x040C, "French", "fr"},     {0x0408, "Greek", "gr"},
    {0x040D, "Hebrew", "he"},     {0x0401, "Arab", "ar"},       {0x0439, "Hindi", "hi"},
    {0x040E, "Hungarian", "hu"},  {0x0421, "Indonesian", "id"}, {0x0411, "Japanese", "jp"},
    {0x043F, "Kazakh", "kh"},     {0x0412, "Korean", "ko"},     {0x0426, "Latvian", "lv"},
    {0x043E, "Malay", "my"},      {0x0414, "Norwegian", "no"},  {0x0816, "Portuguese", "pt"},
    {0x0418, "Romanian", "ro"},   {0x081A, "Serbian", "sr"},    {0x041B, "Slovak", "sk"},
    {0x0424, "Slovenian", "sl"},  {0x0C0A, "Spanish", "es"},    {0x041D, "Swedish", "sv"},
    {0x041E, "Thai", "th"},       {0x041F, "Turkish", "tr"},    {0x0422, "Ukrainian", "ua"},
    {0x042A, "Vietnamese", "vi"},
}};

// The whole identifier must match: 0x0409 is found as English, while 0x0809, British English, is
// not. On failure only Lang_ID has changed, and the caller has to choose a name. Index counts from
// 1, so Russian in the second row gives Index 2 and Code "RU".
bool Detect_Language(LNG_Data_record& data, std::uint32_t system_language_id) {
    data.Lang_ID = system_language_id;
    for (std::size_t row = 0; row < LNG_Types.size(); ++row) {
        if (LNG_Types[row].Lang_ID == system_language_id) {
            data.Index = static_cast<std::int32_t>(row + 1);
            data.Name = LNG_Types[row].Name;
            data.Code = text::Upper_Ascii(LNG_Types[row].Code);
            return true;
        }
    }
    return false;
}

void Load_LNG_Settings(LNG_Data_record& data, const std::string& folder,
                       const std::string& application, std::uint32_t system_language_id) {
    if (!Detect_Language(data, system_language_id)) {
        data.Name = LNG_Types[0].Name;
    }
    // The record may hold values from an earlier load, so the font fields go back to their
    // defaults before the file is read.
    const LNG_Data_record defaults;
    data.Font_Name = defaults.Font_Name;
    data.Font_Charset = defaults.Font_Charset;
    data.Font_Size = defaults.Font_Size;
    data.Font_Style = defaults.Font_Style;
    data.Font_Color = defaults.Font_Color;

    bool charset_given = false;
    common::Keyed_Store store;
    if (store.Load_Keyed_File(folder + Separator + application + ".ini")) {
        // Read first because the name is the beginning of the next two keys: with "Russian" they
        // are "Russian_N" and "Russian_C". Index and Code are not changed along with it.
        if (store.Find_Key("Language")) {
            data.Name = store.Last_Value;
        }
        if (store.Find_Key(data.Name + "_N")) {
            data.Font_Name = store.Last_Value;
        }
        if (store.Read_Key_Integer(data.Name + "_C")) {
            data.Font_Charset = store.Last_Integer;
            // Noted apart from the value, so that a character set given in the settings is not
            // replaced by the one from a language file.
            charset_given = true;
        }
        if (store.Read_Key_Integer("Font_Size")) {
            data.Font_Size = store.Last_Integer;
        }
        if (store.Find_Key("Font_Style")) {
            data.Font_Style = Parse_Font_Style(store.Last_Value);
        }
        if (store.Find_Key("Font_Color")) {
            // A text that is no colour keeps the default; the window never uses the colour.
            data.Font_Color =
                Colour_From_Text(text::Trim_Text(store.Last_Value)).value_or(data.Font_Color);
        }
        store.Release_Keyed_Store();
    }
    // Built after the settings are read, as they may have changed the language's name.
    data.File = folder + Separator + "Language" + Separator + data.Name + ".lng";
    if (!charset_given) {
        // The converter keeps only its language's name in its settings: the character set is
        // the one the language file names, the manager's own first, else the application's.
        for (const std::string& file : {data.File, folder + Separator + data.Name + ".lng"}) {
            const std::int32_t charset =
                common::Read_Integer_From_File(file, "Single_Byte_Character", 0);
            // Zero is the value asked for when the key is missing, so it passes the search on to
            // the next file. If neither file gives a number, the default character set stays.
            if (charset != 0) {
                data.Font_Charset = charset;
                break;
            }
        }
    }
}

// Style names are taken off the front one by one, with or without blanks between them, and reading
// stops at the first text that is none. "fsBold fsItalic" sets both, while "fsBold,fsItalic" sets
// only bold because no name begins with the comma.
Font_Style_Set Parse_Font_Style(std::string_view style_text) {
    static constexpr std::array<std::string_view, 4> Names{"fsBold", "fsItalic", "fsUnderline",
                                                           "fsStrikeOut"};
    Font_Style_Set styles;
    // In the same order as Names, since one index serves both.
    bool* const flags[] = {&styles.Bold, &styles.Italic, &styles.Underline, &styles.Strike_Out};
    while (!style_text.empty()) {
        bool found = false;
        // The shortest beginning that names a style.
        for (std::size_t length = 1; length <= style_text.size() && !found; ++length) {
            for (std::size_t i = 0; i < Names.size(); ++i) {
                if (text::Same_Ignoring_Case(style_text.substr(0, length), Names[i])) {
                    *flags[i] = true;
                    style_text.remove_prefix(length);
                    found = true;
                    break;
                }
            }
        }
        // Without this stop the loop would not end, as nothing was removed from the text in this
        // round.
        if (!found) {
            break;
        }
        style_text = text::Trim_Front(style_text);
    }
    return styles;
}

// Names are tried before numbers, and letter case does not matter. "255" gives 0x0000FF, the same
// value as "clRed".
std::optional<std::uint32_t> Colour_From_Text(std::string_view colour_text) {
    for (const auto& colour : Colour_Names) {
        if (text::Same_Ignoring_Case(colour.Name, colour_text)) {
            return colour.Value;
        }
    }
    if (const auto number = text::Text_To_Integer(colour_text)) {
        return static_cast<std::uint32_t>(*number);
    }
    return std::nullopt;
}

void Load_LNG_File(const LNG_Data_record& data, LNG_Tables& tables) {
    tables.Catalogue.Open(data.File);
}

void Open_LNG_Tables(const LNG_Data_record& data, LNG_Tables& tables) {
    // Tables that are already open are left alone, even if data.File has changed since. They must
    // be closed before another language is read.
    if (!tables.Catalogue.Is_Open()) {
        Load_LNG_File(data, tables);
    }
}

void Close_LNG_Tables(LNG_Tables& tables) {
    tables.Catalogue.Close();
}

std::string LNG_Text(const LNG_Data_record& data, LNG_Tables& tables, std::string_view key) {
    // The name "English" (letter case counts) never consults its file.
    if (data.Name == "English") {
        return tables.Catalogue.Built_In_Or_Key(key);
    }
    // Remembers who opened the tables, so that a lookup closes only what it opened and a caller's
    // open tables stay ready for the next key.
    const bool opened_here = !tables.Catalogue.Is_Open();
    Open_LNG_Tables(data, tables);
    std::string result = tables.Catalogue.Text(key);
    if (opened_here) {
        Close_LNG_Tables(tables);
    }
    return result;
}

}  // namespace manager
