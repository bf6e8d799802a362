/*
 * Checks how a name loses its extension and how a path is divided into folder and name, including
 * inputs with nothing to cut.
 */
#include "common/File_Names.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Temp_Folder.h"

namespace {

using test_support::Native;

TEST(Strip_Extension_Test, CutsFromLastDot) {
    // The cut is at the last dot wherever it stands, even in a folder: "v1.0/trip" becomes "v1".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a.b.osc", "a.b"}, {"trip", "trip"},         {".osc", ""},        {"", ""},
        {"trip.", "trip"},  {"KV_ECU.cfg", "KV_ECU"}, {"v1.0/trip", "v1"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(common::Strip_Extension(name), expected) << name;
    }
}

TEST(Split_Path_Test, SplitsAtLastSeparator) {
    struct Case {
        std::string Path;
        bool Split;
        std::string Folder;
        std::string Name;
    };
    const std::vector<Case> cases = {
        {Native("/data/trip.osc"), true, Native("/data"), "trip.osc"},
        {Native("/home/user/data/trip.osc"), true, Native("/home/user/data"), "trip.osc"},
        {Native("data/"), true, "data", ""},
        {Native("/"), true, "", ""},
        // A failed split keeps the previous results.
        {"trip.osc", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        common::Path_Split split;
        // Planted texts show whether a failed split writes to the results; empty ones could not be
        // told from the empty folder or name of a real split.
        split.Split_Folder = "before";
        split.Split_Name = "before";
        EXPECT_EQ(split.Split_Path(c.Path), c.Split);
        EXPECT_EQ(split.Split_Folder, c.Split ? c.Folder : "before");
        EXPECT_EQ(split.Split_Name, c.Split ? c.Name : "before");
    }
}

}  // namespace
