// What the system refuses: read-only targets, refused writes, targets too
// large for 32-bit positions, and descriptors across many loads.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "program_fixture.h"

namespace quorvel::test {
namespace {
using namespace std::string_literals;

// Runs `body` in a child process and returns its exit code (-1 when it did
// not exit normally). gtest assertions inside it do not reach the parent.
template <typename Body>
int inChild(Body body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FaultsTest : public ProgramTest {
protected:
    void SetUp() override {
        writeProfile("[程序]\n参数表列数=1\n[A]\n定位=2\n选项1=a|0000\n选项2=b|4142\n");
    }
};

TEST_F(FaultsTest, ReadOnlyTargetFailsToOpenAndIsNotWritten) {
    const std::string path = writeTarget("ro.bin", "\0\0\0\0"s);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    start();
    // Root may write any file: drop to an ordinary user, as a user would be.
    const int code = inChild([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
        toolkit.userDropFiles({path});
        if (utf8(toolkit.drawCalls(form().画板1).back().text) != kOpenFailed) return 3;
        choose(1, 1);
        if (utf8(toolkit.drawCalls(form().画板1).back().text) != kOutOfRange) return 4;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(target("ro.bin"), "\0\0\0\0"s);
}

TEST_F(FaultsTest, RefusedWriteReportsFailAndChangesNothing) {
    const std::string path = writeTarget("t.bin", "\0\0\0"s);
    start();
    toolkit.userDropFiles({path});
    // The write at 2..3 would grow the file past a 3-byte size limit.
    const int code = inChild([&] {
        rlimit limit{3, 3};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        choose(1, 1);
        return lastLine() == "0x2 --> 4142  A  [b]  --Fail--" ? 0 : 3;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(target("t.bin"), "\0\0\0"s);
}

TEST_F(FaultsTest, TargetOf2GiBIsRefused) {
    const std::string path = writeTarget("huge.bin", "");
    std::filesystem::resize_file(path, std::uintmax_t{1} << 31);  // sparse
    start();
    toolkit.userDropFiles({path});
    EXPECT_EQ(lastLine(), kOpenFailed);
    choose(1, 1);
    EXPECT_EQ(lastLine(), kOutOfRange);
    EXPECT_EQ(std::filesystem::file_size(path), std::uintmax_t{1} << 31);
}

std::size_t openDescriptors() {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                      std::filesystem::directory_iterator()));
}

TEST_F(FaultsTest, ManyLoadsKeepTheDescriptorCountFlat) {
    const std::string path = writeTarget("t.bin", "\0\0AB"s);
    start();
    toolkit.userDropFiles({path});
    const std::size_t before = openDescriptors();
    for (int i = 0; i < 2000; ++i) toolkit.userDropFiles({path});
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(selection(1), 1);
}

}  // namespace
}  // namespace quorvel::test
