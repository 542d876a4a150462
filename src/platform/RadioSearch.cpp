/*
 * Keeps the one installed factory and makes search objects through it.
 */
#include "RadioSearch.h"

namespace RadioSearching {
namespace {
Factory &factory()
{
    static Factory f;
    return f;
}
} // namespace

std::unique_ptr<Searcher> make(int typeCode)
{
    // Calling an empty std::function would throw, so it is tested first.
    if (!factory() || typeCode < Interpretation || typeCode > FileNum)
        return nullptr;
    return factory()(typeCode);
}

void setFactory(Factory f)
{
    factory() = std::move(f);
}

} // namespace RadioSearching
