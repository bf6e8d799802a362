#pragma once

#include <exception>
#include <optional>
#include <string>

#include <QString>

#include "converter/core/conversion/Conversion.h"
#include "converter/core/conversion/Conversion_Outlets.h"
#include "converter/core/conversion/Conversion_Refusal.h"
#include "ui_common/Shown_Text.h"

namespace converter::ui {

// Work of the plot's windows done on a worker. What stopped it is kept for the window, which
// reads it only after the worker has ended.
struct Plot_Job : Cancellable_Progress {
    // Does the work, keeping its refusal or failure.
    template <typename Work>
    void Attempt(Work work) {
        try {
            work();
        } catch (const Conversion_Refused& refusal) {
            Refusal = refusal;
        } catch (const std::exception& error) {
            Failure = error.what();
        }
    }

    bool Cancelled() const { return Refusal && Refusal->Status == Convert_Status::Cancelled; }

    // Stopped by a refusal or failure, not by the window.
    bool Failed() const { return !Cancelled() && (Refusal || !Failure.empty()); }

    // What stopped it, in the request's language.
    QString Problem_Text(const Conversion_Request& request) const {
        return ui_common::Shown_UTF8(Refusal ? Worded(request, Refusal->Problem) : Failure);
    }

    std::optional<Conversion_Refused> Refusal;
    std::string Failure;
};

}  // namespace converter::ui
