#pragma once

#include <memory>

// One window for all benchmarks of a program, made on first use; main closes it with
// shared_window_holder<W>().reset() while the application still exists.
template <typename W> std::unique_ptr<W> &shared_window_holder()
{
    static std::unique_ptr<W> window;
    return window;
}

template <typename W> W &shared_window()
{
    std::unique_ptr<W> &window = shared_window_holder<W>();
    if (!window)
        window = std::make_unique<W>();
    return *window;
}
