// One owned heap block used as scratch space.
#pragma once

#include <cstddef>
#include <cstdlib>

class CKezBuffer {
public:
    CKezBuffer() = default;
    virtual ~CKezBuffer() { Free(); }
    CKezBuffer(const CKezBuffer&) = delete;
    CKezBuffer& operator=(const CKezBuffer&) = delete;

    // Frees the old block, then allocates n bytes (contents undefined); null when memory ran out.
    void* Alloc(size_t n) {
        Free();
        block_ = std::malloc(n ? n : 1);
        return block_;
    }
    void Free() {
        std::free(block_);
        block_ = nullptr;
    }
    void* Get() const { return block_; }

private:
    void* block_ = nullptr;
};
