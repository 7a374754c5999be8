// How one file upload is cut into numbered chunks that fit the terminal's
// input buffer.
#pragma once

#include <cstdint>

class UploadPlan {
public:
    // Bytes of the input buffer taken by the frame and the chunk head.
    static constexpr int kBufferOverhead = 27;
    // The chunk number and count travel as unsigned 16-bit values.
    static constexpr int kMaxChunkCount = 0xFFFF;

    enum Verdict {
        Fits,
        BufferTooSmall,
        TooManyChunks,
    };

    UploadPlan(uint16_t inputBufferSize, int dataSize);

    Verdict verdict() const { return verdict_; }
    int chunkSize() const { return chunkSize_; }
    int chunkCount() const { return chunkCount_; }
    int lastChunkSize() const { return lastChunkSize_; }

    // Chunks are numbered from 1; the last one carries the remainder.
    int chunkLength(int number) const;
    int chunkOffset(int number) const;
    int progress(int number) const;

private:
    int chunkSize_ = 0;
    int chunkCount_ = 0;
    int lastChunkSize_ = 0;
    Verdict verdict_ = BufferTooSmall;
};
