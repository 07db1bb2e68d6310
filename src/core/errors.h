// The program's own failures; their text is shown to the user as raised.
#pragma once

#include <QString>
#include <stdexcept>

namespace talver {

class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(const QString& text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// A working, buffer, reference or temporary table cannot be created or opened.
class ETmpTable : public ProgramError {
public:
    using ProgramError::ProgramError;
};

// A temporary file name cannot be had, or a file cannot be written.
class EFile : public ProgramError {
public:
    using ProgramError::ProgramError;
};

} // namespace talver
