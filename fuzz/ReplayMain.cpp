// Runs a reader's fuzz entry point without libFuzzer, so that the normal
// build replays the seed corpus and every kept finding through the reader as
// it ships:
//   fuzz_cdf|fuzz_edf|fuzz_html <file or folder>...
// Each file named, and every file in each folder named, is one input, run
// twice. An input is a finding when the entry point aborts (as on a slow draw
// or a failed round trip) or when either run takes more processor time than
// LUMENTA_FUZZ_INPUT_MS (1000 ms by default, as the fuzzers' timeout): the
// bound is on this process's processor time, so a loaded machine finds
// nothing.
#include "tests/common/TestTiming.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Defined only by the targets that start the board's application (see
// FuzzReaders.h); the HTML guard's target has no fonts to warm.
namespace FuzzReaders {
extern bool warmFontCaches __attribute__((weak));
}

namespace {

long long inputLimitMs()
{
    const char *given = std::getenv("LUMENTA_FUZZ_INPUT_MS");
    const long long ms = given ? std::atoll(given) : 0;
    return ms > 0 ? ms : 1000;
}

} // namespace

int main(int argc, char **argv)
{
    namespace fs = std::filesystem;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file or folder>...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path named(argv[i]);
        std::error_code error;
        if (fs::is_directory(named, error)) {
            std::vector<fs::path> inFolder;
            for (const fs::directory_entry &entry : fs::directory_iterator(named, error))
                if (entry.is_regular_file(error))
                    inFolder.push_back(entry.path());
            std::sort(inFolder.begin(), inFolder.end());
            inputs.insert(inputs.end(), inFolder.begin(), inFolder.end());
        } else if (fs::is_regular_file(named, error)) {
            inputs.push_back(named);
        } else {
            // A folder that is not there would replay nothing and pass.
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
    }
    if (&FuzzReaders::warmFontCaches)
        FuzzReaders::warmFontCaches = false;
    LLVMFuzzerInitialize(&argc, &argv);
    const long long limit = inputLimitMs();
    for (const fs::path &input : inputs) {
        std::ifstream file(input, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!file.good() && !file.eof()) {
            std::fprintf(stderr, "%s: cannot be read\n", input.c_str());
            return 2;
        }
        std::fprintf(stderr, "Running: %s\n", input.c_str());
        // The first run also loads the font faces the input's text needs, and
        // searches them for letters no font has: the font library's one-off
        // cost, which the fuzzers pay up front for every installed face. The
        // second run is the input's own cost. Both are bounded.
        long long ms[2] = {0, 0};
        for (long long &run : ms) {
            const CpuTimer timer;
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
            run = timer.elapsed();
        }
        std::fprintf(stderr, "  %lld ms, then %lld ms of processor time\n", ms[0], ms[1]);
        const long long slowest = std::max(ms[0], ms[1]);
        if (slowest > limit) {
            std::fprintf(stderr, "==lumenta== slow input: %s took %lld ms of processor time (limit %lld ms)\n",
                         input.c_str(), slowest, limit);
            return 1;
        }
    }
    std::fprintf(stderr, "Executed %zu inputs\n", inputs.size());
    return 0;
}
