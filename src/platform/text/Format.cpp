/*
 * Expands format strings by turning each number into decimal digits and laying them out by hand,
 * so neither the locale nor binary rounding shapes the result. FormatList scans the text and
 * passes each placeholder body to FormatPlaceholder, which splits off index, alignment and format
 * and calls FormatValue. There ToNumber builds a Decimal, which goes to Standard for a letter
 * format or to Custom for a pattern. A false result travels back up to FormatList, which keeps the
 * placeholder as written. The functions share no state.
 */
#include "platform/text/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Log.h"

namespace Platform {
namespace {

constexpr int MaxPrecision = 99;
constexpr int MaxAlignment = 100000;

// A number as decimal digits: value = 0.digits x 10^point, digits without leading or
// trailing zeros (empty for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    // 123.45 is digits "12345" with point 3, and 0.05 is digits "5" with point -1.
    int point = 0;

    bool IsZero() const { return digits.empty(); }

    // Each leading zero removed lowers the point by one, while trailing zeros go without changing
    // the value: "00120" with point 3 becomes "12" with point 1, still 1.2.
    void Normalize() {
        size_t lead = digits.find_first_not_of('0');
        if (lead == std::string::npos) {
            digits.clear();
            point = 0;
            return;
        }
        digits.erase(0, lead);
        point -= static_cast<int>(lead);
        digits.erase(digits.find_last_not_of('0') + 1);
    }

