#pragma once

#include <QString>

namespace kestrova {

// What a profile save or open dialog gave back: the chosen file, or a
// description of why the dialog failed. Plain value: safe to copy between threads.
struct ProfileFileOutcome {
    QString filePath;   // set on success
    QString errorText;  // set on failure
    bool succeeded = false;

    static ProfileFileOutcome chosen(QString filePath) { return {std::move(filePath), {}, true}; }
    static ProfileFileOutcome failed(QString errorText) { return {{}, std::move(errorText), false}; }
};

}  // namespace kestrova
