#pragma once
// Root ignores file modes, so a test of what a read-only or unreadable file does proves
// nothing when run as root. Such a test runs as the user nobody instead.

#include <filesystem>
#include <vector>

namespace nbtest {

// As root: runs the running test again in a child process of this program as the user
// nobody, whose verdict becomes this test's, and returns true: the caller returns at once.
// In that child: hands the folders in `handed` (and what they hold) to nobody, gives Qt a
// runtime folder of nobody's own in the build tree, drops to nobody and returns false, as it
// does for any user who is not root. The test's own temporary files made after the call are
// nobody's anyway.
bool rerunAsNobody(const std::vector<std::filesystem::path>& handed = {});

}  // namespace nbtest
