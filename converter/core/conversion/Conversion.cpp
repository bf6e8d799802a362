/*
 * Converts one recording into a CSV table or a workbook. Run checks the request, works out which
 * samples to read, opens the recording and creates the sink; Write then passes the header, titles
 * and frames to that sink and closes it last. A step that cannot go on throws Conversion_Refused,
 * which Run turns into the result's status and problem. The functions at the end build requests,
 * paths and text lookups from the window's state or from a request.
 */
#include "converter/core/conversion/Conversion.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "common/File_Names.h"
#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Conversion_Refusal.h"
#include "converter/core/conversion/Frame_Loop.h"
#include "converter/core/conversion/Held_Table.h"
#include "converter/core/conversion/Request_Widths.h"
#include "converter/core/language/Language_Texts.h"
#include "converter/core/recording/Recording_Header.h"
#include "converter/core/settings/Settings_File.h"
#include "converter/core/table/Csv_Sink.h"
#include "converter/core/table/Time_Steps.h"
#include "converter/core/workbook/Workbook_Sink.h"
#include "platform/Code_Page.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "text/Text.h"

namespace converter {
namespace {

// Closes the recording when the conversion leaves.
using Recording_File = platform::Open_File;

// The time column needs the recording's frequency, which its header gives.
Time_Steps Time_Steps_Of(std::int64_t frequency, const std::string& path) {
    // A frequency of zero or less gives no usable time step, so the conversion is refused before
    // any row is written.
    if (frequency < 1) {
        Refuse("MSG_No_Frequency", {path});
    }
    return Time_Steps(frequency);
}

// One conversion: the checks, the recording's header and frames, cancel and cleanup, the same
// for both kinds of table; a sink (Csv_Sink, Workbook_Sink) writes the cells.
class Conversion {
  public:
    // The request and the outlets are held by reference, so both must outlive the object; Convert
    // keeps it for a single call to Run.
    Conversion(const Conversion_Request& request, const Conversion_Outlets& outlets)
        : Request_(request), Texts_(Texts_Of(request)), Outlets_(outlets) {}

    Convert_Result Run();

  private:
    // The sink for the table, made at its place; a file that cannot be made there is reported
    // so that another output folder can be chosen.
    template <typename Sink, typename... Arguments>
    std::unique_ptr<Sink> Create(const std::string& path, const Arguments&... arguments) const {
        try {
            return std::make_unique<Sink>(Request_, path, arguments...);
        } catch (const platform::File_Error& error) {
            // Only errors from making the sink set Not_Created. A File_Error later, while rows are
            // written, goes through Write's own handler and does not suggest another folder.
            Fail_Creating(std::string(Sink::Create_Failure), {error.Path(), error.Reason()});
        }
    }

    template <typename Sink>
    void Write(Sink& sink, const Frame_Source& source, const std::optional<Cap_Widths>& widths,
               std::int64_t maximum);

    Convert_Result Open_Table(Convert_Result result) const;

    // Overwrites only the refusal's fields, so what Run had already filled in, such as Table_Path,
    // still reaches the caller.
    static Convert_Result Report(Convert_Result result, const Conversion_Refused& refusal) {
        result.Status = refusal.Status;
        result.Problem = refusal.Problem;
        result.Not_Created = refusal.Not_Created;
        result.Lock_File = refusal.Lock_File;
        return result;
    }

