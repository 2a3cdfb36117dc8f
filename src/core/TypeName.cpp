// Demangling of compiler type names for TypeName<T>.
#include "core/TypeName.h"

#include <cstdlib>
#include <memory>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define DOUBLEROLL_HAS_CXXABI 1
#endif

std::string DemangledTypeName(const std::type_info& type) {
#ifdef DOUBLEROLL_HAS_CXXABI
    int status = 0;
    // The demangler's buffer comes from malloc, so its owner releases it with free, not delete.
    const std::unique_ptr<char, decltype(&std::free)> demangled{
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free};
    if (status == 0 && demangled) {
        return demangled.get();
    }
#endif
    // Also the answer when demangling failed: the raw name, never an empty one.
    return type.name();
}
