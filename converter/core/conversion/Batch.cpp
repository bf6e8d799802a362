/*
 * Runs the recordings through Convert one by one, reusing a single request whose recording is
 * replaced each time. Every recording gets an outcome, in the order given, even when the batch
 * stops early.
 */
#include "converter/core/conversion/Batch.h"

#include <exception>

#include "converter/core/conversion/Conversion.h"

namespace converter {

std::vector<Batch_Outcome> Convert_Batch(Conversion_Request request,
                                         const std::vector<std::string>& recordings,
                                         const Conversion_Outlets& outlets, Batch_Outlet& batch) {
    std::vector<Batch_Outcome> outcomes;
    outcomes.reserve(recordings.size());
    bool stopped = false;
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        Batch_Outcome& outcome = outcomes.emplace_back();
        outcome.Recording = recordings[i];
        // Once set, it stays set: neither outlet is asked again, and the remaining recordings are
        // only listed as not started.
        stopped = stopped || batch.Stop_Requested() || outlets.Progress.Cancel_Requested();
        if (stopped) {
            outcome.Started = false;
            continue;
        }
        batch.Starting(i, recordings.size(), recordings[i]);
        request.Recording = recordings[i];
        try {
            outcome.Result = Convert(request, outlets);
        } catch (const std::exception& error) {
            // Refusals come back inside the result; this is for exceptions Convert lets through.
            outcome.Result.Status = Convert_Status::Failed;
            outcome.Result.Problem = text::Problem(error.what());
        }
        batch.Finished(outcome);
    }
    return outcomes;
}

}  // namespace converter
