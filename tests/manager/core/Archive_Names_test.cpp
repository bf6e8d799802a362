#include "manager/core/Archive_Names.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace manager;

struct Archive_Name_Case {
    std::string File;
    std::string Name;
    std::string Ver;
    std::string Date;
};

TEST(Archive_Name, CutsNameVersionAndDateFromTheEnd) {
    const std::vector<Archive_Name_Case> cases = {
        {"Tool 1.04 31.05.2012.exe", "Tool", "1.04", "31.05.2012"},
        {"My Tool 1.04 31.05.2012.exe", "My Tool", "1.04", "31.05.2012"},
        // 21 characters: one is left for the name.
        {"X 1.04 31.05.2012.exe", "X", "1.04", "31.05.2012"},
        // 20 characters or fewer: no name part.
        {"X1.04 31.05.2012.exe", "", "1.04", "31.05.2012"},
        {" 1.04 31.05.2012.exe", "", "1.04", "31.05.2012"},
        // A stem of 15 characters: the version is its first 4 characters.
        {"1.04 31.05.2012.exe", "", "1.04", "31.05.2012"},
        // A stem of 10 characters or fewer: the date is the whole stem.
        {"31.05.2012.exe", "", "31.0", "31.05.2012"},
        {"abc.exe", "", "abc", "abc"},
        // Any 4 characters count as the extension.
        {"Tool 1.04 31.05.2012.bak", "Tool", "1.04", "31.05.2012"},
        // A version of another length shifts the cuts.
        {"Tool 1.4 31.05.2012.exe", "Too", " 1.4", "31.05.2012"},
        // Nothing before the extension.
        {".exe", "", "", ""},
        {"ab", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_EQ(Name_From_File(c.File), c.Name);
        EXPECT_EQ(Ver_From_File(c.File), c.Ver);
        EXPECT_EQ(Date_From_File(c.File), c.Date);
    }
}

TEST(Cut_Extension, KeepsTheTextBeforeTheFirstDot) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Tool.exe", "Tool"}, {"Tool.old.exe", "Tool"},
        {"Tool.", "Tool"},    {".profile", ""},
        {"Tool", ""},         {"", ""},
    };
    for (const auto& [file, expected] : cases) {
        EXPECT_EQ(Cut_Extension(file), expected) << file;
    }
}

TEST(Is_Bare_Name, RefusesNamesThatLeaveTheFolder) {
    for (const char* name : {"Tool", "Tool.exe", "My Tool", ".hidden", "..."}) {
        EXPECT_TRUE(Is_Bare_Name(name)) << name;
    }
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "/", "Tool/", "..\\Tool"}) {
        EXPECT_FALSE(Is_Bare_Name(name)) << name;
    }
}

TEST(Is_Listed, MatchesWholeItemsWithLetterCase) {
    const std::vector<std::string> none;
    EXPECT_FALSE(Is_Listed(none, ""));
    EXPECT_FALSE(Is_Listed(none, "1.04"));

    const std::vector<std::string> items = {"1.04", "Beta"};
    EXPECT_TRUE(Is_Listed(items, "1.04"));
    EXPECT_TRUE(Is_Listed(items, "Beta"));
    EXPECT_FALSE(Is_Listed(items, "beta"));
    EXPECT_FALSE(Is_Listed(items, "BETA"));
    EXPECT_FALSE(Is_Listed(items, "1.0"));
    EXPECT_FALSE(Is_Listed(items, "1.04 "));
    EXPECT_FALSE(Is_Listed(items, ""));
}

}  // namespace
