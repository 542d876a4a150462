#include "FreedMemory.h"

#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace FreedMemory {

void keep()
{
#ifdef __GLIBC__
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
        mallopt(M_TOP_PAD, 16 * 1024 * 1024);
        return true;
    }();
    (void)kept;
#endif
}

void touchAhead()
{
    keep();
    constexpr size_t Bytes = 4 * 1024 * 1024;
    // One block below the mapping threshold comes from the top of the heap, where the next small
    // allocations are made once it is freed.
    auto *block = static_cast<volatile char *>(std::malloc(Bytes));
    if (!block)
        return;
    constexpr size_t Page = 4096;
    for (size_t at = 0; at < Bytes; at += Page)
        block[at] = 0;
    std::free(const_cast<char *>(block));
}

} // namespace FreedMemory
