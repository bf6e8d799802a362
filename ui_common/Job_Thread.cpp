/*
 * Runs a job on a thread created at construction but idle until Start.
 */
#include "ui_common/Job_Thread.h"

#include <utility>

#include <QThread>

namespace ui_common {

Job_Thread::Job_Thread(std::function<void()> run, std::function<void()> cancel, QObject* parent)
    : QObject(parent), Cancel_(std::move(cancel)), Thread_(QThread::create(std::move(run))) {
    // As a child, the thread is deleted only after the destructor's wait.
    Thread_->setParent(this);
    connect(Thread_, &QThread::finished, this, &Job_Thread::Finished);
}

Job_Thread::~Job_Thread() {
    Cancel_And_Wait();
}

void Job_Thread::Start() {
    Thread_->start();
}

void Job_Thread::Cancel_And_Wait() {
    if (Cancel_) {
        Cancel_();
    }
    // Returns at once if never started.
    Thread_->wait();
}

}  // namespace ui_common
