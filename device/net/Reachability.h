#pragma once

namespace dev {

// The device's network as its profile sets it. Nothing is probed: the answer is the profile's.
class Reachability {
  public:
    enum Status { NotReachable = 0, ViaMobileData = 1, ViaWiFi = 2 };
    // The current status for a probe of `host` (any host: the profile speaks for all); not
    // reachable without a device.
    static Status statusFor(const char* host);
};

}  // namespace dev
