/*
 * Gets the main dialog's template from the program file and uses it in two ways: as fields that a
 * test can compare, and as a live window. ProgramResources maps the file and hands out pointers
 * into it, which hold only as long as that object lives. ParseDialogTemplate walks such bytes with
 * a bounds-checked reader, while TemplateDialog passes them to Windows to build the dialog.
 */
#include "tests/windows/dialog_resource.h"

#include "resources/dialog_template.h"
#include "tests/windows/driven_dialog.h"

namespace tessarine::windows_test {

namespace {

// A forward reader of little-endian fields. The first read past the end clears ok_ for good, and
// later reads then return 0 without moving, so a parser can read a run of fields and check ok()
// once at the end.
class TemplateReader {
 public:
  TemplateReader(const std::uint8_t* bytes, std::uint32_t size) : bytes_(bytes), size_(size) {}

  bool ok() const { return ok_; }

  std::uint16_t Word() {
    if (!Need(2)) return 0;
    const std::uint16_t value = static_cast<std::uint16_t>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
    offset_ += 2;
    return value;
  }

  std::uint32_t Dword() {
    // Read in a separate statement so that the low word surely comes first; within one expression
    // the order of the two calls would be open.
    const std::uint32_t low = Word();
    return low | (static_cast<std::uint32_t>(Word()) << 16);
  }

  // Goes through a signed 16-bit type so that negative coordinates survive: 0xFFFF becomes -1, not
  // 65535.
  int Short() { return static_cast<std::int16_t>(Word()); }

  std::uint8_t Byte() {
    if (!Need(1)) return 0;
    return bytes_[offset_++];
  }

