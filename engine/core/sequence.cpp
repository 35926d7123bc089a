#include "engine/core/sequence.h"

#include "engine/core/block_pool.h"

namespace engine {

namespace {

// Frames come from their own pool: starting a sequence seldom reaches the heap. The pool is never
// taken down, so a frame freed during the program's exit still has it.
BlockPool& pool() {
    static BlockPool& framePool = *new BlockPool;
    return framePool;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) { return pool().take(size); }

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept { pool().give(frame, size); }

}  // namespace engine
