// The workbook writer (and reader) of a build without libxlsxwriter and zlib: the conversion
// refuses .xlsx before it gets here, and any other caller gets the same reason.
#include "converter/core/Workbook_Check.h"
#include "converter/core/Workbook_Writer.h"

#include "platform/File_Error.h"

namespace converter {

bool Workbook_Supported() {
    return false;
}

struct Workbook_Writer::Book {};

Workbook_Writer::Workbook_Writer(std::string path, std::int64_t, bool) : Path_(std::move(path)) {
    throw platform::File_Error(Path_, "this build writes no .xlsx workbooks");
}

Workbook_Writer::~Workbook_Writer() = default;

void Workbook_Writer::Header_Row(const std::vector<std::string>&) {}
void Workbook_Writer::Start_Table(std::vector<Workbook_Column>,
                                  std::vector<std::vector<std::string>>) {}
void Workbook_Writer::Next_Row() {}
void Workbook_Writer::Number(std::size_t, double) {}
void Workbook_Writer::Text(std::size_t, const std::string&) {}
void Workbook_Writer::Close() {}

std::optional<int> First_Cut_Sheet(const std::string& path) {
    throw platform::File_Error(path, "this build reads no .xlsx workbooks");
}

}  // namespace converter
