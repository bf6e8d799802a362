// What files do on POSIX systems: permission bits, the file-creation mask, locks of other
// processes, links, pipes and devices, the file size limit, names in any letter case on a file
// system that tells them apart.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/File_Error.h"
#include "platform/Files.h"
#include "tests/support/Temp_Folder.h"

namespace {

using test_support::Names_In;
using test_support::Read_Bytes;
using test_support::Temp_Folder;

// Follows links, so a link reports the mode of its target. The mask 07777 drops the file type bits
// and keeps the permission, setuid, setgid and sticky bits. A failed stat gives 0, which matches
// none of the modes expected below, so a missing file fails the comparison.
mode_t Mode_Of(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return 0;
    }
    return info.st_mode & 07777;
}

// A failed ASSERT_EQ leaves this helper but not the test that called it. The test goes on with the
// old mode and its later checks fail too.
void Set_Mode(const std::string& path, mode_t mode) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// Sets the file-creation mask for one test.
struct Umask_Change {
    // umask sets the new mask and returns the old one, so a single call both changes and saves it.
    // The mask belongs to the whole process, hence the need to put it back.
    explicit Umask_Change(mode_t mask) : Previous(::umask(mask)) {}
    ~Umask_Change() { ::umask(Previous); }
    // A copy would restore the mask when it is destroyed, while the original is still meant to
    // hold it.
    Umask_Change(const Umask_Change&) = delete;
    Umask_Change& operator=(const Umask_Change&) = delete;
    mode_t Previous;
};

// A child process that takes a lock on a file and keeps it until it is destroyed.
struct Lock_Holder {
    // flock and fcntl locks are separate mechanisms, and on Linux a local file can carry one
    // without the other noticing. A check that asks for one family would miss the other, so both
    // are covered.
    enum class Kind { Flock_Exclusive, Flock_Shared, Fcntl_Write, Fcntl_Read, Fcntl_Part };

    // Works with two pipes. The child sends one byte through ready once it has tried the lock, and
    // the parent waits for that byte, so Locked is settled when the constructor returns. Nothing
    // is ever sent through release: closing its write end is the signal to end.
    Lock_Holder(const std::string& path, Kind kind) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        // A separate process is needed because fcntl locks never conflict within the process that
        // owns them. If fork fails, Child is -1 and the parent's path runs: no writer is left on
        // ready, read returns 0 and Locked stays false.
        Child = ::fork();
        if (Child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            // The descriptor opened in Take_Lock is not closed there, so the lock lasts until this
            // child exits.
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
        // The parent keeps this end open for as long as the lock is wanted.
        Release_Fd = release[1];
        char answer = '0';
        // A child that died before answering gives end of file, a count of 0, which counts as not
        // locked.
        Locked = ::read(ready[0], &answer, 1) == 1 && answer == '1';
        ::close(ready[0]);
    }
    ~Lock_Holder() { Release(); }
    Lock_Holder(const Lock_Holder&) = delete;
    Lock_Holder& operator=(const Lock_Holder&) = delete;

    // Lets the child end and waits for it, so its lock is gone afterwards.
    void Release() {
        // Both members are reset once used, so the destructor finds nothing left to do after a
        // test has called Release itself.
        if (Release_Fd >= 0) {
            ::close(Release_Fd);
            Release_Fd = -1;
        }
        // The check also keeps -1 away from waitpid, which would take it to mean any child of this
        // process.
        if (Child > 0) {
            int status = 0;
            ::waitpid(Child, &status, 0);
            Child = -1;
        }
    }

