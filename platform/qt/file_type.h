// The shell's file information that the windows show: a type name in the
// interface language and a large icon.
#pragma once

#include <QIcon>
#include <QString>
#include <string>

namespace kelvash::qt {

// The shared MIME database's description of the file (by content and
// name), in the interface language; folders give the folder type's name.
QString FileTypeName(const std::string& path);

// The icon theme's icon for the file's type, else its generic type's,
// else fallback.
QIcon FileTypeIcon(const std::string& path, const QIcon& fallback);

// A program: a regular file with an execute permission bit, or one whose
// MIME type is an executable or shared library (Windows programs
// included), whatever its permissions.
bool IsProgramFile(const std::string& path);

}  // namespace kelvash::qt
