#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "manager/view/Manager_State.h"
#include "manager/core/Process_Service.h"
#include "platform/Code_Page.h"
#include "platform/Files.h"
#include "tests/support/Temp_Folder.h"

namespace test_support {

// A process service whose processes the test lists; it records what the manager does and
// never sleeps for real.
class Scripted_Processes : public manager::Process_Service {
  public:
    std::vector<platform::Process_Entry> List() override { return Running; }
    std::int64_t Own_Id() override { return Own; }
    platform::Outcome Terminate(std::int64_t id) override {
        Terminated.push_back(id);
        if (Refuses_To_Die) {
            return platform::Outcome::Failed("Operation not permitted");
        }
        std::erase_if(Running, [id](const platform::Process_Entry& p) { return p.Id == id; });
        return {};
    }
    platform::Outcome Start(const std::string& executable, const std::string& folder) override {
        Started.push_back(executable + " in " + folder);
        return Start_Result();
    }
    platform::Outcome Open_With_Desktop(const std::string& path) override {
        Opened.push_back(path);
        return Start_Result();
    }
    platform::Outcome Start_Result() const {
        return Start_Works ? platform::Outcome() : platform::Outcome::Failed("Permission denied");
    }
    bool Is_Executable(const std::string& path) override {
        return std::filesystem::exists(path) && Executables_Run_Directly;
    }
    void Sleep(std::chrono::milliseconds time) override { Slept += time; }
    platform::Local_Date_Time Now() override { return Clock; }

    std::vector<platform::Process_Entry> Running;
    std::int64_t Own = 1;
    bool Refuses_To_Die = false;
    bool Start_Works = true;
    bool Executables_Run_Directly = true;
    std::vector<std::int64_t> Terminated;
    std::vector<std::string> Started;
    std::vector<std::string> Opened;
    std::chrono::milliseconds Slept{0};
    platform::Local_Date_Time Clock{2026, 12, 15, 13, 45, 7};
};

// A suite folder: Base/Install.ini, Base/Manager/ (the manager's program folder) and one
// folder per application with its executable.
class Suite {
  public:
    // name_part ends the suite folder's name.
    explicit Suite(std::string_view name_part = {}) : Folder(name_part) {
        std::filesystem::create_directory(Fs_Path(Folder / "Manager"));
    }

    std::string Base() const { return Folder.Path() + platform::Path_Separator; }
    std::string Manager_Folder() const { return Folder / "Manager"; }
    std::string App_Folder(const std::string& name) const { return Folder / name; }

    // An application folder with Name/Name.exe holding the given bytes.
    std::string Add_Application(const std::string& name, const std::string& bytes = "exe") const {
        std::filesystem::create_directories(Fs_Path(Folder / name));
        return Folder.Write(name + platform::Path_Separator + name + ".exe", bytes);
    }

    void Write_Install(const std::string& text) const { Folder.Write("Install.ini", text); }
    // In UTF-16, as the installer writes it, so a folder in any script is named whole.
    void Write_Install_UTF16(const std::string& text) const {
        Folder.Write("Install.ini", "\xFF\xFE" + platform::UTF8_To_UTF16LE(text));
    }

    // An [APP_n] section for an application in this suite.
    std::string Install_Section(int slot, const std::string& name, const std::string& ver,
                                const std::string& date) const {
        return "[APP_" + std::to_string(slot) + "]\r\nDir=" + Folder.Path() + "\r\nName=" + name +
               "\r\nVer=" + ver + "\r\nDate=" + date + "\r\n";
    }

    Temp_Folder Folder;
};

}  // namespace test_support
