#pragma once
// What every fuzz target shares: an application object on the offscreen
// platform, settings and files in a private temporary folder, message boxes
// answered at once from the input (never shown), and a fatal error that ends
// the run as a finding.

#include "Messages.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Makes the application object and the temporary folder; call from
// LLVMFuzzerInitialize.
void FuzzInitialize(int* argc, char*** argv);

// A file of the temporary folder, written with the bytes.
QString FuzzWriteFile(const QString& name, const QByteArray& bytes);

// Answers every message box: the bits of `pattern` are taken in turn, a set
// bit giving `whenSet`, a clear one `whenClear`. Counts the boxes shown.
class FuzzAnswers {
public:
    FuzzAnswers(quint32 pattern, int whenSet, int whenClear);
    ~FuzzAnswers();
    FuzzAnswers(const FuzzAnswers&) = delete;
    FuzzAnswers& operator=(const FuzzAnswers&) = delete;

    int shown() const { return m_shown; }

private:
    quint32 m_pattern;
    int m_whenSet;
    int m_whenClear;
    int m_shown = 0;
    int m_turn = 0;
};

// With ZOLAN_FUZZ_TRACE set, prints one line of what a run came to (to see
// which seeds a reader takes, or what a found input does).
void FuzzTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A broken rule of a target's oracle: prints it and aborts, so that the
// fuzzer keeps the input.
[[noreturn]] void FuzzFail(const char* file, int line, const char* what);

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            FuzzFail(__FILE__, __LINE__, #condition);                                              \
    } while (false)
