#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <string>

namespace sorinda::test {

// A folder of one test's own, removed with all it holds when the test ends.
class TempFolder {
public:
    TempFolder()
    {
        if (!dir_.isValid())
            ADD_FAILURE() << "no temporary folder: " << dir_.errorString().toStdString();
    }

    // False when the folder could not be made; a test asserts this before using it.
    bool IsValid() const { return dir_.isValid(); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    // Where the program keeps its settings when started from this folder.
    std::string IniPath() const { return FilePath("sorinda.INI").toStdString(); }

private:
    QTemporaryDir dir_;
};

}  // namespace sorinda::test
