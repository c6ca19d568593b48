#pragma once
// A long-lived dialog that can leave the making of its controls for later.
// The program creates its long-lived windows, in their order, before its
// main window appears; the larger ones, which only have to exist until the
// user opens them, leave their controls for later: they are made in the
// moments after the main window has first painted, while the program waits
// for its user, or when the window is first shown, whichever comes first.
// Made anywhere else (a test, a window made on demand) a window makes them at
// once.
//
// Only the controls wait. Whatever the rest of the program relies on before
// the window is first shown (options and settings read, shared state set,
// hooks, timers) is done by the window's constructor.

#include <QDialog>

enum class TBuildControls { Now, Later };

class TDeferredDialog : public QDialog {
public:
    // Makes the controls unless they exist or are being made. The window
    // counts as built once all of them are made. The making is tried once: a
    // throw from it goes on to the caller and ends the program like any
    // exception nobody catches, so no second making starts on top of the
    // controls the first one left behind.
    void EnsureBuilt() {
        if (m_built || m_building)
            return;
        m_building = true;
        buildControls();
        m_building = false;
        m_built = true;
    }
    bool ControlsBuilt() const { return m_built; }
    // Any showing makes the controls first.
    void setVisible(bool visible) override {
        if (visible)
            EnsureBuilt();
        QDialog::setVisible(visible);
    }

protected:
    using QDialog::QDialog;
    // The window's constructor ends with this.
    void BuildControls(TBuildControls when) {
        if (when == TBuildControls::Now)
            EnsureBuilt();
    }

private:
    virtual void buildControls() = 0;

    bool m_built = false;
    // Set while buildControls runs, and left set by a throw from it, so that
    // neither a showing it causes nor a later need starts a second build.
    bool m_building = false;
};
