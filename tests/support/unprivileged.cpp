/*
 * Runs the current test a second time in a forked copy of this binary and turns the child's exit
 * status into an expectation in the parent. The same test body runs in both processes; an
 * environment variable holding the test's name and role tells them apart, and the helpers' return
 * value says whether to stop or go on. For nobody, the child starts as root, gives files away and
 * only then drops its ids.
 */
#include "unprivileged.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace nbtest {

namespace {
constexpr const char* kRoleVariable = "NBACK_TEST_CHILD";  // "Suite.Test:role"
constexpr uid_t kNobody = 65534;

std::string runningTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

// lchown and symlink_status act on a link itself, so its target is neither handed over nor walked.
void handOver(const std::filesystem::path& p) {
    std::error_code ec;
    if (::lchown(p.c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << "cannot hand over " << p;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(p, ec))) return;
    for (const auto& e : std::filesystem::recursive_directory_iterator(p, ec))
        if (::lchown(e.path().c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << "cannot hand over " << e.path();
}
}  // namespace

bool isRerunChild(const std::string& role) {
    const char* mark = std::getenv(kRoleVariable);
    return mark && runningTest() + ":" + role == mark;
}

bool rerunInChild(const std::string& role) {
    if (isRerunChild(role)) return false;
    const std::string test = runningTest();
    std::vector<std::string> env;
    // Any older mark is dropped so that getenv in the child finds the new one.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind(std::string(kRoleVariable) + "=", 0) != 0) env.emplace_back(*e);
    env.push_back(std::string(kRoleVariable) + "=" + test + ":" + role);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string arg0 = role + "-child";
    std::string filter = "--gtest_filter=" + test;
    char* argv[] = {arg0.data(), filter.data(), nullptr};
    // The strings are all built before the fork, so the child calls only execve and _exit; _exit
    // neither flushes buffers copied from the parent nor runs its exit handlers.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execve(self.c_str(), argv, envp.data());
        ::_exit(127);
    }
    int status = 0;
    // status stays 0 when fork fails, which would read as success without waited.
    const bool waited = pid > 0 && ::waitpid(pid, &status, 0) == pid;
    EXPECT_TRUE(waited && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << test << " failed in its child process (" << role << ", status " << status << ")";
    return true;
}

bool rerunAsNobody(const std::vector<std::filesystem::path>& handed) {
    if (isRerunChild("as-nobody")) {
        if (::geteuid() != 0) return false;
        for (const auto& p : handed) handOver(p);
        // Qt's runtime folder must be its user's own and stay inside the build tree.
        const std::filesystem::path runtime =
            std::filesystem::path(NBACK_BUILD_DIR) / "test-scratch" / ("runtime-" + std::to_string(kNobody));
        std::error_code ec;
        std::filesystem::create_directories(runtime, ec);
        if (::chown(runtime.c_str(), kNobody, kNobody) != 0 || ::chmod(runtime.c_str(), 0700) != 0)
            ADD_FAILURE() << "cannot make " << runtime;
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        // Groups go before the user id: after setuid the process may no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ADD_FAILURE() << "cannot drop to the user nobody";
            return true;
        }
        return false;
    }
    if (::geteuid() != 0) return false;
    return rerunInChild("as-nobody");
}

}  // namespace nbtest
