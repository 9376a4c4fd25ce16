/*
 * Keeps the one program-wide watch in an atomic pointer; release on set and acquire on load let a
 * reading thread see a fully built watch.
 */
#include "digest/io/read_watch.h"

#include <atomic>

namespace kelvash {

namespace {
std::atomic<TReadWatch*> g_watch{nullptr};
}

void SetReadWatch(TReadWatch* watch) { g_watch.store(watch, std::memory_order_release); }

void TellReadWatch(const std::string& path)
{
    if (TReadWatch* w = g_watch.load(std::memory_order_acquire)) w->Opening(path);
}

}  // namespace kelvash
