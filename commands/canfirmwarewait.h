// Watches the update percent that the terminal reports after a CAN firmware
// upload, one read per interval, until the firmware is written or a cap of
// waits is reached.
#pragma once

#include <cstdint>
#include <functional>

class CanFirmwareWait {
public:
    static constexpr int kDefaultIntervalMs = 1000;
    static constexpr int kDefaultMaxWaits = 3600;
    // Reads before this many waits have passed never end the wait.
    static constexpr int kMinWaitsBeforeDone = 5;

    // A read fills the update percent and returns a result code (0 is success).
    using Read = std::function<uint16_t(float &percent)>;
    using Report = std::function<void()>;

    explicit CanFirmwareWait(int intervalMs = kDefaultIntervalMs, int maxWaits = kDefaultMaxWaits);

    // 0 when written; the first failing read's code; CanFirmwareWriteError
    // after the cap; OperationCanceled when the thread is being stopped.
    uint16_t run(const Read &read, const Report &report) const;

    int intervalMs() const { return intervalMs_; }
    int maxWaits() const { return maxWaits_; }

private:
    int intervalMs_;
    int maxWaits_;
};
