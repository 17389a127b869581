// Work that runs on a second thread while the caller goes on; get() on the
// returned future waits for it and passes on what it threw. The browser build
// has no threads, so there the work runs when get() is called.
#pragma once

#include <future>
#include <type_traits>
#include <utility>

namespace zubo {

template <class F>
std::future<std::invoke_result_t<F>> alongside(F&& work) {
#ifdef __EMSCRIPTEN__
    return std::async(std::launch::deferred, std::forward<F>(work));
#else
    return std::async(std::launch::async, std::forward<F>(work));
#endif
}

}  // namespace zubo
