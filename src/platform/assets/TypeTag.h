#pragma once
// Type tags for writers that name the type of every object, list and dictionary they write
// (the save file's dialect): "<namespace-qualified class, nested classes joined with +>, <module>".
// Scalars and generic lists and dictionaries take the familiar runtime names
// ("System.Int32, mscorlib", "System.Collections.Generic.List`1[[...]], mscorlib"); a class gives
// its stable save name when it declares one (StaticSaveEntryName or StaticTypeTagName), else
// its C++ name with "::" turned into ".".
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Platform {

// The module part of the tags of the game's own classes.
inline constexpr std::string_view TypeTagModule = "Quillmere";

// The demangled C++ name of a type, with "::" written as ".".
std::string DottedTypeName(const std::type_info& type);

template <class T, class Enable = void> struct TypeTag {
    static const std::string& Name() {
        static const std::string name = [] {
            if constexpr (requires { T::StaticSaveEntryName; })
                return std::string(T::StaticSaveEntryName) + ", " + std::string(TypeTagModule);
            else if constexpr (requires { T::StaticTypeTagName; })
                return std::string(T::StaticTypeTagName) + ", " + std::string(TypeTagModule);
            else
                return DottedTypeName(typeid(T)) + ", " + std::string(TypeTagModule);
        }();
        return name;
    }
};

#define QM_SCALAR_TYPE_TAG(T, N)                                     \
    template <> struct TypeTag<T> {                                   \
        static const std::string& Name() {                           \
            static const std::string name = N ", mscorlib";          \
            return name;                                             \
        }                                                            \
    }
QM_SCALAR_TYPE_TAG(bool, "System.Boolean");
QM_SCALAR_TYPE_TAG(int8_t, "System.SByte");
QM_SCALAR_TYPE_TAG(uint8_t, "System.Byte");
QM_SCALAR_TYPE_TAG(int16_t, "System.Int16");
QM_SCALAR_TYPE_TAG(uint16_t, "System.UInt16");
QM_SCALAR_TYPE_TAG(int32_t, "System.Int32");
QM_SCALAR_TYPE_TAG(uint32_t, "System.UInt32");
QM_SCALAR_TYPE_TAG(long, "System.Int64");
QM_SCALAR_TYPE_TAG(unsigned long, "System.UInt64");
QM_SCALAR_TYPE_TAG(long long, "System.Int64");
QM_SCALAR_TYPE_TAG(unsigned long long, "System.UInt64");
QM_SCALAR_TYPE_TAG(float, "System.Single");
QM_SCALAR_TYPE_TAG(double, "System.Double");
QM_SCALAR_TYPE_TAG(std::string, "System.String");
#undef QM_SCALAR_TYPE_TAG

template <class T> struct TypeTag<std::vector<T>> {
    static const std::string& Name() {
        static const std::string name = "System.Collections.Generic.List`1[[" + TypeTag<T>::Name() + "]], mscorlib";
        return name;
    }
};
template <class T> struct TypeTag<std::map<std::string, T>> {
    static const std::string& Name() {
        static const std::string name = "System.Collections.Generic.Dictionary`2[[" + TypeTag<std::string>::Name() + "],[" +
                                        TypeTag<T>::Name() + "]], mscorlib";
        return name;
    }
};

}  // namespace Platform
