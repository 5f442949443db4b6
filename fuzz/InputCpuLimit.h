#pragma once

// Bounds each input of a libFuzzer run by the processor time of the process,
// all its threads together, rather than by the wall clock: libFuzzer's own
// -timeout is the wall clock, which a loaded machine stretches, so the fuzz
// script gives it a generous wall backstop (for an input that blocks) and
// this bound decides. A profiling timer is armed for each input; when it
// fires, the input is reported as `==lumenta== slow input` and the process
// aborts, which libFuzzer keeps as a finding. LUMENTA_FUZZ_INPUT_MS sets the
// limit (1000 ms by default). Only the libFuzzer build arms it: the replay
// driver measures each input itself.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/time.h>
#include <unistd.h>

class InputCpuLimit
{
public:
    InputCpuLimit()
    {
#ifdef LUMENTA_LIBFUZZER
        static const long ms = [] {
            const char *given = std::getenv("LUMENTA_FUZZ_INPUT_MS");
            const long value = given ? std::atol(given) : 0;
            std::signal(SIGPROF, expired);
            return value > 0 ? value : 1000;
        }();
        arm(ms);
#endif
    }
    ~InputCpuLimit()
    {
#ifdef LUMENTA_LIBFUZZER
        arm(0);
#endif
    }
    InputCpuLimit(const InputCpuLimit &) = delete;
    InputCpuLimit &operator=(const InputCpuLimit &) = delete;

private:
    static void arm(long ms)
    {
        itimerval t{};
        t.it_value.tv_sec = ms / 1000;
        t.it_value.tv_usec = (ms % 1000) * 1000;
        setitimer(ITIMER_PROF, &t, nullptr);
    }

    static void expired(int)
    {
        static const char message[] = "==lumenta== slow input: over the limit of processor time\n";
        const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
        (void)written;
        std::abort();
    }
};
