/*
 * Loads slots from Install.ini and Application.ini and exchanges an installed executable for an
 * archived one, on real files but with scripted processes. Slots sets only the folders and the
 * process double, so a test writes its ini files before it loads. Loading fills App_Data, then
 * Open_App_History makes the history folders and reads or writes Application.ini; Set_Version
 * builds on both. Switching does these steps in SetUp, with slot 1 ready for a change of version.
 * Results are judged by the bytes on disk, the slot's record, the reported problems and what the
 * double recorded as ended, started or opened.
 */
#include "manager/core/Slot_Operations.h"
#include "manager/core/Slot_Records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "manager/view/App_Panel.h"
#include "platform/Code_Page.h"
#include "platform/Files.h"
#include "tests/manager/support/Manager_Fixture.h"

namespace manager {
namespace {

using test_support::Native;
using test_support::Read_Bytes;
using test_support::Scripted_Processes;
using test_support::Suite;

class Slots : public ::testing::Test {
  protected:
    void SetUp() override {
        // State gets the address of the fixture's own double, so a test can script and inspect the
        // same object that the slot operations use.
        State.Processes = &Processes;
        State.Base_Dir = Tools.Base();
        // The folder ends with a separator, as the folders in the state do once a slot is opened;
        // file names are appended to them directly.
        State.Program_Dir = Native(Tools.Manager_Folder() + "/");
    }

