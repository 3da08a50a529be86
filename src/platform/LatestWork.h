#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

// Work done away from the caller's thread, its result handed back on the caller's thread.
// Only the latest request is ever answered: a new one, or cancel(), gives up the one
// before, however late its worker finishes.
class LatestWork : public QObject {
    Q_OBJECT
public:
    using Stopped = std::function<bool()>;

    explicit LatestWork(QObject* parent = nullptr);
    ~LatestWork() override;

    // Runs work(stopped) on the thread pool; the work should look at stopped() now and
    // then and give up when it says so. done(result) is called here unless given up.
    template <typename Work, typename Done> void start(Work work, Done done);
    void cancel();
    // A request is on its way.
    bool busy() const { return m_busy; }

private:
    QFuture<void> m_future;
    quint64 m_request = 0;
    bool m_busy = false;
};

template <typename Work, typename Done> void LatestWork::start(Work work, Done done) {
    using Result = std::invoke_result_t<Work, const Stopped&>;
    cancel();
    m_busy = true;
    const quint64 request = m_request;
    QFuture<Result> future = QtConcurrent::run([work = std::move(work)](QPromise<Result>& promise) {
        Result result = work(Stopped([&promise] { return promise.isCanceled(); }));
        if (!promise.isCanceled())
            promise.addResult(std::move(result));
    });
    m_future = future;
    auto* watcher = new QFutureWatcher<Result>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, request, done = std::move(done)] {
                watcher->deleteLater();
                if (request != m_request)
                    return;
                m_busy = false;
                const QFuture<Result> finished = watcher->future();
                if (!finished.isCanceled() && finished.resultCount() > 0)
                    done(finished.result());
            });
    watcher->setFuture(future);
}

} // namespace platform
