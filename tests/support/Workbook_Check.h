#pragma once

#include <map>
#include <string>

namespace converter {

// The parts of a workbook read back whole, by name. Every entry's data is inflated and checked
// against its size and CRC. Throws std::runtime_error naming the file and what is wrong (no
// zip, a directory the file cannot hold, an entry that does not inflate or check).
std::map<std::string, std::string> Read_Workbook_Parts(const std::string& path);

// What a strict reader finds wrong with the workbook, as a spreadsheet that refuses damaged
// files would: the zip as above, the parts a workbook needs, every XML part (".xml", ".rels")
// well-formed to a strict XML parser, and each sheet's rows in ascending order. Empty when the
// workbook is sound; otherwise the part and the fault ("xl/worksheets/sheet1.xml: line 2,
// column 80: ...").
std::string Workbook_Fault(const std::string& path);

}  // namespace converter
