/*
 * Renders request-log entries as text for people: the answer's name, bytes as hex, and a one-line
 * summary of a request.
 */
#include "RequestLog.h"

#include <cstdio>

namespace zen60sim {

std::string AnswerName(Answer answer) {
    switch (answer) {
    case Answer::Reply:
        return "reply";
    case Answer::Exception:
        return "exception";
    case Answer::Silent:
        return "silent";
    case Answer::Absent:
        return "absent";
    case Answer::Dropped:
        return "dropped";
    case Answer::BadFrame:
        return "bad-frame";
    }
    return "?";
}

// Two upper-case hex digits per byte, separated by single spaces: {0x01, 0xAB} gives "01 AB", and
// no bytes give an empty string. The 4-byte buffer holds two digits and the terminator.
std::string HexBytes(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char buffer[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        if (!text.empty())
            text += ' ';
        text += buffer;
    }
    return text;
}

std::string Describe(const LogEntry& e) {
    char head[160];
    // The time is right-aligned in nine columns with one decimal, so 12.34 prints as "     12.3
    // ms". The head is cut at 159 characters.
    std::snprintf(head, sizeof head, "%9.1f ms #%d a%d fc%d %d+%d %s", e.ms, e.connection,
                  e.address, e.function, e.start, e.count, e.unlocked ? "unlocked" : "locked");
    std::string text = head;
    if (!e.values.empty()) {
        text += " [";
        for (std::size_t i = 0; i < e.values.size(); ++i) {
            if (i)
                text += ' ';
            text += std::to_string(e.values[i]);
        }
        text += "]";
    }
    text += " -> ";
    text += AnswerName(e.answer);
    // The exception code appears only when it is non-zero, and the faults only when some were
    // applied.
    if (e.exception) {
        text += ' ';
        text += std::to_string(e.exception);
    }
    if (!e.faults.empty()) {
        text += " (";
        text += e.faults;
        text += ')';
    }
    return text;
}

} // namespace zen60sim
