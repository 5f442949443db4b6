// libFuzzer entry for the lesson-text reader's guard on the HTML parser: the
// input, as UTF-8 text the way the reader hands it over, goes to the guard
// and to the parser run plainly, whose own count of each element's
// attributes comes through its start-element callback. A finding is an
// element built with more attributes than the bound, a text let through in
// which the parser sees more, or a text stopped on attributes in which it
// sees none past the bound.
#include "fuzz/InputCpuLimit.h"
#include "tests/common/HtmlGuardCheck.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const InputCpuLimit limit;
    const QByteArray utf8 = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).toUtf8();
    const QString wrong = HtmlGuardCheck::mismatch(utf8);
    if (!wrong.isEmpty()) {
        std::fprintf(stderr, "==lumenta== guard: %s\n", qPrintable(wrong));
        std::abort();
    }
    return 0;
}
