/*
 * Serves small blocks from per-class free lists first and from the class's current chunk second,
 * leaving larger sizes to the heap.
 */
#include "engine/core/block_pool.h"

#include <new>

namespace engine {

namespace {
constexpr std::align_val_t chunkAlignment{64};
}  // namespace

void* BlockPool::take(std::size_t size) {
#if !defined(__SANITIZE_ADDRESS__)
    const std::size_t index = classOf(size);
    // A size of 100 falls in class 1 and takes a 128-byte block; 2048 is the last pooled size, in
    // class 31.
    if (index < classes) {
        if (FreeBlock* block = free_[index]) {
            free_[index] = block->next;
            return block;
        }
        const std::size_t blockSize = (index + 1) * step;
        Carving& carving = carving_[index];
        if (carving.next == nullptr || static_cast<std::size_t>(carving.end - carving.next) < blockSize) {
            // Room is reserved first so that push_back cannot throw and leak the new chunk.
            chunks_.reserve(chunks_.size() + 1);
            auto* chunk = static_cast<char*>(::operator new(chunkSize, chunkAlignment));
            chunks_.push_back(chunk);
            carving.next = chunk;
            carving.end = chunk + chunkSize;
        }
        void* block = carving.next;
        carving.next += blockSize;
        return block;
    }
#endif
    return ::operator new(size);
}

void BlockPool::give(void* block, std::size_t size) noexcept {
#if !defined(__SANITIZE_ADDRESS__)
    const std::size_t index = classOf(size);
    if (index < classes) {
        auto* freed = static_cast<FreeBlock*>(block);
        // The link is written into the freed block itself, so size must equal the one passed to
        // take().
        freed->next = free_[index];
        free_[index] = freed;
        return;
    }
#endif
    (void)size;
    ::operator delete(block);
}

BlockPool::~BlockPool() {
    for (void* chunk : chunks_) ::operator delete(chunk, chunkAlignment);
}

}  // namespace engine
