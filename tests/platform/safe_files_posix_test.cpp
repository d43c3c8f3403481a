// What POSIX lets a test stage for the durable file operations: a full
// disk (/dev/full, the process's file size limit) and a folder the user
// may not write.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/safe_files.h"
#include "test_support.h"

namespace quorvel::platform {
namespace {

namespace fs = std::filesystem;

Text pathOf(const fs::path& path) { return test::gbkPath(path); }

TEST(SafeFilesPosix, AFullDiskIsToldApartAndLeavesNoPartialCopy) {
    test::ScratchDir scratch;
    const fs::path from = scratch.write("big.dat", std::string(64 << 10, 'x'));
    const fs::path to = scratch.path() / "big.dat.bak";
    const int code = test::runInChild([&] {
        rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        if (copyFileFlushed(pathOf(from), pathOf(to)) != FileFault::DiskFull) return 3;
        if (fs::exists(to)) return 4;
        if (appendFlushed(pathOf(scratch.path() / "j"), std::string(8192, 'j')) != FileFault::DiskFull) return 5;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(appendFlushed("/dev/full", "x"), FileFault::DiskFull);
}

TEST(SafeFilesPosix, AFolderTheUserMayNotWriteIsDenied) {
    test::ScratchDir scratch;
    const fs::path locked = scratch.path() / "locked";
    fs::create_directory(locked);
    const fs::path from = scratch.write("locked/t.dat", "abc");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const int code = test::runAsOrdinaryUser(scratch.path(), [&] {
        if (copyFileFlushed(pathOf(from), pathOf(locked / "t.dat.bak")) != FileFault::Denied) return 3;
        if (appendFlushed(pathOf(locked / "t.journal"), "x") != FileFault::Denied) return 4;
        if (createFolders(pathOf(locked / "sub" / "more")) != FileFault::Denied) return 5;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(fs::exists(locked / "t.dat.bak"));
}

TEST(SafeFilesPosix, UserBackupFolderFallsBackToHome) {
    if (getenv("HOME") == nullptr) GTEST_SKIP() << "no HOME here";
    const char* saved = getenv("XDG_DATA_HOME");
    const std::string savedValue = saved ? saved : "";
    unsetenv("XDG_DATA_HOME");
    const Text fromHome = userBackupFolder();
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    const Text relativeIgnored = userBackupFolder();
    if (saved) setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    const std::string home = getenv("HOME");
    EXPECT_EQ(fromHome, home + "/.local/share/quorvel/backups");
    EXPECT_EQ(relativeIgnored, fromHome);
}

}  // namespace
}  // namespace quorvel::platform
