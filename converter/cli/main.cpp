// tarvex-cli: converts oscilloscope recordings into tables without the window.
#include <cstdio>
#include <string>
#include <vector>

#include "converter/cli/Cli_Options.h"
#include "converter/cli/Terminal_Outlets.h"
#include "converter/core/configuration/Configuration.h"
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

enum Exit_Status { Exit_Done = 0, Exit_Failed = 1, Exit_Usage = 2 };

// The request every recording is converted with: the options, the configuration as loaded and
// this machine's separators where the options give none. Throws platform::File_Error when the
// configuration cannot be read.
Conversion_Request Request_For(const cli::Cli_Options& options, const std::string& folder) {
    Conversion_Request request;
    request.Configuration = Config_File_Path(folder, options.Config);
    request.Channels = Load_Configuration(request.Configuration);
    request.Format = options.Format;
    request.Output_Folder = options.Output_Folder;
    request.Line_Numbers = options.Line_Numbers;
    request.Time_Column = options.Time_Column;
    request.Open_When_Done = options.Open;
    request.Field_Separator =
        options.Separator.value_or(Field_Separator_For(platform::Get_System_Language().Name));
    request.Decimal_Separator = options.Decimal.value_or(platform::User_Decimal_Separator());
    request.Language = options.Language;
    request.Language_Folder = folder;
    return request;
}

int Convert_All(const cli::Cli_Options& options) {
    const std::string folder = platform::Current_Folder();
    const std::string language_file = Language_File_Path(folder, options.Language);
    if (options.Language != "English" && !platform::File_Exists(language_file)) {
        std::fprintf(stderr, "tarvex-cli: %s: no such language file, built-in English texts used\n",
                     cli::Shown(language_file).c_str());
    }
    Conversion_Request request;
    try {
        request = Request_For(options, folder);
    } catch (const platform::File_Error& error) {
        std::fprintf(stderr, "tarvex-cli: %s\n", cli::Shown(error.what()).c_str());
        return Exit_Failed;
    }

    cli::Terminal_Progress progress(platform::Standard_Error_Is_Terminal());
    cli::Error_Messages messages(progress);
    cli::Desktop_Shell shell;
    const Conversion_Outlets outlets{progress, messages, shell};

    int status = Exit_Done;
    for (const auto& recording : options.Recordings) {
        // Relative to the working folder unless absolute.
        request.Recording = platform::Is_Absolute_Path(recording)
                                ? recording
                                : folder + platform::Path_Separator + recording;
        if (request.Recording.back() == platform::Path_Separator) {
            std::fprintf(stderr, "tarvex-cli: %s: not a recording file name\n",
                         cli::Shown(recording).c_str());
            status = Exit_Failed;
            continue;
        }
        progress.Start(recording);
        const Convert_Result result = Convert(request, outlets);
        progress.Clear();
        switch (result.Status) {
            case Convert_Status::Converted:
                std::printf("%s -> %s\n", cli::Shown(recording).c_str(),
                            cli::Shown(result.Table_Path).c_str());
                std::fflush(stdout);
                if (!result.Warning.empty()) {
                    std::fprintf(stderr, "tarvex-cli: %s\n", cli::Shown(result.Warning).c_str());
                }
                break;
            case Convert_Status::Config_Missing:
                std::fprintf(stderr, "tarvex-cli: %s: configuration missing\n",
                             cli::Shown(request.Configuration).c_str());
                status = Exit_Failed;
                break;
            case Convert_Status::Refused:
            case Convert_Status::Failed:
            case Convert_Status::Cancelled:
                status = Exit_Failed;  // the message outlet has told why
                break;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Report_Writes_Past_Size_Limit();
    platform::Remove_Temporaries_On_Signals();
    platform::Show_UTF8_On_Terminal();
    const std::vector<std::string> arguments = platform::Program_Arguments(argc, argv);
    const cli::Cli_Request request = cli::Parse_Cli(arguments);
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
            break;
    }
    try {
        return Convert_All(request.Options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarvex-cli: %s\n", cli::Shown(error.what()).c_str());
        return Exit_Failed;
    }
}
