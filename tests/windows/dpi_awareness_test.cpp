// Sharp at any scale: the program's manifest, read from the built program's
// resources, declares per-monitor (v2) DPI awareness, in the namespaces Windows
// reads it in, inside the application's window settings.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/windows/dialog_resource.h"
#include "tests/windows/driven_dialog.h"

namespace tessarine::windows_test {

namespace {

struct ManifestSetting {
  bool found = false;
  std::string xmlns;
  std::string value;
  std::size_t offset = 0;
};

// The first <element ...>value</element> of the manifest: its namespace attribute and
// its text. The manifest is plain, unprefixed XML written by this project.
ManifestSetting FindSetting(const std::string& manifest, const std::string& element) {
  ManifestSetting setting;
  const std::size_t start = manifest.find("<" + element + " ");
  if (start == std::string::npos) return setting;
  const std::size_t tagEnd = manifest.find('>', start);
  const std::size_t close = manifest.find("</" + element + ">", start);
  if (tagEnd == std::string::npos || close == std::string::npos || close < tagEnd) return setting;
  const std::string tag = manifest.substr(start, tagEnd - start);
  const std::string key = "xmlns=\"";
  const std::size_t xmlns = tag.find(key);
  if (xmlns != std::string::npos) {
    const std::size_t end = tag.find('"', xmlns + key.size());
    setting.xmlns = tag.substr(xmlns + key.size(), end - xmlns - key.size());
  }
  setting.value = manifest.substr(tagEnd + 1, close - tagEnd - 1);
  setting.offset = start;
  setting.found = true;
  return setting;
}

std::string ProgramManifest() {
  ProgramResources resources;
  std::uint32_t size = 0;
  const std::uint8_t* bytes = resources.Find(RT_MANIFEST, 1, &size);
  return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
}

TEST(ProgramManifest, DeclaresPerMonitorV2DpiAwarenessInTheWindowSettings) {
  const std::string manifest = ProgramManifest();
  ASSERT_FALSE(manifest.empty()) << "no manifest resource 1 in " << ProgramPath();

  const ManifestSetting awareness = FindSetting(manifest, "dpiAwareness");
  ASSERT_TRUE(awareness.found) << manifest;
  EXPECT_EQ(awareness.xmlns, "http://schemas.microsoft.com/SMI/2016/WindowsSettings");
  EXPECT_EQ(awareness.value, "PerMonitorV2");

  // Read where dpiAwareness is not known.
  const ManifestSetting aware = FindSetting(manifest, "dpiAware");
  ASSERT_TRUE(aware.found) << manifest;
  EXPECT_EQ(aware.xmlns, "http://schemas.microsoft.com/SMI/2005/WindowsSettings");
  EXPECT_EQ(aware.value, "true/pm");

  // Both stand in the asm.v3 application's windowsSettings, where Windows looks.
  const std::size_t application = manifest.find("<application xmlns=\"urn:schemas-microsoft-com:asm.v3\">");
  const std::size_t settings = manifest.find("<windowsSettings>", application);
  const std::size_t settingsEnd = manifest.find("</windowsSettings>", settings);
  ASSERT_NE(application, std::string::npos);
  ASSERT_NE(settings, std::string::npos);
  ASSERT_NE(settingsEnd, std::string::npos);
  for (const ManifestSetting* setting : {&awareness, &aware}) {
    EXPECT_GT(setting->offset, settings);
    EXPECT_LT(setting->offset, settingsEnd);
  }
  EXPECT_EQ(manifest.find("<dpiAwareness ", awareness.offset + 1), std::string::npos) << "declared twice";
}

}  // namespace

}  // namespace tessarine::windows_test
