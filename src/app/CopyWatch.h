#pragma once
// Watches the copies of items opened in place and tells when one has changed and then stayed
// still for a moment: a save is often many writes, or a new file renamed over the old one, which
// only a watch on the copy's folder sees.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <iterator>
#include <map>
#include <memory>

class QTimer;

namespace pyxa {

class TCopyWatch : public QObject {
    Q_OBJECT
public:
    // How long a copy must stay still after a change before it counts as saved.
    static constexpr int kSettleMs = 600;

    explicit TCopyWatch(QObject* parent = nullptr);
    ~TCopyWatch() override;

    void Watch(int id, const QString& copy);
    void Forget(int id);
    bool Watching(int id) const { return FCopies.count(id) != 0; }
    // Forgets every copy for which keep says no.
    template <typename Keep>
    void Retain(const Keep& keep)
    {
        for (auto it = FCopies.begin(); it != FCopies.end();)
            it = keep(it->first) ? std::next(it) : Erase(it);
    }

signals:
    void Settled(int id);

private:
    struct TWatched {
        QString Copy;
        std::unique_ptr<QTimer> Settle;
    };
    using TCopies = std::map<int, TWatched>;

    void Changed(const QString& path);
    void Rewatch(const QString& copy);
    TCopies::iterator Erase(TCopies::iterator it);

    QFileSystemWatcher FWatcher;
    TCopies FCopies;
};

}  // namespace pyxa