    // Keeps `count` leading digits, rounding half away from zero.
    void KeepDigits(int count) {
        // With a negative count the rounding unit is at least ten times the value, so the result
        // is zero. With a count of zero the first digit still decides below.
        if (count < 0) {
            digits.clear();
            point = 0;
            return;
        }
        if (count >= static_cast<int>(digits.size())) return;
        bool up = digits[count] >= '5';
        digits.resize(count);
        if (up) {
            int i = count - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            // The carry ends in the last kept digit that is not a nine, or needs a new leading 1.
            // 9.96 kept to two digits goes from "99" to "00" to "100" with point 2, which
            // Normalize trims to "1", that is 10.
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
        Normalize();
    }
    void RoundToDecimals(int decimals) {
        // Digits are counted from the first nonzero one, so the point shifts the count: 2.675
        // (point 1) to two decimals keeps three digits, "268", while 0.0004 (point -3) gives -1
        // and becomes zero.
        int keep = point + decimals;
        if (keep < 0) {
            digits.clear();
            point = 0;
        } else {
            KeepDigits(keep);
        }
    }
    void RoundToSignificant(int count) { KeepDigits(count); }

    // Digits before the point, without leading zeros ("" for values below one).
    std::string IntegerDigits() const {
        if (point <= 0) return "";
        std::string s = digits.substr(0, std::min<size_t>(point, digits.size()));
        s.append(point - s.size(), '0');
        return s;
    }
    // The first `count` digits after the point, zero-padded.
    std::string FractionDigits(int count) const {
        std::string s;
        for (int i = 0; i < count; ++i) {
            // The index is negative for zeros between the point and the first stored digit: 0.05
            // has point -1, so two places read indexes -1 and 0 and give "05". Digits past `count`
            // are cut, not rounded, so rounding has to come first.
            int index = point + i;
            s += (index >= 0 && index < static_cast<int>(digits.size())) ? digits[index] : '0';
        }
        return s;
    }
};

Decimal FromUnsigned(std::uint64_t v, bool negative) {
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(v);
    d.point = static_cast<int>(d.digits.size());
    d.Normalize();
    return d;
}

// Floating values start from their shortest round-trip digits, so 2.675 rounds to 2.68
// the way the player reads it, not by its binary neighbour 2.67499999...
template <class T>
Decimal FromFloating(T v) {
    char buffer[64];
    // Without a precision argument to_chars writes the shortest digits that read back as the same
    // value, for instance "2.675e+00". Infinities and NaN have no exponent to find, so callers
    // must filter them with NonFinite first.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    Decimal d;
    size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    d.negative = !mantissa.empty() && mantissa[0] == '-';
    for (char c : mantissa) {
        if (std::isdigit(static_cast<unsigned char>(c))) d.digits += c;
    }
    // The mantissa has one digit before its point and Decimal has none, hence the added one:
    // "2.675e+00" gives point 1.
    d.point = std::atoi(text.c_str() + e + 1) + 1;
    d.Normalize();
    return d;
}

struct Number {
    Decimal value;
    bool integral = false;
    int floatPrecision = 15;     // digits the general form shows before switching to exponents
    std::uint64_t twosComplement = 0;  // for hexadecimal output of integers
};

bool ToNumber(const FormatArg::Value& v, Number& n) {
    if (auto p = std::get_if<std::int32_t>(&v)) {
        // Negating as unsigned after widening keeps the lowest value exact: -2147483648 becomes
        // 2147483648, which an int32 cannot hold.
        n.value = FromUnsigned(*p < 0 ? 0ull - static_cast<std::uint64_t>(static_cast<std::int64_t>(*p))
                                      : static_cast<std::uint64_t>(*p),
                               *p < 0);
        n.integral = true;
        // Cast through 32 bits, not 64, so -1 prints as eight F digits in hexadecimal rather than
        // sixteen.
        n.twosComplement = static_cast<std::uint32_t>(*p);
    } else if (auto p = std::get_if<std::int64_t>(&v)) {
        n.value = FromUnsigned(*p < 0 ? 0ull - static_cast<std::uint64_t>(*p) : static_cast<std::uint64_t>(*p), *p < 0);
        n.integral = true;
        n.twosComplement = static_cast<std::uint64_t>(*p);
    } else if (auto p = std::get_if<std::uint64_t>(&v)) {
        n.value = FromUnsigned(*p, false);
        n.integral = true;
        n.twosComplement = *p;
    } else if (auto p = std::get_if<double>(&v)) {
        n.value = FromFloating(*p);
        n.floatPrecision = 15;
    } else if (auto p = std::get_if<float>(&v)) {
        n.value = FromFloating(*p);
        n.floatPrecision = 7;
    } else {
        return false;
    }
    return true;
}

bool NonFinite(const FormatArg::Value& v, std::string& out) {
    double d;
    if (auto p = std::get_if<double>(&v)) d = *p;
    else if (auto p = std::get_if<float>(&v)) d = *p;
    else return false;
    if (std::isnan(d)) out = "NaN";
    else if (std::isinf(d)) out = d < 0 ? "-Infinity" : "Infinity";
    else return false;
    return true;
}

void AppendGrouped(std::string& out, const std::string& integerDigits) {
    for (size_t i = 0; i < integerDigits.size(); ++i) {
        out += integerDigits[i];
        size_t left = integerDigits.size() - 1 - i;
        // A comma follows a digit when the number of digits still to come is a multiple of three:
        // "1234567" has six left after the 1 and three after the 4, giving "1,234,567".
        if (left > 0 && left % 3 == 0) out += ',';
    }
}

// Rounds before choosing the sign, so -0.004 with two decimals prints "0.00" and not "-0.00".
std::string Fixed(Decimal d, int decimals, bool grouped) {
    d.RoundToDecimals(decimals);
    std::string out;
    if (d.negative && !d.IsZero()) out += '-';
    std::string whole = d.IntegerDigits();
    if (whole.empty()) whole = "0";
    if (grouped) AppendGrouped(out, whole);
    else out += whole;
    if (decimals > 0) out += '.' + d.FractionDigits(decimals);
    return out;
}

std::string Exponent(int exponent, int minDigits, char letter) {
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return std::string(1, letter) + (exponent < 0 ? '-' : '+') + digits;
}

std::string Scientific(Decimal d, int decimals, char letter) {
    // One digit stands before the point, so `decimals` + 1 digits are kept: 1234.5 with two
    // decimals keeps "123" at point 4 and prints as 1.23E+003.
    d.RoundToSignificant(decimals + 1);
    std::string out;
    if (d.negative && !d.IsZero()) out += '-';
    std::string digits = d.digits;
    digits.resize(decimals + 1, '0');
    out += digits[0];
    if (decimals > 0) out += '.' + digits.substr(1);
    out += Exponent(d.IsZero() ? 0 : d.point - 1, 3, letter);
    return out;
}

std::string General(Decimal d, int precision, const Number& n, char letter) {
    int maxDigits;
    if (precision > 0) {
        d.RoundToSignificant(precision);
        maxDigits = precision;
    } else {
        // Without a precision the digits stay whole and the limit decides when exponents start.
        // Twenty digits hold the largest 64-bit integer, so integers stay plain; a double of 1e15
        // has exponent 15, reaches its limit of 15 and prints as 1E+15.
        maxDigits = n.integral ? 20 : std::max<int>(static_cast<int>(d.digits.size()), n.floatPrecision);
    }
    std::string out;
    if (d.negative && !d.IsZero()) out += '-';
    if (d.IsZero()) return out + "0";
    int exponent = d.point - 1;
    // 0.0001 has exponent -4 and stays plain, while 0.00001 has -5 and prints as 1E-05.
    if (exponent >= maxDigits || exponent < -4) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += '.' + d.digits.substr(1);
        return out + Exponent(exponent, 2, letter);
    }
    std::string whole = d.IntegerDigits();
    out += whole.empty() ? "0" : whole;
    int decimals = static_cast<int>(d.digits.size()) - d.point;
    if (decimals > 0) out += '.' + d.FractionDigits(decimals);
    return out;
}

bool Standard(const Number& n, char letter, int precision, bool hasPrecision, std::string& out) {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    switch (upper) {
        case 'D': {
            if (!n.integral) return false;
            std::string digits = n.value.IsZero() ? "0" : n.value.IntegerDigits();
            // The padding counts digits, not the sign, so -5 with D3 gives "-005".
            if (static_cast<int>(digits.size()) < precision) digits.insert(0, precision - digits.size(), '0');
            out = (n.value.negative ? "-" : "") + digits;
            return true;
        }
        case 'X': {
            if (!n.integral) return false;
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, letter == 'X' ? "%llX" : "%llx",
                          static_cast<unsigned long long>(n.twosComplement));
            out = buffer;
            if (static_cast<int>(out.size()) < precision) out.insert(0, precision - out.size(), '0');
            return true;
        }
        case 'F': out = Fixed(n.value, hasPrecision ? precision : 2, false); return true;
        case 'N': out = Fixed(n.value, hasPrecision ? precision : 2, true); return true;
        case 'E': out = Scientific(n.value, hasPrecision ? precision : 6, letter); return true;
        case 'G': out = General(n.value, precision, n, letter == 'G' ? 'E' : 'e'); return true;
        default: return false;
    }
}

