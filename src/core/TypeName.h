// TypeName<T>: the readable name of a type, used where the bus prints listener signatures.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

// The compiler's name of a type, demangled where the toolchain can (e.g. "GameState", "unsigned int").
std::string DemangledTypeName(const std::type_info& type);

// Specialise for a type whose compiler name reads poorly, e.g.
//   template <> struct TypeName<GameState> { static std::string Get() { return "GameState"; } };
template <typename T>
struct TypeName {
    static std::string Get() { return DemangledTypeName(typeid(T)); }
};

template <>
struct TypeName<void> {
    static std::string Get() { return "void"; }
};

template <>
struct TypeName<std::string> {
    static std::string Get() { return "string"; }
};

template <>
struct TypeName<std::string_view> {
    static std::string Get() { return "string_view"; }
};

// "int(int)", "void(GameState, GameState)", "void()".
template <typename Signature>
struct SignatureName;

template <typename Result, typename... Args>
struct SignatureName<Result(Args...)> {
    static std::string Get() {
        std::string name = TypeName<Result>::Get() + "(";
        bool first = true;
        ((name += (first ? "" : ", ") + TypeName<Args>::Get(), first = false), ...);
        return name + ")";
    }
};
