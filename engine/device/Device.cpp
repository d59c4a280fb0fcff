/*
 * Forwards each query to a single replaceable backend that is never null, so the calls dereference
 * it unchecked. Results are not cached here, and a swap takes effect from the next call.
 */
#include "engine/device/Device.h"

#include "engine/device/NullDeviceBackend.h"

namespace engine {
namespace {

std::unique_ptr<DeviceBackend>& Current() {
  // Built on first use, so it is ready even for calls made during static initialization.
  static std::unique_ptr<DeviceBackend> backend = std::make_unique<NullDeviceBackend>();
  return backend;
}

}  // namespace

bool Device::RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) {
  return Current()->RequestAdvertisingIdentifierAsync(std::move(callback));
}

int Device::UtcOffsetMinutes() { return Current()->UtcOffsetMinutes(); }
int Device::TimeZoneOffsetHours() { return HoursOfOffset(UtcOffsetMinutes()); }
std::string Device::DeviceName() { return Current()->DeviceName(); }
std::string Device::OperatingSystem() { return Current()->OperatingSystem(); }
std::string Device::DeviceModel() { return Current()->DeviceModel(); }
int Device::ScreenWidth() { return Current()->ScreenWidth(); }
int Device::ScreenHeight() { return Current()->ScreenHeight(); }
int Device::SystemMemorySize() { return Current()->SystemMemorySize(); }

void Device::SetBackend(std::unique_ptr<DeviceBackend> backend) {
  // Substituting before the assignment keeps the backend non-null.
  if (!backend) backend = std::make_unique<NullDeviceBackend>();
  Current() = std::move(backend);
  Application::systemLanguage = Current()->SystemLanguage();
}

// The reference is valid only until the next SetBackend, which destroys the old backend.
DeviceBackend& Device::Backend() { return *Current(); }

NullDeviceBackend* Device::NullBackend() {
  return dynamic_cast<NullDeviceBackend*>(Current().get());
}

}  // namespace engine
