// A dialog that makes its controls later counts as built once all of them
// are made, and makes them once: a throw from the making goes on to the
// caller (which ends the program) and no second making follows.

#include "DeferredControls.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class TLateDialog : public TDeferredDialog {
public:
    explicit TLateDialog(TBuildControls when) { BuildControls(when); }

    int builds = 0;
    bool fail = false;
    bool builtDuringBuild = true;

    int labels() const { return static_cast<int>(findChildren<QLabel*>().size()); }

private:
    void buildControls() override {
        ++builds;
        builtDuringBuild = ControlsBuilt();
        // A showing in the middle of the making starts no second build.
        show();
        new QLabel(QStringLiteral("made"), this);
        if (fail)
            throw std::runtime_error("half way");
        new QLabel(QStringLiteral("made last"), this);
    }
};

TEST(DeferredControls, AWindowIsBuiltOnceItsControlsAreMade) {
    TLateDialog dialog(TBuildControls::Later);
    EXPECT_FALSE(dialog.ControlsBuilt());
    EXPECT_EQ(dialog.builds, 0);

    dialog.EnsureBuilt();
    EXPECT_TRUE(dialog.ControlsBuilt());
    EXPECT_FALSE(dialog.builtDuringBuild) << "built only once all controls are made";
    dialog.EnsureBuilt();
    dialog.show();
    EXPECT_EQ(dialog.builds, 1) << "made once";
    EXPECT_EQ(dialog.labels(), 2);
}

TEST(DeferredControls, AThrowHalfWayGoesToTheCallerAndIsNotTriedAgain) {
    TLateDialog dialog(TBuildControls::Later);
    dialog.fail = true;
    EXPECT_THROW(dialog.EnsureBuilt(), std::runtime_error);
    EXPECT_FALSE(dialog.ControlsBuilt());
    // No second making on top of the controls the first one left.
    dialog.EnsureBuilt();
    dialog.show();
    EXPECT_EQ(dialog.builds, 1);
    EXPECT_EQ(dialog.labels(), 1);
}

TEST(DeferredControls, ShowingMakesTheControlsFirst) {
    TLateDialog later(TBuildControls::Later);
    later.show();
    EXPECT_TRUE(later.ControlsBuilt());
    EXPECT_EQ(later.builds, 1);
    TLateDialog now(TBuildControls::Now);
    EXPECT_TRUE(now.ControlsBuilt());
    EXPECT_EQ(now.builds, 1);
}

} // namespace
