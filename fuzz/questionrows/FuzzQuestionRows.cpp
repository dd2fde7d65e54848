/*
 * Feeds each libFuzzer input to the shared harness and aborts on a broken invariant, so the fuzzer
 * records a crash.
 */
#include "QuestionRowsFuzzHarness.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!questionrowsfuzz::runOne(
            QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size))))
        std::abort();
    return 0;
}
