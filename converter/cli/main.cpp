// tarvex-cli: converts oscilloscope recordings into tables, or sums them up, without the window.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "converter/cli/Cli_Options.h"
#include "converter/cli/Map_Command.h"
#include "converter/cli/Stats_Command.h"
#include "converter/cli/Terminal_Outlets.h"
#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Batch.h"
#include "converter/core/conversion/Conversion.h"
#include "converter/core/language/Language_Texts.h"
#include "converter/core/settings/Settings_File.h"
#include "platform/Command_Line.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/Temporary_Files.h"
#include "platform/Terminal.h"

namespace {

using namespace converter;
using cli::Exit_Done;
using cli::Exit_Failed;
using cli::Exit_Usage;

// Each recording's line: the gauge while it is converted, then where its table went (on
// standard output) or why there is none (on standard error), in the request's language.
class Batch_Lines final : public Batch_Outlet {
  public:
    // given: each recording as the command line names it.
    Batch_Lines(cli::Terminal_Progress& progress, const Conversion_Request& request,
                std::vector<std::string> given)
        : Progress_(progress), Request_(request), Given_(std::move(given)) {}

    // Keeps the index because Finished looks the name up in Given_ by it. Given_ must therefore
    // have the same order and length as the recordings handed to Convert_Batch.
    void Starting(std::size_t index, std::size_t, const std::string&) override {
        Current_ = index;
        Progress_.Start(Given_[index]);
    }
    // The bar goes first, or the result line would be printed onto its end. A converted recording
    // gives its line and then any warning; a cancelled one gives no message.
    void Finished(const Batch_Outcome& outcome) override {
        Progress_.Clear();
        const Convert_Result& result = outcome.Result;
        if (result.Status == Convert_Status::Converted) {
            std::printf("%s -> %s\n", cli::Shown(Given_[Current_]).c_str(),
                        cli::Shown(result.Table_Path).c_str());
            // Standard output may be buffered while standard error is not, so without the flush a
            // warning could show before the line it belongs to.
            std::fflush(stdout);
            if (result.Warning) {
                Tell(*result.Warning);
            }
        } else if (result.Problem && result.Status != Convert_Status::Cancelled) {
            Tell(*result.Problem);
        }
    }

  private:
    void Tell(const text::Problem& problem) const { cli::Say_Problem(Worded(Request_, problem)); }

