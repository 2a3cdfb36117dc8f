// KeptWhileDrawn: what the renderer makes on demand by name (a material's texture), kept while
// frames keep drawing it and let go once they have not for a while.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace render_gl {

// A board's looks come from its theme, and a minute of play walks through many themes: keeping
// everything ever made would hold every theme's textures at once. Each value here remembers the
// last frame that asked for it; a value no frame has asked for in `keep_frames` frames in a row goes, and
// one asked for again after that is simply made again (the same picture: what is made here is a
// pure function of its name). A short absence (a card over the board, a ball merging away) stays
// within the window and costs nothing.
template <class Value>
class KeptWhileDrawn {
public:
    explicit KeptWhileDrawn(std::uint64_t keep_frames) : keep_frames_(keep_frames) {}

    // The value kept for `name`, counted as drawn this frame; null when there is none.
    Value* find(const std::string& name) {
        const auto it = values_.find(name);
        if (it == values_.end())
            return nullptr;
        it->second.last_drawn = frame_;
        return &it->second.value;
    }
    // Keeps `value` for `name` (in place of any before), counted as drawn this frame.
    Value& keep(const std::string& name, Value value) {
        Entry& entry = values_.insert_or_assign(name, Entry{std::move(value), frame_}).first->second;
        return entry.value;
    }
    // A new frame begins: what the last `keep_frames` frames have all left undrawn is let go.
    void next_frame() {
        ++frame_;
        std::erase_if(values_,
                      [this](const auto& item) { return frame_ - item.second.last_drawn > keep_frames_; });
    }
    std::size_t size() const { return values_.size(); }
    bool contains(const std::string& name) const { return values_.contains(name); }

private:
    struct Entry {
        Value value;
        std::uint64_t last_drawn = 0;
    };
    std::uint64_t keep_frames_;
    std::uint64_t frame_ = 0;
    std::unordered_map<std::string, Entry> values_;
};

} // namespace render_gl
