#pragma once

#include <cstdint>

namespace converter {

// The frames a plot shows: [First, First + Span) of Total, fractional so that zooming and
// panning keep the point under the pointer still. Every change keeps the range inside the
// recording and at least Min_Span frames wide (all of it when it is shorter).
class Plot_Window_Range {
  public:
    static constexpr double Min_Span = 10.0;

    explicit Plot_Window_Range(std::int64_t total_frames)
        : Total_(static_cast<double>(total_frames)) {
        Fit();
    }

    double First() const { return First_; }
    double Span() const { return Span_; }
    double End() const { return First_ + Span_; }
    double Total() const { return Total_; }

    // The whole recording (Home).
    void Fit() {
        First_ = 0.0;
        Span_ = Total_;
    }
    // factor < 1 zooms in; the frame at anchor (0 left edge to 1 right edge) stays where it is.
    void Zoom(double factor, double anchor);
    // Moves by frames (positive: later); a drag of the pointer moves by its share of Span.
    void Pan(double frames);
    // Shows [first, end) (a rubber band), kept inside the recording.
    void Show(double first, double end);
    // The frame at a fraction of the width (0 left edge, 1 right edge).
    double Frame_At(double fraction) const { return First_ + fraction * Span_; }

  private:
    void Keep_Inside();

    double Total_;
    double First_ = 0.0;
    double Span_ = 0.0;
};

}  // namespace converter
