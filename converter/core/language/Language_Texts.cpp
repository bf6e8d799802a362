/*
 * Finds the words for the current language, from its .lng file or from the built-in English table.
 * Lookups need the catalogue opened first: a batch is bracketed by Open_Language and
 * Close_Language, while the Get_Text_Once functions do both around a single key. English, and a
 * language whose file proved unreadable, skip the file altogether. The rest lists the languages of
 * the working folder and reads the character set that decides how texts become UTF-8.
 */
#include "converter/core/language/Language_Texts.h"

#include "common/File_Names.h"
#include "common/Keyed_Store.h"
#include "converter/core/language/Converter_Texts.h"
#include "platform/Code_Page.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "text/Text.h"

namespace converter {
namespace {

// Built_In_Texts counts as English although the setting still holds the other language's name, so
// opening, closing and lookups leave the unreadable file alone.
bool Is_English(const Converter_State& state) {
    return state.Settings.Language == "English" || state.Language.Built_In_Texts;
}

}  // namespace

std::string Default_Text(std::string_view key) {
    for (const auto& [built_in_key, text] : Converter_Built_In_Texts) {
        if (built_in_key == key) {
            return std::string(text);
        }
    }
    return {};
}

std::string Language_File_Path(const std::string& folder, const std::string& language) {
    return folder + platform::Path_Separator + language + ".lng";
}

std::string Language_File_Path(const Converter_State& state) {
    return Language_File_Path(state.Working_Folder, state.Settings.Language);
}

void Load_Language(Converter_State& state) {
    state.Language.Catalogue.Open(Language_File_Path(state));
}

void Open_Language(Converter_State& state) {
    if (!Is_English(state)) {
        Load_Language(state);
    }
}

void Close_Language(Converter_State& state) {
    if (!Is_English(state)) {
        state.Language.Catalogue.Close();
    }
}

std::string Get_Text(const Converter_State& state, std::string_view key) {
    const auto& catalogue = state.Language.Catalogue;
    return Is_English(state) ? catalogue.Built_In_Or_Key(key) : catalogue.Text(key);
}

std::string Get_Text_Once(Converter_State& state, std::string_view key) {
    Open_Language(state);
    // Taken as a string of its own before Close_Language releases the entries.
    std::string text = Get_Text(state, key);
    Close_Language(state);
    return text;
}

std::string Get_Text_Once_UTF8(Converter_State& state, std::string_view key) {
    const std::string text = Get_Text_Once(state, key);
    return platform::Code_Page_To_UTF8(
        text, platform::Code_Page_Of_Charset(Language_File_Charset(state)));
}

std::string Worded_UTF8(Converter_State& state, const text::Problem& problem) {
    return text::Worded(problem, [&state](std::string_view key) {
        // The file is opened anew for each key, so a failure costs only that key its translation.
        // A key that is not built in either becomes an empty text.
        try {
            return Get_Text_Once_UTF8(state, key);
        } catch (const platform::File_Error&) {
            return Default_Text(key);
        }
    });
}

int Language_File_Charset(const Converter_State& state) {
    if (text::Upper_Ascii(state.Settings.Language) == "ENGLISH" || state.Language.Built_In_Texts) {
        return 1;
    }
    // Read straight from the file and not from the catalogue, so this works outside an
    // Open_Language bracket.
    return common::Read_Integer_From_File(Language_File_Path(state), "Single_Byte_Character", 1);
}

namespace {

// The manager's texts (its keys begin with "MNG_"), copied into the same folder, are no
// language of the converter. A file that cannot be read stays listed: choosing it says why.
bool Is_Manager_Language_File(const std::string& path) {
    try {
        const std::string contents = platform::Read_Whole_File(path);
        for (const std::string_view line : text::Split_Lines(contents)) {
            // One such line settles it, wherever it stands in the file; it may be indented, since
            // the front is trimmed first.
            if (text::Trim_Front(line).starts_with("MNG_")) {
                return true;
            }
        }
    } catch (const platform::File_Error&) {
    }
    return false;
}

}  // namespace

// Rebuilds the list from scratch, so calling it again adds no duplicates of the earlier result.
void Find_Languages(Converter_State& state) {
    auto& language = state.Language;
    language.Language_List.assign(1, "English");
    for (const auto& entry : platform::List_Folder(state.Working_Folder, "*.lng")) {
        // English takes one of the 20 places, so at most 19 files are listed. The test comes
        // before the file is read, so a full list costs no further reading.
        if (language.Language_List.size() == Language_List_Size) {
            break;
        }
        if (Is_Manager_Language_File(state.Working_Folder + platform::Path_Separator +
                                     entry.Name)) {
            continue;
        }
        language.Language_List.push_back(common::Strip_Extension(entry.Name));
    }
    language.Language_Count = static_cast<std::uint8_t>(language.Language_List.size());
}

int Apply_Language_Charset(Converter_State& state) {
    // Keeps the low byte only: 204 stays 204, 257 becomes 1.
    state.Language.Language_Charset = Language_File_Charset(state) & 0xFF;
    return state.Language.Language_Charset;
}

}  // namespace converter
