#include "platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/File_Error.h"
#include "tests/support/Temp_Folder.h"

namespace {

using test_support::Read_Bytes;
using test_support::Temp_Folder;

mode_t Mode_Of(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return 0;
    }
    return info.st_mode & 07777;
}

void Set_Mode(const std::string& path, mode_t mode) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// Names in a folder, sorted, hidden ones included: what a failed write may leave behind.
std::vector<std::string> Names_In(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the test in another current folder and goes back afterwards.
struct Current_Folder_Change {
    explicit Current_Folder_Change(const std::string& folder)
        : Previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~Current_Folder_Change() { std::filesystem::current_path(Previous); }
    Current_Folder_Change(const Current_Folder_Change&) = delete;
    Current_Folder_Change& operator=(const Current_Folder_Change&) = delete;
    std::filesystem::path Previous;
};

// Sets the file-creation mask for one test.
struct Umask_Change {
    explicit Umask_Change(mode_t mask) : Previous(::umask(mask)) {}
    ~Umask_Change() { ::umask(Previous); }
    Umask_Change(const Umask_Change&) = delete;
    Umask_Change& operator=(const Umask_Change&) = delete;
    mode_t Previous;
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

TEST(Files_Size_Test, CountsBytesAndGivesMinusOneWhenUnreadable) {
    const Temp_Folder temp;
    std::filesystem::create_directory(temp / "sub");
    EXPECT_EQ(platform::File_Size(temp.Write("empty", "")), 0);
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
    EXPECT_EQ(platform::File_Size(path), size);
}

// A child process that takes a lock on a file and keeps it until it is destroyed.
struct Lock_Holder {
    enum class Kind { Flock_Exclusive, Flock_Shared, Fcntl_Write, Fcntl_Read, Fcntl_Part };

    Lock_Holder(const std::string& path, Kind kind) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        Child = ::fork();
        if (Child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const char answer = Take_Lock(path, kind) ? '1' : '0';
            (void)!::write(ready[1], &answer, 1);
            char ignored;
            // Returns at end of file, when the parent closes its end.
            while (::read(release[0], &ignored, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        Release_Fd = release[1];
        char answer = '0';
        Locked = ::read(ready[0], &answer, 1) == 1 && answer == '1';
        ::close(ready[0]);
    }
    ~Lock_Holder() { Release(); }
    Lock_Holder(const Lock_Holder&) = delete;
    Lock_Holder& operator=(const Lock_Holder&) = delete;

    // Lets the child end and waits for it, so its lock is gone afterwards.
    void Release() {
        if (Release_Fd >= 0) {
            ::close(Release_Fd);
            Release_Fd = -1;
        }
        if (Child > 0) {
            int status = 0;
            ::waitpid(Child, &status, 0);
            Child = -1;
        }
    }

    static bool Take_Lock(const std::string& path, Kind kind) {
        const int fd = ::open(path.c_str(), O_RDWR);
        if (fd < 0) {
            return false;
        }
        switch (kind) {
            case Kind::Flock_Exclusive:
                return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            case Kind::Flock_Shared:
                return ::flock(fd, LOCK_SH | LOCK_NB) == 0;
            case Kind::Fcntl_Write:
            case Kind::Fcntl_Read:
            case Kind::Fcntl_Part: {
                struct flock lock {};
                lock.l_type = kind == Kind::Fcntl_Read ? F_RDLCK : F_WRLCK;
                lock.l_whence = SEEK_SET;
                lock.l_start = kind == Kind::Fcntl_Part ? 2 : 0;
                lock.l_len = kind == Kind::Fcntl_Part ? 3 : 0;
                return ::fcntl(fd, F_SETLK, &lock) == 0;
            }
        }
        return false;
    }

    pid_t Child = -1;
    int Release_Fd = -1;
    bool Locked = false;
};

struct Files_Open_Elsewhere_Test : ::testing::Test {
    Temp_Folder Temp;
    std::string Table = Temp.Write("trip.csv", "1;2;3;4;5;6\r\n");
};

TEST_F(Files_Open_Elsewhere_Test, FreeFilesAndMissingOnesAreNotOpen) {
    EXPECT_FALSE(platform::File_Is_Open_Elsewhere(Table));
    EXPECT_FALSE(platform::File_Is_Open_Elsewhere(Temp / "missing.csv"));
    EXPECT_FALSE(platform::File_Is_Open_Elsewhere(Temp.Path()));
}

TEST_F(Files_Open_Elsewhere_Test, ReadOnlyFileCountsAsOpen) {
    Set_Mode(Table, 0444);
    EXPECT_TRUE(platform::File_Is_Read_Only(Table));
    EXPECT_TRUE(platform::File_Is_Open_Elsewhere(Table));
    Set_Mode(Table, 0644);
    EXPECT_FALSE(platform::File_Is_Read_Only(Table));
    EXPECT_FALSE(platform::File_Is_Open_Elsewhere(Table));
}

TEST_F(Files_Open_Elsewhere_Test, LockOfAnotherProcessCountsUntilItEnds) {
    using Kind = Lock_Holder::Kind;
    const std::vector<std::pair<Kind, const char*>> kinds = {
        {Kind::Flock_Exclusive, "flock exclusive"},
        {Kind::Flock_Shared, "flock shared"},
        {Kind::Fcntl_Write, "fcntl write"},
        {Kind::Fcntl_Read, "fcntl read"},
        {Kind::Fcntl_Part, "fcntl write on a byte range"},
    };
    for (const auto& [kind, name] : kinds) {
        SCOPED_TRACE(name);
        Lock_Holder holder(Table, kind);
        ASSERT_TRUE(holder.Locked);
        EXPECT_TRUE(platform::File_Is_Open_Elsewhere(Table));
        holder.Release();
        EXPECT_FALSE(platform::File_Is_Open_Elsewhere(Table));
    }
}

TEST_F(Files_Open_Elsewhere_Test, OfficeLockFileBesideItCounts) {
    Temp.Write(".~lock.other.csv#", "");
    EXPECT_FALSE(platform::File_Is_Open_Elsewhere(Table));
    Temp.Write(".~lock.trip.csv#", "user,host\n");
    EXPECT_TRUE(platform::File_Is_Open_Elsewhere(Table));

    // A bare name looks beside it in the current folder.
    const Current_Folder_Change change(Temp.Path());
    EXPECT_TRUE(platform::File_Is_Open_Elsewhere("trip.csv"));
}

TEST(Files_List_Folder_Test, MatchesWildcardsAndFlagsFolders) {
    const Temp_Folder temp;
    for (const char* name : {"a.osc", "b.osc.bak", "c.csv", "d.csv", "trip.osc", ".hidden.osc"}) {
        temp.Write(name, "");
    }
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
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.Expected);
    }
}

TEST(Files_List_Folder_Test, MissingFolderGivesNothing) {
    const Temp_Folder temp;
    EXPECT_TRUE(platform::List_Folder(temp / "missing", "*").empty());
}

TEST(Files_List_Folder_Test, EmptyFolderMeansTheCurrentOne) {
    const Temp_Folder temp;
    temp.Write("file", "");
    // A name that also exists at the root must still be judged here.
    std::filesystem::create_directory(temp / "sub");
    temp.Write("tmp", "");
    const Current_Folder_Change change(temp.Path());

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

TEST(Files_Executable_Path_Test, NamesThisRunningProgram) {
    const std::string path = platform::Executable_Path();
    EXPECT_TRUE(platform::Is_Absolute_Path(path));
    EXPECT_TRUE(platform::File_Exists(path));
}

TEST(Files_Read_Whole_File_Test, GivesEveryByte) {
    const Temp_Folder temp;
    // Larger than one read, with NULs and both line ends.
    std::string bytes;
    for (int i = 0; i < 200000; ++i) {
        bytes.push_back(static_cast<char>(i % 251));
    }
    bytes += "\r\n\n\r";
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
            EXPECT_EQ(std::string(error.what()).rfind(path + ": ", 0), 0u) << error.what();
        }
    }
}

struct Files_Replace_File_Test : ::testing::Test {
    Temp_Folder Temp;
    std::string Target = Temp / "settings.ini";

    // Expects Replace_File to refuse, naming the target, and to leave the folder as it was.
    void Expect_Refused(const std::string& contents) {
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

TEST_F(Files_Replace_File_Test, CreatesNewFileWithUsualPermissions) {
    const Umask_Change mask(027);
    platform::Replace_File(Target, "a\r\nb\r\n");
    EXPECT_EQ(Read_Bytes(Target), "a\r\nb\r\n");
    EXPECT_EQ(Mode_Of(Target), 0640u);
    EXPECT_EQ(Names_In(Temp.Path()), std::vector<std::string>{"settings.ini"});
}

TEST_F(Files_Replace_File_Test, ReplacesContentsAndKeepsPermissions) {
    Temp.Write("settings.ini", "old contents that are longer than the new ones");
    Set_Mode(Target, 0604);
    platform::Replace_File(Target, "new");
    EXPECT_EQ(Read_Bytes(Target), "new");
    EXPECT_EQ(Mode_Of(Target), 0604u);

    platform::Replace_File(Target, "");
    EXPECT_EQ(Read_Bytes(Target), "");
    EXPECT_EQ(Names_In(Temp.Path()), std::vector<std::string>{"settings.ini"});
}

TEST_F(Files_Replace_File_Test, RefusesReadOnlyTargetAndLeavesItAlone) {
    Temp.Write("settings.ini", "kept");
    Set_Mode(Target, 0444);
    Expect_Refused("lost");
    EXPECT_EQ(Read_Bytes(Target), "kept");
    EXPECT_EQ(Mode_Of(Target), 0444u);
}

TEST_F(Files_Replace_File_Test, FailedRenameLeavesNoTemporaryFile) {
    std::filesystem::create_directory(Target);
    Temp.Write("settings.ini/inside", "kept");
    Expect_Refused("lost");
    EXPECT_EQ(Read_Bytes(Target + "/inside"), "kept");
}

TEST_F(Files_Replace_File_Test, MissingFolderThrowsNamingTarget) {
    Target = Temp / "missing/settings.ini";
    Expect_Refused("lost");
}

TEST_F(Files_Replace_File_Test, UncommittedReplacementLeavesTheOldFileAndNoTrace) {
    Temp.Write("settings.ini", "old");
    {
        platform::Replacement_File file(Target);
        file.Write("half of the new");
    }
    EXPECT_EQ(Read_Bytes(Target), "old");
    EXPECT_EQ(Names_In(Temp.Path()), std::vector<std::string>{"settings.ini"});
}

// A library that writes by file name rewrites the handed-over temporary file: its contents
// and the old file's permissions arrive at the target on Commit; without Commit, nothing.
TEST_F(Files_Replace_File_Test, HandedOverTemporaryIsWrittenByName) {
    Temp.Write("settings.ini", "old");
    Set_Mode(Target, 0604);
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "dropped");
        platform::Replacement_File file(Target);
        const std::string temporary = file.Hand_Over_Temporary();
        EXPECT_NE(temporary, Target);
        std::FILE* by_name = std::fopen(temporary.c_str(), "wb");
        ASSERT_NE(by_name, nullptr);
        std::fputs("written by name", by_name);
        std::fclose(by_name);
        if (commit) {
            file.Commit();
            EXPECT_EQ(Read_Bytes(Target), "written by name");
        }
    }
    EXPECT_EQ(Mode_Of(Target), 0604u);
    EXPECT_EQ(Names_In(Temp.Path()), std::vector<std::string>{"settings.ini"});
}

// A shared settings file reached through a link: the target gets the new contents and the link
// stays a link, whether it is relative, absolute or points at a file not made yet.
TEST_F(Files_Replace_File_Test, ReplacesTheTargetOfALinkAndKeepsTheLink) {
    std::filesystem::create_directory(Temp / "shared");
    const std::string shared = Temp.Write("shared/settings.ini", "old");
    struct Case {
        std::string Link;
        std::string Points_To;
        std::string Target;
    };
    const std::vector<Case> cases = {
        {Temp / "relative.ini", "shared/settings.ini", shared},
        {Temp / "absolute.ini", shared, shared},
        {Temp / "chain.ini", "relative.ini", shared},
        {Temp / "dangling.ini", "shared/new.ini", Temp / "shared/new.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Link);
        ASSERT_EQ(::symlink(c.Points_To.c_str(), c.Link.c_str()), 0);
        platform::Replace_File(c.Link, "new " + c.Link);
        EXPECT_TRUE(std::filesystem::is_symlink(c.Link));
        EXPECT_EQ(Read_Bytes(c.Target), "new " + c.Link);
        platform::Copy_File(Temp.Write("copied", "copy"), c.Link);
        EXPECT_TRUE(std::filesystem::is_symlink(c.Link));
        EXPECT_EQ(Read_Bytes(c.Target), "copy");
    }
    EXPECT_EQ(Names_In(Temp / "shared"), (std::vector<std::string>{"new.ini", "settings.ini"}));
}

// Past the file size limit a write fails with a message instead of ending the program by
// SIGXFSZ, and the old file stays whole.
TEST_F(Files_Replace_File_Test, FileSizeLimitIsAnErrorAndKeepsTheOldFile) {
    Temp.Write("settings.ini", "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        platform::Report_Writes_Past_Size_Limit();
        try {
            platform::Replace_File(Target, std::string(5000, 'x'));
        } catch (const platform::File_Error& error) {
            ::_exit(error.Path() == Target && error.Reason() == "File too large" ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read_Bytes(Target), "old");
    EXPECT_EQ(Names_In(Temp.Path()), std::vector<std::string>{"settings.ini"});
}

// Pipes and devices would block a reader or never end; a folder is no file.
TEST(Files_Regular_File_Test, WhatIsNoRegularFileIsRefusedBeforeReading) {
    const Temp_Folder temp;
    ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("pipe", (temp / "link").c_str()), 0);
    std::filesystem::create_directory(temp / "folder");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {temp / "pipe", "not a regular file"},
        {temp / "link", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {temp / "folder", "Is a directory"},
        {temp / "missing", "No such file or directory"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        for (const auto& read :
             {+[](const std::string& p) { platform::Read_Whole_File(p); },
              +[](const std::string& p) { std::fclose(platform::Open_Regular_File(p)); }}) {
            try {
                read(path);
                ADD_FAILURE() << "no error";
            } catch (const platform::File_Error& error) {
                EXPECT_EQ(error.Path(), path);
                EXPECT_EQ(error.Reason(), reason);
            }
        }
    }
    EXPECT_EQ(platform::File_Size(temp / "pipe"), 0);  // looked at without opening it
}

// Names match as on Windows: any letter case, the exact spelling first.
TEST(Files_Letter_Case_Test, FindsFilesAndFoldersInAnyCaseExactFirst) {
    const Temp_Folder temp;
    std::filesystem::create_directory(temp / "Data");
    temp.Write("Data/TRIP.CFG", "upper");
    temp.Write("Data/Both.ini", "mixed");
    temp.Write("Data/both.ini", "lower");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {temp / "data/trip.cfg", temp / "Data/TRIP.CFG"},
        {temp / "DATA/Trip.Cfg", temp / "Data/TRIP.CFG"},
        {temp / "Data/both.ini", temp / "Data/both.ini"},
        {temp / "Data/Both.ini", temp / "Data/Both.ini"},
        {temp / "data/missing.cfg", temp / "data/missing.cfg"},
        {temp / "data/", temp / "Data/"},
    };
    for (const auto& [given, actual] : cases) {
        EXPECT_EQ(platform::Actual_Path(given), actual) << given;
    }
    EXPECT_TRUE(platform::File_Exists(temp / "data/trip.cfg"));
    EXPECT_TRUE(platform::Folder_Exists(temp / "DATA"));
    EXPECT_EQ(platform::File_Size(temp / "data/trip.cfg"), 5);
    EXPECT_EQ(platform::Read_Whole_File(temp / "data/Trip.cfg"), "upper");

    // Writing under another spelling replaces the file there is, as Windows does.
    platform::Replace_File(temp / "data/trip.cfg", "new");
    EXPECT_EQ(Read_Bytes(temp / "Data/TRIP.CFG"), "new");
    platform::Create_Folder(temp / "DATA");
    EXPECT_EQ(Names_In(temp.Path()), std::vector<std::string>{"Data"});
    EXPECT_EQ(Names_In(temp / "Data"),
              (std::vector<std::string>{"Both.ini", "TRIP.CFG", "both.ini"}));

    std::vector<std::string> listed;
    for (const auto& entry : platform::List_Folder(temp / "data", "*.CFG")) {
        listed.push_back(entry.Name);
    }
    EXPECT_EQ(listed, std::vector<std::string>{"TRIP.CFG"});
}

TEST(Files_Absolute_Path_Test, OnlyPathsFromTheRoot) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"/", true},           {"/data/trip.osc", true}, {"trip.osc", false},
        {"./trip.osc", false}, {"data/trip.osc", false}, {"", false},
    };
    for (const auto& [path, absolute] : cases) {
        EXPECT_EQ(platform::Is_Absolute_Path(path), absolute) << path;
    }
}

}  // namespace
