#include "gui/lack_of_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

#include "translations/translate.h"

namespace kelvash::gui {

namespace {

void WriteAll(const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace

void EndForLackOfMemory() noexcept
{
    // Translate looks its table up in place: no allocation.
    WriteAll("kelvash: ");
    WriteAll(texts::Translate("app", "メモリが足りません。プログラムを終了します。"));
    WriteAll("\n");
    // No destructors and no exit handlers: the digest threads may still run.
    std::_Exit(1);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        EndForLackOfMemory();
    }
}

}  // namespace kelvash::gui
