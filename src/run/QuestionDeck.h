#pragma once

#include "platform/RandomSource.h"

#include <QList>

namespace run {

// The questions of a run: each pass asks every entry once, in the order defined or at
// random, before any entry repeats.
template <typename Entry> class QuestionDeck {
public:
    void reset(const QList<Entry>& entries) {
        m_source = entries;
        m_working = entries;
    }
    bool empty() const { return m_source.isEmpty(); }

    Entry draw(bool in_order) {
        if (m_working.isEmpty())
            m_working = m_source;
        const int at = (in_order || m_working.size() == 1)
                           ? 0
                           : platform::RandomSource::pick(int(m_working.size()));
        return m_working.takeAt(at);
    }

private:
    QList<Entry> m_source;
    QList<Entry> m_working;
};

} // namespace run
