// Path texts on Windows: "\\" joins, the profile takes the Windows rule,
// and relative names from the profile stay as they are.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "test_support.h"

namespace quorvel::platform {
namespace {

using test::gbk;

TEST(JoinPath, AlwaysAddsTheSeparator) {
    EXPECT_EQ(joinPath("C:\\tools", "tool.ini"), "C:\\tools\\tool.ini");
    EXPECT_EQ(joinPath("C:\\", "tool.ini"), "C:\\\\tool.ini");
    EXPECT_EQ(joinPath(gbk("C:\\数据"), gbk("存档.dat")), gbk("C:\\数据\\存档.dat"));
}

TEST(ProfileFileName, FollowsTheWindowsRule) {
    EXPECT_EQ(profileFileName("tool.exe"), "tool.ini");
    EXPECT_EQ(profileFileName("quorvel"), "quorini");
}

TEST(NativeRelativePath, IsAlreadyNative) {
    for (const Text& path : {Text("save.dat"), Text("data\\save.dat"), gbk("誠\\存档.dat"), Text("\xD5\\")}) {
        EXPECT_EQ(nativeRelativePath(path), path);
    }
}

}  // namespace
}  // namespace quorvel::platform