    Suite Tools;
    Scripted_Processes Processes;
    // Declared after Processes, so it is destroyed first and its pointer never outlives the
    // double.
    Manager_State State;
};

#ifndef _WIN32
// An Install.ini saved as UTF-16 (an editor's "Unicode") may name folders in any script: they
// reach the file system as its names are, UTF-8, not through the single-byte code page.
TEST_F(Slots, UTF16InstallIniNamesFoldersInAnyScript) {
    // The name is written as escaped UTF-8 bytes, so the test does not depend on the encoding of
    // this source file.
    const std::string service = Tools.Folder / "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB2\xD0\xB8\xD1\x81";
    std::filesystem::create_directories(service + "/Tool");
    Tools.Folder.Write("\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB2\xD0\xB8\xD1\x81/Tool/Tool.exe", "exe");
    // The two leading bytes are the little-endian byte order mark of UTF-16; the text behind it is
    // converted to match, folder name included.
    Tools.Write_Install("\xFF\xFE" + platform::UTF8_To_UTF16LE("[APP_1]\r\nDir=" + service +
                                                               "\r\nName=Tool\r\nVer=1.04\r\n"));
    Load_App_Install(State, 1);
    // The name must come back as the very UTF-8 bytes that went in; a detour through a single-byte
    // code page would lose characters or change their bytes.
    EXPECT_EQ(State.App_Data[1].Dir, service);
    EXPECT_TRUE(State.App_Data[1].Installed);
    ASSERT_TRUE(Open_App_History(State, 1));
    EXPECT_TRUE(std::filesystem::exists(service + "/Tool/History/Application/Application.ini"));
}
#endif

// Loading marks a slot as installed only if it has a section, a name and an executable at
// Dir/Name/Name.exe. It makes no folder for a slot that fails this, which the check on Ghost at
// the end confirms.
TEST_F(Slots, InstallIniGivesInstalledSlotsOnly) {
    Tools.Add_Application("Tool");
    // Slot 4 is written with lower-case section and keys, blanks around the name and no version.
    // The blanks must be trimmed, or the executable would not be found, and the missing version
    // must not keep the slot from being installed.
    Tools.Write_Install(Tools.Install_Section(0, "Tool", "1.00", "01.01.2012") +
                        Tools.Install_Section(1, "Tool", "1.04", "31.05.2012") +
                        Tools.Install_Section(3, "Ghost", "1.00", "01.01.2012") +
                        "[app_4]\r\nname = Tool \r\ndir=" + Tools.Folder.Path() + "\r\n");
    Load_All_Apps(State);
    EXPECT_TRUE(State.App_Data[0].Installed);
    EXPECT_TRUE(State.App_Data[1].Installed);
    EXPECT_FALSE(State.App_Data[2].Installed);  // no section
    EXPECT_FALSE(State.App_Data[3].Installed);  // named, but no executable
    EXPECT_TRUE(State.App_Data[4].Installed);   // sections and keys without regard to case
    EXPECT_EQ(State.App_Data[4].Ver, "");
    // Right after loading, Dir is still the folder named in Install.ini. Open_App_History later
    // makes it the application's own folder, so code that reads Dir must know which of the two
    // steps came last.
    EXPECT_EQ(State.App_Data[1].Dir, Tools.Folder.Path());
    Count_Apps(State);
    EXPECT_EQ(State.App_Count, 2);  // slot 0 never counts
    EXPECT_FALSE(platform::Folder_Exists(Tools.App_Folder("Ghost")));
}

// A missing Install.ini is a normal case: loading and counting go through and the count is 0.
TEST_F(Slots, WithoutInstallIniNothingIsInstalled) {
    Load_All_Apps(State);
    Count_Apps(State);
    EXPECT_EQ(State.App_Count, 0);
}

// With no Application.ini present, opening writes one from the values that Install.ini gave the
// slot, and makes both history folders.
TEST_F(Slots, OpeningMakesTheHistoryAndWritesApplicationIni) {
    Tools.Add_Application("Tool");
    Tools.Write_Install(Tools.Install_Section(1, "Tool", "1.04", "31.05.2012"));
    Load_App_Install(State, 1);
    Open_App_History(State, 1);
    const auto& slot = State.App_Data[1];
    const std::string app = Native(Tools.App_Folder("Tool") + "/");
    // Opening has moved Dir from the suite folder down into Tool and added the separator; the two
    // history paths are built on this new value.
    EXPECT_EQ(slot.Dir, app);
    EXPECT_EQ(slot.History_App_Dir, Native(app + "History/Application/"));
    EXPECT_EQ(slot.History_Rec_Dir, Native(app + "History/Recovery/"));
    EXPECT_TRUE(platform::Folder_Exists(app + "History/Recovery"));
    // The bytes are compared as a whole, so the order of the keys and the CR LF line ends are part
    // of what is checked.
    EXPECT_EQ(Read_Bytes(slot.History_App_Dir + "Application.ini"),
              "[Application]\r\nName=Tool\r\nVer=1.04\r\nDate=31.05.2012\r\n");
}

TEST_F(Slots, ExistingApplicationIniOverridesInstallIni) {
    Tools.Add_Application("Tool");
    Tools.Write_Install(Tools.Install_Section(1, "Tool", "1.04", "31.05.2012"));
    std::filesystem::create_directories(Tools.App_Folder("Tool") + "/History/Application");
    Tools.Folder.Write("Tool/History/Application/Application.ini",
                       "[Application]\r\nVer=2.00\r\nDate=01.01.2020\r\n");
    Load_App_Install(State, 1);
    Open_App_History(State, 1);
    EXPECT_EQ(State.App_Data[1].Name, "");  // a missing key leaves the field empty
    EXPECT_EQ(State.App_Data[1].Ver, "2.00");
    EXPECT_EQ(State.App_Data[1].Date, "01.01.2020");
}

TEST_F(Slots, CurrentAppComesFromItsOwnFolderFirst) {
    // The given application folder holds its Application.ini: Dir is the folder above it.
    Tools.Add_Application("Tool");
    std::filesystem::create_directories(Tools.App_Folder("Tool") + "/History/Application");
    Tools.Folder.Write("Tool/History/Application/Application.ini",
                       "[Application]\r\nName=Tool\r\nVer=1.10\r\nDate=10.10.2010\r\n");
    // Install.ini gives slot 2 another application on purpose: version 1.10 rather than 9.99 then
    // shows which file was used.
    Tools.Write_Install(Tools.Install_Section(2, "Other", "9.99", "09.09.2009"));
    State.App_Select = 2;
    State.Program_Dir = Native(Tools.App_Folder("Tool") + "/");
    Load_Current_App(State);
    EXPECT_EQ(State.App_Select, 2);
    // Unlike after Load_App_Install, Dir is the application's own folder here without a call of
    // Open_App_History.
    EXPECT_EQ(State.App_Data[2].Dir, Native(Tools.App_Folder("Tool") + "/"));
    EXPECT_EQ(State.App_Data[2].Ver, "1.10");
    EXPECT_TRUE(State.App_Data[2].Installed);
}

// The first round has no Install.ini at all, the second one whose slot has an empty name. Both
// must end with selection 0, the value for no slot.
TEST_F(Slots, CurrentAppWithoutANameSelectsNothing) {
    for (const std::string& install : {std::string(), std::string("[APP_2]\r\nName=\r\n")}) {
        if (!install.empty()) {
            Tools.Write_Install(install);
        }
        // Set anew in each round, since Load_Current_App resets the selection to 0 when it finds
        // no name.
        State.App_Select = 2;
        Load_Current_App(State);
        EXPECT_EQ(State.App_Select, 0);
        EXPECT_FALSE(State.App_Data[2].Installed);
    }
}

// "Name=.." would make the suite folder the application folder, "Name=a/b" reach into another
// folder: such slots are not installed, and the reason is reported.
TEST_F(Slots, NamesThatLeaveTheirFolderAreNotInstalled) {
    Tools.Folder.Write("..exe", "");  // what Manager/../..exe finds
    // With the name a/b, the pattern Dir/Name/Name.exe leads to a/b/a/b.exe. That file exists
    // here, so a missing executable cannot be the reason why slot 2 is refused.
    std::filesystem::create_directories(Tools.Folder / "a/b/a");
    Tools.Folder.Write("a/b/a/b.exe", "");
    Tools.Write_Install("[APP_1]\r\nDir=" + Tools.Manager_Folder() + "\r\nName=..\r\n" +
                        "[APP_2]\r\nDir=" + Tools.Folder.Path() + "\r\nName=a/b\r\n");
    Load_All_Apps(State);
    EXPECT_FALSE(State.App_Data[1].Installed);
    EXPECT_FALSE(State.App_Data[2].Installed);
    // Each refused slot adds one problem, in the order of the slots.
    ASSERT_EQ(State.Start_Problems.size(), 2u);
    EXPECT_NE(Worded(State.Start_Problems[0]).find("[APP_1]: \"Name\" is not a bare file name"),
              std::string::npos);

    // The same holds for the name an "Application.ini" gives.
    std::filesystem::create_directories(Tools.Folder / "Tool/History/Application");
    // Seen from Tool, this name leads to the neighbouring Manager folder, so accepting it would
    // open a history outside the application.
    Tools.Folder.Write("Tool/History/Application/Application.ini",
                       "[Application]\r\nName=../Manager\r\n");
    State.Program_Dir = Native(Tools.App_Folder("Tool") + "/");
    State.App_Select = 3;
    Load_Current_App(State);
    EXPECT_EQ(State.App_Select, 0);
    // Problems add up over several loads: two from Load_All_Apps and one from Load_Current_App.
    EXPECT_EQ(State.Start_Problems.size(), 3u);
    // The name must be refused before any folder is made from it, so no History may appear in the
    // suite folder or in Manager.
    EXPECT_FALSE(std::filesystem::exists(Tools.Folder / "History"));
    EXPECT_FALSE(std::filesystem::exists(Tools.Folder / "Manager/History"));
}

// A relative "Dir" is the manager's folder's, not the shell's current folder's.
TEST_F(Slots, RelativeInstallFolderIsTakenFromTheManagersFolder) {
    Tools.Add_Application("Tool");
    // From the Manager folder, ".." is the suite folder, where Tool/Tool.exe lies. Taken from the
    // test's working folder it would lead elsewhere, and the slot would not be installed.
    Tools.Write_Install("[APP_1]\r\nDir=..\r\nName=Tool\r\n");
    Load_App_Install(State, 1);
    EXPECT_TRUE(State.App_Data[1].Installed);
    ASSERT_TRUE(Open_App_History(State, 1));
    EXPECT_TRUE(std::filesystem::exists(Tools.Folder / "Tool/History/Application/Application.ini"));
}

// Gives each test Tool 1.04 installed and selected in slot 1 and 1.05 in the archive; the two
// files differ in content, so reading the executable tells which version is in place. Together the
// tests fix the order inside Set_Version: the lock and the chosen archive are checked while the
// program still runs, then it is stopped, then the installed version is archived, and only then is
// the executable replaced. Once the program has been ended, a failure starts the old version
// again.
class Switching : public Slots {
  protected:
    void SetUp() override {
        // Must come first: the loading below needs the folders and processes that the base fixture
        // puts into State.
        Slots::SetUp();
        Tools.Add_Application("Tool", "installed 1.04");
        Tools.Write_Install(Tools.Install_Section(1, "Tool", "1.04", "31.05.2012"));
        Load_App_Install(State, 1);
        Open_App_History(State, 1);
        State.App_Select = 1;
        // An archive is identified by its file name alone: name, version and date with blanks
        // between them. Set_Version called with 1.05 and the date used in Set() therefore leads to
        // this file.
        Archive = Tools.Folder.Write("Tool/History/Application/Tool 1.05 01.06.2012.exe",
                                     "archived 1.05");
    }

