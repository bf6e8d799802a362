#pragma once

#include <functional>

#include <QObject>

class QThread;

namespace ui_common {

// Long work on a thread of its own, for a window: Finished comes on the window's thread once the
// job has ended, and the window then reads the job's result whole. Destroying it asks the job to
// stop and waits for it, so no job outlives its window: a window deletes it in its own
// destructor, before the state the job reports to is gone.
class Job_Thread final : public QObject {
    Q_OBJECT

  public:
    // cancel asks the job to stop early; empty for a job that must run to its end.
    Job_Thread(std::function<void()> run, std::function<void()> cancel, QObject* parent);
    ~Job_Thread() override;

    void Start();
    // Asks the job to stop and waits until it has.
    void Cancel_And_Wait();

  signals:
    void Finished();

  private:
    std::function<void()> Cancel_;
    QThread* Thread_;
};

}  // namespace ui_common