// One section of a custom pattern such as "#,##0.00", measured before it is applied.
struct Pattern {
    std::string_view text;
    int integerPlaceholders = 0;
    // Position of the first '0' among the integer placeholders, or -1 for none. "#,##0" gives 3 of
    // 4 placeholders, so at least one whole digit shows.
    int firstIntegerZero = -1;
    int fractionPlaceholders = 0;
    // Position of the last '0' among the fraction placeholders, or -1; trailing zeros beyond it
    // are dropped. "0.0#" gives 0, so one decimal stays.
    int lastFractionZero = -1;
    bool grouped = false;
    int scaleThousands = 0;
    int percents = 0;
};

// Calls visit(kind, char) for every element of a pattern: 'q' a quoted or escaped literal,
// otherwise the pattern character itself.
template <class Visit>
void WalkPattern(std::string_view text, Visit visit) {
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            visit('q', text[++i]);
        } else if (c == '\'' || c == '"') {
            size_t end = text.find(c, i + 1);
            if (end == std::string_view::npos) end = text.size();
            for (size_t k = i + 1; k < end; ++k) visit('q', text[k]);
            i = end;
        } else {
            visit(c, c);
        }
    }
}

Pattern Measure(std::string_view text) {
    Pattern p;
    p.text = text;
    bool afterPoint = false;
    int pendingCommas = 0;
    WalkPattern(text, [&](char kind, char) {
        if (kind == '.' && !afterPoint) {
            afterPoint = true;
            // A comma's meaning depends on what follows: between two integer placeholders it
            // groups, before the point or the pattern's end it scales. "#,##0,.0" does both and
            // turns 1234567 into "1,234.6".
            if (p.integerPlaceholders > 0) p.scaleThousands += pendingCommas;
            pendingCommas = 0;
        } else if (kind == '0' || kind == '#') {
            if (afterPoint) {
                if (kind == '0') p.lastFractionZero = p.fractionPlaceholders;
                ++p.fractionPlaceholders;
            } else {
                if (pendingCommas > 0 && p.integerPlaceholders > 0) p.grouped = true;
                pendingCommas = 0;
                if (kind == '0' && p.firstIntegerZero < 0) p.firstIntegerZero = p.integerPlaceholders;
                ++p.integerPlaceholders;
            }
        } else if (kind == ',' && !afterPoint) {
            ++pendingCommas;
        } else if (kind == '%') {
            ++p.percents;
        }
    });
    if (!afterPoint && p.integerPlaceholders > 0) p.scaleThousands += pendingCommas;
    return p;
}

