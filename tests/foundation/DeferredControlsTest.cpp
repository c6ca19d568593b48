// A dialog that makes its controls later counts as built only once all of
// them are made.

#include "DeferredControls.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class TLateDialog : public TDeferredDialog {
public:
    explicit TLateDialog(TBuildControls when) { BuildControls(when); }

    int builds = 0;
    bool failNext = false;
    bool builtDuringBuild = true;

private:
    void buildControls() override {
        ++builds;
        builtDuringBuild = ControlsBuilt();
        // A showing in the middle of the making starts no second build.
        show();
        new QLabel(QStringLiteral("made"), this);
        if (failNext) {
            failNext = false;
            throw std::runtime_error("half way");
        }
    }
};

TEST(DeferredControls, AWindowIsBuiltOnlyOnceItsControlsAreMade) {
    TLateDialog dialog(TBuildControls::Later);
    EXPECT_FALSE(dialog.ControlsBuilt());
    EXPECT_EQ(dialog.builds, 0);

    dialog.failNext = true;
    EXPECT_THROW(dialog.EnsureBuilt(), std::runtime_error);
    EXPECT_FALSE(dialog.ControlsBuilt()) << "a throw half way leaves it unbuilt";
    EXPECT_FALSE(dialog.builtDuringBuild);
    EXPECT_EQ(dialog.builds, 1);

    dialog.EnsureBuilt();
    EXPECT_TRUE(dialog.ControlsBuilt());
    EXPECT_EQ(dialog.builds, 2) << "the next need tries again";
    dialog.EnsureBuilt();
    dialog.show();
    EXPECT_EQ(dialog.builds, 2) << "made once";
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
