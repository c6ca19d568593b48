#include "FuzzSupport.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdarg>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir>& folder() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

void FuzzInitialize(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    folder() = std::make_unique<QTemporaryDir>();
    if (!folder()->isValid())
        FuzzFail(__FILE__, __LINE__, "no temporary folder");
    // The settings go to the private folder, never to the user's.
    qputenv("XDG_CONFIG_HOME", folder()->filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", folder()->filePath(QStringLiteral("data")).toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    // The fuzzer's own options stay with the fuzzer; the application object
    // sees only the program name.
    static int appArgc = 1;
    static char* appArgv[] = {argc && *argc > 0 ? (*argv)[0] : const_cast<char*>("fuzz"), nullptr};
    // Never destroyed: the fuzzer ends the process from inside a run, after
    // which the program's own globals may already be gone.
    static QApplication* app = new QApplication(appArgc, appArgv);
    Q_UNUSED(app);
    QApplication::setOrganizationName(QStringLiteral("VINTARO"));
    QApplication::setApplicationName(QStringLiteral("KX-ZEN60"));
    SetFatalHook([](const QString& text) {
        std::fprintf(stderr, "FatalError: %s\n", qPrintable(text));
        std::abort();
    });
    // A box nobody answers would block the run: outside a FuzzAnswers it is
    // a finding.
    SetMessageHook([](const MessageRequest& request) -> int {
        std::fprintf(stderr, "unanswered message box: %s\n", qPrintable(request.text));
        std::abort();
    });
}

QString FuzzWriteFile(const QString& name, const QByteArray& bytes) {
    const QString fileName = folder()->filePath(name);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        FuzzFail(__FILE__, __LINE__, "cannot write the input file");
    return fileName;
}

FuzzAnswers::FuzzAnswers(quint32 pattern, int whenSet, int whenClear)
    : m_pattern(pattern), m_whenSet(whenSet), m_whenClear(whenClear) {
    SetMessageHook([this](const MessageRequest&) {
        ++m_shown;
        const bool set = (m_pattern >> (m_turn++ % 32)) & 1u;
        return set ? m_whenSet : m_whenClear;
    });
}

FuzzAnswers::~FuzzAnswers() {
    SetMessageHook([](const MessageRequest& request) -> int {
        std::fprintf(stderr, "unanswered message box: %s\n", qPrintable(request.text));
        std::abort();
    });
}

void FuzzFail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: oracle broken: %s\n", file, line, what);
    std::abort();
}

void FuzzTrace(const char* format, ...) {
    static const bool tracing = !qEnvironmentVariableIsEmpty("ZOLAN_FUZZ_TRACE");
    if (!tracing)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
}
