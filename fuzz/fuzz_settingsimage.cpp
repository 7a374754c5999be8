// Feeds arbitrary item lists to the SETTINGS/BASE reader under several device
// types and checks that whatever it applies stays inside the settings and
// state areas: the head, the device type and the capability area never change.
#include "csystemdataobj.h"
#include "settingsimage.h"

#include <QtGlobal>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Capabilities {
    DeviceCapabilityCounts counts;
    DeviceFeatureFlags features;
};

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

const std::vector<Capabilities> &profiles()
{
    static const std::vector<Capabilities> all = [] {
        qInstallMessageHandler(quiet);
        std::vector<Capabilities> v;
        CSystemDataObj obj;
        for (uint8_t type : {36, 57, 58, 59, 60, 99}) {
            obj.setDevTypeAndLanguage(type, 1);
            v.push_back({System.counts, System.features});
        }
        return v;
    }();
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the device type, the reader and the start offset.
    const auto &all = profiles();
    const Capabilities &caps = all[data[0] % all.size()];
    const auto source = (data[0] & 0x40) ? SettingsImage::Source::SettingsFile : SettingsImage::Source::BaseDownload;
    const int offset = (data[0] & 0x80) ? SettingsImage::HEAD_SIZE : 0;
    const QByteArray items(reinterpret_cast<const char *>(data + 1), int(size - 1));

    System.counts = caps.counts;
    System.features = caps.features;
    const uint8_t head[2] = {System.head[0], System.head[1]};
    const uint8_t devType = System.dev_type;

    const SettingsImage::ReadResult r = SettingsImage::readItems(System, items, offset, source);

    if (r.applied < 0 || r.skipped < 0 || (r.applied + r.skipped) * SettingsImage::ITEM_HEAD_SIZE > items.size())
        __builtin_trap();
    if (std::memcmp(&System.counts, &caps.counts, sizeof caps.counts) != 0
        || std::memcmp(&System.features, &caps.features, sizeof caps.features) != 0
        || System.head[0] != head[0] || System.head[1] != head[1] || System.dev_type != devType)
        __builtin_trap();
    return 0;
}