    // Both references are borrowed: the progress and the request must outlive this object, as the
    // earlier locals of Run_Command do.
    cli::Terminal_Progress& Progress_;
    const Conversion_Request& Request_;
    std::vector<std::string> Given_;
    std::size_t Current_ = 0;
};

// The request every recording is converted with: the options, the configuration as loaded and
// this machine's separators where the options give none. Throws platform::File_Error when the
// configuration cannot be read.
Conversion_Request Request_For(const cli::Cli_Options& options, const std::string& folder) {
    // The configuration path is set first, because the channels are loaded from it. A throw from
    // loading leaves the caller with no request at all.
    Conversion_Request request;
    request.Configuration = Config_File_Path(folder, options.Config);
    request.Channels = Load_Configuration(request.Configuration);
    request.Format = options.Format;
    request.Output_Folder = options.Output_Folder;
    request.Line_Numbers = options.Line_Numbers;
    request.Time_Column = options.Time_Column;
    request.Open_When_Done = options.Open;
    // The field separator follows the system language's name, the decimal separator the user's
    // setting. value_or evaluates its argument in either case, so both are looked up even when the
    // options give a value.
    request.Field_Separator =
        options.Separator.value_or(Field_Separator_For(platform::Get_System_Language().Name));
    request.Decimal_Separator = options.Decimal.value_or(platform::User_Decimal_Separator());
    request.Language = options.Language;
    request.Language_Folder = folder;
    return request;
}

// Builds the request, sorts out the recording names and hands them to the map, the statistics or
// the batch. Gives Exit_Done or a failure status; exceptions other than the two caught around
// Request_For pass on to main.
int Run_Command(const cli::Cli_Options& options, cli::Cli_Action action) {
    const std::string folder = platform::Current_Folder();
    const std::string language_file = Language_File_Path(folder, options.Language);
    // English texts are built in and need no file. For another language a missing file is only
    // told: the run goes on and the exit status is unaffected.
    if (options.Language != "English" && !platform::File_Exists(language_file)) {
        std::fprintf(stderr, "tarvex-cli: %s: no such language file, built-in English texts used\n",
                     cli::Shown(language_file).c_str());
    }
    Conversion_Request request;
    try {
        request = Request_For(options, folder);
    } catch (const platform::File_Error& error) {
        // The assignment to request never took place, so it has no language yet. This second
        // request carries just the two fields set here to word the message.
        Conversion_Request texts;
        texts.Language = options.Language;
        texts.Language_Folder = folder;
        cli::Say_Problem(
            Worded(texts, text::Problem("MSG_Cannot_Read_Config", {error.Path(), error.Reason()})));
        return Exit_Failed;
    } catch (const text::Problem_Error& error) {
        // Here the exception brings its own problem, so it is worded as it is instead of being
        // built from a path and a reason.
        Conversion_Request texts;
        texts.Language = options.Language;
        texts.Language_Folder = folder;
        cli::Say_Problem(Worded(texts, error.What()));
        return Exit_Failed;
    }

    cli::Terminal_Progress progress(platform::Standard_Error_Is_Terminal());
    cli::Desktop_Shell shell;
    const Conversion_Outlets outlets{progress, shell};

    // Once a recording is turned down this stays Exit_Failed, even if the others succeed.
    int status = Exit_Done;
    // The two lists run in parallel: recordings[i] is the full path and given[i] the name as
    // typed. Both are filled together or not at all, so that one index serves both.
    std::vector<std::string> recordings;
    std::vector<std::string> given;
    for (const auto& recording : options.Recordings) {
        // A name that ends in the path separator is a folder, not a file; it is reported and
        // skipped, and the rest are still handled. The empty test must come first, since back()
        // needs at least one character.
        if (!recording.empty() && recording.back() == platform::Path_Separator) {
            std::fprintf(stderr, "tarvex-cli: %s: not a recording file name\n",
                         cli::Shown(recording).c_str());
            status = Exit_Failed;
            continue;
        }
        // Relative to the working folder unless absolute.
        recordings.push_back(platform::Is_Absolute_Path(recording)
                                 ? recording
                                 : folder + platform::Path_Separator + recording);
        given.push_back(recording);
    }
    // The options are const, so the save path is made absolute in a copy. An empty path stays
    // empty, since it means that nothing is to be saved.
    cli::Cli_Options saving = options;
    if (!saving.Save.empty() && !platform::Is_Absolute_Path(saving.Save)) {
        saving.Save = folder + platform::Path_Separator + saving.Save;
    }
    // Maps the first accepted recording and leaves the others. With none accepted, the status from
    // the loop above is the answer, and recordings[0] is not touched.
    if (action == cli::Cli_Action::Map) {
        return recordings.empty()
                   ? status
                   : cli::Print_Map(request, recordings[0], given[0], saving, progress);
    }
    if (action == cli::Cli_Action::Stats) {
        // Runs even when a name was turned down above, so the remaining recordings are still
        // summed up; the earlier failure then decides the exit status.
        const int printed = cli::Print_Statistics(request, recordings, given, saving, progress);
        return status == Exit_Done ? printed : status;
    }
    // given is moved from here and must not be read afterwards. The map and statistics branches,
    // which need it, have returned by now.
    Batch_Lines lines(progress, request, std::move(given));
    for (const Batch_Outcome& outcome : Convert_Batch(request, recordings, outlets, lines)) {
        if (outcome.Result.Status != Convert_Status::Converted) {
            status = Exit_Failed;  // the batch's lines told why
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // These three calls come before the arguments are parsed, so they have run before even the
    // help text or a usage error is printed.
    platform::Report_Writes_Past_Size_Limit();
    platform::Remove_Temporaries_On_Signals();
    platform::Show_UTF8_On_Terminal();
    const std::vector<std::string> arguments = platform::Program_Arguments(argc, argv);
    const cli::Cli_Request request = cli::Parse_Cli(arguments);
    // Help, version and usage errors end here without reading a configuration. The other three
    // actions share Run_Command, which tells them apart itself.
    switch (request.Action) {
        case cli::Cli_Action::Help:
            std::fputs(cli::Usage_Text, stdout);
            return Exit_Done;
        case cli::Cli_Action::Version:
            std::printf("tarvex-cli %s\n", std::string(Program_Version).c_str());
            return Exit_Done;
        case cli::Cli_Action::Usage_Error:
            std::fprintf(stderr, "tarvex-cli: %s\nTry 'tarvex-cli --help'.\n",
                         cli::Shown(request.Error).c_str());
            return Exit_Usage;
        case cli::Cli_Action::Convert:
        case cli::Cli_Action::Stats:
        case cli::Cli_Action::Map:
            break;
    }
    // Last stop for what Run_Command lets through: the exception becomes a message and exit status
    // 1 instead of ending the program abnormally.
    try {
        return Run_Command(request.Options, request.Action);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarvex-cli: %s\n", cli::Shown(error.what()).c_str());
        return Exit_Failed;
    }
}
