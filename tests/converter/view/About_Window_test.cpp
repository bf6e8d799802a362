/*
 * Checks what About_FormShow puts in the view for a given program name, settings file and
 * language. The fixture holds one Converter_State on a temporary folder. A test sets the base name
 * and writes files into the folder, then reads Caption, Lines and Charset from the view. The
 * program name picks the branch: one name gives fixed lines, other names read the settings file of
 * that name, and without such a file Lines stays empty.
 */
#include "converter/view/About_Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "converter/core/language/Language_Texts.h"
#include "converter/core/settings/Settings_File.h"
#include "platform/File_Error.h"
#include "tests/converter/core/Converter_Fixture.h"
#include "tests/support/Held_Elsewhere.h"

namespace converter {
namespace {

using test_support::Make_State;
using test_support::Temp_Folder;

// The separator is line feed then carriage return, the reverse of the "\r\n" in the settings
// files, and it is compared byte for byte.
const std::string Maker_Lines =
    "KV Engineering\n\r"
    "www.kv-engineering.example\n\r"
    "Tarvex by the KV service team";

class About : public ::testing::Test {
  protected:
    About_View Show(const std::string& program_base_name) {
        State.Program_Base_Name = program_base_name;
        return About_FormShow(State);
    }

    // A settings file that throws when it is read: a pipe, which is no regular file, or on
    // Windows a file another program holds without sharing.
    void Make_Unreadable_Settings() {
        // The path follows State.Program_Base_Name, so the name must be set before this helper is
        // called.
        const std::string path = Settings_File_Path(State);
#ifdef _WIN32
        if (std::filesystem::exists(path)) {
            return;  // the same file under another letter case, held already
        }
        // The unnamed stream closes at the end of this statement, before the file is taken hold of
        // below.
        std::ofstream(path, std::ios::binary) << "About_1 unread\r\n";
        Holders.push_back(std::make_unique<test_support::Held_Elsewhere>(path));
#else
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
#endif
    }

    // Folder must stay above State, whose initializer uses it. Members are destroyed in reverse
    // order, so Holders lets go of its files before Folder goes.
    Temp_Folder Folder;
    Converter_State State = Make_State(Folder);
    std::vector<std::unique_ptr<test_support::Held_Elsewhere>> Holders;
};

TEST_F(About, MakersBuildShowsItsOwnLinesWithoutReadingTheSettings) {
    for (const char* name : {"KV-TARVEX", "kv-tarvex", "Kv-Tarvex"}) {
        State.Program_Base_Name = name;
        Make_Unreadable_Settings();
        const About_View view = About_FormShow(State);
        EXPECT_EQ(view.Caption, "About") << name;
        ASSERT_TRUE(view.Lines) << name;
        EXPECT_EQ(*view.Lines, Maker_Lines) << name;
    }
}

TEST_F(About, OtherBuildsShowTheSettingsLines) {
    struct Case {
        const char* Settings;
        const char* Lines;
    };
    // Five lines are always joined by four separators, and a key that is not in the file leaves
    // its line empty. With About_2 alone the result is "", "Workshop Ltd", "", "", "". Text in
    // braces is dropped, keys match in any letter case, their order in the file does not matter,
    // and About_6 is ignored.
    const Case cases[] = {
        {"About_2 Workshop Ltd {who}\r\n", "\n\rWorkshop Ltd\n\r\n\r\n\r"},
        {"about_1 A\r\nABOUT_2 B\r\nAbout_3 C\r\nAbout_4 D\r\nAbout_5 E\r\nAbout_6 F\r\n",
         "A\n\rB\n\rC\n\rD\n\rE"},
        {"About_5 Last\r\nAbout_1 First\r\n", "First\n\r\n\r\n\r\n\rLast"},
        {"Language English {}\r\n", "\n\r\n\r\n\r\n\r"},
        {"", "\n\r\n\r\n\r\n\r"},
    };
    // These names come close to the special one but differ by more than letter case, so they must
    // take the settings branch.
    for (const char* name : {"Tarvex", "KV-Tarvex2", "KV_TARVEX"}) {
        for (const auto& c : cases) {
            Folder.Write(name + std::string(".ini"), c.Settings);
            const About_View view = Show(name);
            ASSERT_TRUE(view.Lines) << name << " " << c.Settings;
            EXPECT_EQ(*view.Lines, c.Lines) << name << " " << c.Settings;
        }
    }
    EXPECT_FALSE(State.Keyed_Store.Present());
}

TEST_F(About, WithoutSettingsFileTheLabelKeepsItsText) {
    const About_View view = Show("Tarvex");
    EXPECT_EQ(view.Caption, "About");
    EXPECT_FALSE(view.Lines);
    EXPECT_EQ(view.Charset, 1);
}

TEST_F(About, UnreadableSettingsAreReported) {
    State.Program_Base_Name = "Tarvex";
    Make_Unreadable_Settings();
    EXPECT_THROW(About_FormShow(State), platform::File_Error);
}

TEST_F(About, CaptionAndCharsetFollowTheLanguage) {
    Folder.Write("Russian.lng",
                 "Single_Byte_Character 204\r\n"
                 "About \xCE \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE5\r\n");
    State.Settings.Language = "Russian";
    // The charset is applied before the window is shown, and the view then carries the 204 from
    // the language file.
    Apply_Language_Charset(State);
    const About_View view = Show("KV-Tarvex");
    EXPECT_EQ(view.Caption, "\xCE \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE5");
    EXPECT_EQ(view.Charset, 204);
    EXPECT_FALSE(State.Language.Catalogue.Is_Open());
}

}  // namespace
}  // namespace converter