    // Runs in the child. Each request is non-blocking: a lock that cannot be had gives false at
    // once, where a waiting call would leave the parent stuck reading its answer.
    static bool Take_Lock(const std::string& path, Kind kind) {
        // Opened for both directions because a write lock through fcntl needs a writable
        // descriptor and a read lock a readable one.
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
                // A length of 0 reaches to the end of the file however far it grows. The partial
                // lock starts at 2 with length 3, so it covers bytes 2 to 4 of the 13 byte table
                // and leaves byte 0 free.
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

// Members are built in the order written, so Temp must stay above Table, whose initial value uses
// it.
struct Files_Posix_Open_Elsewhere_Test : ::testing::Test {
    Temp_Folder Temp;
    std::string Table = Temp.Write("trip.csv", "1;2;3;4;5;6\r\n");
};

TEST_F(Files_Posix_Open_Elsewhere_Test, LockOfAnotherProcessCountsUntilItEnds) {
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
        // Built inside the loop, so the child of one kind has ended before the next kind is tried.
        Lock_Holder holder(Table, kind);
        // Stops here if the lock was not obtained, as the next check would then blame the wrong
        // code.
        ASSERT_TRUE(holder.Locked);
        EXPECT_TRUE(platform::File_Is_Open_Elsewhere(Table));
        holder.Release();
        EXPECT_FALSE(platform::File_Is_Open_Elsewhere(Table));
    }
}

struct Files_Posix_Replace_File_Test : ::testing::Test {
    Temp_Folder Temp;
    // Just a path at this point. Tests that need an existing file write it themselves.
    std::string Target = Temp / "settings.ini";
};

TEST_F(Files_Posix_Replace_File_Test, CreatesNewFileWithUsualPermissions) {
    // New files usually ask for 0666, and 0666 without the bits of 027 leaves 0640. A temporary
    // file's private 0600 carried over to the target would fail the check below.
    const Umask_Change mask(027);
    platform::Replace_File(Target, "a\r\nb\r\n");
    EXPECT_EQ(Read_Bytes(Target), "a\r\nb\r\n");
    EXPECT_EQ(Mode_Of(Target), 0640u);
    // The folder holds nothing but the target, so no temporary file was left behind.
    EXPECT_EQ(Names_In(Temp.Path()), std::vector<std::string>{"settings.ini"});
}

TEST_F(Files_Posix_Replace_File_Test, ReplacesContentsAndKeepsPermissions) {
    Temp.Write("settings.ini", "old contents that are longer than the new ones");
    // Others may read but the group may not, a mode the usual masks do not produce. It can
    // therefore only come from the old file.
    Set_Mode(Target, 0604);
    platform::Replace_File(Target, "new");
    EXPECT_EQ(Read_Bytes(Target), "new");
    EXPECT_EQ(Mode_Of(Target), 0604u);

    platform::Replace_File(Target, "");
    EXPECT_EQ(Read_Bytes(Target), "");
    EXPECT_EQ(Names_In(Temp.Path()), std::vector<std::string>{"settings.ini"});
}

// A shared settings file reached through a link: the target gets the new contents and the link
// stays a link, whether it is relative, absolute or points at a file not made yet.
TEST_F(Files_Posix_Replace_File_Test, ReplacesTheTargetOfALinkAndKeepsTheLink) {
    std::filesystem::create_directory(Temp / "shared");
    const std::string shared = Temp.Write("shared/settings.ini", "old");
    struct Case {
        std::string Link;
        std::string Points_To;
        std::string Target;
    };
    // The order matters: chain.ini points at relative.ini, which the first round creates. Relative
    // targets are resolved from the folder of the link, here Temp.
    const std::vector<Case> cases = {
        {Temp / "relative.ini", "shared/settings.ini", shared},
        {Temp / "absolute.ini", shared, shared},
        {Temp / "chain.ini", "relative.ini", shared},
        {Temp / "dangling.ini", "shared/new.ini", Temp / "shared/new.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Link);
        ASSERT_EQ(::symlink(c.Points_To.c_str(), c.Link.c_str()), 0);
        // The link's own path is part of the contents, so bytes left by an earlier round cannot
        // pass for this one's.
        platform::Replace_File(c.Link, "new " + c.Link);
        EXPECT_TRUE(std::filesystem::is_symlink(c.Link));
        EXPECT_EQ(Read_Bytes(c.Target), "new " + c.Link);
        platform::Copy_File(Temp.Write("copied", "copy"), c.Link);
        EXPECT_TRUE(std::filesystem::is_symlink(c.Link));
        EXPECT_EQ(Read_Bytes(c.Target), "copy");
    }
    // Temporary files would also show here, in the folder where the targets live.
    EXPECT_EQ(Names_In(Temp / "shared"), (std::vector<std::string>{"new.ini", "settings.ini"}));
}

// Past the file size limit a write fails with a message instead of ending the program by
// SIGXFSZ, and the old file stays whole.
TEST_F(Files_Posix_Replace_File_Test, FileSizeLimitIsAnErrorAndKeepsTheOldFile) {
    Temp.Write("settings.ini", "old");
    // The limit applies to a whole process, and a lowered hard limit cannot be raised again
    // without privileges. A child takes it so that later tests can still write.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Has to come before the write, since the default action of SIGXFSZ ends the process.
        platform::Report_Writes_Past_Size_Limit();
        // The exit status carries the result: 0 for the expected error, 2 for a File_Error with
        // another path or reason, 1 for no error. Leaving by _exit skips destructors, so the child
        // does not clean up the folder the parent still uses.
        try {
            platform::Replace_File(Target, std::string(5000, 'x'));
        } catch (const platform::File_Error& error) {
            ::_exit(error.Path() == Target && error.Reason() == "File too large" ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit status is meaningful only after a normal exit, so a death by signal is reported first.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read_Bytes(Target), "old");
    EXPECT_EQ(Names_In(Temp.Path()), std::vector<std::string>{"settings.ini"});
}

// Pipes and devices would block a reader or never end; a folder is no file.
TEST(Files_Regular_File_Test, WhatIsNoRegularFileIsRefusedBeforeReading) {
    const Temp_Folder temp;
    // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang
    // the test.
    ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("pipe", (temp / "link").c_str()), 0);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {temp / "pipe", "not a regular file"},
        {temp / "link", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {temp / "missing", "No such file or directory"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        // The plus sign turns each lambda into a plain function pointer. Two lambdas have
        // different types and could not share one list otherwise.
        for (const auto& read :
             {+[](const std::string& p) { platform::Read_Whole_File(p); },
              +[](const std::string& p) { std::fclose(platform::Open_Regular_File(p)); }}) {
            try {
                read(path);
                ADD_FAILURE() << "no error";
            } catch (const platform::File_Error& error) {
                // The error names the path as it was given, so for the link it is the link and not
                // the pipe.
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
    // These two names differ only in case, so the test needs a file system that keeps them apart.
    temp.Write("Data/Both.ini", "mixed");
    temp.Write("Data/both.ini", "lower");
    // A path with no match comes back unchanged, including the folder part: "data/missing.cfg"
    // does not become "Data/missing.cfg". A trailing separator is kept.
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
    // Finds the existing Data folder and adds no second one beside it.
    platform::Create_Folder(temp / "DATA");
    EXPECT_EQ(Names_In(temp.Path()), std::vector<std::string>{"Data"});
    // Byte order puts capitals first: B is 0x42, T is 0x54 and b is 0x62.
    EXPECT_EQ(Names_In(temp / "Data"),
              (std::vector<std::string>{"Both.ini", "TRIP.CFG", "both.ini"}));

    std::vector<std::string> listed;
    // The folder is found under another spelling, while the entries carry their names as stored.
    for (const auto& entry : platform::List_Folder(temp / "data", "*.CFG")) {
        listed.push_back(entry.Name);
    }
    EXPECT_EQ(listed, std::vector<std::string>{"TRIP.CFG"});
}

}  // namespace