  // A NUL-terminated UTF-16 string; the template's texts are ASCII.
  std::string String() {
    std::string text;
    // Stops at the NUL or where the bytes end, since a failed Word gives 0 as well. Units from
    // 0x80 up become '?'.
    for (std::uint16_t unit = Word(); ok_ && unit != 0; unit = Word()) {
      text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return text;
  }

  // A string, or 0xFFFF and an ordinal, or 0x0000 for none.
  std::string StringOrOrdinal() {
    const std::uint16_t first = Word();
    if (first == 0x0000) return "";
    if (first == 0xFFFF) {
      // Known class ordinals get their names; others are written in decimal, so 0x0083 gives
      // "#131".
      switch (const std::uint16_t ordinal = Word()) {
        case 0x0080:
          return "BUTTON";
        case 0x0081:
          return "EDIT";
        case 0x0082:
          return "STATIC";
        default:
          return "#" + std::to_string(ordinal);
      }
    }
    // The word was the first character of a string, so it is given back before the string is read.
    // A failed read cannot reach this line, as its 0 has already returned above.
    offset_ -= 2;
    return String();
  }

  // Rounds up to a multiple of four from the template's start: 18 becomes 20, and 20 stays. This
  // can step past the end, which the next read then notices.
  void AlignToDword() { offset_ = (offset_ + 3) & ~std::uint32_t{3}; }
  void Skip(std::uint32_t count) {
    if (Need(count)) offset_ += count;
  }

 private:
  bool Need(std::uint32_t count) {
    if (!ok_ || offset_ + count > size_) {
      ok_ = false;
      return false;
    }
    return true;
  }

  const std::uint8_t* bytes_;
  std::uint32_t size_;
  std::uint32_t offset_ = 0;
  bool ok_ = true;
};

// TRUE for WM_INITDIALOG lets Windows set the default focus; FALSE for everything else leaves the
// message to the dialog manager.
INT_PTR CALLBACK IdleDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

// Mapped as data only: none of the program's code runs and its imports are not loaded.
ProgramResources::ProgramResources()
    : module_(LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}

ProgramResources::~ProgramResources() {
  if (module_ != nullptr) FreeLibrary(module_);
}

const std::uint8_t* ProgramResources::Find(LPCSTR type, int id, std::uint32_t* size) const {
  *size = 0;
  if (module_ == nullptr) return nullptr;
  HRSRC resource = FindResourceA(module_, MAKEINTRESOURCEA(id), type);
  if (resource == nullptr) return nullptr;
  HGLOBAL loaded = LoadResource(module_, resource);
  if (loaded == nullptr) return nullptr;
  *size = SizeofResource(module_, resource);
  // The pointer leads into the mapped module, so it needs no freeing and ends with FreeLibrary.
  return static_cast<const std::uint8_t*>(LockResource(loaded));
}

bool ParseDialogTemplate(const std::uint8_t* bytes, std::uint32_t size, ResourceDialog* dialog) {
  TemplateReader reader(bytes, size);
  dialog->version = reader.Word();
  dialog->signature = reader.Word();
  // These two values mark the extended format. Empty input reads as 0 and is turned away here too,
  // with the later fields left unset.
  if (dialog->version != 1 || dialog->signature != 0xFFFF) return false;
  dialog->helpId = reader.Dword();
  dialog->exStyle = reader.Dword();
  dialog->style = reader.Dword();
  const std::uint16_t controlCount = reader.Word();
  dialog->x = reader.Short();
  dialog->y = reader.Short();
  dialog->width = reader.Short();
  dialog->height = reader.Short();
  dialog->menu = reader.StringOrOrdinal();
  dialog->className = reader.StringOrOrdinal();
  dialog->caption = reader.String();
  dialog->fontPoints = dialog->fontWeight = dialog->fontItalic = dialog->fontCharset = 0;
  // The font fields are in the template only when this style bit is set; reading them without it
  // would shift everything after them.
  if (dialog->style & DS_SETFONT) {
    dialog->fontPoints = reader.Word();
    dialog->fontWeight = reader.Word();
    dialog->fontItalic = reader.Byte();
    dialog->fontCharset = reader.Byte();
    dialog->fontName = reader.String();
  }
  dialog->controls.clear();
  // Checking ok() keeps a large count from adding empty controls once the bytes have run out. A
  // control that was cut short is still added, but the function then returns false.
  for (std::uint16_t index = 0; index < controlCount && reader.ok(); ++index) {
    reader.AlignToDword();
    ResourceControl control;
    control.helpId = reader.Dword();
    control.exStyle = reader.Dword();
    control.style = reader.Dword();
    control.x = reader.Short();
    control.y = reader.Short();
    control.width = reader.Short();
    control.height = reader.Short();
    control.id = reader.Dword();
    control.className = reader.StringOrOrdinal();
    control.text = reader.StringOrOrdinal();
    control.extraCount = reader.Word();
    // Creation data is of no interest here, but it must be stepped over to reach the next control.
    reader.Skip(control.extraCount);
    dialog->controls.push_back(control);
  }
  return reader.ok();
}

TemplateDialog::TemplateDialog(const ProgramResources& resources) {
  WNDCLASSEXA dialogClass = {};
  dialogClass.cbSize = sizeof(dialogClass);
  // Copies an existing system class under the program's class name, because a dialog cannot be
  // created from a class this process does not know. If an earlier TemplateDialog has registered
  // the name, registering it again fails and the first registration serves.
  if (GetClassInfoExA(nullptr, MAKEINTATOM(0x8002), &dialogClass)) {
    dialogClass.hInstance = GetModuleHandleA(nullptr);
    dialogClass.lpszClassName = TESSARINE_CLASS_NAME;
    RegisterClassExA(&dialogClass);
  }
  std::uint32_t size = 0;
  const auto* bytes = resources.Find(RT_DIALOG, ID_MAIN_DIALOG, &size);
  if (bytes != nullptr) {
    // Windows needs the template bytes only during this call, so the window does not depend on the
    // resources afterwards.
    window_ = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(bytes), nullptr,
                                         IdleDialogProc, 0);
  }
}

TemplateDialog::~TemplateDialog() {
  if (window_ != nullptr) DestroyWindow(window_);
}

}  // namespace tessarine::windows_test
