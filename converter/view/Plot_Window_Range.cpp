/*
 * Moves and resizes the visible range of frames, with Keep_Inside correcting each change.
 */
#include "converter/view/Plot_Window_Range.h"

#include <algorithm>

namespace converter {

void Plot_Window_Range::Keep_Inside() {
    // The span is settled first because the start's upper limit depends on it. For a recording of
    // 4 frames both limits become 4.
    Span_ = std::clamp(Span_, std::min(Min_Span, Total_), Total_);
    First_ = std::clamp(First_, 0.0, Total_ - Span_);
}

void Plot_Window_Range::Zoom(double factor, double anchor) {
    // Written as a negation so that NaN is refused too.
    if (!(factor > 0.0)) {
        return;
    }
    const double fixed = Frame_At(std::clamp(anchor, 0.0, 1.0));
    const double span = std::clamp(Span_ * factor, std::min(Min_Span, Total_), Total_);
    // From 0 to 100, factor 0.5 at anchor 0.25 holds frame 25 and gives 12.5 to 62.5.
    First_ = fixed - std::clamp(anchor, 0.0, 1.0) * span;
    Span_ = span;
    Keep_Inside();
}

void Plot_Window_Range::Pan(double frames) {
    First_ += frames;
    Keep_Inside();
}

void Plot_Window_Range::Show(double first, double end) {
    if (end < first) {
        std::swap(first, end);
    }
    const double span = std::max(end - first, std::min(Min_Span, Total_));
    First_ = (first + end) / 2.0 - span / 2.0;
    Span_ = span;
    Keep_Inside();
}

}  // namespace converter
