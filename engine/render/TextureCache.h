#pragma once

// Textures made on the CPU (shapes, scaled emoji and images, text blocks)
// kept by a 64-bit content hash, with the full key kept beside them so a hash
// collision rebuilds instead of drawing the wrong thing. Entries not used for
// a while are released when the cache is over its byte budget, oldest first
// (weighted by size, so a few large stale textures go before many small ones):
// at the end of every frame, and at once when a frame's new textures take it
// well past the budget (a pinch makes a size after another), so the budget
// holds within what one frame shows. In a steady frame everything hits and
// nothing is allocated. With deferred release on, the compositor's images of
// released entries are handed out (takeReleased) instead of freed in place:
// a pinch releases tens of megabytes in one frame, and giving that memory
// back took the frame several milliseconds.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/SoftwareCompositor.h"

namespace engine {

struct CachedTexture {
    // One of the two holds the pixels: an SDL texture, or for the engine's
    // own compositor a premultiplied image. Neither: nothing to draw (an
    // empty text).
    SDL_Texture* texture = nullptr;
    std::shared_ptr<const SoftImage> image;
    int width = 0, height = 0;
    Vector2 origin;       // text: surface top-left in box pixels
    bool opaque = false;  // every pixel has full alpha
    bool drawable() const { return texture || image; }
};

template <class Key>
class TextureCache {
public:
    explicit TextureCache(std::size_t byteBudget) : budget_(byteBudget) {}
    ~TextureCache() { clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The entry whose key equals `probe` (anything comparable with Key, so a
    // lookup need not build a Key) under `hash`, or nullptr; marks it used.
    template <class Probe>
    const CachedTexture* find(std::uint64_t hash, const Probe& probe, std::uint64_t frame) {
        auto it = entries_.find(hash);
        if (it == entries_.end() || !(it->second.key == probe))
            return nullptr;
        it->second.lastUsed = frame;
        return &it->second.value;
    }
    // The entry under `hash` whatever its key (for a hash this cache handed
    // out itself), or nullptr once released; marks it used.
    const CachedTexture* peek(std::uint64_t hash, std::uint64_t frame) {
        auto it = entries_.find(hash);
        if (it == entries_.end())
            return nullptr;
        it->second.lastUsed = frame;
        return &it->second.value;
    }
    // Whether an entry is under `hash` (without marking it used).
    bool contains(std::uint64_t hash) const { return entries_.count(hash) != 0; }
    // Inserts at `frame`, marked used at `lastUsed` (a texture made for an
    // earlier frame may be older than the frame it arrives in; 0: `frame`).
    const CachedTexture* insert(std::uint64_t hash, Key key, CachedTexture value,
                                std::uint64_t frame, std::uint64_t lastUsed = 0) {
        auto it = entries_.find(hash);
        if (it != entries_.end()) {
            bytes_ -= it->second.bytes;
            release(it->second.value);
            entries_.erase(it);
        }
        const std::size_t bytes = static_cast<std::size_t>(value.width) * value.height * 4;
        bytes_ += bytes;
        // Mid-frame, what the last frame showed stays too: this frame may
        // still draw it.
        if (bytes_ > budget_ + budget_ / 4)
            trim(frame, 2);
        peak_ = std::max(peak_, bytes_);
        auto& e = entries_[hash];
        e = Entry{std::move(key), std::move(value), lastUsed ? std::min(lastUsed, frame) : frame,
                  bytes};
        return &e.value;
    }
    // Releases entries unused for `minAge` frames while over budget (the
    // default keeps only what this frame has used).
    void trim(std::uint64_t frame, std::uint64_t minAge = 1) {
        if (bytes_ <= budget_)
            return;
        // Least recently used first, weighted by the square of the size: a
        // large texture unused for a few frames goes before a small one
        // unused for long (small ones cost little to keep, and a sprite
        // coming back into view after a zoom has a size to show while its
        // new size is made). Entries of one size (tiles) go oldest first.
        order_.clear();
        for (auto& [hash, e] : entries_)
            if (frame - e.lastUsed >= minAge) {
                const double size = static_cast<double>(std::max<std::size_t>(e.bytes, 4096));
                order_.push_back({static_cast<double>(frame - e.lastUsed) * size * size, hash});
            }
        std::sort(order_.begin(), order_.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (auto [score, hash] : order_) {
            if (bytes_ <= budget_ * 3 / 4)
                break;
            auto it = entries_.find(hash);
            bytes_ -= it->second.bytes;
            release(it->second.value);
            entries_.erase(it);
        }
    }
    void clear() {
        for (auto& [hash, e] : entries_)
            if (e.value.texture)
                SDL_DestroyTexture(e.value.texture);
        entries_.clear();
        released_.clear();
        bytes_ = 0;
    }
    // Keeps released entries' images for takeReleased instead of dropping
    // them (SDL textures are destroyed at once either way: only the thread
    // that made them may).
    void setDeferredRelease(bool defer) { deferRelease_ = defer; }
    // Moves the images released since the last call into `out`.
    void takeReleased(std::vector<std::shared_ptr<const SoftImage>>& out) {
        for (auto& image : released_)
            out.push_back(std::move(image));
        released_.clear();
    }
    std::size_t size() const { return entries_.size(); }
    std::size_t budget() const { return budget_; }
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t bytes() const { return bytes_; }
    // The most bytes held at once so far.
    std::size_t peakBytes() const { return peak_; }

private:
    void release(CachedTexture& value) {
        if (value.texture)
            SDL_DestroyTexture(value.texture);
        if (deferRelease_ && value.image)
            released_.push_back(std::move(value.image));
    }

    struct Entry {
        Key key;
        CachedTexture value;
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;
    };
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::size_t peak_ = 0;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<std::pair<double, std::uint64_t>> order_;  // (eviction score, hash)
    bool deferRelease_ = false;
    std::vector<std::shared_ptr<const SoftImage>> released_;
};

}  // namespace engine
