#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace converter {

// Buffered writer of a table file. Writers of single cells call Ensure_Room first, so at least
// Margin bytes are free at Next; the hot loop writes through its own cursor up to Limit().
class Table_Writer {
  public:
    // Creates (or truncates) the file; throws platform::File_Error naming it.
    Table_Writer(std::string path, std::size_t margin);
    Table_Writer(const Table_Writer&) = delete;
    Table_Writer& operator=(const Table_Writer&) = delete;
    ~Table_Writer();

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
    // Flushes and closes; throws platform::File_Error naming the file.
    void Close();

    const std::string& Path() const { return Path_; }

    char* Next;

  private:
    std::string Path_;
    std::size_t Margin_;
    std::FILE* File_ = nullptr;
    std::unique_ptr<char[]> Buffer_;
    char* End_;
};

}  // namespace converter
