#pragma once
// Composite formatting in the style the game's texts are written in: "{0} of {1}",
// "{1:D2}", "{0:0.0}", "{0:X2}", "{0,5}", "{{" and "}}".
//
// A placeholder is {index[,alignment][:format]}. Numbers take the standard formats
// D, X/x, F, N, E, G (each with an optional precision) or a custom pattern built of
// 0 # . , % with quoted literals and ;-separated sections (positive;negative;zero).
// Strings and bools ignore the format ("True"/"False"). Numbers use '.' and ',' as the
// decimal and group separators whatever the machine's locale, and round halves away from zero.
//
// A bad format string (index out of range, unclosed brace, a format the value cannot take)
// never throws: the faulty placeholder stays in the text as written and one warning is logged
// per call.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Platform {

// One argument of a composite format; converts implicitly from the usual value types.
class FormatArg {
public:
    using Value = std::variant<std::int32_t, std::int64_t, std::uint64_t, float, double, bool, std::string>;

    FormatArg(bool v) : value(v) {}
    FormatArg(float v) : value(v) {}
    FormatArg(double v) : value(v) {}
    FormatArg(const char* v) : value(std::string(v ? v : "")) {}
    FormatArg(std::string v) : value(std::move(v)) {}
    FormatArg(std::string_view v) : value(std::string(v)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArg(T v) : value(FromInteger(v)) {}

    const Value& Get() const { return value; }

private:
    template <class T>
    static Value FromInteger(T v) {
        if constexpr (std::is_signed_v<T>) {
            if constexpr (sizeof(T) <= 4) return static_cast<std::int32_t>(v);
            else return static_cast<std::int64_t>(v);
        } else {
            if constexpr (sizeof(T) < 4) return static_cast<std::int32_t>(v);
            else return static_cast<std::uint64_t>(v);
        }
    }
    Value value;
};

// Data-driven forms: the argument list is built at run time.
std::string FormatList(std::string_view format, const std::vector<FormatArg>& args);
std::string FormatList(std::string_view format, const std::vector<std::string>& args);

// Formats one value alone, as a placeholder "{0:spec}" would; false when the value cannot
// take the format (the text then holds the value's default form).
bool FormatValue(const FormatArg& arg, std::string_view spec, std::string& out);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatList(format, std::vector<FormatArg>{FormatArg(args)...});
}

}  // namespace Platform
