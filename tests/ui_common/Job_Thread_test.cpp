/*
 * Checks with real threads that a job runs beside the window's thread, that its end is reported
 * there, and that deletion waits for it.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include "ui_common/Job_Thread.h"

using ui_common::Job_Thread;

class Job_Thread_Test : public QObject {
    Q_OBJECT

  private slots:
    // The job runs off the window's thread; Finished comes on the window's thread once it ended.
    void FinishedComesOnTheWindowsThreadAfterTheJob() {
        std::atomic<bool> ran{false};
        QThread* ran_on = nullptr;
        auto* job = new Job_Thread(
            [&] {
                ran_on = QThread::currentThread();
                ran = true;
            },
            {}, this);
        QSignalSpy finished(job, &Job_Thread::Finished);
        QThread* finished_on = nullptr;
        // With this as context, a Finished emitted on another thread is queued to the test
        // object's thread; that takes a running event loop, which finished.wait provides.
        connect(job, &Job_Thread::Finished, this, [&] { finished_on = QThread::currentThread(); });
        job->Start();
        QVERIFY(finished.wait(10000));
        QVERIFY(ran.load());
        QVERIFY(ran_on != QThread::currentThread());
        QCOMPARE(finished_on, QThread::currentThread());
        delete job;
    }

    // Destroyed while its job runs: the job is asked to stop and waited for.
    void DestroyingStopsTheJobAndWaits() {
        std::atomic<bool> started{false};
        std::atomic<bool> cancel{false};
        std::atomic<bool> ended{false};
        auto* job = new Job_Thread(
            [&] {
                started = true;
                while (!cancel.load()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                ended = true;
            },
            [&] { cancel = true; }, this);
        job->Start();
        // Without this wait the deletion could come before the job has begun, and no running job
        // would be stopped.
        QTRY_VERIFY(started.load());
        // The lambdas hold references to the locals above, so the job must have ended when delete
        // returns.
        delete job;
        QVERIFY(cancel.load());
        QVERIFY(ended.load());
    }
};

QTEST_MAIN(Job_Thread_Test)
#include "Job_Thread_test.moc"
