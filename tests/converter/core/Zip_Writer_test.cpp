#include "converter/core/workbook/Zip_Writer.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "tests/support/Temp_Folder.h"
#include "tests/support/Workbook_Check.h"

namespace {

using converter::Zip_Writer;

// Sheet-like text: rows of numbers that repeat with variations, as a workbook's do.
std::string Rows(std::size_t size) {
    std::string text;
    std::uint32_t value = 12345;
    for (std::int64_t row = 1; text.size() < size; ++row) {
        value = value * 1103515245U + 12345U;
        text += "<row r=\"" + std::to_string(row) + "\"><c s=\"1\"><v>" +
                std::to_string(value % 5000) + "</v></c><c><v>" + std::to_string(row % 97) +
                "</v></c></row>";
    }
    text.resize(size);
    return text;
}

// The entries as a workbook writes them: a sheet streamed in chunks with texts between them, and
// whole parts, one of them empty.
std::string Write_Archive(const test_support::Temp_Folder& folder, std::size_t workers,
                          const std::string& sheet) {
    const std::string path = folder / ("book-" + std::to_string(workers) + ".zip");
    platform::Replacement_File file(path);
    {
        Zip_Writer zip(file, false, workers);
        zip.Add("first.xml", "<first/>");
        zip.Begin("sheet.xml");
        zip.Write("<sheetData>", 11);
        constexpr std::size_t Chunk_Size = 1 << 20;
        for (std::size_t at = 0; at < sheet.size(); at += Chunk_Size) {
            const std::size_t size = std::min(Chunk_Size, sheet.size() - at);
            Zip_Writer::Chunk chunk{std::make_unique<char[]>(size), size};
            std::copy_n(sheet.data() + at, size, chunk.Data.get());
            zip.Write_Chunk(std::move(chunk));
        }
        zip.Write("</sheetData>", 12);
        zip.End();
        zip.Add("empty.xml", "");
        zip.Finish();
    }
    file.Commit();
    return path;
}

// However many threads deflate it, an archive is the same bytes, and reads back as written.
TEST(Zip_Writer, PiecesDeflatedOnAnyNumberOfThreadsMakeTheSameArchive) {
    const test_support::Temp_Folder folder;
    const std::string sheet = Rows(5 * (1 << 20) + 777);
    std::string first_bytes;
    for (const std::size_t workers : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        const std::string path = Write_Archive(folder, workers, sheet);
        const auto parts = converter::Read_Workbook_Parts(path);
        ASSERT_EQ(parts.size(), 3u);
        EXPECT_EQ(parts.at("first.xml"), "<first/>");
        EXPECT_EQ(parts.at("sheet.xml"), "<sheetData>" + sheet + "</sheetData>");
        EXPECT_EQ(parts.at("empty.xml"), "");
        const std::string bytes = test_support::Read_Bytes(path);
        // The pieces look back into each other: the sheet compresses as one stream would.
        EXPECT_LT(bytes.size(), sheet.size() / 4);
        if (first_bytes.empty()) {
            first_bytes = bytes;
        } else {
            EXPECT_TRUE(bytes == first_bytes);
        }
    }
}

}  // namespace
