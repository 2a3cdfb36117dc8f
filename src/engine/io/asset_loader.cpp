// Asynchronous template loads.
#include "engine/io/asset_loader.h"

#include "engine/run/time.h"
#include "engine/run/world.h"

namespace engine {

// Loads templates by key in two stages: a request queues an operation with a due frame, and
// deliver_completed later asks the source for the template, marks the operation done and runs its
// callbacks. Operations are cached by key, so everyone asking for one key shares one object and
// one outcome, and a failed load is not tried again. AssetReference is a handle that keeps hold of
// that shared operation.
void LoadOperation::on_completed(std::function<void(const LoadOperation&)> callback) {
    if (done_) {
        callback(*this);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

LoadOperationPtr AssetLoader::load_template(const std::string& key) {
    if (auto it = operations_.find(key); it != operations_.end())
        return it->second;
    auto operation = std::make_shared<LoadOperation>(key);
    operations_.emplace(key, operation);
    // Asked for during frame N (or before the first frame, N = 0): done in frame N + latency at the
    // earliest, counting frames begun.
    pending_.push_back({operation, world().time().frames_begun() + static_cast<uint64_t>(latency_frames_)});
    return operation;
}

LoadOperationPtr AssetLoader::find(const std::string& key) const {
    const auto it = operations_.find(key);
    return it == operations_.end() ? nullptr : it->second;
}

void AssetLoader::deliver_completed() {
    const uint64_t now = world().time().frames_begun();
    std::vector<LoadOperationPtr> finished;
    for (auto& p : pending_)
        if (p.due_frame <= now)
            finished.push_back(p.operation);
    // Taken out before the source or a callback runs: either may call load_template, which appends
    // to pending_.
    std::erase_if(pending_, [now](const Pending& p) { return p.due_frame <= now; });
    for (auto& op : finished) {
        if (source_) {
            op->result_ = source_(op->key_, op->error_);
        } else {
            op->error_ = "no template source is set";
        }
        if (!op->result_ && op->error_.empty())
            op->error_ = "could not load " + op->key_;
        // Set before the callbacks, so one that registers another on this operation has it run at
        // once.
        op->done_ = true;
        auto callbacks = std::move(op->callbacks_);
        op->callbacks_.clear();
        for (auto& cb : callbacks)
            cb(*op);
    }
}

TemplatePtr AssetReference::asset() const {
    return operation_ && operation_->done() ? operation_->result() : nullptr;
}

LoadOperationPtr AssetReference::load_template_async() {
    operation_ = world().assets().load_template(key_);
    return operation_;
}

} // namespace engine
