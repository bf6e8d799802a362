#include "converter/core/Summarize.h"

namespace converter {
namespace {

// The frame loop's sink that writes nothing and summarizes every sample.
class Summary_Sink {
  public:
    struct Cursor {};

    explicit Summary_Sink(Recording_Summary& summary) : Summary_(summary) {}

    static Cursor Begin_Block() { return {}; }
    static void End_Block(Cursor) {}
    static Cursor Room(Cursor cursor) { return cursor; }
    static Cursor Start_Row(Cursor cursor, std::int64_t) { return cursor; }
    Cursor Cell(Cursor cursor, std::size_t entry, std::int16_t sample) {
        Summary_.Sample(entry, sample);
        return cursor;
    }
    Cursor End_Row(Cursor cursor) {
        Summary_.End_Frame();
        return cursor;
    }

  private:
    Recording_Summary& Summary_;
};

}  // namespace

Recording_Summary Summarize(const Frame_Source& source, Progress_Stepper& progress) {
    if (source.Channels == 0) {
        return Recording_Summary(1);
    }
    Recording_Summary summary(source.Channels);
    Summary_Sink sink(summary);
    // Whole frames only: a plot shows no frame that the recording ends inside.
    Frame_Source whole = source;
    const auto n = static_cast<std::int64_t>(source.Channels);
    whole.Sample_Count -= whole.Sample_Count % n;
    if (whole.Sample_Count > 0) {
        Write_Frames(sink, whole, progress);
    }
    summary.Finish();
    return summary;
}

}  // namespace converter
