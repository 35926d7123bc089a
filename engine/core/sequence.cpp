#include "engine/core/sequence.h"

#include <array>
#include <new>

namespace engine {

namespace {

// Freed frames are kept by size, in steps of 64 bytes up to 2 KiB, and handed out again. Everything
// runs on the engine's thread. The sanitizer build goes straight to the heap, so that a frame used
// after its end is still caught.
class FramePool {
public:
    static constexpr std::size_t step = 64;
    static constexpr std::size_t classes = 32;

    void* take(std::size_t size) {
#if !defined(__SANITIZE_ADDRESS__)
        std::size_t index = classOf(size);
        if (index < classes) {
            if (FreeBlock* block = free_[index]) {
                free_[index] = block->next;
                return block;
            }
            return ::operator new((index + 1) * step);
        }
#endif
        return ::operator new(size);
    }


    void give(void* frame, std::size_t size) noexcept {
#if !defined(__SANITIZE_ADDRESS__)
        std::size_t index = classOf(size);
        if (index < classes) {
            auto* block = static_cast<FreeBlock*>(frame);
            block->next = free_[index];
            free_[index] = block;
            return;
        }
#endif
        (void)size;
        ::operator delete(frame);
    }

    ~FramePool() {
        for (FreeBlock* head : free_)
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / step; }

    std::array<FreeBlock*, classes> free_{};
};

FramePool& pool() {
    static FramePool framePool;
    return framePool;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) { return pool().take(size); }

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept { pool().give(frame, size); }

}  // namespace engine
