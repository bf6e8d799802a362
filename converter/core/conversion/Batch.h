#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "converter/core/conversion/Conversion_Outlets.h"
#include "converter/core/conversion/Conversion_Request.h"
#include "converter/core/conversion/Convert_Result.h"

namespace converter {

// What became of one recording of several converted at once.
struct Batch_Outcome {
    std::string Recording;
    Convert_Result Result;
    bool Started = true;  // false: the batch was stopped before it
};

// Hears of each recording of a batch as it comes, and may stop the batch between two.
class Batch_Outlet {
  public:
    virtual ~Batch_Outlet() = default;
    // Before recording index (from 0) of count is converted.
    virtual void Starting(std::size_t index, std::size_t count, const std::string& recording) = 0;
    // After it was converted, or not.
    virtual void Finished(const Batch_Outcome& outcome) { (void)outcome; }
    // Asked before each recording: true leaves it and the rest unconverted.
    virtual bool Stop_Requested() { return false; }
};

// Converts the recordings one after another with the request's channels, options and language
// (its recording replaced by each in turn); one that is refused or fails does not stop the
// others, and an error escaping a conversion fails that recording alone. A cancel from the
// progress outlet ends the present recording and starts no more.
std::vector<Batch_Outcome> Convert_Batch(Conversion_Request request,
                                         const std::vector<std::string>& recordings,
                                         const Conversion_Outlets& outlets, Batch_Outlet& batch);

}  // namespace converter
