#pragma once
#include <QLockFile>
#include <QString>
#include <memory>

namespace app {

// One copy per PC: a lock file in the temp folder named after the lock.
// Held until the object is destroyed.
class InstanceLock {
public:
    explicit InstanceLock(const QString &name);
    // False when another copy holds the lock.
    bool acquired() const { return acquired_; }

private:
    std::unique_ptr<QLockFile> file_;
    bool acquired_ = false;
};

}  // namespace app
