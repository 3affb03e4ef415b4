/*
 * Keeps one single-shot timer per watched copy, keyed by id; each change reported for a copy or
 * for its folder restarts that copy's timer. Settled is therefore emitted once, kSettleMs after
 * the last change. Watch adds both paths to the watcher, and Erase removes both.
 */
#include "CopyWatch.h"

#include <QFileInfo>
#include <QTimer>

namespace pyxa {

TCopyWatch::TCopyWatch(QObject* parent) : QObject(parent)
{
    connect(&FWatcher, &QFileSystemWatcher::fileChanged, this, &TCopyWatch::Changed);
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, &TCopyWatch::Changed);
}

TCopyWatch::~TCopyWatch() = default;

void TCopyWatch::Watch(int id, const QString& copy)
{
    auto settle = std::make_unique<QTimer>();
    settle->setSingleShot(true);
    settle->setInterval(kSettleMs);
    connect(settle.get(), &QTimer::timeout, this, [this, id, copy] {
        Rewatch(copy);
        emit Settled(id);
    });
    // Watching an id again replaces its entry; the old timer is destroyed, and its connection goes
    // with it.
    FCopies[id] = TWatched {copy, std::move(settle)};
    FWatcher.addPath(QFileInfo(copy).path());
    FWatcher.addPath(copy);
}

void TCopyWatch::Forget(int id)
{
    const auto it = FCopies.find(id);
    if (it != FCopies.end())
        Erase(it);
}

TCopyWatch::TCopies::iterator TCopyWatch::Erase(TCopies::iterator it)
{
    FWatcher.removePath(it->second.Copy);
    FWatcher.removePath(QFileInfo(it->second.Copy).path());
    return FCopies.erase(it);
}

void TCopyWatch::Changed(const QString& path)
{
    for (auto& [id, watched] : FCopies) {
        // A change to the folder restarts every copy that lies in it.
        if (watched.Copy == path || QFileInfo(watched.Copy).path() == path)
            watched.Settle->start();
    }
}

// A file renamed over the copy is a new file: the watch has to follow the name, not the old file.
void TCopyWatch::Rewatch(const QString& copy)
{
    // Removing and then re-adding makes the watch follow the file now under this name; when none
    // exists, the copy is left unwatched.
    FWatcher.removePath(copy);
    if (QFileInfo::exists(copy))
        FWatcher.addPath(copy);
}

}  // namespace pyxa
