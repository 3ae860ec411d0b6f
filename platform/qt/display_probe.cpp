#include "platform/qt/display_probe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace tessarine {

namespace {

constexpr std::string_view XcbPlatform = "xcb";
constexpr std::string_view WaylandPlatformPrefix = "wayland";

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// The platform names in Qt's order of trying, each without its ":arguments".
std::vector<std::string> CandidatePlatforms() {
  std::vector<std::string> platforms;
  const std::string requested = Environment("QT_QPA_PLATFORM");
  if (requested.empty()) {
    // The default of this Qt build, with Wayland first in a Wayland session.
    if (!Environment("WAYLAND_DISPLAY").empty()) {
      platforms.emplace_back(WaylandPlatformPrefix);
    }
    platforms.emplace_back(XcbPlatform);
    return platforms;
  }
  std::size_t start = 0;
  while (start <= requested.size()) {
    const std::size_t end = requested.find(';', start);
    std::string entry = requested.substr(start, end == std::string::npos ? std::string::npos : end - start);
    entry = entry.substr(0, entry.find(':'));
    if (!entry.empty()) {
      platforms.push_back(entry);
    }
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  return platforms;
}

bool ProbeX11(std::string& reason) {
  const std::string display = Environment("DISPLAY");
  if (display.empty()) {
    reason = "no display (DISPLAY is not set)";
    return false;
  }
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool connected = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (!connected) {
    reason = "cannot open the X display \"" + display + "\"";
  }
  return connected;
}

// Whether a compositor answers on the socket that Qt's Wayland platform will connect
// to: WAYLAND_DISPLAY, a name in XDG_RUNTIME_DIR or a path of its own. A socket
// handed over by the parent (WAYLAND_SOCKET) is taken as it is.
bool ProbeWayland(std::string& reason) {
  if (!Environment("WAYLAND_SOCKET").empty()) {
    return true;
  }
  const std::string display = Environment("WAYLAND_DISPLAY");
  if (display.empty()) {
    reason = "no Wayland display (WAYLAND_DISPLAY is not set)";
    return false;
  }
  std::string path = display;
  if (display[0] != '/') {
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (runtime.empty()) {
      reason = "no Wayland display (XDG_RUNTIME_DIR is not set)";
      return false;
    }
    path = runtime + "/" + display;
  }
  bool connected = false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() < sizeof address.sun_path) {
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socketDescriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    connected = socketDescriptor >= 0 &&
                connect(socketDescriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (socketDescriptor >= 0) {
      close(socketDescriptor);
    }
  }
  if (!connected) {
    reason = "cannot connect to the Wayland display \"" + display + "\"";
  }
  return connected;
}

bool ProbePlatform(const std::string& platform, std::string& reason) {
  if (platform == XcbPlatform) {
    return ProbeX11(reason);
  }
  if (std::string_view(platform).substr(0, WaylandPlatformPrefix.size()) == WaylandPlatformPrefix) {
    return ProbeWayland(reason);
  }
  // Platforms that draw into memory or straight onto a device need no display server.
  return true;
}

}  // namespace

bool ProbeDisplay(std::string& reason) {
  const std::vector<std::string> platforms = CandidatePlatforms();
  if (platforms.empty()) {
    reason = "no window platform (QT_QPA_PLATFORM names none)";
    return false;
  }
  for (const std::string& platform : platforms) {
    std::string failure;
    if (ProbePlatform(platform, failure)) {
      return true;
    }
    if (reason.empty()) {
      reason = failure;
    }
  }
  return false;
}

}  // namespace tessarine
