// The file dialog's request texts: filters and case-blind patterns.
#include <gtest/gtest.h>

#include "tools/filechooser.h"

using namespace quintar;

namespace {

TEST(FileChooser, FiltersAndPatterns)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(ParseDialogFilter("Dso Files (*.Dso)|*.Dso"), (Pairs{{"Dso Files (*.Dso)", "*.Dso"}}));
    EXPECT_EQ(ParseDialogFilter("A|*.a|B|*.b"), (Pairs{{"A", "*.a"}, {"B", "*.b"}}));
    // Without a '|' there is no pattern to pair with the caption, so the result is an empty list,
    // not half a pair.
    EXPECT_EQ(ParseDialogFilter("no pattern"), Pairs{});
    // Each letter turns into a two-character set, lower case first, so 'D' gives "[dD]"; '*' and
    // '.' pass through unchanged.
    EXPECT_EQ(CaseInsensitivePattern("*.Dso"), "*.[dD][sS][oO]");
    EXPECT_EQ(CaseInsensitivePattern("*.INI"), "*.[iI][nN][iI]");
    EXPECT_EQ(CaseInsensitivePattern("*.1"), "*.1");
}

// Without a chooser every dialog counts as cancelled; a chooser answers.
TEST(FileChooser, TheInstalledChooserAnswers)
{
    EXPECT_EQ(ChooseFile({}), "");
    struct Fixed : FileChooser {
        FileDialogRequest seen;
        std::string Choose(const FileDialogRequest &r) override
        {
            seen = r;
            return "/tmp/x.Dso";
        }
    } fixed;
    // The chooser is a local object, so the previous one must be back before this test returns;
    // the checks in between are EXPECTs, which do not return early.
    FileChooser *before = SetFileChooser(&fixed);
    EXPECT_EQ(ChooseFile({true, "Save Data As", "Dso File (*.Dso)|*.Dso", "/tmp", ""}), "/tmp/x.Dso");
    EXPECT_TRUE(fixed.seen.save);
    EXPECT_EQ(fixed.seen.title, "Save Data As");
    SetFileChooser(before);
}

} // namespace
