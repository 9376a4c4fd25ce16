// Dialogs that answer at once and show nothing, for the window benchmarks:
// every question is answered yes (the fill bench never quits), the open
// dialog with the names given it, every other file dialog cancelled.
#pragma once

#include "platform/qt/user_dialogs.h"

namespace kelvash::bench {

class SilentDialogs : public qt::IUserDialogs {
public:
    void Message(QWidget*, const QString&) override {}
    void Error(QWidget*, const QString&) override {}
    bool AskYesNo(QWidget*, const QString&, const QString&) override { return true; }
    std::optional<std::string> SaveFile(QWidget*, const std::string&) override { return std::nullopt; }
    std::optional<size_t> ChooseFile(QWidget*, const QString&, const std::vector<std::string>&) override { return std::nullopt; }
    std::optional<std::vector<std::string>> OpenFiles(QWidget*) override { return openAnswer; }
    std::optional<std::vector<std::string>> openAnswer;
};

}  // namespace kelvash::bench
