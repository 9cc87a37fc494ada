// prefs.ini through the store as the game uses it: the bytes are the file, the store reads
// it, one key is written, and a second store on the file reads that key as written and
// every other key as the first store read it.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/services.h"
#include "state/pref_keys.h"

namespace {
std::string scratchFile() {
    static const std::string path = [] {
        const char* base = std::getenv("NBACK_FUZZ_SCRATCH");
        std::string dir = std::string(base && *base ? base : "/tmp") + "/nback-fuzz-prefs-XXXXXX";
        FUZZ_CHECK(::mkdtemp(dir.data()) != nullptr);
        return dir + "/prefs.ini";
    }();
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string value = in.ConsumeRandomLengthString(64);
    const std::string file = in.ConsumeRemainingBytesAsString();
    const std::string path = scratchFile();
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    std::vector<std::string> before;
    {
        auto store = nb::makeIniPrefs(path);
        for (const char* key : nb::keys::kAll) {
            before.push_back(store->getString(key));
            (void)store->getInt(key);
            FUZZ_CHECK(store->hasKey(key) || before.back().empty());
        }
        store->setString(nb::keys::kLastPlayDate, value);
        FUZZ_CHECK(store->getString(nb::keys::kLastPlayDate) == value);
    }
    auto again = nb::makeIniPrefs(path);
    FUZZ_CHECK(again->getString(nb::keys::kLastPlayDate) == value);
    size_t i = 0;
    for (const char* key : nb::keys::kAll) {
        if (std::string(key) != nb::keys::kLastPlayDate) FUZZ_CHECK(again->getString(key) == before[i]);
        ++i;
    }
    return 0;
}
