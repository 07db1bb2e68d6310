// A translator that knows the few texts a test gives it, installed while it lives: the way the
// program's translation reaches a text, without the real translation files.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <map>
#include <string>
#include <utility>

class FakeTranslator : public QTranslator {
public:
    // (context, source) → translation
    using Texts = std::map<std::pair<std::string, std::string>, QString>;
    explicit FakeTranslator(Texts texts) : texts_(std::move(texts)) {
        QCoreApplication::installTranslator(this);
    }
    ~FakeTranslator() override { QCoreApplication::removeTranslator(this); }
    QString translate(const char* context, const char* source, const char*, int) const override {
        const auto it = texts_.find({context, source});
        return it == texts_.end() ? QString() : it->second;
    }
    bool isEmpty() const override { return false; }

private:
    Texts texts_;
};