    // Set with version 1.05 of 01.06.2012 chosen, as the window does it: the operation, then
    // the labels.
    Operation_Result Set() {
        const Operation_Result result = Set_Version(State, State.App_Select, "1.05", "01.06.2012");
        if (result.Done) {
            Show_Installed_Version(State);
        }
        return result;
    }

    // Built from the suite and not from State, so the checks on the executable do not depend on
    // the record that the operation changes.
    std::string Executable() const { return Native(Tools.App_Folder("Tool") + "/Tool.exe"); }
    std::string Application_Ini() const {
        return Read_Bytes(State.App_Data[1].History_App_Dir + "Application.ini");
    }

    std::string Archive;
};

// The operation alone, on a copy of the suite with no window state: the files and the slot's
// record change, nothing else is needed.
TEST_F(Switching, SetVersionWorksOnTheSuiteAlone) {
    Processes.Running = {{11, "Tool.exe", {}}};
    // The qualified name is needed because Suite alone means the test helper here. The copy has
    // its own slot records but shares the files on disk and the process double with State.
    manager::Suite suite = State;
    const Operation_Result result = Set_Version(suite, 1, "1.05", "01.06.2012");
    ASSERT_TRUE(result.Done) << (result.Problems.empty() ? "" : Worded(result.Problems.front()));
    EXPECT_TRUE(result.Was_Running);
    EXPECT_EQ(Read_Bytes(Executable()), "archived 1.05");
    EXPECT_EQ(suite.App_Data[1].Ver, "1.05");
    EXPECT_EQ(suite.App_Data[1].Date, "01.06.2012");
    EXPECT_EQ(Application_Ini(), "[Application]\r\nName=Tool\r\nVer=1.05\r\nDate=01.06.2012\r\n");
    EXPECT_EQ(State.App_Data[1].Ver, "1.04");  // the copy was changed, not the window's state
    EXPECT_TRUE(State.View.Curr_Ver_Caption.empty());
}

TEST_F(Switching, RunningProgramIsStoppedReplacedAndStartedAgain) {
    // Three near matches in one list. TOOL.EXE counts because case is ignored, Toolbox.exe does
    // not because the whole name must match, and id 1 is passed over although its name matches.
    Processes.Running = {{1, "Tool.exe", {}}, {10, "Toolbox.exe", {}}, {11, "TOOL.EXE", {}}};
    const auto result = Set();
    EXPECT_TRUE(result.Done);
    EXPECT_TRUE(result.Problems.empty());
    // The manager's own process (id 1) and Toolbox are left alone.
    EXPECT_EQ(Processes.Terminated, (std::vector<std::int64_t>{11}));
    EXPECT_EQ(Processes.Slept.count(), 300);  // gone at once, then the pause
    EXPECT_EQ(Read_Bytes(Executable()), "archived 1.05");
    EXPECT_EQ(Read_Bytes(Archive), "archived 1.05");  // the archive stays
    EXPECT_EQ(Application_Ini(), "[Application]\r\nName=Tool\r\nVer=1.05\r\nDate=01.06.2012\r\n");
    EXPECT_EQ(State.View.Curr_Ver_Caption, "1.05");
    EXPECT_EQ(State.View.Curr_Date_Caption, "01.06.2012");
    EXPECT_TRUE(result.Was_Running);
    // The double notes a start as the executable, " in " and the working folder, so this also
    // checks that the program starts in its own folder.
    EXPECT_EQ(
        Processes.Started,
        (std::vector<std::string>{Executable() + " in " + Native(Tools.App_Folder("Tool") + "/")}));
}

TEST_F(Switching, InstalledProgramStaysExecutableAndAFailedRestartIsReported) {
    using std::filesystem::perms;
    std::filesystem::permissions(Executable(), perms::owner_all);
    // The archive may be read and written but not executed. If the replacement took over these
    // permissions, the installed program could no longer be started on POSIX systems.
    std::filesystem::permissions(Archive, perms::owner_read | perms::owner_write);
    Processes.Running = {{11, "Tool.exe", {}}};
    Processes.Start_Works = false;
    const auto result = Set();
    // Done speaks of the replacement and not of the restart: the new version is in place, so a
    // failed start is only added as a problem.
    EXPECT_TRUE(result.Done);
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_NE(Worded(result.Problems[0]).find("could not be started again (Permission denied)"),
              std::string::npos);
#ifndef _WIN32
    // The execute permission of POSIX systems survives the replacement.
    EXPECT_EQ(std::filesystem::status(Executable()).permissions(), perms::owner_all);
#endif
}

// The switch leaves the program as it was found: Tool was not running, so it is replaced without
// being started. A running Toolbox does not count as Tool.
TEST_F(Switching, ProgramNotRunningIsNotStarted) {
    Processes.Running = {{10, "Toolbox.exe", {}}};
    EXPECT_TRUE(Set().Done);
    EXPECT_TRUE(Processes.Terminated.empty());
    EXPECT_TRUE(Processes.Started.empty());
    EXPECT_EQ(Read_Bytes(Executable()), "archived 1.05");
}

// One manager at a time: while another holds the application's lock past the wait, Set
// changes nothing and says why; once it is free, Set goes on.
TEST_F(Switching, AnotherManagerAtWorkRefusesTheSwitch) {
    // Kept short because the refusal comes only after this wait has run out.
    State.Lock_Wait = std::chrono::milliseconds(50);
    Processes.Running = {{11, "Tool.exe", {}}};
    {
        // Held by a local object, so the end of this block frees the lock and the second Set can
        // take it.
        const auto held = platform::File_Lock::Take(Application_Lock_Path(State.App_Data[1]),
                                                    std::chrono::seconds(1));
        ASSERT_TRUE(held.has_value());
        const auto result = Set();
        EXPECT_FALSE(result.Done);
        ASSERT_EQ(result.Problems.size(), 1u);
        EXPECT_NE(Worded(result.Problems[0])
                      .find("another manager is working on this application (" +
                            Application_Lock_Path(State.App_Data[1]) + ")"),
                  std::string::npos)
            << Worded(result.Problems[0]);
        // The lock comes before the stop, so a refused switch leaves the running program alone.
        EXPECT_TRUE(Processes.Terminated.empty());
        EXPECT_EQ(Read_Bytes(Executable()), "installed 1.04");
    }
    EXPECT_TRUE(Set().Done);
    EXPECT_EQ(Read_Bytes(Executable()), "archived 1.05");
}

// A lock that cannot be made is named in the report with the system's reason.
TEST_F(Switching, LockThatCannotBeMadeIsNamed) {
    const std::string lock = Application_Lock_Path(State.App_Data[1]);
    // The lock file cannot be opened while a folder has its name, so this failure differs from a
    // lock that another manager holds.
    platform::Create_Folder(lock);  // a folder where the lock file would be
    const auto result = Set();
    EXPECT_FALSE(result.Done);
    ASSERT_EQ(result.Problems.size(), 1u);
    // Searching from position 0 and comparing with 0 means "starts with". The system's reason
    // after the colon differs between platforms and is left out of the comparison.
    EXPECT_EQ(Worded(result.Problems[0])
                  .rfind("slot 1 (Tool): the lock file " + lock + " cannot be made: ", 0),
              0u)
        << Worded(result.Problems[0]);
    EXPECT_EQ(Read_Bytes(Executable()), "installed 1.04");
}

// The chosen archive is looked for before the program is ended, so a wrong version costs the user
// no running program. The problem names the file that was looked for.
TEST_F(Switching, MissingArchiveChangesNothing) {
    Processes.Running = {{11, "Tool.exe", {}}};
    const auto result = Set_Version(State, State.App_Select, "9.99", "01.06.2012");
    EXPECT_FALSE(result.Done);
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_NE(Worded(result.Problems[0]).find("Tool 9.99 01.06.2012.exe"), std::string::npos);
    EXPECT_TRUE(Processes.Terminated.empty());
    EXPECT_EQ(Read_Bytes(Executable()), "installed 1.04");
}

TEST_F(Switching, ProgramThatDoesNotStopEndsTheWaitAndTouchesNothing) {
    Processes.Running = {{11, "Tool.exe", {}}};
    Processes.Refuses_To_Die = true;
    const std::string ini_before = Application_Ini();
    const auto result = Set();
    EXPECT_FALSE(result.Done);
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_NE(Worded(result.Problems[0]).find("did not stop (Operation not permitted)"),
              std::string::npos);
    // The waits add up to exactly the limit; the pause that follows a successful stop is not
    // added.
    EXPECT_EQ(Processes.Slept, State.Wait_Limit);
    EXPECT_EQ(Read_Bytes(Executable()), "installed 1.04");
    EXPECT_EQ(Application_Ini(), ini_before);
    // The program was never ended, so starting it would give a second copy.
    EXPECT_TRUE(Processes.Started.empty());
}

TEST_F(Switching, SecondProgramOfTheNameEndsTheWaitAndTheFirstRunsAgain) {
    // Both entries match, since case is ignored, but only the first is ended. The file may not be
    // replaced while 12 still runs, so the wait runs out and the ended 11 has to be started again.
    Processes.Running = {{11, "Tool.exe", {}}, {12, "tool.exe", {}}};
    const auto result = Set();
    EXPECT_FALSE(result.Done);
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_NE(Worded(result.Problems[0]).find("another copy of Tool.exe still runs"),
              std::string::npos);
    EXPECT_EQ(Processes.Terminated, (std::vector<std::int64_t>{11}));
    EXPECT_EQ(Processes.Started.size(), 1u);
    EXPECT_EQ(Read_Bytes(Executable()), "installed 1.04");
}

TEST_F(Switching, FailedCopyKeepsTheInstalledExecutable) {
    // Without write permission the executable cannot be overwritten, so the switch fails at the
    // copy, after the program has been stopped.
    std::filesystem::permissions(Executable(), std::filesystem::perms::owner_read);
    Processes.Running = {{11, "Tool.exe", {}}};
    const std::string ini_before = Application_Ini();
    const auto result = Set();
    EXPECT_FALSE(result.Done);
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_NE(Worded(result.Problems[0]).find(Executable()), std::string::npos);
    EXPECT_EQ(Read_Bytes(Executable()), "installed 1.04");
    // The record may change only together with the executable; otherwise Application.ini would
    // name a version that is not installed.
    EXPECT_EQ(Application_Ini(), ini_before);
    EXPECT_EQ(Processes.Started.size(), 1u);  // the old version runs again
}

TEST_F(Switching, RunStartsOnlyWhatIsNotRunning) {
    struct Case {
        std::vector<platform::Process_Entry> Running;
        bool Direct;
        Run_Outcome Expected;
    };
    // The columns are what runs, whether the platform can run executables directly, and the
    // outcome. Without direct running, the file is handed to the desktop and counts as opened, not
    // as started.
    const Case cases[] = {
        {{{11, "tool.exe", {}}}, true, Run_Outcome::Already_Running},
        {{{10, "Toolbox.exe", {}}}, true, Run_Outcome::Started},
        {{}, false, Run_Outcome::Handed_To_Desktop},
    };
    for (const auto& c : cases) {
        Processes.Running = c.Running;
        Processes.Executables_Run_Directly = c.Direct;
        // The double keeps its records between calls, so they are emptied for the counts below to
        // hold for one round.
        Processes.Started.clear();
        Processes.Opened.clear();
        const Run_Result run = Run_Application(State, State.App_Select);
        EXPECT_EQ(run.Outcome, c.Expected);
        EXPECT_TRUE(run.Done);
        EXPECT_TRUE(run.Problems.empty());
        EXPECT_EQ(Processes.Started.size(), c.Expected == Run_Outcome::Started ? 1u : 0u);
        EXPECT_EQ(Processes.Opened.size(), c.Expected == Run_Outcome::Handed_To_Desktop ? 1u : 0u);
    }
    Processes.Running.clear();
    Processes.Start_Works = false;
    // The last row above left this false, which would send the next run to the desktop instead of
    // to a failing start.
    Processes.Executables_Run_Directly = true;
    // Not running: the problem names the slot and the executable.
    for (const Run_Outcome expected : {Run_Outcome::Not_Started, Run_Outcome::No_Executable}) {
        if (expected == Run_Outcome::No_Executable) {
            std::filesystem::remove(Executable());
        }
        const Run_Result run = Run_Application(State, State.App_Select);
        EXPECT_EQ(run.Outcome, expected);
        EXPECT_FALSE(run.Done);
        ASSERT_EQ(run.Problems.size(), 1u);
        EXPECT_NE(Worded(run.Problems[0]).find(Worded(Slot_Label(State, State.App_Select))),
                  std::string::npos);
        EXPECT_NE(Worded(run.Problems[0]).find(Executable()), std::string::npos)
            << Worded(run.Problems[0]);
    }
}

// Switching away from a version with no archived copy must not lose it: it is archived first,
// under the listed name when its version and date can be listed, else under a name the listing
// passes over, and the technician is told where it went.
TEST_F(Switching, InstalledVersionWithoutArchiveIsArchivedFirst) {
    struct Case {
        std::string Ver;
        std::string Date;
        std::string Archive;  // in History/Application
        std::string Note;
    };
    // Version 1.04 has the form that can be listed, 1.4 has not, and ../x would lead out of the
    // history folder if it became part of a name. The last two are therefore kept under the
    // executable's name and a time, without the version.
    const std::vector<Case> cases = {
        {"1.04", "31.05.2012", "Tool 1.04 31.05.2012.exe", "had no archived copy; archived as "},
        {"1.4", "31.05.2012", "Tool.exe 2026.12.15 13-45-07.kept",
         "cannot be listed, so it was kept as "},
        {"../x", "31.05.2012", "Tool.exe 2026.12.15 13-45-07.kept",
         "cannot be listed, so it was kept as "},
    };
    const std::string history = State.App_Data[1].History_App_Dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ver);
        Tools.Folder.Write("Tool/Tool.exe", "installed " + c.Ver);
        // Only the files change here, not State, whose record says 1.05 after the first round. The
        // expected notes come about only if Set_Version reads the installed version from
        // Application.ini itself.
        Tools.Folder.Write(
            "Tool/History/Application/Application.ini",
            "[Application]\r\nName=Tool\r\nVer=" + c.Ver + "\r\nDate=" + c.Date + "\r\n");
        const auto result = Set();
        EXPECT_TRUE(result.Done);
        EXPECT_TRUE(result.Problems.empty());
        ASSERT_EQ(result.Notes.size(), 1u);
        EXPECT_NE(Worded(result.Notes[0]).find(c.Note + history + c.Archive), std::string::npos)
            << Worded(result.Notes[0]);
        EXPECT_EQ(Read_Bytes(history + c.Archive), "installed " + c.Ver);
        EXPECT_EQ(Read_Bytes(Executable()), "archived 1.05");
        // The second and third rounds use the same archive name, so a file left behind could be
        // mistaken for the next round's result.
        std::filesystem::remove(history + c.Archive);
    }
}

