// The engine's messages: filled in byte for byte, and shown in the language of the translator the
// program installs.
#include "dbf/expr.h"
#include "dbf/message.h"
#include "dbf/table.h"

#include "../support/fake_translator.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(EngineMessage, FillsInTheArgumentsAsTheyAre) {
    const struct {
        const char* text;
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        // a Windows-1251 byte, which is no UTF-8, stays what it was
        {"Файл %1: %2", {"a\xC0.dbf", "нет"}, "Файл a\xC0.dbf: нет"},
        // the arguments in the order the text asks for them
        {"%2 / %1", {"один", "два"}, "два / один"},
        // an argument that holds a marker is not filled in again
        {"%1 и %2", {"%2", "x"}, "%2 и x"},
        // markers without an argument, and lone percent signs, stay
        {"%1 %3 100% %", {"a"}, "a %3 100% %"},
    };
    for (const auto& c : cases) {
        std::string got;
        if (c.args.size() == 1)
            got = dbf::message(QString::fromUtf8(c.text), {c.args[0]});
        else
            got = dbf::message(QString::fromUtf8(c.text), {c.args[0], c.args[1]});
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

std::string failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const dbf::Error& e) {
        return e.what();
    }
    ADD_FAILURE() << "no dbf::Error thrown";
    return {};
}

TEST(EngineMessage, FollowsTheInstalledTranslator) {
    const fs::path dir =
        fs::temp_directory_path() / ("talver_message_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "ch\xC0t.dbf").string();
    std::ofstream(path) << "no table here, but long enough to hold a header of a DBF file";
    auto openIt = [&] {
        dbf::Table t;
        t.open(path);
    };
    auto parseIt = [] { dbf::expr::Expression::parse("NAME = 'x'", {}); };

    EXPECT_EQ(failureOf(openIt), "Файл не является таблицей DBF: " + path);
    EXPECT_EQ(failureOf(parseIt), "Неизвестное поле \"NAME\" в позиции 1 выражения \"NAME = 'x'\"");
    {
        int argc = 1;
        char name[] = "test_dbf";
        char* argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        const FakeTranslator ukrainian({
            {{"DbfTable", "Файл не является таблицей DBF: %1"}, "Файл не є таблицею DBF: %1"},
            {{"DbfExpression", "Неизвестное поле \"%1\""}, "Невідоме поле \"%1\""},
            {{"DbfExpression", "%1 в позиции %2 выражения \"%3\""},
             "%1 у позиції %2 виразу \"%3\""},
        });
        EXPECT_EQ(failureOf(openIt), "Файл не є таблицею DBF: " + path);
        EXPECT_EQ(failureOf(parseIt), "Невідоме поле \"NAME\" у позиції 1 виразу \"NAME = 'x'\"");
        // texts it does not know stay in the source language
        EXPECT_EQ(failureOf([] { dbf::expr::Expression::parse("", {}); }), "Пустое выражение");
    }
    fs::remove_all(dir);
}

} // namespace
