/*
 * Runs the file services on real files and folders and checks the outcome by another route:
 * Temp_Folder and std::filesystem set the scene, and Read_Bytes and Names_In show what is left on
 * disk. Queries are tried on files, folders and missing paths, listings on wildcards and order,
 * and replacements on success, refusal and abandonment. Listing the folder after a replacement
 * matters as much as reading the target, because a forgotten temporary file shows only there. The
 * current folder is shared by the whole process, so tests that move it do so through an object
 * that moves it back.
 */
#include "platform/Files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/File_Error.h"
#include "platform/Temporary_Registry.h"
#include "tests/support/Temp_Folder.h"

namespace {

using test_support::Names_In;
using test_support::Read_Bytes;
using test_support::Set_Read_Only;
using test_support::Temp_Folder;

// Runs the test in another current folder and goes back afterwards.
struct Current_Folder_Change {
    // Previous is set in the initializer list, before the body moves to the new folder, so it
    // holds the old one.
    explicit Current_Folder_Change(const std::string& folder)
        : Previous(std::filesystem::current_path()) {
        std::filesystem::current_path(test_support::Fs_Path(folder));
    }
    // Locals are destroyed in reverse order. A change declared after its Temp_Folder therefore
    // leaves that folder before the Temp_Folder object goes, and Windows does not remove a folder
    // that is still current.
    ~Current_Folder_Change() { std::filesystem::current_path(Previous); }
    // A copy would move the process back while the original is still in use.
    Current_Folder_Change(const Current_Folder_Change&) = delete;
    Current_Folder_Change& operator=(const Current_Folder_Change&) = delete;
    std::filesystem::path Previous;
};

TEST(Files_Exists_Test, TellsFilesFromFoldersAndMissingPaths) {
    const Temp_Folder temp;
    const std::string file = temp.Write("data.osc", "x");
    std::filesystem::create_directory(temp / "sub");

    struct Case {
        std::string Path;
        bool File;
        bool Folder;
    };
    // The path that goes on below a plain file and the empty path must both answer false to each
    // question, not raise an error.
    const std::vector<Case> cases = {
        {file, true, false},
        {temp / "sub", false, true},
        {temp / "missing.osc", false, false},
        {file + "/inside", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(platform::File_Exists(c.Path), c.File);
        EXPECT_EQ(platform::Folder_Exists(c.Path), c.Folder);
    }
}

// An empty file gives 0 and a missing one -1, so callers can tell the two apart. A folder counts
// as unreadable.
TEST(Files_Size_Test, CountsBytesAndGivesMinusOneWhenUnreadable) {
    const Temp_Folder temp;
    std::filesystem::create_directory(temp / "sub");
    EXPECT_EQ(platform::File_Size(temp.Write("empty", "")), 0);
    // Three bytes, so the carriage return is counted and line ends are not translated.
    EXPECT_EQ(platform::File_Size(temp.Write("three", "a\r\n")), 3);
    EXPECT_EQ(platform::File_Size(temp / "missing"), -1);
    EXPECT_EQ(platform::File_Size(temp / "sub"), -1);
}

TEST(Files_Size_Test, ReportsSizesBeyondFourGibibytes) {
    const Temp_Folder temp;
    const std::string path = temp.Write("big", "");
    // Sparse, so nothing is really written.
    constexpr std::int64_t size = (std::int64_t{1} << 32) + 5;
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
    // The size is 4294967301. Cut to 32 bits it would come back as 5.
    EXPECT_EQ(platform::File_Size(path), size);
}

struct Files_Open_Elsewhere_Test : ::testing::Test {
    Temp_Folder Temp;
    // Uses Temp, which must stay declared above it.
    std::string Table = Temp.Write("trip.csv", "1;2;3;4;5;6\r\n");
};

TEST_F(Files_Open_Elsewhere_Test, FreeFilesAndMissingOnesAreNotOpen) {
    EXPECT_FALSE(platform::File_Is_Open_Elsewhere(Table));
    EXPECT_FALSE(platform::File_Is_Open_Elsewhere(Temp / "missing.csv"));
    // A folder is not reported as open either.
    EXPECT_FALSE(platform::File_Is_Open_Elsewhere(Temp.Path()));
}

// The answer really means that the file cannot be written now, whatever the cause. Clearing the
// attribute must turn both answers back, which shows that nothing is remembered between calls.
TEST_F(Files_Open_Elsewhere_Test, ReadOnlyFileCountsAsOpen) {
    Set_Read_Only(Table, true);
    EXPECT_TRUE(platform::File_Is_Read_Only(Table));
    EXPECT_TRUE(platform::File_Is_Open_Elsewhere(Table));
    Set_Read_Only(Table, false);
    EXPECT_FALSE(platform::File_Is_Read_Only(Table));
    EXPECT_FALSE(platform::File_Is_Open_Elsewhere(Table));
}

TEST_F(Files_Open_Elsewhere_Test, OfficeLockFileBesideItCounts) {
    // The lock file's name holds the full name of its table between ".~lock." and "#". One for
    // other.csv must not affect trip.csv.
    Temp.Write(".~lock.other.csv#", "");
    EXPECT_FALSE(platform::File_Is_Open_Elsewhere(Table));
    Temp.Write(".~lock.trip.csv#", "user,host\n");
    EXPECT_TRUE(platform::File_Is_Open_Elsewhere(Table));

    // A bare name looks beside it in the current folder.
    const Current_Folder_Change change(Temp.Path());
    // With no folder part in the path, the lock file has to be looked for as ".~lock.trip.csv#"
    // and not at the root.
    EXPECT_TRUE(platform::File_Is_Open_Elsewhere("trip.csv"));
}

TEST(Files_List_Folder_Test, MatchesWildcardsAndFlagsFolders) {
    const Temp_Folder temp;
    // "b.osc.bak" shows that "*.osc" must match to the end of the name. ".hidden.osc" shows that a
    // leading dot is not special, unlike in a shell.
    for (const char* name : {"a.osc", "b.osc.bak", "c.csv", "d.csv", "trip.osc", ".hidden.osc"}) {
        temp.Write(name, "");
    }
    // A folder whose name fits the pattern is listed too, and only its flag tells it from a file.
    std::filesystem::create_directory(temp / "sub.osc");
    std::filesystem::create_directory(temp / "data");

    struct Case {
        std::string Pattern;
        std::vector<std::pair<std::string, bool>> Expected;  // sorted by name
    };
    const std::vector<Case> cases = {
        {"*.osc",
         {{".hidden.osc", false}, {"a.osc", false}, {"sub.osc", true}, {"trip.osc", false}}},
        {"?.csv", {{"c.csv", false}, {"d.csv", false}}},
        {"*",
         {{".hidden.osc", false},
          {"a.osc", false},
          {"b.osc.bak", false},
          {"c.csv", false},
          {"d.csv", false},
          {"data", true},
          {"sub.osc", true},
          {"trip.osc", false}}},
        {"*.lng", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pattern);
        std::vector<std::pair<std::string, bool>> got;
        for (const auto& entry : platform::List_Folder(temp.Path(), c.Pattern)) {
            got.emplace_back(entry.Name, entry.Is_Folder);
        }
        // Sorted here by bytes, so this test says nothing about the order List_Folder gives. The
        // next one does.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.Expected);
    }
}

// Versions, points, configurations and languages are listed as Windows lists an NTFS folder,
// whatever order the file system keeps.
TEST(Files_List_Folder_Test, ListsNamesInOrderWithoutRegardToCase) {
    const Temp_Folder temp;
    // Created out of order, so a listing in order of creation would fail.
    for (const char* name : {"b.cfg", "Tool 1.10 01.01.2013.exe", "A.cfg", "_x.cfg", "B2.cfg",
                             "tool 1.04 01.05.2012.exe", "a1.cfg", "Z.cfg", "[1].cfg"}) {
        temp.Write(name, "");
    }
    std::vector<std::string> got;
    for (const auto& entry : platform::List_Folder(temp.Path(), "*")) {
        got.push_back(entry.Name);
    }
    // The order fits a comparison in upper case. "A.cfg" precedes "a1.cfg" because the dot (0x2E)
    // is below 1 (0x31), and "1.04" precedes "1.10" at the digit after the dot. The bracket (0x5B)
    // and the underscore (0x5F) follow Z (0x5A). Folding to lower case would put both before the
    // letters, as a is 0x61.
    const std::vector<std::string> expected = {"A.cfg",
                                               "a1.cfg",
                                               "b.cfg",
                                               "B2.cfg",
                                               "tool 1.04 01.05.2012.exe",
                                               "Tool 1.10 01.01.2013.exe",
                                               "Z.cfg",
                                               "[1].cfg",
                                               "_x.cfg"};
    EXPECT_EQ(got, expected);
}

// Leftovers of killed replacements go when the next replacement of the same file asks, given by
// a relative name too; other names and its own temporary file stay.
TEST(Files_Replacement_Test, RemovesLeftoversOfEarlierReplacements) {
    const Temp_Folder temp;
    const Current_Folder_Change change(temp.Path());
    // The first two have six characters after ".part-" and are expected to go. "out.txt.part-ab"
    // is too short to be a leftover, and the last one belongs to another target.
    for (const char* name : {"out.txt.part-abc123", "out.txt.part-XY9z0Q", "out.txt.part-ab",
                             "out.txt.backup", "other.txt.part-abc123"}) {
        temp.Write(name, "left");
    }
    {
        // The block ends the replacement's life before the folder is listed.
        platform::Replacement_File file("out.txt");
        file.Remove_Leftovers();
        file.Write("new");
        // Puts the new contents in place, which works only if the clean-up above spared the
        // temporary file in use.
        file.Commit();
    }
    std::vector<std::string> names;
    for (const auto& entry : platform::List_Folder(temp.Path(), "*")) {
        names.push_back(entry.Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"other.txt.part-abc123", "out.txt", "out.txt.backup",
                                               "out.txt.part-ab"}));
    EXPECT_EQ(test_support::Read_Bytes(temp / "out.txt"), "new");
}

// Every replacement frees its place in the registry that a signal empties, committed or not:
// the 65th of a long-running program is registered as the first was.
TEST(Files_Replacement_Test, FreesItsTemporaryRegistrySlot) {
    const Temp_Folder temp;
    // Counts the slots in the Ready state. The state is atomic, so it is read through load.
    const auto registered = [] {
        return std::count_if(platform::Temporary_Slots.begin(), platform::Temporary_Slots.end(),
                             [](const platform::Temporary_Slot& slot) {
                                 return slot.Slot_State.load() == platform::Temporary_Slot::Ready;
                             });
    };
    // The count is compared with this starting value and not with 0, so slots held by something
    // else do not disturb the test.
    const auto before = registered();
    // Six rounds more than there are slots, so leaked slots would run out before the end. Even
    // rounds commit and odd ones are dropped by the destructor, which covers both ways of giving a
    // slot back.
    for (std::size_t i = 0; i < platform::Temporary_Slot_Count + 6; ++i) {
        platform::Replacement_File file(temp / "out.txt");
        file.Write("x");
        if (i % 2 == 0) {
            file.Commit();
        }
    }
    EXPECT_EQ(registered(), before);
    // Shows that the counter does see a replacement in progress. Without this, the equality above
    // would also hold if nothing were ever registered.
    platform::Replacement_File live(temp / "out.txt");
    EXPECT_EQ(registered(), before + 1);
}

// Only a lock file left beside a table, which no program holds, is told apart.
TEST_F(Files_Open_Elsewhere_Test, WhyAFileIsHeld) {
    EXPECT_EQ(platform::Why_File_Is_Held(Table), platform::File_Hold::None);
    Temp.Write(".~lock.trip.csv#", "user,host\n");
    EXPECT_EQ(platform::Why_File_Is_Held(Table), platform::File_Hold::Lock_File);
    EXPECT_EQ(platform::Office_Lock_File_Path(Table), Temp / ".~lock.trip.csv#");
    // The lock file is still there, so both reasons apply now and the read-only one must win.
    Set_Read_Only(Table, true);
    EXPECT_EQ(platform::Why_File_Is_Held(Table), platform::File_Hold::Read_Only_File);
    Set_Read_Only(Table, false);
}

// A folder that does not exist gives an empty list and no exception, so to the caller it looks
// like an empty folder.
TEST(Files_List_Folder_Test, MissingFolderGivesNothing) {
    const Temp_Folder temp;
    EXPECT_TRUE(platform::List_Folder(temp / "missing", "*").empty());
}

TEST(Files_List_Folder_Test, EmptyFolderMeansTheCurrentOne) {
    const Temp_Folder temp;
    temp.Write("file", "");
    // A name that also exists at the root must still be judged here.
    std::filesystem::create_directory(temp / "sub");
    // On POSIX systems /tmp is normally a folder, while this one is a file. Joining the empty
    // folder name and a separator would examine "/tmp" and set the wrong flag.
    temp.Write("tmp", "");
    const Current_Folder_Change change(temp.Path());

    // The system reports the current folder with links resolved, so the expected path is made
    // canonical too.
    EXPECT_EQ(platform::Current_Folder(), std::filesystem::canonical(temp.Path()).string());
    std::vector<std::pair<std::string, bool>> got;
    for (const auto& entry : platform::List_Folder("", "*")) {
        got.emplace_back(entry.Name, entry.Is_Folder);
    }
    std::sort(got.begin(), got.end());
    const std::vector<std::pair<std::string, bool>> expected = {
        {"file", false}, {"sub", true}, {"tmp", false}};
    EXPECT_EQ(got, expected);
}

// Names in scripts that no single-byte code page holds together (Cyrillic, Greek, Japanese):
// on Windows every one passes the wide functions, whatever the system's code page.
TEST(Files_Other_Script_Test, EveryServiceTakesAndGivesNamesInAnyScript) {
    const Temp_Folder temp;
    // Mixes three scripts and has spaces, so converting it through one single-byte code page would
    // lose letters.
    const std::string folder = temp / "Записи Ивана Σ 日本";
    platform::Create_Folder(folder);
    ASSERT_TRUE(platform::Folder_Exists(folder));
    const std::string recording = folder + platform::Path_Separator + "поездка.osc";
    platform::Replace_File(recording, "12345");
    EXPECT_TRUE(platform::File_Exists(recording));
    EXPECT_EQ(platform::File_Size(recording), 5);
    EXPECT_EQ(platform::Read_Whole_File(recording), "12345");
    EXPECT_EQ(platform::Why_File_Is_Held(recording), platform::File_Hold::None);
    const std::string copy = folder + platform::Path_Separator + "копия.osc";
    platform::Copy_File(recording, copy);
    EXPECT_EQ(Read_Bytes(copy), "12345");
    EXPECT_TRUE(platform::Same_File(recording, recording));
    // The two files hold equal bytes, so the answer must come from their identity and not from
    // their contents.
    EXPECT_FALSE(platform::Same_File(recording, copy));

    std::vector<std::string> listed;
    for (const auto& entry : platform::List_Folder(temp.Path(), "*")) {
        listed.push_back(entry.Name);
    }
    EXPECT_EQ(listed, std::vector<std::string>{"Записи Ивана Σ 日本"});
    listed.clear();
    for (const auto& entry : platform::List_Folder(folder, "*.osc")) {
        listed.push_back(entry.Name);
    }
    // Expected in this order because к (U+043A) comes before п (U+043F).
    EXPECT_EQ(listed, (std::vector<std::string>{"копия.osc", "поездка.osc"}));
    {
        const Current_Folder_Change change(folder);
        // Compared by Same_Path because the system may spell the folder differently from the
        // string passed in. The next check makes sure the name itself survived.
        EXPECT_TRUE(platform::Same_Path(platform::Current_Folder(), folder));
        EXPECT_NE(platform::Current_Folder().find("Записи Ивана Σ 日本"), std::string::npos);
    }
    EXPECT_TRUE(platform::Delete_File(copy));
    EXPECT_EQ(Names_In(folder), std::vector<std::string>{"поездка.osc"});
}

TEST(Files_Executable_Path_Test, NamesThisRunningProgram) {
    const std::string path = platform::Executable_Path();
    EXPECT_TRUE(platform::Is_Absolute_Path(path));
    // The path must lead to a real file, so a bare program name or an invented path fails.
    EXPECT_TRUE(platform::File_Exists(path));
}

TEST(Files_Read_Whole_File_Test, GivesEveryByte) {
    const Temp_Folder temp;
    // Larger than one read, with NULs and both line ends.
    std::string bytes;
    // The values run from 0 to 250 and repeat every 251 bytes. As 251 divides no power of two, a
    // block of such a size that was lost, repeated or swapped would shift the pattern. With the
    // four bytes added below, the length is 200004.
    for (int i = 0; i < 200000; ++i) {
        bytes.push_back(static_cast<char>(i % 251));
    }
    bytes += "\r\n\n\r";
    // Read as text on Windows, the "\r\n" at the end would shrink to one byte and the comparison
    // would fail.
    EXPECT_EQ(platform::Read_Whole_File(temp.Write("blob", bytes)), bytes);
    EXPECT_EQ(platform::Read_Whole_File(temp.Write("empty", "")), "");
}

TEST(Files_Read_Whole_File_Test, UnreadablePathThrowsNamingIt) {
    const Temp_Folder temp;
    std::filesystem::create_directory(temp / "sub");
    for (const std::string& path : {temp / "missing", temp / "sub"}) {
        SCOPED_TRACE(path);
        try {
            platform::Read_Whole_File(path);
            ADD_FAILURE() << "no error";
        } catch (const platform::File_Error& error) {
            // rfind with position 0 can match only at the very start, so this checks that the
            // message begins with the path and a colon.
            EXPECT_EQ(std::string(error.what()).rfind(path + ": ", 0), 0u) << error.what();
        }
    }
}

// Target is an ordinary member that a test may point elsewhere before it calls Expect_Refused.
struct Files_Replace_File_Test : ::testing::Test {
    Temp_Folder Temp;
    std::string Target = Temp / "settings.ini";

