/*
 * Checks copying, folder creation and deletion against real files in a temporary folder. For a
 * copy, success is judged by content, permissions and the number of entries left behind; failure
 * by the file named in the error and by a target that still holds its old bytes.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/File_Error.h"
#include "platform/Files.h"
#include "tests/support/Temp_Folder.h"

namespace {

using test_support::Read_Bytes;
using test_support::Temp_Folder;

// Counts the direct entries, subfolders included but not their contents; a default-constructed
// iterator marks the end.
std::size_t Entries_In(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

#ifndef _WIN32
// Permission bits: an installed program stays executable on POSIX systems.
TEST(Files_Copy_Test, ReplacesTheTargetWholeKeepingItsPermissions) {
    using std::filesystem::perms;
    Temp_Folder folder;
    const std::string source = folder.Write("new.exe", "new version");
    // Longer than the new content, so a copy that failed to cut the old tail would show up in the
    // comparison.
    const std::string target = folder.Write("Tool.exe", "old version, longer than the new one");
    // The source lacks the execute bit and the target has it, so taking over the source's bits
    // would be noticed.
    std::filesystem::permissions(source, perms::owner_read | perms::owner_write);
    std::filesystem::permissions(target, perms::owner_all);
    platform::Copy_File(source, target);
    EXPECT_EQ(Read_Bytes(target), "new version");
    EXPECT_EQ(std::filesystem::status(target).permissions(), perms::owner_all);  // still runs
    EXPECT_EQ(Entries_In(folder.Path()), 2u);  // no temporary file left
    // A new file takes the source's permissions.
    std::filesystem::permissions(source, perms::owner_all);
    platform::Copy_File(source, folder / "fresh.exe");
    EXPECT_EQ(Read_Bytes(folder / "fresh.exe"), "new version");
    EXPECT_EQ(std::filesystem::status(folder / "fresh.exe").permissions(), perms::owner_all);
}
#endif

TEST(Files_Copy_Test, FailuresNameTheFileAndKeepTheTarget) {
    Temp_Folder folder;
    const std::string source = folder.Write("new.exe", "new");
    const std::string target = folder.Write("Tool.exe", "old");
    // The target stays read-only for all three cases, so the last two also show that a bad source
    // is the one reported when both files would fail.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read);
    struct Case {
        std::string Source;
        std::string Named;
    };
    const Case cases[] = {
        {source, target},  // read-only target
        {folder / "missing.exe", folder / "missing.exe"},
        {folder.Path(), folder.Path()},  // a folder is no file
    };
    for (const auto& c : cases) {
        try {
            platform::Copy_File(c.Source, target);
            ADD_FAILURE() << "no error for " << c.Source;
        } catch (const platform::File_Error& error) {
            // Searching backwards from position 0 can match at the start alone, so this tests that
            // the message begins with the path.
            EXPECT_EQ(std::string(error.what()).rfind(c.Named + ": ", 0), 0u) << error.what();
        }
        EXPECT_EQ(Read_Bytes(target), "old");
    }
    // Still just the source and the target: the failed copies left no partial file.
    EXPECT_EQ(Entries_In(folder.Path()), 2u);
}

TEST(Files_Folder_Test, CreatesOneLevelAndDeletesFiles) {
    Temp_Folder folder;
    platform::Create_Folder(folder / "History");
    platform::Create_Folder(folder / "History");  // already there: fine
    EXPECT_TRUE(platform::Folder_Exists(folder / "History"));
    // The parent "a" does not exist, and missing parents are not created along the way.
    EXPECT_THROW(platform::Create_Folder(folder / "a/b"), platform::File_Error);
    folder.Write("file", "x");
    // An existing entry is accepted when it is a folder, but not when a file has the name.
    EXPECT_THROW(platform::Create_Folder(folder / "file"), platform::File_Error);
    EXPECT_TRUE(platform::Delete_File(folder / "file"));
    // Deleting a file that is already gone is reported by the result, not by an exception.
    EXPECT_FALSE(platform::Delete_File(folder / "file"));
}

}  // namespace
