#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace converter {

// The file a conversion writes: a text table, or a workbook that opens alike in every locale.
enum class Table_Type { Csv, Xlsx };

// The converter's remembered settings, kept in the settings file between runs.
struct Settings_Class {
    std::string File_CFG_Name = "KV_ECU.cfg";
    std::string File_OSC_Path;  // the working folder until a recording is opened
    std::string File_OSC_Name;
    std::string Language;
    bool Line_Number = false;
    bool Launch_Excel = true;
    Table_Type Table_Format = Table_Type::Csv;
    // Where tables are written; empty: beside each recording.
    std::string Output_Folder;
    // A first column (after the row numbers) of seconds from the recording's frequency.
    bool Time_Column = false;
    // The main window's size when it was last closed; 0 until then.
    int Window_Width = 0;
    int Window_Height = 0;
    // The plot window's size once it was changed (0 until then), and the channels it showed
    // (positions from 1) with the configuration they are of, once they were chosen there; until
    // then the ticked ones.
    int Plot_Width = 0;
    int Plot_Height = 0;
    struct Plot_Channel_Choice {
        std::string Configuration;
        std::vector<std::size_t> Positions;
        bool operator==(const Plot_Channel_Choice&) const = default;
    };
    std::optional<Plot_Channel_Choice> Plot_Channels;
    // Recordings opened lately, full paths, the latest first; kept as "Recent_1" and on.
    std::vector<std::string> Recent_Recordings;
    static constexpr std::size_t Recent_Limit = 8;
};

// Puts a recording first among the recent ones (once), the oldest going past the limit.
inline void Remember_Recording(Settings_Class& settings, const std::string& path) {
    auto& recent = settings.Recent_Recordings;
    std::erase(recent, path);
    recent.insert(recent.begin(), path);
    if (recent.size() > Settings_Class::Recent_Limit) {
        recent.resize(Settings_Class::Recent_Limit);
    }
}

}  // namespace converter