    // Expects Replace_File to refuse, naming the target, and to leave the folder as it was.
    void Expect_Refused(const std::string& contents) {
        // Only names are compared, which catches temporary files. Tests that care about the old
        // contents read them back themselves.
        const auto before = Names_In(Temp.Path());
        try {
            platform::Replace_File(Target, contents);
            ADD_FAILURE() << "no error";
        } catch (const platform::File_Error& error) {
            EXPECT_EQ(std::string(error.what()).rfind(Target + ": ", 0), 0u) << error.what();
        }
        EXPECT_EQ(Names_In(Temp.Path()), before);
    }
};

TEST_F(Files_Replace_File_Test, RefusesReadOnlyTargetAndLeavesItAlone) {
    Temp.Write("settings.ini", "kept");
    // On POSIX a rename needs write permission for the folder, not for the file it replaces. A
    // read-only target would be replaced without complaint unless Replace_File checks for it.
    Set_Read_Only(Target, true);
    Expect_Refused("lost");
    EXPECT_EQ(Read_Bytes(Target), "kept");
    EXPECT_TRUE(platform::File_Is_Read_Only(Target));
}

TEST_F(Files_Replace_File_Test, ReplacesContentsWhole) {
    // Longer than what follows, so writing over the old bytes without cutting the file would leave
    // a tail.
    Temp.Write("settings.ini", "old contents that are longer than the new ones");
    platform::Replace_File(Target, "new");
    EXPECT_EQ(Read_Bytes(Target), "new");
    platform::Replace_File(Target, "");
    EXPECT_EQ(Read_Bytes(Target), "");
    EXPECT_EQ(Names_In(Temp.Path()), std::vector<std::string>{"settings.ini"});
}

TEST_F(Files_Replace_File_Test, FailedRenameLeavesNoTemporaryFile) {
    // A folder takes the target's place, and the file inside keeps it from being empty. A file
    // cannot be renamed over it, so the replacement has to fail and clean up.
    std::filesystem::create_directory(Target);
    Temp.Write("settings.ini/inside", "kept");
    Expect_Refused("lost");
    EXPECT_EQ(Read_Bytes(Target + "/inside"), "kept");
}

TEST_F(Files_Replace_File_Test, MissingFolderThrowsNamingTarget) {
    // The listing in Expect_Refused is still of Temp, so it also shows that the missing folder was
    // not created on the way.
    Target = Temp / "missing/settings.ini";
    Expect_Refused("lost");
}

TEST_F(Files_Replace_File_Test, UncommittedReplacementLeavesTheOldFileAndNoTrace) {
    Temp.Write("settings.ini", "old");
    {
        // Goes out of scope without Commit, as it would when an exception passes through a
        // half-finished write.
        platform::Replacement_File file(Target);
        file.Write("half of the new");
    }
    EXPECT_EQ(Read_Bytes(Target), "old");
    EXPECT_EQ(Names_In(Temp.Path()), std::vector<std::string>{"settings.ini"});
}

// POSIX lets a folder be opened for reading and fails only at the first read. Open_Regular_File
// has to notice it earlier, since it hands out the stream without reading.
TEST(Files_Regular_File_Test, FolderIsRefusedBeforeReading) {
    const Temp_Folder temp;
    std::filesystem::create_directory(temp / "folder");
    for (const auto& read :
         {+[](const std::string& p) { platform::Read_Whole_File(p); },
          +[](const std::string& p) { std::fclose(platform::Open_Regular_File(p)); }}) {
        try {
            read(temp / "folder");
            ADD_FAILURE() << "no error";
        } catch (const platform::File_Error& error) {
            EXPECT_EQ(error.Path(), temp / "folder");
            // Compared word for word, so a change of wording in the error breaks this test.
            EXPECT_EQ(error.Reason(), "Is a directory");
        }
    }
}

TEST(Files_Absolute_Path_Test, OnlyPathsFromTheRoot) {
    // A path starting with "./" or a folder name still depends on the current folder, and so does
    // the empty path.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"/", true},           {"/data/trip.osc", true}, {"trip.osc", false},
        {"./trip.osc", false}, {"data/trip.osc", false}, {"", false},
    };
    for (const auto& [path, absolute] : cases) {
        EXPECT_EQ(platform::Is_Absolute_Path(path), absolute) << path;
    }
}

}  // namespace
