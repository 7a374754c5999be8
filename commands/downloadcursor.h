// Where the next request of a file download points: the terminal is asked for
// the file size first, then for the file from its end towards its start.
#pragma once

#include <cstdint>

class DownloadCursor {
public:
    // Data bytes asked for at once; fixed, whatever the terminal's buffer.
    static constexpr uint16_t kChunkLength = 488;
    // The size before the terminal has stated one.
    static constexpr uint32_t kPlaceholderSize = 1024;
    // Larger than any settings base or LOG the program can use; a stated size
    // above it is taken as a damaged answer.
    static constexpr uint32_t kMaxFileSize = 4u * 1024u * 1024u;

    bool hasNext() const { return counted_ <= total_; }
    bool isFirst() const { return counted_ == 0; }
    uint32_t position() const { return counted_ == 0 ? 0 : total_ - counted_; }
    uint16_t length() const { return length_; }
    uint32_t total() const { return total_; }
    // Bytes not yet counted; negative once the last piece has been counted.
    int64_t remaining() const { return int64_t(total_) - int64_t(counted_); }

    // The size stated in the first answer; false when it is out of bounds.
    bool takeFileSize(uint32_t size);
    // The current request lies inside the file.
    bool requestInsideFile() const;
    // Bytes of the first answer worth keeping: the whole file when it is
    // shorter than one chunk (no further request would fetch it).
    uint32_t bytesKeptFromFirstAnswer() const;
    void advance();
    // Progress after the last advance, never above 100.
    int progress() const;

private:
    uint32_t total_ = kPlaceholderSize;
    uint32_t counted_ = 0;
    uint16_t length_ = kChunkLength;
};
