#pragma once
// Waiting for what the event loop does later, by a condition and never by a
// time: a busy machine makes such a wait longer, never its outcome different.

#include <QCoreApplication>
#include <QObject>
#include <QTest>

namespace tavix::test {

// The limit of a wait on a condition: far above what any of them takes on an
// idle machine, so that it only ends a wait for what never comes.
inline constexpr int kWaitLimitMs = 30000;

// Runs the event loop until the work posted before the call (a slot queued at
// a show, a zero-time single shot, a deferred layout) has been handled, and
// then the work that posted, rounds deep. Posted work is handled in the order
// it was posted, so a marker posted now is reached after all of it. False
// when the markers are not reached within the limit.
inline bool handlePostedWork(int rounds = 1)
{
    QObject context;  // drops a marker still queued when the wait gives up
    int reached = 0;
    auto post = [&context, &reached, rounds](auto self) -> void {
        QMetaObject::invokeMethod(
            &context,
            [self, &reached, rounds] {
                if (++reached < rounds)
                    self(self);
            },
            Qt::QueuedConnection);
    };
    post(post);
    return QTest::qWaitFor([&reached, rounds] { return reached >= rounds; }, kWaitLimitMs);
}

}  // namespace tavix::test
