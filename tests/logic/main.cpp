// The logic tests run in the program's source language whatever the machine's locale: the
// Russian plural forms come from the program's translation, which needs an application object.
#include "core/language.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    talver::InstallLanguage(talver::Language::Russian);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
