// libFuzzer entry for the lesson (".cdf") reader.
#include "fuzz/FuzzReaders.h"
#include "fuzz/InputCpuLimit.h"

#include <cstddef>
#include <cstdint>

// Starts the application once, then reads each input as a lesson while an InputCpuLimit is in
// scope.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzReaders::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const InputCpuLimit limit;
    // Wraps the fuzzer's buffer without copying, so the array must not outlive this call.
    FuzzReaders::readLesson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
