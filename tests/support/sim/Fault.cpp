/*
 * Turns the fault text form into FaultRule values, names fault kinds, and decides whether a rule
 * applies to a request. kNames is the single table joining each FaultKind to its text. ParseFault,
 * FaultName and FaultNames all read it, so a kind needs an entry there to be parsed or named.
 * ParseFault reads every number through ToInt. The simulator calls matches on each request before
 * counting a rule down.
 */
#include "Fault.h"

#include <array>
#include <charconv>
#include <utility>

namespace zen60sim {

namespace {

// Table order is the order FaultNames returns the names in.
constexpr std::array<std::pair<FaultKind, const char*>, 19> kNames = {{
    {FaultKind::Silence, "silence"},
    {FaultKind::Delay, "delay"},
    {FaultKind::BadCrc, "bad-crc"},
    {FaultKind::CrcSwapped, "crc-swapped"},
    {FaultKind::OtherAddress, "other-address"},
    {FaultKind::OtherFunction, "other-function"},
    {FaultKind::Exception, "exception"},
    {FaultKind::ExceptionNoCode, "exception-no-code"},
    {FaultKind::Short, "short"},
    {FaultKind::WrongByteCount, "wrong-byte-count"},
    {FaultKind::WrongEcho, "wrong-echo"},
    {FaultKind::MbapTransaction, "mbap-transaction"},
    {FaultKind::MbapProtocol, "mbap-protocol"},
    {FaultKind::MbapLength, "mbap-length"},
    {FaultKind::MbapUnit, "mbap-unit"},
    {FaultKind::Split, "split"},
    {FaultKind::Double, "double"},
    {FaultKind::Echo, "echo"},
    {FaultKind::Drop, "drop"},
}};

// Parses the whole string as an int: decimal, or hexadecimal after a 0x or 0X prefix, so "0x10"
// gives 16 and "12" gives 12. Trailing characters, an empty text and a value outside int all fail.
// A bare "0x" is parsed as decimal and fails at the x.
bool ToInt(const std::string& text, int& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        begin += 2;
        base = 16;
    }
    auto [ptr, ec] = std::from_chars(begin, end, value, base);
    return ec == std::errc() && ptr == end && begin != end;
}

} // namespace

// A rule with no count left never matches, while -1 never reaches zero. Zero in address, function
// or first means any. The range test is an overlap, and a request covers at least one register:
// start 1005 count 10 covers 1005 to 1014 and matches #1001-1010, while start 1011 does not.
bool FaultRule::matches(int requestAddress, int requestFunction, int start, int count) const {
    if (remaining == 0)
        return false;
    if (address != 0 && address != requestAddress)
        return false;
    if (function != 0 && function != requestFunction)
        return false;
    if (first != 0) {
        const int requestLast = start + (count > 0 ? count : 1) - 1;
        if (requestLast < first || start > last)
            return false;
    }
    return true;
}

// Linear search of kNames; a kind without an entry gives "?".
std::string FaultName(FaultKind kind) {
    for (const auto& [k, name] : kNames)
        if (k == kind)
            return name;
    return "?";
}

std::vector<std::string> FaultNames() {
    std::vector<std::string> names;
    for (const auto& entry : kNames)
        names.emplace_back(entry.second);
    return names;
}

// Characters before the first mark form the kind. Each mark (: @ / # *) then sends the characters
// after it to its own slot, in any order: "delay:1500@2" gives kind "delay", value "1500" and
// address "2". An empty slot keeps the rule's default, so plain "silence" matches every request
// without end. A failure returns nullopt and, when error is given, a message quoting the text.
std::optional<FaultRule> ParseFault(const std::string& text, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<FaultRule> {
        if (error)
            *error = "fault \"" + text + "\": " + why;
        return std::nullopt;
    };
    // Split off the qualifiers, each introduced by its own mark.
    std::string kind;
    std::string parts[5]; // value, address, function, range, count
    int current = -1;
    for (char c : text) {
        int next = -1;
        switch (c) {
        case ':':
            next = 0;
            break;
        case '@':
            next = 1;
            break;
        case '/':
            next = 2;
            break;
        case '#':
            next = 3;
            break;
        case '*':
            next = 4;
            break;
        default:
            break;
        }
        if (next >= 0) {
            current = next;
            continue;
        }
        (current < 0 ? kind : parts[current]) += c;
    }
    FaultRule rule;
    bool known = false;
    for (const auto& [k, name] : kNames) {
        if (kind == name) {
            rule.kind = k;
            known = true;
        }
    }
    if (!known)
        return fail("unknown kind \"" + kind + "\"");
    if (!parts[0].empty() && !ToInt(parts[0], rule.value))
        return fail("bad value");
    if (!parts[1].empty() &&
        (!ToInt(parts[1], rule.address) || rule.address < 1 || rule.address > 255))
        return fail("bad address");
    if (!parts[2].empty() && !ToInt(parts[2], rule.function))
        return fail("bad function");
    // A range without a dash is one register, so "#1005" gives first and last 1005. First must be
    // at least 1, since 0 means any range to matches, and last must not be below first.
    if (!parts[3].empty()) {
        const auto dash = parts[3].find('-');
        const std::string a = parts[3].substr(0, dash);
        const std::string b = dash == std::string::npos ? a : parts[3].substr(dash + 1);
        if (!ToInt(a, rule.first) || !ToInt(b, rule.last) || rule.first < 1 ||
            rule.last < rule.first)
            return fail("bad register range");
    }
    // A count must be positive; with none given, remaining stays -1.
    if (!parts[4].empty() && (!ToInt(parts[4], rule.remaining) || rule.remaining < 1))
        return fail("bad count");
    return rule;
}

} // namespace zen60sim
