#pragma once

#include <system_error>
#include <thread>
#include <vector>

// Runs work(0) to work(shares - 1), each share on a thread of its own and
// share 0 on the calling thread, and returns when every share has run. Where
// the system has no thread to give, the shares left run on the calling
// thread, one after the other: the work is the same, only slower.
template <class Work>
void runInShares(int shares, Work &&work)
{
    std::vector<std::thread> helpers;
    int share = 1;
    for (; share < shares; ++share) {
        try {
            helpers.emplace_back(work, share);
        } catch (const std::system_error &) {
            break;
        }
    }
    work(0);
    for (; share < shares; ++share)
        work(share);
    for (std::thread &helper : helpers)
        helper.join();
}