Decimal Scaled(Decimal d, const Pattern& p) {
    // Moving the point scales exactly: 0.256 under "0.0%" goes from point 0 to 2 and reads 25.6.
    // Zero must keep point 0, or IntegerDigits would fill it up to "00". Rounding comes after,
    // because the decimals belong to the scaled value.
    if (!d.IsZero()) d.point += 2 * p.percents - 3 * p.scaleThousands;
    d.RoundToDecimals(p.fractionPlaceholders);
    return d;
}

std::string ApplyPattern(const Pattern& p, const Decimal& d, bool withSign) {
    std::string whole = d.IntegerDigits();
    int minWhole = p.firstIntegerZero < 0 ? 0 : p.integerPlaceholders - p.firstIntegerZero;
    if (static_cast<int>(whole.size()) < minWhole) whole.insert(0, minWhole - whole.size(), '0');
    std::string fraction = d.FractionDigits(p.fractionPlaceholders);
    // Without a '0' after the point this is zero, so a fraction of '#' alone can vanish, and its
    // point with it: 3 under "0.#" prints "3".
    size_t minFraction = static_cast<size_t>(p.lastFractionZero + 1);
    while (fraction.size() > minFraction && fraction.back() == '0') fraction.pop_back();

    std::string out;
    if (withSign && d.negative && !d.IsZero()) out += '-';
    const int count = static_cast<int>(whole.size());
    auto emitWhole = [&](int from, int to) {  // whole digits [from, to)
        for (int i = std::max(from, 0); i < to; ++i) {
            out += whole[i];
            int left = count - 1 - i;
            if (p.grouped && left > 0 && left % 3 == 0) out += ',';
        }
    };
    bool afterPoint = false;
    int integerIndex = 0, fractionIndex = 0;
    WalkPattern(p.text, [&](char kind, char c) {
        if (kind == 'q') {
            out += c;
        } else if (kind == '.' && !afterPoint) {
            afterPoint = true;
            // No placeholder will bring out the whole digits here, so they go in front of the
            // point: 12.5 under ".00" gives "12.50".
            if (p.integerPlaceholders == 0) emitWhole(0, count);
            if (!fraction.empty()) out += '.';
        } else if ((kind == '0' || kind == '#') && !afterPoint) {
            // Placeholders line up with the whole digits from the right, and surplus digits come
            // out at the first one: 12345 under "0-00" prints 123, the dash, then 4 and 5. With
            // too few digits the position is negative and emitWhole prints nothing, so 7 under
            // "#,##0" is "7".
            int position = count - p.integerPlaceholders + integerIndex;  // whole digit under this placeholder
            emitWhole(integerIndex == 0 ? 0 : position, position + 1);
            ++integerIndex;
        } else if (kind == '0' || kind == '#') {
            if (fractionIndex < static_cast<int>(fraction.size())) out += fraction[fractionIndex];
            ++fractionIndex;
        } else if (kind != ',') {
            out += c;
        }
    });
    return out;
}

// Splits at semicolons outside quotes and escapes; after two splits further semicolons stay in the
// last section. The result has at least one element, so sections[0] exists even for an empty text.
std::vector<std::string_view> Sections(std::string_view text) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    bool quoted = false;
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == quote) quoted = false;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quoted = true;
            quote = c;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(text.substr(start));
    return sections;
}

std::string Custom(const Decimal& value, std::string_view spec) {
    auto sections = Sections(spec);
    size_t chosen = 0;
    // A negative value with its own section gets no added sign, so -5 under "0;(0)" gives "(5)".
    // An empty section falls back to the first, which does add it.
    if (value.negative && !value.IsZero() && sections.size() >= 2 && !sections[1].empty()) chosen = 1;
    else if (value.IsZero() && sections.size() >= 3 && !sections[2].empty()) chosen = 2;

    Pattern pattern = Measure(sections[chosen]);
    Decimal rounded = Scaled(value, pattern);
    // A value that rounds to zero takes the zero section too: 0.04 under "0.0;-0.0;none" prints
    // "none". Scaling restarts from `value`, since `rounded` already carries the earlier pattern's
    // shift.
    if (rounded.IsZero() && chosen != 2 && sections.size() >= 3 && !sections[2].empty()) {
        pattern = Measure(sections[2]);
        rounded = Scaled(value, pattern);
        chosen = 2;
    }
    return ApplyPattern(pattern, rounded, chosen == 0);
}

std::string DefaultText(const FormatArg::Value& v) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    std::string out;
    if (NonFinite(v, out)) return out;
    Number n;
    ToNumber(v, n);
    return General(n.value, 0, n, 'E');
}

