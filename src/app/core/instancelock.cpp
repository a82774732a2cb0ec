#include "app/core/instancelock.h"

#include <QDir>

namespace app {

InstanceLock::InstanceLock(const QString &name)
    : file_(std::make_unique<QLockFile>(QDir::temp().filePath(name + QStringLiteral(".lock"))))
{
    // A lock left by a crashed copy is taken over (QLockFile checks whether
    // its process still runs).
    file_->setStaleLockTime(0);
    acquired_ = file_->tryLock(0);
}

}  // namespace app
