// Reads the main dialog's template out of tessarine.exe's resources, field by field
// as the extended dialog-template format lays it out, and makes it a dialog of the
// test's own process.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tessarine::windows_test {

struct ResourceControl {
  std::uint32_t helpId;
  std::uint32_t exStyle;
  std::uint32_t style;
  int x;
  int y;
  int width;
  int height;
  std::uint32_t id;
  std::string className;  // predefined classes given by atom are named in capitals
  std::string text;
  std::uint16_t extraCount;
};

struct ResourceDialog {
  std::uint16_t version;
  std::uint16_t signature;
  std::uint32_t helpId;
  std::uint32_t exStyle;
  std::uint32_t style;
  int x;
  int y;
  int width;
  int height;
  std::string menu;
  std::string className;
  std::string caption;
  int fontPoints;
  int fontWeight;
  int fontItalic;
  int fontCharset;
  std::string fontName;
  std::vector<ResourceControl> controls;
};

// The program's resources, loaded as a data file for the object's lifetime.
class ProgramResources {
 public:
  ProgramResources();
  ~ProgramResources();
  ProgramResources(const ProgramResources&) = delete;
  ProgramResources& operator=(const ProgramResources&) = delete;

  bool Loaded() const { return module_ != nullptr; }
  // The bytes of a resource, or nullptr with size 0 when there is none.
  const std::uint8_t* Find(LPCSTR type, int id, std::uint32_t* size) const;

 private:
  HMODULE module_;
};

// Parses a DLGTEMPLATEEX; false when the bytes end early or are not one.
bool ParseDialogTemplate(const std::uint8_t* bytes, std::uint32_t size, ResourceDialog* dialog);

// The program's own template made into a dialog of this process, under the program's
// window class and with a dialog procedure that does nothing; destroyed with the
// object. window() is nullptr when the template is not there.
class TemplateDialog {
 public:
  explicit TemplateDialog(const ProgramResources& resources);
  ~TemplateDialog();
  TemplateDialog(const TemplateDialog&) = delete;
  TemplateDialog& operator=(const TemplateDialog&) = delete;

  HWND window() const { return window_; }

 private:
  HWND window_ = nullptr;
};

}  // namespace tessarine::windows_test
