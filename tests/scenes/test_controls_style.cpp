// The drop-down lists, the number field and the save dialog are Qt Quick Controls in the
// Material style, named by the configuration the program carries (the program does not link
// the Controls library to set it).
#include <gtest/gtest.h>

#include <QQuickStyle>
#include <QTemporaryDir>

#include "harness.h"
#include "app/app.h"

TEST(ControlsStyle, IsMaterialFromTheCarriedConfiguration) {
    { nbtest::Harness warmup; }
    QTemporaryDir dir;
    nb::AppOptions o = nbtest::ownAppOptions(dir.path().toStdString());
    nb::App app(o);
    app.start("TrainingSetupScene");
    EXPECT_EQ(QQuickStyle::name().toStdString(), "Material");
}
