// The forms tests need a QApplication; they run on the offscreen platform unless told otherwise.
#include "app/application.h"
#include "core/language.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv); // its guard is off until a test gives it an interaction
    // The source language whatever the machine's locale; a test may switch it for a while.
    talver::InstallLanguage(talver::Language::Russian);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
