// Asset references: templates named by a key, loaded asynchronously, completed on a later frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/template.h"

namespace engine {

class Time;

// One load of one key. The result stays with the operation (and the loader's cache) for the rest
// of the run; a failed load keeps its error text.
class LoadOperation {
public:
    explicit LoadOperation(std::string key) : key_(std::move(key)) {}

    const std::string& key() const { return key_; }
    bool done() const { return done_; }
    bool succeeded() const { return done_ && result_ != nullptr; }
    const TemplatePtr& result() const { return result_; }
    const std::string& error() const { return error_; }

    // Runs on the main thread in the routine phase of the frame the load completes (at once when
    // it has already completed).
    void on_completed(std::function<void(const LoadOperation&)> callback);

private:
    friend class AssetLoader;
    std::string key_;
    TemplatePtr result_;
    std::string error_;
    bool done_ = false;
    std::vector<std::function<void(const LoadOperation&)>> callbacks_;
};

using LoadOperationPtr = std::shared_ptr<LoadOperation>;

class AssetLoader {
public:
    // Makes a template for a key, or leaves it empty and says why in `error`.
    using TemplateSource = std::function<TemplatePtr(const std::string& key, std::string& error)>;

    void set_template_source(TemplateSource source) { source_ = std::move(source); }
    // Frames between a request and its completion (at least 1: a load never completes in the
    // frame that asked for it).
    void set_latency_frames(int frames) { latency_frames_ = frames < 1 ? 1 : frames; }

    // Starts loading `key`, or returns the load already under way or finished for it.
    LoadOperationPtr load_template(const std::string& key);
    // The finished load of `key`, if there is one.
    LoadOperationPtr find(const std::string& key) const;

    // Phase 6: completion callbacks of loads that have finished.
    void deliver_completed();

private:
    struct Pending {
        LoadOperationPtr operation;
        uint64_t due_frame; // in frames begun: the first frame whose routine phase may complete it
    };

    TemplateSource source_;
    int latency_frames_ = 1;
    std::unordered_map<std::string, LoadOperationPtr> operations_;
    std::vector<Pending> pending_;
};

// A reference to one template asset by key, as a configuration lists them.
class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string key) : key_(std::move(key)) {}

    const std::string& key() const { return key_; }
    // The loaded template, or nullptr while not loaded.
    TemplatePtr asset() const;
    // Starts (or joins) the load of this reference's template.
    LoadOperationPtr load_template_async();
    const LoadOperationPtr& operation() const { return operation_; }
    bool operation_valid() const { return operation_ != nullptr; }
    bool operation_done() const { return operation_ && operation_->done(); }

private:
    std::string key_;
    LoadOperationPtr operation_;
};

} // namespace engine