    const Conversion_Request& Request_;
    mutable Converter_State Texts_;
    const Conversion_Outlets& Outlets_;
    std::optional<Time_Steps> Time_;  // the time column, when one is written
};

// The order matters: the header yields the frequency, the titles need the time steps made from it,
// and the rows follow the titles. The Conversion_Refused thrown by Fail or Refuse inside the try
// block matches neither handler, so it reaches Run with its own message.
template <typename Sink>
void Conversion::Write(Sink& sink, const Frame_Source& source,
                       const std::optional<Cap_Widths>& widths, std::int64_t maximum) {
    try {
        std::string time_title;
        if (widths) {
            std::string header;
            if (!Read_Header_Text(source.Recording, widths->Used_Length(), header)) {
                Fail("MSG_Cannot_Read_Recording", {source.Path, platform::System_Reason(errno)});
            }
            const Header_Frequency frequency = sink.Header(header, *widths);
            if (frequency.Bad) {
                // The text comes straight from the recording and may hold control characters, so
                // it is escaped before it goes into a message.
                Fail("MSG_Bad_Frequency", {source.Path, text::Escape_Control(*frequency.Bad)});
            }
            // Reached only with cap widths. Run has already refused a time column without them, so
            // a requested one is never silently left out.
            if (Request_.Time_Column) {
                Time_ = Time_Steps_Of(frequency.Frequency, source.Path);
                time_title = Get_Text_Once(Texts_, "Title_Time");
            }
        }
        // A null pointer tells the sink that there is no time column.
        sink.Titles(Time_ ? &*Time_ : nullptr, time_title);
        Progress_Stepper progress(Outlets_.Progress, maximum, source.First_Row);
        // A refusal, a read error or a cancel leaves the sink unclosed: the previous table stays.
        Write_Frames(sink, source, progress);
        // Closing completes the table and puts it in its place, so nothing that can still refuse
        // may come after it in this block.
        sink.Close();
    } catch (const platform::File_Error& error) {
        Fail(std::string(Sink::Write_Failure), {error.Path(), error.Reason()});
    } catch (const text::Problem_Error& error) {
        // The writer's own failure (a part past the format's size, the deflate's).
        Fail(std::string(Sink::Write_Failure), {Table_File_Path(Request_), error.What()});
    }
}

// Only File_Error and Conversion_Refused become a result here; other exceptions pass to the
// caller, and Convert_Batch catches those derived from std::exception.
Convert_Result Conversion::Run() {
    Convert_Result result;
    const std::string& config_path = Request_.Configuration;
    const std::string& recording_path = Request_.Recording;
    // Set before the first check, so a refusal also tells which table was meant.
    result.Table_Path = Table_File_Path(Request_);
    if (!platform::File_Exists(config_path)) {
        result.Status = Convert_Status::Config_Missing;
        result.Problem = text::Problem("MSG_Config_Missing", {config_path});
        return result;
    }
    try {
        const std::size_t n = Request_.Channels.size();
        const std::optional<Cap_Widths> widths = Request_Cap_Widths(Request_);
        const bool workbook = Request_.Format == Table_Type::Xlsx;
        if (Request_.Time_Column && !widths) {
            Refuse("MSG_No_Cap", {config_path});
        }

        auto& progress = Outlets_.Progress;
        progress.Show();
        const std::int64_t recording_size = platform::File_Size(recording_path);
        const auto channels = static_cast<std::int64_t>(n);
        std::int64_t first_sample = widths ? widths->Length : 0;
        // Samples take two bytes, and the cap's length is counted in samples: 2100 bytes with a
        // cap of 50 leave 1050 - 50 = 1000 samples.
        std::int64_t sample_count = recording_size / 2 - first_sample;
        const std::int64_t first_row = std::max<std::int64_t>(Request_.First_Row, 1);
        const bool part = Request_.Is_Part();
        if (part) {
            // With 8 channels and rows 11 to 20, 10 * 8 = 80 samples are skipped and at most 10 *
            // 8 = 80 are read.
            const std::int64_t skipped = (first_row - 1) * channels;
            first_sample += skipped;
            sample_count -= skipped;
            // A last row below the first, as 0 is, sets no upper limit, and the part runs to the
            // end of the recording.
            if (Request_.Last_Row >= first_row) {
                sample_count =
                    std::min(sample_count, (Request_.Last_Row - first_row + 1) * channels);
            }
        }
        // The gauge counts the rows written: of a part, its rows.
        const std::int64_t maximum =
            part ? (std::max<std::int64_t>(sample_count, 0) + channels - 1) / channels
                 : recording_size / static_cast<std::int64_t>(2 * n);
        // For a part the division rounds up: 83 samples of 8 channels give (83 + 7) / 8 = 11 rows.
        // For a whole recording the file size is used with the cap included, so the maximum can
        // exceed the rows written.
        progress.Set_Maximum(maximum);

        Refuse_If_Held(result.Table_Path);

        // Creating the table must never empty the recording or the configuration.
        for (const std::string& input : {recording_path, config_path}) {
            // A recording named run.csv, converted to CSV with no output folder chosen, would get
            // its own path as the table's.
            if (platform::Same_File(result.Table_Path, input)) {
                Refuse("MSG_Would_Overwrite", {result.Table_Path, input});
            }
        }
        Recording_File recording;
        try {
            recording.reset(platform::Open_Regular_File(recording_path));
        } catch (const platform::File_Error& error) {
            // Caught here to give the message for the recording; the outer handler would report
            // only the error's plain text.
            Fail("MSG_Cannot_Open_Recording", {error.Path(), error.Reason()});
        }

        // True when the file holds no more than its cap, or when a part starts past the last row.
        // Checked before the sink exists, so no table is begun.
        if (sample_count <= 0) {
            Fail("MSG_Ends_Before_Samples", {recording_path});
        }
        // A cut last frame still makes a row: 83 samples of 8 channels give 10 + 1 = 11.
        result.Rows = sample_count / channels + (sample_count % channels != 0 ? 1 : 0);
        // Counts active channels only; line numbers and the time column are not included.
        result.Columns = static_cast<std::int64_t>(
            std::count_if(Request_.Channels.begin(), Request_.Channels.end(),
                          [](const auto& record) { return record.Active; }));
        const Frame_Source source{recording.get(), recording_path, first_sample, sample_count, n,
                                  first_row};
        // The titles in the request's language, whatever a window showed last.
        const std::vector<Title_Cells> titles = Channel_Titles(Texts_, Request_.Channels);
        if (workbook) {
            // The code page follows the language file's charset and goes to the workbook sink with
            // the titles; the CSV sink gets none.
            const std::uint16_t title_code_page =
                platform::Code_Page_Of_Charset(Language_File_Charset(Texts_));
            // The sink is a temporary that lives until this statement ends, so it is destroyed
            // before the gauge is hidden, or during unwinding if Write throws.
            Write(*Create<Workbook_Sink>(result.Table_Path, titles, sample_count, title_code_page),
                  source, widths, maximum);
        } else {
            Write(*Create<Csv_Sink>(result.Table_Path, titles, sample_count), source, widths,
                  maximum);
        }
        progress.Hide();
        result.Frame_Entries = channels;
        // Of the rows written: a part that ends before the recording does ends on a whole frame.
        result.Cut_Frame_Samples = sample_count % channels;
        // With 83 samples of 8 channels the warning names 3 of 8 entries; with whole frames it
        // stays empty.
        result.Warning = Cut_Frame_Problem(Request_.Recording, result.Cut_Frame_Samples,
                                           result.Frame_Entries, Request_.Configuration);
        // Only a finished conversion gets here, so a refused or cancelled one never opens the
        // previous table.
        return Open_Table(result);
    } catch (const platform::File_Error& error) {
        // A language file that exists but cannot be read, for the refusal's text.
        return Report(result, {Convert_Status::Failed, text::Problem(error.what())});
    } catch (const Conversion_Refused& refusal) {
        return Report(result, refusal);
    }
}

Convert_Result Conversion::Open_Table(Convert_Result result) const {
    if (Request_.Open_When_Done) {
        Outlets_.Shell.Open(result.Table_Path);
    }
    return result;
}

}  // namespace

Converter_State Texts_Of(const Conversion_Request& request) {
    Converter_State texts;  // only what a lookup reads: no locale queried
    // Lookups take the language folder from Working_Folder, the reverse of what Request_Of does.
    texts.Working_Folder = request.Language_Folder;
    texts.Settings.Language = request.Language;
    texts.Language.Built_In_Texts = request.Built_In_Texts;
    return texts;
}

std::string Recording_File_Path(const Converter_State& state) {
    return state.Settings.File_OSC_Path + platform::Path_Separator + state.Settings.File_OSC_Name;
}

// Rows 11 to 20 of run.osc give "run (rows 11-20).csv", and an open end gives "run (rows
// 11-).csv", so a part does not replace the table of the whole recording.
std::string Table_File_Path(const Conversion_Request& request) {
    const auto separator = request.Recording.rfind(platform::Path_Separator);
    const std::string folder = !request.Output_Folder.empty() ? request.Output_Folder
                               : separator == std::string::npos
                                   ? std::string()
                                   : request.Recording.substr(0, separator);
    std::string part;
    if (request.Is_Part()) {
        part = " (rows " + std::to_string(std::max<std::int64_t>(request.First_Row, 1)) + "-" +
               (request.Last_Row > 0 ? std::to_string(request.Last_Row) : std::string()) + ")";
    }
    return folder + platform::Path_Separator +
           common::Strip_Extension(common::File_Name(request.Recording)) + part +
           std::string(Table_Extension(request.Format));
}

// First_Row and Last_Row are not set here and keep the request's defaults.
Conversion_Request Request_Of(const Converter_State& state) {
    Conversion_Request request;
    request.Recording = Recording_File_Path(state);
    request.Configuration = Config_File_Path(state);
    request.Channels = state.Config_Records;
    request.Format = state.Settings.Table_Format;
    request.Output_Folder = state.Settings.Output_Folder;
    request.Line_Numbers = state.Settings.Line_Number;
    request.Time_Column = state.Settings.Time_Column;
    request.Open_When_Done = state.Settings.Launch_Excel;
    request.Field_Separator = state.Field_Separator;
    request.Decimal_Separator = state.Decimal_Separator;
    request.Workbook_Sheet_Rows = state.Workbook_Sheet_Rows;
    request.Language = state.Settings.Language;
    request.Language_Folder = state.Working_Folder;
    request.Built_In_Texts = state.Language.Built_In_Texts;
    return request;
}

// Builds its own lookup state on each call, so it needs no running conversion.
std::string Worded(const Conversion_Request& request, const text::Problem& problem) {
    Converter_State texts = Texts_Of(request);
    return Worded_UTF8(texts, problem);
}

Convert_Result Convert(const Conversion_Request& request, const Conversion_Outlets& outlets) {
    return Conversion(request, outlets).Run();
}

Convert_Result Convert_Recording(const Converter_State& state, const Conversion_Outlets& outlets) {
    return Convert(Request_Of(state), outlets);
}

}  // namespace converter
