#include "curl_library.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include <dlfcn.h>

namespace mgx {

namespace {

// The library of the ABI the program was built against (libcurl4).
const char* const soname = "libcurl.so.4";

std::mutex mutex;
std::condition_variable loaded;
enum class State { NotStarted, Loading, Done } state = State::NotStarted;
CurlLibrary library;
bool usable = false;

template <typename F>
bool resolve(void* handle, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(handle, name));
    return function != nullptr;
}

// Loads and initialises libcurl; the handle stays open for the whole run.
bool load()
{
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "mgx: %s\n", dlerror());
        return false;
    }
    CURLcode (*globalInit)(long) = nullptr;
    if (!resolve(handle, "curl_global_init", globalInit) || !resolve(handle, "curl_easy_init", library.easyInit)
        || !resolve(handle, "curl_easy_setopt", library.easySetopt)
        || !resolve(handle, "curl_easy_perform", library.easyPerform)
        || !resolve(handle, "curl_easy_getinfo", library.easyGetinfo)
        || !resolve(handle, "curl_easy_cleanup", library.easyCleanup)
        || !resolve(handle, "curl_easy_strerror", library.easyStrerror)) {
        std::fprintf(stderr, "mgx: %s lacks a function the program calls\n", soname);
        return false;
    }
    // Not thread-safe against other calls of libcurl: done before any.
    return globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

void loadAndTell()
{
    const bool ok = load();
    std::lock_guard<std::mutex> lock(mutex);
    usable = ok;
    state = State::Done;
    loaded.notify_all();
}

} // namespace

void loadCurlInBackground()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (state != State::NotStarted)
            return;
        state = State::Loading;
    }
    try {
        // Detached: a run that ends early waits only for the load to end
        // (finishLoadingCurl), not for the thread.
        std::thread(loadAndTell).detach();
    } catch (const std::system_error&) {
        loadAndTell(); // no thread to be had: here, then
    }
}

void finishLoadingCurl()
{
    std::unique_lock<std::mutex> lock(mutex);
    loaded.wait(lock, [] { return state != State::Loading; });
}

const CurlLibrary* curlLibrary()
{
    std::unique_lock<std::mutex> lock(mutex);
    if (state == State::NotStarted) {
        state = State::Loading;
        lock.unlock();
        loadAndTell();
        lock.lock();
    }
    loaded.wait(lock, [] { return state == State::Done; });
    return usable ? &library : nullptr;
}

} // namespace mgx
