// Who is told of every file a digest opens to read it, whichever reader
// and thread: the tests count the files a command reads this way. One
// watch at a time for the whole program.
#pragma once

#include <string>

namespace kelvash {

class TReadWatch {
public:
    virtual ~TReadWatch() = default;
    // Called on the reading thread, before the open; several threads may
    // call at once.
    virtual void Opening(const std::string& path) = 0;
};

// Sets the watch (null: none). The watch must outlive every read begun
// while it was set.
void SetReadWatch(TReadWatch* watch);

// Tells the watch, if there is one.
void TellReadWatch(const std::string& path);

}  // namespace kelvash
