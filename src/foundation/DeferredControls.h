#pragma once
// When a long-lived window makes its controls. The program creates its
// long-lived windows, in their order, before its main window appears; the
// larger ones, which only have to exist until the user opens them, leave
// their controls for later: they are made in the moments after the main
// window has first painted, while the program waits for its user, or when
// the window is first shown, whichever comes first. Made anywhere else (a
// test, a window made on demand) a window makes them at once.

#include <functional>
#include <utility>

enum class TBuildControls { Now, Later };

class TDeferredControls {
public:
    explicit TDeferredControls(std::function<void()> build) : m_build(std::move(build)) {}

    // Makes the controls unless they exist.
    void Ensure() {
        if (!m_build)
            return;
        const std::function<void()> build = std::move(m_build);
        m_build = nullptr;
        build();
    }
    bool Built() const { return !m_build; }

private:
    std::function<void()> m_build;
};
