#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "converter/core/conversion/Conversion_Outlets.h"
#include "converter/core/conversion/Conversion_Refusal.h"
#include "converter/core/recording/Sample_Blocks.h"

namespace converter {

// Steps the gauge about Progress_Steps times over the whole recording and stops the conversion
// when the outlet asks for it.
class Progress_Stepper {
  public:
    // Rows are counted from first_row on.
    Progress_Stepper(Progress_Outlet& outlet, std::int64_t maximum, std::int64_t first_row = 1)
        : Outlet_(outlet),
          Step_(std::max<std::int64_t>(1, maximum / Progress_Outlet::Progress_Steps)),
          Before_(first_row - 1),
          Next_(first_row - 1) {}
    void Reached(std::int64_t row) {
        if (row >= Next_) {
            Report(row);
        }
    }
    void Report(std::int64_t row) {
        Outlet_.Set_Position(row - Before_);
        Next_ = row + Step_;
        if (Outlet_.Cancel_Requested()) {
            Cancel();
        }
    }

  private:
    Progress_Outlet& Outlet_;
    std::int64_t Step_;
    std::int64_t Before_;  // rows of the recording before the first written
    std::int64_t Next_;
};

// Where the frames come from: the recording's samples from First_Sample on.
struct Frame_Source {
    std::FILE* Recording;
    const std::string& Path;
    std::int64_t First_Sample;
    std::int64_t Sample_Count;
    std::size_t Channels;        // entries of a frame
    std::int64_t First_Row = 1;  // the number of the first frame's row
};

// Writes every frame of the recording into the sink, one row each: the row's start (its number
// and time), then a cell per entry. The row after the last complete frame is started only when
// samples follow; a last frame cut short ends its row with the cells it has (End_Cut_Row). A
// sink works through a cursor it hands out per block and takes back after it,
// so the table's writer keeps its position in a register:
//   Cursor Begin_Block(); void End_Block(Cursor);
//   Cursor Room(Cursor): room for a cell and a row's end and start;
//   Cursor Start_Row(Cursor, row); Cursor Cell(Cursor, entry, sample); Cursor End_Row(Cursor);
//   Cursor End_Cut_Row(Cursor).
template <typename Sink>
void Write_Frames(Sink& sink, const Frame_Source& source, Progress_Stepper& progress) {
    std::int64_t row = source.First_Row;
    sink.End_Block(sink.Start_Row(sink.Room(sink.Begin_Block()), row));
    progress.Report(row);
    const std::size_t n = source.Channels;
    std::size_t entry = 0;
    Read_Sample_Blocks(source.Recording, source.Path, source.First_Sample, source.Sample_Count,
                       [&](const unsigned char* bytes, std::size_t wanted, std::int64_t done) {
                           // The loop's state in locals: every byte the sink stores might alias
                           // what the lambda holds by reference, which would be read back from
                           // memory for each cell.
                           Sink& out = sink;
                           const std::size_t channels = n;
                           std::size_t at = entry;
                           std::int64_t next_row = row;
                           // Samples of this block after which another row follows.
                           const std::int64_t more = source.Sample_Count - done - 1;
                           auto cursor = out.Begin_Block();
                           for (std::size_t i = 0; i < wanted; ++i, bytes += 2) {
                               cursor = out.Cell(out.Room(cursor), at, Sample_At(bytes));
                               if (++at == channels) {
                                   at = 0;
                                   cursor = out.End_Row(cursor);
                                   ++next_row;
                                   progress.Reached(next_row);
                                   if (static_cast<std::int64_t>(i) < more) {
                                       cursor = out.Start_Row(cursor, next_row);
                                   }
                               }
                           }
                           out.End_Block(cursor);
                           entry = at;
                           row = next_row;
                       });
    if (entry != 0) {
        sink.End_Block(sink.End_Cut_Row(sink.Room(sink.Begin_Block())));
    }
    progress.Report(row);
}

}  // namespace converter