TEST_F(Switching, ArchiveOfTheInstalledVersionIsNeverOverwritten) {
    // The contents differ from the installed file's on purpose. An archive under the right name
    // counts as the copy of that version, so nothing is written and no note is given.
    const std::string kept =
        Tools.Folder.Write("Tool/History/Application/Tool 1.04 31.05.2012.exe", "archived 1.04");
    const auto result = Set();
    EXPECT_TRUE(result.Done);
    EXPECT_TRUE(result.Notes.empty());
    EXPECT_EQ(Read_Bytes(kept), "archived 1.04");
    EXPECT_EQ(Read_Bytes(Executable()), "archived 1.05");
}

// Archiving comes after the stop and before the copy. When it fails, the executable is still the
// old one and only the program has to be started again.
TEST_F(Switching, InstalledVersionThatCannotBeArchivedStaysInstalled) {
    // A folder where the archive would go.
    std::filesystem::create_directory(State.App_Data[1].History_App_Dir +
                                      "Tool 1.04 31.05.2012.exe");
    Processes.Running = {{11, "Tool.exe", {}}};
    const auto result = Set();
    EXPECT_FALSE(result.Done);
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_NE(Worded(result.Problems[0]).find("could not be archived; nothing was changed"),
              std::string::npos);
    EXPECT_EQ(Read_Bytes(Executable()), "installed 1.04");
    EXPECT_EQ(Processes.Started.size(), 1u);  // it runs again
}

}  // namespace
}  // namespace manager