// A letter followed by nothing but digits counts as standard, even if Standard then refuses the
// letter; other non-empty formats, such as "0.0" or "abc", are custom patterns.
bool IsStandardSpec(std::string_view spec) {
    if (spec.empty() || !std::isalpha(static_cast<unsigned char>(spec[0]))) return false;
    return std::all_of(spec.begin() + 1, spec.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool ParseSpecNumber(std::string_view text, int& out) {
    // Nine digits fit an int, so overflow cannot occur. A leading minus is accepted, which is why
    // FormatPlaceholder also tests the index for being negative.
    if (text.empty() || text.size() > 9) return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Formats the placeholder body "index[,alignment][:format]"; false when it is malformed.
bool FormatPlaceholder(std::string_view body, const std::vector<FormatArg>& args, std::string& out) {
    size_t colon = body.find(':');
    std::string_view spec = colon == std::string_view::npos ? std::string_view() : body.substr(colon + 1);
    std::string_view head = body.substr(0, colon);
    size_t comma = head.find(',');
    int index = 0, alignment = 0;
    if (!ParseSpecNumber(TrimSpaces(head.substr(0, comma)), index) || index < 0) return false;
    if (comma != std::string_view::npos) {
        std::string_view a = TrimSpaces(head.substr(comma + 1));
        bool left = !a.empty() && a[0] == '-';
        if (left) a.remove_prefix(1);
        if (!ParseSpecNumber(a, alignment) || alignment > MaxAlignment) return false;
        if (left) alignment = -alignment;
    }
    if (index >= static_cast<int>(args.size())) return false;
    std::string text;
    if (!FormatValue(args[index], spec, text)) return false;
    // The width is a minimum and longer text stays whole. With "42", an alignment of 5 puts three
    // spaces before it and -5 puts them after.
    size_t width = static_cast<size_t>(std::abs(alignment));
    if (text.size() < width) {
        if (alignment > 0) text.insert(0, width - text.size(), ' ');
        else text.append(width - text.size(), ' ');
    }
    out += text;
    return true;
}

}  // namespace

bool FormatValue(const FormatArg& arg, std::string_view spec, std::string& out) {
    const auto& v = arg.Get();
    // The default text goes in first so that a later false leaves it in `out`; strings and bools
    // need nothing more.
    out = DefaultText(v);
    if (spec.empty() || std::holds_alternative<std::string>(v) || std::holds_alternative<bool>(v)) return true;
    if (NonFinite(v, out)) return true;
    Number n;
    ToNumber(v, n);
    if (IsStandardSpec(spec)) {
        int precision = 0;
        bool hasPrecision = spec.size() > 1;
        if (hasPrecision && (!ParseSpecNumber(spec.substr(1), precision) || precision > MaxPrecision)) return false;
        std::string text;
        if (!Standard(n, spec[0], precision, hasPrecision, text)) return false;
        out = std::move(text);
        return true;
    }
    out = Custom(n.value, spec);
    return true;
}

std::string FormatList(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    bool bad = false;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                i += 2;
                continue;
            }
            size_t close = format.find('}', i + 1);
            if (close == std::string_view::npos) {  // unclosed: keep the rest as written
                out.append(format.substr(i));
                bad = true;
                break;
            }
            std::string_view body = format.substr(i + 1, close - i - 1);
            if (body.find('{') != std::string_view::npos) {  // "{0{1}": this brace is stray
                out += '{';
                bad = true;
                // Moving on by one character still lets the inner placeholder expand: with "x" as
                // argument 1, "{0{1}" gives "{0x".
                ++i;
                continue;
            }
            if (!FormatPlaceholder(body, args, out)) {
                // FormatPlaceholder appends only on success, so the original text, braces
                // included, can simply follow.
                out.append(format.substr(i, close - i + 1));
                bad = true;
            }
            i = close + 1;
        } else if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                i += 2;
            } else {
                bad = true;
                ++i;
            }
            out += '}';
        } else {
            out += c;
            ++i;
        }
    }
    if (bad) {
        Log::Warning("Format: bad format string \"" + std::string(format) + "\" with " + std::to_string(args.size()) +
                     " argument(s)");
    }
    return out;
}

std::string FormatList(std::string_view format, const std::vector<std::string>& args) {
    std::vector<FormatArg> list(args.begin(), args.end());
    return FormatList(format, list);
}

}  // namespace Platform
