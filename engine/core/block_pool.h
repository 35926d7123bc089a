#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

// Memory for small objects made and freed often: blocks in size classes of 64 bytes up to 2 KiB,
// carved one after another from large chunks and reused once given back. Objects made one after
// another lie side by side, so a pass over them in that order reads memory in order. Everything runs
// on the engine's thread. The sanitizer build goes straight to the heap, so that a block used after
// it was given back is still caught.
class BlockPool {
public:
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    void* take(std::size_t size);
    void give(void* block, std::size_t size) noexcept;

private:
    static constexpr std::size_t step = 64;
    static constexpr std::size_t classes = 32;
    static constexpr std::size_t chunkSize = 64 * 1024;

    struct FreeBlock {
        FreeBlock* next;
    };
    struct Carving {
        char* next = nullptr;
        char* end = nullptr;
    };
    static std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / step; }

    std::array<FreeBlock*, classes> free_{};
    std::array<Carving, classes> carving_{};
    std::vector<void*> chunks_;
};

}  // namespace engine
