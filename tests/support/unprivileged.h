#pragma once
// Root ignores file modes, so a test of what a read-only or unreadable file does proves
// nothing when run as root. Such a test runs as the user nobody instead.

#include <filesystem>
#include <vector>

#include <string>

namespace nbtest {

// Runs the running test again in a child process of this program, marked with `role`, and
// makes the child's verdict this test's: true in the caller once the child has ended (the
// caller returns at once), false in that child, which goes on with the test.
bool rerunInChild(const std::string& role);
// True in a child that rerunInChild(role) started for the running test.
bool isRerunChild(const std::string& role);

// As root: runs the running test again in a child process of this program as the user
// nobody, whose verdict becomes this test's, and returns true: the caller returns at once.
// In that child: hands the folders in `handed` (and what they hold) to nobody, gives Qt a
// runtime folder of nobody's own in the build tree, drops to nobody and returns false, as it
// does for any user who is not root. The test's own temporary files made after the call are
// nobody's anyway.
bool rerunAsNobody(const std::vector<std::filesystem::path>& handed = {});

}  // namespace nbtest
