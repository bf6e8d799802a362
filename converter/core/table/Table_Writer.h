#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Files.h"

namespace converter {

// Buffered writer of a table file. The table is written beside its place and put there by
// Close, so a table left unfinished (a write error, a cancelled conversion) leaves the previous
// one whole. Writers of single cells call Ensure_Room first, so at least Margin bytes are free
// at Next; the hot loop writes through its own cursor up to Limit().
class Table_Writer {
  public:
    // Starts the new table; throws platform::File_Error naming it. The buffer holds up to 1 MB,
    // less when the whole table is expected to be smaller.
    Table_Writer(std::string path, std::size_t margin, std::size_t expected_size);
    Table_Writer(const Table_Writer&) = delete;
    Table_Writer& operator=(const Table_Writer&) = delete;

    // The hot loop may write through a local cursor up to Limit(), then hand it back in Next.
    char* Limit() const { return End_ - Margin_; }

    void Ensure_Room() {
        if (static_cast<std::size_t>(End_ - Next) < Margin_) {
            Flush();
        }
    }
    void Append(std::string_view text);
    void Append(char c) {
        Ensure_Room();
        *Next++ = c;
    }
    // Writes the buffer out; throws platform::File_Error naming the file.
    void Flush();
    // Flushes and puts the table in its place; throws platform::File_Error naming the file.
    // A writer destroyed without Close leaves the previous table as it was.
    void Close();

    const std::string& Path() const { return File_.Path(); }

    char* Next;

  private:
    platform::Replacement_File File_;
    std::size_t Margin_;
    std::unique_ptr<char[]> Buffer_;
    char* End_;
};

}  // namespace converter
