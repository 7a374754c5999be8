/*
 * Splits a byte count into numbered chunks of the buffer size minus overhead, and refuses plans
 * whose chunk count exceeds the 16-bit limit.
 */
#include "uploadplan.h"

UploadPlan::UploadPlan(uint16_t inputBufferSize, int dataSize)
    : chunkSize_(int(inputBufferSize) - kBufferOverhead)
{
    if (chunkSize_ <= 0 || dataSize < 0)
        return;
    // With a 512-byte buffer each chunk holds 485 bytes, so 1000 bytes give 1000/485+1 = 3 chunks,
    // the last holding 1000%485 = 30.
    const int64_t count = int64_t(dataSize) / chunkSize_ + 1;
    lastChunkSize_ = dataSize % chunkSize_;
    if (count > kMaxChunkCount) {
        verdict_ = TooManyChunks;
        return;
    }
    chunkCount_ = int(count);
    verdict_ = Fits;
}

int UploadPlan::chunkLength(int number) const
{
    return number == chunkCount_ ? lastChunkSize_ : chunkSize_;
}

int UploadPlan::chunkOffset(int number) const
{
    return (number - 1) * chunkSize_;
}

int UploadPlan::progress(int number) const
{
    if (chunkCount_ <= 0)
        return 0;
    return int((100.0 / chunkCount_) * number);
}
