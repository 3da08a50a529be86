#pragma once

#include "platform/Result.h"

#include <utility>
#include <variant>

namespace platform {

// What a fallible call that gives a value gave: the value, or the Result that says why
// there is none. Tested as a bool like Result; `*` and `->` reach the value, `failure()`
// the reason. An Expected that failed never holds a successful Result.
template <typename T> class Expected {
public:
    Expected(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Expected(Result failure) : m_state(std::in_place_index<1>, std::move(failure)) {
        if (std::get<1>(m_state))
            std::get<1>(m_state) = Result::failure(QStringLiteral("no value and no reason"));
    }

    explicit operator bool() const { return m_state.index() == 0; }
    bool has_value() const { return m_state.index() == 0; }

    T& operator*() & { return std::get<0>(m_state); }
    const T& operator*() const& { return std::get<0>(m_state); }
    T&& operator*() && { return std::get<0>(std::move(m_state)); }
    T* operator->() { return &std::get<0>(m_state); }
    const T* operator->() const { return &std::get<0>(m_state); }
    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    template <typename U> T value_or(U&& fallback) const& {
        return has_value() ? std::get<0>(m_state) : T(std::forward<U>(fallback));
    }

    // Success when there is a value, else the reason.
    Result result() const { return has_value() ? Result::success() : std::get<1>(m_state); }
    const QString& error() const {
        static const QString none;
        return has_value() ? none : std::get<1>(m_state).error;
    }

private:
    std::variant<T, Result> m_state;
};

} // namespace platform
