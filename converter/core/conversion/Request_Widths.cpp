/*
 * Checks a request's configuration before its recording is read and gives the header widths it
 * sets, turning what stands in the way into a refusal.
 */
#include "converter/core/conversion/Request_Widths.h"

#include <string>

#include "converter/core/conversion/Conversion_Refusal.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/Profile_File.h"

namespace converter {

std::optional<Cap_Widths> Request_Cap_Widths(const Conversion_Request& request) {
    if (!platform::File_Exists(request.Configuration)) {
        Refuse("MSG_Config_Missing", {request.Configuration});
    }
    // Tested after the file's existence, so that a missing configuration is reported as missing
    // and not as one without parameters.
    if (request.Channels.empty()) {
        Refuse("MSG_No_Parameters", {request.Configuration});
    }
    std::optional<Cap_Widths> widths;
    try {
        widths = Read_Cap_Widths(platform::Profile_File(request.Configuration));
    } catch (const platform::File_Error& error) {
        Refuse("MSG_Cannot_Read_Config", {error.Path(), error.Reason()});
    }
    // Absent widths pass as they are; a Length of 0 is accepted, -1 is refused.
    if (widths && widths->Length < 0) {
        Refuse("MSG_Bad_Length", {request.Configuration, std::to_string(widths->Length)});
    }
    return widths;
}

}  // namespace converter
