#include "downloadcursor.h"

bool DownloadCursor::takeFileSize(uint32_t size)
{
    if (size > kMaxFileSize)
        return false;
    total_ = size;
    return true;
}

bool DownloadCursor::requestInsideFile() const
{
    // The sum is taken in 64 bits so that position plus length cannot wrap.
    return uint64_t(position()) + length_ <= total_;
}

uint32_t DownloadCursor::bytesKeptFromFirstAnswer() const
{
    return total_ < kChunkLength ? total_ : 0;
}

void DownloadCursor::advance()
{
    const uint32_t p = position();
    // The last request shrinks to the bytes left. With total 1000 and counted 976, the position is
    // 24, so the length becomes 24 and counted jumps to 1000. The next advance from position 0
    // passes the total and ends hasNext().
    if (p != 0 && length_ > p) {
        length_ = uint16_t(p);
        counted_ = total_;
        return;
    }
    counted_ += length_;
}

int DownloadCursor::progress() const
{
    if (total_ == 0)
        return 100;
    const double percent = (100.0 / total_) * counted_;
    return percent >= 100.0 ? 100 : int(percent);
}
