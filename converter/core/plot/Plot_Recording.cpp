/*
 * Opens a recording for plotting and works out where its frames lie. Open_Plot_Recording takes the
 * header's widths from the request, reads the frequency from the header and divides the samples
 * after it into whole frames, keeping the remainder for Cut_Frame_Problem. Open_Own_File opens the
 * same path again, so that a job has a file position of its own. Failures go through Fail, which
 * must not return: the code after it relies on the step having succeeded.
 */
#include "converter/core/plot/Plot_Recording.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "converter/core/conversion/Conversion_Refusal.h"
#include "converter/core/conversion/Request_Widths.h"
#include "converter/core/recording/Recording_Header.h"
#include "platform/File_Error.h"
#include "text/Text.h"

namespace converter {

platform::Open_File Open_Own_File(const Plot_Recording& recording) {
    platform::Open_File file;
    try {
        file.reset(platform::Open_Regular_File(recording.Path));
    } catch (const platform::File_Error& error) {
        Fail("MSG_Cannot_Open_Recording", {error.Path(), error.Reason()});
    }
    return file;
}

Plot_Recording Open_Plot_Recording(const Conversion_Request& request) {
    Plot_Recording recording;
    recording.Path = request.Recording;
    // Divides the samples below, so the request must have at least one channel by then.
    recording.Entries = request.Channels.size();
    const std::optional<Cap_Widths> widths = Request_Cap_Widths(request);
    std::int64_t size = 0;
    try {
        recording.File.reset(platform::Open_Regular_File(request.Recording));
        size = platform::File_Size(request.Recording);
    } catch (const platform::File_Error& error) {
        Fail("MSG_Cannot_Open_Recording", {error.Path(), error.Reason()});
    }
    // Without widths the samples start at the file's first byte and Frequency stays 0.
    if (widths) {
        recording.First_Sample = widths->Length;
        std::string header;
        if (!Read_Header_Text(recording.File.get(), widths->Used_Length(), header)) {
            Fail("MSG_Cannot_Read_Recording", {request.Recording, platform::System_Reason(errno)});
        }
        const Header_Cells cells = Build_Header_Cells(header, *widths);
        // As a conversion: a header whose frequency is no whole number is not this
        // configuration's.
        if (cells.Bad_Frequency) {
            Fail("MSG_Bad_Frequency",
                 {request.Recording, text::Escape_Control(*cells.Bad_Frequency)});
        }
        recording.Frequency = cells.Frequency;
    }
    // Counted in samples of two bytes: 2047 bytes with First_Sample 100 leave 923 samples, so 3
    // entries give 307 frames and 2 samples over. A file shorter than its header would give a
    // negative count and pass the test for 0 frames, hence the max.
    const std::int64_t samples = std::max<std::int64_t>(0, size / 2 - recording.First_Sample);
    recording.Frames = samples / static_cast<std::int64_t>(recording.Entries);
    recording.Cut_Frame_Samples = samples % static_cast<std::int64_t>(recording.Entries);
    if (recording.Frames == 0) {
        Fail("MSG_Ends_Before_Samples", {request.Recording});  // nothing to plot
    }
    return recording;
}

std::optional<text::Problem> Cut_Frame_Problem(const Plot_Recording& recording,
                                               const Conversion_Request& request) {
    return Cut_Frame_Problem(request.Recording, recording.Cut_Frame_Samples,
                             static_cast<std::int64_t>(recording.Entries), request.Configuration);
}

}  // namespace converter
